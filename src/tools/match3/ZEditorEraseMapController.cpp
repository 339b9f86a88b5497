/*
 * Edits a match-3 level by changing a cell model and passing the matching change on to an optional
 * board view. InitMap builds the model, the view and the per-cell grids, and it has to run before
 * other calls because they use _eraseMap without a null check; the constructor sees to that.
 * Single pieces go through SetElement, which clears what they replace, while Load fills the model
 * in one go and then replays it onto the view. Save writes back the model, the mark grids and the
 * pre-placed drops, limited to the edit box. When no board view could be loaded, view steps are
 * skipped and the model still changes.
 */
#include "tools/match3/ZEditorEraseMapController.h"

#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseGroundView.h"
#include "platform/scene/SceneObject.h"
#include "tables/Table.h"
#include "tools/match3/ZEditorEraseMapBoard.h"
#include "ui/components/ZUICamera.h"

#include <stdexcept>

namespace ZMatch3Editor {

namespace {

// Highest layer index the loops here visit, inclusive. A layer numbered after SAND would be
// neither cleared nor drawn by them.
constexpr int lastLayer = static_cast<int>(ZElementLayer::SAND);

// Walks board, grid and ground view, giving null as soon as the board or the grid is missing, so
// callers need just one test.
Handle<ZEraseGroundView> GroundOf(const Handle<ZEditorEraseMapBoard>& board) {
    if (!board)
        return nullptr;
    const Handle<ZEraseMapGrid> grid = board->currentMapGrid();
    return grid ? grid->groundView() : nullptr;
}

// Turns the piece names of one creator entry into enum values, in record order. An index outside
// the list throws: with two creators, 0 and 1 pass and 2 fails. Load calls it for non-negative
// indices only, since a negative one means no generator.
std::vector<ZElementName> CreatorElements(const ZEraseMapData& mapData, int32_t index) {
    std::vector<ZElementName> names;
    if (index < 0 || static_cast<size_t>(index) >= mapData.creators.size())
        throw std::out_of_range("a generator names creator " + std::to_string(index) + " of " +
                                std::to_string(mapData.creators.size()));
    for (const ZEraseMapData::KeyValue& entry : mapData.creators[static_cast<size_t>(index)].elements)
        names.push_back(ZEnumText::ParseName(entry.k));
    return names;
}

// Mark 1 and 2 cells of the edit box, column by column, into the weight configuration's cell lists.
void AppendMarks(const ZMapUtil<int32_t>& marks, int32_t w, int32_t h, ZEraseMapData::ItemBoosterConfig& config) {
    // The column order fixes the order in the record: marks at (1,0) and (0,1) are written as
    // (0,1), then (1,0). Marks beyond w and h are passed over.
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            // Values other than 1 and 2 are not written, so an unmarked 0 is known in the record
            // only by its absence.
            const int32_t type = marks.Get(x, y);
            if (type == 1)
                config.special1Cells.emplace_back(x, y);
            else if (type == 2)
                config.special2Cells.emplace_back(x, y);
        }
}

} // namespace

ZEditorEraseMapController::ZEditorEraseMapController(Rect mapArea) : _mapArea(mapArea) {
    InitMap();
}

// The board view's scene object belongs to this controller, so it is destroyed here. The handle is
// tested because there may be no view.
ZEditorEraseMapController::~ZEditorEraseMapController() {
    if (_eraseMapBoard)
        _eraseMapBoard->GetObject()->DestroyImmediately();
}

// Resets everything to the full grid size. The model is made before the board, because the new
// board is initialised from it.
void ZEditorEraseMapController::InitMap() {
    _editWidth = MAX_WIDTH;
    _editHeight = MAX_HEIGHT;
    _eraseMap = MakeRef<ZEditorEraseMap>();
    _eraseMap->InitMap(MAX_WIDTH, MAX_HEIGHT);
    // The old board leaves the scene before its replacement is loaded, so two boards are not shown
    // at once.
    if (_eraseMapBoard)
        _eraseMapBoard->GetObject()->DestroyImmediately();
    _eraseMapBoard = nullptr;
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    // Without both the manager and the UI camera the handle stays null, and the controller then
    // works on the model alone.
    if (manager && ZUICamera::Instance())
        _eraseMapBoard = manager->LoadMapBoard<ZEditorEraseMapBoard>();
    if (_eraseMapBoard) {
        _eraseMapBoard->InitMap(*_eraseMap);
        _eraseMapBoard->FixBoardIntoRect(_mapArea);
    }
    _itemBoosters = ZMapUtil<int32_t>(MAX_WIDTH, MAX_HEIGHT, 0);
    _cellWeights = ZMapUtil<int32_t>(MAX_WIDTH, MAX_HEIGHT, 0);
    _collectionWeights = ZMapUtil<int32_t>(MAX_WIDTH, MAX_HEIGHT, 0);
    _introCells = ZMapUtil<uint8_t>(MAX_WIDTH, MAX_HEIGHT, 0);
    _prePlacedItems = ZMapUtil<Ref<ZEraseElement>>(MAX_WIDTH, MAX_HEIGHT, nullptr);
}

// Works on the current edit box, not the full grid. Row _editHeight - 1 is the top one, so at
// height 9 the generators sit at y = 8.
void ZEditorEraseMapController::FillDefaultMap() {
    for (int32_t x = 0; x < _editWidth; ++x)
        for (int32_t y = 0; y < _editHeight; ++y) {
            const ZCoordinate co{x, y};
            SetElement(co, ZElementName::RANDOM, {}, ZCellShape::CENTER, ZElementLayer::NULL_);
            if (y == _editHeight - 1)
                SetDrop(co, 0, CreatorType::Default, {});
        }
}

// Tests against the current level size, which can be smaller than the grid that IsInBox(MAX_WIDTH,
// MAX_HEIGHT) checks elsewhere.
bool ZEditorEraseMapController::InEditBox(const ZCoordinate& co) const {
    return co.IsInBox(_editWidth, _editHeight);
}

void ZEditorEraseMapController::RefreshGround() {
    if (_eraseMapBoard)
        _eraseMapBoard->SyncMapSize(*_eraseMap);
}

void ZEditorEraseMapController::CreateView(const Ref<ZEraseElement>& element) {
    if (_eraseMapBoard)
        _eraseMapBoard->CreateElement(element);
}

// Accepts null, because RemoveElement passes on whatever the model returns, even for an empty
// layer.
void ZEditorEraseMapController::ReleaseView(const Ref<ZEraseElement>& element) {
    if (!element)
        return;
    if (const Handle<ZEraseElementView> view = element->view.As<ZEraseElementView>())
        view->Release();
    // The pool hands the view to another piece; this one no longer has it.
    element->view = nullptr;
}

// Builds the piece first, checks its whole footprint, then replaces what lies under it cell by
// cell. The layer used for clearing is the one the finished piece reports, so callers such as
// FillDefaultMap can pass NULL_ as the layer.
void ZEditorEraseMapController::SetElement(const ZCoordinate& co, ZElementName name, const std::string& param,
                                           ZCellShape shape, ZElementLayer layer) {
    if (!InEditBox(co)) {
        // Rows above the level map to drop slots counted from the top edge: at height 9, (3,10)
        // becomes slot (3,1). A cell below the level gives a negative slot row and is ignored.
        const ZCoordinate slot{co.x, co.y - _editHeight};
        if (_prePlacedItems.IsInMap(slot.x, slot.y))
            SetPrePlaceElement(slot, name);
        return;
    }
    // There is no return here: after the cell is emptied, the AIR piece itself is placed by the
    // code below.
    if (name == ZElementName::AIR)
        RemoveAllElement(co);
    if (name == ZElementName::NULL_) {
        RemoveCell(co);
        return;
    }
    const Ref<ZEraseElement> element = MakeRef<ZEraseElement>(name, shape, layer);
    element->SetParam(param);
    element->SetCoordinate(co);
    // The footprint is checked in full before the first write, so a wide piece is not left half
    // placed at the edge.
    for (const ZCoordinate& covered : element->GetCoordinates())
        if (!InEditBox(covered))
            return;
    bool groundChanged = false;
    // All covered cells end up holding the same piece object. On each of them only the piece's own
    // layer is cleared, so pieces on other layers stay.
    for (const ZCoordinate& covered : element->GetCoordinates()) {
        RemoveElement(element->layer(), covered, ZCellShape::CENTER);
        if (!_eraseMap->GetCell(covered)) {
            _eraseMap->AddCell(covered);
            groundChanged = true;
        }
        _eraseMap->SetElement(covered, element, false);
    }
    // One refresh after the loop serves all cells added by it, and it is skipped when the piece
    // landed on existing cells.
    if (groundChanged)
        RefreshGround();
    CreateView(element);
}

// The model hands back the piece it took out, which is the only way to reach the view that must be
// released.
void ZEditorEraseMapController::RemoveElement(ZElementLayer layer, const ZCoordinate& co, ZCellShape shape) {
    ReleaseView(_eraseMap->RemoveElement(co, layer, shape));
}

void ZEditorEraseMapController::RemoveAllElement(const ZCoordinate& co) {
    for (int layer = 0; layer <= lastLayer; ++layer)
        RemoveElement(LayerAt(layer), co, ZCellShape::CENTER);
}

// The pieces go first, while the cell still exists to look them up and release their views. The
// ground is redrawn last, from the changed model.
void ZEditorEraseMapController::RemoveCell(const ZCoordinate& co) {
    RemoveAllElement(co);
    _eraseMap->RemoveCell(co);
    RefreshGround();
}

Ref<ZEraseElement> ZEditorEraseMapController::GetElement(const ZCoordinate& co, ZElementLayer layer) const {
    return _eraseMap->GetElement(co, layer, ZCellShape::CENTER);
}

// Checks the full grid, not the edit box, because SetMapSize has to clear generators on cells that
// have just fallen outside the level. The model keeps the index and type; the piece list goes to
// the view only.
void ZEditorEraseMapController::SetDrop(const ZCoordinate& co, int32_t index, CreatorType type,
                                        const std::vector<ZElementName>& eles) {
    if (!co.IsInBox(MAX_WIDTH, MAX_HEIGHT))
        return;
    _eraseMap->SetDrop(co, index, type);
    if (_eraseMapBoard)
        _eraseMapBoard->SetDrop(co, index, type, eles);
}

void ZEditorEraseMapController::RemoveDrop(const ZCoordinate& co) {
    // Index -1 stands for no generator; Load likewise looks up creators only from 0 upward.
    SetDrop(co, -1, CreatorType::Default, {});
}

void ZEditorEraseMapController::SetCollectionDrop(const ZCoordinate& co) {
    if (!co.IsInBox(MAX_WIDTH, MAX_HEIGHT))
        return;
    _eraseMap->SetCollectionDrop(co, true);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectionDrop(co, true);
}

// Must accept cells outside the edit box, since SetMapSize calls it for exactly those.
void ZEditorEraseMapController::RemoveCollectionDrop(const ZCoordinate& co) {
    if (!co.IsInBox(MAX_WIDTH, MAX_HEIGHT))
        return;
    _eraseMap->SetCollectionDrop(co, false);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectionDrop(co, false);
}

void ZEditorEraseMapController::SetCollectPoint(const ZCoordinate& co) {
    if (!co.IsInBox(MAX_WIDTH, MAX_HEIGHT))
        return;
    _eraseMap->SetCollectPoint(co, true);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectPoint(co, true);
}

// Takes the full grid as its range for the same reason as RemoveDrop: shrinking a level clears
// points beyond the new edge.
void ZEditorEraseMapController::RemoveCollectPoint(const ZCoordinate& co) {
    if (!co.IsInBox(MAX_WIDTH, MAX_HEIGHT))
        return;
    _eraseMap->SetCollectPoint(co, false);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectPoint(co, false);
}

// Replaces the slot's former drop, releasing its view first. The slot and the piece's own
// coordinate differ: at height 9, slot (2,1) holds a piece drawn at (2,10).
void ZEditorEraseMapController::SetPrePlaceElement(const ZCoordinate& co, ZElementName name) {
    if (!_prePlacedItems.IsInMap(co.x, co.y))
        return;
    RemovePrePlaceElement(co);
    const Ref<ZEraseElement> element = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    // Drawn above the top row of the level.
    element->SetCoordinate({co.x, _editHeight + co.y});
    CreateView(element);
    _prePlacedItems.Set(co.x, co.y, element);
}

void ZEditorEraseMapController::RemovePrePlaceElement(const ZCoordinate& co) {
    const Ref<ZEraseElement> element = _prePlacedItems.Get(co.x, co.y);
    if (!element)
        return;
    _prePlacedItems.Set(co.x, co.y, nullptr);
    ReleaseView(element);
}

Ref<ZEraseElement> ZEditorEraseMapController::GetPrePlaceElement(const ZCoordinate& co) const {
    return _prePlacedItems.Get(co.x, co.y);
}

// The mark goes to the ground view alone and no record is kept here, so this class cannot redraw
// it once InitMap has replaced the board.
void ZEditorEraseMapController::AddWormHole(const ZCoordinate& co, bool isHead, int32_t index) {
    if (const Handle<ZEraseGroundView> ground = GroundOf(_eraseMapBoard)) {
        ground->AddWormHole(co, isHead);
        ground->SetWormHoleColor(co, index);
    }
}

void ZEditorEraseMapController::RemoveWormHole(const ZCoordinate& co) {
    if (const Handle<ZEraseGroundView> ground = GroundOf(_eraseMapBoard))
        ground->RemoveWormHole(co);
}

// The grid is written even without a view, as Save and the getter read the grid. Types 1 and 2
// reach the record, and 0 clears a mark.
void ZEditorEraseMapController::SetItemBoosterType(const ZCoordinate& co, int32_t type) {
    _itemBoosters.Set(co.x, co.y, type);
    if (_eraseMapBoard)
        _eraseMapBoard->SetItemBoosterType(co, type);
}

// Saved under cellWeightConfig, with the same 0, 1 and 2 values as the booster marks.
void ZEditorEraseMapController::SetCellWeightType(const ZCoordinate& co, int32_t type) {
    _cellWeights.Set(co.x, co.y, type);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCellWeightType(co, type);
}

void ZEditorEraseMapController::SetCollectionWeightType(const ZCoordinate& co, int32_t type) {
    _collectionWeights.Set(co.x, co.y, type);
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectionWeightType(co, type);
}

void ZEditorEraseMapController::SetIntroCell(const ZCoordinate& co, bool value) {
    _introCells.Set(co.x, co.y, value ? 1 : 0);
    if (_eraseMapBoard)
        _eraseMapBoard->SetIntroCell(co, value);
}

int32_t ZEditorEraseMapController::GetItemBoosterType(const ZCoordinate& co) const {
    return _itemBoosters.Get(co.x, co.y);
}

int32_t ZEditorEraseMapController::GetCellWeightType(const ZCoordinate& co) const {
    return _cellWeights.Get(co.x, co.y);
}

int32_t ZEditorEraseMapController::GetCollectionWeightType(const ZCoordinate& co) const {
    return _collectionWeights.Get(co.x, co.y);
}

bool ZEditorEraseMapController::IsIntroCell(const ZCoordinate& co) const {
    return _introCells.Get(co.x, co.y) != 0;
}

// This switch and the three display switches after it affect the view only; the stored marks do
// not change.
void ZEditorEraseMapController::SetItemBoosterDisplay(bool value) {
    if (_eraseMapBoard)
        _eraseMapBoard->SetItemBoosterDisplay(value);
}

void ZEditorEraseMapController::SetCellWeightDisplay(bool value) {
    if (_eraseMapBoard)
        _eraseMapBoard->SetCellWeightDisplay(value);
}

void ZEditorEraseMapController::SetCollectionWeightDisplay(bool value) {
    if (_eraseMapBoard)
        _eraseMapBoard->SetCollectionWeightDisplay(value);
}

void ZEditorEraseMapController::SetIntroCellDisplay(bool value) {
    if (_eraseMapBoard)
        _eraseMapBoard->SetIntroWeightDisplay(value);
}

void ZEditorEraseMapController::UpdateOffset(const ZCoordinate& offset) {
    if (_eraseMapBoard)
        _eraseMapBoard->UpdateOffset(offset);
}

bool ZEditorEraseMapController::IsValidSize(int32_t w, int32_t h) {
    return w >= 1 && h >= 1 && w <= MAX_WIDTH && h <= MAX_HEIGHT;
}

// The size is checked before anything is assigned, so a refused call leaves the level as it was.
void ZEditorEraseMapController::SetMapSize(int32_t w, int32_t h) {
    if (!IsValidSize(w, h))
        throw std::invalid_argument("the board is at most " + std::to_string(MAX_WIDTH) + " x " +
                                    std::to_string(MAX_HEIGHT) + ", not " + std::to_string(w) + " x " +
                                    std::to_string(h));
    _editWidth = w;
    _editHeight = h;
    _eraseMap->SetRealSize(w, h);
    RefreshGround();
    // Scans the whole grid, so it needs no knowledge of the old size. Going to 7 x 8 empties (7,0)
    // and (0,8) but keeps (6,7). The mark grids are left alone; Save skips their cells outside the
    // box.
    for (int32_t x = 0; x < MAX_WIDTH; ++x)
        for (int32_t y = 0; y < MAX_HEIGHT; ++y) {
            const ZCoordinate co{x, y};
            if (co.IsInBox(w, h))
                continue;
            RemoveAllElement(co);
            RemoveDrop(co);
            RemoveCollectPoint(co);
            RemoveCollectionDrop(co);
        }
}

int32_t ZEditorEraseMapController::editWidth() const {
    return _editWidth;
}

int32_t ZEditorEraseMapController::editHeight() const {
    return _editHeight;
}

// Adds to the record's lists and clears none of them here, so entries still in them would stay in
// front of the new ones.
void ZEditorEraseMapController::Save(ZEraseMapData& mapData) const {
    _eraseMap->Save(mapData);
    AppendMarks(_cellWeights, _editWidth, _editHeight, mapData.cellWeightConfig);
    AppendMarks(_itemBoosters, _editWidth, _editHeight, mapData.itemBoosterConfig);
    AppendMarks(_collectionWeights, _editWidth, _editHeight, mapData.collectionWeightConfig);
    for (int32_t x = 0; x < _editWidth; ++x)
        for (int32_t y = 0; y < _editHeight; ++y)
            if (_introCells.Get(x, y))
                mapData.introCells.emplace_back(x, y);
    for (int32_t x = 0; x < _editWidth; ++x) {
        // Drops at k = 0, 1 and 3 save two names. Load takes a name's position as its k, so a name
        // after the gap would come back one slot too low.
        ZEraseMapData::PrePlaceList column;
        // A gap ends the column.
        for (int32_t k = 0; k < _editHeight; ++k) {
            const Ref<ZEraseElement> element = _prePlacedItems.Get(x, k);
            if (!element)
                break;
            column.elements.push_back(ZEnumText::NameOf(element->name()));
        }
        // Empty columns are pushed too, because the position in this list is the column's x when
        // loading.
        mapData.prePlacedElement.push_back(std::move(column));
    }
}

// Starts from a blank board, so nothing of the previous level survives. The reset comes before the
// size check, and a record refused there leaves that blank board behind.
void ZEditorEraseMapController::Load(const ZEraseMapData& mapData) {
    InitMap();
    if (!IsValidSize(mapData.width, mapData.height))
        throw std::invalid_argument("a level of " + std::to_string(mapData.width) + " x " +
                                    std::to_string(mapData.height) + " does not fit the editor's grid of " +
                                    std::to_string(MAX_WIDTH) + " x " + std::to_string(MAX_HEIGHT));
    // The size is set before the replay below, because pre-placed drops are positioned from
    // _editHeight and columns are limited by _editWidth.
    _editWidth = mapData.width;
    _editHeight = mapData.height;
    _eraseMap->Load(mapData);
    RefreshGround();
    for (int32_t x = 0; x < MAX_WIDTH; ++x)
        for (int32_t y = 0; y < MAX_HEIGHT; ++y) {
            const ZCoordinate co{x, y};
            // Cells the loaded model does not have are cleared on the board as well, and their
            // generator data is not read.
            if (!_eraseMap->GetCell(co)) {
                RemoveCell(co);
                continue;
            }
            // The model already holds the pieces, so only views are requested here. Going through
            // SetElement would build new pieces in their place.
            for (int layer = LayerIndex(ZElementLayer::CIRRUS); layer <= lastLayer; ++layer)
                CreateView(_eraseMap->GetElement(co, LayerAt(layer), ZCellShape::CENTER));
            const Ref<ZEditorEraseMap::ZEditorCellExtraInfo> info = _eraseMap->GetExtraInfo(co);
            if (!info)
                continue;
            const int32_t index = info->dropIndex;
            // The creator list is looked up only for index 0 and above. An index past the record's
            // creators throws and ends the load at this cell.
            SetDrop(co, index, info->type, index >= 0 ? CreatorElements(mapData, index) : std::vector<ZElementName>());
            if (info->collectPoint)
                SetCollectPoint(co);
            if (info->collectionDrop)
                SetCollectionDrop(co);
        }
    // The marks go through the setters so that the grid and the view both receive them; writing
    // the grid alone would show nothing.
    for (const ZCoordinate& co : mapData.cellWeightConfig.special1Cells)
        SetCellWeightType(co, 1);
    for (const ZCoordinate& co : mapData.cellWeightConfig.special2Cells)
        SetCellWeightType(co, 2);
    for (const ZCoordinate& co : mapData.itemBoosterConfig.special1Cells)
        SetItemBoosterType(co, 1);
    for (const ZCoordinate& co : mapData.itemBoosterConfig.special2Cells)
        SetItemBoosterType(co, 2);
    for (const ZCoordinate& co : mapData.collectionWeightConfig.special1Cells)
        SetCollectionWeightType(co, 1);
    for (const ZCoordinate& co : mapData.collectionWeightConfig.special2Cells)
        SetCollectionWeightType(co, 2);
    for (const ZCoordinate& co : mapData.introCells)
        SetIntroCell(co, true);
    // List position i is the column and k the slot, so the second name of the third list goes to
    // (2,1). Columns beyond the level's width are skipped, and slots beyond the grid are dropped
    // by SetPrePlaceElement.
    for (size_t i = 0; i < mapData.prePlacedElement.size(); ++i) {
        if (static_cast<int32_t>(i) >= _editWidth)
            continue;
        const std::vector<std::string>& names = mapData.prePlacedElement[i].elements;
        for (size_t k = 0; k < names.size(); ++k)
            SetPrePlaceElement({static_cast<int32_t>(i), static_cast<int32_t>(k)}, ZEnumText::ParseName(names[k]));
    }
}

ZEditorEraseMap& ZEditorEraseMapController::GetMap() {
    return *_eraseMap;
}

const ZEditorEraseMap& ZEditorEraseMapController::GetMap() const {
    return *_eraseMap;
}

const Handle<ZEditorEraseMapBoard>& ZEditorEraseMapController::eraseMapBoard() const {
    return _eraseMapBoard;
}

// Sums over the anchors on one layer, where a single piece can be worth more than one. The order
// of the branches matters: the first that fits decides the amount.
int32_t ZEditorEraseMapController::CountTargetInMap(ZElementLayer layer, ZLvTarget target) const {
    int32_t count = 0;
    for (int32_t x = 0; x < _editWidth; ++x)
        for (int32_t y = 0; y < _editHeight; ++y) {
            const ZCoordinate co{x, y};
            const Ref<ZEraseElement> element = _eraseMap->GetElement(co, layer, ZCellShape::CENTER);
            // A piece covering several cells counts once, at its anchor.
            if (!element || element->coordinate() != co)
                continue;
            // A dish counts by its level for PLANT, so one of level 3 adds 3.
            if (target == ZLvTarget::PLANT && element->name() == ZElementName::DISH)
                count += element->level();
            else if (target == ZTargetHelper::GetTarget(element->name()))
                count += 1;
            else if (target == ZLvTarget::TOWEL && element->name() == ZElementName::RAINBOW_CAKE) {
                // The parameter is a decimal bit mask of colours, and a cake adds one for each
                // colour found in it: three matching colours add 3. std::stoi throws when the text
                // does not start with a number.
                const int32_t mask = std::stoi(element->param());
                for (const RainBowColor colour : EnumValues<RainBowColor>())
                    if (colour != RainBowColor::None && (mask & static_cast<int32_t>(colour)) != 0)
                        count += 1;
            }
        }
    return count;
}

// Counts existing cells that have a real object but no JAM on the sand layer. Of ten cells with
// objects, four with jam and one other holding AIR, five are counted.
int32_t ZEditorEraseMapController::CountCellWithoutJamInMap() const {
    int32_t count = 0;
    for (int32_t x = 0; x < _editWidth; ++x)
        for (int32_t y = 0; y < _editHeight; ++y) {
            const ZCoordinate co{x, y};
            if (!_eraseMap->GetCell(co))
                continue;
            const Ref<ZEraseElement> sand = _eraseMap->GetElement(co, ZElementLayer::SAND, ZCellShape::CENTER);
            const Ref<ZEraseElement> object = _eraseMap->GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
            // There is no anchor test as in CountTargetInMap: jam is a matter of cells, so an
            // object covering two bare cells counts twice.
            if ((sand && sand->name() == ZElementName::JAM) || !object)
                continue;
            if (object->name() != ZElementName::NULL_ && object->name() != ZElementName::AIR)
                ++count;
        }
    return count;
}

} // namespace ZMatch3Editor
