/*
 * Drives the match-3 level dialogs through a simulated game and checks what they show, log and
 * send. A test fills the config tables, pushes a dialog on the world's stack, calls its Init,
 * presses buttons or calls its handlers, and lets game time pass before checking the result. The
 * outcome is mostly read from events on the world's bus, which listeners copy into vectors or
 * counters, and from the dialog stack. Order matters: rows and listeners have to be in place
 * before the step that uses them, and many effects appear only after frames have run.
 */
#include "app/context/LaunchIntent.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Sharing.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "match3/dialogs/ZM3ContinueBaseDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/dialogs/ZM3GameRestartDialog.h"
#include "match3/dialogs/ZM3StartBaseDialog.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "match3/session/ZEraseGameLogic.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZM3UserData.h"
#include "schema/tables/Match3.h"
#include "support/ClassicDialogWorld.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using testing::ElementsAre;

// Shared base of the tests. Its two listeners record every level start and every tip, so a test
// can check that something did not happen by finding the vector empty.
class ZM3LevelDialogsTest : public testing::Test {
protected:
    // The listeners are registered before any time passes, and they copy plain values out of the
    // event, so the records stay valid after the event itself has gone.
    ZM3LevelDialogsTest() {
        world.bus->Listen<GameEvents::ErasePlayLevel>(
            {Unowned, [this](GameEvents::ErasePlayLevel* play) {
                 // Only the number of pages is kept, which is enough to tell whether an intro page
                 // was included or left out.
                 plays.push_back({play->levelId, play->eraseMapDatas.size(), play->usedItems});
             }});
        world.bus->Listen<GameEvents::PromptShowTip>(
            {Unowned, [this](GameEvents::PromptShowTip* tip) { tips.push_back(tip->text); }});
        // Play presses within the game's first seconds are taken as one with the press that opened the level.
        RunSeconds(4);
    }

    // Builds the state of a running level with id 7 and a single page holding the given goals. The
    // map extra data is null here, so a test that needs it has to build its own runtime data.
    Ref<ZEraseRuntimeData> Runtime(std::vector<ZEraseMapData::Target> targets, ZMapMode mode = ZMapMode::MOVE) {
        return MakeRef<ZEraseRuntimeData>(7, std::vector{ClassicDialogWorld::Page(mode, std::move(targets))},
                                          std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
    }
    // A level row of the given pages, as the only row of the level table.
    static void LevelRow(int32_t id, std::string mainPage, std::vector<std::string> intros = {}) {
        auto row = MakeRef<Config::M3LevelConfig::Row>();
        row->Id = id;
        row->LevelFile = std::move(mainPage);
        row->TutorialLevelFile = std::move(intros);
        // The table is replaced and not added to, so a later call drops the earlier row and a
        // lookup of any other id finds nothing.
        UseRows<Config::M3LevelConfig>({row});
    }

    // One recorded ErasePlayLevel event.
    struct Play {
        int levelId;
        size_t pages;
        std::vector<std::string> boosters;
    };
    ClassicDialogWorld world;
    // Filled over the whole test. Tests that loop over cases clear both vectors at the start of
    // each round, or the counts would add up across rounds.
    std::vector<Play> plays;
    std::vector<std::string> tips;
};

// The row names one intro page, one empty intro and a main page, so two pages are expected to
// load, and both must reach the start event.
TEST_F(ZM3LevelDialogsTest, ThePreGameDialogSumsTheGoalsOfAllPagesAndStartsOnce) {
    LevelRow(3, "levels/m3/level_3", {"levels/m3/level_1", ""});
    const auto dialog = world.Push<ZM3PregameDialog>(ZM3PregameDialog::dialogName);
    ASSERT_TRUE(dialog);
    dialog->Init(3);
    RunSeconds(1);
    EXPECT_EQ(dialog->title->text, "Level 3");
    ASSERT_EQ(dialog->eraseMapDatas().size(), 2u) << "the empty intro name is skipped";
    // The goal is chosen from the first loaded page and then summed by name over all pages, so the
    // test does not depend on the counts in the level files. If that goal asked for 3 on one page
    // and 5 on the other, the first slot would have to read 8.
    const std::string first = dialog->eraseMapDatas().front()->targets.at(0).name;
    int32_t summed = 0;
    for (const auto& page : dialog->eraseMapDatas())
        for (const auto& target : page->targets)
            if (target.name == first)
                summed += target.count;
    EXPECT_EQ(dialog->targets[0].num->text, std::to_string(summed));
    EXPECT_EQ(dialog->boosterItems().size(), 3u) << "one slot per pre-game booster";
    // No frame runs between the two calls, so the second arrives before the dialog has had time to
    // close. Only one start may come of them.
    dialog->Play();
    dialog->Play();
    RunSeconds(1);
    // Fatal on failure, because the next lines index the first element.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].levelId, 3);
    EXPECT_EQ(plays[0].pages, 2u);
    EXPECT_TRUE(world.Stack().empty());
}

TEST_F(ZM3LevelDialogsTest, ALevelWithoutItsRowOrMainPageIsNotStarted) {
    struct Case {
        const char* name;
        std::string mainPage;
        std::vector<std::string> intros;
        // The id given to Init. The table always holds row 5, so asking for 99 produces the case
        // without a row.
        int32_t asked;
        // Serves as two expectations: how many pages load and how many times the level starts.
        // This works because no case loads more than one page. With a missing intro the value is
        // 1: the main page alone is loaded, the level starts once and no tip is shown.
        size_t pages;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"no level row", "levels/m3/level_1", {}, 99, 0, "can't find m3 level: 99"},
        {"missing main page", "levels/m3/no_such_page", {}, 5, 0, "levels/m3/no_such_page.txt is missing"},
        {"missing intro page", "levels/m3/level_2", {"levels/m3/gone"}, 5, 1, "levels/m3/gone.txt is missing"},
    };
    for (const Case& c : cases) {
        LevelRow(5, c.mainPage, c.intros);
        plays.clear();
        tips.clear();
        // Created before Init so that the messages logged while the pages load are captured, and
        // created anew for each case so that one case cannot pass on another's message.
        LogCapture log;
        const auto dialog = world.Push<ZM3PregameDialog>(ZM3PregameDialog::dialogName);
        ASSERT_TRUE(dialog);
        dialog->Init(c.asked);
        EXPECT_EQ(dialog->eraseMapDatas().size(), c.pages) << c.name;
        EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr(c.logged))) << c.name;
        dialog->Play();
        RunSeconds(4);
        EXPECT_EQ(plays.size(), c.pages) << c.name;
        EXPECT_EQ(tips.size(), c.pages == 0 ? 1u : 0u) << c.name << ": the player is told why nothing starts";
        EXPECT_TRUE(world.Stack().empty()) << c.name;
    }
}

// Each damaged page is tried as the main page, where the level must be refused with a tip, and as
// an intro page, where the level must start without it. Six pages in two roles give twelve rounds.
TEST_F(ZM3LevelDialogsTest, ALevelWhosePageNoBoardCanBeBuiltFromIsRefusedBeforeItStarts) {
    // Downloaded pages that read as JSON but hold no whole board, in a bundle of their own.
    struct Spoilt {
        // Also the file name of the page, so it has to be unique and usable in a path.
        const char* name;
        std::function<void(ZEraseMapData&)> spoil;
    };
    // Each entry changes one thing on an otherwise usable page. For example, "bad_creator" gives a
    // position whose third value is 4 on a page with one creator, while "twice_generated" lists
    // the same position twice with the value 0.
    const std::vector<Spoilt> spoilt = {
        {"short", [](ZEraseMapData& page) { page.layers.at(0).elements.resize(5); }},
        {"no_object", [](ZEraseMapData& page) { page.layers.at(0).layer = "SAND"; }},
        {"bad_creator", [](ZEraseMapData& page) { page.genPositions = {{0, 2, 4}}; }},
        {"twice_generated", [](ZEraseMapData& page) { page.genPositions = {{0, 2, 0}, {0, 2, 0}}; }},
        {"twice_wormhole",
         [](ZEraseMapData& page) {
             // Both pairs begin at (0, 2) and differ only in their second coordinate.
             page.wormHole = {{ZCoordinate(0, 2), ZCoordinate(0, 0)}, {ZCoordinate(0, 2), ZCoordinate(1, 0)}};
         }},
        {"unknown_goal", [](ZEraseMapData& page) { page.targets = {{"NORMAL_Q", 3}}; }},
    };
    // Declared at test scope because the pages written below are still read from the mounted
    // bundle in the second loop.
    TempFolder temp;
    const std::filesystem::path folder = temp.Path() / "pages";
    // The folders mirror the content paths: the level name "levels/spoilt/short" is read from
    // assets/arts/levels/spoilt/short.txt inside the bundle.
    std::filesystem::create_directories(folder / "assets/arts/levels/spoilt");
    for (const Spoilt& each : spoilt) {
        auto page = ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 3}});
        // Set before the page is spoilt, so that a changed page differs from a usable one only by
        // its own entry.
        page->creators = {Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}})};
        each.spoil(*page);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // well before the bundle is mounted.
        std::ofstream(folder / "assets/arts/levels/spoilt" / (std::string(each.name) + ".txt")) << page->ToJson();
    }
    ASSERT_TRUE(Service<ContentLibrary>().MountBundle(folder, "SpoiltPages"));
    for (const Spoilt& each : spoilt) {
        for (const bool intro : {false, true}) {
            const std::string file = std::string("levels/spoilt/") + each.name;
            if (intro)
                LevelRow(5, "levels/m3/level_2", {file});
            else
                LevelRow(5, file);
            plays.clear();
            tips.clear();
            LogCapture log;
            const auto dialog = world.Push<ZM3PregameDialog>(ZM3PregameDialog::dialogName);
            ASSERT_TRUE(dialog);
            dialog->Init(5);
            // Looks among the errors in particular, not just the captured lines: a page that
            // exists but cannot be used has to be reported as an error.
            EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr(file + ".txt cannot be read")))
                << each.name << (intro ? " as an intro page" : "");
            dialog->Play();
            RunSeconds(4);
            if (intro) {
                ASSERT_EQ(plays.size(), 1u) << each.name << ": a spoilt intro page is left out as a missing one is";
                EXPECT_EQ(plays[0].pages, 1u) << each.name;
            } else {
                EXPECT_TRUE(plays.empty()) << each.name << ": nothing is spent on a level that cannot be built";
                EXPECT_EQ(tips.size(), 1u) << each.name;
            }
            EXPECT_TRUE(world.Stack().empty()) << each.name;
        }
    }
}

TEST_F(ZM3LevelDialogsTest, AContinueIsBoughtAfterTheDialogHasClosed) {
    // All three listeners write to one vector, so the order between different kinds of event can
    // be checked, which separate counters could not show.
    std::vector<std::string> sent;
    world.bus->Listen<GameEvents::AddMoveOrTime>({Unowned, [&] { sent.push_back("add"); }});
    world.bus->Listen<GameEvents::PurchaseContinue>({Unowned, [&] { sent.push_back("purchase"); }});
    world.bus->Listen<GameEvents::ZGB_SendBoosterUseBi>(
        {Unowned, [&](GameEvents::ZGB_SendBoosterUseBi* report) { sent.push_back(report->itemType); }});
    // The coin goal starts at zero and is raised by 4 on the next line, which the second slot
    // shows as 40, while the ordinary goal is shown as progress, "0/3".
    const auto runtime = Runtime({{"NORMAL_A", 3}, {"COIN", 0}});
    runtime->goal().IncreaseTarget(ZLvTarget::COIN, 4);
    const auto dialog = world.Push<ZM3GameContinueDialog>(ZM3GameContinueDialog::dialogName);
    ASSERT_TRUE(dialog);
    std::vector<bool> answers;
    dialog->Init(runtime, {Unowned, [&](bool answer) { answers.push_back(answer); }});
    RunSeconds(1);
    EXPECT_EQ(dialog->title->text, "Out of moves!");
    EXPECT_EQ(dialog->costGem->text, "9");
    EXPECT_EQ(dialog->targets[0].num->text, "0/3");
    EXPECT_EQ(dialog->targets[1].num->text, "40") << "coins are shown in tens";
    EXPECT_FALSE(dialog->targets[2].root->IsActiveSelf());
    // Two presses without a frame between them. The use report goes out at once and only once,
    // while the other two events have to wait until time passes.
    ClassicDialogWorld::Press(*dialog, "panel/buy");
    ClassicDialogWorld::Press(*dialog, "panel/buy");
    EXPECT_THAT(sent, ElementsAre("continue1")) << "the purchase applies once the dialog has gone";
    RunSeconds(1);
    EXPECT_THAT(sent, ElementsAre("continue1", "add", "purchase"));
    // The continue is counted once in the runtime data, and its gem cost equals the 9 shown on the
    // label.
    EXPECT_EQ(runtime->ContinueTimes(), 1);
    EXPECT_EQ(runtime->gemCost(), 9);
    // The callback given to Init stays silent on a purchase. In these tests it is heard from only
    // when the player gives up.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(world.gemRequests.size(), 1u);
}

// Whatever stops the sale, three things must hold: no gems are requested, no continue is counted,
// and the dialog stays open until it is closed by hand.
TEST_F(ZM3LevelDialogsTest, AContinueThatTheRulesWouldNotApplyChargesNothingAndTheLevelCanStillEnd) {
    // Replies to the end-of-game query at once, as no game logic is created in this test. Closing
    // the dialog is then expected to yield a single false.
    world.bus->Listen<GameEvents::EraseTryEndGame>(
        {Unowned, [](GameEvents::EraseTryEndGame* query) { query->callback(false); }});
    struct Case {
        const char* name;
        ZMapMode mode;
        // Moves and seconds are set separately, so a case can spoil the one its mode sells and
        // leave the other usable. The first case offers 0 moves beside 30 seconds, which shows
        // that the seconds do not make a move page sellable.
        int32_t steps;
        int32_t seconds;
        bool hasSettings;
        const char* dialog;
    };
    const std::vector<Case> cases = {
        {"a move page without moves to sell", ZMapMode::MOVE, 0, 30, true, ZM3GameContinueDialog::dialogName},
        {"a time page with negative seconds", ZMapMode::TIME, 5, -10, true, ZM3GameContinueDialog::dialogName},
        {"a page that counts neither", ZMapMode::TILE, 5, 30, true, ZM3GameContinueDialog::dialogName},
        {"no game settings", ZMapMode::MOVE, 5, 30, false, ZM3GameContinueDialog::dialogName},
        {"a coin page without seconds to sell", ZMapMode::TIME, 5, 0, true, ZGameGoldLevelAddTimeDialog::dialogName},
    };
    // Fetched before the loop, because UseRows replaces the table in every round.
    const auto shipped = Config::Table<Config::GameConfig>::FindBy_Id(1);
    ASSERT_TRUE(shipped);
    for (const Case& c : cases) {
        // A copy, so that each case starts from the shipped values and changes only the two
        // amounts.
        auto settings = MakeRef<Config::GameConfig::Row>(*shipped);
        settings->M3BuyStepNum = c.steps;
        settings->M3BuyTimeNum = c.seconds;
        UseRows<Config::GameConfig>(c.hasSettings ? std::vector{settings}
                                                  : std::vector<Ref<Config::GameConfig::Row>>{});
        world.gemRequests.clear();
        const auto runtime = Runtime({{"NORMAL_A", 3}}, c.mode);
        // Pushed by its base type, since the cases name two different dialogs.
        const auto dialog = world.Push<ZM3ContinueBaseDialog>(c.dialog);
        ASSERT_TRUE(dialog) << c.name;
        std::vector<bool> answers;
        dialog->Init(runtime, {Unowned, [&](bool answer) { answers.push_back(answer); }});
        RunSeconds(1);
        // The purchase is tried through the button and then by calling the handler directly, so
        // the refusal must hold on both ways in.
        ClassicDialogWorld::Press(*dialog, "panel/buy");
        dialog->OnPurchase();
        RunSeconds(1);
        EXPECT_TRUE(world.gemRequests.empty()) << c.name << ": no gems are asked for";
        EXPECT_EQ(runtime->ContinueTimes(), 0) << c.name;
        ASSERT_EQ(world.Stack().size(), 1u) << c.name << ": the offer stays, so that the player can give up";
        dialog->OnClose();
        RunSeconds(1);
        EXPECT_THAT(answers, ElementsAre(false)) << c.name;
        EXPECT_TRUE(world.Stack().empty()) << c.name;
    }
}

TEST_F(ZM3LevelDialogsTest, GivingUpAsksTheRulesToEndTheLevel) {
    world.bus->Listen<GameEvents::EraseTryEndGame>(
        {Unowned, [](GameEvents::EraseTryEndGame* query) { query->callback(false); }});
    // Five goals, more than the dialog has slots for. The test then checks that the fourth slot,
    // index 3, is still in use.
    const auto runtime =
        Runtime({{"NORMAL_A", 3}, {"NORMAL_B", 1}, {"NORMAL_C", 1}, {"NORMAL_D", 1}, {"NORMAL_E", 1}}, ZMapMode::TIME);
    const auto dialog = world.Push<ZM3GameContinueDialog>(ZM3GameContinueDialog::dialogName);
    ASSERT_TRUE(dialog);
    std::vector<bool> answers;
    dialog->Init(runtime, {Unowned, [&](bool answer) { answers.push_back(answer); }});
    // Checked without running a frame, so Init itself has to set the title and choose between the
    // time and move displays.
    EXPECT_EQ(dialog->title->text, "Out of time!");
    EXPECT_TRUE(dialog->time->IsActiveSelf());
    EXPECT_FALSE(dialog->move->IsActiveSelf());
    EXPECT_TRUE(dialog->targets[3].root->IsActiveSelf()) << "more goals than slots fill the slots";
    // The second close comes before the first has finished. The callback must still be called only
    // once, as it reports the end of the level.
    dialog->OnClose();
    dialog->OnClose();
    RunSeconds(1);
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_TRUE(world.Stack().empty());
}

TEST_F(ZM3LevelDialogsTest, TheRestartDialogStartsTheLevelAgainOnlyOnce) {
    LevelRow(4, "levels/m3/level_4");
    int ended = 0;
    world.bus->Listen<GameEvents::EraseEndGame>({Unowned, [&] { ++ended; }});
    const auto dialog = world.Push<ZM3GameRestartDialog>(ZM3GameRestartDialog::dialogName);
    ASSERT_TRUE(dialog);
    dialog->Init(4);
    RunSeconds(1);
    EXPECT_EQ(dialog->power->text, "-1");
    // No time passes before the checks, so the running level must be ended and the new one started
    // within the first call, and the second call must do neither.
    dialog->Play();
    dialog->Play();
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].levelId, 4);
}

TEST_F(ZM3LevelDialogsTest, LeavingFromTheRestartDialogEndsTheLevelBeforeGoingHome) {
    LevelRow(4, "levels/m3/level_4");
    // Holds both events in the order they were sent: the level has to end before the game goes
    // home.
    std::vector<std::string> sent;
    world.bus->Listen<GameEvents::EraseEndGame>({Unowned, [&] { sent.push_back("end"); }});
    world.bus->Listen<GameEvents::GameToHome>({Unowned, [&] { sent.push_back("home"); }});
    const auto dialog = world.Push<ZM3GameRestartDialog>(ZM3GameRestartDialog::dialogName);
    dialog->Init(4);
    ClassicDialogWorld::Press(*dialog, "panel/close");
    RunSeconds(1);
    EXPECT_THAT(sent, ElementsAre("end", "home"));
    EXPECT_TRUE(plays.empty());
}

// Adds a helper that opens the level-complete dialog and a counter of how often its closing
// callback ran.
class LevelComplete : public ZM3LevelDialogsTest {
protected:
    // Opens the dialog for level 7 with 46 coins, which the tests find on the coin label. The
    // check is non-fatal because gtest's fatal assertions can be used only in functions that
    // return void.
    Handle<ZM3GameLevelCompleteDialog> Open() {
        const auto dialog = world.Push<ZM3GameLevelCompleteDialog>(ZM3GameLevelCompleteDialog::dialogName);
        EXPECT_TRUE(dialog);
        dialog->Init(Runtime({{"NORMAL_A", 3}}), 46, 0, {Unowned, [this] { ++closed; }});
        return dialog;
    }
    // Raised by the callback passed in Open. A test that opens the dialog more than once resets it
    // between rounds.
    int closed = 0;
};

// Nothing in this test listens for TryRateIt, so neither of its callbacks is ever called. The
// dialog must still close by itself and not wait for an answer.
TEST_F(LevelComplete, ClosesOnContinueWhenNoRatingPromptAnswers) {
    const auto dialog = Open();
    EXPECT_EQ(dialog->coinLabel->text, "46");
    dialog->OnContinue();
    EXPECT_FALSE(dialog->continueTaped()) << "ignored until the opening clip has played";
    RunSeconds(1);
    EXPECT_TRUE(dialog->shareChecked());
    // The dialog's own opening clip does not leave the window stuck at the size its opening pop starts from.
    EXPECT_EQ(dialog->GetObject()->Find("panel")->localScale, Vec3(1));
    // The opening clip has played, so the first call counts. The second must not run the closing
    // callback again.
    dialog->OnContinue();
    dialog->OnContinue();
    RunSeconds(3);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(world.Stack().empty());
}

TEST_F(LevelComplete, ARatingPromptThatAnswersDecidesOnTheAdvert) {
    std::vector<std::string> adverts;
    world.bus->Listen<GameEvents::ZGA_ShowInterstitial>(
        {Unowned, [&](GameEvents::ZGA_ShowInterstitial* advert) { adverts.push_back(advert->adSlot); }});
    // Agreeing to rate calls onSuccess and must bring no advert, while declining calls onFail and
    // must bring exactly one.
    for (const bool agreed : {true, false}) {
        adverts.clear();
        closed = 0;
        const auto listener = world.bus->Listen<GameEvents::TryRateIt>(
            {Unowned, [agreed](GameEvents::TryRateIt* ask) { agreed ? ask->onSuccess() : ask->onFail(); }});
        const auto dialog = Open();
        RunSeconds(1);
        dialog->OnContinue();
        RunSeconds(4);
        // Without this the listener of the first round would still be there in the second, and
        // both callbacks would be called for one question.
        world.bus->RemoveListener(listener);
        EXPECT_EQ(closed, 1) << agreed;
        EXPECT_EQ(adverts.size(), agreed ? 0u : 1u) << agreed;
    }
}

TEST_F(LevelComplete, AWonLevelTellsItsDialogHowManyTriesFailedBeforeIt) {
    // The component that turns the finish event into the level-complete dialog, so it must exist
    // before the event is sent.
    const Handle<ZEraseGameLogic> logic = SceneObject::Create("ZEraseGameLogic")->AddComponent<ZEraseGameLogic>();
    std::vector<int32_t> failedTimes;
    world.bus->Listen<GameEvents::ShareTryM3Win>(
        {Unowned, [&failedTimes](GameEvents::ShareTryM3Win* share) { failedTimes.push_back(share->failedTimes); }});
    // Each try is counted as it starts: two that failed, and the one that wins.
    ZM3UserData& record = *ZM3UserData::Current();
    record.StartLevel(7);
    // Three tries are counted, and the winning one is taken off: 3 - 1 = 2 failed tries reach the
    // dialog.
    for (int i = 0; i < 3; ++i)
        record.IncreaseLevelFail(7);
    // The same page goes into the page list and into the extra data, so both describe one board.
    const auto page = ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 3}});
    world.bus->Send(GameEvents::EraseGameFinish::Create(
        MakeRef<ZEraseRuntimeData>(7, std::vector{page}, std::vector<std::string>{}, MakeRef<ZEraseMapExtraData>(page),
                                   ZGameMode::NORMAL),
        true));
    RunSeconds(1);
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Level_Complete_Dialog"));
    EXPECT_THAT(failedTimes, ElementsAre(2));
    // The counter is zero afterwards, so the number of failed tries has to be taken before the
    // record is cleared.
    EXPECT_EQ(record.GetPlayCount(7), 0) << "the won level's counters are cleared all the same";
}

TEST_F(ZM3LevelDialogsTest, WithoutASessionTheSuccessCountAddsTheCoinsOfSpecialsAtOnce) {
    const auto success = world.Push<ZM3GameSuccessDialog>(ZM3GameSuccessDialog::dialogName);
    ASSERT_TRUE(success);
    // Null means that no level is running, so the coins can come only from the event sent below.
    success->Init(nullptr);
    RunFrames(1);
    world.bus->Send(GameEvents::EraseMagicExplore::Create(
        MakeRef<ZEraseElement>(ZElementName::BOMB, ZCellShape::CENTER, ZElementLayer::OBJECT)));
    const int32_t bombCoins = ZEraseDefine::MagicToCoin(ZElementName::BOMB);
    // Guards the checks that follow: if a bomb were worth nothing, a total of zero would pass
    // without any coins having been added.
    ASSERT_GT(bombCoins, 0);
    EXPECT_EQ(success->totalCoin(), bombCoins);
    // No frame runs after the event, so the label must show the full amount at once and not count
    // up to it.
    EXPECT_EQ(success->coinLabel->text, std::to_string(bombCoins));
}

TEST_F(ZM3LevelDialogsTest, AClassicLaunchOpensThePreGameOnlyOnceTheWindowsThatGreetThePlayerAtHomeHaveClosed) {
    LevelRow(1, "levels/m3/level_1");
    // Sets the launch flag for the length of the test. The destructor also runs when a fatal
    // assertion returns early, so the flag on the shared service does not leak into later tests.
    struct ClassicLaunch {
        ClassicLaunch() { Service<LaunchIntent>().classicStart = true; }
        ~ClassicLaunch() { Service<LaunchIntent>().classicStart = false; }
    } launch;
    const Handle<ZEraseGameLogic> logic = SceneObject::Create("ZEraseGameLogic")->AddComponent<ZEraseGameLogic>();
    // A greeting window over the home screen, as the monthly sign-in comes on signing in.
    const Handle<ZGameDialogBase> greeting = world.Push<ZGameDialogBase>("Common_Message_text_Dialog");
    ASSERT_TRUE(greeting);
    // The arrival home is announced once, while the greeting is open. The pre-game therefore has
    // to be remembered and opened later, since no second event follows when the greeting closes.
    world.bus->Send(GameEvents::ToHomeFinished::Create(ToHomeType::LoginToHome));
    RunSeconds(1);
    EXPECT_THAT(world.Stack(), ElementsAre("Common_Message_text_Dialog")) << "the pre-game came over the greeting";
    world.ui->PopDialog(greeting);
    RunSeconds(1);
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Start_Dialog"));
    // Once: the pre-game, closed, is not asked for again until the next arrival home.
    world.ui->ClearDialogs();
    RunSeconds(1);
    EXPECT_TRUE(world.Stack().empty());
}

} // namespace
