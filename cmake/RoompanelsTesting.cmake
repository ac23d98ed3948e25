# The patterns the build repeats, in one place.
#
# roompanels_static_runtime(<target>)
#     Windows programs and DLLs carry their C++ runtime: their import tables name system DLLs and
#     msvcrt.dll only, and they run under Wine without MinGW's DLLs beside them.
# roompanels_hidden_module(<target> MAP <version script> DEF <def file>)
#     A dynamic library that exports only what its version script (Linux) or .def file (Windows)
#     names; everything else stays hidden, its allocator included.
# roompanels_register_test(<name> COMMAND <program> [args...] [GTEST <target>]
#                          [PASS_REGULAR_EXPRESSION <re>] [WORKING_DIRECTORY <dir>] [TIMEOUT <s>])
#     One CTest test. In the Windows cross build it runs after the build's Wine prefix exists and in
#     it (Wine starts slowly, so a program is one test); on Linux a GoogleTest program named with GTEST
#     is split into one test per test case.
# roompanels_register_memcheck(<name> <target>)
#     The whole program <target> under valgrind memcheck as the test <name>_memcheck, labelled
#     "memcheck" (the memcheck test preset runs them; the others leave them out): no memory error and
#     nothing definitely or indirectly lost. Linux g++ builds without sanitizers only (the sanitizers'
#     run-time does not mix with valgrind, and the installed valgrind cannot read clang's DWARF 5).

function(roompanels_static_runtime target)
    if(WIN32)
        target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    endif()
endfunction()

function(roompanels_hidden_module target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAP;DEF" "")
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(WIN32)
        set_target_properties(${target} PROPERTIES PREFIX "")
        if(arg_DEF)
            target_sources(${target} PRIVATE ${arg_DEF})
        endif()
        roompanels_static_runtime(${target})
    elseif(arg_MAP)
        target_link_options(${target} PRIVATE "-Wl,--version-script=${arg_MAP}" -Wl,--no-undefined)
        set_target_properties(${target} PROPERTIES LINK_DEPENDS ${arg_MAP})
    endif()
endfunction()

function(roompanels_register_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "GTEST;PASS_REGULAR_EXPRESSION;WORKING_DIRECTORY;TIMEOUT" "COMMAND")
    if(arg_GTEST AND NOT CMAKE_CROSSCOMPILING)
        include(GoogleTest)
        gtest_discover_tests(${arg_GTEST} DISCOVERY_TIMEOUT 60)
        return()
    endif()
    if(arg_WORKING_DIRECTORY)
        add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    else()
        add_test(NAME ${name} COMMAND ${arg_COMMAND})
    endif()
    if(arg_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    if(CMAKE_CROSSCOMPILING AND WIN32)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
            ENVIRONMENT "ROOMPANELS_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")
    endif()
    if(arg_PASS_REGULAR_EXPRESSION)
        set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${arg_PASS_REGULAR_EXPRESSION}")
    endif()
endfunction()

function(roompanels_register_memcheck name target)
    if(CMAKE_CROSSCOMPILING OR CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    find_program(ROOMPANELS_VALGRIND NAMES valgrind)
    if(NOT ROOMPANELS_VALGRIND)
        return()
    endif()
    # The allocation-counting tests replace operator new; valgrind leaves those replacements in place
    # (nouserintercepts) and still watches the allocations they make. The program runs from its own
    # folder, where its data files are. The debug information of an unloaded library is kept, so that
    # the suppressions also match allocations it made.
    add_test(NAME ${name}_memcheck
        COMMAND ${ROOMPANELS_VALGRIND} --error-exitcode=1 --leak-check=full
                --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect
                --keep-debuginfo=yes --suppressions=${PROJECT_SOURCE_DIR}/tests/memcheck.supp
                --soname-synonyms=somalloc=nouserintercepts $<TARGET_FILE:${target}>
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>)
    set_tests_properties(${name}_memcheck PROPERTIES LABELS memcheck TIMEOUT 900)
endfunction()
