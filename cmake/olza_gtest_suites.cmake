# Read by CTest (olza_test puts it in the folder's test include files): one CTest test per
# GoogleTest suite of a test program, run in one process (--gtest_filter=Suite.*) and named
# "program:Suite", as two programs may have suites of one name. A process
# start with the sanitizers' runtime and dozens of shared libraries costs more than most cases
# (docs/build-cost.md); a program whose cases need a process each says PER_CASE in olza_test.
#
# Set by the include file: OLZA_SUITES_PROGRAM (the test program), OLZA_SUITES_FILE (the tests,
# made here from the program's listing whenever the program is newer), OLZA_SUITES_LAUNCHER
# (environment prefix for the listing), OLZA_SUITES_ENVIRONMENT (the tests' environment),
# OLZA_SUITES_DIR (working folder), OLZA_SUITES_PER_CASE, OLZA_SUITES_TIMEOUT,
# OLZA_SUITES_SERIAL, OLZA_SUITES_SKIP_CODE (how the program ends when a case skipped and none
# failed: the test shows as skipped), OLZA_SUITES_ELSEWHERE (suites a test of their own runs).

function(_olza_quote result text)
    if(text MATCHES "[^-./:a-zA-Z0-9_=*]")
        set(${result} "[==[${text}]==]" PARENT_SCOPE)
    else()
        set(${result} "${text}" PARENT_SCOPE)
    endif()
endfunction()

function(_olza_suite_test out name argument)
    set(command)
    foreach(word IN ITEMS ${OLZA_SUITES_PROGRAM} ${argument})
        _olza_quote(quoted "${word}")
        string(APPEND command " ${quoted}")
    endforeach()
    _olza_quote(quoted_name "${name}")
    _olza_quote(dir "${OLZA_SUITES_DIR}")
    # CTest sets the environment itself: no launcher process for each of the thousand runs.
    string(APPEND ${out} "add_test(${quoted_name}${command})\n"
           "set_tests_properties(${quoted_name} PROPERTIES WORKING_DIRECTORY ${dir} "
           "TIMEOUT ${OLZA_SUITES_TIMEOUT} RUN_SERIAL ${OLZA_SUITES_SERIAL} SKIP_RETURN_CODE ${OLZA_SUITES_SKIP_CODE} "
           "ENVIRONMENT [==[${OLZA_SUITES_ENVIRONMENT}]==])\n")
    set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

function(_olza_list_suites)
    get_filename_component(program_name ${OLZA_SUITES_PROGRAM} NAME)
    # On a busy machine a listing can take longer than CTest's usual 5 s.
    execute_process(COMMAND ${OLZA_SUITES_LAUNCHER} ${OLZA_SUITES_PROGRAM} --gtest_list_tests
                    WORKING_DIRECTORY ${OLZA_SUITES_DIR} TIMEOUT 120
                    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
    set(script "")
    if(NOT status EQUAL 0)
        # The failure shows as a failing test that lists again, not as a program with no tests.
        _olza_suite_test(script ${program_name}_LISTING_FAILED --gtest_list_tests)
        file(WRITE ${OLZA_SUITES_FILE} "${script}")
        return()
    endif()
    # Brackets and semicolons in parameter values would upset list handling; only the suite lines
    # (not indented) matter here.
    string(REPLACE ";" "" listing "${listing}")
    string(REPLACE "[" "" listing "${listing}")
    string(REPLACE "]" "" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suite)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
            set(suite ${CMAKE_MATCH_1})
            # (CTest reads this file without the policy that IN_LIST needs.)
            list(FIND OLZA_SUITES_ELSEWHERE "${suite}" elsewhere)
            if(NOT elsewhere EQUAL -1)
                set(suite)
                continue()
            endif()
            if(NOT OLZA_SUITES_PER_CASE AND NOT suite MATCHES "^DISABLED_|/DISABLED_")
                _olza_suite_test(script ${program_name}:${suite} "--gtest_filter=${suite}.*")
            endif()
        elseif(OLZA_SUITES_PER_CASE AND line MATCHES "^  ([^ ]+)" AND suite)
            set(case ${CMAKE_MATCH_1})
            if(NOT suite MATCHES "^DISABLED_|/DISABLED_" AND NOT case MATCHES "^DISABLED_")
                _olza_suite_test(script ${program_name}:${suite}.${case} "--gtest_filter=${suite}.${case}")
            endif()
        endif()
    endforeach()
    file(WRITE ${OLZA_SUITES_FILE} "${script}")
endfunction()

if(NOT EXISTS ${OLZA_SUITES_PROGRAM})
    get_filename_component(program_name ${OLZA_SUITES_PROGRAM} NAME)
    add_test(${program_name}_NOT_BUILT ${program_name}_NOT_BUILT)
elseif(NOT EXISTS ${OLZA_SUITES_FILE} OR ${OLZA_SUITES_PROGRAM} IS_NEWER_THAN ${OLZA_SUITES_FILE}
       OR ${CMAKE_CURRENT_LIST_FILE} IS_NEWER_THAN ${OLZA_SUITES_FILE}
       OR ${CMAKE_PARENT_LIST_FILE} IS_NEWER_THAN ${OLZA_SUITES_FILE})
    _olza_list_suites()
    include(${OLZA_SUITES_FILE})
else()
    include(${OLZA_SUITES_FILE})
endif()
