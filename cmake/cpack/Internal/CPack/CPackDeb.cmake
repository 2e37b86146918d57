# CPack's own DEB step (found first through CPACK_MODULE_PATH), with two of
# the tree's rules around it.
#
# dpkg-shlibdeps, run by CPack in this folder, reads debian/shlibs.local
# before the shlibs and symbols files of installed packages: there the tree's
# libraries name no dependency (CPACK_KV_DEB_SHLIBS_LOCAL, kv_package.cmake),
# so that the Depends of the tree's packages come from the tree alone, also on
# a machine that has them installed.
# The folders the install step made are 0755 whatever the umask of whoever
# packs (mkdir takes the umask from the install rules' modes).
if(CPACK_TEMPORARY_DIRECTORY)
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -type d -exec chmod 0755 {} +
    RESULT_VARIABLE kv_rc)
  if(NOT kv_rc EQUAL 0)
    message(FATAL_ERROR "chmod of the folders in ${CPACK_TEMPORARY_DIRECTORY}: ${kv_rc}")
  endif()
endif()

if(DEFINED CPACK_KV_DEB_SHLIBS_LOCAL AND CPACK_TEMPORARY_DIRECTORY)
  file(WRITE "${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local" "${CPACK_KV_DEB_SHLIBS_LOCAL}")
endif()

include(${CMAKE_ROOT}/Modules/Internal/CPack/CPackDeb.cmake)
# CPack removes debian/ where it ran dpkg-shlibdeps; the file goes from the
# packages without a binary too.
file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/debian")
# The -dbgsym package's folder, made by CPack's step: its folders 0755, the
# debug files 0644.
if(CPACK_TEMPORARY_DIRECTORY AND IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}-dbgsym")
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}-dbgsym" ( -type d -exec chmod 0755 {} + )
    -o ( -type f -exec chmod 0644 {} + ) RESULT_VARIABLE kv_rc)
  if(NOT kv_rc EQUAL 0)
    message(FATAL_ERROR "chmod in ${CPACK_TEMPORARY_DIRECTORY}-dbgsym: ${kv_rc}")
  endif()
endif()

# CPack writes postinst and postrm scripts running ldconfig into every package
# with a shared object below /usr/lib; the tree's packages have none (the
# libraries' trigger does ldconfig's work).
set(GEN_CPACK_DEBIAN_GENERATE_POSTINST 0)
set(GEN_CPACK_DEBIAN_GENERATE_POSTRM 0)
