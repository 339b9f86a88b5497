/*
 * Compares each scroll report with the scroll value that belongs to the selected item. A move of
 * about one step changes the selection by one, and the new item's own value becomes the reference
 * for the next comparison. Initialize binds the listener and works out the step, so it has to run
 * before any of this happens.
 */
#include "toolkit/scrolllists/SelectionScrollRect.h"

#include "core/logs/ZLogger.h"
#include "platform/canvas/ScrollView.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

void SelectionScrollRect::Describe(Description<SelectionScrollRect>& type) {
    type.Field("_partialVisibilityDelta", &SelectionScrollRect::_partialVisibilityDelta)
        .Field("_selectionThreshold", &SelectionScrollRect::_selectionThreshold);
}

int32_t SelectionScrollRect::SelectedIndex() const {
    return selectedIndex;
}

void SelectionScrollRect::Initialize() {
    targetScrollRect = GetObject()->GetComponent<ScrollView>();
    ValidateTargetScrollRect();
    if (!targetScrollRect)
        return;
    // A repeated call keeps the single listener but counts the children again and returns to the
    // first item.
    if (!listening) {
        targetScrollRect->onValueChanged.AddListener({this, &SelectionScrollRect::OnScrolled});
        listening = true;
    }
    // Five children give a last index of 4 and a step of 0.25 in normalized scroll.
    const int children = targetScrollRect->content ? targetScrollRect->content->GetObject()->ChildCount() : 0;
    maxIndex = children - 1;
    // Fewer than two items leave nothing to step through.
    stepSize = children > 1 ? 1.f / static_cast<float>(children - 1) : 0;
    ApplySelection(0);
    initialized = true;
}

void SelectionScrollRect::OnDestroyed() {
    if (targetScrollRect && listening)
        targetScrollRect->onValueChanged.RemoveListener({this, &SelectionScrollRect::OnScrolled});
}

bool SelectionScrollRect::ValidateTargetScrollRect() const {
    if (!targetScrollRect) {
        ZLogger::CustomFormat("Unable to find ScrollRect on current item, unable to function properly", LogLevel::Warn);
        return false;
    }
    if (targetScrollRect->horizontal == targetScrollRect->vertical) {
        ZLogger::CustomFormat("SelectionScrollRect needs exactly one scroll direction, horizontal or vertical",
                              LogLevel::Warn);
        return false;
    }
    return true;
}

float SelectionScrollRect::GetCurrentNormalizedScroll(Vec2 scroll) const {
    if (targetScrollRect->horizontal)
        return scroll.x;
    if (targetScrollRect->vertical)
        return scroll.y;
    return 0;
}

void SelectionScrollRect::OnScrolled(Vec2 currentScroll) {
    if (!initialized) {
        Initialize();
        return;
    }
    const float difference = GetCurrentNormalizedScroll(currentScroll) - lastSelectionScroll;
    const int32_t direction = difference >= 0 ? 1 : -1;
    const float distance = std::fabs(difference);
    // Sent once, then held back until ApplySelection or a refused step in ChangeSelection sets the
    // flag again.
    if (partialVisibilityNeeded && distance > _partialVisibilityDelta) {
        PartialVisibilityReached.Dispatch(direction);
        partialVisibilityNeeded = false;
    }
    // With a step of 0.25 and a threshold of 0.05, a distance between 0.20 and 0.30 counts as one
    // item.
    if (stepSize > 0 && std::fabs(distance - stepSize) < _selectionThreshold)
        ChangeSelection(direction);
}

void SelectionScrollRect::ChangeSelection(int32_t direction) {
    const int32_t target = selectedIndex + direction;
    // A step before the first or past the last item keeps the selection and only allows another
    // partial notice.
    if (target >= 0 && target <= maxIndex && target != selectedIndex)
        ApplySelection(target);
    else
        partialVisibilityNeeded = true;
}

void SelectionScrollRect::ApplySelection(int32_t selectionIndex) {
    partialVisibilityNeeded = true;
    selectedIndex = selectionIndex;
    // Uses the item's exact place, 0.5 for index 2 with a step of 0.25, and not the scroll just
    // reported, so that small deviations do not add up.
    lastSelectionScroll = stepSize * static_cast<float>(selectionIndex);
    SelectionChanged.Dispatch();
}

REGISTER_COMPONENT(SelectionScrollRect);
