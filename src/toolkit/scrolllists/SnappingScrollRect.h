#pragma once

#include "platform/base/Geometry.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"
#include "toolkit/animation/ValueCurve.h"

#include <optional>

class RectTransform;
class ScrollView;
class SceneObject;

// Brings a scroll view to rest with one of its items exactly on a focus point: after a drag and a short rest the
// content glides along a curve until the closest item sits there. Steps to the next or previous item on request.
class SnappingScrollRect : public Component, public DragHandler {
public:
    static void Describe(Description<SnappingScrollRect>& type);

    float _snapThresholdDuration = 0.2f;
    // Whose children are the snap targets; none means the scroll view's content.
    Handle<RectTransform> _itemContainer;
    float _snappingSpeed = 1;
    float _maxSnappingTime = 1;
    Vec3 _snapPivotOffset{0};
    Vec3 _snapProximityPivotOffset{0};
    float _maxScrollingVelocityToSnap = 1000;
    ValueCurve _defaultSnappingCurve = ValueCurve::EaseInOut(0, 0, 1, 1);
    bool _useSpecialSettingsForPaging = false;
    ValueCurve _pagingAnimationCurve = ValueCurve::EaseInOut(0, 0, 1, 1);
    float _pagingSnapSpeed = 15;

    bool IsSnapping() const;
    bool IsDragging() const;

    void OnBeginDrag(PointerData& pointer) override;
    void OnDrag(PointerData& pointer) override;
    void OnEndDrag(PointerData& pointer) override;

    // Snaps to the child with that index, when there is one.
    void FocusElement(int elementId, std::optional<float> overrideScrollSpeed = std::nullopt,
                      float delayBeforeSnap = 0);
    void FocusNextElement();
    void FocusPreviousElement();
    // Puts the child on the focus point at once.
    void ImmediatelySnapToElement(int elementId);

    int GetClosestElementId() const;
    SceneObject* GetChildElement(int childId) const;
    // The length of the running or last snap, in seconds.
    float SnapDuration() const;

protected:
    void OnFrame() override;

private:
    RectTransform* ItemContainer() const;
    ScrollView* ScrollRect() const;
    RectTransform& RectTransformOf() const;
    void ImmediatelyFocusSelectedElement();
    void SnapToSelectedElement();
    SceneObject* GetClosestElement() const;
    Vec3 CalculateDeltaVectorForSnappingToElement() const;
    void BeginSnapping();
    void BeginSnappingToElement(SceneObject* element, std::optional<float> overrideScrollSpeed, float delayBeforeSnap);
    void EndSnapping();
    bool UsesPaging() const;
    Vec3 ContentPosition() const;
    void MoveContentTo(Vec3 worldPosition);
    void BeginDragging();

    bool isSnapping = false;
    bool isDragging = false;
    Handle<SceneObject> lastSelected;
    float snapDuration = 0;
    float snapStartTime = 0;
    Vec3 snapStartPosition{0};
    Vec3 deltaVector{0};
    const ValueCurve* snapCurve = nullptr;
    Vec3 lastScrollPosition{0};
    float lastMovementEnd = 0;
    bool inPlace = false;
    bool listScrolling = false;
    bool paging = false;
    bool savedScrollEnabled = true;
};
