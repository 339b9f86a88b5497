/*
 * Places a content rectangle where a Scroller says it should be, and fills a long list with a few
 * reused row objects. Drags and frame steps change the scroller; Refresh then gives it the current
 * sizes, writes the content's position from its offset and reports a changed offset. The list
 * sizes that content, reads the same offset and works out which entries are in view. List
 * distances count downwards from the content's top, so they are negated when they become canvas
 * positions.
 */
#include "platform/canvas/ScrollView.h"

#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

void ScrollView::OnCreated() {
    GetObject()->GetOrAddComponent<RectMask>();
}

void ScrollView::Refresh() {
    scroller.horizontal = horizontal;
    scroller.vertical = vertical;
    scroller.SetViewSize(RectOf(*GetObject()).Size());
    if (RectTransform* area = content.Get()) {
        // The sizes go in before the offset is read, so the position and the signal below rest on
        // current measurements.
        scroller.SetContentSize(area->Size());
        // The content hangs from the view's top-left corner and moves up as the offset grows.
        area->anchorMin = area->anchorMax = {0, 1};
        area->pivot = {0, 1};
        // An offset of {0, 120} puts the content's corner 120 units above its anchor; x is negated
        // because scrolling right moves the content left.
        area->anchoredPosition = {-scroller.Offset().x, scroller.Offset().y};
    }
    if (scroller.Offset() != lastOffset) {
        // Stored before the dispatch, so a listener that calls Refresh finds no change and does
        // not set off the signal again.
        lastOffset = scroller.Offset();
        onValueChanged.Dispatch(NormalizedPosition());
    }
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 range = scroller.MaxOffset();
    // An offset of 150 out of 600 gives 0.25. An axis with nothing to scroll gives 0 instead of a
    // division by zero.
    return {range.x > 0 ? scroller.Offset().x / range.x : 0, range.y > 0 ? scroller.Offset().y / range.y : 0};
}

// A drag begins once the pointer is past the threshold, but the content follows it from the press, so that it does not
// trail the finger by the threshold.
void ScrollView::OnBeginDrag(PointerData& pointer) {
    Refresh();
    scroller.BeginDrag(Down(ContentPoint(pointer.pressPosition)));
}

void ScrollView::OnDrag(PointerData& pointer) {
    // A frame delta of zero is replaced by a sixtieth of a second, so Drag gets a positive
    // duration.
    scroller.Drag(Down(ContentPoint(pointer.position)), Time::UnscaledDelta() > 0 ? Time::UnscaledDelta() : 1.f / 60);
    Refresh();
}

Vec2 ScrollView::ContentPoint(Vec2 screenPoint) const {
    // The canvas lays its tree out in screen pixels, so world space is the screen's and the content's parent turns a
    // screen point into the units that the offset is counted in, however the canvas is scaled.
    const SceneObject* parent = content ? content->GetObject()->Parent().Get() : nullptr;
    // The content's own space would not do: it moves with the drag and would shift the points
    // being measured.
    const SceneObject& space = parent ? *parent : *GetObject();
    return Vec2(space.WorldToLocal(Vec3(screenPoint, 0)));
}

void ScrollView::OnEndDrag(PointerData&) {
    scroller.EndDrag();
}

void ScrollView::OnFrame() {
    scroller.Advance(Time::UnscaledDelta());
    Refresh();
}

void RecyclingList::SetCount(int value) {
    count = std::max(0, value);
    tops.clear();
    if (heightOf) {
        tops.reserve(static_cast<size_t>(count) + 1);
        // Heights 50, 80 and 30 with a spacing of 10 give tops of 0, 60, 150 and 190. Even a count
        // of 0 leaves one entry, so an empty vector means uniform rows.
        tops.push_back(0);
        for (int index = 0; index < count; ++index)
            tops.push_back(tops.back() + heightOf(index) + spacing);
    }
    if (const Handle<ScrollView> view = GetObject()->GetComponent<ScrollView>(); view && view->content) {
        view->content->SetSize({RectOf(*GetObject()).Size().x, RowTop(count)});
        view->Refresh();
    }
    // Shown rows are drawn again because their entries may have changed; those past the new count
    // are left for Recycle to put away.
    for (const Row& row : rows)
        if (row.object && row.index < count)
            renderRow(row.index, *row.object);
    Recycle();
}

float RecyclingList::RowTop(int index) const {
    if (tops.empty())
        return static_cast<float>(index) * (rowHeight + spacing);
    return tops[static_cast<size_t>(std::clamp(index, 0, count))];
}

float RecyclingList::RowHeight(int index) const {
    if (tops.empty())
        return rowHeight;
    return RowTop(index + 1) - RowTop(index) - spacing;
}

SceneObject* RecyclingList::ShownRow(int index) const {
    for (const Row& row : rows)
        if (row.index == index)
            return row.object.Get();
    return nullptr;
}

void RecyclingList::ScrollToIndex(int index) {
    const Handle<ScrollView> view = GetObject()->GetComponent<ScrollView>();
    if (!view)
        return;
    view->Scroll().ScrollToView({0, RowTop(index), 1, RowHeight(index)});
    view->Refresh();
    Recycle();
}

void RecyclingList::OnLateFrame() {
    Recycle();
}

int RecyclingList::RowAt(float offset) const {
    if (tops.empty())
        return std::max(0, static_cast<int>(std::floor(offset / (rowHeight + spacing))));
    // The last row whose top is at or above the offset.
    const auto after = std::upper_bound(tops.begin(), tops.end(), offset);
    // With tops 0, 60, 150 and 190, an offset of 60 gives row 1. From 190 on the result is 3, one
    // past the last entry, which Recycle caps.
    return std::max(0, static_cast<int>(after - tops.begin()) - 1);
}

void RecyclingList::Recycle() {
    const Handle<ScrollView> view = GetObject()->GetComponent<ScrollView>();
    if (!view || !view->content)
        return;
    const float top = view->Scroll().Offset().y;
    const float height = RectOf(*GetObject()).Size().y;
    const int first = RowAt(top);
    // A count of 0 makes this -1, so every row is put away and the loop below does not run.
    const int last = std::min(count - 1, RowAt(top + height));
    std::vector<Row> kept;
    for (Row& row : rows) {
        if (row.object && row.index >= first && row.index <= last) {
            kept.push_back(row);
        } else if (row.object) {
            row.object->SetActive(false);
            spare.push_back(row.object);
        }
    }
    rows = std::move(kept);
    for (int index = first; index <= last; ++index) {
        if (ShownRow(index))
            continue;
        Handle<SceneObject> object;
        if (!spare.empty()) {
            object = spare.back();
            spare.pop_back();
            object->SetActive(true);
        } else {
            // An empty handle ends the pass; rows placed so far stay, and the next late frame
            // tries again.
            object = makeRow(*view->content->GetObject());
            if (!object)
                return;
        }
        RectTransform& rect = RectOf(*object);
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0, 1};
        rect.sizeDelta = {0, RowHeight(index)};
        rect.anchoredPosition = {0, -RowTop(index)};
        rows.push_back({index, object});
        renderRow(index, *object);
    }
}
