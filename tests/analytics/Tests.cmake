# A BI collector for the journeys that report to one. Not installed.
add_executable(dovecroft-test-collector ${CMAKE_CURRENT_LIST_DIR}/CollectorMain.cpp)
target_link_libraries(dovecroft-test-collector PRIVATE test_support whole_game)

add_test(NAME journeys.APlayedLevelAndAPurchaseReachTheCollectorAndALostOneChangesNothing
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/bi-collector.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-test-collector>)
set_tests_properties(journeys.APlayedLevelAndAPurchaseReachTheCollectorAndALostOneChangesNothing PROPERTIES TIMEOUT 900)
add_test(NAME journeys.ARoomPhotoIsSharedAndTheRatingWindowLeadsToFeedback
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/photo-share-rating.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.ARoomPhotoIsSharedAndTheRatingWindowLeadsToFeedback PROPERTIES TIMEOUT 900)
