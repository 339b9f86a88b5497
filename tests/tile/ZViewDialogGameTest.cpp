/*
 * Builds a real game HUD on a 1280x720 stage and checks what it shows and where it sits. The
 * fixture serves the config rows, opens the content and adds the HUD component; a test then
 * changes player data, sends an event or calls the HUD, and reads the widgets back. The layout
 * tests also load a tile board and compare its world positions with the HUD's points through the
 * board's camera. Renderer target, input screen and stage size must change together, and tests
 * that load a board or swap the target put both back at their end.
 */
#include "tile/ZViewDialogGame.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "tile/M3Item.h"
#include "tile/M3ItemView.h"
#include "tile/M3LevelLayout.h"
#include "tile/M3TileLook.h"
#include "tile/ZTileManager.h"

#include <filesystem>

#include "core/ZEventManager.h"
#include "events/SideFeatures.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Pictures.h"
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
#include "story/ZIntroMask.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace {

class LevelHud : public testing::Test {
protected:
    // The rows, the package and the stage size are set before the HUD component is added, and one
    // frame runs last, so a test body starts with a HUD that has already had a frame to build
    // itself.
    LevelHud() {
        RecordTileAnalytics();
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.MaxEnergy = 5;
            row.FreeBoosterInfo = {3, 600, 1800, 2, 30, 10};
        });
        // The unlock level of 3 is what the booster button test leans on: its rows at level 5
        // expect the unlocked state and its row at level 1 the locked one.
        ServeRows<Config::BoosterConfig>(1, [](auto& row, int) {
            row.Id = "auto_match";
            row.UnlockLevel = 3;
        });
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        // A constructor cannot use the ASSERT macros, because they return from the function, so a
        // failed open is recorded as a test failure and the setup carries on.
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

    // Dereferences the node and the goal panel without a check, so it may be called only once the
    // HUD has built its node.
    Match3::UI_GoalPanel& Goal() { return *hud->node()->m_goalPanel; }

    // Declared before the handles, so the player data exists before the constructor body creates
    // the HUD and is destroyed after both handles.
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
    // The argument is the share of the stage height that the scaled panel must fill: 8.1732 / 10
    // is 0.81732, about 588.5 units on a root 720 high. The board tests get the same share from a
    // camera whose view is 10 world units high.
    hud->FixTargetPanel(8.1732f / 10);
    EXPECT_NEAR(Goal().Size().y * Goal().Scale().y, 0.81732f * CurrentStage().Root().Size().y, 0.01f);
    // The panel is scaled alike on both axes, so fitting its height must not stretch its width.
    EXPECT_FLOAT_EQ(Goal().Scale().x, Goal().Scale().y);
    const Vec2 bar = hud->GoalSlotScreenPoint();
    const Vec2 panel = hud->CollectBannerScreenPoint();
    EXPECT_LT(bar.y, panel.y);
}

// Covers free uses only, nothing at all, bought stock only, and a level below the unlock level. No
// row has both free uses and stock, so the precedence between them is not checked here.
TEST_F(LevelHud, TheBoosterButtonShowsFreeStockOrTheBuyButton) {
    const Ref<ZM3UserData> record = world.userData->m3UserData;
    // The last column is the button's state page: 1 at level 5, 0 at level 1. With neither stock
    // nor free uses the count text is still set to "0" but hidden, and the buy button takes its
    // place.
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
        // The rows share one record, so the free uses are cleared first. Otherwise the 2 from the
        // first row would still be there in the second, which expects none.
        record->ClearFreeBooster();
        record->AddFreeBooster("ads", button.free);
        // The data above is written directly and no event is sent, so the HUD has to be told to
        // read it again.
        hud->Refresh();
        // On failure the stock and the free uses are printed with nothing between them: "02" means
        // stock 0 and free 2.
        EXPECT_EQ(Goal().m_ctrl_free->SelectedIndex(), button.freeMode) << button.stock << button.free;
        EXPECT_EQ(Goal().m_propCount->Text(), button.count);
        EXPECT_EQ(Goal().m_propCount->IsVisible(), button.countShown) << button.stock << button.free;
        EXPECT_EQ(Goal().m_ButtonAddProp->IsVisible(), button.buyShown) << button.stock << button.free;
        EXPECT_EQ(Goal().m_propState->SelectedIndex(), button.state) << button.level;
    }
}

TEST_F(LevelHud, ABoughtBoosterShowsItsGain) {
    // The stock is raised before the event goes out, so a handler that reads the record finds the
    // new count. The event carries the gain itself, which is shown as "+3".
    world.userData->m3UserData->AddBoosterCount("auto_match", 3);
    bus->Send(GameEvents::BoosterChange::Create("auto_match", 3));
    // No frame runs between the event and these checks, so the HUD must update while the event is
    // being sent.
    EXPECT_EQ(Goal().m_ctrl_num_show->SelectedIndex(), 1);
    EXPECT_EQ(Goal().m_Num->Text(), "+3");
    EXPECT_EQ(Goal().m_propCount->Text(), "3");
    RunSeconds(1);
    EXPECT_EQ(Goal().m_ctrl_num_show->SelectedIndex(), 0);
}

// A booster used or gained, regular or free, shows its own effect over the booster button, which is gone two seconds
// later.
TEST_F(LevelHud, EachBoosterUseAndGainShowsItsEffectOverTheButton) {
    // Created before the first effect is played, so that lines logged during all four cases are
    // captured for the checks at the end.
    LogCapture log;
    // The number picks the effect, 0 for a use and 1 for a gain, and the free variants have names
    // ending in "_purple".
    const struct {
        bool free;
        int et;
        const char* effect;
    } cases[] = {{false, 0, "Fx_UsePropEffect"},
                 {false, 1, "Fx_ObtainLight"},
                 {true, 0, "Fx_UsePropEffect_purple"},
                 {true, 1, "Fx_ObtainLight_purple"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.effect);
        if (each.free)
            hud->PlayFreeEffect(each.et, 2);
        else
            hud->PlayEffect(each.et, 2);
        const Handle<SceneObject> effect = Goal().m_holder->Hosted();
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->name, each.effect);
        EXPECT_FALSE(effect->GetComponentsInChildren<ParticleSystem>().empty());
        // Just over the two seconds an effect may last, so the check does not land on the very
        // frame where it ends.
        RunSeconds(2.1);
        // The handle is a constant local that was valid above, so it can turn false only if the
        // effect object itself is gone; hiding it would not be enough.
        EXPECT_FALSE(effect);
    }
    EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("No effect"))));
    EXPECT_THAT(log.errors, testing::IsEmpty());
}

TEST_F(LevelHud, TheBalloonCountsDownAndLeavesAtItsEnd) {
    // Both rows last 7200 seconds, which is two hours, hence the first label "02h00m".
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
    // 7200 - 7110 leaves 90 seconds, shown as "01:30", so the label also changes from hours and
    // minutes to minutes and seconds. The 1.1 seconds of frames give the label time to refresh and
    // are not taken off the remaining time.
    TestClock().Advance(7110);
    RunSeconds(1.1);
    EXPECT_EQ(balloon.m_ctrltime->Text(), "01:30");
    // Brings the total to 7210 seconds, ten past the end, so the balloon must stop taking touches.
    TestClock().Advance(100);
    RunSeconds(1.1);
    EXPECT_FALSE(balloon.IsTouchable());
}

TEST_F(LevelHud, AHiddenBalloonLetsTheNextOneDrawItsGiftAfresh) {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    ASSERT_TRUE(balloon);
    // Set by hand so that the event has something to clear; the flag must be down again as soon as
    // the send returns.
    balloon->_data->balloonGiftTrigger = true;
    bus->Send<HideBalloonEvent>();
    EXPECT_FALSE(balloon->_data->balloonGiftTrigger);
}

// Driven by a classic level, the HUD answers for that level's goals: the last goal of a kind, and whether pieces
// still fly to it.
TEST_F(LevelHud, TheTargetQueriesReadTheClassicLevelThatDrivesTheHud) {
    EXPECT_EQ(hud->GetTargetIndex(ZLvTarget::NORMAL_A), -1) << "no classic level yet";
    auto page = PageFromRows({"A B A B", "B A B A"});
    page->mode = ZMapMode::MOVE;
    // The kind NORMAL_A stands at indexes 0 and 2, and the query must give the last one, 2. COIN
    // stands at 1, and NORMAL_B is no goal of this level, which gives -1.
    page->targets = {{"NORMAL_A", 3}, {"COIN", 0}, {"NORMAL_A", 2}};
    const auto runtime =
        MakeRef<ZEraseRuntimeData>(4, std::vector{page}, std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
    const auto controller = MakeRef<ZEraseMapController>(runtime, hud.Get(), false);
    // The controller is built with the HUD and then handed to it; from this call on the HUD's
    // target queries answer from the controller's level.
    hud->Init(*controller);
    EXPECT_EQ(hud->GetTargetIndex(ZLvTarget::NORMAL_A), 2);
    EXPECT_EQ(hud->GetTargetIndex(ZLvTarget::COIN), 1);
    EXPECT_EQ(hud->GetTargetIndex(ZLvTarget::NORMAL_B), -1);
    EXPECT_FALSE(hud->IsTargetDisplayFinished(ZLvTarget::NORMAL_A));
    EXPECT_FALSE(hud->IsTargetDisplayFinished(ZLvTarget::COIN)) << "coins are always counted";
    // A kind that is not among the goals has nothing to wait for, so it counts as finished.
    EXPECT_TRUE(hud->IsTargetDisplayFinished(ZLvTarget::NORMAL_B));
}

// The faces are drawn in the player's skin, and drawn again with the HUD's look when the player takes another; the
// bar stands under the HUD's goal slot.
TEST_F(LevelHud, TheBoardTakesThePlayersSkinAndTheHudsBarPoints) {
    // Chosen before the board is loaded, so that the first faces are already drawn in skin 3.
    world.userData->GetData()->skinData->curSkinId = 3;
    const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
    ASSERT_TRUE(board && board->m_GameCamera);
    board->gameDialog = hud;
    hud->Init();
    board->SetLevelSource(M3LevelLayout::Load(2), 4);
    RunSeconds(3);
    // The check of the faces below returns true for an empty list, so without this it could pass
    // with no tiles on the board.
    ASSERT_FALSE(board->m_LeftItemList.empty());
    EXPECT_EQ(Goal().m_ctrl_skin->SelectedIndex(), 0) << "a skin that the HUD has no look for shows its first";
    // Compares textures rather than sprite objects, since the expected sprite is loaded
    // separately. The view, icon and face are tested first, so a missing one gives false instead
    // of a null dereference.
    const auto facesShow = [&](int skin) {
        for (const Ref<M3Item>& tile : board->m_LeftItemList) {
            const Ref<Sprite> face = LoadPictureSprite(M3TileLook::FacePath(skin, tile->Type()));
            if (!tile->m_ItemView || !tile->m_ItemView->m_ItemIcon || !face ||
                tile->m_ItemView->m_ItemIcon->sprite->texture != face->texture)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(facesShow(3));
    // The write alone announces nothing; the notification does. No frame runs before the checks,
    // so faces and HUD must both have changed when it returns. Skin 2 has a look on page 1, while
    // skin 3 fell back to page 0.
    ZLiveSections::Current().skin->_data->curSkinId = 2;
    ZLiveSections::Current().skin->NotifyDataChange();
    EXPECT_TRUE(facesShow(2)) << "a new skin redraws the faces";
    EXPECT_EQ(Goal().m_ctrl_skin->SelectedIndex(), 1);

    // Twice the orthographic size is the height of the camera's view in world units, so this makes
    // the panel 8.1732 world units high. It has to come before the seats are calculated, because
    // they are placed from the panel's goal slot.
    hud->FixTargetPanel(8.1732f / (2 * board->m_GameCamera->orthographicSize));
    const std::vector<Vec3> seats = board->CalSeats();
    const Vec3 under = board->m_GameCamera->ScreenToWorld(hud->GoalSlotScreenPoint());
    EXPECT_NEAR(seats.at(0).x, under.x, 1e-3f);
    EXPECT_NEAR(seats.at(0).y, under.y + M3Const::M3_COLLECTION_BANNER_SEAT_Y[0], 1e-3f);
    ZTileManager::Instance()->UnLoadMapBoard();
}

// The bar stands on the goal panel's middle, and its picture under the goal slot where the seats are, on every screen
// shape.
TEST_F(LevelHud, TheBarStandsOnTheGoalPanelWithItsPictureUnderTheSeats) {
    const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
    ASSERT_TRUE(board && board->m_GameCamera && board->m_CollectionBannerTr);
    board->gameDialog = hud;
    board->SetLevelSource(M3LevelLayout::Load(2), 4);
    RunSeconds(3);
    const Handle<SceneObject> picture = board->m_CollectionBannerTr->Find("Picture");
    ASSERT_TRUE(picture);
    // The renderer is a shared service, so its target is kept here and put back after the loop for
    // the tests that follow.
    const Ref<Texture> previous = Service<Renderer>().Target();
    // The three shapes are 4:3, 16:9 and 21:9.
    for (const IntVec2 screen : {IntVec2{1024, 768}, IntVec2{1280, 720}, IntVec2{1680, 720}}) {
        const std::string where = fmt::format("{}x{}", screen.x, screen.y);
        // The target, the input and the stage all get the same size. If one kept the old size,
        // points converted through the camera and through the stage would no longer agree.
        Service<Renderer>().SetTarget(Texture::CreateTarget(screen.x, screen.y));
        Service<Input>().SetScreen(screen, 160);
        CurrentStage().SetScreenSize(Vec2(screen));
        hud->FixTargetPanel(8.1732f / (2 * board->m_GameCamera->orthographicSize));
        // No frame runs between the resize and the checks, so the bar and its seats must be in
        // their new places once this call returns.
        const std::vector<Vec3> seats = board->CalSeats();
        const Camera& camera = *board->m_GameCamera;
        const Vec3 panel = camera.ScreenToWorld(hud->CollectBannerScreenPoint());
        const Vec3 bar = board->m_CollectionBannerTr->Position();
        EXPECT_NEAR(bar.x, panel.x, 1e-3f) << where;
        EXPECT_NEAR(bar.y, panel.y, 1e-3f) << where;
        EXPECT_FLOAT_EQ(bar.z, 10) << where;
        const Vec3 slot = camera.ScreenToWorld(hud->GoalSlotScreenPoint());
        EXPECT_NEAR(picture->Position().x, slot.x, 0.02f) << where;
        EXPECT_NEAR(picture->Position().y, slot.y, 0.02f) << where;
        // Only x is compared, because each seat has its own vertical offset from the slot.
        EXPECT_NEAR(seats.at(0).x, slot.x, 1e-3f) << where;
    }
    Service<Renderer>().SetTarget(previous);
    ZTileManager::Instance()->UnLoadMapBoard();
}

// The first levels' guides find their markers on the HUD: the tray's guides frame the seat bar, the booster's frame
// the booster button, on every screen shape, and a replay leaves one marker for each.
TEST_F(LevelHud, TheGuidesPointAtTheTrayAndTheBooster) {
    const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
    ASSERT_TRUE(board && board->m_GameCamera);
    board->SetLevelSource(M3LevelLayout::Load(2), 4);
    RunSeconds(3);
    // Replays the level before the markers are looked up, so a marker that was added a second time
    // would show up in the count below.
    bus->Send<GameEvents::Tile::OnEventReplayCurrLevel>();
    // Searches all live markers at each call. A marker may be bound to several steps, so the same
    // one can be found for more than one step name.
    const auto markersOf = [](const std::string& step) {
        std::vector<Handle<ZIntroHighlight>> found;
        for (const Handle<ZIntroHighlight>& marker : FindComponents<ZIntroHighlight>())
            if (std::ranges::find(marker->bindIntroSteps, step) != marker->bindIntroSteps.end())
                found.push_back(marker);
        return found;
    };
    const Ref<Texture> previous = Service<Renderer>().Target();
    for (const IntVec2 screen : {IntVec2{1024, 768}, IntVec2{1280, 720}, IntVec2{1680, 720}}) {
        Service<Renderer>().SetTarget(Texture::CreateTarget(screen.x, screen.y));
        Service<Input>().SetScreen(screen, 160);
        CurrentStage().SetScreenSize(Vec2(screen));
        hud->FixTargetPanel(8.1732f / (2 * board->m_GameCamera->orthographicSize));
        const Camera& camera = *board->m_GameCamera;
        const std::vector<Vec3> seats = board->CalSeats();
        // Converted from stage to screen coordinates, the space in which the marker's rectangle is
        // compared with the seats as well.
        const Vec2 booster = CurrentStage().StageToScreen(Goal().m_prop->StageBounds().Center());
        for (const std::string step :
             {"intro_level_2_1", "intro_level_2_2", "intro_level_2_fail_1", "intro_level_2_fail_2", "intro_level_4_1",
              "intro_level_4_2", "intro_level_5_1", "intro_level_5_2"}) {
            const std::string where = fmt::format("{} at {}x{}", step, screen.x, screen.y);
            const std::vector<Handle<ZIntroHighlight>> markers = markersOf(step);
            // Stops the test if there is not exactly one marker, which also protects the access to
            // the first element.
            ASSERT_EQ(markers.size(), 1u) << where;
            const std::optional<Rect> framed = markers[0]->CanvasRect();
            ASSERT_TRUE(framed) << where;
            if (step.starts_with("intro_level_2")) {
                for (size_t seat = 0; seat < M3Const::M3_BANNER_CACHE_ITEM_COUNT; ++seat)
                    EXPECT_TRUE(framed->Contains(camera.WorldToScreen(seats[seat]))) << where << ", seat " << seat;
                // The difference between the two points is one world unit in pixels, so the frame
                // must stay narrower than two units. With a view 10 units high on 720 pixels, a
                // unit is 72 pixels and the limit 144. The bar is a column, so its width is the
                // short side.
                EXPECT_LT(framed->width, 2 * (camera.WorldToScreen(Vec3(1, 0, 0)) - camera.WorldToScreen(Vec3(0))).x)
                    << where << " frames more than the bar";
            } else {
                EXPECT_TRUE(framed->Contains(booster)) << where;
            }
        }
    }
    Service<Renderer>().SetTarget(previous);
    std::vector<Handle<ZIntroTargetButton>> targets;
    for (const Handle<ZIntroTargetButton>& target : FindComponents<ZIntroTargetButton>())
        targets.push_back(target);
    // There is one button target in all, bound to a single step, and it must sit on the carrier
    // object of the booster's back widget.
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0]->bindIntroSteps, std::vector<std::string>{"intro_level_4_2"});
    EXPECT_EQ(targets[0]->GetObject(), &Goal().m_propBack->Carrier());
    ZTileManager::Instance()->UnLoadMapBoard();
}

// Every shipped layout, on screens from 4:3 to 21:9, lies on the screen beside the bar and clear of the goal panel's
// header, booster and gift, and takes taps, once the panel has been fitted to the board as the level does.
TEST_F(LevelHud, EveryShippedLayoutFitsBesideTheBarOnEveryScreenShape) {
    std::vector<int> layouts;
    const std::filesystem::path folder = std::filesystem::path(TESTS_DIR) / ".." / "content" / "base" / "LeveLayout";
    // The file name without its extension is the layout's id, so each JSON file here must have a
    // name that starts with a number; std::stoi throws on anything else.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            layouts.push_back(std::stoi(entry.path().stem().string()));
    // Guards against a pass with little or nothing tested, as the loop below would accept an empty
    // list.
    ASSERT_GE(layouts.size(), 20u);
    // Set once, because a single HUD serves all the layouts and only the board is loaded anew.
    Goal().m_ctr_gift->SetSelectedIndex(1);
    const Ref<Texture> previous = Service<Renderer>().Target();
    for (const int id : layouts) {
        // Drops the board of the previous layout so that each one starts on a fresh board. The
        // last board is unloaded after the loop.
        ZTileManager::Instance()->UnLoadMapBoard();
        const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
        ASSERT_TRUE(board && board->m_GameCamera);
        board->SetLevelSource(M3LevelLayout::Load(id), 4);
        RunSeconds(3);
        ASSERT_FALSE(board->m_LeftItemList.empty()) << id;
        for (const IntVec2 screen : {IntVec2{1024, 768}, IntVec2{1280, 720}, IntVec2{1680, 720}}) {
            Service<Renderer>().SetTarget(Texture::CreateTarget(screen.x, screen.y));
            Service<Input>().SetScreen(screen, 160);
            CurrentStage().SetScreenSize(Vec2(screen));
            hud->FixTargetPanel(8.1732f / (2 * board->m_GameCamera->orthographicSize));
            const Camera& camera = *board->m_GameCamera;
            // Brings world points into stage coordinates, so that tiles, bar and HUD widgets can
            // be compared as rectangles in one space. Its parameter hides the fixture's member of
            // the same name.
            const auto onStage = [&](Vec3 world) { return CurrentStage().ScreenToStage(camera.WorldToScreen(world)); };
            // The bar: its seven seats one unit apart, a unit wide.
            const std::vector<Vec3> seats = board->CalSeats();
            // From half a unit above the first seat to half a unit below the seventh, and 1.2
            // units wide, which leaves a margin of 0.1 on each side. The minimum and maximum sort
            // the corners, since the conversion may turn an axis round.
            const Rect bar = Rect::FromCorners(
                glm::min(onStage(seats.at(0) + Vec3(-0.6f, 0.5f, 0)), onStage(seats.at(6) + Vec3(0.6f, -0.5f, 0))),
                glm::max(onStage(seats.at(0) + Vec3(-0.6f, 0.5f, 0)), onStage(seats.at(6) + Vec3(0.6f, -0.5f, 0))));
            const Rect hudParts[] = {Goal().m_bg->StageBounds(), Goal().m_prop->StageBounds(),
                                     Goal().m_gift->StageBounds()};
            for (const Ref<M3Item>& tile : board->m_LeftItemList) {
                ASSERT_TRUE(tile->m_ItemView);
                const Vec3 at = tile->m_ItemView->GetObject()->Position();
                const Vec2 a = onStage(at + Vec3(-0.5f, 0.5f, 0));
                const Vec2 b = onStage(at + Vec3(0.5f, -0.5f, 0));
                // A square of one world unit centred on the tile, with its corners sorted in the
                // same way as the bar's.
                const Rect cell = Rect::FromCorners(glm::min(a, b), glm::max(a, b));
                const std::string where = fmt::format("layout {} at {}x{}, tile {}", id, screen.x, screen.y, tile->ID);
                EXPECT_GE(cell.x, 0) << where;
                EXPECT_GE(cell.y, 0) << where;
                EXPECT_LE(cell.Max().x, static_cast<float>(screen.x)) << where;
                EXPECT_LE(cell.Max().y, static_cast<float>(screen.y)) << where;
                EXPECT_TRUE(cell.Intersection(bar).IsEmpty()) << where << " lies on the bar";
                for (const Rect& part : hudParts)
                    EXPECT_TRUE(cell.Intersection(part).IsEmpty()) << where << " lies under the goal panel";
                // A tap on the tile reaches the board.
                const Widget* hit = CurrentStage().HitTest(cell.Center());
                // No widget at that point, or only the HUD's own root, leaves the tap to the
                // board. The message is evaluated only on failure, and then the widget cannot be
                // null, so reading its name is valid.
                EXPECT_TRUE(!hit || hit == hud->node()) << where << " is covered by " << hit->Name();
            }
        }
    }
    Service<Renderer>().SetTarget(previous);
    ZTileManager::Instance()->UnLoadMapBoard();
}

} // namespace
