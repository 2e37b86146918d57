# The flags Debian builds its packages with, from dpkg-buildflags with every
# hardening feature: fortified C library calls, the strong stack protector,
# format checks, PIE, and relocations read-only and bound at load time, and
# its -g, whose debug information the -dbgsym packages carry, on the shipped
# objects alone (kv_debug_info_for_shipped). The tree's own -ffile-prefix-map
# of the source folder (dpkg-buildflags leaves its own out for a folder whose
# path has a space or another character it does not quote), and those of the
# build folder and of the source seen from it, keep the folders the tree was
# built in out of every object (file names, debug information and macros
# alike), so that two checkouts and two build folders build the same bytes.
# The build type keeps choosing the optimisation level (-O2 is left out).
# Sanitizer and fuzz builds, and Debug builds (fortification needs
# optimisation), keep the compiler's defaults.
option(KV_DEB_BUILDFLAGS "Build with Debian's hardening and reproducibility flags (dpkg-buildflags)" ON)
# Debian's -g on the shipped objects: a package build's (the -dbgsym
# packages carry it). The test build and scripts/run.sh's, which no debugger
# reads, go without. Only the configure given -DKV_DEBUG_INFO=ON has it: the
# value is not kept in the cache (as KV_WERROR's), so a later configure of the
# same folder without it (scripts/run.sh's after the Installing road's)
# compiles without -g. ("auto", left in the cache of a folder configured when
# that was the default, is off.)
if(KV_DEBUG_INFO STREQUAL "auto")
  set(KV_DEBUG_INFO OFF)
endif()
set(KV_DEBUG_INFO "${KV_DEBUG_INFO}")
unset(KV_DEBUG_INFO CACHE)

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
  set(debug ${CXXFLAGS})
  list(FILTER debug INCLUDE REGEX "^-g")
  list(FILTER CXXFLAGS EXCLUDE REGEX "^-g")
  # The source folder, wherever it lies (dpkg-buildflags' own map of it
  # is missing for some paths).
  list(APPEND CXXFLAGS "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.")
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
  if(KV_DEBUG_INFO)
    set(KV_DEB_DEBUG_FLAGS ${debug} PARENT_SCOPE)
  else()
    set(debug)
  endif()
  # Qt's resource compiler writes each file's modification time into its
  # format 2; format 1 holds none (KV_RCC_OPTIONS for qt5_add_resources).
  set(CMAKE_AUTORCC_OPTIONS --format-version 1 PARENT_SCOPE)
  set(KV_RCC_OPTIONS --format-version 1 PARENT_SCOPE)
  list(JOIN CPPFLAGS " " cpp)
  list(JOIN CXXFLAGS " " cxx)
  list(JOIN LDFLAGS " " ld)
  list(JOIN debug " " g)
  message(STATUS "Debian build flags: ${cpp} ${cxx}; link: ${ld}; shipped objects: ${g}")
endfunction()

# kv_debug_info_for_shipped(<target>...): Debian's -g (KV_DEB_DEBUG_FLAGS)
# for the given targets and every target of the tree whose objects they link
# (static and object libraries looked through): the objects the packages ship
# and their -dbgsym packages' debug information. Tests, peers, benchmarks and
# tools compile without it. Call once every target is defined.
function(kv_debug_info_for_shipped)
  if(NOT KV_DEB_DEBUG_FLAGS)
    return()
  endif()
  set(seen)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(real ${t} ALIASED_TARGET)
    if(real)
      set(t ${real})
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    else()
      target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:${KV_DEB_DEBUG_FLAGS}>)
      get_target_property(links ${t} LINK_LIBRARIES)
      get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
      if(iface)
        list(APPEND links ${iface})
      endif()
    endif()
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
endfunction()
