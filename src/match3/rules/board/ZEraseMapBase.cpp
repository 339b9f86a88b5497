/*
 * Keeps the grid of cells under the board rules and turns a position, layer and shape into the
 * element stored there. Reads go through GetCell, which gives null for a position without a cell,
 * so callers test the result rather than the bounds. InitMap has to run before elements can be
 * placed. Changes to the set of cells made here also move the board and layout revisions on, while
 * elements go in and out through the cells themselves.
 */
#include "match3/rules/board/ZEraseMapBase.h"

#include "match3/rules/board/ZBoardRevision.h"

#include <algorithm>

ZEraseMapBase::ZEraseMapBase() = default;

void ZEraseMapBase::InitMap(int32_t w, int32_t h) {
    _width = w;
    _height = h;
    ZBoardRevision::Changed();
    ZBoardRevision::LayoutChanged();
    _airCells.clear();
    _cells = ZMapUtil<Ref<ZEraseCell>>(w, h, nullptr);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            _cells.Set(x, y, MakeRef<ZEraseCell>(x, y));
}

int32_t ZEraseMapBase::width() const {
    return _width;
}

int32_t ZEraseMapBase::height() const {
    return _height;
}

bool ZEraseMapBase::IsInside(const ZCoordinate& co) const {
    return static_cast<bool>(GetCell(co));
}

bool ZEraseMapBase::IsInside(const ZCoordinate& co, Ref<ZEraseCell>& cell) const {
    cell = GetCell(co);
    return static_cast<bool>(cell);
}

const Ref<ZEraseCell>& ZEraseMapBase::GetCell(const ZCoordinate& co) const {
    return _cells.At(co.x, co.y);
}

const Ref<ZEraseCell>& ZEraseMapBase::GetCell(int32_t x, int32_t y) const {
    return _cells.At(x, y);
}

void ZEraseMapBase::SetElement(const ZCoordinate& co, const Ref<ZEraseElement>& element, bool setCoordinate) {
    const Ref<ZEraseCell>& cell = GetCell(co);
    if (!cell)
        return;
    // When this is false the anchor stays as it is. A piece covering several cells needs that: it
    // is anchored once and then put into each cell, and otherwise its anchor would end up at the
    // last cell written.
    if (setCoordinate)
        element->SetCoordinate(co);
    cell->Set(element->layer(), element);
}

Ref<ZEraseElement> ZEraseMapBase::GetElement(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape) const {
    const Ref<ZEraseCell>& cell = GetCell(co);
    return cell ? cell->Get(layer, shape) : nullptr;
}

Ref<ZEraseElement> ZEraseMapBase::GetElementOrEmpty(const ZCoordinate& co, ZElementLayer layer,
                                                    ZCellShape shape) const {
    const Ref<ZEraseCell>& cell = GetCell(co);
    return cell ? cell->GetOrEmpty(layer, shape) : nullptr;
}

Ref<ZEraseElement> ZEraseMapBase::GetElementCanBeLinked(const ZCoordinate& co, ZElementLayer layer,
                                                        ZCellShape shape) const {
    const Ref<ZEraseCell>& cell = GetCell(co);
    return cell && !cell->isFrozen() ? cell->Get(layer, shape) : nullptr;
}

bool ZEraseMapBase::IsObjectCanLink(const ZCoordinate& co) const {
    const Ref<ZEraseCell>& cell = GetCell(co);
    return cell && !cell->isFrozen();
}

Ref<ZEraseElement> ZEraseMapBase::RemoveElement(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape) {
    // Held by its own Ref, so the element outlives the slots that are emptied below and can be
    // returned.
    const Ref<ZEraseElement> element = GetElement(co, layer, shape);
    if (!element)
        return nullptr;
    for (const ZCoordinate& covered : element->GetCoordinates()) {
        const Ref<ZEraseCell>& cell = GetCell(covered);
        // A covered cell is emptied only if it still holds this very element, so a piece that has
        // since taken the slot stays.
        if (cell && cell->Get(layer, shape) == element)
            cell->Remove(layer, shape);
    }
    // An element that was never anchored still leaves the cell it was found in.
    if (const Ref<ZEraseCell>& cell = GetCell(co); cell && cell->Get(layer, shape) == element)
        cell->Remove(layer, shape);
    return element;
}

void ZEraseMapBase::RemoveCell(const ZCoordinate& co) {
    if (const Ref<ZEraseCell> cell = GetCell(co)) {
        // Elements can live on through other Refs, so each one is told that it has left its cell
        // before the cell goes.
        for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
            for (int shape = 0; shape < CELL_SHAPE_COUNT; ++shape)
                if (const Ref<ZEraseElement> element = cell->Get(LayerAt(layer), static_cast<ZCellShape>(shape)))
                    element->SetInCell(false);
    }
    _cells.Set(co.x, co.y, nullptr);
    ZBoardRevision::Changed();
    ZBoardRevision::LayoutChanged();
}

void ZEraseMapBase::AddCell(const ZCoordinate& co) {
    // An existing cell is kept with its contents, and a position off the grid adds nothing.
    if (_cells.IsInMap(co.x, co.y) && !GetCell(co))
        _cells.Set(co.x, co.y, MakeRef<ZEraseCell>(co.x, co.y));
    ZBoardRevision::Changed();
    ZBoardRevision::LayoutChanged();
}

bool ZEraseMapBase::IsAirCell(const ZCoordinate& co) const {
    return std::find(_airCells.begin(), _airCells.end(), co) != _airCells.end();
}
