# The content build must refuse sources that refer to what does not exist.
add_test(NAME content.DanglingReferencesFailWithFileAndLine
         COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/dangling_references.py ${GENERATORS_DIR}/content/build.py)
# Single broken edits of the shipped content are each refused with their file and line, and the content builds clean.
add_test(NAME content.BrokenEditsOfTheShippedContentAreRefused
         COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/broken_edits.py ${PROJECT_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR}/content-cache)
set_tests_properties(content.BrokenEditsOfTheShippedContentAreRefused PROPERTIES PROCESSORS 3)
# A text key that only the code names has its texts too.
add_test(NAME content.EveryTextKeyTheCodeNamesHasItsTexts
         COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/code_text_keys.py ${PROJECT_SOURCE_DIR})
# So does every asset and template that the code names by its whole path, in the built groups.
add_test(NAME content.EveryAssetTheCodeNamesShips
         COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/code_asset_paths.py ${PROJECT_SOURCE_DIR} ${CONTENT_DIR})
# The tests read the built groups.
add_dependencies(dovecroft-tests content)
