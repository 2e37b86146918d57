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
# Debian ships stripped objects; nothing reads the program's own symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 4)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# <package>_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
get_property(CPACK_COMPONENTS_ALL GLOBAL PROPERTY KV_INSTALL_COMPONENTS)

# CPack writes postinst and postrm scripts that run ldconfig into every package
# with a shared object below /usr/lib, unless the control files it is given
# include a postinst and a postrm. Naming two that do not exist stops it and
# adds none: the libraries' trigger does ldconfig's work, and the program's
# private libraries are no business of ldconfig's.
set(kv_deb_no_scripts ${CMAKE_BINARY_DIR}/kv_install/deb/none/postinst ${CMAKE_BINARY_DIR}/kv_install/deb/none/postrm)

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
  set(CPACK_DEBIAN_${T}_PACKAGE_CONTROL_EXTRA ${control}/shlibs ${control}/triggers ${kv_deb_no_scripts}
    PARENT_SCOPE)
  # Multi-Arch: same (co-installable for several architectures: the
  # objects sit in the multiarch folder, the rest is the same for every
  # architecture). CPack has no variable for the field; it writes the
  # priority's value as given, so the field follows it on a line of its own.
  set(CPACK_DEBIAN_${T}_PACKAGE_PRIORITY "optional\nMulti-Arch: same" PARENT_SCOPE)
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
  DEV_DEPENDS libjsoncpp-dev pkg-config)
kv_package_library(qlink_im SUMMARY "instant-messaging library on the messaging base library" TEXT [[
libqlink_im is the instant-messaging module of the messaging service, on
top of libqlink_base: conversations, rooms and groups, with a local store.]]
  DEPENDS qlink_base
  DEV_DEPENDS "libqlink-base-dev (= ${kv_deb_version})" libjsoncpp-dev pkg-config)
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
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_CONTROL_EXTRA ${kv_deb_no_scripts})
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_DEB_AVCODEC REQUIRED libavcodec)
string(REGEX MATCH "^[0-9]+" kv_deb_avcodec_major "${KV_DEB_AVCODEC_VERSION}")
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_DEPENDS
  "libavcodec${kv_deb_avcodec_major}, libqt5multimedia5-plugins, gstreamer1.0-plugins-good")
# The interface's Chinese, Japanese and Korean texts (WenQuanYi Micro Hei)
# and its Thai texts (Loma); "Show in folder": the file manager's call on the
# session bus (dbus-send), else xdg-open.
set(CPACK_DEBIAN_CORVANE_CLIENT_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-tlwg-loma-otf, dbus-bin, xdg-utils")
include(CPack)
