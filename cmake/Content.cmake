# Builds content/ into bundle groups in CONTENT_DIR whenever a source or a source kind changes. The game finds them
# there from build/<preset>/bin, and under share/dovecroft/content once installed.
set(CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
file(GLOB_RECURSE content_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
file(GLOB_RECURSE content_programs CONFIGURE_DEPENDS ${GENERATORS_DIR}/content/*.py)
# The config tables are written in the form that the schema gives them.
file(GLOB_RECURSE content_schema CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/schema/*.proto)
# The component fields that name objects of a template, read from the code. The list is rewritten only when it
# changes, so that a change of code alone does not build the content again.
set(CONTENT_OBJECTS ${PROJECT_BINARY_DIR}/content-objects.json)
file(GLOB_RECURSE content_code CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
add_custom_command(
    OUTPUT ${CONTENT_OBJECTS}
    COMMAND ${PYTHON} ${GENERATORS_DIR}/content/object_fields.py --source ${PROJECT_SOURCE_DIR}/src
            --output ${CONTENT_OBJECTS}
    DEPENDS ${content_code} ${GENERATORS_DIR}/content/object_fields.py ${GENERATORS_DIR}/output.py
    COMMENT "Listing the component fields that name objects"
    VERBATIM)

add_custom_command(
    OUTPUT ${CONTENT_DIR}/.built
    COMMAND ${PYTHON} ${GENERATORS_DIR}/content/build.py --source ${PROJECT_SOURCE_DIR}/content --output ${CONTENT_DIR}
            --cache ${PROJECT_BINARY_DIR}/content-cache --stamp ${CONTENT_DIR}/.built
            --schema ${PROJECT_SOURCE_DIR}/src/schema --objects ${CONTENT_OBJECTS}
    DEPENDS ${content_sources} ${content_programs} ${content_schema} ${CONTENT_OBJECTS} ${GENERATORS_DIR}/output.py
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Building content"
    VERBATIM)
add_custom_target(content ALL DEPENDS ${CONTENT_DIR}/.built)

install(DIRECTORY ${CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dovecroft/content PATTERN ".built" EXCLUDE)
