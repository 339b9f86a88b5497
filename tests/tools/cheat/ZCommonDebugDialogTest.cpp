#include "tools/cheat/ZCommonDebugDialog.h"

#include "analytics/PushTokenLogic.h"
#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/OptionsPanel.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "playerdata/ZUserData.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tools/options/Options.h"
#include "tools/options/TesterOptions.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;
using testing::Not;

class CheatPanel : public testing::Test {
protected:
    CheatPanel() {
        SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
        ApplicationContext::Instance().IsWhite = true;
    }

    PlayerDataWorld world;
};

TEST_F(CheatPanel, EveryButtonCanBePressedOnce) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    ASSERT_TRUE(panel);
    panel->OnShow();
    EXPECT_EQ(panel->ButtonLabels().size(), 76u);
    for (const std::string& label : panel->ButtonLabels()) {
        SCOPED_TRACE(label);
        EXPECT_TRUE(panel->Press(label));
        RunFrames(1);
    }
    RunSeconds(2);
}

TEST_F(CheatPanel, TypedFieldsDriveTheirButtons) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    const int before = world.userData->GetLevel();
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
    ZPushData(world.userData).PushKey("secret-push-key-123");
    LogCapture log;
    panel->Press("发送FBToken");
    EXPECT_EQ(Service<Input>().Clipboard(), "secret-push-key-123");
    ASSERT_FALSE(log.errors.empty());
    EXPECT_THAT(log.errors.back(), HasSubstr("当前token>>>secr"));
    EXPECT_THAT(log.errors.back(), Not(HasSubstr("push-key")));
}

TEST_F(CheatPanel, AfterClearingTheListTheLastDialogAndMemoryComeBack) {
    const Handle<ZCommonDebugDialog> panel = ZCommonDebugDialog::Load();
    panel->OnShow();
    panel->Press("清除");
    EXPECT_EQ(panel->InfoText(), "");
    RunFrames(2);
    EXPECT_THAT(panel->InfoText(), HasSubstr("last dlg: "));
    EXPECT_THAT(panel->InfoText(), HasSubstr("memory: "));
}

TEST(CheatPanelLabel, ABlockedCellShowsItsLock) {
    EXPECT_EQ(DebugView::LabelOf(3, 5, true), "3,5\n锁");
    EXPECT_EQ(DebugView::LabelOf(3, 5, false), "3,5\n");
}

TEST(TesterTools, AnOrdinaryDeviceReachesNoPanel) {
    SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
    ApplicationContext::Instance().IsWhite = false;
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
    ASSERT_EQ(panel.Containers().size(), 1u);
    EXPECT_TRUE(panel.Containers()[0]->Find("StartLevelEditor"));
    TesterOptions::AtLoadStart();
    EXPECT_EQ(panel.Containers().size(), 2u);
}

} // namespace
