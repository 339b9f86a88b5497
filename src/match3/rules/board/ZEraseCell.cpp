#include "match3/rules/board/ZEraseCell.h"

#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/board/ZBoardRevision.h"

namespace {

constexpr int OBJECT_LAYER = static_cast<int>(ZElementLayer::OBJECT);
constexpr int SAND_LAYER = static_cast<int>(ZElementLayer::SAND);

} // namespace

ZEraseCell::ZEraseCell(int32_t x, int32_t y)
    : _empty(MakeRef<ZEraseElement>(ZElementName::EMPTY, ZCellShape::CENTER, ZElementLayer::NULL_)), _coordinate(x, y) {
    _empty->SetCoordinate(_coordinate);
    UpdateState();
}

Ref<ZEraseElement>& ZEraseCell::Slot(ZElementLayer layer, ZCellShape shape) {
    return _elements.at(static_cast<size_t>(layer)).at(static_cast<size_t>(shape));
}

const Ref<ZEraseElement>& ZEraseCell::Slot(ZElementLayer layer, ZCellShape shape) const {
    return _elements.at(static_cast<size_t>(layer)).at(static_cast<size_t>(shape));
}

const Ref<ZEraseElement>& ZEraseCell::Get(ZElementLayer layer, ZCellShape shape) const {
    static const Ref<ZEraseElement> none;
    if (LayerIndex(layer) < 0 || LayerIndex(layer) >= CELL_LAYER_COUNT)
        return none;
    return Slot(layer, shape);
}

Ref<ZEraseElement> ZEraseCell::GetOrEmpty(ZElementLayer layer, ZCellShape shape) const {
    Ref<ZEraseElement> element = Get(layer, shape);
    return element ? element : _empty;
}

void ZEraseCell::Set(ZElementLayer layer, const Ref<ZEraseElement>& element) {
    ZBoardRevision::Changed();
    element->SetInCell(true);
    Slot(layer, element->shape()) = element;
    if (element->name() == ZElementName::JAM)
        _hasJam = true;
    if (LayerIndex(layer) <= OBJECT_LAYER) {
        _isFrozen = _isFrozen || element->forzen();
        _hideObject = _hideObject || element->hide_object();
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
    ZBoardRevision::Changed();
    Ref<ZEraseElement> element = std::move(Slot(layer, shape));
    Slot(layer, shape) = nullptr;
    if (element)
        element->SetInCell(false);
    UpdateState();
    return element;
}

void ZEraseCell::UpdateState() {
    _canGenJam = CheckCanCreateJam(GetTopElement(ZElementLayer::OBJECT));
    _exploreBlock = CheckExploreBlock();
    _isFrozen = false;
    _hideObject = false;
    _canDrop = _canSwap = _canShuffle = true;
    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer) {
        const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0];
        if (!element)
            continue;
        _isFrozen = _isFrozen || element->forzen();
        _hideObject = _hideObject || element->hide_object();
        if (layer <= OBJECT_LAYER) {
            _canDrop = _canDrop && element->canDrop();
            _canSwap = _canSwap && element->canSwap();
            _canShuffle = _canShuffle && element->canShuffle();
        }
    }
}

const Ref<ZEraseElement>& ZEraseCell::GetTopElement(ZElementLayer endLayer) const {
    static const Ref<ZEraseElement> none;
    for (int layer = 1; layer <= LayerIndex(endLayer) && layer < CELL_LAYER_COUNT; ++layer)
        if (const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0])
            return element;
    return none;
}

const Ref<ZEraseElement>& ZEraseCell::GetFallingElement() const {
    static const Ref<ZEraseElement> none;
    for (int layer = 1; layer <= OBJECT_LAYER; ++layer)
        if (const Ref<ZEraseElement>& element = _elements[static_cast<size_t>(layer)][0];
            element && element->GetCommonValue(CommonIntKey::FALLING) != 0)
            return element;
    return none;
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
