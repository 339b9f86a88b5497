# The binding tests read the built packages.
target_compile_definitions(dovecroft-tests PRIVATE BUILT_UI_DIR="${BUILT_UI_DIR}")
add_dependencies(dovecroft-tests ui_content)

# The UI package generator's own checks of what it refuses.
add_test(NAME UiPackageGenerator COMMAND ${PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/uibindings/ui_packages_test.py
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
