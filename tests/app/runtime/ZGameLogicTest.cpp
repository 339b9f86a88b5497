/*
 * Wakes a ZGameLogic on a scene object, steers it mostly with events sent through ZEventManager,
 * and reads the effect where it lands: the frame-rate cap, the dialog stack, a query's answers,
 * the stored reset day or the quit request. The fixture builds the managers, and each of its tests
 * calls Start to initialise the settings and then add the logic. The quit test builds a smaller
 * world of its own and watches through a script hook.
 */
#include "app/runtime/ZGameLogic.h"

#include "analytics/ZNotificationLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "platform/base/Application.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/windows/ZCommonMessageDialog.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class GameLogic : public testing::Test {
protected:
    GameLogic() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // Tests begin signed out; the offline query test switches this itself.
        runtime->SetHasLoggedIn(false);
    }

    // The settings define their properties first, as the start-up sequence does before the logics wake.
    Handle<ZGameLogic> Start(bool highQuality = true) {
        // Written before Init, so that the settings begin with the chosen quality. A stored 0
        // leads to the 30 frames expected in the first test.
        Service<Settings>().SetInt(ZGameSettings::KEY_HIGH_QUALITY, highQuality ? 1 : 0);
        ZGameSettings::Instance()->Init();
        return SceneObject::Create("logic")->AddComponent<ZGameLogic>();
    }
    static int FrameRate() { return Service<Application>().frameRateCap; }
    // The top dialog as a message dialog, or an empty handle when no dialog is open.
    Handle<ZCommonMessageDialog> Notice() const { return dialogs->GetTop().As<ZCommonMessageDialog>(); }

    // Members are built in this order and destroyed in reverse, so the player data is there before
    // the managers and outlasts them.
    PlayerDataWorld world;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZGameRuntime> runtime = SceneObject::Create("runtime")->AddComponent<ZGameRuntime>();
    Handle<ZUIManager> dialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
};

TEST_F(GameLogic, LevelsRunAtSixtyFramesHomeAtThirtyAndTheQualitySwitchChoosesBetween) {
    const LogCapture log;
    Start(false);
    EXPECT_EQ(FrameRate(), 30) << "the quality setting answers the logic as it subscribes";
    ZGameSettings::Instance()->highQualityEnabled(true);
    EXPECT_EQ(FrameRate(), 60);
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("[ Game Quality ]: frameRate=60")));

    // The quality switch has left the cap at 60, so each step has to change it: 30, 60, 30, 60,
    // 30. An event that did nothing would fail its check.
    const std::pair<std::function<void()>, int> steps[] = {
        {[&] { events->Send<GameEvents::GameStart>(); }, 30},
        {[&] { events->Send(GameEvents::Tile::TileStartGame::Create(12, false)); }, 60},
        {[&] { events->Send<GameEvents::GameToHome>(); }, 30},
        {[&] { events->Send<GameEvents::EraseStartGame>(); }, 60},
        {[&] { events->Send<GameEvents::GameToHome>(); }, 30},
    };
    for (const auto& [step, frameRate] : steps) {
        step();
        EXPECT_EQ(FrameRate(), frameRate);
    }
}

TEST_F(GameLogic, AnotherLoginClearsTheStackToHomeAndItsNoticeSignsInAgain) {
    Start();
    // Three dialogs are open before the conflict. The upper two must go and the notice comes on
    // top of the first, which gives a depth of 2, index 0 for the bottom one and -1 for a closed
    // one.
    const Handle<ZCommonMessageDialog> bottom = ZCommonMessageDialog::Show(false, {});
    const Handle<ZCommonMessageDialog> above = ZCommonMessageDialog::Show(false, {});
    ZCommonMessageDialog::Show(false, {});
    std::vector<std::string> sent;
    // Both listeners write to one list, so the order of the two events can be checked as well.
    const auto conflict = events->Listen<GameEvents::ProcessConflict>({Unowned, [&] { sent.push_back("conflict"); }});
    const auto login = events->Listen<GameEvents::StartLogin>({Unowned, [&] { sent.push_back("login"); }});

    events->Send<GameEvents::ShowUserConflict>();
    const Handle<ZCommonMessageDialog> notice = Notice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(dialogs->GetDialogDepth(), 2);
    EXPECT_EQ(dialogs->FindDialogIndex(bottom.Get()), 0) << "only the bottom dialog stays below the notice";
    EXPECT_EQ(dialogs->FindDialogIndex(above.Get()), -1);
    EXPECT_FALSE(notice->titleBar->IsActiveSelf());
    // The same notice must still be on top and nothing sent; the player gets on through its
    // button.
    dialogs->OnBackKey();
    EXPECT_EQ(Notice(), notice) << "the back key does not dismiss it";
    EXPECT_TRUE(sent.empty());

    notice->OnButtonOne();
    EXPECT_THAT(sent, ElementsAre("conflict", "login"));
}

TEST_F(GameLogic, TheOfflineQueryAnswersAtOnceWhenSignedInAndOtherwiseAfterTheNotice) {
    Start();
    std::vector<bool> answers;
    const auto ask = [&] {
        // The query carries its own callback. Each call is recorded, so a second answer to one
        // question would show in the list.
        events->Send(GameEvents::CheckUserOffline::Create({Unowned, [&](bool online) { answers.push_back(online); }}));
    };
    runtime->SetHasLoggedIn(true);
    ask();
    EXPECT_THAT(answers, ElementsAre(true));
    EXPECT_FALSE(Notice());

    runtime->SetHasLoggedIn(false);
    ask();
    EXPECT_THAT(answers, ElementsAre(true)) << "no answer before the player has read why";
    const Handle<ZCommonMessageDialog> notice = Notice();
    ASSERT_TRUE(notice);
    // The button delivers the answer that was held back, false for offline.
    notice->OnButtonOne();
    EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(GameLogic, TheDailyResetDayIsKeptWithThePlayerAndSurvivesARestart) {
    const Handle<ZGameLogic> logic = Start();
    // The stored day is not yet the current one, so the first call saves it and returns true. The
    // second call finds it saved and returns false.
    EXPECT_TRUE(logic->RefreshNormalDayChange());
    EXPECT_EQ(world.userData->lastRefreshNormalTime(), ZTimeUtils::TimeToDateInt(ZTimeUtils::GetNormalRefreshTime()));
    EXPECT_FALSE(logic->RefreshNormalDayChange());
    // Removes the first logic at once, so the new one can know the day only from the player data,
    // which the fixture keeps.
    logic->GetObject()->DestroyImmediately();
    EXPECT_FALSE(Start()->RefreshNormalDayChange()) << "a new start on the same day is not a new day";
}

// Quitting gives the notification planner its pause step first; a script that fills the empty step sees it.
TEST(ZGameLogic, QuittingGivesTheNotificationPlannerItsPauseStepBeforeTheGameEnds) {
    PlayerDataWorld world;
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<ZGameRuntime> runtime = SceneObject::Create("runtime")->AddComponent<ZGameRuntime>();
    // The planner is added inactive, and quitting has to reach its pause step all the same.
    runtime->AddLogicInactive<ZNotificationLogic>();
    SceneObject::Create("game")->AddComponent<ZGameLogic>();
    script::Environment env;
    // The argument is stored as text because table.concat, used for the failure message below,
    // does not accept booleans.
    env.DoString(R"(
        pauses = {}
        game.hook('ZNotificationLogic', 'OnApplicationPause', function(self, paused)
            table.insert(pauses, tostring(paused))
        end)
    )",
                 "=test");

    events->Send(GameEvents::GameQuit::Create());
    // Exactly one pause with true is expected; a second call or a false fails, and the message
    // lists what was recorded.
    env.DoString("assert(#pauses == 1 and pauses[1] == 'true', table.concat(pauses, ','))", "=test");
    // Quitting only sets a request here, so the test can go on and read it.
    EXPECT_TRUE(Service<Application>().IsQuitRequested());
}

} // namespace
