#include "match3/rules/board/ZEraseCell.h"

#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "platform/script/ScriptEnvironment.h"

#include <stdexcept>

namespace {

constexpr int OBJECT_LAYER = static_cast<int>(ZElementLayer::OBJECT);
constexpr int SAND_LAYER = static_cast<int>(ZElementLayer::SAND);

// What a look-up finds in an empty slot.
const Ref<ZEraseElement> noElement;

// The layers from first to last, as bits.
constexpr uint32_t LayerBits(int first, int last) {
    return ((2u << last) - 1u) & ~((1u << first) - 1u);
}

// The lowest layer among the bits, which are not all clear.
int LowestLayer(uint32_t bits) {
    return __builtin_ctz(bits);
}

// Whether a piece stands in a cell whose centre layers are these bits.
bool Occupies(uint32_t centreLayers) {
    return (centreLayers & LayerBits(1, OBJECT_LAYER)) != 0;
}

// Counts a cell at co that a change of its centre layers from `before` to `after` emptied or filled.
void CountEmptiedOrFilled(const ZCoordinate& co, uint32_t before, uint32_t after) {
    if (Occupies(before) != Occupies(after))
        ZBoardCensus::CountEmptyCell(co.x, co.y, Occupies(before) ? 1 : -1);
}

} // namespace

ZEraseCell::ZEraseCell(int32_t x, int32_t y)
    : _empty(MakeRef<ZEraseElement>(ZElementName::EMPTY, ZCellShape::CENTER, ZElementLayer::NULL_)), _coordinate(x, y) {
    ZBoardCensus::CountEmptyCell(x, y, 1);
    _empty->SetCoordinate(_coordinate);
    UpdateState();
}

ZEraseCell::~ZEraseCell() {
    if (!Occupies(_centreLayers))
        ZBoardCensus::CountEmptyCell(_coordinate.x, _coordinate.y, -1);
}

Ref<ZEraseElement>& ZEraseCell::Slot(ZElementLayer layer, ZCellShape shape) {
    return _elements.at(static_cast<size_t>(layer)).at(static_cast<size_t>(shape));
}

const Ref<ZEraseElement>& ZEraseCell::Slot(ZElementLayer layer, ZCellShape shape) const {
    return _elements.at(static_cast<size_t>(layer)).at(static_cast<size_t>(shape));
}

const Ref<ZEraseElement>& ZEraseCell::Get(ZElementLayer layer, ZCellShape shape) const {
    // Looked up for nearly every cell on every beat, so the layer, checked here, is not checked again.
    const int index = LayerIndex(layer);
    if (index < 0 || index >= CELL_LAYER_COUNT)
        return noElement;
    return _elements[static_cast<size_t>(index)].at(static_cast<size_t>(shape));
}

Ref<ZEraseElement> ZEraseCell::GetOrEmpty(ZElementLayer layer, ZCellShape shape) const {
    const Ref<ZEraseElement>& element = Get(layer, shape);
    return element ? element : _empty;
}

void ZEraseCell::Set(ZElementLayer layer, const Ref<ZEraseElement>& element) {
    _statesFreshAt = 0;
    ZBoardRevision::Changed();
    ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    element->SetInCell(true);
    Ref<ZEraseElement>& slot = Slot(layer, element->shape());
    if (LayerIndex(layer) == OBJECT_LAYER && element->shape() == ZCellShape::CENTER) {
        ZBoardCensus::Count(element->group(), 1);
        if (slot)
            ZBoardCensus::Count(slot->group(), -1);
    }
    slot = element;
    if (element->shape() == ZCellShape::CENTER) {
        const uint32_t before = _centreLayers;
        _centreLayers |= 1u << LayerIndex(layer);
        CountEmptiedOrFilled(_coordinate, before, _centreLayers);
    }
    if (element->name() == ZElementName::JAM)
        _hasJam = true;
    if (LayerIndex(layer) <= OBJECT_LAYER) {
        _isFrozen = _isFrozen || element->forzen();
        _hideObject = _hideObject || element->hide_object();
        if (_canDrop && !element->canDrop())
            ZBoardRevision::LayoutChanged();
        _canDrop = _canDrop && element->canDrop();
        _canSwap = _canSwap && element->canSwap();
        _canShuffle = _canShuffle && element->canShuffle();
    }
    _canGenJam = CheckCanCreateJam(GetTopElement(ZElementLayer::OBJECT));
    _exploreBlock = CheckExploreBlock();
}

Ref<ZEraseElement> ZEraseCell::Remove(ZElementLayer layer, ZCellShape shape) {
    if (LayerIndex(layer) < 0 || LayerIndex(layer) >= CELL_LAYER_COUNT)
        return nullptr;
    _statesFreshAt = 0;
    ZBoardRevision::Changed();
    ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    Ref<ZEraseElement> element = std::move(Slot(layer, shape));
    Slot(layer, shape) = nullptr;
    if (shape == ZCellShape::CENTER) {
        const uint32_t before = _centreLayers;
        _centreLayers &= ~(1u << LayerIndex(layer));
        CountEmptiedOrFilled(_coordinate, before, _centreLayers);
    }
    if (element && shape == ZCellShape::CENTER && LayerIndex(layer) == OBJECT_LAYER)
        ZBoardCensus::Count(element->group(), -1);
    if (element)
        element->SetInCell(false);
    UpdateState();
    return element;
}

bool ZEraseCell::ExchangeCentre(ZEraseCell& other, int32_t first, int32_t last) {
    const auto fitsOneCell = [](const Ref<ZEraseElement>& element, int32_t layer) {
        if (!element)
            return true;
        const Config::M3ElementConfig::Row& row = *element->data();
        return row.Width <= 1 && row.Height <= 1 && LayerIndex(element->layer()) == layer &&
               element->shape() == ZCellShape::CENTER;
    };
    if (first < 0 || last >= CELL_LAYER_COUNT)
        throw std::out_of_range("exchanged layers beyond the cell's");
    const uint32_t myLayers = _centreLayers;
    const uint32_t theirLayers = other._centreLayers;
    // Only the layers that hold an element in either cell take part; a layer empty in both is left as it is.
    const uint32_t held = (myLayers | theirLayers) & LayerBits(first, last);
    for (uint32_t rest = held; rest != 0; rest &= rest - 1) {
        const int layer = LowestLayer(rest);
        if (!fitsOneCell(_elements[static_cast<size_t>(layer)][0], layer) ||
            !fitsOneCell(other._elements[static_cast<size_t>(layer)][0], layer))
            return false;
    }
    // Where neither cell holds a centre element outside the exchanged layers, each comes to hold just what the other
    // held; when both cells' states were worked out from what they hold, each takes the other's, as working them out
    // again would give. UpdateState is slotted, so it is passed by only while no script has patched a method.
    const uint64_t fresh = ZBoardRevision::kindsChanged;
    const bool takeStates = ((myLayers | theirLayers) & ~LayerBits(first, last)) == 0 && _statesFreshAt == fresh &&
                            other._statesFreshAt == fresh && !script::AnySlotFilled();
    _statesFreshAt = 0;
    other._statesFreshAt = 0;
    ZBoardRevision::Changed();
    ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    ZBoardRevision::PositionChanged(other._coordinate.x, other._coordinate.y);
    for (uint32_t rest = held; rest != 0; rest &= rest - 1) {
        const int layer = LowestLayer(rest);
        Ref<ZEraseElement>& mine = _elements[static_cast<size_t>(layer)][0];
        Ref<ZEraseElement>& theirs = other._elements[static_cast<size_t>(layer)][0];
        mine.swap(theirs);
        const uint32_t bit = 1u << layer;
        _centreLayers = mine ? _centreLayers | bit : _centreLayers & ~bit;
        other._centreLayers = theirs ? other._centreLayers | bit : other._centreLayers & ~bit;
        if (mine) {
            mine->SetCoordinate(_coordinate);
            _hasJam = _hasJam || mine->name() == ZElementName::JAM;
        }
        if (theirs) {
            theirs->SetCoordinate(other._coordinate);
            other._hasJam = other._hasJam || theirs->name() == ZElementName::JAM;
        }
    }
    CountEmptiedOrFilled(_coordinate, myLayers, _centreLayers);
    CountEmptiedOrFilled(other._coordinate, theirLayers, other._centreLayers);
    if (!takeStates) {
        UpdateState();
        other.UpdateState();
        return true;
    }
    // Named changed and counted as UpdateState names and counts a change of frozen state and of letting pieces fall,
    // this cell first.
    const bool frozenDiffers = _isFrozen != other._isFrozen;
    const bool dropDiffers = _canDrop != other._canDrop;
    const auto exchange = [](bool& a, bool& b) {
        const bool kept = a;
        a = b;
        b = kept;
    };
    exchange(_canGenJam, other._canGenJam);
    exchange(_exploreBlock, other._exploreBlock);
    exchange(_isFrozen, other._isFrozen);
    exchange(_hideObject, other._hideObject);
    exchange(_canDrop, other._canDrop);
    exchange(_canSwap, other._canSwap);
    exchange(_canShuffle, other._canShuffle);
    if (frozenDiffers)
        ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    if (dropDiffers)
        ZBoardRevision::LayoutChanged();
    if (frozenDiffers)
        ZBoardRevision::PositionChanged(other._coordinate.x, other._coordinate.y);
    if (dropDiffers)
        ZBoardRevision::LayoutChanged();
    _statesFreshAt = fresh;
    other._statesFreshAt = fresh;
    return true;
}

uint32_t ZEraseCell::MoveCentreInto(ZEraseCell& other, int32_t first, int32_t last) {
    if (first < 0 || last >= CELL_LAYER_COUNT)
        throw std::out_of_range("moved layers beyond the cell's");
    const uint32_t layers = LayerBits(first, last);
    const uint32_t moving = _centreLayers & layers;
    if (moving == 0 || (other._centreLayers & layers) != 0)
        return 0;
    // Each element must be one that taking out of this cell alone removes from the board: one cell, anchored here.
    for (uint32_t rest = moving; rest != 0; rest &= rest - 1) {
        const int layer = LowestLayer(rest);
        const ZEraseElement& element = *_elements[static_cast<size_t>(layer)][0];
        const Config::M3ElementConfig::Row& row = *element.data();
        const std::vector<ZCoordinate>& covered = element.GetCoordinates();
        if (row.Width > 1 || row.Height > 1 || LayerIndex(element.layer()) != layer ||
            element.shape() != ZCellShape::CENTER || covered.size() != 1 || covered[0].x != _coordinate.x ||
            covered[0].y != _coordinate.y)
            return 0;
    }
    const uint32_t myLayers = _centreLayers;
    const uint32_t theirLayers = other._centreLayers;
    _statesFreshAt = 0;
    other._statesFreshAt = 0;
    ZBoardRevision::Changed();
    ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    ZBoardRevision::PositionChanged(other._coordinate.x, other._coordinate.y);
    // The object's family leaves one cell and enters the other, so the census's family counts stand as they are.
    for (uint32_t rest = moving; rest != 0; rest &= rest - 1) {
        const auto layer = static_cast<size_t>(LowestLayer(rest));
        other._elements[layer][0] = std::move(_elements[layer][0]);
        _elements[layer][0] = nullptr;
    }
    _centreLayers &= ~moving;
    other._centreLayers |= moving;
    CountEmptiedOrFilled(_coordinate, myLayers, _centreLayers);
    CountEmptiedOrFilled(other._coordinate, theirLayers, other._centreLayers);
    // The other cell's states take each element's restrictions as putting it in does, rather than being worked out
    // from all it holds.
    for (uint32_t rest = moving; rest != 0; rest &= rest - 1) {
        const int layer = LowestLayer(rest);
        ZEraseElement& element = *other._elements[static_cast<size_t>(layer)][0];
        element.SetCoordinate(other._coordinate);
        element.SetInCell(true);
        const Config::M3ElementConfig::Row& row = *element.data();
        other._hasJam = other._hasJam || element.name() == ZElementName::JAM;
        if (layer > OBJECT_LAYER)
            continue;
        other._isFrozen = other._isFrozen || row.Frozen == 1;
        other._hideObject = other._hideObject || row.HideObject == 1;
        if (other._canDrop && row.CanDrop != 1)
            ZBoardRevision::LayoutChanged();
        other._canDrop = other._canDrop && row.CanDrop == 1;
        other._canSwap = other._canSwap && row.CanSwap == 1;
        other._canShuffle = other._canShuffle && row.CanShuffle == 1;
    }
    other._canGenJam = other.CheckCanCreateJam(other.GetTopElement(ZElementLayer::OBJECT));
    other._exploreBlock = other.CheckExploreBlock();
    UpdateState();
    return moving;
}

void ZEraseCell::UpdateState() {
    // One pass over the centre elements, each row read once: the same answers as the top element, the jam check and
    // the explosion check would give one after another.
    const bool couldDrop = _canDrop;
    bool isFrozen = false;
    bool hideObject = false;
    bool canDrop = true;
    bool canSwap = true;
    bool canShuffle = true;
    const Config::M3ElementConfig::Row* top = nullptr;
    bool blockDecided = false;
    bool exploreBlock = false;
    for (uint32_t held = _centreLayers; held != 0; held &= held - 1) {
        const int layer = LowestLayer(held);
        const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0];
        const Config::M3ElementConfig::Row& row = *element->data();
        isFrozen = isFrozen || row.Frozen == 1;
        hideObject = hideObject || row.HideObject == 1;
        if (layer > OBJECT_LAYER)
            continue;
        canDrop = canDrop && row.CanDrop == 1;
        canSwap = canSwap && row.CanSwap == 1;
        canShuffle = canShuffle && row.CanShuffle == 1;
        if (layer == 0)
            continue;
        if (!top)
            top = &row;
        if (!blockDecided && (row.ExploreBlock == 2 || row.ExploreBlock == 0)) {
            blockDecided = true;
            exploreBlock = row.ExploreBlock == 2;
        }
    }
    _canGenJam = !top || top->Group == ZElementGroup::NORMAL || top->Group == ZElementGroup::BUBBLE ||
                 ZEraseDefine::IsSpecialElement(top->Group);
    _exploreBlock = exploreBlock;
    if (_isFrozen != isFrozen)
        ZBoardRevision::PositionChanged(_coordinate.x, _coordinate.y);
    _isFrozen = isFrozen;
    _hideObject = hideObject;
    _canDrop = canDrop;
    _canSwap = canSwap;
    _canShuffle = canShuffle;
    if (_canDrop != couldDrop)
        ZBoardRevision::LayoutChanged();
    // Worked out with a script's patch in place, the states may not be what they would be without it.
    _statesFreshAt = script::AnySlotFilled() ? 0 : ZBoardRevision::kindsChanged;
}

const Ref<ZEraseElement>& ZEraseCell::GetTopElement(ZElementLayer endLayer) const {
    const int end = LayerIndex(endLayer);
    const int last = end < CELL_LAYER_COUNT - 1 ? end : CELL_LAYER_COUNT - 1;
    if (last < 1)
        return noElement;
    const uint32_t held = _centreLayers & LayerBits(1, last);
    return held != 0 ? _elements[static_cast<size_t>(LowestLayer(held))][0] : noElement;
}

const Ref<ZEraseElement>& ZEraseCell::GetFallingElement() const {
    for (uint32_t held = _centreLayers & LayerBits(1, OBJECT_LAYER); held != 0; held &= held - 1)
        if (const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(LowestLayer(held))][0];
            element->GetCommonValue(CommonIntKey::FALLING) != 0)
            return element;
    return noElement;
}

bool ZEraseCell::CheckCanCreateJam(const Ref<ZEraseElement>& topElement) const {
    if (!topElement)
        return true;
    const ZElementGroup group = topElement->group();
    return group == ZElementGroup::NORMAL || group == ZElementGroup::BUBBLE || ZEraseDefine::IsSpecialElement(group);
}

bool ZEraseCell::CheckExploreBlock() const {
    for (int layer = 1; layer <= OBJECT_LAYER; ++layer) {
        const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0];
        if (!element)
            continue;
        switch (element->exploreBlock()) {
        case 2: return true;
        case 0: return false;
        default: break;
        }
    }
    return false;
}

bool ZEraseCell::HasNormalElement() const {
    const Ref<ZEraseElement>& element = _elements[OBJECT_LAYER][0];
    return element && element->group() == ZElementGroup::NORMAL;
}

bool ZEraseCell::HasSpreadBlcokElement() const {
    for (int layer = 1; layer <= SAND_LAYER; ++layer) {
        const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0];
        if (element && element->SpreadBlock())
            return true;
    }
    return false;
}

Ref<ZEraseElement> ZEraseCell::MsgTarget(std::string_view msg, ZCellShape shape) const {
    // While no script has filled a slot, the table is asked about the cell's pieces, and the placeholder last, in one
    // call that tells the message's name once; otherwise each is asked through the router, so that a patch of it takes
    // effect.
    if (!script::AnySlotFilled()) {
        // Filled up to the count.
        std::array<const Ref<ZEraseElement>*, CELL_LAYER_COUNT + 1> held;
        std::array<const ZEraseElement*, CELL_LAYER_COUNT + 1> pieces;
        size_t count = 0;
        const auto hold = [&](const Ref<ZEraseElement>& element) {
            held[count] = &element;
            pieces[count++] = element.get();
        };
        if (shape == ZCellShape::CENTER) {
            for (uint32_t layers = _centreLayers; layers != 0; layers &= layers - 1)
                hold(_elements[static_cast<size_t>(__builtin_ctz(layers))][0]);
        } else {
            for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
                if (const Ref<ZEraseElement>& element =
                        _elements[static_cast<size_t>(layer)].at(static_cast<size_t>(shape)))
                    hold(element);
        }
        hold(_empty);
        const ZMsgRouting::Taker taker = ZMsgRouting::FirstTaker(pieces.data(), count, msg);
        return taker.at < count && taker.handling == ZEraseMsgHandleType::DEAL ? *held[taker.at] : nullptr;
    }
    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer) {
        const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)].at(static_cast<size_t>(shape));
        if (!element)
            continue;
        switch (ZMsgUtil::MsgHandleType(*element, msg)) {
        case ZEraseMsgHandleType::PASS: continue;
        case ZEraseMsgHandleType::IGNORE: return nullptr;
        case ZEraseMsgHandleType::DEAL: return element;
        }
    }
    return ZMsgUtil::MsgHandleType(*_empty, msg) == ZEraseMsgHandleType::DEAL ? _empty : nullptr;
}

int32_t ZEraseCell::BlockCount() const {
    return _blockCount;
}

void ZEraseCell::SetBlockCount(int32_t value) {
    ZBoardRevision::Changed();
    _blockCount = value;
}

bool ZEraseCell::IsBlocked() const {
    return _blockCount > 0;
}

int32_t ZEraseCell::DropDelay() const {
    return _dropDelay;
}

void ZEraseCell::SetDropDelay(int32_t value) {
    ZBoardRevision::Changed();
    _dropDelay = value;
}

bool ZEraseCell::hasJam() const {
    return _hasJam;
}

bool ZEraseCell::canGenJam() const {
    return _canGenJam;
}

bool ZEraseCell::canDrop() const {
    return _canDrop;
}

bool ZEraseCell::canSwap() const {
    return _canSwap;
}

bool ZEraseCell::canShuffle() const {
    return _canShuffle;
}

bool ZEraseCell::exploreBlock() const {
    return _exploreBlock;
}

bool ZEraseCell::isFrozen() const {
    return _isFrozen;
}

bool ZEraseCell::hideObject() const {
    return _hideObject;
}

const ZCoordinate& ZEraseCell::coordinate() const {
    return _coordinate;
}
