# The stand-in game server, for trying the game with --server by hand and for the journeys. Not installed.
add_executable(dovecroft-test-server ${CMAKE_CURRENT_LIST_DIR}/TestServerMain.cpp)
target_link_libraries(dovecroft-test-server PRIVATE test_support whole_game)
target_precompile_headers(dovecroft-test-server PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
