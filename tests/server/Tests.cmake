# The stand-in game server, for trying the game with --server by hand and for the journeys. Not installed.
add_executable(dovecroft-test-server ${CMAKE_CURRENT_LIST_DIR}/TestServerMain.cpp)
target_link_libraries(dovecroft-test-server PRIVATE test_support whole_game)
target_precompile_headers(dovecroft-test-server PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)

# Journeys that play against the stand-in server; they skip while the login step does not ask the server. Their
# drive runs draw some thousand frames each, which takes minutes under the sanitizers.
foreach(journey server-guest-sync server-failures server-sign-in-windows server-purchase server-hostile
        legacy-dialogs-1)
    add_test(NAME journeys.${journey}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/${journey}.sh $<TARGET_FILE:dovecroft-drive>
                     $<TARGET_FILE:dovecroft-test-server>)
    set_tests_properties(journeys.${journey} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endforeach()
