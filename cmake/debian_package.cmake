# SPDX-License-Identifier: MIT
# The Debian package, made by CPack (`cmake --workflow --preset package`):
# tumblewick_<version>_<arch>.deb in section games, with its Depends worked
# out by dpkg-shlibdeps from what the binary links, a stripped binary, and
# the copyright and changelog Debian wants under /usr/share/doc/tumblewick.
# The version is the project's own, with no Debian revision: the package is
# native, made by the game's developers from the game's tree, so its
# changelog goes by the native name, changelog.gz.
#
# The package is the same bytes whoever builds it, wherever and whenever:
# every time inside it is SOURCE_DATE_EPOCH, which defaults to the time of
# the source tree's last commit (the release date outside a git tree), and
# a caller's own SOURCE_DATE_EPOCH wins over both. Folder modes do not follow
# the builder's umask (see install_layout.cmake), nor do the modes CPack
# gives the .deb's own members (packaging/deb_member_modes.cmake).

set(TUMBLEWICK_MAINTAINER "The Tumblewick developers <tumblewick@users.noreply.github.com>")
# The changelog's date (TUMBLEWICK_RELEASE_DATE_RFC2822) and the package's
# time outside a git tree (TUMBLEWICK_RELEASE_EPOCH) come from
# cmake/release_date.cmake; which time the package gets is decided when cpack
# packs (packaging/cpack_project_config.cmake.in), so a new commit needs no
# new configure.
find_package(Git QUIET)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tumblewick)
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${changelog} @ONLY)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND gzip -9 -n -f -k ${changelog}
  DEPENDS ${changelog}
  COMMENT "Packing the Debian changelog"
  VERBATIM)
add_custom_target(tumblewick_package_docs ALL DEPENDS ${changelog}.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog}.gz DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
# CPack takes the archive's times from SOURCE_DATE_EPOCH when it packs;
# this sets it there unless the caller already has.
configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/cpack_project_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/cpack_project_config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/staging_folder_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb_member_modes.cmake)
set(CPACK_PACKAGE_NAME tumblewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TUMBLEWICK_MAINTAINER}")
set(CPACK_PACKAGE_VENDOR "The Tumblewick developers")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its window-system plugins at run time, so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The summary is the synopsis line; CPack indents the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tumblewick is a small arcade game in one window. A man falls through
twinkling stars; five seconds into a round three bins appear at the
bottom, one open and two closed. Steer him between the three lanes with
the Left and Right arrow keys: landing in the open bin wins the round and
goes up a level, each a little faster, up to level 10; landing on a closed
bin costs a life. P pauses.")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TUMBLEWICK_DESCRIPTION_PHRASE}")
include(CPack)
