# The built-in measuring functions of the total-station tab (offset observation, coordinate
# transform, missing line, remote height): part of the program's code, with their tests.
target_sources(olzashell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/fn_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fn_pictures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fn_reductions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/function_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mlm_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ofs_obs_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ofs_offset_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ofs_step_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/point_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/rem_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/xfm_obs_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/local_calc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ofs_calc.cpp
)

olza_test(NAME tsfunc_calc_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ofs_calc_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/local_calc_test.cpp
    LIBS olzashell)

# The pages on the simulated instrument, in both settings.
olza_test(NAME tsfunc_page_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/line_pages_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tests/ofs_pages_test.cpp
             ${CMAKE_CURRENT_LIST_DIR}/tests/surveyor_test.cpp
    LIBS olzashell linkhost tssim padstate olza_testkit_ui)
olza_add_resources(tsfunc_page_tests olza.rc)
add_dependencies(tsfunc_page_tests tslinkT shellfakets shelltestprog shelltestutl shelltestpanel)

# An angle event to the repainted result page, on the tab tests' fake instrument.
if(OLZA_BENCH)
    olza_bench(NAME tsfunc_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench/result_page_bench.cpp
               LIBS olzashell olza_testkit olza_test_modules)
    olza_add_resources(tsfunc_bench olza.rc)
    add_dependencies(tsfunc_bench tstabfakets)
endif()
