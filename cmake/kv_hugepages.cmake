# The compilers' and linkers' memory: both libraries below are preloaded
# through the compile and link launchers (ccache.cmake), and each only where
# the compiler starts cleanly with it. KV_COMPILER_ENV holds the environment
# entries the launchers set.
#
# Huge pages (see kv_hugepages.c): a small preload library, built here. Only
# where the kernel gives transparent huge pages on request; where it gives
# them always or never, the library would change nothing.
option(KV_COMPILER_HUGEPAGES "Preload a library that asks for huge pages for the compilers' memory" ON)
# mimalloc (Debian's libmimalloc2.0) in place of glibc's malloc: GCC makes and
# frees small objects by the million. Freed memory stays with the process
# instead of going back to the kernel and coming back as fresh zeroed pages.
option(KV_COMPILER_MIMALLOC "Preload mimalloc into the compilers and linkers" ON)

set(kv_preload)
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
      list(APPEND kv_preload ${kv_thp_lib})
    endif()
  endif()
endif()
if(KV_COMPILER_MIMALLOC AND CMAKE_HOST_SYSTEM_NAME STREQUAL "Linux")
  find_library(KV_MIMALLOC NAMES libmimalloc.so.2 mimalloc)
  if(KV_MIMALLOC)
    list(APPEND kv_preload ${KV_MIMALLOC})
  endif()
endif()

# Each library must let the compiler start cleanly, or the build goes without it.
set(kv_preload_ok)
foreach(lib IN LISTS kv_preload)
  execute_process(
    COMMAND env LD_PRELOAD=${lib} ${CMAKE_CXX_COMPILER} --version
    RESULT_VARIABLE kv_preload_rc OUTPUT_QUIET ERROR_VARIABLE kv_preload_err)
  if(kv_preload_rc EQUAL 0 AND kv_preload_err STREQUAL "")
    list(APPEND kv_preload_ok ${lib})
  endif()
endforeach()

set(KV_COMPILER_ENV)
if(kv_preload_ok)
  list(JOIN kv_preload_ok ":" kv_preload_joined)
  list(APPEND KV_COMPILER_ENV LD_PRELOAD=${kv_preload_joined})
  message(STATUS "Compilers preload: ${kv_preload_joined}")
endif()
if(KV_MIMALLOC IN_LIST kv_preload_ok)
  # Freed pages are kept rather than handed back after 100 ms, and each
  # segment is committed whole from the first (3-5 % less CPU per unit).
  list(APPEND KV_COMPILER_ENV MIMALLOC_DECOMMIT_DELAY=100000 MIMALLOC_EAGER_COMMIT_DELAY=0)
endif()
