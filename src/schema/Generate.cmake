# The record classes, their writers and readers and the type-key dispatch, from the .proto files of this folder.
# A new .proto file under it is picked up as it is.
file(GLOB_RECURSE schema_protos CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/*.proto)
list(SORT schema_protos)
set(schema_outputs schema/Dispatch.cpp schema/Descriptors.cpp)
set(schema_inputs)
foreach(proto IN LISTS schema_protos)
    string(REGEX REPLACE "\\.proto$" "" stem ${proto})
    list(APPEND schema_outputs schema/${stem}.h schema/${stem}.cpp)
    list(APPEND schema_inputs ${CMAKE_CURRENT_LIST_DIR}/${proto})
endforeach()
add_generated_code(records SCRIPT records.py
    OUTPUTS ${schema_outputs}
    INPUTS ${schema_inputs}
    ARGS ${CMAKE_CURRENT_LIST_DIR} ${GENERATED_DIR} ${schema_protos})

# The codec lets calls inside one file be inlined: with interposition, not even a shared_ptr's operator bool is, and
# reading a save took twice as long. Calls from other files still reach script hooks.
file(GLOB_RECURSE schema_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(TRANSFORM schema_outputs PREPEND ${GENERATED_DIR}/)
list(FILTER schema_outputs INCLUDE REGEX "\\.cpp$")
set(schema_options -fno-semantic-interposition)
# Coverage for the fuzz target, which reads untrusted bytes through this code; the shared precompiled header is
# built without it.
if(DOVECROFT_SANITIZE)
    list(APPEND schema_options -fsanitize=fuzzer-no-link)
    set_source_files_properties(${schema_sources} ${schema_outputs} TARGET_DIRECTORY game
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endif()
set_source_files_properties(${schema_sources} ${schema_outputs} TARGET_DIRECTORY game
    PROPERTIES COMPILE_OPTIONS "${schema_options}")
