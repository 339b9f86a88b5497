// The curve and chase helpers of the effect animations, on plain objects and the virtual clock.

#include "match3/view/ZTweeningExtension.h"

#include "match3/rules/board/ZEraseElement.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseElementView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"

#include <gtest/gtest.h>

namespace {

// Without an ease of their own the curves and the chase take the tweening library's default, which slows into the
// end; an ease that the caller sets replaces it. Halfway through, the default has covered three quarters of the way,
// a straight pace half of it.
TEST(ZTweeningExtension, CurvesAndChasesFollowTheDefaultEaseUnlessTheCallerSetsOne) {
    UseShippedElementRows();
    const Handle<SceneObject> plain = SceneObject::Create("plain");
    const Handle<SceneObject> paced = SceneObject::Create("paced");
    const Handle<SceneObject> cubic = SceneObject::Create("cubic");
    const Handle<SceneObject> chaser = SceneObject::Create("chaser");
    const Handle<SceneObject> piece = SceneObject::Create("piece");
    piece->localPosition = {200, 0, 0};
    const auto target = MakeRef<ZEraseElement>(ZElementName::NORMAL_A, ZCellShape::CENTER, ZElementLayer::OBJECT);
    target->SetInCell(true);
    target->view = Handle<Object>(piece->AddComponent<ZEraseElementView>().Get());

    // From the origin over (0, 200) to (200, 0): the point at progress t is (200 t², 400 t (1 − t)).
    const Vec3 control{0, 200, 0};
    const Vec3 end{200, 0, 0};
    ZTweeningExtension::DoBezier(*plain, control, end, 1, TweenSpace::Local);
    ZTweeningExtension::DoBezier(*paced, control, end, 1, TweenSpace::Local).SetEase(Ease::Linear);
    // Both controls at the end: the cubic's x is 200 (1 − (1 − t)³), about 197 at three quarters and 175 at half.
    ZTweeningExtension::DoBezier(*cubic, end, end, end, 1, TweenSpace::Local);
    ZTweeningExtension::DoElementChase(*chaser, target, 1);
    RunSeconds(0.5);

    // A frame of slack: the tweens read their start at their first update.
    constexpr float slack = 8;
    EXPECT_NEAR(plain->localPosition.x, 112.5f, slack);
    EXPECT_NEAR(plain->localPosition.y, 75, slack);
    EXPECT_NEAR(paced->localPosition.x, 50, slack);
    EXPECT_NEAR(paced->localPosition.y, 100, slack);
    EXPECT_NEAR(cubic->localPosition.x, 200 * (1 - 0.25f * 0.25f * 0.25f), slack);
    EXPECT_NEAR(chaser->localPosition.x, 150, slack);

    for (const Handle<SceneObject>& object : {plain, paced, cubic, chaser, piece})
        object->DestroyImmediately();
}

// A sequence wrapped as an effect animation holds still until played and reports its whole length; a move keeps the
// depth the object had when it was made.
TEST(ZTweeningExtension, AWrappedSequenceWaitsForPlayAndAMoveKeepsItsDepth) {
    const Handle<SceneObject> object = SceneObject::Create("moved");
    object->localPosition = {0, 0, -5};
    int called = 0;
    const SequenceHandle sequence = Tweens::NewSequence()
                                        .AppendInterval(0.2f)
                                        .Append(ZTweeningExtension::DOLocalMove(*object, {10, 20}, 0.5f))
                                        .AppendCallback({Unowned, [&called] { ++called; }});
    ZTweenAnim anim(sequence);
    EXPECT_FLOAT_EQ(anim.delayTime(), 0);
    EXPECT_NEAR(anim.animTime(), 0.7f, 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(object->localPosition, Vec3(0, 0, -5)) << "nothing moves before Play";
    EXPECT_EQ(called, 0);

    anim.Play();
    RunSeconds(1);
    EXPECT_NEAR(object->localPosition.x, 10, 1e-3f);
    EXPECT_NEAR(object->localPosition.y, 20, 1e-3f);
    EXPECT_FLOAT_EQ(object->localPosition.z, -5);
    EXPECT_EQ(called, 1);
    object->DestroyImmediately();
}

// A chase whose piece leaves its cell halfway stays at the point it had reached.
TEST(ZTweeningExtension, AChaseStopsWhereItWasWhenItsPieceLeavesItsCell) {
    UseShippedElementRows();
    const Handle<SceneObject> chaser = SceneObject::Create("chaser");
    const Handle<SceneObject> piece = SceneObject::Create("piece");
    piece->localPosition = {200, 0, 0};
    const auto target = MakeRef<ZEraseElement>(ZElementName::NORMAL_A, ZCellShape::CENTER, ZElementLayer::OBJECT);
    target->SetInCell(true);
    target->view = Handle<Object>(piece->AddComponent<ZEraseElementView>().Get());

    ZTweeningExtension::DoElementChase(*chaser, target, 1).SetEase(Ease::Linear);
    RunSeconds(0.5);
    const Vec3 reached = chaser->localPosition;
    EXPECT_NEAR(reached.x, 100, 8);
    target->SetInCell(false);
    piece->localPosition = {-400, 0, 0};
    RunSeconds(1);
    EXPECT_EQ(chaser->localPosition, reached);
    chaser->DestroyImmediately();
    piece->DestroyImmediately();
}

} // namespace
