#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/canvas/RectTransform.h"
#include "platform/widgets/Scroller.h"

#include <vector>

// Scrolls its content rectangle inside its own, which it cuts off with a mask. Dragging and throwing work as in the
// widget toolkit's lists, which share the same scrolling.
class ScrollView : public Component, public DragHandler {
public:
    static void Describe(Description<ScrollView>& type);
    Handle<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;

    Scroller& Scroll() { return scroller; }
    // Measures the content again and moves it to the scroll offset.
    void Refresh();
    // How far along each axis the content is scrolled, from 0 at its start to 1 at its end.
    Vec2 NormalizedPosition() const;
    // Told the normalized position each time the offset changes.
    Signal<Vec2> onValueChanged;

    void OnBeginDrag(PointerData& pointer) override;
    void OnDrag(PointerData& pointer) override;
    void OnEndDrag(PointerData& pointer) override;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    static Vec2 Down(Vec2 point) { return {point.x, -point.y}; }
    // A screen point in the space the content is placed in, whose units the scroller counts in.
    Vec2 ContentPoint(Vec2 screenPoint) const;
    Scroller scroller;
    Vec2 lastOffset{0};
};

// A vertical list on a scroll view that keeps only the rows in view, handing each row object to the renderer as it
// comes to show another entry.
class RecyclingList : public Component {
public:
    static void Describe(Description<RecyclingList>& type);
    float rowHeight = 80;
    float spacing = 0;
    // The height of each entry's row; without it every row is rowHeight high. Read again on each SetCount.
    Callback<float(int index)> heightOf;
    // Makes a row object under the given parent.
    Callback<Handle<SceneObject>(SceneObject& parent)> makeRow;
    Callback<void(int index, SceneObject& row)> renderRow;

    void SetCount(int value);
    int Count() const { return count; }
    // The row that shows an entry now, or null.
    SceneObject* ShownRow(int index) const;
    int RowObjectCount() const { return static_cast<int>(rows.size() + spare.size()); }
    void ScrollToIndex(int index);
    // Where an entry's row begins below the top of the content, and its height.
    float RowTop(int index) const;
    float RowHeight(int index) const;

protected:
    void OnLateFrame() override;

private:
    struct Row {
        int index;
        Handle<SceneObject> object;
    };
    void Recycle();
    // The entry whose row spans this distance below the content's top.
    int RowAt(float offset) const;

    // Rows of their own heights: where each row begins, and one more entry for the end of the last.
    std::vector<float> tops;
    int count = 0;
    std::vector<Row> rows;
    std::vector<Handle<SceneObject>> spare;
};
