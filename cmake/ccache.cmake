# Compile launcher: env(1) with the environment the compilers get (preloaded
# huge pages and allocator, ccache's options), then ccache when it is installed.
# ccache keyed on paths relative to the source root, so clones of the same
# commit in other folders hit the same cache entries.
include(${CMAKE_CURRENT_LIST_DIR}/kv_hugepages.cmake)
find_program(KV_CCACHE ccache)
# env(1) starts far faster than `cmake -E env`, which ran once per compile.
find_program(KV_ENV env)
if(KV_ENV)
  set(kv_env ${KV_ENV})
else()
  set(kv_env ${CMAKE_COMMAND} -E env)
endif()
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(kv_launcher)
  if(KV_CCACHE)
    set(kv_launcher ${kv_env} ${KV_COMPILER_ENV}
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${KV_CCACHE})
  elseif(KV_COMPILER_ENV)
    set(kv_launcher ${kv_env} ${KV_COMPILER_ENV})
  endif()
  if(kv_launcher)
    set(CMAKE_C_COMPILER_LAUNCHER ${kv_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${kv_launcher})
  endif()
endif()
if(KV_COMPILER_ENV AND NOT CMAKE_CXX_LINKER_LAUNCHER)
  set(CMAKE_C_LINKER_LAUNCHER ${kv_env} ${KV_COMPILER_ENV})
  set(CMAKE_CXX_LINKER_LAUNCHER ${kv_env} ${KV_COMPILER_ENV})
endif()
