/*
 * Checks what a view does on its own behalf: the analytics records for opening, closing and
 * clicks, the sounds it sends and the callbacks of its clips. The fixture puts a recording
 * analytics service in place before a view exists, so the opening record is kept too. Tests then
 * read that recorder, a listener on the event bus or a counter in a callback.
 */
#include "ui/views/ZViewBase.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "platform/animation/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Reporting.h"
#include "platform/widgets/Controls.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class RecordedAnalytics : public Analytics {
public:
    // Answers true so that code which asks first still goes on to LogEvent.
    bool IsSending() const override { return true; }
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    void SetUserProperties(const Json&, int64_t) override {}
    void SetUserId(const std::string&) override {}

    std::vector<std::pair<std::string, Json>> events;
};

class ShopView : public ZViewBase {};

class ViewBase : public testing::Test {
protected:
    ViewBase() {
        auto recorded = std::make_unique<RecordedAnalytics>();
        // The pointer is taken before ownership moves to the service, and stays usable while that
        // service is registered.
        analytics = recorded.get();
        ProvideService<Analytics>(std::move(recorded));
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, properties] : analytics->events)
            names.push_back(name);
        return names;
    }

    RecordedAnalytics* analytics = nullptr;
    Handle<ZEventManager> bus;
};

TEST_F(ViewBase, RecordsOpenAndCloseWithWholeSecondsBetween) {
    const Handle<SceneObject> object = SceneObject::Create("Shop");
    object->AddComponent<ShopView>();
    // The 2.9 s are cut to 2 in the record, not rounded to 3.
    TestClock().Advance(2.9);
    object->Destroy();
    RunFrames(1);
    ASSERT_THAT(Names(), ElementsAre("open_view", "close_view"));
    const Json& closed = analytics->events[1].second;
    EXPECT_EQ(closed["view"], "ShopView");
    EXPECT_EQ(closed["name"], "Shop");
    EXPECT_EQ(closed["duration"], 2);
}

TEST_F(ViewBase, ClickRecordsOnceBeforeTheHandlers) {
    const Handle<ShopView> view = SceneObject::Create("Shop")->AddComponent<ShopView>();
    Button button;
    button.SetName("buy");
    std::vector<std::string> calls;
    view->SetOnClick(&button, {Unowned, [&] { calls.push_back("first"); }});
    view->SetOnClick(&button, {Unowned, [&] { calls.push_back("second"); }});
    view->AddOnClick(&button, {Unowned, [&] { calls.push_back("third"); }});
    // Drops the opening record, so the click's is the only one left to find.
    analytics->events.clear();
    button.Click({});
    // SetOnClick replaces what was set before, so first is lost, while AddOnClick joins third to
    // second. Two handlers still make one record.
    EXPECT_THAT(calls, ElementsAre("second", "third"));
    ASSERT_THAT(Names(), ElementsAre("ui_click"));
    EXPECT_EQ(analytics->events[0].second["ui_name"], "buy");
    // TestBody is the name GoogleTest gives the function a test's code runs in, which is where the
    // handlers were attached.
    EXPECT_EQ(analytics->events[0].second["member_name"], "TestBody");
}

TEST_F(ViewBase, SoundsAndClipsAnswerWithoutAClipOrName) {
    const Handle<ShopView> view = SceneObject::Create("Shop")->AddComponent<ShopView>();
    std::vector<std::string> sounds;
    bus->Listen<GameEvents::PlaySound>(
        {Unowned, [&](GameEvents::PlaySound* event) { sounds.push_back(event->audioName); }});
    view->PlaySound("");
    view->PlaySound("ui_open");
    SceneObject::Create("Helper")->AddComponent<ZComponentBase>()->PlaySound("ui_open");
    // Of the three calls above only one reaches the bus.
    EXPECT_THAT(sounds, ElementsAre("ui_open"));
    bool done = false;
    EXPECT_EQ(view->PlayAnimation("missing", {Unowned, [&] { done = true; }}), 0);
    // A missing clip lasts 0 s and its callback runs within the call, so no frame has to pass.
    EXPECT_TRUE(done);
}

// A clip's callback belongs to the view that played it: it comes after the clip's length, and not at all once the
// view has been put away in the meantime.
TEST_F(ViewBase, AClipsCallbackComesAfterItsLengthUnlessTheViewIsPutAwayFirst) {
    const Handle<SceneObject> object = SceneObject::Create("Shop");
    const Handle<ShopView> view = object->AddComponent<ShopView>();
    AnimationClip open;
    open.name = "open";
    open.length = 0.5f;
    object->AddComponent<Animation>()->AddClip(open);
    int calls = 0;
    EXPECT_FLOAT_EQ(view->PlayAnimation("open", {Unowned, [&] { ++calls; }}), 0.5f);
    RunSeconds(0.3);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.3);
    EXPECT_EQ(calls, 1);

    view->PlayAnimation("open", {Unowned, [&] { ++calls; }});
    RunSeconds(0.2);
    // Put away at 0.2 s of a 0.5 s clip. Becoming active again does not revive the callback, so
    // the count stays at 1 from the first run.
    object->SetActive(false);
    RunSeconds(0.5);
    object->SetActive(true);
    RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

} // namespace
