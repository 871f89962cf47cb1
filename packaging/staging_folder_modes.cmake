# SPDX-License-Identifier: MIT
# Run by cpack on the staged package tree before it packs it
# (CPACK_PRE_BUILD_SCRIPTS). CPack's tar takes each entry's mode from this
# tree, and the folders in it were made by mkdir, which the builder's umask
# trims even when the install asked for 0755: under umask 077 the package
# would carry folders only root can enter. So every folder is set to 0755
# here, by chmod, which no umask touches. Files keep the modes install()
# gave them (0644, 0755 for the executable).

if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "staging_folder_modes: no staged tree at \"${CPACK_TEMPORARY_DIRECTORY}\"")
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(folders "${CPACK_TEMPORARY_DIRECTORY}")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    list(APPEND folders "${entry}")
  endif()
endforeach()
file(CHMOD ${folders} PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
