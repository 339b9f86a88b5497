# The game on a virtual clock without a display, driven by a script on standard input. Not installed.
add_executable(dovecroft-drive ${CMAKE_CURRENT_LIST_DIR}/DriveMain.cpp ${CMAKE_CURRENT_LIST_DIR}/Driver.cpp)
target_link_libraries(dovecroft-drive PRIVATE test_support whole_game)
target_precompile_headers(dovecroft-drive PRIVATE ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)

# Moves the saves of a data folder on to a later level, for journeys of what opens late in the game.
add_executable(dovecroft-save-at-level ${CMAKE_CURRENT_LIST_DIR}/SaveAtLevel.cpp)
target_link_libraries(dovecroft-save-at-level PRIVATE test_support whole_game)

# A content host for the journeys of content updates.
add_executable(dovecroft-content-host ${CMAKE_CURRENT_LIST_DIR}/ContentHost.cpp)
target_link_libraries(dovecroft-content-host PRIVATE test_support whole_game)

add_test(NAME drive.SameSeedTimeAndScriptGiveTheSameRun
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/same-run.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME programs.ExitStatusForBadLaunchesAndUnmetCommands
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/exit-status.sh $<TARGET_FILE:dovecroft> $<TARGET_FILE:dovecroft-drive>)
add_test(NAME programs.ALogThatCannotBeWrittenLeavesTheGamePlaying
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/unwritable-log.sh $<TARGET_FILE:dovecroft> $<TARGET_FILE:dovecroft-drive>)
add_test(NAME programs.RealWindowTakesInputResizesAndQuitsOnSigterm
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/window.sh $<TARGET_FILE:dovecroft>)
add_test(NAME programs.InstalledGameRunsWithoutTheSourceTree
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/installed.sh ${PROJECT_BINARY_DIR} $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(programs.RealWindowTakesInputResizesAndQuitsOnSigterm PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
add_test(NAME journeys.FirstRunOfflineReachesTheGameLogics
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/first-run-offline.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.BackKeyAsksToQuit
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/back-key-asks-to-quit.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AnUnavailableSocialSignInSaysSoAndPlaysOnAsAGuest
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/social-sign-in-unavailable.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.GemsAreBoughtOnceAndACancelledPurchaseGrantsNothing
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/store-purchases.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheStoresSheetGoesWithTheShopThatOpenedItAndLeavesTheBoardFree
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/store-sheet-goes-with-the-shop.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheOlderHomeWindowsOpenByNameAndCloseByButtonAndBackKey
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/legacy-dialogs-2.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheBackKeyClosesEveryOlderHomeDialogAPlayerMayClose
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/legacy-dialogs-back.sh $<TARGET_FILE:dovecroft-drive>)
# Nine levels are won on the way to the chest, which takes the sanitized game longer than a run may; its dialog's own
# tests run under the sanitizers.
if(NOT DOVECROFT_SANITIZE)
    add_test(NAME journeys.ALevelChestIsPickedAndPaidForOnceOverTheOlderHomeScreen
             COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/level-chest.sh $<TARGET_FILE:dovecroft-drive>)
    set_tests_properties(journeys.ALevelChestIsPickedAndPaidForOnceOverTheOlderHomeScreen PROPERTIES TIMEOUT 1500)
endif()
add_test(NAME journeys.AnOfferBoughtFromItsHomeIconGrantsOnceAndMakesWayForTheDailyDeal
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/offer-from-icon.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-save-at-level>)
set_tests_properties(journeys.AnOfferBoughtFromItsHomeIconGrantsOnceAndMakesWayForTheDailyDeal PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.AShortPlayerLeavesAnAdvertWatchesOneAndReachesTheShop
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/short-of-gems.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AFurnishedMarkSendsALetterWhoseCoinsAreClaimedOnce
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/claim-a-letter.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.EveryShutFeatureWindowAndTheDownloadTipOpenAndClose
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/shut-feature-windows.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.AShortPlayerLeavesAnAdvertWatchesOneAndReachesTheShop PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.EachGiftAfterAWonTileLevelPaysOnceAndLeadsToTheLevelsReward
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-gifts.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-save-at-level>)
set_tests_properties(journeys.EachGiftAfterAWonTileLevelPaysOnceAndLeadsToTheLevelsReward PROPERTIES TIMEOUT 2700)
add_test(NAME journeys.ALatePlayerFinishesTheLastRoomAndWinsTheLastLevel
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/end-of-the-road.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-save-at-level>)
add_test(NAME journeys.AGuestWhoQuitsComesBackAsTheSamePlayer
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/quit-and-return.sh $<TARGET_FILE:dovecroft-drive>)
# A short sample of the kill soak: two players killed at random moments two dozen times, each time finding their save.
add_test(NAME journeys.EnergyComesBackOverHoursAndTheDaysQuestsStartAgainTheNextDay
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/energy-and-day.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.EnergyComesBackOverHoursAndTheDaysQuestsStartAgainTheNextDay PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.KillsAtRandomMomentsLoseNoSavedProgress
         COMMAND ${PROJECT_SOURCE_DIR}/scripts/kill-soak $<TARGET_FILE:dovecroft-drive> 24 2)
set_tests_properties(journeys.KillsAtRandomMomentsLoseNoSavedProgress PROPERTIES TIMEOUT 900)
if(DOVECROFT_SANITIZE)
    # The sanitized game takes longer to load and to play.
    set_tests_properties(journeys.KillsAtRandomMomentsLoseNoSavedProgress
                         PROPERTIES ENVIRONMENT "KILL_SOAK_LONGEST=15;KILL_SOAK_LOADING=90" TIMEOUT 1500)
endif()
add_test(NAME journeys.TheStoryAndTutorialSurviveARestart
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/story-and-tutorial-survive-a-restart.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.ContentUpdatesResumeAndRefuseChangedBytes
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/content-updates.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-content-host> $<TARGET_FILE:dovecroft-sign-manifest>)
add_test(NAME journeys.ATileLevelIsWonAndPaidOnce
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-win.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicLaunchPlaysThroughThePreGameAndWinsByDragsToTheNextPreGame
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-win.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.EverySpecialPieceAndPairingOfTwoFiresOnAClassicBoard
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-specials.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.EverySpecialPieceAndPairingOfTwoFiresOnAClassicBoard PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.TheBackKeyPausesAClassicLevelOnItsSettingsAndClosesThemAgain
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-back-key.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicPlayerRunsOutOfMovesBuysMoreLosesRestartsAndLeavesDuringAChain
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-lose.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicLevelOfTwoPagesATimedPageAndACoinPageEndThroughTheirWindows
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-pages.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicLevelWonAfterThreeFailedTriesOffersToShareThem
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-tries.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicPlayerBuysEveryBoosterInThePreGameAndOnTheBoardAndUsesEachKind
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-boosters.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.AClassicPlayerRunsOutOfMovesBuysMoreLosesRestartsAndLeavesDuringAChain
                     journeys.AClassicLevelOfTwoPagesATimedPageAndACoinPageEndThroughTheirWindows
                     journeys.AClassicPlayerBuysEveryBoosterInThePreGameAndOnTheBoardAndUsesEachKind
                     PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.LeavingATileLevelAsksAndEndsOnce
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-leave.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheHomeScreenLeadsToItsWindowsAndThePlayButtonToTheBoard
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-play.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.ALanguagePickedInTheSettingsRebuildsTheHomeInItAndStaysForTheNextLaunch
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/change-language.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.APlayerBuysChangesAndCancelsFurnitureAndFindsItAfterARestart
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-decorate.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheHomeHoldsTapsWhileABoughtSpotsCoinsFlyAndItsChoiceOpensOverTheHome
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-buy-holds-taps.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheHomeHoldsTheBackKeyWhileABoughtSpotsCoinsFlySoThatNoLevelStartsBeneathItsChoice
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-buy-holds-back-key.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AStoryThatComesDueOnceALevelHasBegunWaitsForTheHomeAndTheHudComesBackWithIt
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-story-waits-for-home.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheClassicPreGameWaitsForAStoryPlayingAtHomeSoThatTheHudComesBackAfterTheLevel
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-story-holds-the-classic-pre-game.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.TheClassicPreGameWaitsBesideThePlansSoThatTheirStoryAndTheGuideAfterItPlayWithNothingOverThem
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-pre-game-waits-beside-the-plans.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.ThePlanHoldsTheTapsThatComeWhileItsDrawingComesInSoThatNothingIsBoughtBeneathIt
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-plan-holds-taps-while-it-opens.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.ALevelsBoosterOfferHoldsTheTapsBesideItSoThatTheBoardTakesNoneAndABoosterBoughtGoesOnATap
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-window-holds-the-board.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AChoiceOpenedWhileABoughtStylesBeautyFliesStandsAloneWithNoPlayButtonBesideIt
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-choice-after-purchase.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AStoryThatComesDueBesideAnOpenWindowOrInDecorationModeWaitsUntilTheHomeIsFree
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-story-waits-for-a-free-home.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.ThePlansStoryWaitsBesideTheEnergyWindowAndPlaysAtHomeAfterTheLevelItsPlayButtonStarted
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-plan-story-waits-for-the-energy-window.sh
                 $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.APlayerFinishesTheFirstRoomEntersTheSecondAndComesBack
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-room-complete.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.APlayerFinishesTheFirstRoomEntersTheSecondAndComesBack PROPERTIES TIMEOUT 2700)
add_test(NAME journeys.TheFirstHourGoesFromTheStoryThroughTheGuidesToTheSecondRoom
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/first-hour.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.TheFirstHourGoesFromTheStoryThroughTheGuidesToTheSecondRoom PROPERTIES TIMEOUT 2700)
add_test(NAME journeys.TapsBesideTheLightAndTheBackKeyNeverStrandTheFirstGuides
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/guides-ignore-stray-taps.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.TapsBesideTheLightAndTheBackKeyNeverStrandTheFirstGuides PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.EveryOpeningGuidesHandPointsInsideItsLightOnASmallAndAWideScreenAndAfterARelaunch
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/guides-point-at-what-they-light.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.EveryOpeningGuidesHandPointsInsideItsLightOnASmallAndAWideScreenAndAfterARelaunch
                     PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ACounterUnderTheFirstWallGuidesLightTakesNoTapAndTheGuideGoesOn
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/guide-light-takes-no-counter-tap.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.ACounterUnderTheFirstWallGuidesLightTakesNoTapAndTheGuideGoesOn PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ABuyBubbleOpenedBesideAClosingChoiceHoldsTheStoryBackAndTheGuideToThePlayButtonCanBeFollowed
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/home-bubble-gives-way-to-guide.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.ABuyBubbleOpenedBesideAClosingChoiceHoldsTheStoryBackAndTheGuideToThePlayButtonCanBeFollowed PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ASignedScriptUpdateChangesARuleAndAChangedByteStopsIt
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/signed-script-update.sh $<TARGET_FILE:dovecroft-drive>
                 $<TARGET_FILE:dovecroft-content-host> $<TARGET_FILE:dovecroft-sign-manifest>)
add_test(NAME journeys.ALostTileLevelIsRevivedRetriedAndLeftPayingOnce
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-lose.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.ALostTileLevelIsRevivedRetriedAndLeftPayingOnce PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.SettlingALevelLostWithoutTheGemsToGoOnLeadsPastTheShopToHome
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/settle-past-a-revive-out-of-reach.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.SettlingALevelLostWithoutTheGemsToGoOnLeadsPastTheShopToHome PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ABoosterIsUsedAndBoughtOnceAndNoEnergyOffersAnAdvert
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-energy-booster.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.ABoosterIsUsedAndBoughtOnceAndNoEnergyOffersAnAdvert PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ATileLevelIsMadeSavedLoadedAndPlayTestedInTheEditor
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tile-editor.sh $<TARGET_FILE:dovecroft-drive>)
# Journeys that follow the new player's guides to a home free of them first.
set_tests_properties(journeys.TheHomeScreenLeadsToItsWindowsAndThePlayButtonToTheBoard PROPERTIES TIMEOUT 2700)
set_tests_properties(journeys.GemsAreBoughtOnceAndACancelledPurchaseGrantsNothing
                     journeys.AFurnishedMarkSendsALetterWhoseCoinsAreClaimedOnce
                     journeys.APlayerBuysChangesAndCancelsFurnitureAndFindsItAfterARestart
                     journeys.ATileLevelIsWonAndPaidOnce journeys.LeavingATileLevelAsksAndEndsOnce
                     journeys.ALanguagePickedInTheSettingsRebuildsTheHomeInItAndStaysForTheNextLaunch
                     PROPERTIES TIMEOUT 1500)
add_test(NAME journeys.ATestersDeviceWaitsInTheOpenOptionsPanelForTheStart
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/tester-start.sh $<TARGET_FILE:dovecroft-drive>)
add_test(NAME journeys.AClassicLevelIsMadeSavedLoadedAndPlayTestedInTheEditor
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/classic-editor.sh $<TARGET_FILE:dovecroft-drive>)
set_tests_properties(journeys.AClassicLevelIsMadeSavedLoadedAndPlayTestedInTheEditor PROPERTIES TIMEOUT 1500)
# Three launches each, following the new player's guides; the classic launch plays four.
set_tests_properties(journeys.TheStoryAndTutorialSurviveARestart
                     journeys.APlayedLevelAndAPurchaseReachTheCollectorAndALostOneChangesNothing PROPERTIES TIMEOUT 1500)
set_tests_properties(journeys.AClassicLaunchPlaysThroughThePreGameAndWinsByDragsToTheNextPreGame PROPERTIES TIMEOUT 1500)
# A short sample of the soak (scripts/soak): random inputs from a new player in each puzzle mode, after which the
# game still settles with no error logged and no balance below zero.
foreach(run IN ITEMS "4;NewPlayerOnTheTileBoard" "6;NewPlayerInTheClassicMode")
    list(GET run 0 seed)
    list(GET run 1 who)
    add_test(NAME soak.RandomInputsLeaveA${who}SettledWithoutErrorsOrDebts
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/soak.sh $<TARGET_FILE:dovecroft-drive> ${seed} 40)
    set_tests_properties(soak.RandomInputsLeaveA${who}SettledWithoutErrorsOrDebts PROPERTIES TIMEOUT 600)
endforeach()
# The main screens with no text key, missing glyph or text past its box: the languages with the longest texts on a 4:3
# and on a 21:9 screen, and one drawn in the ideographic font. Each walk takes minutes, so the suite keeps these three;
# tests/journeys/every-language.sh walks any other language and size by hand.
foreach(run IN ITEMS "PT;1024x768" "ES;1680x720" "CHS;1280x720")
    list(GET run 0 language)
    list(GET run 1 size)
    add_test(NAME journeys.EveryMainScreenReadsWholeIn${language}At${size}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/every-language.sh $<TARGET_FILE:dovecroft-drive> "" ${size}
                     ${language})
    set_tests_properties(journeys.EveryMainScreenReadsWholeIn${language}At${size} PROPERTIES TIMEOUT 1500)
endforeach()
# The home, a tile level, a classic level and the main windows laid out at ten screen sizes from 4:3 to 21:9 against
# the 1280x720 layout. The walk runs four launches at once, so it takes four of CTest's cores. The sanitized game
# draws its large screens slowly: it lays out one size of each shape and the commonest desktop one.
set(layout_sizes)
if(DOVECROFT_SANITIZE)
    set(layout_sizes 960x540 1024x768 1920x1080 2560x1080)
endif()
add_test(NAME journeys.EveryScreenSizeLaysOutTheHomeTheLevelsAndTheMainWindowsAsAt1280x720
         COMMAND ${PROJECT_SOURCE_DIR}/tests/journeys/screen-layouts.sh $<TARGET_FILE:dovecroft-drive> ""
                 ${layout_sizes})
set_tests_properties(journeys.EveryScreenSizeLaysOutTheHomeTheLevelsAndTheMainWindowsAsAt1280x720
                     PROPERTIES TIMEOUT 600 PROCESSORS 4)
