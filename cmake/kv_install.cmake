# Install rules: the four libraries for users outside the tree (versioned
# shared objects, public headers, pkg-config files, CMake packages) and the
# program with the shared libraries of the tree it links.
# Every file belongs to an install component, one per Debian package: the
# program's (corvane_client), and per library <target> (the versioned shared
# object) and <target>_dev (headers, link, pkg-config and CMake files).
include(CMakePackageConfigHelpers)

set(KV_LIB_VERSION 1.0.0)
set(KV_LIB_SOVERSION 1)

# The Debian package names of a component: lib<target>1 and lib<target>-dev
# (no underscore in a Debian name), corvane-client for the program.
function(kv_component_package out component)
  if(component STREQUAL "corvane_client")
    set(name corvane-client)
  elseif(component MATCHES "^(.*)_dev$")
    string(REPLACE "_" "-" name "lib${CMAKE_MATCH_1}-dev")
  else()
    string(REPLACE "_" "-" name "lib${component}${KV_LIB_SOVERSION}")
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# /usr/share/doc/<package>/copyright (machine-readable format) and
# changelog.gz of a component's package; kv_write_package_docs writes them
# once the version is known.
function(kv_install_package_docs component)
  kv_component_package(package ${component})
  set(dir ${CMAKE_BINARY_DIR}/kv_install/doc/${package})
  install(FILES ${dir}/copyright ${dir}/changelog.gz DESTINATION share/doc/${package} COMPONENT ${component})
  set_property(GLOBAL APPEND PROPERTY KV_INSTALL_COMPONENTS ${component})
endfunction()

# kv_write_package_docs(<version>): the files of kv_install_package_docs for
# every component, dated and copyrighted by the source's last commit.
function(kv_write_package_docs version)
  execute_process(COMMAND git log -1 --format=%cD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT date)
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  endif()
  string(REGEX MATCH "[0-9][0-9][0-9][0-9]" year "${date}")
  set(contact "Corvane developers <dev@corvane.invalid>")
  get_property(components GLOBAL PROPERTY KV_INSTALL_COMPONENTS)
  foreach(component IN LISTS components)
    kv_component_package(package ${component})
    set(dir ${CMAKE_BINARY_DIR}/kv_install/doc/${package})
    file(WRITE ${dir}/copyright
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
      "Upstream-Name: CorvaneClient\n"
      "Upstream-Contact: ${contact}\n\n"
      "Files: *\n"
      "Copyright: ${year} Corvane developers\n"
      "License: proprietary\n\n"
      "License: proprietary\n"
      " All rights reserved by the Corvane developers. No licence to copy, modify or\n"
      " redistribute is granted by this package.\n")
    file(WRITE ${dir}/changelog
      "corvane-client (${version}) unstable; urgency=medium\n\n"
      "  * Release ${version}.\n\n"
      " -- ${contact}  ${date}\n")
    # Debian's form: the most compression, no name or time in the header.
    execute_process(COMMAND gzip -9nc INPUT_FILE ${dir}/changelog OUTPUT_FILE ${dir}/changelog.gz
      RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip of ${dir}/changelog: ${rc}")
    endif()
  endforeach()
endfunction()

# kv_install_library(<target> PACKAGE <Name> HEADERS <dir> DESCRIPTION <text>
#                    [INCLUDE_DIR <dir under the prefix>]
#                    [REQUIRES ...] [REQUIRES_PRIVATE ...] [LIBS_PRIVATE ...]
#                    [EXTRA_TARGETS ...] [CONFIG_DEPS <cmake code>])
# Installs lib<target>.so.<version> with its SONAME and development links,
# the header folder <dir> as <INCLUDE_DIR, by default include>/<dir's name>
# (callers get INCLUDE_DIR on their include path), lib/pkgconfig/<target>.pc
# and lib/cmake/<Name> giving <Name>::<target>. CONFIG_DEPS is the code that
# makes the imported targets the library's interface names.
function(kv_install_library target)
  cmake_parse_arguments(L "" "PACKAGE;HEADERS;DESCRIPTION;CONFIG_DEPS;INCLUDE_DIR"
    "REQUIRES;REQUIRES_PRIVATE;LIBS_PRIVATE;EXTRA_TARGETS" ${ARGN})
  if(NOT L_INCLUDE_DIR)
    set(L_INCLUDE_DIR include)
  endif()
  set_target_properties(${target} PROPERTIES VERSION ${KV_LIB_VERSION} SOVERSION ${KV_LIB_SOVERSION}
    INSTALL_RPATH "$ORIGIN")
  # The versioned object and its SONAME link in the runtime package, the
  # development link with the headers.
  install(TARGETS ${target} ${L_EXTRA_TARGETS} EXPORT ${L_PACKAGE}Targets
    LIBRARY DESTINATION lib COMPONENT ${target} NAMELINK_COMPONENT ${target}_dev
    INCLUDES DESTINATION ${L_INCLUDE_DIR})
  install(DIRECTORY ${L_HEADERS} DESTINATION ${L_INCLUDE_DIR} COMPONENT ${target}_dev FILES_MATCHING PATTERN "*.h")
  install(EXPORT ${L_PACKAGE}Targets NAMESPACE ${L_PACKAGE}:: DESTINATION lib/cmake/${L_PACKAGE}
    COMPONENT ${target}_dev)
  kv_install_package_docs(${target})
  kv_install_package_docs(${target}_dev)

  set(dir ${CMAKE_BINARY_DIR}/kv_install/${L_PACKAGE})
  file(WRITE ${dir}/${L_PACKAGE}Config.cmake.in
    "@PACKAGE_INIT@\ninclude(CMakeFindDependencyMacro)\n${L_CONFIG_DEPS}\n"
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/${L_PACKAGE}Targets.cmake\")\n"
    "check_required_components(${L_PACKAGE})\n")
  configure_package_config_file(${dir}/${L_PACKAGE}Config.cmake.in ${dir}/${L_PACKAGE}Config.cmake
    INSTALL_DESTINATION lib/cmake/${L_PACKAGE})
  write_basic_package_version_file(${dir}/${L_PACKAGE}ConfigVersion.cmake
    VERSION ${KV_LIB_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${dir}/${L_PACKAGE}Config.cmake ${dir}/${L_PACKAGE}ConfigVersion.cmake
    DESTINATION lib/cmake/${L_PACKAGE} COMPONENT ${target}_dev)

  # Relocatable: the prefix is found from the file's own place.
  list(JOIN L_REQUIRES " " requires)
  list(JOIN L_REQUIRES_PRIVATE " " requires_private)
  list(JOIN L_LIBS_PRIVATE " " libs_private)
  file(WRITE ${dir}/${target}.pc
    "prefix=\${pcfiledir}/../..\n"
    "libdir=\${prefix}/lib\n"
    "includedir=\${prefix}/${L_INCLUDE_DIR}\n\n"
    "Name: ${target}\n"
    "Description: ${L_DESCRIPTION}\n"
    "Version: ${KV_LIB_VERSION}\n"
    "Requires: ${requires}\n"
    "Requires.private: ${requires_private}\n"
    "Cflags: -I\${includedir}\n"
    "Libs: -L\${libdir} -l${target}\n"
    "Libs.private: ${libs_private}\n")
  install(FILES ${dir}/${target}.pc DESTINATION lib/pkgconfig COMPONENT ${target}_dev)
endfunction()

# The shared libraries of the tree that target needs at load time, through
# its link libraries and theirs (static ones looked through).
function(kv_tree_shared_libraries out target)
  set(seen)
  set(queue ${target})
  set(found)
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${t})
    endif()
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(l IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" l "${l}")
      if(NOT l MATCHES "^\\$<")
        list(APPEND queue ${l})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM found ${target})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The program: its own folder lib/corvane-client holds the executable in bin/
# (bin/CorvaneClient under the prefix links to it), the tree's shared
# libraries it loads (the four public ones stay in lib) and the update
# configuration in Resources/, which the program finds at <its folder>/../Resources.
# Its desktop entry and icon go under share/.
function(kv_install_program)
  if(NOT TARGET CorvaneClient)
    return()
  endif()
  set(public kvlog tracyaddon qlink_base qlink_im)
  kv_tree_shared_libraries(libs CorvaneClient)
  set(private)
  foreach(l IN LISTS libs)
    if(NOT l IN_LIST public)
      list(APPEND private ${l})
    endif()
  endforeach()
  set(c COMPONENT corvane_client)
  # The loader and Qt both take the executable's own place from
  # /proc/self/exe, the link resolved.
  set_target_properties(CorvaneClient PROPERTIES INSTALL_RPATH "$ORIGIN/..:$ORIGIN/../..")
  set_target_properties(${private} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
  install(TARGETS CorvaneClient RUNTIME DESTINATION lib/corvane-client/bin ${c})
  install(CODE "set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/CorvaneClient\")
    message(STATUS \"Installing: \${link}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../lib/corvane-client/bin/CorvaneClient \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")" ${c})
  install(TARGETS ${private} LIBRARY DESTINATION lib/corvane-client NAMELINK_SKIP ${c})
  install(FILES ${CMAKE_BINARY_DIR}/Resources/VersionConfig.json DESTINATION lib/corvane-client/Resources ${c})
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/corvane-client.desktop DESTINATION share/applications ${c})
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/image/about_icon@2x.png DESTINATION share/pixmaps
    RENAME corvane-client.png ${c})
  kv_install_package_docs(corvane_client)
endfunction()
