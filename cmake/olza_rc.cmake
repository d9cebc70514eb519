# olza_add_resources(target script.rc)
# Compiles a library's resource script at build time with olza-rc and builds the generated source
# into the target, which then links olza_resource. The script is read relative to the current
# source folder; the files it includes and names (resource.h, bitmaps, icons, sounds) are found
# beside it or from the repository root, and each of them is a dependency of the step (olza-rc
# writes them to a depfile), so editing any of them recompiles the resources.
include_guard(GLOBAL)

function(olza_add_resources target script)
    get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(script_name ${script} NAME_WE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_rc.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND olza_rc_compiler -I ${PROJECT_SOURCE_DIR} --depfile ${output}.d -o ${output} ${script_path}
        DEPENDS ${script_path} olza_rc_compiler
        DEPFILE ${output}.d
        COMMENT "Compiling resources ${script}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
    target_link_libraries(${target} PRIVATE olza_resource)
    # What the device runs (not a test's or a benchmark's own script) is checked by
    # olza_device_templates_test() at the device's screen metrics.
    # The PC set-up program is not the device's.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT "/${folder}/" MATCHES "/(tests|bench|menu_tests|fuzz|[a-z_]*_tests|pcsetup)/"
       AND NOT target MATCHES "(test|bench)")
        add_custom_target(${target}_${script_name}_rc DEPENDS ${output})
        set_property(GLOBAL APPEND PROPERTY OLZA_DEVICE_RESOURCE_SOURCES ${output})
        set_property(GLOBAL APPEND PROPERTY OLZA_DEVICE_RESOURCE_TARGETS ${target}_${script_name}_rc)
    endif()
endfunction()

# olza_device_templates_test()
# One test program built from every device library's compiled resource script, so that one test
# runs the layout check over every dialog template the device shows, and another keeps a
# screenshot of one screen of each folder. Call it after all folders.
function(olza_device_templates_test)
    get_property(sources GLOBAL PROPERTY OLZA_DEVICE_RESOURCE_SOURCES)
    get_property(targets GLOBAL PROPERTY OLZA_DEVICE_RESOURCE_TARGETS)
    if(NOT sources)
        return()
    endif()
    set_source_files_properties(${sources} PROPERTIES GENERATED TRUE)
    olza_test(NAME olza_device_templates_tests
        SOURCES ${PROJECT_SOURCE_DIR}/platform/user/rc/tests/device_templates_test.cpp
                ${PROJECT_SOURCE_DIR}/platform/user/rc/tests/device_screens_test.cpp ${sources}
        LIBS olza_dialogs olza_user olza_gdi olza_resource olza_commctrl olza_testkit_ui)
    # The generated sources are made in their own folders.
    add_dependencies(olza_device_templates_tests ${targets})
endfunction()
