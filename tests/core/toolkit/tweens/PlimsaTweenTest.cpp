/*
 * Checks the easing curves as plain functions, then tweens that use them on scene objects. A curve
 * maps a start, an end and a progress value to a position, and a tween applies such positions
 * frame by frame until it reports completion and switches itself off. Curves may pass their end,
 * so the tween tests also check that the object itself does not.
 */
#include "core/toolkit/tweens/PlimsaTween.h"
#include "platform/base/Time.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

TEST(EasingTest, CurvesFollowTheirFormulas) {
    struct Case {
        EasingFunction curve;
        float value;
        float expected;
    };
    // Progress beyond 1 shows which curves clamp: linear stays at 10, while easeInQuad goes on to
    // 10 * 1.5 * 1.5 = 22.5.
    const Case cases[] = {
        {Easing::easeInOutQuad, 0.5f, 5},  {Easing::easeOutBounce, 0.5f, 0.765625f}, {Easing::easeInElastic, 1, 1},
        {Easing::linear, 1.5f, 10},        {Easing::easeInQuad, 1.5f, 22.5f},        {Easing::easeOutCubic, 1, 10},
        {Easing::easeInOutElastic, 1, 10},
    };
    for (const Case& test : cases) {
        const float end = test.curve == Easing::easeOutBounce || test.curve == Easing::easeInElastic ? 1.0f : 10.0f;
        EXPECT_FLOAT_EQ(test.curve(0, end, test.value), test.expected);
    }
    EXPECT_EQ(Easing::easeInElastic(0, 1, 1), 1.0f);
    EXPECT_GT(Easing::easeOutBack(0, 1, 0.8f), 1.0f);

    // Starts with a real curve to prove that a type without one overwrites it with null. Callers
    // have to handle that null.
    EasingFunction found = Easing::linear;
    Easing::GetEasingFunction(EaseType::punch, found);
    EXPECT_EQ(found, nullptr);
    Easing::GetEasingFunction(EaseType::easeOutBack, found);
    EXPECT_EQ(found, &Easing::easeOutBack);
}

TEST(EasingTest, RotationsTurnTheShorterWay) {
    // The result may leave the range from 0 to 360: going from 350 to 10 is 20 degrees forward, so
    // the target becomes 370, and the way back becomes -10.
    EXPECT_EQ(RotateTween::FixRotateDirection(350, 10), 370);
    EXPECT_EQ(RotateTween::FixRotateDirection(10, 350), -10);
    EXPECT_EQ(RotateTween::FixRotateDirection(90, 180), 180);
}

TEST(PlimsaTweenTest, ATweenPlayedOnANewComponentRunsAndCompletesWithoutOvershooting) {
    const Handle<SceneObject> object = SceneObject::Create("mover");
    // easeOutBack passes its end on the way, as checked above, so a tween that did not limit its
    // output would carry the object beyond 10.
    const Handle<MoveTween> tween = Vector3PlimsaTween::Play<MoveTween>(*object, {10, 0, 0}, 1, EaseType::easeOutBack);
    int completed = 0;
    // Set after Play but before the first frame, which is early enough to hear of the completion.
    tween->OnTweenComplete = {Unowned, [&] { ++completed; }};
    float furthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        furthest = std::max(furthest, object->Position().x);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(object->Position().x, 10);
    EXPECT_LE(furthest, 10);
    EXPECT_FALSE(tween->IsEnabled());
}

TEST(PlimsaTweenTest, ATweenWithoutACurveMovesStraightAndFinishes) {
    const Handle<SceneObject> object = SceneObject::Create("counter");
    const Handle<ValueToTween> tween = object->AddComponent<ValueToTween>();
    std::vector<float> values;
    tween->OnValueChanged = {Unowned, [&](float value) { values.push_back(value); }};
    bool completed = false;
    tween->OnTweenComplete = {Unowned, [&] { completed = true; }};
    // No curve exists for punch, so the values rise evenly.
    tween->Play(0, 100, 0.5f, EaseType::punch, 0, false);
    RunSeconds(1);
    EXPECT_TRUE(completed);
    ASSERT_FALSE(values.empty());
    EXPECT_FLOAT_EQ(values.back(), 100);
    // Halfway through the list an even rise is near 50; the tolerance covers the size of a frame's
    // step.
    EXPECT_NEAR(values.at(values.size() / 2), 50, 10);
}

TEST(PlimsaTweenTest, AnIdleTweenSwitchesItselfOffAndARealTimeTweenIgnoresTheTimeScale) {
    const Handle<SceneObject> object = SceneObject::Create("idle");
    const Handle<ScaleTween> idle = object->AddComponent<ScaleTween>();
    RunFrames(1);
    // A component that was never played turns itself off within one frame.
    EXPECT_FALSE(idle->IsEnabled());

    Time::SetScale(0);
    const Handle<ScaleTween> real = object->AddComponent<ScaleTween>();
    // Set before Play. At a time scale of 0 the tween could otherwise make no progress.
    real->IgnoreTimescale = true;
    bool completed = false;
    real->OnTweenComplete = {Unowned, [&] { completed = true; }};
    real->Play({2, 2, 2}, 0.5f, EaseType::linear, 0, false);
    RunSeconds(1);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(object->localScale.x, 2);
    Time::SetScale(1);
}
