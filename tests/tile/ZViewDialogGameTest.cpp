#include "tile/ZViewDialogGame.h"

#include "core/ZEventManager.h"
#include "events/SideFeatures.h"
#include "events/Tile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "uibindings/Match3.h"

#include <gmock/gmock.h>

namespace {

class LevelHud : public testing::Test {
protected:
    LevelHud() {
        RecordTileAnalytics();
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.MaxEnergy = 5;
            row.FreeBoosterInfo = {3, 600, 1800, 2, 30, 10};
        });
        ServeRows<Config::BoosterConfig>(1, [](auto& row, int) {
            row.Id = "auto_match";
            row.UnlockLevel = 3;
        });
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Match3::Match3Binder::BindAll();
        Service<Packages>().AddPackage("Match3");
        CurrentStage().SetScreenSize({1280, 720});
        const Handle<SceneObject> object = SceneObject::Create("Game_Dialog");
        const Handle<WidgetPanel> panel = object->AddComponent<WidgetPanel>();
        panel->packageName = "Match3";
        panel->componentName = "GameDialog";
        hud = object->AddComponent<ZViewDialogGame>();
        RunFrames(1);
    }

    Match3::UI_GoalPanel& Goal() { return *hud->node()->m_goalPanel; }

    PlayerDataWorld world;
    Handle<ZEventManager> bus;
    Handle<ZViewDialogGame> hud;
};

TEST_F(LevelHud, AnchorsReadTheDesignedPanels) {
    ASSERT_TRUE(hud->node());
    const Rect area = hud->mapArea();
    EXPECT_FLOAT_EQ(area.x, 0);
    EXPECT_FLOAT_EQ(area.y, 0);
    EXPECT_FLOAT_EQ(area.width, 1280);
    EXPECT_FLOAT_EQ(area.height, 720);
    hud->FixTargetPanel(8.1732f / 10);
    EXPECT_NEAR(Goal().Size().y * Goal().Scale().y, 0.81732f * CurrentStage().Root().Size().y, 0.01f);
    EXPECT_FLOAT_EQ(Goal().Scale().x, Goal().Scale().y);
    const Vec2 bar = hud->GoalSlotScreenPoint();
    const Vec2 panel = hud->CollectBannerScreenPoint();
    EXPECT_LT(bar.y, panel.y);
}

TEST_F(LevelHud, TheBoosterButtonShowsFreeStockOrTheBuyButton) {
    const Ref<ZM3UserData> record = world.userData->m3UserData;
    const struct {
        int level;
        int stock;
        int free;
        int freeMode;
        std::string count;
        bool countShown;
        bool buyShown;
        int state;
    } cases[] = {
        {5, 0, 2, 1, "2", true, false, 1},
        {5, 0, 0, 0, "0", false, true, 1},
        {5, 4, 0, 0, "4", true, false, 1},
        {1, 0, 0, 0, "0", false, true, 0},
    };
    for (const auto& button : cases) {
        world.userData->GetData()->userBase->level = button.level;
        record->Data().booster["auto_match"] = button.stock;
        record->ClearFreeBooster();
        record->AddFreeBooster("ads", button.free);
        hud->Refresh();
        EXPECT_EQ(Goal().m_ctrl_free->SelectedIndex(), button.freeMode) << button.stock << button.free;
        EXPECT_EQ(Goal().m_propCount->Text(), button.count);
        EXPECT_EQ(Goal().m_propCount->IsVisible(), button.countShown) << button.stock << button.free;
        EXPECT_EQ(Goal().m_ButtonAddProp->IsVisible(), button.buyShown) << button.stock << button.free;
        EXPECT_EQ(Goal().m_propState->SelectedIndex(), button.state) << button.level;
    }
}

TEST_F(LevelHud, ABoughtBoosterShowsItsGain) {
    world.userData->m3UserData->AddBoosterCount("auto_match", 3);
    bus->Send(GameEvents::BoosterChange::Create("auto_match", 3));
    EXPECT_EQ(Goal().m_ctrl_num_show->SelectedIndex(), 1);
    EXPECT_EQ(Goal().m_Num->Text(), "+3");
    EXPECT_EQ(Goal().m_propCount->Text(), "3");
    RunSeconds(1);
    EXPECT_EQ(Goal().m_ctrl_num_show->SelectedIndex(), 0);
}

TEST_F(LevelHud, TheBalloonCountsDownAndLeavesAtItsEnd) {
    ServeRows<Config::BalloonGiftConfig>(2, [](auto& row, int i) {
        row.Id = i == 0 ? 1 : 13;
        row.durationTime = 7200;
    });
    Match3::UI_Match3BalloonGift& balloon = *hud->node()->m_balloon;
    EXPECT_FALSE(balloon.IsTouchable());
    bus->Send(ShowBalloonEvent::Create(2));
    EXPECT_EQ(hud->balloonType, 2);
    EXPECT_TRUE(balloon.IsTouchable());
    EXPECT_EQ(balloon.m_ctrltime->Text(), "02h00m");
    TestClock().Advance(7110);
    RunSeconds(1.1);
    EXPECT_EQ(balloon.m_ctrltime->Text(), "01:30");
    TestClock().Advance(100);
    RunSeconds(1.1);
    EXPECT_FALSE(balloon.IsTouchable());
}

} // namespace
