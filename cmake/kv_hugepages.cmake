# Huge pages for the compilers' working memory (see kv_hugepages.c): a small
# preload library, built here and named in the compile and link launchers.
# Only where the kernel gives transparent huge pages on request; where it
# gives them always or never, the library would change nothing.
option(KV_COMPILER_HUGEPAGES "Preload a library that asks for huge pages for the compilers' memory" ON)
set(KV_HUGEPAGES_ENV)
if(KV_COMPILER_HUGEPAGES AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux"
   AND EXISTS /sys/kernel/mm/transparent_hugepage/enabled)
  file(READ /sys/kernel/mm/transparent_hugepage/enabled kv_thp_mode)
  if(kv_thp_mode MATCHES "\\[madvise\\]")
    set(kv_thp_src ${CMAKE_CURRENT_LIST_DIR}/kv_hugepages.c)
    set(kv_thp_lib ${CMAKE_BINARY_DIR}/kv_hugepages.so)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kv_thp_src})
    if(NOT EXISTS ${kv_thp_lib} OR ${kv_thp_src} IS_NEWER_THAN ${kv_thp_lib})
      execute_process(
        COMMAND ${CMAKE_C_COMPILER} -O2 -shared -fPIC -o ${kv_thp_lib} ${kv_thp_src} -ldl
        RESULT_VARIABLE kv_thp_rc OUTPUT_QUIET ERROR_QUIET)
      if(NOT kv_thp_rc EQUAL 0)
        file(REMOVE ${kv_thp_lib})
      endif()
    endif()
    if(EXISTS ${kv_thp_lib})
      # The compiler must start cleanly with it, or the build goes without.
      execute_process(
        COMMAND env LD_PRELOAD=${kv_thp_lib} ${CMAKE_CXX_COMPILER} --version
        RESULT_VARIABLE kv_thp_rc OUTPUT_QUIET ERROR_VARIABLE kv_thp_err)
      if(kv_thp_rc EQUAL 0 AND kv_thp_err STREQUAL "")
        set(KV_HUGEPAGES_ENV LD_PRELOAD=${kv_thp_lib})
        message(STATUS "Compilers ask for huge pages")
      endif()
    endif()
  endif()
endif()
