/*
 * Presses the buttons of the tester panel by label and checks what reaches the player data, the
 * event manager, the clipboard, the log and the window stack. CheatPanel supplies player data, an
 * event manager and the mask signals; CheatPanelWindows adds the installed content, tables, texts
 * and dialog manager for buttons that need them. Tests listen for events or signals first, then
 * load the panel and press, and run frames where the effect comes later. The TesterTools tests
 * stand outside the fixtures and show how ApplicationContext's IsWhite flag decides whether the
 * panel can be reached at all.
 */
#include "tools/cheat/ZCommonDebugDialog.h"

#include "analytics/FirebaseLogic.h"
#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "events/Daily.h"
#include "events/PlayerData.h"
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"
#include "legacy_dialogs/mail/MailRecords.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/OptionsPanel.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/script/ScriptEnvironment.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "tools/options/Options.h"
#include "tools/options/TesterOptions.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

// The player data world is a member, so it stands before the constructor body creates the event
// manager and is still there when the test body ends.
class CheatPanel : public testing::Test {
protected:
    CheatPanel() {
        SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
        ApplicationContext& context = ApplicationContext::Instance();
        // With this flag off, ZCommonDebugDialog::Load gives an empty handle, as
        // AnOrdinaryDeviceReachesNoPanel shows.
        context.IsWhite = true;
        // New signals start without listeners, so a callback that refers to the locals of another
        // test cannot be called from here.
        context.ChangeMaskVisible = MakeRef<ChangeMaskVisibleSignal>();
        context.ChangeMaskColorSignal = MakeRef<ChangeMaskColorSignal>();
    }

    PlayerDataWorld world;
};

TEST_F(CheatPanel, EveryButtonCanBePressedOnce) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ASSERT_TRUE(panel);
    panel->OnShow();
    // The count pins the whole list: adding or removing a button means changing this number.
    EXPECT_EQ(panel->ButtonLabels().size(), 76u);
    for (const std::string& label : panel->ButtonLabels()) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(panel->Press(label));
        RunFrames(1);
    }
    // Some buttons act later, such as the system mail button, whose fetch follows about a second
    // after the press; the wait lets that work run while the panel still stands.
    RunSeconds(2);
}

TEST_F(CheatPanel, TypedFieldsDriveTheirButtons) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    const int before = world.userData->GetLevel();
    // Nothing has been typed into field 1 yet, so the press must leave the level alone, just as it
    // must after a word instead of a number.
    panel->Press("设置当前等级");
    EXPECT_EQ(world.userData->GetLevel(), before);
    panel->TypeInto(1, "seven");
    panel->Press("设置当前等级");
    EXPECT_EQ(world.userData->GetLevel(), before);
    panel->TypeInto(1, "7");
    panel->Press("设置当前等级");
    EXPECT_EQ(world.userData->GetLevel(), 7);
    // The coin field keeps its last whole number.
    panel->TypeInto(2, "4321");
    panel->TypeInto(2, "lots");
    panel->Press("设置金币");
    EXPECT_EQ(world.userData->GetCoins(), 4321);
    panel->Press("金币钻石清0");
    EXPECT_EQ(world.userData->GetCoins(), 0);
    EXPECT_EQ(world.userData->GetGems(), 0);
}

TEST_F(CheatPanel, ThePushKeyGoesToTheClipboardAndIsMaskedInTheLog) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ZFirebaseData(world.userData).PushKey("secret-push-key-123");
    // The capture starts after the key is stored, so the last error belongs to the button press.
    LogCapture log;
    panel->Press("发送FBToken");
    EXPECT_EQ(Service<Input>().Clipboard(), "secret-push-key-123");
    ASSERT_FALSE(log.errors.empty());
    // The log may show the first four characters of the key, enough to tell keys apart, while the
    // clipboard gets it whole.
    EXPECT_THAT(log.errors.back(), HasSubstr("当前token>>>secr"));
    EXPECT_THAT(log.errors.back(), Not(HasSubstr("push-key")));
}

TEST_F(CheatPanel, AfterClearingTheListTheLastDialogAndMemoryComeBack) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    panel->OnShow();
    panel->Press("清除");
    // The text is empty right after the press; the standing lines are written again by the frames
    // that follow.
    EXPECT_EQ(panel->InfoText(), "");
    RunFrames(2);
    EXPECT_THAT(panel->InfoText(), HasSubstr("last dlg: "));
    EXPECT_THAT(panel->InfoText(), HasSubstr("memory: "));
}

// The panel over the shipped dialogs and tables.
class CheatPanelWindows : public CheatPanel {
protected:
    // The base constructor has already run, so player data and event manager exist here. EXPECT is
    // used because the ASSERT macros return from their function, which a constructor does not
    // allow.
    CheatPanelWindows() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        dialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    }

    Handle<ZUIManager> dialogs;
};

TEST_F(CheatPanelWindows, TheResourceButtonsGrantTheItemOfTheirKind) {
    struct Granted {
        int itemId;
        Common::ItemType type;
        int count;
    };
    std::vector<Granted> granted;
    const Handle<SceneObject> listener = SceneObject::Create("listener");
    ZEventManager::Instance()->Listen<GameEvents::UserAddItemWithAnim>(
        {listener.Get(),
         [&](GameEvents::UserAddItemWithAnim* add) { granted.push_back({add->itemId, add->itemType, add->count}); }});
    // Spending one energy first leaves room below the starting amount for the single unit the
    // energy button grants.
    world.userData->ZEnergyData->DecreaseEnergy(1);
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    const struct {
        const char* button;
        Common::ItemType type;
        int count;
    } cases[] = {{"加金币", Common::ItemType::coin, 100000},
                 {"减金币", Common::ItemType::coin, -100000},
                 {"加钻石", Common::ItemType::gem, 10000},
                 {"减钻石", Common::ItemType::gem, -10000},
                 {"加能量", Common::ItemType::energy, 1}};
    for (const auto& grant : cases) {
        SCOPED_TRACE(grant.button);
        // Emptying the list lets the size check below prove that this one press sent exactly one
        // event.
        granted.clear();
        panel->Press(grant.button);
        ASSERT_EQ(granted.size(), 1u);
        // The player data grants by item row: the row named must be one of the button's kind.
        const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(granted[0].itemId);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Type, grant.type);
        EXPECT_EQ(granted[0].type, grant.type);
        // Taking away uses the same event as giving, with a negative count, such as -100000 coins.
        EXPECT_EQ(granted[0].count, grant.count);
    }
}

TEST_F(CheatPanelWindows, TheMailButtonSendsTwoSystemMailsToThePlayerAndFetchesASecondLater) {
    struct Sent {
        Ref<ZJson::MailContent> mailContent;
        std::string to;
    };
    std::vector<Sent> sent;
    int fetched = 0;
    const Handle<SceneObject> listener = SceneObject::Create("listener");
    ZEventManager::Instance()->Listen<GameEvents::MailSend>(
        {listener.Get(), [&](GameEvents::MailSend* mail) { sent.push_back({mail->mailContent, mail->to}); }});
    // The fetch has its own event and counter, so the test can tell sending, which is immediate,
    // from fetching, which is delayed.
    ZEventManager::Instance()->Listen<GameEvents::MailFetchFromServer>({listener.Get(), [&]() { ++fetched; }});
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    panel->Press("发系统邮件");
    // No frame has run since the press, so both mails must have been sent within it.
    ASSERT_EQ(sent.size(), 2u);
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sent[i].to, world.userData->GetUserId());
        ASSERT_TRUE(sent[i].mailContent && sent[i].mailContent->data);
        EXPECT_EQ(sent[i].mailContent->type, "system");
        EXPECT_EQ(sent[i].mailContent->title_id, "system title {0}");
        // Both mails share one title text and differ in the parameter for its {0}: 1 in the first,
        // 2 in the second. Comparing parsed JSON keeps spacing out of the check.
        EXPECT_EQ(sent[i].mailContent->title_params, Json::parse(i == 0 ? R"({"p":[1]})" : R"({"p":[2]})"));
    }
    EXPECT_EQ(sent[0].mailContent->message, "System message");
    std::vector<std::pair<int, int>> rewards;
    for (const auto& reward : sent[0].mailContent->data->rewards)
        rewards.emplace_back(reward->itemId, reward->itemCount);
    EXPECT_THAT(rewards, testing::ElementsAre(std::pair{1, 100}, std::pair{2, 200}, std::pair{3, 300}));
    // The second mail still carries a data object, checked in the loop above, but its reward list
    // is empty.
    EXPECT_TRUE(sent[1].mailContent->data->rewards.empty());
    // The two waits bracket the delay: nothing after 0.5 seconds, one fetch after 1.1 seconds in
    // total.
    RunSeconds(0.5);
    EXPECT_EQ(fetched, 0);
    RunSeconds(0.6);
    EXPECT_EQ(fetched, 1);
}

TEST_F(CheatPanelWindows, TheNewRoomButtonsOpenTheWindowForTheirRoom) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    for (const auto& [label, room] : {std::pair{"解锁新房间2", 2}, std::pair{"解锁新房间3", 3}}) {
        SCOPED_TRACE(label);
        panel->Press(label);
        RunFrames(2);
        // The window must be of the room type and on top of the stack, and it carries the number
        // of the room its button named.
        const Handle<ZMainNewRoomDialog> window = dialogs->GetTop().As<ZMainNewRoomDialog>();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->roomId(), room);
        // The first room's window is cleared away, so that the second pass cannot find it on top.
        dialogs->ClearDialogs();
        RunFrames(2);
    }
}

// While the panel is open a clear mask lies over the game, so that a tap beside the panel reaches nothing under it.
TEST_F(CheatPanel, TheOpenPanelHoldsAClearMaskOverTheGame) {
    // Both listeners write into one list, which therefore also records the order in which the two
    // signals fire.
    std::vector<std::string> mask;
    ApplicationContext& context = ApplicationContext::Instance();
    context.ChangeMaskVisible->AddListener(
        {Unowned, [&](bool show, bool) { mask.push_back(show ? "shown" : "hidden"); }});
    context.ChangeMaskColorSignal->AddListener({Unowned, [&](Color color, bool wasOpen) {
                                                    EXPECT_EQ(color.a, 0);
                                                    mask.push_back(wasOpen ? "was open" : "was closed");
                                                }});
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(mask.empty());
    // OnShow works as a switch: the first call opens the panel and the second closes it. Each time
    // the visibility signal comes before the colour signal, whose flag tells whether the panel was
    // open before the call.
    panel->OnShow();
    panel->OnShow();
    EXPECT_THAT(mask, testing::ElementsAre("shown", "was closed", "hidden", "was open"));
}

TEST_F(CheatPanel, TheInformationListGivesTheRenderersLargestTexture) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ASSERT_TRUE(panel);
    // The line break closes the number, so a longer value that merely begins with the same digits
    // does not match.
    EXPECT_THAT(panel->InfoText(),
                HasSubstr("max texture size: " + std::to_string(Service<Renderer>().MaxTextureSize()) + "\n"));
}

// A script that patches the panel's log hook hears every message of the application, with its kind, and a message
// that the patch writes itself does not come back to it.
TEST_F(CheatPanel, TheLogHookHearsEveryMessageWhileThePanelStands) {
    // The hook is set before the panel is loaded, and the list is emptied after loading so that
    // messages from the start do not count.
    script::Environment env;
    env.DoString(R"(
        heard = {}
        game.hook('ZCommonDebugDialog', 'HandleException', function(self, condition, stackTrace, kind)
            table.insert(heard, condition .. '|' .. kind)
            game.log('echo')
        end)
    )",
                 "=test");
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ASSERT_TRUE(panel);
    env.DoString("heard = {}", "=test");
    Log::Warning("a warning");
    Log::Error("an error");
    Log::Info("a line");
    // The kinds arrive as numbers: 2 for a warning, 0 for an error, 3 for information. The echo
    // that the hook logs three times must be missing from the list.
    env.DoString(R"(assert(table.concat(heard, ',') == 'a warning|2,an error|0,a line|3', table.concat(heard, ',')))",
                 "=test");
    panel->GetObject()->Destroy();
    // A frame is run after Destroy so that the removal has taken effect before the next message is
    // logged.
    RunFrames(1);
    env.DoString("heard = {}", "=test");
    Log::Info("after the panel");
    env.DoString("assert(#heard == 0)", "=test");
}

// The coordinates are followed by a line break in both cases; a blocked cell adds the lock sign on
// the second line.
TEST(CheatPanelLabel, ABlockedCellShowsItsLock) {
    EXPECT_EQ(DebugView::LabelOf(3, 5, true), "3,5\n锁");
    EXPECT_EQ(DebugView::LabelOf(3, 5, false), "3,5\n");
}

TEST(TesterTools, AnOrdinaryDeviceReachesNoPanel) {
    SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
    ApplicationContext::Instance().IsWhite = false;
    // The true passed to both startup calls does not open the panel by itself: with IsWhite off,
    // the gesture, the options panel and the dialog all stay out of reach.
    TesterOptions::AtStartup(true);
    EXPECT_FALSE(Service<OptionsPanel>().OpeningGesture());
    EXPECT_FALSE(Service<OptionsPanel>().IsOpen());
    EXPECT_FALSE(ZCommonDebugDialog::Load());
    TesterOptions::AtLoadingFinished(true);
    EXPECT_FALSE(FindComponent<ZCommonDebugDialog>());
}

TEST(TesterTools, ATestersDeviceOpensThePanelWithTheStartContainer) {
    ApplicationContext::Instance().IsWhite = true;
    TesterOptions::AtStartup(true);
    OptionsPanel& panel = Service<OptionsPanel>();
    EXPECT_TRUE(panel.IsOpen());
    // The assertion guards the index below. Startup brings one container, and the load start adds
    // a second beside it.
    ASSERT_EQ(panel.Containers().size(), 1u);
    EXPECT_TRUE(panel.Containers()[0]->Find("StartLevelEditor"));
    TesterOptions::AtLoadStart();
    EXPECT_EQ(panel.Containers().size(), 2u);
}

} // namespace
