# Gives the enums of a generated Thrift header a fixed underlying type:
#   cmake -DHEADER=<header> -P fix_enum_type.cmake
# Fails, and removes the header so that nothing builds on it, when the header
# holds no enum to fix or an enum is left as it was.
if(NOT DEFINED HEADER)
  message(FATAL_ERROR "fix_enum_type: HEADER is not set")
endif()
set(plain "\n  enum type {\n")
set(fixed_form "\n  enum type : int32_t {\n")
file(READ "${HEADER}" text)
string(REPLACE "${plain}" "${fixed_form}" fixed "${text}")
string(FIND "${fixed}" "${plain}" left)
if(fixed STREQUAL text OR NOT left EQUAL -1)
  file(REMOVE "${HEADER}")
  message(FATAL_ERROR "fix_enum_type: no \"  enum type {\" line changed in ${HEADER}; "
                      "the Thrift compiler's output has another form")
endif()
file(WRITE "${HEADER}" "${fixed}")
