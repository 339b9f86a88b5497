#pragma once

#include "match3/rules/board/ZEraseCell.h"

#include <vector>

// A grid of cells with holes and air cells, and the element access by cell, layer and shape that all rules use.
class ZEraseMapBase {
public:
    ZEraseMapBase();
    virtual ~ZEraseMapBase() = default;

    // A new empty cell at every position.
    virtual void InitMap(int32_t w, int32_t h);
    int32_t width() const;
    int32_t height() const;

    bool IsInside(const ZCoordinate& co) const;
    bool IsInside(const ZCoordinate& co, Ref<ZEraseCell>& cell) const;
    // None for holes, air cells and positions off the grid.
    const Ref<ZEraseCell>& GetCell(const ZCoordinate& co) const;
    const Ref<ZEraseCell>& GetCell(int32_t x, int32_t y) const;

    // Puts the element into the cell at co, on its own layer; with setCoordinate its anchor becomes co.
    void SetElement(const ZCoordinate& co, const Ref<ZEraseElement>& element, bool setCoordinate);
    Ref<ZEraseElement> GetElement(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape) const;
    Ref<ZEraseElement> GetElementOrEmpty(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape) const;
    // None where the cell is frozen.
    Ref<ZEraseElement> GetElementCanBeLinked(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape) const;
    bool IsObjectCanLink(const ZCoordinate& co) const;
    // Takes the element out of the slot in every cell it covers.
    Ref<ZEraseElement> RemoveElement(const ZCoordinate& co, ZElementLayer layer, ZCellShape shape);
    // The position becomes a hole, dropping what the cell held.
    void RemoveCell(const ZCoordinate& co);
    void AddCell(const ZCoordinate& co);
    bool IsAirCell(const ZCoordinate& co) const;

protected:
    int32_t _width = 0;
    int32_t _height = 0;
    ZMapUtil<Ref<ZEraseCell>> _cells;
    std::vector<ZCoordinate> _airCells;
};
