# The game on a virtual clock without a display, driven by a script on standard input. Not installed.
add_executable(dovecroft-drive ${CMAKE_CURRENT_LIST_DIR}/DriveMain.cpp ${CMAKE_CURRENT_LIST_DIR}/Driver.cpp)
target_link_libraries(dovecroft-drive PRIVATE test_support whole_game)
target_precompile_headers(dovecroft-drive PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
