# Draws every component of the UI packages, in every controller page, onto one picture per package.
add_executable(dovecroft-ui-sheets sheets/UiSheets.cpp)
target_link_libraries(dovecroft-ui-sheets PRIVATE whole_game)
add_dependencies(dovecroft-ui-sheets content)
