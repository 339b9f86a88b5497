/*
 * Checks the live features of the game against a fresh player: the monthly calendar, level chests,
 * daily counts, stage runs, offers, letters, the popup chain and the balloon. Tests serve their
 * own rows and settings, set the player's level or record, then either call a section directly or
 * add a logic component and send it events. Listeners with captured locals stand in the place of
 * the rest of the game and note what was asked for. Rows must be served before the step that reads
 * them, and a listener must be in place before the event that it counts. Singletons changed by a
 * test are put back by it, as they are shared with the tests that follow.
 */
#include "core/time/ZTimeUtils.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/SideFeatures.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZMenuButtonManager.h"
#include "live/LiveEventLogics.h"
#include "live/ZChestLogic.h"
#include "live/ZLiveSections.h"
#include "live/ZMonthlySignInLogic.h"
#include "live/ZPopDialogLogic.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/Templates.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Game.h"
#include "store/AdsLogic.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroManager.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/StoreWorld.h"
#include "support/TileTables.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <gmock/gmock.h>
#include <set>

namespace {

using testing::ElementsAre;

// Serves count rows of a table, each filled by fill with its index from 0. Rows keep the order
// they are made in, which matters to tests about table order.
template <class T, class Fill>
void PutRows(int count, Fill fill) {
    auto table = MakeRef<T>();
    for (int i = 0; i < count; ++i) {
        auto row = MakeRef<typename T::Row>();
        fill(*row, i);
        table->rows.push_back(row);
    }
    Config::Table<T>(table).Init(false);
}

// Changes the first game settings row in service.
Config::GameConfig::Row& GameSettings() {
    // Returns the served row itself and not a copy, so what a test writes here is what the
    // features read afterwards.
    return *Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// The order of the members matters: store sets up the world, and the two references after it point
// into that world.
class LiveFeatures : public testing::Test {
protected:
    StoreWorld store;
    ZUserData& userData = store.userData;
    ZLiveSections& live = ZLiveSections::Current();
};

TEST_F(LiveFeatures, MonthlyFlagsGrowWithFalseAndADayBeyondThemReadsUnclaimed) {
    ZMonthlySignInData& month = *live.monthlySignIn;
    EXPECT_FALSE(month.IsDayClaimed(31)) << "a new record holds no flags";
    // Marking day 3 in an empty list grows it to three entries, with false for days 1 and 2. Day
    // 30 lies past the end and must read as unclaimed without growing the list or failing.
    month.MarkDayClaimed(3);
    EXPECT_THAT(month._data->claimedFlags, ElementsAre(false, false, true));
    EXPECT_FALSE(month.IsDayClaimed(2));
    EXPECT_TRUE(month.IsDayClaimed(3));
    EXPECT_FALSE(month.IsDayClaimed(30));
    EXPECT_EQ(month.ClaimedCount(), 1);

    // A new feature month starts afresh.
    month._data->currentMonth = month._data->currentMonth % 12 + 1;
    // The line above moves the stored month on by one, with 12 going to 12 % 12 + 1 = 1, so it no
    // longer matches. It is this read that notices the change and drops the old flags, so the list
    // is checked only after it.
    EXPECT_FALSE(month.IsDayClaimed(3));
    EXPECT_TRUE(month._data->claimedFlags.empty());
}

TEST_F(LiveFeatures, TheLevelChestChainStartsForANewPlayerWhoseRecordHoldsZero) {
    GameSettings().LevelChestUnlockLv = 3;
    // Only the middle weight is above zero, so the draw from chest 1 must give index 1 every time.
    // NextChestId names chest 2, for which no row is served.
    PutRows<Config::LevelChestConfig>(1, [](Config::LevelChestConfig::Row& row, int) {
        row.Id = 1;
        row.NeedLevel = 5;
        row.NextChestId = 2;
        row.ItemWeight = {0, 1, 0};
    });
    const Handle<ZChestLogic> chests = SceneObject::Create("chests")->AddComponent<ZChestLogic>();
    ASSERT_EQ(userData.currentLevelChestId(), 0);
    // Level 2 is one short of the 3 set above. Asking for the chest here must leave the record at
    // 0, so that the later change to 1 is due to the level alone.
    userData.SetLevel(2);
    EXPECT_EQ(chests->CurrentLevelChestId(), ZChestLogic::noChest) << "still locked";
    EXPECT_EQ(userData.currentLevelChestId(), 0);
    userData.SetLevel(3);
    EXPECT_EQ(userData.currentLevelChestId(), 1) << "the level that opens the chests starts the chain by itself";
    EXPECT_EQ(chests->CurrentLevelChestId(), 1);
    // At level 3 the answer is the row's level of 5. Once the player reaches 5 there is nothing
    // left to wait for, and the same call gives noChest.
    EXPECT_EQ(chests->LevelToOpenCurrentLevelChest(), 5);
    EXPECT_EQ(chests->PickOneRewardFromChest(1), 1);
    userData.SetLevel(5);
    EXPECT_EQ(chests->LevelToOpenCurrentLevelChest(), ZChestLogic::noChest) << "can be opened now";
    // The claim moves the record on to NextChestId, whether or not that chest has a row. Asking
    // for its level then gives -2, which callers must tell apart from a real level.
    chests->ClaimLevelChest(1, {});
    EXPECT_EQ(userData.currentLevelChestId(), 2);
    EXPECT_EQ(chests->LevelToOpenCurrentLevelChest(), -2) << "chest 2 has no row";
}

TEST_F(LiveFeatures, TheFirstLoginOfADayIsAnnouncedOnceAndStartsTheDailyCountsAgain) {
    int announced = 0;
    // The listener, LetterLogic and both counts are in place before AdsLogic is added, because the
    // first login is announced while that component is being added, with no frame run in between.
    store.events->Listen<UserFirstLoginDay>({Unowned, [&announced] { ++announced; }});
    SceneObject::Create("letters")->AddComponent<LetterLogic>();
    live.mail->todayReceivedEnergy(5);
    ZStoreSections::Current().ads->_data->currentDayAdsNumber = 4;
    const Handle<AdsLogic> ads = SceneObject::Create("ads")->AddComponent<AdsLogic>();
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(live.mail->todayReceivedEnergy(), 0) << "the daily limit is a daily one";
    // The count of the day that ended is moved and not lost: 4 goes to lastDayAdsNumber before
    // currentDayAdsNumber starts again at 0.
    EXPECT_EQ(ZStoreSections::Current().ads->_data->lastDayAdsNumber, 4);
    EXPECT_EQ(ZStoreSections::Current().ads->_data->currentDayAdsNumber, 0);
    ads->CheckFirstLoginDay();
    EXPECT_EQ(announced, 1) << "the same day";
    // 86400 seconds is one full day. The clock alone announces nothing; one second more than the
    // check interval is run so that the timed check has come round at least once.
    TestClock().Advance(86400);
    RunSeconds(AdsLogic::checkSeconds + 1);
    EXPECT_EQ(announced, 2) << "the minute check finds the next day";
}

TEST_F(LiveFeatures, AFeatureWhoseSettingsAServerMergeShortenedIsLoggedAndSkipped) {
    LogCapture log;
    // The lists are cut shorter than the five values used for StageInfo in the gold piece test.
    // The features must notice the missing values instead of reading past the end.
    GameSettings().StageInfo = {15, 1};
    GameSettings().MokeoverInfo = {30};
    GameSettings().MysteryDurLevel = 0;
    userData.SetLevel(40);
    EXPECT_FALSE(live.stage->IsOpen());
    EXPECT_EQ(live.stage->ItemLife(), 0);
    EXPECT_EQ(live.stage->GetRandomNum(), 0);
    EXPECT_FALSE(live.makeover->IsOpen());
    EXPECT_FALSE(live.mysteryGift->hasMystery());
    // Five calls were made on three features. The bound is a minimum, so a feature may log on more
    // than one call.
    EXPECT_GE(log.errors.size(), 3u);
}

// Of the runs that are open to the player, the last in table order becomes current and stays so; a completed run
// never opens again.
TEST_F(LiveFeatures, TheStageCollectionRunsTheLastOpenRunThatThePlayerHasNotCompleted) {
    struct Run {
        int32_t unlockLevel;
        const char* start;
        const char* end;
    };
    // Ids are the index plus 1. At level 10 runs 1 and 2 are open, run 3 ended in 2001 and run 4
    // needs level 50, so run 2 is the last open one.
    const Run runs[] = {{1, "2000-01-01 00:00:00", "2099-12-31 00:00:00"},
                        {5, "2000-01-01 00:00:00", "2099-12-31 00:00:00"},
                        {1, "2000-01-01 00:00:00", "2001-01-01 00:00:00"},
                        {50, "2000-01-01 00:00:00", "2099-12-31 00:00:00"}};
    PutRows<Config::StageRewardConfig>(4, [&runs](Config::StageRewardConfig::Row& row, int i) {
        row.Id = i + 1;
        row.UnlockLevel = runs[i].unlockLevel;
        row.StartTime = runs[i].start;
        row.EndTime = runs[i].end;
    });
    ZStageData& stage = *live.stage;
    userData.SetLevel(10);
    stage.CheckCurrentStage();
    ASSERT_TRUE(stage.currentConfig());
    EXPECT_EQ(stage.currentConfig()->Id, 2) << "runs 3 and 4 are closed to the player";
    // Level 60 opens run 4, which stands later in the table. Run 2 was already current and still
    // open, so it must not be replaced.
    userData.SetLevel(60);
    stage.CheckCurrentStage();
    EXPECT_EQ(stage.currentConfig()->Id, 2) << "a current run stays current while it is open";

    // Completing run 2 takes away its hold. Of the open runs 1, 2 and 4, the last one not
    // completed is now 4.
    stage._data->stageCompleteID = 2;
    stage.CheckCurrentStage();
    ASSERT_TRUE(stage.currentConfig());
    EXPECT_EQ(stage.currentConfig()->Id, 4);
    // The record holds one completed id, so writing 4 replaces the 2. Back at level 10 run 4 is
    // out of reach and run 2 is the last open run again.
    stage._data->stageCompleteID = 4;
    userData.SetLevel(10);
    stage.CheckCurrentStage();
    ASSERT_TRUE(stage.currentConfig());
    EXPECT_EQ(stage.currentConfig()->Id, 2) << "only the last completed run is kept from opening";
}

TEST_F(LiveFeatures, ClearingTheMakeoverRecordAnnouncesTheChange) {
    int changes = 0;
    store.events->Listen<GameEvents::MakeoverDataChange>({Unowned, [&changes] { ++changes; }});
    // Set straight in the record so that Clear has something to reset. The one change counted
    // below is the one that Clear announces.
    live.makeover->_data->isOpenIntroPanel = true;
    live.makeover->Clear();
    EXPECT_FALSE(live.makeover->IsOpenIntroPanel());
    EXPECT_EQ(changes, 1);
}

// A level's gold pieces come from the second value up to, but not including, the third.
TEST_F(LiveFeatures, GoldPiecesAreDrawnFromTheLowerCountUpToTheUpperOne) {
    GameSettings().StageInfo = {15, 2, 4, 10, 3};
    std::set<int> drawn;
    // Of the values 2 and 4 only 2 and 3 can be drawn. With even chances, 200 draws would miss one
    // of them about once in 2 to the power of 199 runs, so the whole set can be compared.
    for (int draw = 0; draw < 200; ++draw)
        drawn.insert(live.stage->GetRandomNum());
    EXPECT_EQ(drawn, (std::set<int>{2, 3}));
}

TEST_F(LiveFeatures, ReturningHomeAtAnOffersLevelOpensTheOfferMeantForThatPlayer) {
    // The three offers get different levels, 5, 6 and 7, so the level in a case decides which of
    // them can open.
    GameSettings().Advertising = MakeRef<Common::AvoidAdvertising>();
    GameSettings().Advertising->openLevel = 5;
    GameSettings().Trading = MakeRef<Common::DailyTrading>();
    GameSettings().Trading->openLevel = 6;
    GameSettings().fbLink = MakeRef<Common::FacebookLink>();
    GameSettings().fbLink->openLevel = 7;
    // Bare popup views are enough here, since the test reads only the type of the popup that
    // opened. The empty sound name gives the window no opening sound.
    for (const PopupType type : {PopupType::AvoidAdvertising, PopupType::FaceBook})
        Service<TemplateLibrary>().Add(
            PopupManagerMediator::TemplatePath(type),
            Json{{"name", "popup_" + EnumName(type)}, {"components", {{"FPopupView", {{"windowOpenSound", ""}}}}}});
    SceneObject::Create("offers")->AddComponent<ActivityFirstStartPopLogic>();
    // Replaces the whole product list, so nothing is left over from the case before. A player who
    // never paid still has a product, with a purchase count of 0: the count decides, not whether
    // the list is empty.
    const auto paid = [this](bool value) {
        auto product = MakeRef<Data::UserIAPData::ProductData>();
        product->purchaseCount = value ? 1 : 0;
        userData.iapData->products() = {product};
    };

    struct Case {
        const char* what;
        int32_t level;
        bool paying;
        ToHomeType arrival;
        PopupType opened;
    };
    const Case cases[] = {
        {"advert-free offer for a player who never paid", 5, false, ToHomeType::GameToHome,
         PopupType::AvoidAdvertising},
        {"not for a paying player", 5, true, ToHomeType::GameToHome, PopupType::None},
        {"only at its level", 8, false, ToHomeType::GameToHome, PopupType::None},
        {"the daily deal for a paying player", 6, true, ToHomeType::GameToHome, PopupType::DailyTrading},
        {"not for one who never paid", 6, false, ToHomeType::GameToHome, PopupType::None},
        {"the social page", 7, true, ToHomeType::GameToHome, PopupType::FaceBook},
        {"not on the way in from the sign-in", 7, false, ToHomeType::LoginToHome, PopupType::None},
    };
    LogCapture log;
    // The cases share one world. Each sets level, payment and arrival anew and closes its popup,
    // with frames on both sides, so that the next case does not read the window of this one.
    for (const Case& c : cases) {
        userData.SetLevel(c.level);
        paid(c.paying);
        store.events->Send(GameEvents::ToHomeFinished::Create(c.arrival));
        RunFrames(3);
        const Handle<PopupView> shown = store.Popups().GetCurrentPopup();
        EXPECT_EQ(shown && shown->PopupData ? shown->PopupData->popupType : PopupType::None, c.opened) << c.what;
        if (shown)
            shown->Close();
        RunFrames(3);
    }
    EXPECT_THAT(log.errors, testing::IsEmpty());
}

TEST_F(LiveFeatures, ARewardLetterIsSentOnceAndClaimedOnce) {
    ZLetterData& letters = *live.letter;
    auto gems = MakeRef<Common::Item>();
    gems->ItemId = 2;
    gems->Num = 15;
    Ref<Data::LetterData::Letter> sent;
    letters.SendLetter(4, ZLetterData::SendReward, {gems}, sent);
    ASSERT_TRUE(sent);
    // The variable still holds the first letter when this call is made. It must come back null, so
    // SendLetter clears its output when it refuses an id.
    letters.SendLetter(4, ZLetterData::SendReward, {gems}, sent);
    EXPECT_FALSE(sent) << "a letter id arrives once";
    letters.SendLetter(5, 1, {gems}, sent);
    EXPECT_FALSE(sent) << "only reward letters are sent";
    ASSERT_EQ(letters.rewardLetters().size(), 1u);
    // A claim returns the rewards it paid and takes the letter off the waiting list. The second
    // claim finds nothing and returns an empty list, which is how a caller can tell that nothing
    // was paid.
    EXPECT_EQ(letters.ClaimLetter(4).size(), 1u);
    EXPECT_TRUE(letters.ClaimLetter(4).empty()) << "claimed once";
    EXPECT_TRUE(letters.rewardLetters().empty());
}

TEST_F(LiveFeatures, AMonthlyPopUpThatFindsTheCalendarStackedHandsNothingToTheChain) {
    SceneObject::Create("monthly")->AddComponent<ZMonthlySignInLogic>();
    userData.SetLevel(100);
    int calls = 0;
    // Starts as true, so that false can only come from the callback being called with a null
    // dialog.
    bool gotDialog = true;
    store.events->Send(GameEvents::TryPopDialog::Create(Common::PopCondition::logged_in,
                                                        Common::PopEvent::monthly_signin, 0,
                                                        {Unowned, [&](Handle<ZGameDialogBase> dialog) {
                                                             ++calls;
                                                             gotDialog = static_cast<bool>(dialog);
                                                         }}));
    // Exactly one answer is expected, and within Send itself, as no frames are run. The popup is
    // still recorded as done in the settings although no dialog was handed over.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotDialog);
    EXPECT_EQ(Service<Settings>().GetInt(ZMonthlySignInLogic::poppedKey, 0), 1);
}

// An announcement that has been shown marks the home menu's button of its feature as new; other features mark none.
TEST_F(LiveFeatures, AShownAnnouncementMarksItsMenuButtonAsNew) {
    using Id = ZMenuButtonManager::MenuButtonId;
    ZMenuButtonManager& menu = ZMenuButtonManager::Instance();
    const Id ids[] = {Id::MONTHLY, Id::SEVEN_DAYS, Id::MAIL, Id::DAILYTASK};
    // The menu manager is shared by all tests, so the flags are cleared first in case they were
    // left set.
    for (const Id id : ids)
        menu.SetNewFeature(id, false);
    SceneObject::Create("features")->AddComponent<ZNewFeatureLogic>();
    // Two of these names belong to a button. The name "roulette", the empty name and the null
    // entry sent after them must be passed over without marking any of the others.
    for (const char* name : {"seven_days_login", "daily_quest", "roulette", ""}) {
        const auto entry = MakeRef<Config::NewFeatureConfig::Row>();
        entry->Id = name;
        store.events->Send(GameEvents::NewFeatureShown::Create(entry));
    }
    store.events->Send(GameEvents::NewFeatureShown::Create(nullptr));
    EXPECT_FALSE(menu.GetState(Id::MONTHLY).newFeature);
    EXPECT_TRUE(menu.GetState(Id::SEVEN_DAYS).newFeature);
    EXPECT_FALSE(menu.GetState(Id::MAIL).newFeature);
    EXPECT_TRUE(menu.GetState(Id::DAILYTASK).newFeature);
    // Sent apart from the rest, so that the check above could first show that no other
    // announcement marks the monthly button.
    const auto monthly = MakeRef<Config::NewFeatureConfig::Row>();
    monthly->Id = "monthly_sign_in";
    store.events->Send(GameEvents::NewFeatureShown::Create(monthly));
    EXPECT_TRUE(menu.GetState(Id::MONTHLY).newFeature);
    // The manager outlives the test.
    for (const Id id : ids)
        menu.SetNewFeature(id, false);
}

TEST_F(LiveFeatures, ThePopUpChainTriesItsRowsByOrderAndGoesOnWhenNoFeatureOpensADialog) {
    PutRows<Config::PopDialogConfig>(3, [](Config::PopDialogConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Condition = Common::PopCondition::enter_home;
        row.Event = i == 0   ? Common::PopEvent::rate_us
                    : i == 1 ? Common::PopEvent::seven_days
                             : Common::PopEvent::fb_guide;
        // Gives the rows the orders 3, 2 and 1, the reverse of the table. The chain must therefore
        // begin with fb_guide, the last row, and end with rate_us.
        row.Order = 3 - i;
    });
    std::vector<Common::PopEvent> tried;
    // Tries both ways in which a feature can open nothing: seven_days answers with a null dialog,
    // and the other two do not answer at all. The chain has to go on after each.
    store.events->Listen<GameEvents::TryPopDialog>({Unowned, [&tried](GameEvents::TryPopDialog* pop) {
                                                        tried.push_back(pop->eventType);
                                                        if (pop->eventType == Common::PopEvent::seven_days)
                                                            pop->trigger(nullptr);
                                                    }});
    const Handle<ZPopDialogLogic> pops = SceneObject::Create("pops")->AddComponent<ZPopDialogLogic>();
    store.events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    // The whole chain has run inside Send, with no frame in between, and it must not be left
    // waiting for a window.
    EXPECT_THAT(tried,
                ElementsAre(Common::PopEvent::fb_guide, Common::PopEvent::seven_days, Common::PopEvent::rate_us));
    EXPECT_FALSE(pops->IsWaiting());
}

// A row that is skipped after a window (Eat 2) is tried only while the chain has shown none, and a story or a tutorial
// step ends the chain.
TEST_F(LiveFeatures, ThePopUpChainSkipsItsAfterAWindowRowsOnceOneShowedAndGivesWayToStories) {
    const Common::PopEvent events[] = {Common::PopEvent::seven_days, Common::PopEvent::rate_us,
                                       Common::PopEvent::fb_guide, Common::PopEvent::remove_ads};
    // Of the two rows with 2, seven_days comes before the window opened by rate_us and fb_guide
    // after it. The same value thus leads to a try in the first case and to a skip in the second.
    const int32_t eats[] = {2, 0, 2, 0};
    PutRows<Config::PopDialogConfig>(4, [&](Config::PopDialogConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Condition = Common::PopCondition::enter_home;
        row.Event = events[i];
        row.Eat = eats[i];
        row.Order = i;
    });
    Handle<SceneObject> window;
    bool storyRunning = false;
    std::vector<Common::PopEvent> tried;
    // The chain asks by event whether a story is running, and the answer goes back through the
    // callback in the query. The flag is captured by reference, so the test can change the answer
    // later.
    store.events->Listen<GameEvents::HasStoryRunning>(
        {Unowned, [&storyRunning](GameEvents::HasStoryRunning* query) { query->callback(storyRunning); }});
    // Only rate_us opens something. The object is kept in window because destroying it is what
    // lets the chain go on.
    store.events->Listen<GameEvents::TryPopDialog>({Unowned, [&](GameEvents::TryPopDialog* pop) {
                                                        tried.push_back(pop->eventType);
                                                        if (pop->eventType == Common::PopEvent::rate_us) {
                                                            window = SceneObject::Create("window");
                                                            pop->trigger(window->AddComponent<ZGameDialogBase>());
                                                        }
                                                    }});
    const Handle<ZPopDialogLogic> pops = SceneObject::Create("pops")->AddComponent<ZPopDialogLogic>();
    store.events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    EXPECT_THAT(tried, ElementsAre(Common::PopEvent::seven_days, Common::PopEvent::rate_us)) << "no window shown yet";
    ASSERT_TRUE(pops->IsWaiting());
    // While the window lives, the chain waits and tries nothing more. Once it is gone, two frames
    // later, fb_guide has been passed over and remove_ads has been tried.
    window->DestroyImmediately();
    RunFrames(2);
    EXPECT_THAT(tried,
                ElementsAre(Common::PopEvent::seven_days, Common::PopEvent::rate_us, Common::PopEvent::remove_ads));

    tried.clear();
    // The same event that started the chain before must now try no row. The story and the intro
    // are switched on one after the other, so each is seen to stop the chain alone.
    storyRunning = true;
    store.events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    EXPECT_TRUE(tried.empty());
    storyRunning = false;
    Service<ZIntroManager>().IsIntroRunning(true);
    store.events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    // Switched off before the checks, so that a failed expectation cannot leave the shared intro
    // manager in the running state.
    Service<ZIntroManager>().IsIntroRunning(false);
    EXPECT_TRUE(tried.empty());
    EXPECT_FALSE(pops->IsWaiting());
}

// A login while a classic level is on the board opens none of the login's windows over it.
TEST_F(LiveFeatures, ALoginRunsThePopUpRowsOfALoginUnlessAClassicLevelIsOnTheBoard) {
    PutRows<Config::PopDialogConfig>(1, [](Config::PopDialogConfig::Row& row, int) {
        row.Id = 1;
        row.Condition = Common::PopCondition::logged_in;
        row.Event = Common::PopEvent::monthly_signin;
    });
    int tried = 0;
    store.events->Listen<GameEvents::TryPopDialog>({Unowned, [&tried](GameEvents::TryPopDialog*) { ++tried; }});
    SceneObject::Create("pops")->AddComponent<ZPopDialogLogic>();
    // Having a controller set is what puts a level on the board for this test. It is taken away
    // again below, both to try the same login without a level and to leave the shared manager
    // empty.
    ZEraseManager::Instance()->SetEraseController(MakeRef<ZEraseMapController>(nullptr, nullptr, false));
    store.events->Send(GameEvents::LoginFinished::Create());
    EXPECT_EQ(tried, 0);
    ZEraseManager::Instance()->SetEraseController(nullptr);
    store.events->Send(GameEvents::LoginFinished::Create());
    EXPECT_EQ(tried, 1);
}

TEST_F(LiveFeatures, ANewRoomRunsThePopUpRowsOfARoomUnlock) {
    // The second row has another condition and must not be tried: the event for a new room starts
    // only the rows of unlock_home.
    PutRows<Config::PopDialogConfig>(2, [](Config::PopDialogConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Condition = i == 0 ? Common::PopCondition::unlock_home : Common::PopCondition::enter_home;
        row.Event = i == 0 ? Common::PopEvent::new_feature : Common::PopEvent::rate_us;
    });
    std::vector<Common::PopEvent> tried;
    store.events->Listen<GameEvents::TryPopDialog>(
        {Unowned, [&tried](GameEvents::TryPopDialog* pop) { tried.push_back(pop->eventType); }});
    SceneObject::Create("pops")->AddComponent<ZPopDialogLogic>();
    store.events->Send(GameEvents::NewRoomUnlocked::Create(nullptr, nullptr));
    EXPECT_THAT(tried, ElementsAre(Common::PopEvent::new_feature));
}

} // namespace

namespace {

// The balloon's schedule as the shipped strategies hold it: two levels of every ten, 2 s into the level, kinds from
// the order "0110", and no balloon once more than 3 have shown that day.
class BalloonSchedule : public LiveFeatures {
protected:
    // The length of the stretch from which levels are drawn. A draw at level 12 covers 12 to 21
    // and is next due at 22.
    static constexpr int span = 10;
    // The last count at which a balloon may still show. With 3 already counted a fourth comes and
    // makes it 4; from 4 on there are none.
    static constexpr int limit = 3;

    // Adverts start as not ready. The row and the strategy are filled in before BalloonLogic is
    // added, and the listener then notes the kind of each balloon in the order shown.
    BalloonSchedule() : adverts(ProvideAdvertManager(false)) {
        PutRows<Config::BalloonGiftConfig>(1, [](Config::BalloonGiftConfig::Row& row, int) {
            row.Id = 1;
            row.openLevel = 10;
            row.durationTime = 60;
        });
        Config::AdsItemConfig::Row& strategy = *ZStrategyConfig::AdsStrategyConfig();
        strategy.BalloonAppearLevel = {span, 2};
        // The wait of 2.5 s used by the tests is just past the first of these values.
        strategy.BalloonAppearDelay = {2, 3};
        strategy.BalloonAppearOrder = {"0110"};
        strategy.BalloonAppearLimit = limit;
        SceneObject::Create("balloon")->AddComponent<BalloonLogic>();
        store.events->Listen<ShowBalloonEvent>(
            {Unowned, [this](ShowBalloonEvent* event) { shown.push_back(event->ty); }});
    }

    // Starts the player's level and waits out the balloon's delay.
    void Play(int level) {
        // The level is set before the start event, so the record and the event name the same level
        // when the schedule is worked out.
        userData.SetLevel(level);
        store.events->Send(GameEvents::Tile::TileStartGame::Create(level, false));
        RunSeconds(2.5);
    }

    // A reference to the advert manager in service, so setting ready on it changes what the
    // balloon logic finds.
    ReadyAdverts& adverts;
    // Bound once to the live record, so tests can prepare the schedule by hand and read back what
    // the logic wrote.
    Data::BalloonData& record = *live.balloon->_data;
    std::vector<int> shown;
};

TEST_F(BalloonSchedule, TheLevelsAreDrawnFromTheSpanAtTheFirstStartAndAgainAfterIt) {
    // Checks a fresh draw made at level first. A slot may already be 0, because a level whose
    // balloon has shown is overwritten with 0, and the level just played can be one of those
    // drawn.
    const auto expectDrawnFrom = [this](int first) {
        SCOPED_TRACE(first);
        EXPECT_EQ(record.nextCalculateLevel, first + span);
        ASSERT_EQ(record.appearLevels.size(), 2u);
        EXPECT_NE(record.appearLevels[0], record.appearLevels[1]);
        for (const int level : record.appearLevels)
            EXPECT_TRUE(level == 0 || (level >= first && level < first + span)) << level;
    };
    Play(9);
    EXPECT_THAT(record.appearLevels, testing::IsEmpty()) << "below the balloon's opening level";
    EXPECT_EQ(record.lastOrderTime, 0);

    Play(12);
    expectDrawnFrom(12);
    EXPECT_THAT(record.curOrderList, ElementsAre(0, 1, 1, 0));
    EXPECT_NE(record.lastOrderTime, 0);

    // Level 21 is the last of the span that began at 12, so nothing may be drawn again. The one
    // change allowed is that a slot holding 21 turns to 0 when its balloon shows.
    const std::vector<int32_t> drawn = record.appearLevels;
    Play(21);
    EXPECT_EQ(record.nextCalculateLevel, 22) << "still inside the span";
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_TRUE(record.appearLevels[i] == drawn[i] || (record.appearLevels[i] == 0 && drawn[i] == 21));
    // Empty slots alone are no reason for a new draw. That depends on the level reaching
    // nextCalculateLevel, and 21 is still below 22.
    record.appearLevels = {0, 0};
    Play(21);
    EXPECT_EQ(record.appearLevels, (std::vector<int32_t>{0, 0})) << "used up but inside the span";

    shown.clear();
    // The first level past the span, so two new levels are drawn from 22 to 31. As the draw is
    // random, the number of balloons is compared with the number of used slots: one if 22 was
    // drawn and its balloon showed, otherwise none.
    Play(22);
    expectDrawnFrom(22);
    EXPECT_EQ(shown.size(), static_cast<size_t>(std::ranges::count(record.appearLevels, 0)))
        << "a balloon when the level is one of those drawn";
}

TEST_F(BalloonSchedule, TheDrawnLevelsTakeTheDaysKindsInTurnUpToTheLimit) {
    struct Case {
        const char* name;
        std::vector<int32_t> order;
        int32_t index;
        int32_t watched;
        bool advert;
        int level;
        bool leaveEarly;
        std::vector<int> shown;
        int32_t indexAfter;
        int32_t watchedAfter;
        std::vector<int32_t> levelsAfter;
    };
    // Every case starts with levels 20 and 25. A balloon that shows uses up its slot, adds 1 to
    // the count and moves the index on. A turn whose kind cannot show still moves the index, but
    // keeps slot and count. In the last case index 7 is past the two entries, so it goes back to
    // 0, kind 1 shows and the index ends at 1.
    const Case cases[] = {
        {"kind 0 is free", {0, 1}, 0, 0, false, 20, false, {0}, 1, 1, {0, 25}},
        {"kind 1 with an advert", {0, 1}, 1, 0, true, 20, false, {1}, 0, 1, {0, 25}},
        {"kind 1 without an advert passes its turn", {0, 1}, 1, 0, false, 20, false, {}, 0, 0, {20, 25}},
        {"another kind never shows", {2, 0}, 0, 0, true, 20, false, {}, 1, 0, {20, 25}},
        {"a level not drawn", {0, 1}, 0, 0, false, 21, false, {}, 0, 0, {20, 25}},
        {"a level left before its delay", {0, 1}, 0, 0, false, 20, true, {}, 0, 0, {20, 25}},
        {"at the limit", {0, 1}, 0, limit, false, 25, false, {0}, 1, limit + 1, {20, 0}},
        {"over the limit", {0, 1}, 0, limit + 1, true, 25, false, {}, 0, limit + 1, {20, 25}},
        {"an index past the order starts it again", {1, 0}, 7, 0, true, 20, false, {1}, 1, 1, {0, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        record.appearLevels = {20, 25};
        // Above all the levels played here, so the slots set by hand are not drawn again.
        record.nextCalculateLevel = 30;
        record.curOrderList = c.order;
        record.orderIndex = c.index;
        record.watchNum = c.watched;
        // Marks the order as drawn just now. Without it the start would count as the first of a
        // new day and replace the order, index and count that the case sets.
        record.lastOrderTime = static_cast<int32_t>(ZTimeUtils::StableServerTime());
        adverts.ready = c.advert;
        userData.SetLevel(c.level);
        store.events->Send(GameEvents::Tile::TileStartGame::Create(c.level, false));
        // Sent between the start and the wait, so the level ends before the delay of 2 s has
        // passed. This is why the cases do not use Play, which does both in one go.
        if (c.leaveEarly)
            store.events->Send(GameEvents::Tile::TileEndGame::Create(false, true));
        RunSeconds(2.5);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(record.orderIndex, c.indexAfter);
        EXPECT_EQ(record.watchNum, c.watchedAfter);
        EXPECT_EQ(record.appearLevels, c.levelsAfter);
    }

    // The first start of the next local day draws the order again and counts the day's balloons afresh.
    shown.clear();
    record.appearLevels = {20, 25};
    record.orderIndex = 1;
    // Over the limit, so a balloon can show only if the new day sets the count back first.
    record.watchNum = limit + 1;
    TestClock().Advance(86400);
    Play(20);
    // The index must have gone back to 0 as well. The new order 0, 1, 1, 0 has kind 0 there, and
    // showing it moves the index to 1 and the count to 1; starting from the old index 1 would have
    // met kind 1.
    EXPECT_THAT(shown, ElementsAre(0));
    EXPECT_THAT(record.curOrderList, ElementsAre(0, 1, 1, 0));
    EXPECT_EQ(record.orderIndex, 1);
    EXPECT_EQ(record.watchNum, 1);
}

} // namespace
