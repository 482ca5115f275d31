# ccache as compiler launcher when present; the sloppiness lets it cache precompiled headers.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CORVI_CCACHE_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVI_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVI_CCACHE_LAUNCHER})
endif()
