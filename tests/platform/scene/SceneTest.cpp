/*
 * Checks the frame loop, routines, timers, object placement and the building of object trees from
 * JSON. Callbacks leave words in one shared Trace through Note, a test moves time on with
 * RunFrames or RunSeconds, and TakeSteps hands over the words in the order they came. TakeSteps
 * also empties the trace, so an expectation covers just what happened since the previous call.
 */
#include "platform/base/FrameLoop.h"
#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/scene/World.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Trace {
    std::vector<std::string> steps;
};

void Note(const std::string& step) {
    Service<Trace>().steps.push_back(step);
}

std::vector<std::string> TakeSteps() {
    return std::exchange(Service<Trace>().steps, {});
}

struct Probe : Component {
    void OnCreated() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnStarted() override { Note("start"); }
    void OnFixedStep() override { Note("fixed"); }
    void OnFrame() override {
        Note("update");
        duringFrame();
    }
    void OnLateFrame() override { Note("late"); }
    void OnDisabled() override { Note("disable"); }
    void OnDestroyed() override { Note("destroy"); }

    Action duringFrame;
};

// The two waits resume at different points of a frame: NextFrame between the updates and the
// tweens, EndOfFrame after drawing.
Routine NoteEachWait() {
    co_await NextFrame();
    Note("routine");
    co_await EndOfFrame();
    Note("end of frame");
}

// The step is taken by value because the routine outlives the call that made it; a reference to a
// temporary string would dangle by the end of the wait.
Routine NoteAfter(float seconds, std::string step) {
    co_await Seconds(seconds);
    Note(step);
}

Routine Nest() {
    Note("begin");
    co_await NoteAfter(0.5f, "inner");
    Note("outer");
    throw std::runtime_error("broken");
}

TEST(Frame, RunsItsStepsInOrder) {
    const auto object = SceneObject::Create("probe");
    const auto probe = object->AddComponent<Probe>();
    EXPECT_THAT(TakeSteps(), ElementsAre("create", "enable"));
    RunFrames();
    EXPECT_THAT(TakeSteps(), ElementsAre("start", "update", "late"));

    // Added in the reverse of the order they run in, so the phase must decide and not the order of
    // adding.
    FrameLoop::AddStep(FramePhase::Draw, {probe, [] { Note("draw"); }});
    FrameLoop::AddStep(FramePhase::Tweens, {probe, [] { Note("tweens"); }});
    FrameLoop::AddStep(FramePhase::Input, {probe, [] { Note("input"); }});
    probe->StartRoutine(NoteEachWait());
    // Destroy waits for the end of the frame: the object still goes through all the steps below,
    // and disable and destroy come last.
    object->Destroy();
    RunFrames();
    EXPECT_THAT(TakeSteps(), ElementsAre("input", "fixed", "update", "routine", "tweens", "late", "draw",
                                         "end of frame", "disable", "destroy"));
    EXPECT_FALSE(object);
    EXPECT_FALSE(probe);
}

TEST(Frame, AnObjectMayDestroyItselfFromItsOwnCallback) {
    const auto object = SceneObject::Create("probe");
    const auto probe = SceneObject::Create("child", object)->AddComponent<Probe>();
    // The raw pointer is needed because handles go empty with the destroyed object, while the
    // component itself must last until its callback returns. Its name can still be read, but
    // SetActive through the empty handle logs an error.
    probe->duringFrame = {probe, [self = probe.Get(), object] {
                              object->DestroyImmediately();
                              Note(self->GetObject()->name);
                              object->SetActive(true);
                          }};
    TakeSteps();
    LogCapture log;
    RunFrames(2);
    EXPECT_THAT(TakeSteps(), ElementsAre("start", "update", "disable", "destroy", "child"));
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("destroyed SceneObject")));
}

TEST(Frame, NothingFiresAfterItsOwnerDied) {
    const auto owner = SceneObject::Create("owner")->AddComponent<Component>();
    owner->StartRoutine(NoteAfter(0.1f, "routine"));
    owner->Delay(0, [] { Note("delay"); });
    owner->Repeat(0.1f, [] { Note("repeat"); });
    // The condition is true from the start and has no owner, so only the death of the callback's
    // owner keeps "until" from being noted.
    Scheduler::WaitUntil({Unowned, [] { return true; }}, 1, {owner, [] { Note("until"); }});
    owner->GetObject()->DestroyImmediately();
    RunSeconds(1);
    EXPECT_THAT(TakeSteps(), IsEmpty());
}

TEST(Routine, DeactivationEndsRoutinesForGoodButNotTimers) {
    const auto owner = SceneObject::Create("owner")->AddComponent<Component>();
    const RoutineHandle routine = owner->StartRoutine(NoteAfter(0.1f, "routine"));
    owner->Repeat(0.25f, [] { Note("repeat"); });
    owner->GetObject()->SetActive(false);
    owner->GetObject()->SetActive(true);
    EXPECT_FALSE(routine.IsRunning());
    RunSeconds(1);
    EXPECT_EQ(TakeSteps(), std::vector<std::string>(4, "repeat"));
}

TEST(Routine, RunsAtOnceNestsFollowsTheScaleAndLogsWhatItThrows) {
    Object owner;
    LogCapture log;
    Time::SetScale(0.5f);
    Scheduler::Start(&owner, Nest());
    // At half scale a wait of 0.5 seconds takes 1 second of real time, or 60 frames: after 59 the
    // routine still waits, and the next frame ends it.
    RunFrames(59);
    EXPECT_THAT(TakeSteps(), ElementsAre("begin"));
    RunFrames();
    EXPECT_THAT(TakeSteps(), ElementsAre("inner", "outer"));
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("broken")));
}

TEST(SceneObject, KeepsWorldOrLocalPlacementUnderANewParent) {
    const auto parent = SceneObject::Create("parent");
    parent->localPosition = {10, 0, 0};
    parent->localRotation.z = 90;
    parent->localScale = {2, 2, 0};
    const auto child = SceneObject::Create("child");
    child->localPosition = {10, 4, 0};
    child->SetParent(parent);
    // World (10, 4) less the parent's (10, 0) is (0, 4); turned back by 90 degrees it is (4, 0),
    // and divided by the scale of 2 it is (2, 0). The parent's z scale of 0 must not spoil the
    // result through a division by zero.
    EXPECT_NEAR(glm::distance(child->localPosition, Vec3(2, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(child->Position(), Vec3(10, 4, 0)), 0, 1e-5);
    child->SetParent(nullptr, Keep::Local);
    EXPECT_NEAR(child->Position().x, 2, 1e-5);
}

struct Slot {
    static void Describe(Description<Slot>& type) { type.Field("anchor", &Slot::anchor).Field("size", &Slot::size); }

    Handle<SceneObject> anchor;
    int size = 0;
};

struct Shelf : Component {
    static void Describe(Description<Shelf>& type) {
        type.Field("slots", &Shelf::slots).Field("onTap", &Shelf::onTap).Handler("Tap", &Shelf::Tap);
    }
    void OnCreated() override { slotsAtCreation = slots.size(); }
    void Tap() { ++taps; }

    std::vector<Slot> slots;
    NamedHandler onTap;
    size_t slotsAtCreation = 0;
    int taps = 0;
};

// Adds no members: JSON reaches the fields described by Shelf under the derived name, and
// GetComponent<Shelf> finds the component by its base.
struct TallShelf : Shelf {};
REGISTER_COMPONENT(TallShelf);

TEST(TreeBuilder, SetsFieldsBeforeCreationAndRemapsThemInAClone) {
    const auto original = TreeBuilder::Build(Json::parse(R"({
        "components": {"TallShelf": {"slots": [{"anchor": "top/hook", "size": 3}], "onTap": "Tap"}},
        "children": [{"name": "top", "children": [{"name": "hook", "active": false}]}]})"));
    const auto copy = TreeBuilder::Clone(*original);
    for (const auto& root : {original, copy}) {
        const auto shelf = root->GetComponent<Shelf>();
        EXPECT_EQ(shelf->slotsAtCreation, 1u);
        EXPECT_TRUE(shelf->slots[0].anchor == root->Find("top/hook"));
        // If the clone's handler still pointed at the original, the copy would count 0 taps here.
        shelf->onTap();
        EXPECT_EQ(shelf->taps, 1);
    }
    // The hook is inactive, so this search by name passes over it, though Find reached it by path.
    EXPECT_FALSE(FindObject("hook"));
}

// The faults are, in order, an unregistered component, an unknown field, a path to no object, a
// value of the wrong type and a root that is not a JSON object.
TEST(TreeBuilder, RefusesAFaultyDescriptionAndLeavesNothing) {
    for (const char* text : {R"({"components": {"Nope": {}}})", R"({"components": {"TallShelf": {"nope": 1}}})",
                             R"({"components": {"TallShelf": {"slots": [{"anchor": "gone"}]}}})",
                             R"({"children": [{"position": "left"}]})", "[1]"})
        EXPECT_THROW(TreeBuilder::Build(Json::parse(text)), std::invalid_argument) << text;
    EXPECT_THAT(Service<World>().Roots(), IsEmpty());
}

} // namespace
