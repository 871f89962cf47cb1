# SPDX-License-Identifier: MIT
# Run by cpack once the .deb is made (CPACK_POST_BUILD_SCRIPTS). A .deb is an
# ar archive of three members, and CPack gives each member the mode its
# temporary file had on disk, which is the builder's umask: 0600 under 077,
# 0664 under 002. dpkg ignores those modes, but they are bytes of the package,
# so two builds under different umasks would differ. Each member's mode is
# set here to 0644, as dpkg-deb itself writes it, in place.
#
# An ar member's header is 60 bytes of text: name (16), mtime (12), uid (6),
# gid (6), mode (8, octal), size (10), then "`\n"; its data follows, padded
# to an even length.

find_program(dd_tool dd REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" deb_size)
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "deb_member_modes: ${deb} is not an ar archive")
  endif()
  set(at 8)
  while(at LESS deb_size)
    file(READ "${deb}" header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 fmag)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT fmag STREQUAL "`\n" OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "deb_member_modes: ${deb} has a broken member header at byte ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E echo_append "100644  "
      COMMAND ${dd_tool} "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "deb_member_modes: could not write ${deb}: ${failed}")
    endif()
    math(EXPR at "${at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
