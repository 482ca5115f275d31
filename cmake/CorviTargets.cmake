# Helpers shared by every folder's CMakeLists.txt.

# corvi_add_tests(<name> SOURCES ... LIBS ...): one GoogleTest executable registered with CTest in shards.
function(corvi_add_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} corvi_testsupport GTest::gtest GTest::gmock)
    # Test code is compiled without optimisation: it is most of a cold build's compile time and gains
    # nothing from it; the code under test keeps the build type's optimisation. A few programs loop over
    # pixels, records or sentences in the test code itself: see corvi_optimised_tests.
    target_compile_options(${name} PRIVATE -O0)
    # A process per test cost most of the suite's time (a sanitized test program takes most of a second to
    # start), so each program runs in shards of its tests, about one per six test files, for parallelism.
    # One test: <program> --gtest_filter=Suite.Name.
    list(LENGTH ARG_SOURCES files)
    math(EXPR shards "(${files} + 5) / 6")
    if(shards GREATER 8)
        set(shards 8)
    endif()
    math(EXPR last "${shards} - 1")
    # A program whose tests (or the helpers beside them) read the shared data runs a second time with the
    # shared data folder missing, as a new checkout without it runs: every such test must skip, and a skip
    # must leave nothing that breaks the tests after it. Programs that never read it are not run twice.
    # Only the suites of the test files that read it run then, unless a helper header beside them reads it.
    set(variants "")
    set(filter "*")
    if(CORVI_SHARED_DATA_DIR)
        set(pattern "SharedData|CORVI_REQUIRE_SHARED|CORVI_SHARED_DATA")
        set(suites "")
        set(helperReads FALSE)
        set(dirs "")
        foreach(src ${ARG_SOURCES})
            get_filename_component(src ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
            get_filename_component(dir ${src} DIRECTORY)
            list(APPEND dirs ${dir})
            file(STRINGS ${src} hits LIMIT_COUNT 1 REGEX "${pattern}")
            if(hits)
                file(STRINGS ${src} tests REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
                foreach(test ${tests})
                    string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2.*:*/\\2.*" suite "${test}")
                    list(APPEND suites ${suite})
                endforeach()
                set(variants "nodata")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES dirs)
        foreach(dir ${dirs})
            file(GLOB helpers ${dir}/*.h)
            foreach(helper ${helpers})
                file(STRINGS ${helper} hits LIMIT_COUNT 1 REGEX "${pattern}")
                if(hits)
                    set(helperReads TRUE)
                    set(variants "nodata")
                endif()
            endforeach()
        endforeach()
        if(suites AND NOT helperReads)
            list(REMOVE_DUPLICATES suites)
            list(JOIN suites ":" filter)
        endif()
    endif()
    foreach(variant "" ${variants})
        set(data "${CORVI_SHARED_DATA_DIR}")
        set(suffix "")
        set(labels "")
        set(only "")
        if(variant)
            set(only ";GTEST_FILTER=${filter}")
            set(data "${CMAKE_BINARY_DIR}/no-shared-data")
            set(suffix ".${variant}")
            set(labels "no-shared-data")
        endif()
        foreach(index RANGE ${last})
            set(test ${name}${suffix})
            if(shards GREATER 1)
                set(test ${name}${suffix}.${index})
            endif()
            add_test(NAME ${test} COMMAND ${name})
            # The limit turns a hang into a failure; the cross-checks over whole real cells take minutes
            # under the sanitizers on a small machine.
            set_tests_properties(${test} PROPERTIES
                ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}${only}"
                ENVIRONMENT_MODIFICATION "CORVI_SHARED_DATA=set:${data}"
                LABELS "${labels}"
                TIMEOUT 1800)
        endforeach()
    endforeach()
endfunction()

# corvi_test_definitions(<target> NAME="value" ...): definitions whose values are paths of this clone, given
# only to the target's files that name them or include a header beside them that does, so that
# the rest compile alike in every clone and are found in the compiler cache.
function(corvi_test_definitions target)
    get_target_property(srcs ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    set(files "")
    set(dirs "")
    foreach(src ${srcs})
        get_filename_component(src ${src} ABSOLUTE BASE_DIR ${base})
        if(EXISTS ${src})
            list(APPEND files ${src})
            get_filename_component(srcdir ${src} DIRECTORY)
            list(APPEND dirs ${srcdir})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    foreach(srcdir ${dirs})
        file(GLOB helpers ${srcdir}/*.h)
        list(APPEND files ${helpers})
    endforeach()
    list(REMOVE_DUPLICATES files)
    foreach(def ${ARGN})
        string(REGEX REPLACE "=.*" "" name "${def}")
        # Users: files naming the definition, then files including a user header, until none is added.
        set(pattern "${name}")
        set(users "")
        set(found TRUE)
        while(found)
            set(found FALSE)
            foreach(src ${files})
                if(NOT src IN_LIST users)
                    file(STRINGS ${src} hits LIMIT_COUNT 1 REGEX "${pattern}")
                    if(hits)
                        list(APPEND users ${src})
                        set(found TRUE)
                        if(src MATCHES "\\.h$")
                            get_filename_component(header ${src} NAME)
                            string(REPLACE "." "\\." header "${header}")
                            set(pattern "${pattern}|[\"/]${header}\"")
                        endif()
                    endif()
                endif()
            endforeach()
        endwhile()
        list(FILTER users EXCLUDE REGEX "\\.h$")
        if(users)
            set_property(SOURCE ${users} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_DEFINITIONS "${def}")
        endif()
    endforeach()
endfunction()

# corvi_optimised_tests(<test program>): in checking builds the program's test code keeps the build's -O1,
# as its own loops (over picture pixels, file records, sentences) run several times slower unoptimised
# under the sanitizers.
function(corvi_optimised_tests target)
    if(CORVI_SANITIZE OR CORVI_FUZZ)
        get_target_property(options ${target} COMPILE_OPTIONS)
        list(REMOVE_ITEM options -O0)
        set_property(TARGET ${target} PROPERTY COMPILE_OPTIONS "${options}")
    endif()
endfunction()

# corvi_add_bench(<name> SOURCES ... LIBS ...)
function(corvi_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Sources of a folder (not its tests/): every .cpp and .h, re-globbed when files are added; files
# already given to corvi_shared are left out.
function(corvi_folder_sources out dir)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    get_property(shared GLOBAL PROPERTY CORVI_SHARED_FILES)
    if(shared)
        list(REMOVE_ITEM srcs ${shared})
    endif()
    set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# corvi_shared_sources(<file> ...): files of the calling folder that both programs link. They build once
# into corvi_shared, which the layer libraries link; call before the folder's own sources are taken.
function(corvi_shared_sources)
    foreach(f ${ARGN})
        set(path ${CMAKE_CURRENT_SOURCE_DIR}/${f})
        target_sources(corvi_shared PRIVATE ${path})
        set_property(GLOBAL APPEND PROPERTY CORVI_SHARED_FILES ${path})
    endforeach()
endfunction()

# A library of its own folder (a platform layer, the engine or a part built on it): library <name> from the
# folder's sources, tests from tests/ into <name>_tests.
function(corvi_part_library name)
    cmake_parse_arguments(ARG "" "" "LIBS;TEST_LIBS" ${ARGN})
    corvi_folder_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
    add_library(${name} ${CORVI_LIBRARY_TYPE} ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(tests)
        corvi_add_tests(${name}_tests SOURCES ${tests} LIBS ${name} ${ARG_TEST_LIBS} GTest::gtest_main)
    endif()
endfunction()

# A platform layer: library platform_<layer>.
function(corvi_platform_layer layer)
    corvi_part_library(platform_${layer} ${ARGN})
endfunction()

# corvi_layer_library(<name> <libs below> ...): the library of one layer of subsystems.
function(corvi_layer_library name)
    add_library(${name} ${CORVI_LIBRARY_TYPE})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# A subsystem folder: sources into its layer's library (CORVI_LAYER), those of its dialogs and windows
# (windows/<folder>/) into the windows layer's; tests (tests/ and windows/<folder>/tests/) into <folder>_tests,
# which link every layer.
function(corvi_subsystem folder)
    cmake_parse_arguments(ARG "" "" "TEST_LIBS" ${ARGN})
    corvi_folder_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
    corvi_folder_sources(window_srcs ${CMAKE_SOURCE_DIR}/windows/${folder})
    target_sources(${CORVI_LAYER} PRIVATE ${srcs})
    if(window_srcs)
        target_sources(corvi_windows PRIVATE ${window_srcs})
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
        ${CMAKE_SOURCE_DIR}/windows/${folder}/tests/*.cpp)
    if(tests)
        corvi_add_tests(${folder}_tests SOURCES ${tests} LIBS corvi_core ${ARG_TEST_LIBS} GTest::gtest_main)
    endif()
endfunction()
