#pragma once

#include "match3/rules/board/ZEraseElement.h"

#include <array>
#include <string_view>

// One board position: at most one element per layer and shape, an EMPTY placeholder that answers for the empty
// cell, and movement flags cached from what it holds.
class ZEraseCell {
public:
    ZEraseCell(int32_t x, int32_t y);
    ~ZEraseCell();
    // A cell is counted while it lives (see ZBoardCensus): it is never copied.
    ZEraseCell(const ZEraseCell&) = delete;
    ZEraseCell& operator=(const ZEraseCell&) = delete;

    const Ref<ZEraseElement>& Get(ZElementLayer layer, ZCellShape shape) const;
    // The element, or the placeholder.
    Ref<ZEraseElement> GetOrEmpty(ZElementLayer layer, ZCellShape shape) const;
    // Stores the element in its shape's slot of the layer, replacing what was there.
    void Set(ZElementLayer layer, const Ref<ZEraseElement>& element);
    Ref<ZEraseElement> Remove(ZElementLayer layer, ZCellShape shape);
    // When every centre element of layers first to last, in both cells, covers one cell and stands in its own layer,
    // exchanges them with the other cell's and anchors them there, as taking each out and putting it into the other
    // cell would. Otherwise changes nothing and returns false.
    bool ExchangeCentre(ZEraseCell& other, int32_t first, int32_t last);
    // When every centre element of layers first to last covers this one cell and stands in its own layer, and the
    // other cell holds no centre element in those layers, moves them into it and anchors them there, as taking each
    // out and putting it into the other cell would: this cell's states are worked out again, and the other's take the
    // restrictions of what it receives. Returns the moved layers as bits (bit n for layer n); 0 when nothing moved.
    uint32_t MoveCentreInto(ZEraseCell& other, int32_t first, int32_t last);
    void UpdateState();

    // The first centre element from layer 1 down to endLayer; with OBJECT, the piece that occupies the cell.
    const Ref<ZEraseElement>& GetTopElement(ZElementLayer endLayer) const;
    // The first centre element from layer 1 down to OBJECT whose FALLING value is set: the piece on its way, or none.
    const Ref<ZEraseElement>& GetFallingElement() const;
    bool CheckCanCreateJam(const Ref<ZEraseElement>& topElement) const;
    bool CheckExploreBlock() const;
    bool HasNormalElement() const;
    bool HasSpreadBlcokElement() const;
    // The element of the cell that handles the message, if any.
    Ref<ZEraseElement> MsgTarget(std::string_view msg, ZCellShape shape) const;

    int32_t BlockCount() const;
    void SetBlockCount(int32_t value);
    bool IsBlocked() const;
    int32_t DropDelay() const;
    void SetDropDelay(int32_t value);
    bool hasJam() const;
    bool canGenJam() const;
    bool canDrop() const;
    bool canSwap() const;
    bool canShuffle() const;
    bool exploreBlock() const;
    bool isFrozen() const;
    bool hideObject() const;
    const ZCoordinate& coordinate() const;

private:
    Ref<ZEraseElement>& Slot(ZElementLayer layer, ZCellShape shape);
    const Ref<ZEraseElement>& Slot(ZElementLayer layer, ZCellShape shape) const;

    std::array<std::array<Ref<ZEraseElement>, CELL_SHAPE_COUNT>, CELL_LAYER_COUNT> _elements;
    // Bit n is set while layer n's centre slot holds an element: the looks for the top or falling piece, made for
    // nearly every cell on every beat, go straight to the layers that hold one.
    uint32_t _centreLayers = 0;
    Ref<ZEraseElement> _empty;
    ZCoordinate _coordinate;
    int32_t _blockCount = 0;
    int32_t _dropDelay = 0;
    bool _hasJam = false;
    bool _canGenJam = true;
    bool _canDrop = true;
    bool _canSwap = true;
    bool _canShuffle = true;
    bool _exploreBlock = false;
    bool _isFrozen = false;
    bool _hideObject = false;
    // The count of pieces changed in kind (ZBoardRevision::kindsChanged) at which UpdateState last worked the states
    // above out from what the cell holds, with no script's patch in place; 0 once the cell's pieces have changed since.
    // Two such cells whose pieces change places take each other's states.
    uint64_t _statesFreshAt = 0;
};

using ZEraseCellRef = Ref<ZEraseCell>;
