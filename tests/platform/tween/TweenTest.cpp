/*
 * Drives easing curves, single tweens and sequences through simulated frames and checks where
 * values land and which callbacks fire. A test builds tweens, advances time with RunFrames or
 * RunSeconds, then compares the object's state or the step names that a Trace has collected.
 * Creating a tween moves nothing by itself: the start value is read at the next update, so what a
 * test does between creation and the first frame matters. End values are compared with exact
 * equality, while halfway values get a tolerance.
 */
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

constexpr float tolerance = 1e-4f;

// Records callbacks as names in firing order, so one ElementsAre checks both which ones ran and
// their sequence. It derives from Object so that it can be named as the owner of an Action. Note
// copies the step name into the lambda but keeps only a bare pointer to the Trace.
struct Trace : Object {
    Action Note(std::string step) {
        return {this, [this, step = std::move(step)] { steps.push_back(step); }};
    }
    std::vector<std::string> steps;
};

TEST(Ease, StartsAtNothingEndsAtOneAndHasTheKnownShapes) {
    for (const Ease ease : EnumValues<Ease>()) {
        SCOPED_TRACE(EnumName(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, tolerance);
        EXPECT_NEAR(Evaluate(ease, 1), 1, tolerance);
    }
    // Values worked out from the usual formulas: out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // in-out-quad at 0.25 is 2 * 0.0625 = 0.125, and out-sine at a third is sin(30 degrees) = 0.5.
    // The two rows at t = 1.5 pin down that input past 1 is extrapolated, not clamped: in-quad
    // gives 1.5 * 1.5 = 2.25.
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},   {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutSine, 1.f / 3, 0.5f},
        {Ease::Linear, 1.5f, 1.5f},     {Ease::InQuad, 1.5f, 2.25f},
    };
    for (const auto& [ease, t, expected] : cases)
        EXPECT_NEAR(Evaluate(ease, t), expected, tolerance) << EnumName(ease) << " at " << t;
    // The back curves leave the 0 to 1 range on purpose, so clamping the result of Evaluate would
    // break them.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);
}

TEST(Tween, StartsAtTheNextUpdateFromWhereTheObjectIsThenAndEasesOutByDefault) {
    const auto object = SceneObject::Create("box");
    const TweenHandle move = Tweens::Move(*object, {10, 0, 0}, 1);
    // Moved after the tween was made but before its first update, so the tween must start from x =
    // 2. Halfway it stands at 2 + 8 * 0.75 = 8; a start captured at creation would give 7.5.
    object->SetPosition({2, 0, 0});
    RunSeconds(0.5);
    // Out-quad is three quarters of the way at half time.
    EXPECT_THAT(object->Position().x, FloatNear(2 + 8 * 0.75f, tolerance));
    EXPECT_TRUE(move.IsPlaying());
    RunSeconds(0.5);
    // The last update lands exactly on the target with no rounding left over, and from then on the
    // handle is inactive.
    EXPECT_EQ(object->Position(), Vec3(10, 0, 0));
    EXPECT_FALSE(move.IsActive());
}

TEST(Tween, ValueScaleRotateSizeColourAndFadeReachTheirEnds) {
    const auto object = SceneObject::Create("box");
    float value = 0;
    Vec2 size{1, 1};
    Color color = Color::White();
    Trace owner;
    Tweens::Value(5, 9, 0.5f, {&owner, [&](float step) { value = step; }});
    Tweens::Scale(*object, {2, 2, 2}, 0.5f);
    // An elastic ease swings around its target, so this also checks that the final value is set
    // exactly whatever the curve.
    Tweens::Rotate(*object, {0, 0, 90}, 0.5f, TweenSpace::Local).SetEase(Ease::InOutElastic);
    // Tweens on plain values take a getter for the start and a setter for each step. The lambdas
    // refer to the locals above, which therefore have to live as long as the tween updates them.
    Tweens::Size({&owner, [&] { return size; }}, {&owner, [&](Vec2 to) { size = to; }}, {4, 3}, 0.5f);
    Tweens::Fade({&owner, [&] { return color; }}, {&owner, [&](Color to) { color = to; }}, 0.25f, 0.5f);
    RunSeconds(0.5);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(object->localScale, Vec3(2));
    EXPECT_EQ(object->localRotation, Vec3(0, 0, 90));
    EXPECT_EQ(size, Vec2(4, 3));
    EXPECT_EQ(color, Color::White().WithAlpha(0.25f));

    // Starts from white at alpha 0.25, left by the fade above. Black is opaque, so halfway red is
    // 0.5 and alpha is (0.25 + 1) / 2 = 0.625: alpha is blended along with the other channels.
    Tweens::Colour({&owner, [&] { return color; }}, {&owner, [&](Color to) { color = to; }}, Color::Black(), 0.5f)
        .SetEase(Ease::Linear);
    RunSeconds(0.25);
    EXPECT_THAT(color.r, FloatNear(0.5f, 0.02f));
    EXPECT_THAT(color.a, FloatNear(0.625f, 0.02f));
}

// The path starts at the object's own position, here the origin, and then visits the points: 3 up
// and 4 to the right.
TEST(Tween, FollowsAPathStraightOrThroughACurve) {
    const auto straight = SceneObject::Create("straight");
    const auto curved = SceneObject::Create("curved");
    const std::vector<Vec3> points = {{0, 3, 0}, {4, 3, 0}};
    Tweens::Path(*straight, points, 1).SetEase(Ease::Linear);
    Tweens::Path(*curved, points, 1, PathShape::CatmullRom).SetEase(Ease::Linear);
    bool curvedLeftTheLine = false;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames();
        // On the straight path x is never negative. The curve's direction at the corner already
        // leans to the right, which makes the first leg bow out to the left. That shows only in
        // some frames, so the result is gathered over all 30.
        curvedLeftTheLine |= curved->Position().x < -0.01f;
    }
    // Half-way along the path's length of 7 is 0.5 past the corner.
    EXPECT_THAT(straight->Position().x, FloatNear(0.5f, 0.01f));
    EXPECT_THAT(straight->Position().y, FloatNear(3, 0.01f));
    EXPECT_TRUE(curvedLeftTheLine);
    RunSeconds(0.5);
    EXPECT_EQ(curved->Position(), Vec3(4, 3, 0));
}

TEST(Tween, LoopsBackAndForthAndRunsOnRealTimeWhenAsked) {
    float value = 0;
    Trace owner;
    const TweenHandle yoyo = Tweens::Value(0, 1, 0.5f, {&owner, [&](float step) { value = step; }})
                                 .SetEase(Ease::Linear)
                                 .SetLoops(2, LoopType::Yoyo)
                                 .SetTimeBase(TimeBase::Real);
    // The duration covers all loops: two rounds of 0.5.
    EXPECT_EQ(yoyo.Duration(), 1);
    // A scale of 0 stops scaled time, so the value moves only because the tween counts real time.
    // At 0.75 s the second round is halfway back, at 0.5, and a yoyo with an even number of rounds
    // ends where it began.
    Time::SetScale(0);
    RunSeconds(0.75);
    EXPECT_THAT(value, FloatNear(0.5f, 0.02f));
    RunSeconds(0.25);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(yoyo.IsActive());
}

TEST(Sequence, FiresEntriesAtEqualTimesInTheOrderTheyWereAdded) {
    Trace trace;
    const auto object = SceneObject::Create("box");
    const SequenceHandle inner = Tweens::NewSequence().AppendCallback(trace.Note("inner"));
    // Before the prepended interval, "first", "second", the move and the joined scale all begin at
    // 0, "after move" and the inner sequence come at 0.5, and "after interval" at 1.
    // PrependInterval shifts everything by 0.25, which makes the whole 1.25 long. Join starts its
    // tween together with the one appended before it and does not lengthen the sequence here, as
    // 0.25 is shorter than 0.5.
    const SequenceHandle sequence = Tweens::NewSequence()
                                        .AppendCallback(trace.Note("first"))
                                        .AppendCallback(trace.Note("second"))
                                        .Append(Tweens::Move(*object, {1, 0, 0}, 0.5f).OnStart(trace.Note("move")))
                                        .Join(Tweens::Scale(*object, {3, 3, 3}, 0.25f).OnStart(trace.Note("scale")))
                                        .AppendCallback(trace.Note("after move"))
                                        .Append(inner)
                                        .AppendInterval(0.5f)
                                        .AppendCallback(trace.Note("after interval"))
                                        .PrependInterval(0.25f)
                                        .OnComplete(trace.Note("complete"));
    EXPECT_EQ(sequence.Duration(), 1.25f);
    // This extra frame puts the later checks slightly past 0.25, 0.75 and 1.25, so that no check
    // hangs on an exact boundary.
    RunFrames();
    EXPECT_THAT(trace.steps, IsEmpty());
    RunSeconds(0.25);
    EXPECT_THAT(trace.steps, ElementsAre("first", "second", "move", "scale"));
    RunSeconds(0.5);
    EXPECT_THAT(trace.steps, ElementsAre("first", "second", "move", "scale", "after move", "inner"));
    EXPECT_EQ(object->Position(), Vec3(1, 0, 0));
    EXPECT_EQ(object->localScale, Vec3(3));
    RunSeconds(0.5);
    EXPECT_THAT(trace.steps,
                ElementsAre("first", "second", "move", "scale", "after move", "inner", "after interval", "complete"));

    Trace empty;
    // With no entries the duration is nothing, yet completion still waits for an update and then
    // fires.
    Tweens::NewSequence().OnComplete(empty.Note("empty complete"));
    RunFrames();
    EXPECT_THAT(empty.steps, ElementsAre("empty complete"));
    // The sequence has played to its end by now, and adding to it throws.
    EXPECT_THROW(sequence.Append(Tweens::DelayedCall(1, empty.Note("late"))), std::logic_error);
}

TEST(Sequence, PlaysItsEntriesAgainInEachRoundAndCompletesOnce) {
    Trace trace;
    const auto object = SceneObject::Create("box");
    Tweens::NewSequence()
        .AppendCallback(trace.Note("round"))
        .Append(Tweens::Move(*object, {1, 0, 0}, 0.25f, TweenSpace::Local).OnComplete(trace.Note("moved")))
        .SetLoops(2)
        .OnComplete(trace.Note("complete"));
    // Two rounds of 0.25 are over after 0.5 s. The entry's own OnComplete fires in both rounds,
    // the sequence's only after the last.
    RunSeconds(0.75);
    EXPECT_THAT(trace.steps, ElementsAre("round", "moved", "round", "moved", "complete"));

    trace.steps.clear();
    const TweenHandle forever =
        Tweens::Scale(*object, Vec3(2), 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(trace.Note("stopped"));
    // Stops halfway through the second round, which runs back from 2 to 1. Complete ends even an
    // endless tween, fires OnComplete once and leaves the scale at 1.
    RunSeconds(0.75);
    forever.Complete();
    EXPECT_THAT(trace.steps, ElementsAre("stopped"));
    EXPECT_EQ(object->localScale, Vec3(1));
}

TEST(Sequence, RefusesATweenThatHasBegunOrLoopsForEver) {
    const auto object = SceneObject::Create("box");
    const TweenHandle begun = Tweens::Move(*object, {1, 0, 0}, 1);
    // This frame is what makes the tween a begun one. Tweens appended straight after creation are
    // accepted, as the tests above show.
    RunFrames();
    EXPECT_THROW(Tweens::NewSequence().Append(begun), std::logic_error);
    EXPECT_THROW(Tweens::NewSequence().Append(Tweens::Scale(*object, Vec3(2), 1).SetLoops(-1)), std::logic_error);
}

TEST(Tween, KillsByHandleIdTargetOrAllWithOrWithoutCompleting) {
    Trace trace;
    const auto object = SceneObject::Create("box");
    const auto other = SceneObject::Create("other");
    // The name serves as the id and as the prefix of both notes, so the trace tells which tween
    // ended and whether it was completed or merely killed.
    const auto start = [&](SceneObject& target, const std::string& name) {
        return Tweens::Move(target, {5, 0, 0}, 1)
            .SetId(name)
            .OnComplete(trace.Note(name + " complete"))
            .OnKill(trace.Note(name + " killed"));
    };
    const TweenHandle byHandle = start(*object, "handle");
    start(*object, "id");
    start(*other, "target");
    start(*other, "kept");
    start(*other, "all");
    Tweens::DelayedCall(0.5f, trace.Note("delay"));
    Tweens::Value(0, 1, 0.5f, {&trace, [](float) {}}).MarkAsTransition().OnComplete(trace.Note("transition"));
    RunFrames();

    byHandle.Kill();
    // Killing with completion jumps to the end value first, and reports "complete" before
    // "killed". The kills without completion add only "killed" and leave the object where it is.
    EXPECT_EQ(Tweens::Kill("id", true), 1);
    EXPECT_EQ(object->Position(), Vec3(5, 0, 0));
    EXPECT_EQ(Tweens::KillTarget(other.Get(), false), 3);
    EXPECT_THAT(trace.steps,
                ElementsAre("handle killed", "id complete", "id killed", "target killed", "kept killed", "all killed"));

    trace.steps.clear();
    start(*other, "kept");
    start(*other, "all");
    RunFrames();
    // Both counts are 1 although the delayed call and the tween marked as a transition are still
    // running. Neither of these bulk kills touches those two, and they finish in the last half
    // second.
    EXPECT_EQ(Tweens::KillAllBut({"kept"}), 1);
    EXPECT_EQ(Tweens::KillAll(), 1);
    RunSeconds(0.5);
    EXPECT_THAT(trace.steps, ElementsAre("all killed", "kept killed", "delay", "transition"));
}

TEST(Tween, EndsSilentlyWhenItsTargetDiesAndLetsCallbacksStartAndKillTweens) {
    Trace trace;
    const auto doomed = SceneObject::Create("doomed");
    const auto object = SceneObject::Create("box");
    Tweens::Move(*doomed, {1, 1, 1}, 1).OnComplete(trace.Note("doomed complete")).OnKill(trace.Note("doomed killed"));
    const TweenHandle victim = Tweens::Scale(*object, Vec3(4), 2).OnKill(trace.Note("victim killed"));
    // Runs in the middle of an update, where it kills one running tween and starts another, so the
    // list of tweens has to bear changes while it is being worked through.
    Tweens::DelayedCall(0.25f, {&trace, [&] {
                                    trace.steps.push_back("call");
                                    victim.Kill();
                                    Tweens::Move(*object, {2, 0, 0}, 0.25f).OnComplete(trace.Note("follow-up"));
                                }});
    RunFrames();
    // A destroyed target ends its tween without OnComplete or OnKill, so neither "doomed" note may
    // turn up. The frame before makes sure the tween had already begun.
    doomed->DestroyImmediately();
    RunSeconds(1);
    EXPECT_THAT(trace.steps, ElementsAre("call", "victim killed", "follow-up"));
    EXPECT_FALSE(Tweens::IsTweening(object.Get()));
}

} // namespace
