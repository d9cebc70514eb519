# The stakeout and station set-up pages of the total-station tab, built into the program's code.
# Included by shell/CMakeLists.txt after olzashell is defined.
target_sources(olzashell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/coord_ref_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setup_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stake_calc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stake_conditions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stake_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stake_guidance_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stake_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/station_resect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/station_setup.cpp
)
target_link_libraries(olzashell PUBLIC beeper)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/stakeout_tests ${CMAKE_CURRENT_BINARY_DIR}/tstab/functions/stakeout_tests)
if(OLZA_BENCH)
    add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/bench ${CMAKE_CURRENT_BINARY_DIR}/tstab/functions/bench)
endif()
