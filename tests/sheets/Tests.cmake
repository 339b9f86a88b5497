# Draws every component of the UI packages, in every controller page, onto one picture per package.
add_executable(dovecroft-ui-sheets sheets/UiSheets.cpp)
target_link_libraries(dovecroft-ui-sheets PRIVATE whole_game)
target_compile_definitions(dovecroft-ui-sheets PRIVATE BUILT_UI_DIR="${BUILT_UI_DIR}")
add_dependencies(dovecroft-ui-sheets ui_content)
