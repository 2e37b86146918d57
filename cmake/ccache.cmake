# ccache keyed on paths relative to the source root, so clones of the same
# commit in other folders hit the same cache entries.
find_program(KV_CCACHE ccache)
if(KV_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(kv_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${KV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${kv_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${kv_launcher})
endif()
