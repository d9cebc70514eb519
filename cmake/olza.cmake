# Small helpers so each folder's CMakeLists.txt reads as "what it builds and what it links".

# olza_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest executable; its cases are discovered by CTest when the tests run.
function(olza_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${T_NAME} PRIVATE OLZA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               OLZA_BIN_DIR="${OLZA_BIN_DIR}")
    gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "OLZA_BIN_DIR=${OLZA_BIN_DIR}" TIMEOUT 300)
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
