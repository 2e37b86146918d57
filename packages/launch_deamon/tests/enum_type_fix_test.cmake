# Runs fix_enum_type.cmake on sample headers: an enum is given its type, a
# header the edit does not fit fails and is removed. Also checks the header
# the build generated.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")

function(run_fix header out_result)
  execute_process(COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -P ${SCRIPT}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
endfunction()

# Two enums, both fixed.
set(good "${WORK}/good.h")
file(WRITE "${good}" "struct A {\n  enum type {\n    X = 0\n  };\n};\nstruct B {\n  enum type {\n    Y = 1\n  };\n};\n")
run_fix("${good}" result)
file(READ "${good}" text)
if(NOT result EQUAL 0)
  list(APPEND failures "a header with enums failed: ${result}")
endif()
if(NOT text STREQUAL "struct A {\n  enum type : int32_t {\n    X = 0\n  };\n};\nstruct B {\n  enum type : int32_t {\n    Y = 1\n  };\n};\n")
  list(APPEND failures "enums not fixed: ${text}")
endif()

# Forms the edit does not fit: the build must stop.
set(cases
  "no enum|struct A {\\n  int x;\\n};\\n"
  "another layout|struct A {\\n  enum type\\n  {\\n    X = 0\\n  };\\n};\\n"
  "already typed|struct A {\\n  enum type : int {\\n    X = 0\\n  };\\n};\\n")
foreach(entry IN LISTS cases)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} name)
  math(EXPR start "${bar} + 1")
  string(SUBSTRING "${entry}" ${start} -1 body)
  string(REPLACE "\\n" "\n" body "${body}")
  set(header "${WORK}/bad.h")
  file(WRITE "${header}" "${body}")
  run_fix("${header}" result)
  if(result EQUAL 0)
    list(APPEND failures "${name}: the edit did not apply, yet it succeeded")
  endif()
  if(EXISTS "${header}")
    list(APPEND failures "${name}: the unfixed header was kept")
  endif()
endforeach()

# The header of this build.
file(READ "${GENERATED}" generated)
string(FIND "${generated}" "\n  enum type : int32_t {\n" typed)
string(FIND "${generated}" "\n  enum type {\n" plain)
if(typed EQUAL -1 OR NOT plain EQUAL -1)
  list(APPEND failures "the generated header's enum has no fixed type")
endif()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "enum type fix: all cases passed")
