# The content build must refuse sources that refer to what does not exist.
add_test(NAME content.DanglingReferencesFailWithFileAndLine
         COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/dangling_references.py ${GENERATORS_DIR}/content/build.py)
# The tests read the built groups.
add_dependencies(dovecroft-tests content)
