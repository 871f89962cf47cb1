# SPDX-License-Identifier: MIT
# Where an installed Tumblewick keeps its files. The game finds its
# lost-round pictures from its own executable's folder, by the relative path
# worked out here between the configured bindir and data folder, so an
# installed tree can be moved anywhere and a layout such as Debian's games
# one (/usr/games beside /usr/share/games/tumblewick) needs nothing special.
#
#   TUMBLEWICK_DATA_SUBDIR     cache: the game's folder under the datadir
#                              ("tumblewick"; "games/tumblewick" for Debian)
#   TUMBLEWICK_DATA_DIR        the data folder as an install destination
#   TUMBLEWICK_DATA_FROM_BINDIR  that folder relative to the bindir
#   TUMBLEWICK_BUILD_BINDIR    where the build tree puts the executable
#   TUMBLEWICK_BUILD_DATA_DIR  where the build tree puts the data, so the
#                              built game finds it by the same relative path
#
# The folders an install makes are asked for as 0755 rather than 0777, so
# a builder's umask 002 gives no group-writable ones. mkdir still trims them
# by a stricter umask (077 gives 0700); the package's staged tree is set
# right by chmod before it is packed (packaging/staging_folder_modes.cmake).
# Files need nothing: install() gives them 0644, and the executable 0755.
# This must come before the first install() rule, which takes it from here.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TUMBLEWICK_DATA_SUBDIR "tumblewick"
    CACHE STRING "Folder of the game's data under the data directory")
set(TUMBLEWICK_DATA_DIR "${CMAKE_INSTALL_DATADIR}/${TUMBLEWICK_DATA_SUBDIR}")
file(RELATIVE_PATH TUMBLEWICK_DATA_FROM_BINDIR
     "${CMAKE_INSTALL_FULL_BINDIR}" "${CMAKE_INSTALL_FULL_DATADIR}/${TUMBLEWICK_DATA_SUBDIR}")

# The build tree mirrors the install tree's shape, so the relative path holds
# there too; an absolute bindir gets the plain bin/ instead.
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(TUMBLEWICK_BUILD_BINDIR "${CMAKE_BINARY_DIR}/bin")
else()
  set(TUMBLEWICK_BUILD_BINDIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_BINDIR}")
endif()
cmake_path(SET TUMBLEWICK_BUILD_DATA_DIR NORMALIZE "${TUMBLEWICK_BUILD_BINDIR}/${TUMBLEWICK_DATA_FROM_BINDIR}")
string(REGEX REPLACE "/$" "" TUMBLEWICK_BUILD_DATA_DIR "${TUMBLEWICK_BUILD_DATA_DIR}")
