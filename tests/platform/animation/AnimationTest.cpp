/*
 * Plays one short clip on objects built from JSON and checks it against the simulated time that
 * RunSeconds passes. The clip drives a scale and a child's active flag, while its events reach
 * both a handler on a component and a listener on the Animation. The last test puts an Animator on
 * top, whose states name clips and move on when a clip ends or a trigger arrives.
 */
#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

// The clip names its event and this type registers its handler under the same string, "OnPopped",
// which is how the two meet. It has no handler for Begun and Ended, so those show up just in the
// listener's list.
struct ClipEventProbe : Component {
    static void Describe(Description<ClipEventProbe>& type) { type.Handler("OnPopped", &ClipEventProbe::OnPopped); }
    // Reads the clock of the Animation on its own object, so the text tells how far the clip was
    // when the event fired.
    void OnPopped() { heard.push_back("popped at " + std::to_string(GetObject()->GetComponent<Animation>()->Time())); }
    std::vector<std::string> heard;
};
REGISTER_COMPONENT(ClipEventProbe);

// The events and the keys of glow are listed out of time order, yet they take effect by time:
// Begun at 0, OnPopped at 0.5, Ended at 1, with glow on from 0.25 to 0.75. Scale runs evenly from
// 1 to 3.
const Json popClip = Json::parse(R"({
    "name": "pop", "length": 1,
    "events": [{"time": 0.5, "name": "OnPopped"}, {"time": 0, "name": "Begun"}, {"time": 1, "name": "Ended"}],
    "tracks": [
        {"path": "glow", "property": "Active", "keys": [{"time": 0.75, "value": 0}, {"time": 0.25, "value": 1}]},
        {"path": "", "property": "Scale", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 3}]}
    ]})");

struct Animated {
    Animated() {
        Json node = Json::parse(R"({"name": "pop", "components": {"Animation": {}, "ClipEventProbe": {}},
                                    "children": [{"name": "glow", "active": false}]})");
        // The clip has to be in the JSON before Build, which creates the components from it.
        node["components"]["Animation"]["clips"] = Json::array({popClip});
        object = TreeBuilder::Build(node);
        animation = object->GetComponent<Animation>();
        probe = object->GetComponent<ClipEventProbe>();
        // The listener belongs to the probe but writes through this, so an Animated must stay at
        // its address while its clips play.
        animation->eventReached.AddListener({probe, [this](std::string name) { events.push_back(name); }});
    }

    Handle<SceneObject> object;
    Handle<Animation> animation;
    Handle<ClipEventProbe> probe;
    std::vector<std::string> events;
};

TEST(Animation, PlaysAClipFromATemplateWithItsTracksEventsAndCompletion) {
    Animated animated;
    const Handle<SceneObject> glow = animated.object->Find("glow");
    int completed = 0;
    animated.animation->Play("pop", 1, {animated.probe, [&] { ++completed; }});
    EXPECT_EQ(animated.animation->Length("pop"), 1);
    // At 0.5 glow is between its two keys and therefore on, and the scale is 1 + 0.5 * 2 = 2.
    RunSeconds(0.5);
    EXPECT_TRUE(glow->IsActiveSelf());
    EXPECT_THAT(animated.object->localScale.x, FloatNear(2, 0.01f));
    EXPECT_THAT(animated.events, ElementsAre("Begun", "OnPopped"));
    EXPECT_THAT(animated.probe->heard, ElementsAre(testing::StartsWith("popped at 0.5")));
    RunSeconds(0.5);
    EXPECT_FALSE(glow->IsActiveSelf());
    EXPECT_EQ(animated.object->localScale, Vec3(3));
    EXPECT_THAT(animated.events, ElementsAre("Begun", "OnPopped", "Ended"));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(animated.animation->IsPlaying());
}

TEST(Animation, PlaysBackwardsAtANegativeSpeedAndLoopsWhenTheClipSaysSo) {
    Animated animated;
    // A negative speed starts at the clip's end. The scale is already 3 before a frame has run,
    // because Play applies the first pose itself, and at speed 2 the whole clip takes half a
    // second.
    animated.animation->Play("pop", -2);
    EXPECT_EQ(animated.object->localScale, Vec3(3));
    RunSeconds(0.5);
    EXPECT_THAT(animated.events, ElementsAre("Ended", "OnPopped", "Begun"));
    EXPECT_EQ(animated.object->localScale, Vec3(1));

    AnimationClip looping = AnimationClip::FromJson(popClip);
    // Under a name of its own the looping copy can be played beside "pop", which stays as it was.
    looping.name = "spin";
    looping.loop = true;
    animated.animation->AddClip(looping);
    animated.events.clear();
    animated.animation->Play("spin", 2);
    // 1.1 seconds at speed 2 cover 2.2 clip lengths: two full rounds and the start of a third,
    // whose OnPopped would come at 2.5.
    RunSeconds(1.1);
    EXPECT_THAT(animated.events, ElementsAre("Begun", "OnPopped", "Ended", "Begun", "OnPopped", "Ended", "Begun"));
    EXPECT_TRUE(animated.animation->IsPlaying("spin"));
}

TEST(Animation, CompletesAtOnceForAMissingClip) {
    Animated animated;
    LogCapture log;
    int completed = 0;
    // The completion runs inside Play, with no frame in between, so a caller waiting for it is not
    // left hanging by a missing clip.
    animated.animation->Play("nowhere", 1, {animated.probe, [&] { ++completed; }});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(animated.animation->IsPlaying());
    EXPECT_THROW(AnimationClip::FromJson({{"length", "long"}}), std::invalid_argument);
}

TEST(Animation, PlaysItsShowingClipEachTimeTheObjectIsShownAgain) {
    Json node =
        Json::parse(R"({"name": "pop", "components": {"Animation": {"playOnEnable": "pop"}, "ClipEventProbe": {}},
                                "children": [{"name": "glow", "active": false}]})");
    node["components"]["Animation"]["clips"] = Json::array({popClip});
    const Handle<SceneObject> object = TreeBuilder::Build(node);
    const Handle<ClipEventProbe> probe = object->GetComponent<ClipEventProbe>();
    // Nothing calls Play here: building the active object starts the clip, and 1.1 seconds see it
    // through to its end. Hiding and showing the object then starts it afresh, which gives the
    // second pop.
    RunSeconds(1.1);
    EXPECT_EQ(probe->heard.size(), 1u);
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(object->GetComponent<Animation>()->IsPlaying("pop"));
    RunSeconds(1.1);
    EXPECT_EQ(probe->heard.size(), 2u);
}

TEST(Animator, FollowsClipEndsAndTriggersIncludingOnesThatWait) {
    Animated animated;
    const auto animator = animated.object->AddComponent<Animator>();
    // An empty trigger means that the transition is taken when the state's clip ends. Idle has no
    // clip and stays until "tap" comes. Intro lasts 1 / 4 = 0.25 seconds.
    animator->states = {
        {.name = "intro", .clip = "pop", .speed = 4, .transitions = {{.trigger = "", .to = "idle"}}},
        {.name = "idle", .clip = "", .speed = 1, .transitions = {{.trigger = "tap", .to = "react"}}},
        {.name = "react", .clip = "missing", .speed = 1, .transitions = {{.trigger = "", .to = "idle"}}},
    };
    std::vector<std::string> entered;
    animator->stateEntered.AddListener({animated.probe, [&](std::string state) { entered.push_back(state); }});
    LogCapture log;

    // Intro has no transition for "tap", so the trigger is kept. Once idle has used it, it is
    // spent; otherwise idle and react would follow each other without end.
    animator->SetTrigger("tap");
    RunFrames();
    EXPECT_THAT(entered, ElementsAre("intro"));
    RunSeconds(0.25);
    // The waiting trigger is taken as soon as a state uses it; the missing clip ends that state at once.
    EXPECT_THAT(entered, ElementsAre("intro", "idle", "react", "idle"));

    // Idle can use this trigger at once, so both state changes happen within the call and no frame
    // is needed.
    animator->SetTrigger("tap");
    EXPECT_THAT(entered, ElementsAre("intro", "idle", "react", "idle", "react", "idle"));
    EXPECT_EQ(animator->CurrentState(), "idle");
    // An unknown state throws, whereas Animation::Play takes an unknown clip as already completed.
    EXPECT_THROW(animator->Play("nowhere"), std::out_of_range);
}

} // namespace
