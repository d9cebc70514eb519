# Small helpers so each folder's CMakeLists.txt reads as "what it builds and what it links".

# olza_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest executable; its cases are discovered by CTest when the tests run.
# The build's folders reach tests through the environment (platform/testkit/build_paths.h), so
# that no absolute path ends up in an object file.
set(OLZA_TEST_ENVIRONMENT
    "OLZA_BIN_DIR=${OLZA_BIN_DIR}" "OLZA_TEST_MODULE_DIR=${OLZA_TEST_MODULE_DIR}" "OLZA_TOOLS_DIR=${CMAKE_BINARY_DIR}/tools"
    "OLZA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")

function(olza_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    # olza_test_modules puts the test module folder on the module search path.
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} olza_test_modules GTest::gtest GTest::gtest_main)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                               BUILD_RPATH "${OLZA_BIN_DIR};${OLZA_TEST_MODULE_DIR}")
    # The test discovery hands a list-valued ENVIRONMENT property on as separate words, so that
    # only its first entry would arrive; the environment comes through the launcher instead.
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR
                                               "${CMAKE_COMMAND};-E;env;${OLZA_TEST_ENVIRONMENT}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300)
endfunction()

# olza_bench(NAME name SOURCES a.cpp ... LIBS lib ...)
# Benchmarks are built with everything else. Each is also a test (label "bench") that runs every
# benchmark once for a moment, to prove that it runs and that its setup worked (a benchmark
# that calls SkipWithError fails it, unless it says that the shared data is absent: then it is
# skipped); its figures count only from a Release build run by hand.
function(olza_bench)
    if(NOT OLZA_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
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

# olza_fuzz(NAME name SOURCES a.cpp ... LIBS lib ... CORPUS folder)
# A libFuzzer harness of a reader of outside input, built only in the fuzz build (OLZA_FUZZ,
# clang; ./test makes it in build-fuzz). There every source, the libraries' too, carries the
# fuzzer's coverage and the sanitizers (CMakeLists.txt), the target "olza_fuzzers" builds the
# harnesses alone, and a bounded run from the seed corpus is a test (label "fuzz"). New inputs
# go to a folder in the build; the seeds are only read.
function(olza_fuzz)
    if(NOT OLZA_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(olza_fuzzers ${F_NAME})
    set(found ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
    file(MAKE_DIRECTORY ${found})
    get_filename_component(seeds ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${F_NAME}_smoke
             COMMAND ${F_NAME} -max_total_time=5 -timeout=10 -rss_limit_mb=2048 -max_len=65536
                     -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}- ${found} ${seeds})
    set_tests_properties(${F_NAME}_smoke PROPERTIES LABELS fuzz TIMEOUT 120 ENVIRONMENT "${OLZA_TEST_ENVIRONMENT}")
endfunction()
