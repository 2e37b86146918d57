include(GoogleTest)

# Sanitizers: -DSANITIZE=address;undefined or -DSANITIZE=thread
if(SANITIZE)
  string(REPLACE ";" "," kv_san "${SANITIZE}")
  add_compile_options(-fsanitize=${kv_san} -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=${kv_san})
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# kv_add_test(<target> SOURCES ... [LIBS ...] [LABELS ...] [ENV ...] [TIMEOUT s] [NO_MAIN])
# One GoogleTest binary; each test case is its own CTest test with its own log
# directory under the build tree and trace-level logging.
function(kv_add_test target)
  cmake_parse_arguments(T "NO_MAIN" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} testsupport GTest::gtest GTest::gmock Threads::Threads)
  if(NOT T_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  set(log_dir ${CMAKE_BINARY_DIR}/test-logs/${target})
  file(MAKE_DIRECTORY ${log_dir})
  # Discovered tests receive their properties as separate arguments, which
  # keeps only the first ENVIRONMENT entry; the environment is therefore set
  # by running each test (and the discovery) through env(1).
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env
    "KVLOG_FILE_DIR=${log_dir}" KVLOG_LEVEL=trace QT_QPA_PLATFORM=offscreen ${T_ENV})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      LABELS "${T_LABELS}"
      TIMEOUT ${T_TIMEOUT})
endfunction()

# kv_add_fuzzer(<target> SOURCES ... [LIBS ...] CORPUS <dir>)
# With -DFUZZ=ON (clang) a libFuzzer binary; otherwise a replay binary that
# runs every corpus file once, registered as a test.
function(kv_add_fuzzer target)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  if(FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    if(F_CORPUS)
      add_test(NAME ${target}.fuzz COMMAND ${target} -max_total_time=5 -runs=200000 ${F_CORPUS})
      set_tests_properties(${target}.fuzz PROPERTIES LABELS fuzz)
    endif()
  else()
    target_link_libraries(${target} PRIVATE fuzz_replay_main)
    if(F_CORPUS)
      add_test(NAME ${target}.replay COMMAND ${target} ${F_CORPUS})
      set_tests_properties(${target}.replay PROPERTIES LABELS unit)
    endif()
  endif()
endfunction()

# kv_add_bench(<target> SOURCES ... [LIBS ...])
function(kv_add_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${target} ${B_SOURCES})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark Threads::Threads)
endfunction()
