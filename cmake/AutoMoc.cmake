# Qt's meta-object compiler only for targets whose files declare meta-objects. Every other target still got a
# code-generation step and an empty generated source compiled with its precompiled header (about 180 of
# them, a tenth of a cold checking build's steps).
function(corvi_moc_only_where_needed)
    # The files that declare one, found in one pass over the sources (build folders left out for speed; a
    # generated file found elsewhere is no target's source and changes nothing).
    execute_process(
        COMMAND grep -rlE --include=*.h --include=*.cpp --exclude-dir=.git --exclude-dir=build*
                "Q_OBJECT|Q_GADGET|Q_NAMESPACE" ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE declaring)
    string(REPLACE "\n" ";" declaring "${declaring}")
    # A target runs the compiler for such a file, or for the source beside such a header.
    set(wanted "")
    foreach(file ${declaring})
        string(REGEX REPLACE "(_p)?\\.(h|cpp)$" "" stem "${file}")
        list(APPEND wanted ${file} ${stem}.cpp)
    endforeach()
    _corvi_compiled_targets(targets)
    foreach(target ${targets})
        get_target_property(automoc ${target} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        get_target_property(base ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        set(needed FALSE)
        foreach(file ${wanted})
            file(RELATIVE_PATH relative ${base} ${file})
            if(file IN_LIST sources OR relative IN_LIST sources)
                set(needed TRUE)
                break()
            endif()
        endforeach()
        if(NOT needed)
            set_target_properties(${target} PROPERTIES AUTOMOC OFF)
        endif()
    endforeach()
endfunction()
