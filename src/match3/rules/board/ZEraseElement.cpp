#include "match3/rules/board/ZEraseElement.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "platform/base/Service.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Ids only grow, for the life of the program.
struct ElementIds {
    int32_t _Id = 0;
};

constexpr std::string_view FESTIVAL_CURRENCY = "CurrencyItem";

// Names the cells of a piece (at `main`, over `cells` where it spans more than one) as changed in what they hold.
void NameCells(const ZCoordinate& main, const std::vector<ZCoordinate>& cells) {
    if (cells.empty())
        ZBoardRevision::PositionChanged(main.x, main.y);
    for (const ZCoordinate& co : cells)
        ZBoardRevision::PositionChanged(co.x, co.y);
}

} // namespace

void ZDropInfo::AddDrop(const ZCoordinate& from, const ZCoordinate& to, int32_t state, ZEraseDropType dropType) {
    _moves.push_back(Move{.dropType = dropType, .from = from, .to = to, .state = state});
    ZBoardRevision::Changed();
    ZBoardRevision::MoveQueued();
}

const std::vector<ZDropInfo::Move>& ZDropInfo::moves() const {
    return _moves;
}

bool ZDropInfo::hasMove() const {
    return !_moves.empty();
}

bool ZDropInfo::isGen() const {
    return !_moves.empty() && _moves[0].dropType == ZEraseDropType::GENERATE;
}

ZDropInfo::Move* ZDropInfo::currentMove() {
    return _moves.empty() ? nullptr : _moves.data();
}

void ZDropInfo::finishCurrentMove() {
    // A queue holds the few moves of one fall, so taking the first off moves the rest along.
    if (!_moves.empty())
        _moves.erase(_moves.begin());
    ZBoardRevision::Changed();
}

void ZDropInfo::Clear() {
    _moves.clear();
    ZBoardRevision::Changed();
}

Vec2 ZDropInfo::position() const {
    return _position;
}

void ZDropInfo::SetPosition(Vec2 value) {
    _position = value;
}

ZEraseElement::ZEraseElement(ZElementName name, ZCellShape shape, ZElementLayer layer)
    : _id(Service<ElementIds>()._Id++),
      _elementName(name),
      _data(Config::Table<Config::M3ElementConfig>::FindBy_Id(name)),
      _layer(layer),
      _shape(shape),
      _dropInfo(MakeRef<ZDropInfo>()) {
    if (!_data)
        throw std::invalid_argument("No element row for " + ZEnumText::NameOf(name));
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    _energy = config ? config->M3EnergyBombCapacity : 0;
    _commonInValues[static_cast<size_t>(CommonIntKey::LEVEL)] = _data->Level;
}

void ZEraseElement::SetCoordinate(const ZCoordinate& co) {
    ZBoardRevision::Changed();
    _coordinate = co;
    // A piece of one cell, as nearly every piece is, covers its anchor alone. While a script has patched any method,
    // the size and the covered cells are asked of their slotted methods, as a patch may answer otherwise.
    if (_data->Width <= 1 && _data->Height <= 1 && !script::AnySlotFilled()) {
        // A piece that moves lists one cell already, which is overwritten in place: the list's assignment of copies
        // is called rather than inlined in the game's code, and costs several times as much on every move and swap.
        if (_coordinates.size() == 1) {
            _coordinates[0] = co;
        } else {
            _coordinates.clear();
            _coordinates.push_back(co);
        }
        return;
    }
    _coordinates.clear();
    const int32_t w = std::max(width(), 1);
    const int32_t h = std::max(height(), 1);
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j)
            _coordinates.emplace_back(co.x + i, co.y + j);
}

const std::vector<ZCoordinate>& ZEraseElement::GetCoordinates() const {
    return _coordinates;
}

bool ZEraseElement::IsMain(const ZCoordinate& co) const {
    return co == _coordinate;
}

int32_t ZEraseElement::GetCommonValue(CommonIntKey key) const {
    return _commonInValues.at(static_cast<size_t>(key));
}

void ZEraseElement::SetCommonValue(CommonIntKey key, int32_t value) {
    int32_t& slot = _commonInValues.at(static_cast<size_t>(key));
    if (key == CommonIntKey::FALLING && slot == 0 && value != 0)
        ZBoardRevision::FallBegun();
    slot = value;
    // The marks of a pattern search are read by that search alone.
    if (key != CommonIntKey::PARTTEN_CHECK_TURN)
        ZBoardRevision::Changed();
    // A piece that is matching or falling joins no pattern where it stands.
    if (key == CommonIntKey::MATCHING || key == CommonIntKey::FALLING)
        NameCells(_coordinate, _coordinates);
}

const std::string& ZEraseElement::GetGroupString() const {
    return ZEraseDefine::GetGroupString(group());
}

void ZEraseElement::ReplaceElement(ZElementName newNm) {
    if (newNm == _elementName)
        return;
    auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(newNm);
    if (!row)
        throw std::invalid_argument("No element row for " + ZEnumText::NameOf(newNm));
    // A piece in a cell's object slot is counted by its family (see ZBoardCensus); a new family moves the counts.
    const bool counted = ZBoardCensus::Counted(_data->Group) || ZBoardCensus::Counted(row->Group);
    const bool layerMoves = _layer == ZElementLayer::NULL_ && _data->Layer != row->Layer;
    if (_isInCell && ((counted && _data->Group != row->Group) || layerMoves)) {
        if (layerMoves || _data->Width > 1 || _data->Height > 1 || row->Width > 1 || row->Height > 1) {
            ZBoardCensus::unknown = true;
        } else if (LayerIndex(layer()) == LayerIndex(ZElementLayer::OBJECT) && shape() == ZCellShape::CENTER) {
            ZBoardCensus::Count(_data->Group, -1);
            ZBoardCensus::Count(row->Group, 1);
        }
    }
    _elementName = newNm;
    _data = row;
    ZBoardRevision::KindChanged();
    ZBoardRevision::Changed();
    NameCells(_coordinate, _coordinates);
    view = {};
}

bool ZEraseElement::HandleMsg(const ZEraseMsg& msg) {
    return HandleMsgGroup(msg.group_id);
}

bool ZEraseElement::HandleMsgGroup(uint32_t groupId) {
    if (groupId == 0)
        return true;
    for (uint32_t& entry : _msgGroupIdBuffer) {
        if (entry == groupId)
            return false;
        if (entry == 0) {
            entry = groupId;
            return true;
        }
    }
    std::rotate(_msgGroupIdBuffer.begin(), _msgGroupIdBuffer.begin() + 1, _msgGroupIdBuffer.end());
    _msgGroupIdBuffer.back() = groupId;
    return true;
}

bool ZEraseElement::IsFestivalCurrency() const {
    return ZEraseDefine::IsNormalElement(_elementName) && _param == FESTIVAL_CURRENCY;
}

int32_t ZEraseElement::id() const {
    return _id;
}

ZElementName ZEraseElement::name() const {
    return _elementName;
}

const std::string& ZEraseElement::param() const {
    return _param;
}

void ZEraseElement::SetParam(const std::string& value) {
    ZBoardRevision::Changed();
    _param = value;
}

int32_t ZEraseElement::energy() const {
    return _energy;
}

void ZEraseElement::SetEnergy(int32_t value) {
    ZBoardRevision::Changed();
    _energy = value;
}

bool ZEraseElement::isInCell() const {
    return _isInCell;
}

void ZEraseElement::SetInCell(bool value) {
    ZBoardRevision::Changed();
    _isInCell = value;
}

const ZCoordinate& ZEraseElement::coordinate() const {
    return _coordinate;
}

ZCellShape ZEraseElement::shape() const {
    return _shape;
}

const Ref<ZDropInfo>& ZEraseElement::dropInfo() const {
    return _dropInfo;
}

const Ref<Config::M3ElementConfig::Row>& ZEraseElement::data() const {
    return _data;
}

ZElementGroup ZEraseElement::group() const {
    return _data->Group;
}

ZElementLayer ZEraseElement::layer() const {
    return _layer != ZElementLayer::NULL_ ? _layer : _data->Layer;
}

int32_t ZEraseElement::level() const {
    return _data->Level;
}

int32_t ZEraseElement::color() const {
    return _data->EraseColor;
}

int32_t ZEraseElement::width() const {
    return _data->Width;
}

int32_t ZEraseElement::height() const {
    return _data->Height;
}

const std::string& ZEraseElement::resource() const {
    return _data->Resource;
}

const std::string& ZEraseElement::prefab() const {
    return _data->Prefab;
}

const std::string& ZEraseElement::groundLayer() const {
    return _data->GroundLayer;
}

bool ZEraseElement::canSwap() const {
    return _data->CanSwap == 1;
}

bool ZEraseElement::canDrop() const {
    return _data->CanDrop == 1;
}

bool ZEraseElement::canShuffle() const {
    return _data->CanShuffle == 1;
}

bool ZEraseElement::canErase() const {
    return _data->CanErase == 1;
}

bool ZEraseElement::forzen() const {
    return _data->Frozen == 1;
}

bool ZEraseElement::hide_object() const {
    return _data->HideObject == 1;
}

int32_t ZEraseElement::exploreBlock() const {
    return _data->ExploreBlock;
}

bool ZEraseElement::pass_same_level_msg() const {
    return _data->PassSameLevelMsg == 1;
}

bool ZEraseElement::pass_neighbor_msg() const {
    return _data->PassNeighborMsg == 1;
}

bool ZEraseElement::SpreadBlock() const {
    return _data->SpreadBlock == 1;
}

bool ZEraseElement::EqualityComparer::operator()(const Ref<ZEraseElement>& a, const Ref<ZEraseElement>& b) const {
    return a->id() == b->id();
}

size_t ZEraseElement::EqualityComparer::operator()(const Ref<ZEraseElement>& e) const {
    return std::hash<int32_t>()(e->id());
}
