# Install rules: the four libraries for users outside the tree (versioned
# shared objects, public headers, pkg-config files, CMake packages) and the
# program with the shared libraries of the tree it links.
include(CMakePackageConfigHelpers)

set(KV_LIB_VERSION 1.0.0)
set(KV_LIB_SOVERSION 1)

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
  install(TARGETS ${target} ${L_EXTRA_TARGETS} EXPORT ${L_PACKAGE}Targets
    LIBRARY DESTINATION lib
    INCLUDES DESTINATION ${L_INCLUDE_DIR})
  install(DIRECTORY ${L_HEADERS} DESTINATION ${L_INCLUDE_DIR} FILES_MATCHING PATTERN "*.h")
  install(EXPORT ${L_PACKAGE}Targets NAMESPACE ${L_PACKAGE}:: DESTINATION lib/cmake/${L_PACKAGE})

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
    DESTINATION lib/cmake/${L_PACKAGE})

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
  install(FILES ${dir}/${target}.pc DESTINATION lib/pkgconfig)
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

# The program: bin/CorvaneClient, the tree's shared libraries it loads under
# lib/corvane-client (the four public ones stay in lib), the update
# configuration it reads beside itself, its desktop entry and icon.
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
  set_target_properties(CorvaneClient PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/corvane-client:$ORIGIN/../lib")
  set_target_properties(${private} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/..")
  install(TARGETS CorvaneClient RUNTIME DESTINATION bin)
  install(TARGETS ${private} LIBRARY DESTINATION lib/corvane-client NAMELINK_SKIP)
  install(FILES ${CMAKE_BINARY_DIR}/Resources/VersionConfig.json DESTINATION Resources)
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/corvane-client.desktop DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/image/about_icon@2x.png DESTINATION share/pixmaps
    RENAME corvane-client.png)
endfunction()
