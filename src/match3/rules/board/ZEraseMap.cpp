#include "match3/rules/board/ZEraseMap.h"

#include "core/logs/ZLogger.h"
#include "core/utils/GameUtils.h"
#include "core/utils/ZRandom.h"
#include "match3/rules/ZColourRuns.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/ZSwapOverUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "platform/script/ScriptEnvironment.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::string_view FESTIVAL_CURRENCY = "CurrencyItem";
// Layers 0 to OBJECT move with the piece of their cell.
constexpr int MOVING_LAYERS = static_cast<int>(ZElementLayer::OBJECT) + 1;

// A board is built only from a page that passed its check.
const ZEraseMapData& Checked(const Ref<ZEraseMapData>& page) {
    if (std::optional<std::string> fault = page->FindFault())
        throw ZBadPageError(*fault);
    return *page;
}

bool IsPlaceholder(const Ref<ZEraseElement>& element) {
    return !element || element->name() == ZElementName::EMPTY;
}

// Adds a piece that a drop step made or moved to the step's list, unless it is there already. A step moves a handful
// of pieces, a full refill a board's worth, so the list is looked through rather than hashed.
void AddOnce(std::vector<Ref<ZEraseElement>>& order, const Ref<ZEraseElement>& piece) {
    const ZEraseElement* const added = piece.get();
    const size_t count = order.size();
    for (size_t i = 0; i < count; ++i)
        if (order[i].get() == added)
            return;
    order.push_back(piece);
}

// Queues the view's move of a piece that fell from one cell to another: across air cells in two halves, leaving into
// the air below the first and arriving out of it above the second.
void QueueMove(ZDropInfo& drop, const ZCoordinate& from, const ZCoordinate& to, ZEraseDropType dropType) {
    if (dropType == ZEraseDropType::AIR) {
        drop.AddDrop(from, from + ZDirection::BOTTOM, 1, ZEraseDropType::AIR);
        drop.AddDrop(to + ZDirection::TOP, to, 2, ZEraseDropType::AIR);
    } else {
        drop.AddDrop(from, to, 0, dropType);
    }
}

// Where a cell stands in the page's row-by-row lists.
size_t IndexOf(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

// The board and revision after the look for a possible move last ran, and its answer. The look changes nothing in the
// end (each trial swap is undone), so while the revision stands still the answer holds; the end of a chain asks twice,
// before a shuffle and before waiting for the player.
struct PossibleMoveAnswer {
    const ZEraseMap* map = nullptr;
    uint64_t revision = 0;
    bool found = false;
};

thread_local PossibleMoveAnswer lastPossibleMove;

} // namespace

ZEraseMap::ZEraseMap(const Ref<ZEraseMapData>& mapData, const Ref<ZEraseMapExtraData>& extraData, bool isFinalPage)
    : _mapData(mapData),
      _creator(Checked(mapData), extraData.get()),
      _mapDropState(mapData->width, mapData->height, ZCellDropState::UNKNOW),
      _collectPoints(mapData->collectionTarget.collectPos),
      _isFinalPage(isFinalPage),
      _extraData(extraData) {
    InitMap(mapData->width, mapData->height);
    const ZEraseMapData::LayerData* objectLayer = nullptr;
    for (const auto& layerData : mapData->layers) {
        const ZElementLayer layer = ZEnumText::ParseLayer(layerData.layer);
        _mapLayers.push_back(layer);
        if (layer == ZElementLayer::OBJECT)
            objectLayer = &layerData;
        else
            CreateOneLayer(layer, layerData.GetElements(), layerData.eleParams);
    }
    if (_creator.HasJelly() &&
        std::find(_mapLayers.begin(), _mapLayers.end(), ZElementLayer::JELLY) == _mapLayers.end())
        _mapLayers.push_back(ZElementLayer::JELLY);
    CreateObjectLayer(objectLayer->GetElements(), objectLayer->eleParams);
    InitAdditionalInfo(*mapData);
    CheckAndShuffle(false);
}

const Ref<ZEraseMapData>& ZEraseMap::mapData() const {
    return _mapData;
}

ZEraseElementCreator& ZEraseMap::creator() {
    return _creator;
}

const std::vector<ZElementLayer>& ZEraseMap::mapLayers() const {
    return _mapLayers;
}

const Ref<std::vector<ZCoordinate>>& ZEraseMap::collectPoints() const {
    return _collectPoints;
}

const std::unordered_map<ZCoordinate, ZCoordinate>& ZEraseMap::wormHoleConnect() const {
    return _wormHoleConnect;
}

bool ZEraseMap::hasWormHole() const {
    return _hasWormHole;
}

bool ZEraseMap::hasFestivalActivity() const {
    return _extraData && _extraData->currencyId() > 0;
}

bool ZEraseMap::isFinalPage() const {
    return _isFinalPage;
}

int32_t ZEraseMap::dropTurn() const {
    return _dropTurn;
}

Ref<ZEraseElement> ZEraseMap::NewElement(ZElementName name, ZCellShape shape, ZElementLayer layer) const {
    return MakeRef<ZEraseElement>(name, shape, layer);
}

void ZEraseMap::CreateOneLayer(ZElementLayer layer, const std::vector<ZElementName>& elements,
                               const std::vector<std::string>& eleParams) {
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y) {
            const size_t index = IndexOf(x, y, _width);
            const ZElementName name = elements.at(index);
            if (!ZEraseDefine::IsFixedElement(name))
                continue;
            const std::string param = eleParams.empty() ? std::string() : eleParams.at(index);
            CreateFixedElement({x, y}, name, param, layer, ZCellShape::CENTER);
        }
}

void ZEraseMap::CreateObjectLayer(const std::vector<ZElementName>& elements,
                                  const std::vector<std::string>& eleParams) {
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y) {
            const size_t index = IndexOf(x, y, _width);
            const ZCoordinate co(x, y);
            switch (const ZElementName name = elements.at(index)) {
            case ZElementName::AIR:
                RemoveCell(co);
                _airCells.push_back(co);
                break;
            case ZElementName::NULL_: RemoveCell(co); break;
            case ZElementName::EMPTY:
            case ZElementName::RANDOM: break;
            default:
                if (ZEraseDefine::IsFixedElement(name))
                    CreateFixedElement(co, name, eleParams.empty() ? std::string() : eleParams.at(index),
                                       ZElementLayer::OBJECT, ZCellShape::CENTER);
                break;
            }
        }
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y)
            if (elements.at(IndexOf(x, y, _width)) == ZElementName::RANDOM)
                CreateRandomElement({x, y});
}

void ZEraseMap::CreateFixedElement(const ZCoordinate& co, ZElementName e, const std::string& param, ZElementLayer layer,
                                   ZCellShape shape) {
    if (e == ZElementName::NULL_)
        return;
    const Ref<ZEraseCell>& cell = GetCell(co);
    if (!cell)
        return;
    const Ref<ZEraseElement> element = NewElement(e, shape, layer);
    if (cell->Get(element->layer(), shape))
        return;
    element->SetParam(param);
    element->SetCoordinate(co);
    for (const ZCoordinate& covered : element->GetCoordinates())
        SetElement(covered, element, false);
}

void ZEraseMap::CreateRandomElement(const ZCoordinate& co) {
    const auto place = [&] {
        const Ref<ZEraseElement> piece = NewElement(_creator.InitElement(co), ZCellShape::CENTER, ZElementLayer::NULL_);
        SetElementParam(*piece);
        SetElement(co, piece, true);
        return piece;
    };
    Ref<ZEraseElement> piece = place();
    if (piece->layer() != ZElementLayer::OBJECT)
        return;
    for (int rerolls = 0; rerolls < MAX_MATCH_REROLLS && ZPatternUtil::FindEasyPattern(*this, co); ++rerolls) {
        RemoveElement(co, piece->layer(), ZCellShape::CENTER);
        piece = place();
    }
    if (piece->group() != ZElementGroup::NORMAL)
        return;
    const ZElementName jelly = _creator.RollJelly(co);
    if (jelly != ZElementName::NULL_)
        SetElement(co, NewElement(jelly, ZCellShape::CENTER, ZElementLayer::NULL_), true);
}

void ZEraseMap::SetElementParam(ZEraseElement& element) {
    if (_isFinalPage && hasFestivalActivity() && ZEraseDefine::IsNormalElement(element.name()))
        element.SetParam(GetFestivalCurrencyPrefabName());
}

std::string ZEraseMap::GetFestivalCurrencyPrefabName() const {
    const int drawn = ZRandom::NextRandom(1, 100);
    if (hasFestivalActivity() && _extraData->currencyPercent() >= drawn)
        return std::string(FESTIVAL_CURRENCY);
    return {};
}

int32_t ZEraseMap::CountElementOfGroup(ZElementGroup group, ZElementLayer layer) const {
    int32_t count = 0;
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y)
            if (const auto element = GetElement({x, y}, layer, ZCellShape::CENTER);
                element && element->group() == group)
                ++count;
    return count;
}

int32_t ZEraseMap::CountElementOfName(ZElementName name, ZElementLayer layer) const {
    int32_t count = 0;
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y)
            if (const auto element = GetElement({x, y}, layer, ZCellShape::CENTER); element && element->name() == name)
                ++count;
    return count;
}

int32_t ZEraseMap::GetAutoSelectWeight(int32_t x, int32_t y) const {
    return _autoSelectWeight.Get(x, y);
}

int32_t ZEraseMap::GetCollectionGenWeight(int32_t x, int32_t y) const {
    return _collectionGenWeight.Get(x, y);
}

int32_t ZEraseMap::itemGenWeight(int32_t x, int32_t y) const {
    return _itemGenWeight.Get(x, y);
}

void ZEraseMap::InitAdditionalInfo(const ZEraseMapData& mapData) {
    if (_creator.collectionCreator().isEnable())
        _creator.collectionCreator().AddDrops(
            CountElementOfGroup(ZElementGroup::COLLECTION, ZElementLayer::OBJECT) +
            CountElementOfGroup(ZElementGroup::COLLECTION_GEN, ZElementLayer::OBJECT));
    for (const auto& pair : mapData.wormHole)
        _wormHoleConnect[pair.to] = pair.from;
    _hasWormHole = !mapData.wormHole.empty();
    const auto weights = [&](const ZEraseMapData::ItemBoosterConfig& config) {
        ZMapUtil<int32_t> grid(_width, _height, config.normal);
        for (const ZCoordinate& co : config.special1Cells)
            grid.Set(co.x, co.y, config.special1);
        for (const ZCoordinate& co : config.special2Cells)
            grid.Set(co.x, co.y, config.special2);
        return grid;
    };
    _itemGenWeight = weights(mapData.itemBoosterConfig);
    _autoSelectWeight = weights(mapData.cellWeightConfig);
    _collectionGenWeight = weights(mapData.collectionWeightConfig);
}

bool ZEraseMap::IsOccupied(const ZEraseCell& cell) const {
    return static_cast<bool>(cell.GetTopElement(ZElementLayer::OBJECT));
}

ZCellDropState ZEraseMap::GetDropState(const ZCoordinate& co) const {
    return _mapDropState.Get(co.x, co.y);
}

ZCoordinate ZEraseMap::GetTopCoordinate(const ZCoordinate& co, ZEraseTopType& type) const {
    if (_hasWormHole) {
        const auto found = _wormHoleConnect.find(co);
        if (found != _wormHoleConnect.end()) {
            type = ZEraseTopType::TRANS;
            return found->second;
        }
    }
    type = ZEraseTopType::REAL;
    ZCoordinate top = co + ZDirection::TOP;
    while (IsAirCell(top)) {
        top = top + ZDirection::TOP;
        type = ZEraseTopType::AIR;
    }
    return top;
}

bool ZEraseMap::RefreshDropLayout() {
    const size_t count = static_cast<size_t>(_width) * static_cast<size_t>(_height);
    // No cell came or went, and none began or stopped letting pieces fall, since the layout was last worked out.
    if (_layoutAt == ZBoardRevision::layout && _dropLayout.size() == count)
        return false;
    _layoutAt = ZBoardRevision::layout;
    bool changed = _dropLayout.size() != count;
    _dropLayout.resize(count);
    size_t i = 0;
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y, ++i) {
            const Ref<ZEraseCell>& cell = _cells.At(x, y);
            const DropLayout entry = !cell                                       ? DropLayout::HOLE
                                     : !cell->canDrop()                          ? DropLayout::HOLDS
                                     : _creator.IsGenPosition(ZCoordinate(x, y)) ? DropLayout::GENERATES
                                                                                 : DropLayout::LETS_FALL;
            changed = changed || _dropLayout[i] != entry;
            _dropLayout[i] = entry;
        }
    return changed;
}

void ZEraseMap::UpdateDropState() {
    // The states follow from the cells alone, not from the pieces in them; most drop steps leave those as they were.
    if (!RefreshDropLayout())
        return;
    _mapDropState.Clear(ZCellDropState::UNKNOW);
    const auto onBoard = [&](const ZCoordinate& co) { return _mapDropState.IsInMap(co.x, co.y); };
    const auto isFree = [&](const ZCoordinate& co) { return onBoard(co) && GetDropState(co) == ZCellDropState::FREE; };
    const auto isUnknown = [&](const ZCoordinate& co) {
        return onBoard(co) && GetDropState(co) == ZCellDropState::UNKNOW;
    };
    bool needAnother = true;
    bool decided = true;
    // Wormholes could feed undecided cells in a ring; a pass that decides nothing ends the search.
    while (needAnother && decided) {
        needAnother = false;
        decided = false;
        for (int32_t y = _height - 1; y >= 0; --y)
            for (int32_t x = 0; x < _width; ++x) {
                const ZCoordinate co(x, y);
                if (GetDropState(co) != ZCellDropState::UNKNOW)
                    continue;
                const Ref<ZEraseCell>& cell = GetCell(co);
                ZCellDropState state = ZCellDropState::UNKNOW;
                if (!cell || !cell->canDrop()) {
                    state = ZCellDropState::BLOCK;
                } else if (_creator.IsGenPosition(co) && !(_hasWormHole && _wormHoleConnect.contains(co))) {
                    state = ZCellDropState::FREE;
                } else {
                    ZEraseTopType type = ZEraseTopType::REAL;
                    const ZCoordinate top = GetTopCoordinate(co, type);
                    const ZCoordinate leftTop = co + ZDirection::LEFT_TOP;
                    const ZCoordinate rightTop = co + ZDirection::RIGHT_TOP;
                    if (isFree(top) || isFree(leftTop) || isFree(rightTop))
                        state = ZCellDropState::FREE;
                    else if (isUnknown(top) || isUnknown(leftTop) || isUnknown(rightTop))
                        needAnother = true;
                    else
                        state = ZCellDropState::BLOCK;
                }
                if (state != ZCellDropState::UNKNOW) {
                    _mapDropState.Set(x, y, state);
                    decided = true;
                }
            }
    }
}

std::vector<Ref<ZEraseElement>> ZEraseMap::DropOneSeg() {
    // A step that moved, made and waited for nothing changes nothing; until the board changes, the next is the same.
    if (_settledAt == ZBoardRevision::current) {
        ++_dropTurn;
        return {};
    }
    UpdateDropState();
    bool finished = true;
    std::vector<Ref<ZEraseElement>> result = DropOneTurn(finished);
    _settledAt = finished && result.empty() ? ZBoardRevision::current : 0;
    if (finished && !result.empty()) {
        continueDropTimes = 0;
        CheckCollection(_lastDropOrder);
    }
    if (result.empty())
        return result;
    if (++continueDropTimes >= 2 * _height) {
        continueDropTimes = 0;
        CheckCollection(_lastDropOrder);
    }
    return result;
}

std::vector<Ref<ZEraseElement>> ZEraseMap::DropOneTurn(bool& isDropFinished) {
    isDropFinished = true;
    _lastDropOrder.clear();
    // The walk passes over every cell in which a piece stands, so it goes from one position at which a cell lacks a
    // piece on some board to the next, the counts read afresh at each cell as the walk itself moves pieces. It would
    // ask each of the other cells through slotted methods, so it leaves them out only while no script has patched any.
    const bool skipsFullCells = !script::AnySlotFilled();
    // On a board without wormholes and air cells every cell is fed from the one above it, which the slotted look for
    // the feeding cell would find after looking through both; it is asked only where either stands or a script has
    // patched a method.
    const bool fedFromAbove = skipsFullCells && !_hasWormHole && _airCells.empty();
    std::vector<ZCoordinate> candidates;
    for (int32_t y = 0; y < _height; ++y) {
        // A row in which a piece stands at every position of every board has nothing to move and no cell to slide
        // into; most rows are so on most beats of a fall.
        if (skipsFullCells && ZBoardCensus::NextEmptyColumn(0, y) < 0)
            continue;
        candidates.clear();
        for (int32_t x = 0; x < _width; ++x) {
            if (skipsFullCells) {
                x = ZBoardCensus::NextEmptyColumn(x, y);
                if (x < 0 || x >= _width)
                    break;
            }
            // Most cells hold a piece; they are passed over before anything else is asked of them.
            const Ref<ZEraseCell>& cell = _cells.At(x, y);
            if (!cell || IsOccupied(*cell) || !cell->canDrop() || cell->IsBlocked() || cell->isFrozen())
                continue;
            const ZCoordinate co(x, y);
            if (cell->DropDelay() >= 1) {
                cell->SetDropDelay(cell->DropDelay() - 1);
                isDropFinished = false;
                continue;
            }
            ZEraseTopType type = ZEraseTopType::REAL;
            const ZCoordinate top = fedFromAbove ? co + ZDirection::TOP : GetTopCoordinate(co, type);
            if (type != ZEraseTopType::TRANS && _creator.IsGenPosition(co)) {
                Generate(co, _lastDropOrder);
                continue;
            }
            const Ref<ZEraseCell>& topCell = _cells.At(top.x, top.y);
            if (!topCell || !topCell->canDrop()) {
                candidates.push_back(co);
                continue;
            }
            if (IsOccupied(*topCell)) {
                const Ref<ZEraseElement> piece = topCell->GetTopElement(ZElementLayer::OBJECT);
                if (!topCell->IsBlocked() && piece->GetCommonValue(CommonIntKey::FALLING) == 0) {
                    const ZEraseDropType dropType = type == ZEraseTopType::TRANS ? ZEraseDropType::TRANS
                                                    : type == ZEraseTopType::AIR ? ZEraseDropType::AIR
                                                                                 : ZEraseDropType::NORMAL;
                    MoveStack(top, co, dropType, _lastDropOrder);
                    topCell->SetDropDelay(1);
                }
                isDropFinished = false;
            } else if (!topCell->IsBlocked() && GetDropState(top) != ZCellDropState::FREE) {
                // Nothing will come from above.
                candidates.push_back(co);
            } else {
                isDropFinished = false;
            }
        }
        // A row without candidates has nothing to slide, which the slotted slide is left to find out only while a
        // script has patched a method.
        if (!candidates.empty() || script::AnySlotFilled())
            SlideDiagonally(y, candidates, _lastDropOrder);
    }
    ++_dropTurn;
    return _lastDropOrder;
}

void ZEraseMap::Generate(const ZCoordinate& co, std::vector<Ref<ZEraseElement>>& order) {
    CreatorItem* used = nullptr;
    const ZElementName name = _creator.DropElement(co, used);
    const Ref<ZEraseElement> piece = NewElement(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    SetElementParam(*piece);
    DoOneDrop(piece, co, co, ZEraseDropType::GENERATE, used && used->creatorType() == CreatorType::Special);
    AddOnce(order, piece);
    if (piece->group() != ZElementGroup::NORMAL)
        return;
    const ZElementName jellyName = _creator.RollJelly(co);
    if (jellyName == ZElementName::NULL_)
        return;
    const Ref<ZEraseElement> jelly = NewElement(jellyName, ZCellShape::CENTER, ZElementLayer::NULL_);
    DoOneDrop(jelly, co, co, ZEraseDropType::GENERATE, false);
    AddOnce(order, jelly);
}

void ZEraseMap::MoveStack(const ZCoordinate& from, const ZCoordinate& to, ZEraseDropType dropType,
                          std::vector<Ref<ZEraseElement>>& order) {
    const Ref<ZEraseCell>& source = GetCell(from);
    // A stack of one-cell pieces falling into a cell that holds nothing in its moving layers, as nearly every stack
    // does, moves in one step of the two cells, where each piece was taken out of one cell, looked up and put into the
    // other through slotted methods. The step passes by DoOneDrop, so it is taken only while no script has patched a
    // method.
    if (const Ref<ZEraseCell>& target = _cells.At(to.x, to.y); target && !script::AnySlotFilled()) {
        if (const uint32_t moved = source->MoveCentreInto(*target, 0, MOVING_LAYERS - 1); moved != 0) {
            for (uint32_t rest = moved; rest != 0; rest &= rest - 1) {
                const Ref<ZEraseElement>& element =
                    target->Get(static_cast<ZElementLayer>(__builtin_ctz(rest)), ZCellShape::CENTER);
                element->SetCommonValue(CommonIntKey::GENERATED_THIS_TURN, 0);
                QueueMove(*element->dropInfo(), from, to, dropType);
                AddOnce(order, element);
            }
            return;
        }
    }
    for (int layer = 0; layer < MOVING_LAYERS; ++layer) {
        const Ref<ZEraseElement> element = source->Get(LayerAt(layer), ZCellShape::CENTER);
        if (!element)
            continue;
        DoOneDrop(element, from, to, dropType, false);
        AddOnce(order, element);
    }
}

void ZEraseMap::SlideDiagonally(int32_t y, std::vector<ZCoordinate>& candidates,
                                std::vector<Ref<ZEraseElement>>& order) {
    const bool leftFirst = (_dropTurn + y) % 2 == 0;
    const std::array<ZDirection, 2> directions = {leftFirst ? ZDirection::LEFT_TOP : ZDirection::RIGHT_TOP,
                                                  leftFirst ? ZDirection::RIGHT_TOP : ZDirection::LEFT_TOP};
    for (ZDirection direction : directions) {
        for (size_t i = candidates.size(); i-- > 0;) {
            const ZCoordinate candidate = candidates[i];
            const ZCoordinate from = candidate + direction;
            const Ref<ZEraseCell>& source = GetCell(from);
            if (!source || !source->canDrop())
                continue;
            if (IsOccupied(*source)) {
                const Ref<ZEraseElement> piece = source->GetTopElement(ZElementLayer::OBJECT);
                if (piece->GetCommonValue(CommonIntKey::FALLING) != 0 || source->IsBlocked())
                    continue;
                MoveStack(from, candidate, ZEraseDropType::NORMAL, order);
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (source->IsBlocked()) {
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

void ZEraseMap::DoOneDrop(const Ref<ZEraseElement>& e, const ZCoordinate& from, const ZCoordinate& to,
                          ZEraseDropType dropType, bool isSpecialDrop) {
    if (dropType == ZEraseDropType::GENERATE) {
        e->SetCommonValue(CommonIntKey::GENERATED_THIS_TURN, 1);
        SetElement(to, e, true);
        e->dropInfo()->AddDrop(from, to, isSpecialDrop ? 1 : 0, ZEraseDropType::GENERATE);
        return;
    }
    // A piece of one cell anchored where it stands leaves that cell alone, which the board's removal would find by
    // looking it up and through the cells it covers; that look, slotted, is passed by while no script has patched a
    // method.
    const Ref<ZEraseCell>& source = _cells.At(from.x, from.y);
    const std::vector<ZCoordinate>& covered = e->GetCoordinates();
    if (source && covered.size() == 1 && covered[0].x == from.x && covered[0].y == from.y &&
        source->Get(e->layer(), ZCellShape::CENTER).get() == e.get() && !script::AnySlotFilled())
        source->Remove(e->layer(), ZCellShape::CENTER);
    else
        RemoveElement(from, e->layer(), ZCellShape::CENTER);
    e->SetCommonValue(CommonIntKey::GENERATED_THIS_TURN, 0);
    SetElement(to, e, true);
    QueueMove(*e->dropInfo(), from, to, dropType);
}

void ZEraseMap::CheckCollection(const std::vector<Ref<ZEraseElement>>& dropList) {
    CreatorCollection& collection = _creator.collectionCreator();
    // Counting the board's collection pieces reads every cell, and a creator that needs no more drops wants no count:
    // it is asked first, but only while no script has patched a method, as a patch of the count may do more than count.
    const bool countFirst = script::AnySlotFilled();
    const int32_t counted = countFirst ? CountElementOfGroup(ZElementGroup::COLLECTION, ZElementLayer::OBJECT) : 0;
    if (!collection.needDrop())
        return;
    const int32_t onBoard =
        countFirst ? counted : CountElementOfGroup(ZElementGroup::COLLECTION, ZElementLayer::OBJECT);
    int32_t wanted = std::min(collection.min() - onBoard, collection.total() - collection.droped());
    if (wanted < 1)
        return;
    std::vector<Ref<ZEraseElement>> candidates;
    for (const Ref<ZEraseElement>& element : dropList) {
        const int32_t generated = element->GetCommonValue(CommonIntKey::GENERATED_THIS_TURN);
        element->SetCommonValue(CommonIntKey::GENERATED_THIS_TURN, 0);
        const ZDropInfo::Move* first = element->dropInfo()->currentMove();
        if (generated == 1 && first && _creator.IsCollectionGenPosition(first->from))
            candidates.push_back(element);
    }
    wanted = std::min(wanted, static_cast<int32_t>(candidates.size()));
    std::set<int32_t> columns;
    for (int32_t i = 0; i < wanted; ++i) {
        const Ref<ZEraseElement>& candidate = candidates[static_cast<size_t>(i)];
        const int32_t column = candidate->dropInfo()->currentMove()->from.x;
        if (!columns.insert(column).second)
            continue;
        candidate->ReplaceElement(collection.RollName());
        collection.AddDrops(1);
    }
}

bool ZEraseMap::GetHoleEnd(const ZCoordinate& coordinate, ZCoordinate& co) const {
    for (const auto& [exit, entry] : _wormHoleConnect)
        if (entry == coordinate) {
            co = exit;
            return true;
        }
    co = ZCoordinate::invalid;
    return false;
}

bool ZEraseMap::CanSwap(const ZCoordinate& cf, const ZCoordinate& ct) const {
    const Ref<ZEraseCell>& from = _cells.At(cf.x, cf.y);
    const Ref<ZEraseCell>& to = _cells.At(ct.x, ct.y);
    if (!from || !to || !from->canSwap() || !to->canSwap() || from->IsBlocked() || to->IsBlocked())
        return false;
    const Ref<ZEraseElement> p = from->GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER);
    const Ref<ZEraseElement> q = to->GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (IsPlaceholder(p) && IsPlaceholder(q))
        return false;
    // A piece is on its way into an empty cell that pieces can reach.
    if ((IsPlaceholder(p) && GetDropState(cf) == ZCellDropState::FREE) ||
        (IsPlaceholder(q) && GetDropState(ct) == ZCellDropState::FREE))
        return false;
    if (p->dropInfo()->hasMove() || q->dropInfo()->hasMove())
        return false;
    return p->GetCommonValue(CommonIntKey::MATCHING) == 0 && q->GetCommonValue(CommonIntKey::MATCHING) == 0;
}

bool ZEraseMap::SwapElement(const ZCoordinate& cf, const ZCoordinate& ct) {
    const Ref<ZEraseCell>& from = _cells.At(cf.x, cf.y);
    const Ref<ZEraseCell>& to = _cells.At(ct.x, ct.y);
    if (!from || !to)
        return true;
    // Pieces of one cell each, in their own layers, change places in one step.
    if (from->ExchangeCentre(*to, 1, MOVING_LAYERS - 1))
        return true;
    // Layers empty in both cells are passed over; each cell's state is worked out again all the same.
    bool moved = false;
    for (int layer = 1; layer < MOVING_LAYERS; ++layer) {
        if (!from->Get(LayerAt(layer), ZCellShape::CENTER) && !to->Get(LayerAt(layer), ZCellShape::CENTER))
            continue;
        moved = true;
        const Ref<ZEraseElement> a = from->Remove(LayerAt(layer), ZCellShape::CENTER);
        const Ref<ZEraseElement> b = to->Remove(LayerAt(layer), ZCellShape::CENTER);
        if (a)
            SetElement(ct, a, true);
        if (b)
            SetElement(cf, b, true);
    }
    if (!moved) {
        from->UpdateState();
        to->UpdateState();
    }
    return true;
}

bool ZEraseMap::IsSpecialSwapPair(const ZCoordinate& a, const ZCoordinate& b) const {
    const Ref<ZEraseElement> p = GetElementOrEmpty(a, ZElementLayer::OBJECT, ZCellShape::CENTER);
    const Ref<ZEraseElement> q = GetElementOrEmpty(b, ZElementLayer::OBJECT, ZCellShape::CENTER);
    return ZSwapOverUtil::GetActionName(p->GetGroupString(), q->GetGroupString()) != ZSwapOverUtil::DEFAULT_ACTION;
}

bool ZEraseMap::HasPossibleMove() {
    // The answer passes by the slotted looks, which a script's patch may answer otherwise each time.
    const bool keep = !script::AnySlotFilled();
    if (keep && lastPossibleMove.map == this && lastPossibleMove.revision == ZBoardRevision::current)
        return lastPossibleMove.found;
    // The ready-match colour of each position, read when first wanted (-1 until then): that of a plain coloured piece
    // in a cell that is not frozen, 0 for anything else. A swap of two such pieces leaves both cells unfrozen and
    // exchanges their colours, so whether it makes a ready match is told from these without swapping; the looks pass
    // by slotted methods, so while a script has patched any every swap is made.
    const size_t size = static_cast<size_t>(std::max(_width, 0)) * static_cast<size_t>(std::max(_height, 0));
    std::vector<int32_t> readyColours(keep ? size : 0, -1);
    const auto readyColour = [&](int32_t x, int32_t y) {
        if (x < 0 || x >= _width || y < 0 || y >= _height)
            return 0;
        int32_t& known = readyColours[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(_width)];
        if (known < 0) {
            known = 0;
            if (const Ref<ZEraseCell>& cell = _cells.At(x, y); cell && !cell->isFrozen())
                if (const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
                    piece && piece->group() == ZElementGroup::NORMAL)
                    known = std::max(piece->color(), 0);
        }
        return known;
    };
    // FindEasyPattern at `at` once the pieces of a and b have changed places: its templates are the rows and columns
    // of three and the squares of four through the cell, which the look for a colour's runs tells from the colours.
    const auto readyAfterExchange = [&](const ZCoordinate& at, const ZCoordinate& a, const ZCoordinate& b) {
        return ZColourRuns::RunThrough(at.x, at.y, [&](int32_t x, int32_t y) {
            if (x == a.x && y == a.y)
                return readyColour(b.x, b.y);
            if (x == b.x && y == b.y)
                return readyColour(a.x, a.y);
            return readyColour(x, y);
        });
    };
    // Whether two plain pieces make a special pair, asked of the swap table once: it answers by the pieces'
    // families, which are the same for every pair of them. -1 until asked. Such a pair's colours are read before it
    // is asked, which only a patch of the slotted looks could tell, and then they are not read so.
    int plainPairSpecial = -1;
    // Any double tap, special pair or swap that makes a match.
    const auto look = [&] {
        for (int32_t x = 0; x < _width; ++x)
            for (int32_t y = 0; y < _height; ++y) {
                const ZCoordinate co(x, y);
                const Ref<ZEraseCell>& cell = GetCell(co);
                if (!cell)
                    continue;
                if (cell->MsgTarget(ZEraseDefine::MSG_DOUBLE_TAP, ZCellShape::CENTER))
                    return true;
                for (ZDirection direction : ZEraseDefine::ALL_DIRS) {
                    const ZCoordinate next = co + direction;
                    if (!CanSwap(co, next))
                        continue;
                    if (keep && readyColour(co.x, co.y) > 0 && readyColour(next.x, next.y) > 0) {
                        if (plainPairSpecial < 0)
                            plainPairSpecial = IsSpecialSwapPair(co, next) ? 1 : 0;
                        if (plainPairSpecial == 1 || readyAfterExchange(co, co, next) ||
                            readyAfterExchange(next, co, next))
                            return true;
                        continue;
                    }
                    if (IsSpecialSwapPair(co, next))
                        return true;
                    SwapElement(co, next);
                    const bool matches =
                        ZPatternUtil::FindEasyPattern(*this, co) || ZPatternUtil::FindEasyPattern(*this, next);
                    SwapElement(co, next);
                    if (matches)
                        return true;
                }
            }
        return false;
    };
    const bool found = look();
    lastPossibleMove = keep ? PossibleMoveAnswer{this, ZBoardRevision::current, found} : PossibleMoveAnswer{};
    return found;
}

std::vector<ZCoordinate> ZEraseMap::GetHintMove() {
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y) {
            const ZCoordinate co(x, y);
            if (!GetCell(co))
                continue;
            for (ZDirection direction : ZEraseDefine::ALL_DIRS) {
                const ZCoordinate next = co + direction;
                if (!CanSwap(co, next))
                    continue;
                if (IsSpecialSwapPair(co, next))
                    return {co, next};
                SwapElement(co, next);
                // The whole match that the two moved pieces would make, as the swap would play it.
                std::vector<Ref<ZEraseElement>> moved;
                for (const ZCoordinate& end : {next, co})
                    if (auto piece = GetElement(end, ZElementLayer::OBJECT, ZCellShape::CENTER))
                        moved.push_back(std::move(piece));
                const Ref<ZErasePattern> pattern = ZPatternUtil::FindOneErasePattern(*this, &moved);
                std::vector<Ref<ZEraseElement>> pieces;
                if (pattern)
                    for (const ZCoordinate& cell : pattern->elements)
                        if (const auto piece = GetElement(cell, ZElementLayer::OBJECT, ZCellShape::CENTER))
                            pieces.push_back(piece);
                SwapElement(co, next);
                if (!pattern)
                    continue;
                std::vector<ZCoordinate> hint;
                for (const auto& piece : pieces)
                    hint.push_back(piece->coordinate());
                return hint;
            }
        }
    return {};
}

ZEraseMap::Stack ZEraseMap::TakeStack(const ZEraseCell& cell) {
    Stack stack;
    for (int layer = 0; layer < MOVING_LAYERS; ++layer)
        stack[static_cast<size_t>(layer)] = RemoveElement(cell.coordinate(), LayerAt(layer), ZCellShape::CENTER);
    return stack;
}

void ZEraseMap::PutStack(const ZCoordinate& co, const Stack& stack) {
    for (const Ref<ZEraseElement>& element : stack)
        if (element)
            SetElement(co, element, true);
}

bool ZEraseMap::CheckAndShuffle(bool force) {
    if (!force && HasPossibleMove())
        return false;
    std::vector<ZCoordinate> cells;
    std::vector<Stack> stacks;
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y) {
            const Ref<ZEraseCell>& cell = GetCell(x, y);
            if (!cell || !cell->canShuffle())
                continue;
            Stack stack = TakeStack(*cell);
            if (std::any_of(stack.begin(), stack.end(), [](const auto& element) { return element != nullptr; })) {
                cells.emplace_back(x, y);
                stacks.push_back(stack);
            }
        }
    const auto takeAll = [&] {
        for (const ZCoordinate& co : cells)
            TakeStack(*GetCell(co));
    };
    const int32_t last = static_cast<int32_t>(cells.size()) - 1;
    int round = 1;
    for (;; ++round) {
        std::vector<Stack> working = stacks;
        ZEraseRandom::ArrayShuffle(working);
        bool failed = false;
        for (int32_t i = 0; i <= last && !failed; ++i) {
            const ZCoordinate& co = cells[static_cast<size_t>(i)];
            PutStack(co, working[static_cast<size_t>(i)]);
            for (int tries = 0; tries < MAX_SHUFFLE_EXCHANGES && i != last && ZPatternUtil::FindEasyPattern(*this, co);
                 ++tries) {
                const int32_t j = ZEraseRandom::Range(i + 1, last);
                std::swap(working[static_cast<size_t>(i)], working[static_cast<size_t>(j)]);
                TakeStack(*GetCell(co));
                PutStack(co, working[static_cast<size_t>(i)]);
            }
            failed = static_cast<bool>(ZPatternUtil::FindEasyPattern(*this, co));
        }
        if (!failed && HasPossibleMove())
            return true;
        if (round >= MAX_SHUFFLE_ROUNDS)
            break;
        takeAll();
    }
    ZLogger::Error("shuffleRound = " + std::to_string(round));
    takeAll();
    for (size_t i = 0; i < cells.size(); ++i)
        PutStack(cells[i], stacks[i]);
    return false;
}

std::optional<std::vector<ZCoordinate>> ZEraseMap::FindItemReplace(int32_t count, bool boosterBeside) {
    std::vector<ZCoordinate> colourCells;
    std::vector<int> colourWeights;
    std::vector<ZCoordinate> emptyCells;
    for (int32_t y = 0; y < _height; ++y)
        for (int32_t x = 0; x < _width; ++x) {
            const Ref<ZEraseCell>& cell = GetCell(x, y);
            if (!cell || cell->isFrozen() || _itemGenWeight.Get(x, y) <= 0)
                continue;
            Ref<ZEraseElement> top = cell->GetTopElement(ZElementLayer::OBJECT);
            if (top && top->group() == ZElementGroup::BUBBLE)
                top = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
            if (!top) {
                emptyCells.emplace_back(x, y);
            } else if (top->group() == ZElementGroup::NORMAL) {
                colourCells.emplace_back(x, y);
                colourWeights.push_back(_itemGenWeight.Get(x, y));
            }
        }
    if (colourCells.empty() && emptyCells.empty())
        return std::nullopt;
    std::vector<ZCoordinate> result;
    if (count <= 0)
        return result;
    bool pairing = boosterBeside;
    while (!colourCells.empty()) {
        const auto index = static_cast<size_t>(GameUtils::RandomIndexByWeight(colourWeights));
        const ZCoordinate picked = colourCells.at(index);
        result.push_back(picked);
        colourCells.erase(colourCells.begin() + static_cast<std::ptrdiff_t>(index));
        colourWeights.erase(colourWeights.begin() + static_cast<std::ptrdiff_t>(index));
        if (count == 1)
            return result;
        if (pairing) {
            const auto neighbour = std::find_if(colourCells.begin(), colourCells.end(),
                                                [&](const ZCoordinate& co) { return picked.IsConnect(co); });
            if (neighbour != colourCells.end()) {
                result.push_back(*neighbour);
                colourWeights.erase(colourWeights.begin() + (neighbour - colourCells.begin()));
                colourCells.erase(neighbour);
                if (count == 2)
                    return result;
                count -= 2;
                pairing = false;
                continue;
            }
        }
        --count;
    }
    // Lower rows first; cells of one row in a random order. The order is drawn once per row, so that it is the same
    // for every comparison of the sort.
    std::map<int32_t, std::vector<ZCoordinate>> rows;
    for (const ZCoordinate& co : emptyCells)
        rows[co.y].push_back(co);
    for (auto& [row, rowCells] : rows) {
        ZEraseRandom::ArrayShuffle(rowCells);
        for (const ZCoordinate& co : rowCells) {
            if (count <= 0)
                return result;
            result.push_back(co);
            --count;
        }
    }
    return result;
}

void ZEraseMap::DebugMap() const {
    for (int32_t y = _height - 1; y >= 0; --y) {
        std::string line;
        for (int32_t x = 0; x < _width; ++x) {
            const auto element = GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
            line += fmt::format("{:<12}\t", element ? ZEnumText::NameOf(element->name()) : std::string("NULL"));
        }
        ZLogger::Info(line);
    }
    ZLogger::Info("=============");
}

void ZEraseMap::DebugState() const {
    for (int32_t y = _height - 1; y >= 0; --y) {
        std::string line;
        for (int32_t x = 0; x < _width; ++x)
            line +=
                fmt::format("{:<12}\t", EnumTableOf<ZCellDropState>().NameOf(static_cast<int>(GetDropState({x, y}))));
        ZLogger::Info(line);
    }
    ZLogger::Info("=============");
}
