# Small helpers so each folder's CMakeLists.txt reads as "what it builds and what it links".

# olza_test(NAME name [PER_CASE] SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest executable; its suites are discovered by CTest when the tests run, and each
# suite is one CTest test, its cases run in one process (cmake/olza_gtest_suites.cmake).
# PER_CASE: each case is a test of its own, in a process of its own, for a program whose cases
# rely on a fresh process. SUITES_ELSEWHERE: suites that a test of their own runs (in a network
# namespace), left out here, where they would only skip. UNLISTED: built with its CTest include
# file, but no test of this build runs its suites (the probe of the test of this mechanism).
# The build's folders reach tests through the environment (platform/testkit/build_paths.h), so
# that no absolute path ends up in an object file.
set(OLZA_TEST_ENVIRONMENT
    "OLZA_BIN_DIR=${OLZA_BIN_DIR}" "OLZA_TEST_MODULE_DIR=${OLZA_TEST_MODULE_DIR}" "OLZA_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools"
    "OLZA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
# How a test program (its main: olza_gtest_main) ends when it skipped a case and failed none. Every
# CTest test that runs one says SKIP_RETURN_CODE ${OLZA_SKIP_EXIT_CODE}, so that CTest's summary
# shows it as skipped, never as passed. (A SKIP_REGULAR_EXPRESSION would also turn a failure
# into a skip when another case of the run skipped.)
set(OLZA_SKIP_EXIT_CODE 77)

function(olza_test)
    cmake_parse_arguments(T "PER_CASE;SERIAL;UNLISTED" "NAME" "SOURCES;LIBS;SUITES_ELSEWHERE" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    # olza_test_modules puts the test module folder on the module search path.
    # olza_gtest_main: GoogleTest's main, leaving out the kill tests' child halves (CHILD_...).
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} olza_test_modules olza_gtest_main GTest::gtest)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                               BUILD_RPATH "${OLZA_BIN_DIR};${OLZA_TEST_MODULE_DIR}")
    # A suite runs all its cases: its time limit is that of several cases.
    set(timeout 900)
    if(T_PER_CASE)
        set(per_case TRUE)
        set(timeout 300)
    else()
        set(per_case FALSE)
    endif()
    # SERIAL: the program's suites run alone, for waits that race a simulator's own thread
    # against the manual clock and lose on a machine busy with other tests.
    if(T_SERIAL)
        set(serial TRUE)
    else()
        set(serial FALSE)
    endif()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(OLZA_SUITES_PROGRAM [==[$<TARGET_FILE:${T_NAME}>]==])
set(OLZA_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_tests.cmake]==])
set(OLZA_SUITES_LAUNCHER [==[${OLZA_ENV};${OLZA_TEST_ENVIRONMENT}]==])
set(OLZA_SUITES_ENVIRONMENT [==[${OLZA_TEST_ENVIRONMENT}]==])
set(OLZA_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(OLZA_SUITES_PER_CASE ${per_case})
set(OLZA_SUITES_TIMEOUT ${timeout})
set(OLZA_SUITES_SERIAL ${serial})
set(OLZA_SUITES_SKIP_CODE ${OLZA_SKIP_EXIT_CODE})
set(OLZA_SUITES_ELSEWHERE [==[${T_SUITES_ELSEWHERE}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/olza_gtest_suites.cmake]==])
")
    if(NOT T_UNLISTED)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
    endif()
endfunction()

# olza_hidden(target ...)
# For code a shared library takes in and keeps to itself: hidden symbols, and no GCC unique
# symbols. A library that bound one of them (an inline variable, a template's type information)
# would keep the one that holds it loaded for good.
function(olza_hidden)
    set_target_properties(${ARGN} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        foreach(t IN LISTS ARGN)
            target_compile_options(${t} PRIVATE -fno-gnu-unique)
        endforeach()
    endif()
endfunction()

# olza_bench(NAME name SOURCES a.cpp ... LIBS lib ...)
# Benchmarks are built with everything else. Each is also a test (label "bench") that runs every
# benchmark once for a moment, to prove that it runs and that its setup worked (a benchmark
# that calls SkipWithError fails it, unless it says that the shared data is absent: then it is
# skipped); its figures count only from a Release build run by hand. Each links the references
# its figures are set against (bench/support).
function(olza_bench)
    if(NOT OLZA_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} olza_bench_main olza_bench_support benchmark::benchmark)
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
    # libbenchmark 1.7 takes the minimum time in seconds as a bare number.
    add_test(NAME ${B_NAME}_runs COMMAND ${B_NAME} --benchmark_min_time=0.001)
    set_tests_properties(${B_NAME}_runs PROPERTIES LABELS bench TIMEOUT 120 ENVIRONMENT "${OLZA_TEST_ENVIRONMENT}"
                                                   FAIL_REGULAR_EXPRESSION "ERROR OCCURRED"
                                                   SKIP_REGULAR_EXPRESSION "shared data is absent")
endfunction()

# olza_platform_library(name sources...)
# A folder of the platform layer. Shared, so that the process-wide state it keeps (handle
# table, registry tree, device root, clock) exists once even when several suite libraries
# and dlopen'ed plug-ins use it. Once loaded it stays, as the system's own libraries do: a suite
# library that brought one in first must not take that state (the handle tables) with it when it
# is freed. olza_platform_driver is for a device driver that is loaded and freed by name.
function(olza_platform_library name)
    add_library(${name} SHARED ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_options(${name} PRIVATE -Wl,-z,nodelete)
endfunction()

function(olza_platform_driver name)
    add_library(${name} SHARED ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# olza_test_module(NAME name [SHARED | PROGRAM] [FOLDER sub] SOURCES a.cpp ... LIBS lib ...)
# A library (or, with PROGRAM, a program) that only tests load or start: fakes and fixtures. It
# lands in the test module folder (FOLDER: a subfolder of it), never in the device's program
# folder, so neither ./run nor a program's LoadLibrary can ever find one. Tests find them there
# because olza_test puts the folder on the module search path. SHARED: linked by tests rather
# than loaded by name; LIBS are public then.
function(olza_test_module)
    cmake_parse_arguments(M "SHARED;PROGRAM" "NAME;FOLDER" "SOURCES;LIBS" ${ARGN})
    set(dir ${OLZA_TEST_MODULE_DIR})
    set(old ${OLZA_BIN_DIR})
    if(M_FOLDER)
        set(dir ${dir}/${M_FOLDER})
        set(old ${old}/${M_FOLDER})
    endif()
    # A build folder from before test modules moved out may still have this one in the program
    # folder, where it would be found first.
    file(REMOVE ${old}/lib${M_NAME}.so ${old}/${M_NAME})
    if(M_PROGRAM)
        add_executable(${M_NAME} ${M_SOURCES})
        target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
    elseif(M_SHARED)
        add_library(${M_NAME} SHARED ${M_SOURCES})
        target_link_libraries(${M_NAME} PUBLIC ${M_LIBS})
    else()
        add_library(${M_NAME} MODULE ${M_SOURCES})
        target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
    endif()
    target_include_directories(${M_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${M_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${dir} RUNTIME_OUTPUT_DIRECTORY ${dir})
endfunction()

# olza_fuzz(NAME name SOURCES a.cpp ... LIBS lib ... CORPUS folder [SEED n] [RUNS n] [MIN_RATE n])
# A libFuzzer harness of a reader of outside input, built only in the fuzz build (OLZA_FUZZ,
# clang; ./test makes it in build-fuzz). There every source, the libraries' too, carries the
# fuzzer's coverage and the sanitizers (CMakeLists.txt), the target "olza_fuzzers" builds the
# harnesses alone, and a bounded run from the seed corpus is a test (label "fuzz"). That run is
# reproducible (cmake/run_fuzz.cmake): a fixed seed (SEED, else one taken from the name) and a
# fixed number of inputs (RUNS, else 300, for a harness that goes through files; a fast one asks
# for a few seconds' worth), not a time, so it fails only on a change of the code or the seeds,
# never on luck or load. Longer random runs belong before a parser change lands
# (docs/fuzzing.md). New inputs go to a fresh folder in the build; the seeds are only read.
# The run also fails below MIN_RATE inputs per processor-second (else 40: 20 a second on half a
# core); a harness that does not reach that yet states a lower floor of its own.
function(olza_fuzz)
    if(NOT OLZA_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "NAME;CORPUS;SEED;RUNS;MIN_RATE" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(olza_fuzzers ${F_NAME})
    if(NOT F_SEED)
        string(MD5 hash ${F_NAME})
        string(SUBSTRING ${hash} 0 7 hash)
        math(EXPR F_SEED "0x${hash}")
    endif()
    if(NOT F_RUNS)
        set(F_RUNS 300)
    endif()
    if(NOT F_MIN_RATE)
        set(F_MIN_RATE 40)
    endif()
    get_filename_component(seeds ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${F_NAME}_smoke
             COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${F_NAME}> -DFOUND=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus
                     -DSEEDS=${seeds} -DSEED=${F_SEED} -DRUNS=${F_RUNS} -DMIN_RATE=${F_MIN_RATE}
                     -DARTIFACTS=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}- -P ${PROJECT_SOURCE_DIR}/cmake/run_fuzz.cmake)
    set_tests_properties(${F_NAME}_smoke PROPERTIES LABELS fuzz TIMEOUT 300 ENVIRONMENT "${OLZA_TEST_ENVIRONMENT}")
endfunction()

# olza_device_folder()
# Called once, after every folder: the target "device_folder" builds what the device runs and
# nothing else: each program and library that lands in the program folder (bin/, where targets
# land unless they say otherwise) and links no test or benchmark framework; what they link and
# generate comes with them. ./run builds only this target. A new program or library joins by
# itself; what only tests use goes elsewhere (olza_test, olza_bench, olza_test_module) or links
# GoogleTest. The files it makes are listed in device_folder.txt in the build, for the check
# that a build of this target alone runs (scripts/check-device-folder).
function(olza_device_folder)
    _olza_all_targets(all)
    set(targets)
    foreach(target IN LISTS all)
        _olza_runs_on_device(${target} runs)
        if(runs)
            list(APPEND targets ${target})
        endif()
    endforeach()
    add_custom_target(device_folder)
    add_dependencies(device_folder ${targets})
    set(files)
    foreach(target IN LISTS targets)
        list(APPEND files "$<TARGET_FILE:${target}>")
    endforeach()
    list(JOIN files "\n" lines)
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/device_folder.txt CONTENT "${lines}\n")
    add_test(NAME device_folder_is_enough COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-device-folder ${CMAKE_BINARY_DIR})
    set_tests_properties(device_folder_is_enough PROPERTIES LABELS device TIMEOUT 300)
    # What a newcomer types first: every program's --help, olza's refusals of a bad --shot or
    # --script, the scripts' usage, and every command block of the Markdown pages as written
    # (docs/testing.md, "The commands the pages show").
    add_test(NAME olza_commands_test COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-commands ${CMAKE_BINARY_DIR})
    # Minutes long (three configures, the first survey played four times): started among the
    # first of a parallel run, so that it does not end it alone.
    set_tests_properties(olza_commands_test PROPERTIES LABELS device TIMEOUT 1800 COST 1000)
    # The check itself, against pages and paths that try to get past it or harm what lies
    # outside its folders.
    add_test(NAME check_commands_test COMMAND ${PROJECT_SOURCE_DIR}/scripts/tests/check-commands-test ${CMAKE_BINARY_DIR})
    set_tests_properties(check_commands_test PROPERTIES LABELS device TIMEOUT 600)
endfunction()

# Whether a target is one the device runs: see olza_device_folder.
function(_olza_runs_on_device target result)
    set(${result} FALSE PARENT_SCOPE)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
        get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
    else()
        return()
    endif()
    if(NOT folder STREQUAL OLZA_BIN_DIR)
        return()
    endif()
    _olza_links_test_framework(${target} tests)
    if(NOT tests)
        set(${result} TRUE PARENT_SCOPE)
    endif()
endfunction()

# Whether a target links GoogleTest or Google Benchmark, directly or through a library of ours.
function(_olza_links_test_framework target result)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue item)
        if(item IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${item})
        if(item MATCHES "^(GTest::|benchmark::)" OR item MATCHES "^(gtest|gtest_main|gmock|benchmark)$")
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${item})
            continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${item} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${item} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${item} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            # $<LINK_ONLY:x> and other wrappers around a name
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            list(APPEND queue ${link})
        endforeach()
    endwhile()
    set(${result} FALSE PARENT_SCOPE)
endfunction()

# Every target the folders define.
function(_olza_all_targets result)
    set(targets)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(APPEND folders ${subfolders})
        get_property(in_folder DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        list(APPEND targets ${in_folder})
    endwhile()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

# olza_test_drivers_unoptimised()
# Called once, after every folder, in the sanitizer build. The tests' and benchmarks' own sources
# (those under a tests/ or bench/ folder) are compiled without optimisation: the code they test
# stays optimised like the build that ships, and the drivers, most of them long GoogleTest bodies
# that -O2 spends a third of the build on, compile three times faster. The GoogleTest programs
# also share one precompiled header of GoogleTest and the standard library, which the compiler
# otherwise reads again for every test source (docs/build-cost.md).
function(olza_test_drivers_unoptimised)
    if(NOT OLZA_SANITIZE)
        return()
    endif()
    add_executable(olza_test_pch ${PROJECT_SOURCE_DIR}/cmake/test_pch_main.cpp)
    target_link_libraries(olza_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(olza_test_pch PRIVATE -O0)
    target_precompile_headers(olza_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_pch.h)
    set_target_properties(olza_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
    _olza_all_targets(all)
    foreach(target IN LISTS all)
        get_target_property(type ${target} TYPE)
        if(target STREQUAL "olza_test_pch" OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(drivers_only TRUE)
        set(any_driver FALSE)
        foreach(source IN LISTS sources)
            if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cc|cxx)$")
                continue()
            endif()
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
            cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
            if(relative MATCHES "^([^.][^/]*/)*(tests|bench)/")
                set_property(SOURCE ${path} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -O0)
                set(any_driver TRUE)
            else()
                set(drivers_only FALSE)
            endif()
        endforeach()
        if(type STREQUAL "EXECUTABLE" AND any_driver AND drivers_only)
            # A package found through pkg-config may bring macros (SDL2: _REENTRANT) that the
            # precompiled header was not made with; the compiler would refuse it.
            get_target_property(libs ${target} LINK_LIBRARIES)
            if("GTest::gtest" IN_LIST libs AND NOT libs MATCHES "PkgConfig::")
                target_precompile_headers(${target} REUSE_FROM olza_test_pch)
            endif()
        endif()
    endforeach()
endfunction()

# olza_sanitizer_options()
# Called once, after every folder, in the sanitizer and fuzz builds: every executable gets the
# runtime's default options of cmake/sanitizer_options.cpp (the runtime looks for them in the
# executable only).
function(olza_sanitizer_options)
    if(NOT OLZA_SANITIZE AND NOT OLZA_FUZZ)
        return()
    endif()
    add_library(olza_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizer_options.cpp)
    _olza_all_targets(all)
    foreach(target IN LISTS all)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_sources(${target} PRIVATE $<TARGET_OBJECTS:olza_sanitizer_options>)
        endif()
    endforeach()
endfunction()
