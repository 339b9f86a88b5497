/*
 * Positions children from a layout group's settings and sizes a rectangle to its content. Arrange
 * writes the children's transforms, while PreferredSize only reads them and applies the same
 * spacing and padding rules, so a change to one must be matched in the other. Fit asks the group
 * on its own object for that size, or else measures its text.
 */
#include "platform/canvas/Layout.h"

#include "platform/canvas/Graphics.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

void LayoutGroup::Arrange() {
    Vec2 cursor{padding, -padding};
    int index = 0;
    for (const Handle<SceneObject>& child : GetObject()->Children()) {
        // Skipped children do not advance the index or cursor, so they leave no gap.
        if (!child || !child->IsActiveSelf())
            continue;
        RectTransform& rect = RectOf(*child);
        // Anchors and pivot at the top-left make anchoredPosition the offset between the two
        // top-left corners, with y negative going down, and make sizeDelta the child's actual
        // size.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        if (direction == Direction::Grid) {
            rect.sizeDelta = cellSize;
            // With 3 columns, index 4 is row 1, column 1; cells of 100, spacing 10 and padding 5
            // put it at {115, -115}.
            const int row = index / std::max(1, columns), column = index % std::max(1, columns);
            rect.anchoredPosition = {padding + static_cast<float>(column) * (cellSize.x + spacing),
                                     -padding - static_cast<float>(row) * (cellSize.y + spacing)};
        } else {
            rect.anchoredPosition = cursor;
            if (direction == Direction::Row)
                cursor.x += rect.sizeDelta.x + spacing;
            else
                cursor.y -= rect.sizeDelta.y + spacing;
        }
        ++index;
    }
}

Vec2 LayoutGroup::PreferredSize() const {
    Vec2 size{0};
    int count = 0;
    for (const Handle<SceneObject>& child : GetObject()->Children()) {
        if (!child || !child->IsActiveSelf())
            continue;
        const Vec2 own = direction == Direction::Grid ? cellSize : RectOf(*child).sizeDelta;
        if (direction == Direction::Row)
            size = {size.x + own.x, std::max(size.y, own.y)};
        else if (direction == Direction::Column)
            size = {std::max(size.x, own.x), size.y + own.y};
        ++count;
    }
    if (direction == Direction::Grid && count > 0) {
        const int perRow = std::max(1, columns);
        // Rounds up, so 5 children at 3 per row need 2 rows. The size then drops the spacing after
        // the last cell: 3 cells of 100 with spacing 10 are 320 wide.
        const int rows = (count + perRow - 1) / perRow;
        size = {static_cast<float>(std::min(count, perRow)) * (cellSize.x + spacing) - spacing,
                static_cast<float>(rows) * (cellSize.y + spacing) - spacing};
    } else if (count > 1) {
        (direction == Direction::Row ? size.x : size.y) += spacing * static_cast<float>(count - 1);
    }
    // With no active children, this leaves just the padding on both sides.
    return size + Vec2{2 * padding};
}

void SizeFitter::Fit() {
    RectTransform& rect = RectOf(*GetObject());
    Vec2 wanted = rect.Size();
    if (const Handle<LayoutGroup> group = GetObject()->GetComponent<LayoutGroup>()) {
        wanted = group->PreferredSize();
    } else if (const Handle<UiText> text = GetObject()->GetComponent<UiText>(); text) {
        UiTextStyle style = text->style;
        // Without horizontal fitting, the text wraps at the rectangle's present width, so the
        // height depends on that width being settled first.
        style.fit = horizontal ? TextFit::Grow : TextFit::Wrap;
        wanted = LayoutUiText(text->text, style, {horizontal ? 0 : wanted.x, 0}).size;
    }
    Vec2 size = rect.Size();
    if (horizontal)
        size.x = wanted.x;
    if (vertical)
        size.y = wanted.y;
    rect.SetSize(size);
}
