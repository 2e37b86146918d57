# ccache keyed on paths relative to the source root, so clones of the same
# commit in other folders hit the same cache entries.
find_program(KV_CCACHE ccache)
# env(1) sets ccache's options: it starts far faster than `cmake -E env`,
# which ran once per compile.
find_program(KV_ENV env)
if(KV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  if(KV_ENV)
    set(kv_env ${KV_ENV})
  else()
    set(kv_env ${CMAKE_COMMAND} -E env)
  endif()
  set(kv_launcher ${kv_env}
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${KV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${kv_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kv_launcher})
endif()
