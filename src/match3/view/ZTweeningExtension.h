#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

class SceneObject;
class ZEraseElement;

// The tween helpers of the effect animations: moves that keep the depth, curved flights and a chase of a piece that
// may still be moving. Each tween starts by itself unless an effect animation holds it; none sets an ease.
namespace ZTweeningExtension {

// To (x, y) of `endValue` at the object's depth of the moment of the call.
TweenHandle DOLocalMove(SceneObject& tr, Vec2 endValue, float duration);
TweenHandle DOMove(SceneObject& tr, Vec2 endValue, float duration);
// Quadratic and cubic curves from where the object is now, in the space `relativeTo` names: the object's own (local)
// or the world's.
TweenHandle DoBezier(SceneObject& tr, Vec3 controlPos, Vec3 endPos, float duration, TweenSpace relativeTo);
TweenHandle DoBezier(SceneObject& tr, Vec3 controlPos1, Vec3 controlPos2, Vec3 endPos, float duration,
                     TweenSpace relativeTo);
// Closes in on the target piece's view; once the piece left its cell or lost its view the object stays put.
TweenHandle DoElementChase(SceneObject& tr, const Ref<ZEraseElement>& target, float duration);

// The points of the two curves at t.
Vec3 Bezier(Vec3 p0, Vec3 c, Vec3 e, float t);
Vec3 Bezier(Vec3 p0, Vec3 c1, Vec3 c2, Vec3 e, float t);

} // namespace ZTweeningExtension
