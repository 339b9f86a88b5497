/*
 * Resolves anchors, pivot and offsets into rectangles and positions. Sizes are worked out afresh
 * on each call by walking up through the parents' rectangles, so nothing here goes stale when a
 * parent is resized. Positions differ: Place stores one in the object, and must run again after a
 * change before the world-space methods reflect it.
 */
#include "platform/canvas/RectTransform.h"

#include "platform/scene/SceneObject.h"

Rect RectTransform::ParentRect() const {
    const Handle<SceneObject> parent = GetObject()->Parent();
    // Without a parent that has a RectTransform, the anchors span an empty rectangle and the size
    // is sizeDelta alone.
    const Handle<RectTransform> parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return parentRect ? parentRect->LocalRect() : Rect{};
}

Rect RectTransform::LocalRect() const {
    const Rect parent = ParentRect();
    const Vec2 spanned = (anchorMax - anchorMin) * parent.Size();
    const Vec2 size = spanned + sizeDelta;
    // The pivot is the local origin: a 200 by 100 rectangle with a centred pivot is {-100, -50,
    // 200, 100}.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// Solves LocalRect's sum for sizeDelta, so the result holds for the parent's size at the time of
// the call.
void RectTransform::SetSize(Vec2 size) {
    sizeDelta = size - (anchorMax - anchorMin) * ParentRect().Size();
}

void RectTransform::Stretch(float inset) {
    anchorMin = Vec2{0};
    anchorMax = Vec2{1};
    anchoredPosition = Vec2{0};
    // An inset of 10 takes 20 off each dimension, which a centred pivot shares evenly between
    // opposite edges.
    sizeDelta = Vec2{-2 * inset};
}

void RectTransform::Place() {
    const Rect parent = ParentRect();
    const Vec2 low = parent.Min() + anchorMin * parent.Size();
    const Vec2 high = parent.Min() + anchorMax * parent.Size();
    const Vec2 reference = low + (high - low) * pivot + anchoredPosition;
    SceneObject& object = *GetObject();
    // Layout works in two dimensions, so the object's depth is kept.
    object.localPosition = Vec3(reference, object.localPosition.z);
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect rect = LocalRect();
    const SceneObject& object = *GetObject();
    // The order is bottom-left, top-left, top-right, bottom-right in local space, where y points
    // up.
    return {object.LocalToWorld(Vec3(rect.Min(), 0)), object.LocalToWorld(Vec3(rect.x, rect.Max().y, 0)),
            object.LocalToWorld(Vec3(rect.Max(), 0)), object.LocalToWorld(Vec3(rect.Max().x, rect.y, 0))};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    const SceneObject& object = *GetObject();
    const Vec3 local = object.WorldToLocal(Vec3(point, object.Position().z));
    const Rect rect = LocalRect();
    return local.x >= rect.x && local.y >= rect.y && local.x <= rect.Max().x && local.y <= rect.Max().y;
}

RectTransform& RectOf(SceneObject& object) {
    return *object.GetOrAddComponent<RectTransform>();
}
