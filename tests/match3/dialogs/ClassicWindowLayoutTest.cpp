#include "events/Sharing.h"
#include "match3/dialogs/ZEraseGameDialog.h"
#include "match3/dialogs/ZM3BuyBoosterDialog.h"
#include "match3/dialogs/ZM3ContinueBaseDialog.h"
#include "match3/dialogs/ZM3EndGameDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/dialogs/ZM3GameRestartDialog.h"
#include "match3/dialogs/ZM3GameSettingsDialog.h"
#include "match3/dialogs/ZM3StartBaseDialog.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Match3.h"
#include "support/ClassicDialogWorld.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"
#include "ui/components/ZUICamera.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A rectangle in screen pixels, y up.
Rect ScreenRect(SceneObject& object) {
    const auto corners = RectOf(object).WorldCorners();
    return Rect::FromCorners(Vec2(corners[0]), Vec2(corners[2]));
}

// Whether a graphic puts anything on the screen: a picture, a text or a filled panel.
bool Draws(const SceneObject& object) {
    if (const Handle<UiText> text = object.GetComponent<UiText>())
        return !text->text.empty() && text->color.a > 0;
    if (const Handle<UiImage> image = object.GetComponent<UiImage>())
        return (!image->art.empty() || !image->overrideArt.empty()) && image->color.a > 0;
    if (const Handle<UiPanel> panel = object.GetComponent<UiPanel>())
        return panel->color.a > 0;
    return false;
}

// The path of an object below the window, for messages.
std::string PathBelow(const SceneObject& object, const SceneObject& window) {
    std::string path = object.name;
    for (const SceneObject* up = object.Parent().Get(); up && up != &window; up = up->Parent().Get())
        path = up->name + "/" + path;
    return path;
}

// Everything that a window shows lies on the screen.
void ExpectOnScreen(SceneObject& window, SceneObject& object, IntVec2 size) {
    constexpr float slack = 1;
    if (Draws(object)) {
        const Rect shown = ScreenRect(object);
        EXPECT_TRUE(shown.x >= -slack && shown.y >= -slack && shown.Max().x <= static_cast<float>(size.x) + slack &&
                    shown.Max().y <= static_cast<float>(size.y) + slack)
            << window.name << "/" << PathBelow(object, window) << " reaches past the screen: " << shown.x << ", "
            << shown.y << " to " << shown.Max().x << ", " << shown.Max().y;
    }
    for (const Handle<SceneObject>& child : object.Children())
        if (child && child->IsActiveSelf())
            ExpectOnScreen(window, *child, size);
}

// The theme's framed panels draw their rim inside the rectangle: what a frame holds stays off the rim. Units of
// the frame's own rectangle; the art is laid out with fixed corners.
struct FaceInsets {
    float left = 18, right = 18, top = 15, bottom = 25;
};

// The shown goal slots of a window sit wholly inside the face of their frame: icon and count clear of its rim.
void ExpectGoalsInsideTheirFrame(SceneObject& window, const std::vector<SceneObject*>& slots) {
    ASSERT_FALSE(slots.empty()) << window.name;
    SceneObject& frame = *slots.front()->Parent();
    const Rect outer = ScreenRect(frame);
    const float scale = outer.width / RectOf(frame).Size().x;
    const FaceInsets inset;
    const Rect face = Rect::FromCorners(outer.Min() + Vec2(inset.left, inset.bottom) * scale,
                                        outer.Max() - Vec2(inset.right, inset.top) * scale);
    for (SceneObject* slot : slots) {
        if (!slot->IsActiveSelf())
            continue;
        for (const char* part : {"icon", "num"}) {
            const Handle<SceneObject> shown = slot->Find(part);
            ASSERT_TRUE(shown) << window.name << ": " << slot->name << "/" << part;
            const Rect box = ScreenRect(*shown);
            EXPECT_TRUE(box.x >= face.x - 0.5f && box.y >= face.y - 0.5f && box.Max().x <= face.Max().x + 0.5f &&
                        box.Max().y <= face.Max().y + 0.5f)
                << window.name << ": " << slot->name << "/" << part << " lies on the rim of its frame: " << box.y
                << " to " << box.Max().y << " in a face of " << face.y << " to " << face.Max().y;
        }
    }
}

SceneObject* ObjectOf(const Handle<SceneObject>& root) {
    return root.Get();
}
SceneObject* ObjectOf(const Handle<Component>& root) {
    return root ? root->GetObject() : nullptr;
}
template <class Slot>
std::vector<SceneObject*> Roots(const std::vector<Slot>& slots) {
    std::vector<SceneObject*> roots;
    for (const Slot& slot : slots)
        if (SceneObject* root = ObjectOf(slot.root))
            roots.push_back(root);
    return roots;
}

// Every classic window at 4:3, 16:9 and 21:9, opened as the game opens it, with as many goals as it has slots.
class ClassicWindowLayout : public testing::TestWithParam<IntVec2> {
protected:
    ClassicWindowLayout() {
        Service<Screen>().Resize(GetParam());
        world.emplace();
        SceneObject::Create("UICamera")->AddComponent<ZUICamera>();
        // The dialog stack lies on the main canvas, as in the game's scene.
        const Handle<SceneObject> canvas = SceneObject::Create("Canvas");
        world->ui->canvas = canvas->AddComponent<Canvas>();
        SceneObject& stack = *world->ui->GetObject();
        RectOf(stack).Stretch();
        stack.SetParent(canvas.Get(), Keep::Local);
        // Play presses within the game's first seconds are taken as one with the press that opened the level.
        RunSeconds(4);
    }
    ~ClassicWindowLayout() override {
        if (world->controller)
            world->controller->Release();
        world.reset();
        Service<Screen>().Resize(before);
    }

    // A level of four goals: the main page of two and an intro page of two others.
    static void FourGoalLevel(int32_t id) {
        auto row = MakeRef<Config::M3LevelConfig::Row>();
        row->Id = id;
        row->LevelFile = "levels/m3/level_4";
        row->TutorialLevelFile = {"levels/m3/level_2"};
        UseRows<Config::M3LevelConfig>({row});
    }
    static Ref<ZEraseRuntimeData> Runtime(ZMapMode mode, std::vector<ZEraseMapData::Target> targets) {
        return MakeRef<ZEraseRuntimeData>(7, std::vector{ClassicDialogWorld::Page(mode, std::move(targets))},
                                          std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
    }
    static std::vector<ZEraseMapData::Target> FourGoals() {
        return {{"NORMAL_A", 12}, {"NORMAL_B", 30}, {"NORMAL_C", 8}, {"BALLOON", 5}};
    }
    // Lets the opening clip play out, then looks at the window.
    void Look(Component& window) {
        RunSeconds(1);
        // A test draws nothing, and the canvas lays out what was pushed when it draws.
        world->ui->canvas->Layout();
        ExpectOnScreen(*window.GetObject(), *window.GetObject(), GetParam());
    }

    IntVec2 before = Service<Screen>().Size();
    std::optional<ClassicDialogWorld> world;
};

TEST_P(ClassicWindowLayout, TheHudAndItsWindowsStayOnTheScreen) {
    Look(world->StartSession({ClassicDialogWorld::Page(ZMapMode::MOVE, FourGoals())}));
    const auto settings = world->Push<ZM3GameSettingsDialog>(ZM3GameSettingsDialog::dialogName);
    ASSERT_TRUE(settings);
    settings->Init(world->runtime);
    Look(*settings);
    const auto leave = world->Push<ZM3EndGameDialog>(ZM3EndGameDialog::dialogName);
    ASSERT_TRUE(leave);
    leave->Init(world->runtime);
    Look(*leave);
    ExpectGoalsInsideTheirFrame(*leave->GetObject(), Roots(leave->targets));
    // Leaving and playing on answer one question: their labels come in one size, each whole in its button.
    std::vector<Handle<UiText>> answers;
    for (const char* button : {"panel/end/label", "panel/play/label"})
        answers.push_back(leave->GetObject()->Find(button)->GetComponent<UiText>());
    EXPECT_FLOAT_EQ(answers[0]->style.size, answers[1]->style.size);
    for (const Handle<UiText>& answer : answers)
        EXPECT_FLOAT_EQ(answer->Layout().scale, 1) << answer->text << " is shrunk below the pair's size";
}

TEST_P(ClassicWindowLayout, ThePreGameAndItsPurchaseStayOnTheScreen) {
    FourGoalLevel(70);
    const auto pregame = world->Push<ZM3PregameDialog>(ZM3PregameDialog::dialogName);
    ASSERT_TRUE(pregame);
    pregame->Init(70);
    ASSERT_EQ(pregame->eraseMapDatas().size(), 2u);
    Look(*pregame);
    ExpectGoalsInsideTheirFrame(*pregame->GetObject(), Roots(pregame->targets));
    for (const char* name : {ZM3BuyBoosterDialog::dialogName, ZM3BuyBooster2TypeDialog::dialogName}) {
        const auto buy = world->Push<ZM3BuyBoosterDialog>(name);
        ASSERT_TRUE(buy) << name;
        buy->Init(name == ZM3BuyBoosterDialog::dialogName ? "pre_double_bomb" : "in_one_erase",
                  {Unowned, [](bool, int32_t) {}});
        Look(*buy);
    }
}

TEST_P(ClassicWindowLayout, TheWindowsOfALostLevelStayOnTheScreen) {
    const auto more = world->Push<ZM3GameContinueDialog>(ZM3GameContinueDialog::dialogName);
    ASSERT_TRUE(more);
    more->Init(Runtime(ZMapMode::MOVE, FourGoals()), {Unowned, [](bool) {}});
    Look(*more);
    ExpectGoalsInsideTheirFrame(*more->GetObject(), Roots(more->targets));
    for (const bool unlimited : {false, true}) {
        const auto banner = world->Push<ZM3_Level_Failed_Dialog>(ZM3_Level_Failed_Dialog::dialogName);
        ASSERT_TRUE(banner);
        banner->Init(5, unlimited, {});
        Look(*banner);
    }
    const auto time = world->Push<ZGameGoldLevelAddTimeDialog>(ZGameGoldLevelAddTimeDialog::dialogName);
    ASSERT_TRUE(time);
    time->Init(Runtime(ZMapMode::TIME, {{"COIN", 0}}), {Unowned, [](bool) {}});
    Look(*time);
    FourGoalLevel(70);
    const auto restart = world->Push<ZM3GameRestartDialog>(ZM3GameRestartDialog::dialogName);
    ASSERT_TRUE(restart);
    restart->Init(70);
    Look(*restart);
    ExpectGoalsInsideTheirFrame(*restart->GetObject(), Roots(restart->targets));
}

TEST_P(ClassicWindowLayout, TheContinueOfferReadsWholeWithAndWithoutABonusRow) {
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "with a bonus row" : "without a bonus row");
        auto price = MakeRef<Config::M3TimesPriceConfig::Row>();
        price->Id = 1;
        price->CostGem = 9;
        if (bonus) {
            price->ExtraBooster = {"in_one_erase"};
            price->ExtraBoosterNum = {1};
            price->ExtraBoosterIcon = "ui/boosters/in_one_erase";
        }
        UseRows<Config::M3TimesPriceConfig>({price});
        const auto more = world->Push<ZM3GameContinueDialog>(ZM3GameContinueDialog::dialogName);
        ASSERT_TRUE(more);
        more->Init(Runtime(ZMapMode::MOVE, FourGoals()), {Unowned, [](bool) {}});
        Look(*more);
        ASSERT_EQ(more->extra.extra->IsActiveSelf(), bonus);
        // Down the window's middle: the goals, the offer's line, the bonus row when there is one, the button. Each
        // stands clear of the next, and the room between the goals and the button is shared out evenly, so no row's
        // empty place is left behind.
        SceneObject& panel = *more->GetObject()->Find("panel");
        std::vector<Rect> column = {ScreenRect(*panel.Find("targets")), ScreenRect(*more->move)};
        if (bonus)
            column.push_back(ScreenRect(*more->extra.extra));
        column.push_back(ScreenRect(*panel.Find("buy")));
        std::vector<float> gaps;
        for (size_t k = 1; k < column.size(); ++k)
            gaps.push_back(column[k - 1].y - column[k].Max().y);
        for (const float gap : gaps) {
            EXPECT_GE(gap, 0) << "two rows overlap";
            EXPECT_NEAR(gap, gaps.front(), 1.5f) << "the rows stand unevenly";
        }
        world->ui->PopDialog(Handle<ZGameDialogBase>(more.Get()), {});
        RunSeconds(1);
    }
}

TEST_P(ClassicWindowLayout, TheWindowsOfAWonLevelStayOnTheScreen) {
    // The coin count over the board of a coin level, plain and multiplied; below the level that offers a multiplier,
    // which is set here.
    world->StartSession({ClassicDialogWorld::Page(ZMapMode::TIME, {{"COIN", 4}})}, 5);
    for (const int32_t multiply : {1, 3}) {
        world->runtime->SetGlodMultiply(multiply);
        const auto success = world->Push<ZM3GameSuccessDialog>(ZM3GameSuccessDialog::dialogName);
        ASSERT_TRUE(success);
        success->Init(world->controller.get());
        Look(*success);
        world->ui->PopDialog(Handle<ZGameDialogBase>(success.Get()), {});
        RunSeconds(1);
    }
    const auto complete = world->Push<ZM3GameLevelCompleteDialog>(ZM3GameLevelCompleteDialog::dialogName);
    ASSERT_TRUE(complete);
    complete->Init(Runtime(ZMapMode::MOVE, {{"NORMAL_A", 3}}), 1460, 0, {Unowned, [] {}});
    // With the share offer, which the sharing feature shows for a notable streak.
    world->bus->Send<GameEvents::ShareShowM3WinConstantButton>();
    Look(*complete);
    const auto banner = world->Push<ZM3NextPageDialog>(ZM3NextPageDialog::dialogName);
    ASSERT_TRUE(banner);
    RunFrames(6);
    world->ui->canvas->Layout();
    ExpectOnScreen(*banner->GetObject(), *banner->GetObject(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, ClassicWindowLayout,
                         testing::Values(IntVec2(1024, 768), IntVec2(1280, 720), IntVec2(1680, 720)),
                         [](const testing::TestParamInfo<IntVec2>& shape) {
                             return fmt::format("{}x{}", shape.param.x, shape.param.y);
                         });

} // namespace
