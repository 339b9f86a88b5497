#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

class ScrollView;
template <class T>
class Description;

// Turns the scroll position of a one-direction scroll view into a selected item index, one step per item, with a
// notice when the view has moved part of the way toward the next item. It never moves the view itself.
class SelectionScrollRect : public Component {
public:
    static void Describe(Description<SelectionScrollRect>& type);

    float _partialVisibilityDelta = 0.1f;
    float _selectionThreshold = 0.05f;

    int32_t SelectedIndex() const;
    Signal<> SelectionChanged;
    // +1 or -1: the direction of the move.
    Signal<int32_t> PartialVisibilityReached;

    // Binds to the scroll view on the same object and selects the first item; the owner calls it.
    void Initialize();

protected:
    void OnDestroyed() override;

private:
    void OnScrolled(Vec2 currentScroll);
    void ChangeSelection(int32_t direction);
    void ApplySelection(int32_t selectionIndex);
    float GetCurrentNormalizedScroll(Vec2 scroll) const;
    bool ValidateTargetScrollRect() const;

    Handle<ScrollView> targetScrollRect;
    float lastSelectionScroll = 0;
    float stepSize = 0;
    bool partialVisibilityNeeded = true;
    int32_t maxIndex = 0;
    int32_t selectedIndex = 0;
    bool initialized = false;
    bool listening = false;
};
