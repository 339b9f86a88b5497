/*
 * Checks delayed calls, the scaling of window parts and buttons, and animations that report their
 * end. Each test starts some work, runs simulated time to just before or just after it is due, and
 * reads a flag or a scale. Callbacks capture locals by reference, so the time run has to cover
 * them before the test ends. A failing callback must end in the log and leave the other work
 * running.
 */
#include "core/logs/ZLogManager.h"
#include "core/utils/CommonUtils.h"
#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

TEST(CommonUtils, DelaysCallsThatCanBeCancelledAndSurviveTheirFailures) {
    ZLogManager::Init(LogLevel::Error);
    LogCapture log;
    int calls = 0;
    CommonUtils::DelayedCall(0.2f, {Unowned, [&] { ++calls; }}, false);
    // Killed before it is due, so the count of 1 below comes from the first call alone.
    const TweenHandle cancelled = CommonUtils::DelayedCall(0.2f, {Unowned, [&] { ++calls; }}, true);
    cancelled.Kill();
    // Fails at 0.1, before the first call is due at 0.2, which shows that one failure does not
    // hold up the others.
    CommonUtils::DelayedCall(0.1f, {Unowned, [] { throw std::runtime_error("broken"); }}, false);
    // An empty callback is accepted here, whereas TweenClose refuses one.
    CommonUtils::DelayedCall(0.1f, nullptr, false);
    RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("DelayedCall Exception: broken")));
}

TEST(CommonUtils, PopsWindowPartsOpenAndClosed) {
    const Handle<SceneObject> part = SceneObject::Create("part");
    // The final scale depends on the screen: 2048 by 1536, a ratio of 1.33, ends at 0.83, while
    // 1920 by 1080, a ratio of 1.78, ends at 1.
    CommonUtils::TweenOpen(*part, true, 2048, 1536);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(part->localScale.x, 0.83f);
    CommonUtils::TweenOpen(*part, true, 1920, 1080);
    RunFrames(1);
    EXPECT_LT(part->localScale.x, 1.1f);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(part->localScale.x, 1);
    // Of the screen the game runs on.
    Service<Input>().SetScreen({2048, 1536}, 320);
    CommonUtils::TweenOpen(*part, true);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(part->localScale.x, 0.83f);

    bool closed = false;
    CommonUtils::TweenClose(*part, {Unowned, [&] { closed = true; }});
    RunSeconds(0.5);
    EXPECT_TRUE(closed);
    EXPECT_THROW(CommonUtils::TweenClose(*part, nullptr), std::invalid_argument);

    bool waited = false;
    // Starts far from 1 so that the check below proves the scale is brought back, not merely left
    // alone.
    part->localScale = Vec3(3);
    CommonUtils::TransformDelayWork(*part, 0.2f, {Unowned, [&] { waited = true; }});
    RunSeconds(0.3);
    EXPECT_TRUE(waited);
    EXPECT_EQ(part->localScale, Vec3(1));
}

TEST(CommonUtils, RestartsAPressFromTheScaleBeforeIt) {
    const Handle<SceneObject> root = SceneObject::Create("root");
    // DoScale needs an object two levels above the button, so the panel under the root is not deep
    // enough.
    const Handle<SceneObject> panel = SceneObject::Create("panel", root);
    const Handle<SceneObject> button = SceneObject::Create("button", panel);
    button->localScale = Vec3(2);
    CommonUtils::DoScale(*button, "shop", false);
    RunSeconds(0.04);
    EXPECT_GT(button->localScale.x, 2);
    // Pressed again while the button is still enlarged. It must return to 2, the scale before the
    // first press; taking the current scale as the base would make it grow with each quick press.
    CommonUtils::DoScale(*button, "shop", false);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(button->localScale.x, 2);

    // Without a grandparent there is no key.
    EXPECT_THROW(CommonUtils::DoScale(*panel, "shop", false), MissingObjectError);
}

} // namespace

namespace {

// An empty component whose only use is to run the routines.
struct Stage : Component {};

TEST(CommonUtils, PlaysAStateForItsLengthAndThenTheClosingOne) {
    const Handle<SceneObject> object = SceneObject::Create("door");
    AnimationClip clip;
    clip.name = "swing";
    clip.length = 0.5f;
    object->AddComponent<Animation>()->AddClip(clip);
    const Handle<Animator> animator = object->AddComponent<Animator>();
    // The open state plays the half-second clip, and the closing state names none.
    animator->states = {{"open", "swing", 1, {}}, {"shut", "", 1, {}}};
    const Handle<Stage> stage = object->AddComponent<Stage>();
    bool ended = false;
    stage->StartRoutine(CommonUtils::PlayAnimation(animator, "open", "shut", {Unowned, [&] { ended = true; }}, 0));
    // The state is entered as the routine starts, before any frame has run.
    EXPECT_EQ(animator->CurrentState(), "open");
    // The clip lasts 0.5 seconds, so 0.4 is too early and 0.6 is past the end.
    RunSeconds(0.4);
    EXPECT_FALSE(ended);
    RunSeconds(0.2);
    EXPECT_TRUE(ended);
    EXPECT_EQ(animator->CurrentState(), "shut");

    ended = false;
    // A length above 0 replaces the clip's own: it ends by 0.25 instead of 0.5. The empty closing
    // state is skipped.
    stage->StartRoutine(CommonUtils::PlayAnimation(animator, "open", "", {Unowned, [&] { ended = true; }}, 0.2f));
    RunSeconds(0.25);
    EXPECT_TRUE(ended);
    // Without an animator the routine finishes at once.
    EXPECT_FALSE(stage->StartRoutine(CommonUtils::PlayAnimation(nullptr, "open", "", nullptr, 0)).IsRunning());
}

} // namespace
