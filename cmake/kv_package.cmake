# The Debian packages: cpack -G DEB in the build folder makes one package per
# install component of kv_install.cmake, as Debian ships libraries:
#   corvane-client      the program, the tree's shared libraries it loads, its
#                       update configuration, desktop entry and icon;
#   lib<name>1          a library's versioned shared object (libkvlog1,
#                       libtracyaddon1, libqlink-base1, libqlink-im1);
#   lib<name>-dev       its headers, development link, pkg-config and CMake
#                       files, depending on lib<name>1 of the same version.
# Depends come from the binaries through dpkg-shlibdeps, plus what the program
# opens without linking it: the libavcodec the platform package opens when it
# first needs it, and the Qt Multimedia and GStreamer plugins the BYOD test
# sound plays through.
# Packaging reuses the build as it is: it never builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(DEFINED CORVANE_VERSION_NUMBER)
  # A Debian version starts with a digit: "R.6.7.8.27" is 6.7.8.27.
  string(REGEX REPLACE "^[^0-9]+" "" kv_deb_version "${CORVANE_VERSION_NUMBER}")
else()
  set(kv_deb_version 0.0.0)
endif()
kv_write_package_docs(${kv_deb_version})
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE kv_deb_arch
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT kv_deb_arch)
  set(kv_deb_arch amd64)
endif()
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane-client)
set(CPACK_PACKAGE_VERSION ${kv_deb_version})
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_CONTACT "Corvane developers <dev@corvane.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR: the install step sees the prefix /usr itself, which
# the pkg-config files name.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${kv_deb_arch})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders 0755 (the install rules' own, for the folders CPack makes); under a
# umask stricter than 022 cmake/cpack/Internal/CPack/CPackDeb.cmake sets them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
# Debian ships stripped objects, their symbols in a <package>-dbgsym package
# each (usr/lib/debug/.build-id/, named by the objects' .gnu_debuglink).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/cpack/kv_deb_post_build.cmake)
set(CPACK_THREADS 4)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
get_property(CPACK_COMPONENTS_ALL GLOBAL PROPERTY KV_INSTALL_COMPONENTS)

# CPack's DEB step runs through cmake/cpack/Internal/CPack/CPackDeb.cmake:
# no maintainer scripts (the libraries' trigger does ldconfig's work, and the
# program's private libraries are no business of ldconfig's), and
# dpkg-shlibdeps reads the tree's own shlibs (KV_DEB_SHLIBS_LOCAL) before any
# installed package's.
set(CPACK_MODULE_PATH ${CMAKE_SOURCE_DIR}/cmake/cpack ${CMAKE_MODULE_PATH})
set(CPACK_KV_DEB_SHLIBS_LOCAL "")
set(CPACK_KV_DEB_MULTIARCH_SAME)

# kv_deb_symbols(<target> <package> <dev package> <file>): <file>, the
# package's symbols file, from the library's exports whenever it is linked
# anew (cmake/kv_deb_symbols.cmake; the default target kv_deb_symbols).
find_program(KV_DPKG_GENSYMBOLS dpkg-gensymbols REQUIRED)
add_custom_target(kv_deb_symbols ALL)
function(kv_deb_symbols target package dev file)
  add_custom_command(OUTPUT ${file}
    COMMAND ${CMAKE_COMMAND} -DGENSYMBOLS=${KV_DPKG_GENSYMBOLS} -DPACKAGE=${package} -DDEV_PACKAGE=${dev}
      -DVERSION=${kv_deb_version} -DLIBRARY=$<TARGET_FILE:${target}> -DOUTPUT=${file}
      -P ${CMAKE_SOURCE_DIR}/cmake/kv_deb_symbols.cmake
    DEPENDS ${target} $<TARGET_FILE:${target}> ${CMAKE_SOURCE_DIR}/cmake/kv_deb_symbols.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/kv_install/deb
    VERBATIM)
  add_custom_target(kv_deb_symbols_${target} DEPENDS ${file})
  add_dependencies(kv_deb_symbols kv_deb_symbols_${target})
endfunction()

# Each library's package names, section, description and what its
# development files need of other packages (their pkg-config Requires and
# CMake dependencies).
# kv_package_library(<target> SUMMARY <line> TEXT <paragraph> [DEPENDS <tree library> ...]
#                    [DEV_DEPENDS ...])
set(kv_deb_library_dirs)
function(kv_package_library target)
  cmake_parse_arguments(L "" "SUMMARY;TEXT" "DEPENDS;DEV_DEPENDS" ${ARGN})
  string(TOUPPER ${target} T)
  kv_component_package(runtime ${target})
  kv_component_package(dev ${target}_dev)
  set(CPACK_DEBIAN_${T}_PACKAGE_NAME ${runtime} PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_PACKAGE_SECTION libs PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_DESCRIPTION "${L_SUMMARY}\n${L_TEXT}" PARENT_SCOPE)
  set(CPACK_COMPONENT_${T}_DEPENDS ${L_DEPENDS} PARENT_SCOPE)
  # The shlibs file (what links lib<name>.so.1 depends on lib<name>1 of this
  # version or later) and the trigger that runs ldconfig, in place of the
  # maintainer scripts CPack would write (kv_deb_no_scripts).
  set(control ${CMAKE_BINARY_DIR}/kv_install/deb/${runtime})
  file(WRITE ${control}/shlibs "lib${target} ${KV_LIB_SOVERSION} ${runtime} (>= ${kv_deb_version})\n")
  file(WRITE ${control}/triggers "activate-noawait ldconfig\n")
  # The symbols file: every export of the version script, at this version
  # (kv_deb_symbols; the list the exports are checked against is
  # <target>.dpkg-symbols beside the version script).
  kv_deb_symbols(${target} ${runtime} ${dev} ${control}/symbols)
  set(CPACK_DEBIAN_${T}_PACKAGE_CONTROL_EXTRA ${control}/shlibs ${control}/symbols ${control}/triggers
    PARENT_SCOPE)
  # The tree's packages depend on each other at their exact version (the
  # components' depends): its libraries add nothing more, whichever copy of
  # them the machine has installed.
  set(CPACK_KV_DEB_SHLIBS_LOCAL "${CPACK_KV_DEB_SHLIBS_LOCAL}lib${target} ${KV_LIB_SOVERSION}\n" PARENT_SCOPE)
  # Multi-Arch: same (co-installable for several architectures: the
  # objects sit in the multiarch folder, the rest is the same for every
  # architecture). CPack has no variable for the field; it writes the
  # priority's value as given, so the field follows it on a line of its own.
  set(CPACK_DEBIAN_${T}_PACKAGE_PRIORITY "optional\nMulti-Arch: same" PARENT_SCOPE)
  # Its -dbgsym package too (cmake/cpack/kv_deb_post_build.cmake), as
  # debhelper makes it: the debug files of each architecture side by side.
  set(CPACK_KV_DEB_MULTIARCH_SAME ${CPACK_KV_DEB_MULTIARCH_SAME} ${runtime} PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_DEV_PACKAGE_PRIORITY "optional\nMulti-Arch: same" PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_DEV_PACKAGE_NAME ${dev} PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_DEV_PACKAGE_SECTION libdevel PARENT_SCOPE)
  set(CPACK_DEBIAN_${T}_DEV_DESCRIPTION "${L_SUMMARY} - development files\n${L_TEXT}\n\n\
This package holds the headers, the development link, the pkg-config file\n\
${target}.pc and the CMake package." PARENT_SCOPE)
  list(JOIN L_DEV_DEPENDS ", " dev_depends)
  set(CPACK_DEBIAN_${T}_DEV_PACKAGE_DEPENDS "${dev_depends}" PARENT_SCOPE)
  set(CPACK_COMPONENT_${T}_DEV_DEPENDS ${target} PARENT_SCOPE)
  # dpkg-shlibdeps finds the libraries another package of the tree holds
  # (no installed package owns them) in the build folder.
  get_target_property(dir ${target} BINARY_DIR)
  set(kv_deb_library_dirs ${kv_deb_library_dirs} ${dir} PARENT_SCOPE)
endfunction()

kv_package_library(kvlog SUMMARY "logging library of CorvaneClient" TEXT [[
libkvlog writes a process's log lines, with levels and tags, to daily log
files and other sinks, configured from the environment. CorvaneClient and
its component libraries log through it.]]
  DEV_DEPENDS libfmt-dev)
kv_package_library(tracyaddon SUMMARY "profiler add-on library of CorvaneClient" TEXT [[
libtracyaddon starts the profiler client, marks frames and registers named
parameters that the profiler can change while the program runs.]])
kv_package_library(qlink_base SUMMARY "messaging base library" TEXT [[
libqlink_base is the client core of a messaging service: a binary request
and push protocol, RTMP and RTP transport, foundation utilities, event-loop
networking with a minimal TLS library, telemetry and an SQLite table helper.]]
  DEV_DEPENDS libjsoncpp-dev)
kv_package_library(qlink_im SUMMARY "instant-messaging library on the messaging base library" TEXT [[
libqlink_im is the instant-messaging module of the messaging service, on
top of libqlink_base: conversations, rooms and groups, with a local store.]]
  DEPENDS qlink_base
  DEV_DEPENDS "libqlink-base-dev (= ${kv_deb_version})" libjsoncpp-dev)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${kv_deb_library_dirs})

# The program.
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_NAME corvane-client)
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CORVANE_CLIENT_DESCRIPTION [[
desktop client that shares the screen with meeting-room panels
CorvaneClient shares a computer's screen and sound to meeting-room display
panels (the receivers), and lets the computer use a panel's camera,
microphone and speaker as its own devices (BYOD). It finds panels on the
local network, by Bluetooth Low Energy or by an ultrasonic code, or
connects by the code a panel shows; it also transfers files in both
directions, controls the panel's devices and signs in to its cloud
services.]])
set(CPACK_COMPONENT_CORVANE_CLIENT_DEPENDS kvlog tracyaddon)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_DEB_AVCODEC REQUIRED libavcodec)
string(REGEX MATCH "^[0-9]+" kv_deb_avcodec_major "${KV_DEB_AVCODEC_VERSION}")
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_DEPENDS
  "libavcodec${kv_deb_avcodec_major}, libqt5multimedia5-plugins, gstreamer1.0-plugins-good")
# The interface's Chinese, Japanese and Korean texts (WenQuanYi Micro Hei)
# and its Thai texts (Loma); "Show in folder": the file manager's call on the
# session bus (dbus-send), else xdg-open.
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-tlwg-loma-otf, dbus-bin, xdg-utils")
# The shipped objects keep no .comment section (the compiler's and linker's
# names and versions), as Debian's packages: stripped from every ELF file a
# component installs, after its other rules (kv_package.cmake is included
# last).
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  install(CODE "foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(f \"\$ENV{DESTDIR}\${f}\")
      if(NOT IS_SYMLINK \"\${f}\" AND EXISTS \"\${f}\")
        file(READ \"\${f}\" magic LIMIT 4 HEX)
        if(magic STREQUAL \"7f454c46\")
          execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment \"\${f}\" RESULT_VARIABLE rc)
          if(NOT rc EQUAL 0)
            message(FATAL_ERROR \"objcopy --remove-section=.comment \${f}: \${rc}\")
          endif()
        endif()
      endif()
    endforeach()" COMPONENT ${component})
  kv_install_folder_modes(${component})
endforeach()
include(CPack)
