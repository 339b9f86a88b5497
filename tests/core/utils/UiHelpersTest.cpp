/*
 * Exercises the GameUtils and CommonUtils helpers on small trees of real scene objects instead of
 * mocks. The tests build objects, call a helper and read the outcome back from the components it
 * touched. AddSystem turns a SystemSetup into a particle system for the particle and drawing
 * tests, while the TextHelpers fixture supplies a string table, a user name and a record of
 * prompts for the text tests. Where a result depends on layout, input or animation, the canvas is
 * laid out or frames are run before the check.
 */
#include "core/ZEventManager.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Framework.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Rig.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "playerdata/ZUserData.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>
#include <numeric>

namespace {

// The defaults describe a plain system that emits once for one second, so a case names only what
// differs from that and has length 1 if it names nothing. The cases use designated initializers,
// so the fields have to be named in the order declared here.
struct SystemSetup {
    bool emitting = true;
    bool loop = false;
    float delay = 0;
    float duration = 1;
    float lifetime = 1;
    float rate = 10;
};

// Start on its own is switched off, so a system plays only when a helper or test tells it to. Both
// ends of startLifetime get the same value, which keeps the expected lengths exact. The object
// owns the component, so the reference is good only while the object lives.
ParticleSystem& AddSystem(SceneObject& object, const SystemSetup& setup) {
    ParticleSystem& system = *object.AddComponent<ParticleSystem>();
    system.playOnStart = false;
    system.emissionEnabled = setup.emitting;
    system.loop = setup.loop;
    system.startDelay = setup.delay;
    system.duration = setup.duration;
    system.startLifetime = {setup.lifetime, setup.lifetime};
    system.rateOverTime = setup.rate;
    return system;
}

// A system's length is its delay plus the longer of duration and lifetime, so the first case gives
// 0.5 + max(2, 1) = 2.5. The whole effect takes the longest of its systems, and -1 stands for one
// that never ends.
TEST(ParticleHelpers, LengthIsTheLongestEmittingSystemAndEndlessForALoop) {
    struct Case {
        const char* name;
        SystemSetup root;
        std::vector<SystemSetup> children;
        float length;
    };
    // With a rate of 0 the duration of 3 does not count, which leaves 0.5 + 1 = 1.5. In the child
    // case the lengths are 1, 4 and 2, so 4 wins. The loop case has a root of 9 seconds, yet the
    // looping child still makes the answer -1.
    const std::vector<Case> cases = {
        {"delay and the longer of duration and lifetime", {.delay = 0.5f, .duration = 2, .lifetime = 1}, {}, 2.5f},
        {"only the lifetime without a rate", {.delay = 0.5f, .duration = 3, .lifetime = 1, .rate = 0}, {}, 1.5f},
        {"the longest child", {}, {{.lifetime = 4}, {.duration = 2}}, 4},
        {"a loop is endless whatever is longer", {.duration = 9}, {{.loop = true}}, -1},
        {"a system that lets nothing out is ignored, looping or not", {}, {{.emitting = false, .loop = true}}, 1},
    };
    for (const Case& test : cases) {
        const Handle<SceneObject> effect = SceneObject::Create("effect");
        AddSystem(*effect, test.root);
        for (const SystemSetup& child : test.children)
            AddSystem(*SceneObject::Create("part", effect), child);
        EXPECT_FLOAT_EQ(GameUtils::ParticleSystemLength(*effect), test.length) << test.name;
    }
    // The hidden child loops, so counting it would give -1; the answer 1 comes from the root alone
    // and shows that inactive objects are skipped. An object without particle systems has length
    // 0.
    const Handle<SceneObject> inactive = SceneObject::Create("effect");
    AddSystem(*inactive, {});
    const Handle<SceneObject> hidden = SceneObject::Create("hidden", inactive);
    AddSystem(*hidden, {.loop = true});
    hidden->SetActive(false);
    EXPECT_FLOAT_EQ(GameUtils::ParticleSystemLength(*inactive), 1);
    EXPECT_FLOAT_EQ(GameUtils::ParticleSystemLength(*SceneObject::Create("plain")), 0);
}

// Both calls act on the system of the given object and on those below it, and both discard the
// particles already there. Emission of the root is switched along with them: on when playing, off
// when stopping.
TEST(ParticleHelpers, PlayAndStopTheWholeEffectFromAClearStart) {
    const Handle<SceneObject> effect = SceneObject::Create("effect");
    ParticleSystem& root = AddSystem(*effect, {.emitting = false});
    ParticleSystem& child = AddSystem(*SceneObject::Create("part", effect), {});
    // These five particles exist before the effect plays, so a count of 0 afterwards proves that
    // playing clears old ones first.
    child.Emit(5);
    GameUtils::PlayParticalSystem(*effect);
    EXPECT_TRUE(root.emissionEnabled);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 0);

    GameUtils::PauseParticalSystem(*effect);
    EXPECT_TRUE(root.IsPaused());
    // Particles are added while the effect is paused, so the check after stopping covers the way
    // from paused to stopped with something left to clear.
    child.Emit(3);
    GameUtils::StopParticalSystem(*effect);
    EXPECT_FALSE(root.emissionEnabled);
    EXPECT_FALSE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 0);

    // Nothing happens to an object whose effect lies only below it.
    const Handle<SceneObject> holder = SceneObject::Create("holder");
    ParticleSystem& below = AddSystem(*SceneObject::Create("part", holder), {});
    GameUtils::PlayParticalSystem(*holder);
    EXPECT_FALSE(below.IsPlaying());
}

// The two subtree walks treat inactive objects differently: setting the layer and order passes
// over them, while switching off touch targets reaches them as well. Anyone sharing code between
// the two has to keep that difference.
TEST(DrawingHelpers, LayersOrdersAndTouchTargetsReachTheSubtree) {
    const Handle<SceneObject> root = SceneObject::Create("root");
    SpriteRenderer& sprite = *root->AddComponent<SpriteRenderer>();
    const Handle<SceneObject> hidden = SceneObject::Create("hidden", root);
    SpriteRenderer& hiddenSprite = *hidden->AddComponent<SpriteRenderer>();
    hidden->SetActive(false);
    ParticleSystem& particles = AddSystem(*SceneObject::Create("sparks", root), {});
    GameUtils::SetRenderLayerAndOrder(*root, "Effect", 7);
    EXPECT_EQ(sprite.sortingLayer, SortingLayer::Effect);
    EXPECT_EQ(particles.sortingOrder, 7);
    // The inactive sprite keeps the layer and order it was created with, although its parent and
    // its active sibling changed.
    EXPECT_EQ(hiddenSprite.sortingLayer, SortingLayer::Default);
    EXPECT_EQ(hiddenSprite.sortingOrder, 0);
    // An unknown layer name does not leave the old layer in place: the sprite moves from Effect
    // back to Default.
    GameUtils::SetRenderLayerAndOrder(*root, "NoSuchLayer", 1);
    EXPECT_EQ(sprite.sortingLayer, SortingLayer::Default);

    const Handle<SceneObject> panel = SceneObject::Create("panel");
    UiImage& picture = *panel->AddComponent<UiImage>();
    const Handle<SceneObject> button = SceneObject::Create("button", panel);
    UiImage& face = *button->AddComponent<UiImage>();
    // The button is what spares this image: its picture has to stay a touch target for the button
    // to be pressed, while the plain images around it lose theirs.
    button->AddComponent<UiButton>();
    const Handle<SceneObject> off = SceneObject::Create("off", panel);
    UiImage& offPicture = *off->AddComponent<UiImage>();
    off->SetActive(false);
    GameUtils::DisableRaycastTargetRecursive(*panel);
    EXPECT_FALSE(picture.raycastTarget);
    EXPECT_TRUE(face.raycastTarget);
    EXPECT_FALSE(offPicture.raycastTarget);
}

// Without a sprite renderer both helpers fall back to the object's own position, which is why they
// are asked once before the component is added.
TEST(DrawingHelpers, MeshCentreAndTopFollowTheDrawnSprite) {
    const Handle<SceneObject> tree = SceneObject::Create("tree");
    tree->localPosition = {3, 1, 2};
    EXPECT_EQ(GameUtils::GetMeshCenter(*tree), Vec3(3, 1, 2));
    EXPECT_EQ(GameUtils::GetMeshTop(*tree), Vec3(3, 1, 2));
    SpriteRenderer& sprite = *tree->AddComponent<SpriteRenderer>();
    sprite.sprite = Sprite::Whole(Texture::White(), 1);
    // A pivot at the middle of the lower edge puts the sprite above the object's position. With y
    // = 1 and a height of 4 it reaches from 1 to 5, so the centre is at 3 and the top at 5, while
    // x stays 3.
    sprite.sprite->pivot = {0.5f, 0};
    sprite.size = Vec2(2, 4);
    const Vec3 center = GameUtils::GetMeshCenter(*tree);
    EXPECT_NEAR(center.x, 3, 1e-5);
    EXPECT_NEAR(center.y, 3, 1e-5);
    EXPECT_NEAR(GameUtils::GetMeshTop(*tree).y, 5, 1e-5);
    EXPECT_NEAR(GameUtils::GetMeshTop(*tree).x, 3, 1e-5);
}

TEST(CanvasHelpers, BoundsInAnotherSpaceStayUprightAndPointerTestsNeedACanvas) {
    const Handle<SceneObject> root = SceneObject::Create("hud");
    Canvas& canvas = *root->AddComponent<Canvas>();
    canvas.SetScreenSize({1280, 720});
    const Handle<SceneObject> panel = SceneObject::Create("panel", root);
    RectTransform& area = RectOf(*panel);
    // With anchors and pivot in the corner, the position counts from the corner of the canvas, so
    // the panel covers 100 to 300 across and 50 to 130 up. The pointer positions below are chosen
    // against that area.
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.anchoredPosition = {100, 50};
    area.sizeDelta = {200, 80};
    panel->AddComponent<UiPanel>();
    const Handle<SceneObject> badge = SceneObject::Create("badge", panel);
    RectTransform& badgeArea = RectOf(*badge);
    badgeArea.sizeDelta = {40, 20};
    // Half a turn swaps the badge's opposite corners, so bounds built from the first and third
    // corner alone would get negative sizes. The badge is centred at (100, 40) in the panel, which
    // makes its upright bounds start at (100 - 20, 40 - 10) = (80, 30).
    badge->localRotation = {0, 0, 180};
    canvas.Layout();
    const Rect bounds = GameUtils::GetRelativeBoundRect(*panel, *badge);
    EXPECT_NEAR(bounds.x, 80, 1e-3);
    EXPECT_NEAR(bounds.y, 30, 1e-3);
    EXPECT_NEAR(bounds.width, 40, 1e-3);
    EXPECT_NEAR(bounds.height, 20, 1e-3);

    EXPECT_FALSE(GameUtils::IsPointerOverUIObject(nullptr));
    // The event only waits in the input queue until a frame runs, so the frame has to come before
    // the question. (150, 80) lies on the panel and (600, 600) beside it.
    Service<Input>().Push(HoverEvent{{150, 80}});
    RunFrames();
    EXPECT_TRUE(GameUtils::IsPointerOverUIObject(&canvas));
    Service<Input>().Push(HoverEvent{{600, 600}});
    RunFrames();
    EXPECT_FALSE(GameUtils::IsPointerOverUIObject(&canvas));
}

// The offset is the target's row among the visible cells times the row height, held to the content
// height minus the view height, here 600 - 200 = 400. The last case does the same scroll over
// several frames.
TEST(CanvasHelpers, AGridListScrollsToTheRowOfItsTargetButNotPastItsEnd) {
    const Handle<SceneObject> root = SceneObject::Create("hud");
    root->AddComponent<Canvas>()->SetScreenSize({1280, 720});
    const Handle<SceneObject> viewObject = SceneObject::Create("list", root);
    RectOf(*viewObject).sizeDelta = {300, 200};
    ScrollView& view = *viewObject->AddComponent<ScrollView>();
    const Handle<SceneObject> content = SceneObject::Create("content", viewObject);
    view.content = &RectOf(*content);
    LayoutGroup& grid = *content->AddComponent<LayoutGroup>();
    grid.direction = LayoutGroup::Direction::Grid;
    grid.cellSize = {100, 90};
    grid.spacing = 10;
    grid.columns = 3;
    // 20 cells, every fifth hidden: 16 visible in 6 rows of 100 units with their spacing.
    RectOf(*content).sizeDelta = {300, 600};
    std::vector<int> cells(20);
    std::iota(cells.begin(), cells.end(), 0);
    // Hides cells 4, 9, 14 and 19. Hidden cells take no place in the grid, so seven cells come
    // before cell 8, and 7 / 3 puts it in row 2, counted from 0, at offset 2 * 100 = 200.
    const std::function<bool(const int&)> visible = [](const int& cell) { return cell % 5 != 4; };
    const std::function<bool(const int&, const int&)> isTarget = [](const int& cell, const int& target) {
        return cell == target;
    };
    struct Case {
        int target;
        int frames;
        float offset;
    };
    // Cell 8 is the seventh visible one, in row 2; cell 18 is in row 4, but the view shows two rows, so it stops at
    // the end of the 600 units of content.
    for (const Case test : {Case{8, 0, 200}, Case{18, 0, 400}, Case{0, 0, 0}, Case{18, 12, 400}}) {
        CommonUtils::ScrollVertically2Cell(cells, test.target, visible, isTarget, view, *content, 200, 3, test.frames);
        // A scroll over frames is under way after the call. Setting the offset back to 0 gives it
        // a known start; after 6 of its 12 frames it must still be short of 400, and 12 more are
        // enough to finish it.
        if (test.frames > 0) {
            view.Scroll().SetOffset({0, 0});
            RunFrames(test.frames / 2);
            EXPECT_LT(view.Scroll().Offset().y, test.offset);
            RunFrames(test.frames);
        }
        EXPECT_NEAR(view.Scroll().Offset().y, test.offset, 1e-3) << test.target;
    }
}

// A null object and an object without a rig are both accepted and left alone, so callers need not
// check first.
TEST(RigHelpers, ResetStartsTheFirstAnimationOverAtTheGivenTime) {
    CommonUtils::ResetSkeletonAnim(nullptr, 1);
    const Handle<SceneObject> object = SceneObject::Create("bird");
    CommonUtils::ResetSkeletonAnim(object.Get(), 1);
    Rig& rig = *object->AddComponent<Rig>();
    rig.SetData(MakeRef<RigData>(RigData::FromJson(Json::parse(R"({
        "bones": [{"name": "root"}],
        "animations": {"fly": {"length": 2}, "land": {"length": 1}}})"))));
    rig.startAnimation = "fly";
    // A looping animation on a second track gives the reset something to clear: afterwards track 1
    // must be empty and track 0 must play the start animation once, from the given time.
    rig.SetAnimation(1, "land", true);
    CommonUtils::ResetSkeletonAnim(object.Get(), 0.5f);
    EXPECT_FALSE(rig.Current(1));
    const Ref<TrackEntry> entry = rig.Current(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Animation(), "fly");
    EXPECT_FALSE(entry->IsLooping());
    EXPECT_FLOAT_EQ(entry->trackTime, 0.5f);
}

using Row = Config::StringConfig::Row;

// Gives the text tests a table of three known ids, a player called Mira and a listener that keeps
// the tips shown. Ids missing from the table are used on purpose to test the fallback.
class TextHelpers : public testing::Test {
protected:
    void SetUp() override {
        auto table = MakeRef<Config::StringConfig>();
        for (const auto& [id, en] :
             std::vector<std::pair<std::string, std::string>>{{"TID_GREETING", "Welcome home, UserName"},
                                                              {"TID_CODE_HOUR_MIN", "{0}h {1}m"},
                                                              {"TID_CODE_MIN_SECOND", "{0}:{1}"}}) {
            auto row = MakeRef<Row>();
            row->Id = id;
            row->En = en;
            table->rows.push_back(row);
        }
        Config::Table<Config::StringConfig>(table).Init(false);
        ZLocalizationManager::Instance()->Init();
        world.userData->SetUserName("Mira");
        // The name is asked for through a callback instead of being handed over as text, and the
        // callback reads the same user data that was named just above.
        ZLocalizationManager::SetUserNameSource([this] { return world.userData->GetUserName(); });
        SceneObject::Create("events")->AddComponent<ZEventManager>()->Listen<GameEvents::PromptShowTip>(
            {&tips, [this](GameEvents::PromptShowTip* tip) { shown.push_back(tip->text); }});
    }

    PlayerDataWorld world;
    Object tips;
    // Texts of the tips in the order their events arrived.
    std::vector<std::string> shown;
};

// An id without a row comes back unchanged, and the wrapping helpers put their tags around
// whatever the translation gave. Placeholders such as {0} stay unfilled here, while the story
// variant replaces UserName with the player's name.
TEST_F(TextHelpers, TranslateWrapAndPromptByTextId) {
    EXPECT_EQ(GameUtils::Localization("TID_UNKNOWN"), "TID_UNKNOWN");
    EXPECT_EQ(GameUtils::LocalizationForStory("TID_GREETING"), "Welcome home, Mira");
    EXPECT_EQ(GameUtils::ColorTextTranslate("TID_CODE_MIN_SECOND", Color::FromBytes(255, 0, 0)),
              "<color=#FF0000>{0}:{1}</color>");
    EXPECT_EQ(GameUtils::ColorSizeTranslate("TID_UNKNOWN", 30), "<size=30>TID_UNKNOWN</size>");

    GameUtils::Prompt("Hello");
    GameUtils::Prompt("TID_CODE_HOUR_MIN");
    GameUtils::Prompt("TID_NOT_THERE");
    // Comparing the whole list also checks that each call showed exactly one tip, in order. Plain
    // text and unknown ids pass through, and a known id is translated.
    EXPECT_EQ(shown, (std::vector<std::string>{"Hello", "{0}h {1}m", "TID_NOT_THERE"}));
}

// Below an hour the result is minutes and seconds, both padded to two digits: 65 gives 01:05. From
// 3600 on it is hours and minutes, with only the minutes padded: 36540 is 10 * 3600 + 9 * 60, so
// 10h 09m.
TEST_F(TextHelpers, FormattedTimeSwitchesToHoursAtTheHour) {
    EXPECT_EQ(GameUtils::GetFormattedTime(3599), "59:59");
    EXPECT_EQ(GameUtils::GetFormattedTime(3600), "1h 00m");
    EXPECT_EQ(GameUtils::GetFormattedTime(65), "01:05");
    EXPECT_EQ(GameUtils::GetFormattedTime(36000 + 540), "10h 09m");
}

} // namespace
