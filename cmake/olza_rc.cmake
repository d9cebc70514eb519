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
endfunction()
