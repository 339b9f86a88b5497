#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/canvas/RectTransform.h"

NAMED_ENUM(LayoutDirection, Row, Column, Grid);

// Places the active children of its object in a row, a column or a grid, from the top-left corner.
class LayoutGroup : public Component {
public:
    static void Describe(Description<LayoutGroup>& type);
    using Direction = LayoutDirection;
    Direction direction = Direction::Column;
    float spacing = 0;
    float padding = 0;
    // For grids: the size of each cell, and cells per row.
    Vec2 cellSize{100};
    int columns = 1;

    void Arrange();
    // The size that holds every child as arranged.
    Vec2 PreferredSize() const;
};

// Sizes its rectangle to what it holds: the text it shows or the children that its layout group arranges.
class SizeFitter : public Component {
public:
    static void Describe(Description<SizeFitter>& type);
    bool horizontal = false;
    bool vertical = true;
    void Fit();
};
