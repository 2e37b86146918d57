# The TLS cases against outside peers once more, each in a process of its
# own, with OPENSSL_CONF naming a system-wide configuration as strict as
# distributions' crypto policies make it (no SHA-1 signatures, the default
# cipher string, TLS 1.2 at least), and GNUTLS_SYSTEM_PRIORITY_FILE naming
# a GnuTLS one that refuses all the client under test speaks (TLS 1.3
# only). The tests' peers carry their own configuration (tests/support/tls),
# so these pass on such a machine too.
# Label "tls_strict"; names "tls_strict/<case>".
set(KV_STRICT_SYSTEM_OPENSSL_CONF ${CMAKE_SOURCE_DIR}/tests/support/tls/strict_system_openssl.cnf)
set(KV_STRICT_SYSTEM_GNUTLS_PRIORITY_FILE ${CMAKE_SOURCE_DIR}/tests/support/tls/strict_system_gnutls.conf)

function(kv_add_tls_strict_cases target)
  cmake_parse_arguments(S "" "TIMEOUT" "CASES" ${ARGN})
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 240)
  endif()
  math(EXPR S_TIMEOUT "${S_TIMEOUT} * ${KV_TEST_TIMEOUT_FACTOR}")
  foreach(case IN LISTS S_CASES)
    set(name "tls_strict/${case}")
    # The binary itself, not through a fork server: a process of its own.
    add_test(NAME ${name} COMMAND $<TARGET_FILE:${target}> --gtest_filter=${case})
    set_tests_properties(${name} PROPERTIES
      LABELS tls_strict
      TIMEOUT ${S_TIMEOUT}
      ENVIRONMENT
        "OPENSSL_CONF=${KV_STRICT_SYSTEM_OPENSSL_CONF};GNUTLS_SYSTEM_PRIORITY_FILE=${KV_STRICT_SYSTEM_GNUTLS_PRIORITY_FILE};${KV_CTEST_ENV}"
      # A filter that selects nothing is no pass.
      FAIL_REGULAR_EXPRESSION "\\[  PASSED  \\] 0 tests")
  endforeach()
endfunction()
