# The stakeout and station set-up pages of the total-station tab, built into the program's code.
# Included by shell/CMakeLists.txt after olzashell is defined.
target_sources(olzashell PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/stake_calc.cpp
)
target_link_libraries(olzashell PUBLIC beeper)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/stakeout_tests ${CMAKE_CURRENT_BINARY_DIR}/tstab/functions/stakeout_tests)
