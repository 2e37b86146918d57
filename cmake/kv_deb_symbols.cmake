# cmake -DGENSYMBOLS=<dpkg-gensymbols> -DPACKAGE=<name> -DDEV_PACKAGE=<name>
#       -DVERSION=<version> -DLIBRARY=<file> -DOUTPUT=<file> -P kv_deb_symbols.cmake
# The symbols file of a library's package: every export at this version, and
# the -dev package that a package built against the library names in its
# Build-Depends (the field dpkg-shlibdeps reads to raise the version).
execute_process(COMMAND ${GENSYMBOLS} -q -p${PACKAGE} -v${VERSION} -e${LIBRARY} -O${OUTPUT}.new
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-gensymbols for ${LIBRARY}: ${rc}")
endif()
file(READ ${OUTPUT}.new text)
string(FIND "${text}" "\n" eol)
math(EXPR eol "${eol} + 1")
string(SUBSTRING "${text}" 0 ${eol} head)
string(SUBSTRING "${text}" ${eol} -1 tail)
file(WRITE ${OUTPUT} "${head}* Build-Depends-Package: ${DEV_PACKAGE}\n${tail}")
file(REMOVE ${OUTPUT}.new)
