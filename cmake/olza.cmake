# Small helpers so each folder's CMakeLists.txt reads as "what it builds and what it links".

# olza_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest executable; its cases are discovered by CTest when the tests run.
function(olza_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # The build's folders reach the tests through the environment (platform/testkit/build_paths.h).
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "OLZA_BIN_DIR=${OLZA_BIN_DIR};OLZA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                         TIMEOUT 300)
endfunction()

# olza_bench(NAME name SOURCES a.cpp ... LIBS lib ...)
# Benchmarks are built with everything else but never run by ./test.
function(olza_bench)
    if(NOT OLZA_BENCH)
        return()
    endif()
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${B_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# olza_platform_library(name sources...)
# A folder of the platform layer. Shared, so that the process-wide state it keeps (handle
# table, registry tree, device root, clock) exists once even when several suite libraries
# and dlopen'ed plug-ins use it.
function(olza_platform_library name)
    add_library(${name} SHARED ${ARGN})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# olza_test_module(NAME name [SHARED] SOURCES a.cpp ... LIBS lib ...)
# A library that only tests load (fakes, fixtures). It lands in the test module folder, never in
# the device's program folder, so a program can never bind to a fake.
set(OLZA_TEST_MODULE_DIR ${CMAKE_BINARY_DIR}/bin)
function(olza_test_module)
    cmake_parse_arguments(M "SHARED" "NAME" "SOURCES;LIBS" ${ARGN})
    if(M_SHARED)
        add_library(${M_NAME} SHARED ${M_SOURCES})
    else()
        add_library(${M_NAME} MODULE ${M_SOURCES})
    endif()
    target_link_libraries(${M_NAME} PRIVATE ${M_LIBS})
    set_target_properties(${M_NAME} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${OLZA_TEST_MODULE_DIR}
                                               RUNTIME_OUTPUT_DIRECTORY ${OLZA_TEST_MODULE_DIR})
endfunction()

# olza_fuzz(NAME name SOURCES a.cpp ... LIBS lib ... CORPUS folder)
# A libFuzzer harness of a reader of outside input, built only in the fuzz build (OLZA_FUZZ, clang);
# there a short bounded run from the seed corpus is a test.
function(olza_fuzz)
    if(NOT OLZA_FUZZ)
        return()
    endif()
    cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus)
    get_filename_component(seeds ${F_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    add_test(NAME ${F_NAME}_smoke
             COMMAND ${F_NAME} -max_total_time=5 -max_len=65536 ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}_corpus
                     ${seeds})
endfunction()
