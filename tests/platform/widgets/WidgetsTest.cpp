/*
 * Drives the widget system as a player would: a small JSON package is built into a panel on the
 * stage, pointer events and typed text go in through the stage, and the tests read back what
 * listeners heard and where the parts ended up. The fixture makes a new panel for each of its
 * tests and leaves it at the stage's origin, so the points tapped are the JSON's own coordinates.
 * Clicks are heard at once, while cooldowns, throws, playing transitions and the deletion of
 * widgets need frames to run between the steps.
 */
#include "platform/base/Service.h"
#include "platform/input/TapTargets.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;

constexpr float screenHeight = 720;

// The lists name their row by the package id followed by the component id: test0001 and row01.
// Rows are 50 high and both lists 150, so three rows fit exactly, and the tests count on these
// sizes. The group "corner" and its members "home" and "tip" all carry relations, which is the
// case where one resize could move a member twice.
const char* const testPackage = R"({
  "name": "Test", "id": "test0001",
  "components": {
    "Row": {"id": "row01", "kind": "button", "size": [200, 50],
            "children": [{"kind": "text", "name": "title", "size": [200, 50]}]},
    "Panel": {"id": "pan01", "kind": "component", "size": [600, 500],
      "controllers": [{"name": "mode", "pages": ["plain", "busy"]}],
      "children": [
        {"kind": "button", "name": "ok", "at": [10, 10], "size": [100, 40]},
        {"kind": "list", "name": "plain", "at": [0, 100], "size": [200, 150], "item": "ui://test0001row01", "items": 5},
        {"kind": "list", "name": "long", "at": [300, 100], "size": [200, 150], "item": "ui://test0001row01",
         "virtual": true, "items": 1000},
        {"kind": "input", "name": "field", "at": [0, 300], "size": [200, 40], "maxLength": 5, "placeholder": "Name"},
        {"kind": "slider", "name": "volume", "at": [0, 400], "size": [200, 40]},
        {"kind": "graph", "name": "badge", "at": [500, 0], "size": [40, 40], "relations": ["right"],
         "gears": [{"controller": "mode", "show": [1], "set": {"alpha": [1, 0.5]}}]},
        {"kind": "graph", "name": "home", "at": [0, 460], "size": [40, 40], "group": "corner", "relations": ["bottom"]},
        {"kind": "graph", "name": "tip", "at": [60, 460], "size": [40, 40], "group": "corner",
         "relations": ["right", "bottom"]},
        {"kind": "group", "name": "corner", "at": [0, 460], "size": [100, 40], "relations": ["bottom"]}
      ],
      "transitions": [
        {"name": "pop", "tracks": [{"target": "ok", "property": "alpha", "from": 0, "to": 1, "duration": 0.5}]},
        {"name": "instant", "tracks": []}
      ]},
    "Pop": {"id": "pop01", "kind": "component", "size": [200, 100], "pivot": [0.5, 0.5]},
    "Pops": {"id": "pops01", "kind": "component", "size": [400, 100],
      "children": [{"component": "Pop", "name": "centred", "at": [0, 0], "size": [200, 100]},
                   {"component": "Pop", "name": "cornered", "at": [200, 0], "size": [200, 100], "pivot": [0, 0]}]}
  }})";

class WidgetsTest : public testing::Test {
protected:
    void SetUp() override {
        stage.SetScreenSize({1280, screenHeight});
        Service<Packages>().AddPackage("Test", Json::parse(testPackage));
        panel = &stage.Root().AddChild(Service<Packages>().Create("Test", "Panel")).Cast<Container>();
    }

    // Pointer input as the screen reports it, origin bottom-left.
    bool Press(Vec2 point, PointerPhase phase) {
        // The tests and the JSON count y from the top, the screen from the bottom, so y 20 is sent
        // as 720 - 20 = 700.
        return stage.HandleScreenPointer(0, phase, {point.x, screenHeight - point.y});
    }
    bool Tap(Vec2 point) {
        // The press alone decides whether the stage took the tap; the answer to the release is
        // dropped.
        const bool taken = Press(point, PointerPhase::Began);
        Press(point, PointerPhase::Ended);
        return taken;
    }
    void Drag(Vec2 from, Vec2 to) {
        Press(from, PointerPhase::Began);
        // Ten even moves, the last of them already at the end point, so the release adds no
        // distance. No frame is run between them.
        for (int step = 1; step <= 10; ++step)
            Press(from + (to - from) * (static_cast<float>(step) / 10), PointerPhase::Moved);
        Press(to, PointerPhase::Ended);
    }
    template <class T>
    T& Part(const char* name) {
        // The name must belong to a child of the panel of type T, as the result is dereferenced
        // unchecked.
        return *panel->GetChildAs<T>(name);
    }

    Stage& stage = CurrentStage();
    // Set in SetUp and held by the stage's root, so it is null only before that.
    Container* panel = nullptr;
};

TEST_F(WidgetsTest, ClicksBubbleAndHonourCooldownAndDisabling) {
    Button& ok = Part<Button>("ok");
    std::vector<std::string> heard;
    ok.AddClick({Unowned, [&](ClickEvent& event) { heard.push_back("ok:" + event.target->Name()); }});
    panel->AddClick({Unowned, [&](ClickEvent&) { heard.push_back("panel"); }});

    // The point lies inside "ok", which spans 10 to 110 across and 10 to 50 down. The button hears
    // the click before the panel that holds it.
    EXPECT_TRUE(Tap({20, 20}));
    EXPECT_THAT(heard, ElementsAre("ok:ok", "panel"));

    // Let go elsewhere: no click.
    heard.clear();
    // The release comes at x 250, on the panel but beyond the button. Not even the panel may hear
    // a click, and the button must not stay pressed.
    Press({20, 20}, PointerPhase::Began);
    EXPECT_TRUE(ok.IsPressed());
    Press({250, 20}, PointerPhase::Moved);
    Press({250, 20}, PointerPhase::Ended);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(ok.IsPressed());

    // One click that gets through adds two entries, one from the button and one from the panel.
    // The second tap falls within the cooldown and adds none, so a held back click does not reach
    // the panel either; the tap after 1.1 seconds brings the count to four.
    ok.clickCooldown = 1;
    Tap({20, 20});
    Tap({20, 20});
    EXPECT_EQ(heard.size(), 2u);
    RunSeconds(1.1);
    Tap({20, 20});
    EXPECT_EQ(heard.size(), 4u);

    heard.clear();
    ok.SetEnabled(false);
    Tap({20, 20});
    // The stage's switch goes off before the button is enabled again, so from here only the stage
    // holds the click back. The tap still counts as taken and does not fall through to what lies
    // behind.
    stage.SetTouchEnabled(false);
    ok.SetEnabled(true);
    EXPECT_TRUE(Tap({20, 20}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(WidgetsTest, EmptySpaceLetsTheTapThroughUnlessOpaque) {
    // The first point is on the 600 by 500 panel where no child lies, the second outside the
    // panel. Being opaque makes the panel take the first but does not reach past its own bounds.
    EXPECT_FALSE(Tap({250, 20}));
    EXPECT_FALSE(Tap({900, 600}));
    panel->opaque = true;
    EXPECT_TRUE(Tap({250, 20}));
    EXPECT_FALSE(Tap({900, 600}));
}

// A control slid off the screen, as a HUD's are behind a window, still answers its own point out there; no finger
// reaches that point, so it is not offered by name.
TEST_F(WidgetsTest, AControlSlidOffTheScreenIsNotOfferedByName) {
    ASSERT_TRUE(Service<TapTargets>().Find("ok"));
    // One offset for each side of the 1280 by 720 screen. The button sits 10 in from the panel's
    // corner, so at -500 it spans -490 to -450 down, wholly above the upper edge.
    for (const Vec2 away : {Vec2{0, -500}, Vec2{0, 1200}, Vec2{-500, 0}, Vec2{1400, 0}}) {
        panel->SetPosition(away);
        EXPECT_FALSE(Service<TapTargets>().Find("ok")) << away.x << "," << away.y;
    }
    panel->SetPosition({0, 0});
    EXPECT_TRUE(Service<TapTargets>().Find("ok"));
}

TEST_F(WidgetsTest, PlainListSelectsOnTapAndScrollsOnDrag) {
    List& list = Part<List>("plain");
    std::vector<int> clicked;
    list.onClickItem.AddListener({Unowned, [&](int index, Container&) { clicked.push_back(index); }});
    // 75 below the list's top falls in the second row, 50 to 100, hence index 1.
    Tap({20, 100 + 75});
    EXPECT_THAT(clicked, ElementsAre(1));
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_TRUE(list.ItemAt(1)->Cast<Button>().IsSelected());

    // A drag that starts on an item scrolls the list and clicks nothing.
    Drag({20, 240}, {20, 140});
    // Five rows of 50 in a view of 150 leave 100 to scroll, just the length of the drag. The
    // second that follows gives the scrolling time to come to rest before the offset is compared
    // with its end.
    RunSeconds(1);
    EXPECT_THAT(clicked, ElementsAre(1));
    EXPECT_FLOAT_EQ(list.Scroll().Offset().y, list.Scroll().MaxOffset().y);
    EXPECT_FLOAT_EQ(list.Scroll().MaxOffset().y, 5 * 50 - 150);
}

TEST_F(WidgetsTest, VirtualListHoldsOnlyWhatShows) {
    List& list = Part<List>("long");
    std::vector<int> rendered;
    list.itemRenderer = {Unowned, [&](int index, Container& item) {
                             rendered.push_back(index);
                             item.Cast<Button>().SetTitle("Row " + std::to_string(index));
                         }};
    // The renderer was set after the list had been built with its 1000 items, so the refresh has
    // it fill the rows in view: 150 / 50 = 3, each asked for once.
    list.RefreshVirtualList();
    EXPECT_THAT(rendered, ElementsAre(0, 1, 2));
    EXPECT_EQ(list.ChildCount(), 3);

    // The throw carries the list on after the pointer has let go.
    Drag({350, 240}, {350, 110});
    // The drag itself covers 130, so an offset above that can only come from the throw.
    RunSeconds(2);
    const float offset = list.Scroll().Offset().y;
    EXPECT_GT(offset, 130);
    // A view that does not start on a row's edge cuts a row at both ends: at offset 135 it runs to
    // 285 and shows rows 2 to 5, four in all.
    EXPECT_LE(list.ChildCount(), 4);
    EXPECT_FALSE(list.ShownItem(0));
    // Rounding down gives the row at the upper edge of the view, such as 135 / 50 = 2.
    const int top = static_cast<int>(offset / 50);
    ASSERT_TRUE(list.ShownItem(top));
    EXPECT_EQ(list.ShownItem(top)->Cast<Button>().Title(), "Row " + std::to_string(top));

    // The jump takes effect without a frame being run. The view then ends with the last row, so a
    // tap 140 down lands at 49850 + 140 = 49990, in row 999; the listener gets that index and not
    // the place among the few children.
    list.ScrollToView(999);
    ASSERT_TRUE(list.ShownItem(999));
    EXPECT_EQ(list.ShownItem(999)->Cast<Button>().Title(), "Row 999");
    std::vector<int> clicked;
    list.onClickItem.AddListener({Unowned, [&](int index, Container&) { clicked.push_back(index); }});
    Tap({350, 100 + 140});
    EXPECT_THAT(clicked, ElementsAre(999));
}

TEST_F(WidgetsTest, TextInputTakesTypingOnceFocused) {
    TextInput& field = Part<TextInput>("field");
    int changes = 0;
    int focusLost = 0;
    field.onChanged.AddListener({Unowned, [&](TextInput&) { ++changes; }});
    field.onFocusOut.AddListener({Unowned, [&](TextInput&) { ++focusLost; }});
    stage.TypeText("lost");
    EXPECT_EQ(field.Text(), "");

    Tap({50, 320});
    EXPECT_TRUE(field.IsFocused());
    // "field" has a maxLength of 5, so typing beyond it is cut off and not refused as a whole. The
    // whole call counts as one change, the Backspace as the second, and setting the text it
    // already has as none.
    stage.TypeText("Alexander");
    EXPECT_EQ(field.Text(), "Alexa");
    stage.Backspace();
    EXPECT_EQ(field.Text(), "Alex");
    EXPECT_EQ(changes, 2);
    field.SetText("Alex");
    EXPECT_EQ(changes, 2);

    // Typing in another script counts characters, not bytes.
    field.SetText("");
    // Six characters of three bytes each in UTF-8: the limit of 5 keeps fifteen of the eighteen
    // bytes.
    stage.TypeText("鸽子庄园小镇");
    EXPECT_EQ(field.Text(), "鸽子庄园小");

    // Pressing the field again keeps it; pressing another control or empty space ends the editing.
    Tap({50, 320});
    EXPECT_EQ(focusLost, 0);
    // Focus is lost once to empty space and, after the field is pressed again, once to "ok", which
    // makes the two counted below.
    Tap({900, 600});
    EXPECT_FALSE(field.IsFocused());
    Tap({50, 320});
    Tap({20, 20});
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(focusLost, 2);
}

TEST_F(WidgetsTest, SliderFollowsThePointer) {
    Slider& volume = Part<Slider>("volume");
    std::vector<float> heard;
    volume.onChanged.AddListener({Unowned, [&](Slider& slider) { heard.push_back(slider.Value()); }});
    // The press already moves the value: 50 of 200 pixels is 25 of 100. Beyond the right end the
    // value is held at 100, and a release at the same point reports nothing more.
    Press({50, 420}, PointerPhase::Began);
    Press({150, 420}, PointerPhase::Moved);
    Press({400, 420}, PointerPhase::Moved);
    Press({400, 420}, PointerPhase::Ended);
    EXPECT_THAT(heard, ElementsAre(25, 75, 100));
}

TEST_F(WidgetsTest, TransitionsCompleteOutsidePlay) {
    int completed = 0;
    // Without tracks there is nothing to play, yet completion waits for the next frame, so the
    // callback never runs inside Play here.
    panel->GetTransition("instant")->Play({Unowned, [&] { ++completed; }});
    EXPECT_EQ(completed, 0);
    RunFrames(1);
    EXPECT_EQ(completed, 1);

    Transition& pop = *panel->GetTransition("pop");
    EXPECT_FLOAT_EQ(pop.Duration(), 0.5f);
    pop.Play({Unowned, [&] { ++completed; }});
    // Play puts the starting value in place at once, before a frame has run.
    EXPECT_FLOAT_EQ(Part<Button>("ok").Alpha(), 0);
    // A quarter second is half the duration, and alpha must be past its halfway value by then. The
    // 0.3 that follow make 0.55, beyond the end at 0.5.
    RunSeconds(0.25);
    EXPECT_GT(Part<Button>("ok").Alpha(), 0.5f);
    EXPECT_TRUE(pop.IsPlaying());
    RunSeconds(0.3);
    EXPECT_FALSE(pop.IsPlaying());
    EXPECT_FLOAT_EQ(Part<Button>("ok").Alpha(), 1);
    EXPECT_EQ(completed, 2);

    // Stopping with completion jumps to the end and reports it.
    pop.Play({Unowned, [&] { ++completed; }});
    // Here completion is reported inside the call, with no frame between.
    pop.Stop(true);
    EXPECT_EQ(completed, 3);
    EXPECT_FLOAT_EQ(Part<Button>("ok").Alpha(), 1);
}

TEST_F(WidgetsTest, AComponentScalesAboutItsOwnPivotUnlessThePartPlacingItSaysOtherwise) {
    Container& alone = stage.Root().AddChild(Service<Packages>().Create("Test", "Pop")).Cast<Container>();
    alone.SetPosition({100, 100});
    alone.SetScale({0.5f, 0.5f});
    // The pivot of a 200 by 100 component at half its size is its point (100, 50), which scaling
    // leaves where it was: (100, 100) + (100, 50). The position is thus that of the unscaled
    // corner, not of the pivot.
    EXPECT_EQ(alone.LocalToStage({100, 50}), Vec2(200, 150));
    Container& pops = stage.Root().AddChild(Service<Packages>().Create("Test", "Pops")).Cast<Container>();
    Widget& centred = *pops.GetChild("centred");
    Widget& cornered = *pops.GetChild("cornered");
    centred.SetScale({0.5f, 0.5f});
    cornered.SetScale({0.5f, 0.5f});
    EXPECT_EQ(centred.LocalToStage({100, 50}), Vec2(100, 50));
    // This part sets its pivot to the corner, so the point is halved towards it: (200, 0) + (50,
    // 25).
    EXPECT_EQ(cornered.LocalToStage({100, 50}), Vec2(250, 25));
}

TEST_F(WidgetsTest, ControllerPagesAndRelationsShapeTheLayout) {
    Controller& mode = *panel->GetController("mode");
    Graph& badge = Part<Graph>("badge");
    EXPECT_FALSE(badge.IsVisible());
    std::vector<int> pages;
    mode.onChanged.AddListener({Unowned, [&](Controller& changed) { pages.push_back(changed.SelectedIndex()); }});
    mode.SetSelectedPage("busy");
    EXPECT_TRUE(badge.IsVisible());
    // The second page shows the badge and picks the second alpha of its gear, [1, 0.5].
    EXPECT_FLOAT_EQ(badge.Alpha(), 0.5f);
    EXPECT_THAT(pages, ElementsAre(1));
    EXPECT_THROW(mode.SetSelectedIndex(2), std::out_of_range);
    EXPECT_THROW(mode.SetSelectedPage("idle"), std::out_of_range);

    // Kept to the right edge when the panel grows.
    panel->SetSize({700, 500});
    // 500 plus the 100 the panel gained; "ok" has no relation and stays at 10.
    EXPECT_FLOAT_EQ(badge.Position().x, 600);
    EXPECT_FLOAT_EQ(Part<Button>("ok").Position().x, 10);
}

TEST_F(WidgetsTest, AGroupsMembersFollowTheParentOnceWhenTheGroupFollowsItToo) {
    // Both sides grow by 100. "home" follows the bottom edge itself and through its group, and has
    // to end at 460 + 100 = 560, not 660.
    panel->SetSize({700, 600});
    EXPECT_FLOAT_EQ(Part<Group>("corner").Position().y, 560);
    EXPECT_EQ(Part<Graph>("home").Position(), Vec2(0, 560));
    // Its own relation to the right edge still moves a member the group does not move that way.
    EXPECT_EQ(Part<Graph>("tip").Position(), Vec2(160, 560));
}

TEST(Packages, AComponentWithAShortPairOrListIsRefusedWithAnError) {
    // Each names one number fewer than its field takes.
    const char* const components[] = {
        R"({"id": "c1", "size": [0]})",
        R"({"id": "c2", "children": [{"kind": "graph", "name": "g", "at": [5]}]})",
        R"({"id": "c3", "controllers": [{"name": "mode", "pages": ["a"]}],
            "children": [{"kind": "button", "name": "b", "selects": ["mode"]}]})",
        R"({"id": "c4", "children": [{"kind": "image", "name": "i", "slices": [1, 2]}]})",
    };
    Packages& packages = Service<Packages>();
    for (const char* component : components) {
        // The inner pair of braces around "Item" becomes a JSON object with that one key. Parsing
        // happens outside the expectation, so only a component that is valid JSON but wrongly
        // filled reaches Create, which is where the error must come.
        packages.AddPackage("Short", Json{{"id", "short001"}, {"components", {{"Item", Json::parse(component)}}}});
        EXPECT_THROW(packages.Create("Short", "Item"), Json::exception) << component;
        // The next round adds a package of the same name and id, so this one has to go first.
        packages.RemovePackage("Short");
    }
}

TEST_F(WidgetsTest, DisposedWidgetsLeaveAtOnceAndDieAtFrameEnd) {
    Button& ok = Part<Button>("ok");
    // The handle watches the widget without keeping it alive, and turns false once it is
    // destroyed.
    const Handle<Widget> kept = &ok;
    ok.Dispose();
    EXPECT_EQ(panel->GetChild("ok"), nullptr);
    EXPECT_TRUE(kept);
    RunFrames(1);
    EXPECT_FALSE(kept);
}

} // namespace
