# The UI package generator's own checks of what it refuses.
add_test(NAME UiPackageGenerator COMMAND ${PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/uibindings/ui_packages_test.py
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
