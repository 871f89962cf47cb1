# SPDX-License-Identifier: MIT
# A build for a Debian package takes its compiler and linker flags from
# dpkg-buildflags, the way Debian's own packages get their hardening
# (stack protector, fortified functions, read-only relocations, bind now).
option(TUMBLEWICK_DPKG_BUILDFLAGS "Add the flags dpkg-buildflags gives (for a Debian package)" OFF)
if(TUMBLEWICK_DPKG_BUILDFLAGS)
  find_program(TUMBLEWICK_DPKG_BUILDFLAGS_TOOL dpkg-buildflags REQUIRED)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${TUMBLEWICK_DPKG_BUILDFLAGS_TOOL} --get ${kind}
      # Its -ffile-prefix-map maps the folder it runs in to ".": the source
      # tree, so the binary holds no path of the clone it was built in.
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE flags_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  set(CMAKE_CXX_FLAGS "${CMAKE_CXX_FLAGS} ${flags_CPPFLAGS} ${flags_CXXFLAGS}")
  set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} ${flags_LDFLAGS}")
  message(STATUS "tumblewick: dpkg-buildflags: ${flags_CPPFLAGS} ${flags_CXXFLAGS} / ${flags_LDFLAGS}")
endif()
