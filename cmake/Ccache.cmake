# ccache as compiler launcher when present, unless a launcher is given. The build
# folder is left out of the hash so that clones and work trees in other folders share one cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CORVI_CCACHE_LAUNCHER
        ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
        "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
        "CCACHE_NOHASHDIR=1"
        ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${CORVI_CCACHE_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CORVI_CCACHE_LAUNCHER})
endif()
