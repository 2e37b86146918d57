# Install rules: the four libraries for users outside the tree (versioned
# shared objects, public headers, pkg-config files, CMake packages) and the
# program with the shared libraries of the tree it links.
# Every file belongs to an install component, one per Debian package: the
# program's (corvane_client), and per library <target> (the versioned shared
# object) and <target>_dev (headers, link, pkg-config and CMake files).
include(CMakePackageConfigHelpers)

# Libraries, pkg-config files and CMake packages go to the multiarch folder
# (lib/x86_64-linux-gnu) on Debian under any prefix, where its packages put
# them under /usr; -DCMAKE_INSTALL_LIBDIR=lib gives the plain folder.
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE AND EXISTS /etc/debian_version)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
# Folders the install step makes are 0755 (files get their modes from the
# rules: 0644, programs 0755). CMake makes them with these permissions less
# the umask's: kv_install_folder_modes sets them again at the end of each
# component, for every folder made above its files, up to the prefix and
# the folders made for it. The nearest folder that already was there is
# found before anything is installed (and left as it is).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
install(CODE "if(NOT DEFINED kv_install_existing)
    set(kv_install_existing \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    while(NOT IS_DIRECTORY \"\${kv_install_existing}\")
      get_filename_component(kv_install_existing \"\${kv_install_existing}\" DIRECTORY)
    endwhile()
  endif()" ALL_COMPONENTS)

# kv_install_folder_modes(<component>): the folders above the component's
# installed files made 0755 (see above). Call after its other rules.
function(kv_install_folder_modes component)
  # (The install script runs under CMake's oldest policies: no IN_LIST.)
  install(CODE "set(kv_folders)
    string(LENGTH \"\${kv_install_existing}\" kv_length)
    foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      get_filename_component(d \"\$ENV{DESTDIR}\${f}\" DIRECTORY)
      set(kv_more 1)
      while(kv_more)
        string(LENGTH \"\${d}\" length)
        string(FIND \"\${d}\" \"\${kv_install_existing}/\" at)
        list(FIND kv_folders \"\${d}\" seen)
        if(at EQUAL 0 AND length GREATER kv_length AND seen EQUAL -1)
          list(APPEND kv_folders \"\${d}\")
          get_filename_component(d \"\${d}\" DIRECTORY)
        else()
          set(kv_more 0)
        endif()
      endwhile()
    endforeach()
    if(kv_folders)
      execute_process(COMMAND chmod 0755 \${kv_folders} RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"chmod 0755 of the installed folders: \${rc}\")
      endif()
    endif()" COMPONENT ${component})
endfunction()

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
  install(FILES ${dir}/copyright ${dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    COMPONENT ${component})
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
#                    [INCLUDE_DIR <dir under the prefix>] [REQUIRES ...]
#                    [EXTRA_TARGETS ...] [CONFIG_DEPS <cmake code>])
# Installs <libdir>/lib<target>.so.<version> with its SONAME and development
# links, the header folder <dir> as <INCLUDE_DIR, by default include>/<dir's
# name> (callers get INCLUDE_DIR on their include path),
# <libdir>/pkgconfig/<target>.pc and <libdir>/cmake/<Name> giving
# <Name>::<target>. REQUIRES are the pkg-config packages the installed headers
# include. CONFIG_DEPS is the code that makes the imported targets the
# library's interface names.
function(kv_install_library target)
  cmake_parse_arguments(L "" "PACKAGE;HEADERS;DESCRIPTION;CONFIG_DEPS;INCLUDE_DIR"
    "REQUIRES;EXTRA_TARGETS" ${ARGN})
  if(NOT L_INCLUDE_DIR)
    set(L_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
  set(libdir ${CMAKE_INSTALL_LIBDIR})
  # The build tree's run path relative to the object (the linker hashes it
  # into the GNU build ID, which installing keeps when it drops the run path):
  # the same bytes from every checkout. Installed, the libraries have none:
  # the dynamic loader finds them and the libraries they need in the library
  # folder.
  set_target_properties(${target} PROPERTIES VERSION ${KV_LIB_VERSION} SOVERSION ${KV_LIB_SOVERSION}
    BUILD_RPATH_USE_ORIGIN ON)
  # The versioned object and its SONAME link in the runtime package, the
  # development link with the headers.
  install(TARGETS ${target} ${L_EXTRA_TARGETS} EXPORT ${L_PACKAGE}Targets
    LIBRARY DESTINATION ${libdir} COMPONENT ${target} NAMELINK_COMPONENT ${target}_dev)
  install(DIRECTORY ${L_HEADERS} DESTINATION ${L_INCLUDE_DIR} COMPONENT ${target}_dev FILES_MATCHING PATTERN "*.h")
  install(EXPORT ${L_PACKAGE}Targets NAMESPACE ${L_PACKAGE}:: DESTINATION ${libdir}/cmake/${L_PACKAGE}
    COMPONENT ${target}_dev)
  kv_install_package_docs(${target})
  kv_install_package_docs(${target}_dev)

  set(dir ${CMAKE_BINARY_DIR}/kv_install/${L_PACKAGE})
  file(WRITE ${dir}/${L_PACKAGE}Config.cmake.in
    "@PACKAGE_INIT@\ninclude(CMakeFindDependencyMacro)\n${L_CONFIG_DEPS}\n"
    "include(\"\${CMAKE_CURRENT_LIST_DIR}/${L_PACKAGE}Targets.cmake\")\n"
    "check_required_components(${L_PACKAGE})\n")
  configure_package_config_file(${dir}/${L_PACKAGE}Config.cmake.in ${dir}/${L_PACKAGE}Config.cmake
    INSTALL_DESTINATION ${libdir}/cmake/${L_PACKAGE})
  write_basic_package_version_file(${dir}/${L_PACKAGE}ConfigVersion.cmake
    VERSION ${KV_LIB_VERSION} COMPATIBILITY SameMajorVersion)
  install(FILES ${dir}/${L_PACKAGE}Config.cmake ${dir}/${L_PACKAGE}ConfigVersion.cmake
    DESTINATION ${libdir}/cmake/${L_PACKAGE} COMPONENT ${target}_dev)

  # The prefix installed to, written at install time: the paths read as
  # they are (/usr/lib/x86_64-linux-gnu in the package). Only the shared
  # object is shipped, so what it links itself stays out (no
  # Requires.private, no Libs.private).
  list(JOIN L_REQUIRES " " requires)
  file(WRITE ${dir}/${target}.pc.in
    "prefix=@prefix@\n"
    "libdir=\${prefix}/${libdir}\n"
    "includedir=\${prefix}/${L_INCLUDE_DIR}\n\n"
    "Name: ${target}\n"
    "Description: ${L_DESCRIPTION}\n"
    "Version: ${KV_LIB_VERSION}\n"
    "Requires: ${requires}\n"
    "Cflags: -I\${includedir}\n"
    "Libs: -L\${libdir} -l${target}\n")
  install(CODE "set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${libdir}/pkgconfig/${target}.pc\")
    message(STATUS \"Installing: \${pc}\")
    configure_file(\"${dir}/${target}.pc.in\" \"\${pc}\" @ONLY
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc}\")" COMPONENT ${target}_dev)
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
# libraries it loads (the four public ones stay in the library folder) and the
# update configuration in Resources/, which the program finds at
# <its folder>/../Resources. Its desktop entry, icons, AppStream metadata and
# manual page go under share/.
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
  set(own lib/corvane-client)
  # Each folder's way to the others, for run paths and the link.
  file(RELATIVE_PATH real_to_lib /p/${own}/bin /p/${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH own_to_lib /p/${own} /p/${CMAKE_INSTALL_LIBDIR})
  file(RELATIVE_PATH link_to_own /p/${CMAKE_INSTALL_BINDIR} /p/${own})
  file(RELATIVE_PATH link_to_lib /p/${CMAKE_INSTALL_BINDIR} /p/${CMAKE_INSTALL_LIBDIR})
  # A normal start has $ORIGIN the executable's own folder (the kernel
  # resolves the link); ldd and `ld.so <link>` have the link's folder. The
  # run path serves both. Qt takes the program's place from /proc/self/exe.
  set_target_properties(CorvaneClient PROPERTIES
    INSTALL_RPATH "$ORIGIN/..:$ORIGIN/${real_to_lib}:$ORIGIN/${link_to_own}:$ORIGIN/${link_to_lib}")
  set_target_properties(${private} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/${own_to_lib}")
  # As for the libraries: build IDs free of the build folder.
  set_target_properties(CorvaneClient ${private} PROPERTIES BUILD_RPATH_USE_ORIGIN ON)
  install(TARGETS CorvaneClient RUNTIME DESTINATION ${own}/bin ${c})
  install(CODE "set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/CorvaneClient\")
    message(STATUS \"Installing: \${link}\")
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    if(NOT EXISTS \"\${bin}\")
      file(MAKE_DIRECTORY \"\${bin}\")
      execute_process(COMMAND chmod 0755 \"\${bin}\")
    endif()
    file(CREATE_LINK ${link_to_own}/bin/CorvaneClient \"\${link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")" ${c})
  install(TARGETS ${private} LIBRARY DESTINATION ${own} NAMELINK_SKIP ${c})
  # Under /usr the library folder is the dynamic loader's own: there the
  # program's and its libraries' run paths name only the program's folder.
  set(prefix "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${own}")
  set(code "file(RPATH_SET FILE \"${prefix}/bin/$<TARGET_FILE_NAME:CorvaneClient>\"
        NEW_RPATH [[$ORIGIN/..:$ORIGIN/${link_to_own}]])\n")
  foreach(l IN LISTS private)
    string(APPEND code "file(RPATH_SET FILE \"${prefix}/$<TARGET_FILE_NAME:${l}>\" NEW_RPATH [[$ORIGIN]])\n")
  endforeach()
  install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")\n${code}endif()" ${c})
  install(FILES ${CMAKE_BINARY_DIR}/Resources/VersionConfig.json DESTINATION ${own}/Resources ${c})
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/corvane-client.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications ${c})
  # The icon in the hicolor theme (scalable, and the sizes desktops look up
  # first) and the AppStream metadata that software centres list.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons ${c})
  install(FILES ${CMAKE_SOURCE_DIR}/src/resources/example.corvane.CorvaneClient.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo ${c})
  # The manual page, compressed as Debian ships it (no name or time inside).
  set(page ${CMAKE_SOURCE_DIR}/src/resources/CorvaneClient.1)
  set(page_gz ${CMAKE_BINARY_DIR}/kv_install/man/CorvaneClient.1.gz)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/kv_install/man)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${page} OUTPUT_FILE ${page_gz} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip of ${page}: ${rc}")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  install(FILES ${page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${c})
  kv_install_package_docs(corvane_client)
endfunction()
