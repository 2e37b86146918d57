# The Debian package of the program: cpack -G DEB in the build folder makes
# corvane-client_<version>_<arch>.deb of what cmake --install puts under
# /usr, its Depends computed from the binaries by dpkg-shlibdeps, plus the
# libavcodec that the platform package opens when it first needs it (nothing
# links it, so dpkg-shlibdeps cannot see it).
# Packaging reuses the build as it is: it never builds first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
if(DEFINED CORVANE_VERSION_NUMBER)
  # A Debian version starts with a digit: "R.6.7.8.27" is 6.7.8.27.
  string(REGEX REPLACE "^[^0-9]+" "" kv_deb_version "${CORVANE_VERSION_NUMBER}")
else()
  set(kv_deb_version 0.0.0)
endif()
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
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client that shares the screen with a receiver")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${kv_deb_arch})
set(CPACK_DEBIAN_FILE_NAME "corvane-client_${kv_deb_version}_${kv_deb_arch}.deb")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
find_package(PkgConfig REQUIRED)
pkg_check_modules(KV_DEB_AVCODEC REQUIRED libavcodec)
string(REGEX MATCH "^[0-9]+" kv_deb_avcodec_major "${KV_DEB_AVCODEC_VERSION}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libavcodec${kv_deb_avcodec_major}")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES OFF)
set(CPACK_THREADS 4)
include(CPack)
