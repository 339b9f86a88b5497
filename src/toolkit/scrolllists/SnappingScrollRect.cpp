/*
 * Runs a cycle from OnFrame: a drag marks the list as moving, the frames after its release wait
 * for the movement to fade and a short rest to pass, and then a snap starts toward the closest
 * item. The focus and paging calls start such a snap directly. BeginSnappingToElement records the
 * start, the way to go and the duration and switches the scroll view off; SnapToSelectedElement
 * moves the content each frame; EndSnapping switches the view back to its saved state. Positions
 * are in world space until MoveContentTo turns them into a scroll offset.
 */
#include "toolkit/scrolllists/SnappingScrollRect.h"

#include "platform/base/Time.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollView.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <glm/geometric.hpp>

void SnappingScrollRect::Describe(Description<SnappingScrollRect>& type) {
    type.Field("_snapThresholdDuration", &SnappingScrollRect::_snapThresholdDuration)
        .Field("_itemContainer", &SnappingScrollRect::_itemContainer)
        .Field("_snappingSpeed", &SnappingScrollRect::_snappingSpeed)
        .Field("_maxSnappingTime", &SnappingScrollRect::_maxSnappingTime)
        .Field("_snapPivotOffset", &SnappingScrollRect::_snapPivotOffset)
        .Field("_snapProximityPivotOffset", &SnappingScrollRect::_snapProximityPivotOffset)
        .Field("_maxScrollingVelocityToSnap", &SnappingScrollRect::_maxScrollingVelocityToSnap)
        .Field("_defaultSnappingCurve", &SnappingScrollRect::_defaultSnappingCurve)
        .Field("_useSpecialSettingsForPaging", &SnappingScrollRect::_useSpecialSettingsForPaging)
        .Field("_pagingAnimationCurve", &SnappingScrollRect::_pagingAnimationCurve)
        .Field("_pagingSnapSpeed", &SnappingScrollRect::_pagingSnapSpeed);
}

bool SnappingScrollRect::IsSnapping() const {
    return isSnapping;
}

bool SnappingScrollRect::IsDragging() const {
    return isDragging;
}

float SnappingScrollRect::SnapDuration() const {
    return snapDuration;
}

RectTransform* SnappingScrollRect::ItemContainer() const {
    if (_itemContainer)
        return _itemContainer.Get();
    ScrollView* view = ScrollRect();
    return view ? view->content.Get() : nullptr;
}

ScrollView* SnappingScrollRect::ScrollRect() const {
    return GetObject()->GetComponent<ScrollView>().Get();
}

RectTransform& SnappingScrollRect::RectTransformOf() const {
    return RectOf(*GetObject());
}

// Runs on each drag event, not only the first, so a snap started meanwhile gives way to the
// pointer.
void SnappingScrollRect::BeginDragging() {
    isDragging = true;
    inPlace = false;
    listScrolling = true;
    if (isSnapping)
        EndSnapping();
}

void SnappingScrollRect::OnBeginDrag(PointerData& pointer) {
    BeginDragging();
}

void SnappingScrollRect::OnDrag(PointerData& pointer) {
    BeginDragging();
}

void SnappingScrollRect::OnEndDrag(PointerData& pointer) {
    // EndSnapping, called from BeginDragging, may have marked the content as in place; without
    // this reset no snap would follow the drag.
    inPlace = false;
    isDragging = false;
}

void SnappingScrollRect::FocusElement(int elementId, std::optional<float> overrideScrollSpeed, float delayBeforeSnap) {
    if (SceneObject* element = GetChildElement(elementId))
        BeginSnappingToElement(element, overrideScrollSpeed, delayBeforeSnap);
}

// Counts from the item closest to the focus point now, not from the last one selected. After the
// last child FocusElement finds nothing and the content stays.
void SnappingScrollRect::FocusNextElement() {
    paging = true;
    const int closest = GetClosestElementId();
    if (isSnapping)
        EndSnapping();
    FocusElement(closest + 1);
}

void SnappingScrollRect::FocusPreviousElement() {
    paging = true;
    const int closest = GetClosestElementId();
    if (isSnapping)
        EndSnapping();
    FocusElement(closest - 1);
}

void SnappingScrollRect::ImmediatelySnapToElement(int elementId) {
    SceneObject* element = GetChildElement(elementId);
    if (!element)
        return;
    if (isSnapping)
        EndSnapping();
    // Used here only to work out the element's start position and way; the snap it begins is ended
    // again before a frame can run it.
    BeginSnappingToElement(element, std::nullopt, 0);
    ImmediatelyFocusSelectedElement();
}

void SnappingScrollRect::ImmediatelyFocusSelectedElement() {
    if (isSnapping)
        EndSnapping();
    // EndSnapping leaves the start position and the delta alone, so the whole way can still be
    // covered in one move.
    MoveContentTo(snapStartPosition + deltaVector);
}

SceneObject* SnappingScrollRect::GetChildElement(int childId) const {
    RectTransform* container = ItemContainer();
    // This check lets the paging methods pass an index one before or after the closest without
    // testing it.
    if (!container || childId < 0 || childId >= container->GetObject()->ChildCount())
        return nullptr;
    return container->GetObject()->Child(childId).Get();
}

int SnappingScrollRect::GetClosestElementId() const {
    RectTransform* container = ItemContainer();
    if (!container)
        return -1;
    // The proximity offset affects only which item is chosen. Where the item comes to rest depends
    // on _snapPivotOffset alone.
    const Vec3 reference = GetObject()->Position() + _snapPivotOffset + _snapProximityPivotOffset;
    int closest = -1;
    float best = 0;
    for (int i = 0; i < container->GetObject()->ChildCount(); ++i) {
        SceneObject* child = container->GetObject()->Child(i).Get();
        // Inactive children are passed over but still counted, so the result remains a valid index
        // for GetChildElement.
        if (!child->IsActiveInHierarchy())
            continue;
        const float distance = glm::distance(child->Position(), reference);
        // At equal distances the lower index wins.
        if (closest < 0 || distance < best) {
            closest = i;
            best = distance;
        }
    }
    return closest;
}

SceneObject* SnappingScrollRect::GetClosestElement() const {
    return GetChildElement(GetClosestElementId());
}

Vec3 SnappingScrollRect::CalculateDeltaVectorForSnappingToElement() const {
    if (!lastSelected)
        return Vec3{0};
    // The way from the item to the focus point: an item at x 120 and a focus point at x 0 give
    // -120, and moving the content by that brings the item there.
    return GetObject()->Position() + _snapPivotOffset - lastSelected->Position();
}

void SnappingScrollRect::BeginSnapping() {
    BeginSnappingToElement(GetClosestElement(), std::nullopt, 0);
}

bool SnappingScrollRect::UsesPaging() const {
    // FocusNextElement and FocusPreviousElement set the flag and EndSnapping clears it; the
    // separate speed and curve also need the setting.
    return paging && _useSpecialSettingsForPaging;
}

void SnappingScrollRect::BeginSnappingToElement(SceneObject* element, std::optional<float> overrideScrollSpeed,
                                                float delayBeforeSnap) {
    if (!element)
        return;
    lastSelected = element;
    deltaVector = CalculateDeltaVectorForSnappingToElement();
    // A delay puts the start in the future. Until then the elapsed time is negative and, for a
    // snap with some way to go, the progress is held at 0.
    snapStartTime = Time::Now() + delayBeforeSnap;
    const float distance = glm::length(deltaVector);
    // An override speed is not subject to _maxSnappingTime: a distance of 3 takes 2 s at an
    // override of 1.5, but only 1 s at the default speed of 1, where 3 s are cut to the maximum.
    if (overrideScrollSpeed)
        snapDuration = distance / *overrideScrollSpeed;
    else
        snapDuration = std::min(distance / (UsesPaging() ? _pagingSnapSpeed : _snappingSpeed), _maxSnappingTime);
    snapStartPosition = ContentPosition();
    if (ScrollView* view = ScrollRect()) {
        // The view must not scroll by itself while the snap moves its content.
        view->Scroll().StopMoving();
        savedScrollEnabled = view->IsEnabled();
        view->SetEnabled(false);
    }
    snapCurve = UsesPaging() ? &_pagingAnimationCurve : &_defaultSnappingCurve;
    isSnapping = true;
}

void SnappingScrollRect::SnapToSelectedElement() {
    if (!lastSelected) {
        EndSnapping();
        return;
    }
    const float elapsed = Time::Now() - snapStartTime;
    // A duration of zero counts as finished, which also avoids dividing by it.
    const float t = snapDuration <= 0 ? 1 : std::clamp(elapsed / snapDuration, 0.f, 1.f);
    // Worked out from the start position each time, not added to the current one, so rounding does
    // not build up over the frames.
    MoveContentTo(snapStartPosition + deltaVector * snapCurve->Evaluate(t));
    if (elapsed >= snapDuration)
        EndSnapping();
}

void SnappingScrollRect::EndSnapping() {
    isSnapping = false;
    paging = false;
    // Keeps OnFrame from starting another snap until a drag clears it.
    inPlace = true;
    if (ScrollView* view = ScrollRect()) {
        view->SetEnabled(savedScrollEnabled);
        view->Scroll().StopMoving();
    }
}

Vec3 SnappingScrollRect::ContentPosition() const {
    ScrollView* view = ScrollRect();
    if (!view || !view->content)
        return Vec3{0};
    return view->content->GetObject()->Position();
}

void SnappingScrollRect::MoveContentTo(Vec3 worldPosition) {
    ScrollView* view = ScrollRect();
    if (!view || !view->content)
        return;
    RectTransform& content = *view->content;
    // The scroll view places its content from its offset: move the offset by the wanted step in the view's space.
    const Vec3 step = GetObject()->WorldToLocal(worldPosition) - GetObject()->WorldToLocal(ContentPosition());
    const Vec2 anchored = content.anchoredPosition + Vec2(step);
    // The horizontal offset runs against the anchored position: an anchored (-120, 40) becomes an
    // offset of (120, 40).
    view->Scroll().SetOffset({-anchored.x, anchored.y});
    view->Refresh();
    content.Place();
}

void SnappingScrollRect::OnFrame() {
    const float now = Time::Now();
    if (isDragging) {
        lastMovementEnd = now;
        return;
    }
    if (listScrolling) {
        lastMovementEnd = now;
        ScrollView* view = ScrollRect();
        const Vec3 position = ContentPosition();
        // The list counts as scrolling only while it both moves and is at least this fast. A
        // slower glide already counts as rest, and the wait for the snap runs from that frame.
        if (view && position != lastScrollPosition &&
            glm::length(view->Scroll().Velocity()) >= _maxScrollingVelocityToSnap) {
            lastScrollPosition = position;
            return;
        }
        listScrolling = false;
    }
    // With a threshold of 0.2 s and the last movement at 5.0, a snap begins once the time is past
    // 5.2. As inPlace starts out false, a list that was never dragged is snapped once too.
    if (isSnapping)
        SnapToSelectedElement();
    else if (!inPlace && now - lastMovementEnd > _snapThresholdDuration)
        BeginSnapping();
}

REGISTER_COMPONENT(SnappingScrollRect);
