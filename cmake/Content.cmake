# Builds content/ into bundle groups in CONTENT_DIR whenever a source or a source kind changes. The game finds them
# there from build/<preset>/bin, and under share/dovecroft/content once installed.
set(CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
file(GLOB_RECURSE content_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
file(GLOB_RECURSE content_programs CONFIGURE_DEPENDS ${GENERATORS_DIR}/content/*.py)
# The config tables are written in the form that the schema gives them.
file(GLOB_RECURSE content_schema CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/schema/*.proto)

add_custom_command(
    OUTPUT ${CONTENT_DIR}/.built
    COMMAND ${PYTHON} ${GENERATORS_DIR}/content/build.py --source ${PROJECT_SOURCE_DIR}/content --output ${CONTENT_DIR}
            --cache ${PROJECT_BINARY_DIR}/content-cache --stamp ${CONTENT_DIR}/.built
            --schema ${PROJECT_SOURCE_DIR}/src/schema
    DEPENDS ${content_sources} ${content_programs} ${content_schema} ${GENERATORS_DIR}/output.py
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Building content"
    VERBATIM)
add_custom_target(content ALL DEPENDS ${CONTENT_DIR}/.built)

install(DIRECTORY ${CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dovecroft/content PATTERN ".built" EXCLUDE)
