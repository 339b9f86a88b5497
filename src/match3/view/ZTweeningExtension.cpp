/*
 * Builds tweens that move scene objects: straight moves go to `Tweens::Move`, while the flights
 * and the chase run a plain value from 0 to 1 and work out the position themselves. The start
 * point is read when the function is called and captured, so an update computes its position from
 * t alone and no error adds up. The callbacks hold a handle to the object and do nothing once it
 * tests false.
 */
#include "match3/view/ZTweeningExtension.h"

#include "match3/rules/board/ZEraseElement.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace ZTweeningExtension {

namespace {

void Place(SceneObject& object, Vec3 point, TweenSpace space) {
    if (space == TweenSpace::Local)
        object.localPosition = point;
    else
        object.SetPosition(point);
}

} // namespace

// The weights add up to 1, so t = 0 gives `p0` and t = 1 gives `e`, while `c` just pulls the
// curve. With p0 = 0, c = 10 and e = 0, the middle is 2 * 0.5 * 0.5 * 10 = 5.
Vec3 Bezier(Vec3 p0, Vec3 c, Vec3 e, float t) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * c + t * t * e;
}

Vec3 Bezier(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 e, float t) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * e;
}

TweenHandle DOLocalMove(SceneObject& tr, Vec2 endValue, float duration) {
    return Tweens::Move(tr, {endValue.x, endValue.y, tr.localPosition.z}, duration, TweenSpace::Local);
}

TweenHandle DOMove(SceneObject& tr, Vec2 endValue, float duration) {
    return Tweens::Move(tr, {endValue.x, endValue.y, tr.Position().z}, duration, TweenSpace::World);
}

TweenHandle DoBezier(SceneObject& tr, Vec3 controlPos, Vec3 endPos, float duration, TweenSpace relativeTo) {
    // Must be read in the space that `Place` writes, or the object would jump at the first update.
    const Vec3 start = relativeTo == TweenSpace::Local ? tr.localPosition : tr.Position();
    Handle<SceneObject> moved(&tr);
    return Tweens::Value(0, 1, duration,
                         {&tr,
                          [moved, start, controlPos, endPos, relativeTo](float t) {
                              if (moved)
                                  Place(*moved, Bezier(start, controlPos, endPos, t), relativeTo);
                          }})
        .SetTarget(&tr);
}

TweenHandle DoBezier(SceneObject& tr, Vec3 controlPos1, Vec3 controlPos2, Vec3 endPos, float duration,
                     TweenSpace relativeTo) {
    const Vec3 start = relativeTo == TweenSpace::Local ? tr.localPosition : tr.Position();
    Handle<SceneObject> moved(&tr);
    return Tweens::Value(0, 1, duration,
                         {&tr,
                          [moved, start, controlPos1, controlPos2, endPos, relativeTo](float t) {
                              if (moved)
                                  Place(*moved, Bezier(start, controlPos1, controlPos2, endPos, t), relativeTo);
                          }})
        .SetTarget(&tr);
}

TweenHandle DoElementChase(SceneObject& tr, const Ref<ZEraseElement>& target, float duration) {
    const Vec3 start = tr.localPosition;
    Handle<SceneObject> chaser(&tr);
    // Once the target is gone the chaser keeps the point it reached.
    auto lost = std::make_shared<bool>(false);
    // The flag sits behind a shared pointer so that the callback, whose captures are const, can
    // set it and its copies agree on it.
    return Tweens::Value(0, 1, duration,
                         {&tr,
                          [chaser, start, target, lost](float t) {
                              if (!chaser || *lost)
                                  return;
                              const Handle<Component> view =
                                  target && target->isInCell() ? target->view.As<Component>() : nullptr;
                              if (!view) {
                                  *lost = true;
                                  return;
                              }
                              // Read anew at each update: from 0, a piece at 10 gives 5 at t =
                              // 0.5, and if it has moved to 20 by t = 0.75 the chaser is at 15.
                              // Both positions are local, so the chaser lands on the piece only if
                              // their parents share a frame.
                              const Vec3 at = view->GetObject()->localPosition;
                              chaser->localPosition = start + (at - start) * std::clamp(t, 0.0f, 1.0f);
                          }})
        .SetTarget(&tr);
}

} // namespace ZTweeningExtension
