// The curve and chase helpers of the effect animations, on plain objects and the virtual clock.

#include "match3/view/ZTweeningExtension.h"

#include "match3/rules/board/ZEraseElement.h"
#include "match3/view/ZEraseElementView.h"
#include "platform/scene/SceneObject.h"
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
    ZTweeningExtension::DoBezier(*plain, control, end, 1, true);
    ZTweeningExtension::DoBezier(*paced, control, end, 1, true).SetEase(Ease::Linear);
    // Both controls at the end: the cubic's x is 200 (1 − (1 − t)³), about 197 at three quarters and 175 at half.
    ZTweeningExtension::DoBezier(*cubic, end, end, end, 1, true);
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

} // namespace
