# The flags Debian builds its packages with, from dpkg-buildflags with every
# hardening feature: fortified C library calls, the strong stack protector,
# format checks, PIE, and relocations read-only and bound at load time, and
# its -g, whose debug information the -dbgsym packages carry. Its
# -ffile-prefix-map of the source folder, and those of the build folder and of
# the source seen from it, keep the folders the tree was built in out of every
# object (file names, debug information and macros alike), so that two
# checkouts and two build folders build the same bytes. The build type keeps
# choosing the optimisation level (-O2 is left out). Sanitizer and fuzz
# builds, and Debug builds (fortification needs optimisation), keep the
# compiler's defaults.
option(KV_DEB_BUILDFLAGS "Build with Debian's hardening and reproducibility flags (dpkg-buildflags)" ON)

function(kv_deb_buildflags)
  if(NOT KV_DEB_BUILDFLAGS OR SANITIZE OR FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  find_program(KV_DPKG_BUILDFLAGS dpkg-buildflags)
  if(NOT KV_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags (dpkg-dev) is needed for KV_DEB_BUILDFLAGS; or configure with -DKV_DEB_BUILDFLAGS=OFF")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source folder: its -ffile-prefix-map maps the current folder.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${KV_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind}: ${rc}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${text}")
    list(FILTER flags EXCLUDE REGEX "^-O[0-9s]?$")
    set(${kind} ${flags})
  endforeach()
  # ccache (cmake/ccache.cmake) hands the compiler the source folder's paths
  # relative to the build folder: ../src/a.cpp in build/, ../../s/src/a.cpp
  # from another folder. Both become ./src/a.cpp, as the absolute path does.
  file(RELATIVE_PATH source_from_build ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  string(REGEX REPLACE "/$" "" source_from_build "${source_from_build}")
  if(source_from_build MATCHES "^\\.\\.")
    list(APPEND CXXFLAGS "-ffile-prefix-map=${source_from_build}=.")
  endif()
  # The build folder's own files, given last (the maps GCC tries first): the
  # path inside it, as ccache's relative path of a build folder inside the
  # source folder already is; the folder itself (the debug information's
  # working folder) is "."
  list(APPEND CXXFLAGS "-ffile-prefix-map=${CMAKE_BINARY_DIR}=." "-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
  foreach(flag IN LISTS CPPFLAGS CXXFLAGS)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
  endforeach()
  add_link_options(${LDFLAGS})
  if("-g" IN_LIST CXXFLAGS)
    set(KV_DEB_DEBUG_INFO ON PARENT_SCOPE)
  endif()
  # Qt's resource compiler writes each file's modification time into its
  # format 2; format 1 holds none (KV_RCC_OPTIONS for qt5_add_resources).
  set(CMAKE_AUTORCC_OPTIONS --format-version 1 PARENT_SCOPE)
  set(KV_RCC_OPTIONS --format-version 1 PARENT_SCOPE)
  list(JOIN CPPFLAGS " " cpp)
  list(JOIN CXXFLAGS " " cxx)
  list(JOIN LDFLAGS " " ld)
  message(STATUS "Debian build flags: ${cpp} ${cxx}; link: ${ld}")
endfunction()
