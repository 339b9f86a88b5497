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
        scroller.SetContentSize(area->Size());
        // The content hangs from the view's top-left corner and moves up as the offset grows.
        area->anchorMin = area->anchorMax = {0, 1};
        area->pivot = {0, 1};
        area->anchoredPosition = {-scroller.Offset().x, scroller.Offset().y};
    }
    if (scroller.Offset() != lastOffset) {
        lastOffset = scroller.Offset();
        onValueChanged.Dispatch(NormalizedPosition());
    }
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 range = scroller.MaxOffset();
    return {range.x > 0 ? scroller.Offset().x / range.x : 0, range.y > 0 ? scroller.Offset().y / range.y : 0};
}

void ScrollView::OnBeginDrag(PointerData& pointer) {
    Refresh();
    scroller.BeginDrag(Down(pointer.position));
}

void ScrollView::OnDrag(PointerData& pointer) {
    scroller.Drag(Down(pointer.position), Time::UnscaledDelta() > 0 ? Time::UnscaledDelta() : 1.f / 60);
    Refresh();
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
    if (const Handle<ScrollView> view = GetObject()->GetComponent<ScrollView>(); view && view->content) {
        view->content->SetSize({RectOf(*GetObject()).Size().x, static_cast<float>(count) * (rowHeight + spacing)});
        view->Refresh();
    }
    for (const Row& row : rows)
        if (row.object && row.index < count)
            renderRow(row.index, *row.object);
    Recycle();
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
    view->Scroll().ScrollToView({0, static_cast<float>(index) * (rowHeight + spacing), 1, rowHeight});
    view->Refresh();
    Recycle();
}

void RecyclingList::OnLateFrame() {
    Recycle();
}

void RecyclingList::Recycle() {
    const Handle<ScrollView> view = GetObject()->GetComponent<ScrollView>();
    if (!view || !view->content)
        return;
    const float top = view->Scroll().Offset().y;
    const float height = RectOf(*GetObject()).Size().y;
    const float step = rowHeight + spacing;
    const int first = std::max(0, static_cast<int>(std::floor(top / step)));
    const int last = std::min(count - 1, static_cast<int>(std::floor((top + height) / step)));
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
            object = makeRow(*view->content->GetObject());
            if (!object)
                return;
        }
        RectTransform& rect = RectOf(*object);
        rect.anchorMin = {0, 1};
        rect.anchorMax = {1, 1};
        rect.pivot = {0, 1};
        rect.sizeDelta = {0, rowHeight};
        rect.anchoredPosition = {0, -static_cast<float>(index) * step};
        rows.push_back({index, object});
        renderRow(index, *object);
    }
}
