# The script bridge's slots and call wrappers, written from the game's headers by generators/script_bridge.py: one file
# per top-level folder of the game, compiled into game_hooks once the game's objects say which methods they define.
file(GLOB_RECURSE script_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h)
list(FILTER script_headers EXCLUDE REGEX "/src/platform/")
# Generated headers of the game: the events, records and UI bindings.
get_target_property(script_game_sources game SOURCES)
set(script_generated_headers ${script_game_sources})
list(FILTER script_generated_headers INCLUDE REGEX "^${GENERATED_DIR}/.*\\.h$")
set(script_folders)
foreach(header IN LISTS script_headers)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${header})
    string(REGEX REPLACE "/.*" "" folder ${relative})
    list(APPEND script_folders ${folder})
endforeach()
foreach(header IN LISTS script_generated_headers)
    file(RELATIVE_PATH relative ${GENERATED_DIR} ${header})
    string(REGEX REPLACE "/.*" "" folder ${relative})
    list(APPEND script_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES script_folders)
list(SORT script_folders)

set(script_dir ${GENERATED_DIR}/script)
set(script_scan ${script_dir}/classes.json)
set(script_include_flags -I${PROJECT_SOURCE_DIR}/src -I${GENERATED_DIR} -resource-dir /usr/lib/llvm-19/lib/clang/19)
foreach(library IN ITEMS PkgConfig::CommonLibraries PkgConfig::PlatformLibraries)
    get_target_property(dirs ${library} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS dirs)
        list(APPEND script_include_flags -I${dir})
    endforeach()
endforeach()
add_custom_command(
    OUTPUT ${script_scan} ${script_dir}/Umbrella.h
    COMMAND ${PYTHON} ${GENERATORS_DIR}/script_bridge.py scan ${script_scan} ${PROJECT_SOURCE_DIR}/src ${GENERATED_DIR}
            ${script_include_flags} -- ${script_headers} ${script_generated_headers}
    DEPENDS ${GENERATORS_DIR}/script_bridge.py ${GENERATORS_DIR}/output.py ${script_headers} ${script_generated_headers}
    WORKING_DIRECTORY ${GENERATORS_DIR}
    COMMENT "Reading the game's headers for the script bridge"
    VERBATIM)

set(script_outputs)
foreach(folder IN LISTS script_folders)
    list(APPEND script_outputs ${script_dir}/hooks/${folder}.cpp)
endforeach()
set(SCRIPT_WRAP_LIST ${script_dir}/wrap.rsp)
string(JOIN "," script_folder_text ${script_folders})
add_custom_command(
    OUTPUT ${script_outputs} ${SCRIPT_WRAP_LIST} ${script_dir}/report.txt
    COMMAND ${PYTHON} ${GENERATORS_DIR}/script_bridge.py emit ${script_scan} ${script_dir}/hooks ${SCRIPT_WRAP_LIST}
            ${script_dir}/report.txt ${script_folder_text} $<TARGET_OBJECTS:game>
    DEPENDS ${GENERATORS_DIR}/script_bridge.py ${script_scan} $<TARGET_OBJECTS:game>
    WORKING_DIRECTORY ${GENERATORS_DIR}
    COMMENT "Writing the script bridge's slots"
    VERBATIM COMMAND_EXPAND_LISTS)

add_library(game_hooks OBJECT ${script_outputs})
target_link_libraries(game_hooks PUBLIC platform)
target_include_directories(game_hooks PRIVATE ${GENERATED_DIR} ${PROJECT_BINARY_DIR})
target_compile_options(game_hooks PRIVATE -fsemantic-interposition)
if(NOT DOVECROFT_SANITIZE)
    target_compile_options(game_hooks PRIVATE -fvisibility-inlines-hidden)
endif()
add_dependencies(game_hooks game)
