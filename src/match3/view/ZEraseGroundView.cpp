/*
 * Builds the floor of a match-3 board and the markers on it. Floor tiles and spliced surfaces
 * stand on cell corners, so their grids are one wider and higher than the board, and a mask of the
 * four cells around a corner picks the picture. The ground view fills its tile paths when created,
 * then Init or InitEditorMap sizes its grids and sets the centring offset that PutItem needs. The
 * splice layer keeps its own record of occupied cells and redraws the corners around a changed
 * one. Two small marker components show a generator's specials and set the draw order of a
 * collection point.
 */
#include "match3/view/ZEraseGroundView.h"

#include "match3/rules/board/ZEraseElementCreator.h"
#include "match3/rules/board/ZEraseMapBase.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/view/ZEraseElementPool.h"
#include "platform/base/Random.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Pictures.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"
#include "ui/framework/UiTemplates.h"

#include <fmt/format.h>

namespace {

constexpr float CELL = 128;
// Floor tiles and markers are drawn for 110-unit cells.
constexpr float TILE_ART_SCALE = 128.0f / 110.0f;
// Shifts an item from a cell's centre to its edge, or to its corner when used on both axes.
constexpr float HALF_CELL = 64;
constexpr float COLLECTOR_OFFSET = -51.2f;
constexpr float LABEL_DEPTH = 20;
constexpr int DECORATION_JITTER = 32;
constexpr float SPECIAL_ICON_ROTATION = 35;

// Ground pieces are drawn one pixel to the board unit.
Ref<Sprite> Picture(std::string_view name) {
    constexpr std::string_view prefix = "picture:";
    // The prefix is optional: "picture:leaf" and "leaf" load the same sprite, and an empty name
    // gives none.
    if (name.starts_with(prefix))
        name.remove_prefix(prefix.size());
    return name.empty() ? nullptr : LoadPictureSprite(name, 1);
}

// Corner masks also ask about positions just outside the map, such as {-1, 0}, so GetElement has
// to answer for those too.
bool Present(const ZEraseMapData& mapData, int32_t x, int32_t y) {
    return ZEraseDefine::HasCell(mapData.GetElement({x, y}));
}

} // namespace

void ZEraseGroundView::Describe(Description<ZEraseGroundView>& description) {
    description.Field("_collectPoint", &ZEraseGroundView::_collectPoint);
}

void ZEraseGroundView::OnCreated() {
    if (_collectPoint)
        _collectPoint->SetActive(false);
    // Masks run from 1 to 15 and mask k is kept in slot k - 1; mask 0 has no cell around it and
    // needs no tile. This must run before any ground piece is made, or the paths are still empty.
    for (int k = 1; k <= TILE_KINDS; ++k) {
        _bgPrefabEven[size_t(k - 1)] = fmt::format("{}{}", BACKGROUND_PATH, k);
        _bgPrefabOdd[size_t(k - 1)] = fmt::format("{}{}_odd", BACKGROUND_PATH, k);
    }
}

// Hands back none when the template cannot be made, so callers check the result before placing it.
Handle<SceneObject> ZEraseGroundView::Make(const std::string& path) {
    const Handle<SceneObject> made = UiTemplates::Instantiate(path, GetObject());
    if (made)
        made->layer = GetObject()->layer;
    return made;
}

void ZEraseGroundView::Init(const ZEraseMapData& mapData) {
    const int32_t w = mapData.width;
    const int32_t h = mapData.height;
    // Tiles belong to corners, so an 8 by 8 board has 9 by 9 of them, while the markers below
    // belong to cells.
    _tiles = ZViewGrid<SceneObject>(w + 1, h + 1);
    _wormHoles = ZViewGrid<SceneObject>(w, h);
    _specialCreator = ZViewGrid<SceneObject>(w, h);
    // Centres the board on this object: with a width of 8 the offset is -512, so the first and
    // last columns are centred at -448 and 448. It has to be set before the loop, because PutItem
    // reads it.
    _offset = {static_cast<float>(w) * -CELL * 0.5f, static_cast<float>(h) * -CELL * 0.5f};
    for (int32_t c = 0; c <= w; ++c) {
        for (int32_t r = 0; r <= h; ++r) {
            const ZCoordinate co{c, r};
            CreateGroundPiece(co, CalcPieceIndex(co, mapData));
            if (mapData.GetElement(co) == ZElementName::AIR)
                CreateAir(mapData, co);
        }
    }
    const auto& collect = mapData.collectionTarget.collectPos;
    if (!collect || collect->empty())
        return;
    for (const ZCoordinate& position : *collect) {
        const Handle<SceneObject> marker = Make(std::string(ZEraseElementPool::ELEMENT_PATH) + "Collector");
        if (!marker)
            continue;
        marker->SetActive(true);
        PutItem(*marker, position, COLLECTOR_OFFSET, 0);
    }
}

namespace {

// The corner mask of CalcPieceIndex, over any test of whether a position has ground.
template <class Present>
int CornerMask(const ZCoordinate& co, Present present) {
    // A larger y is higher on the board. On a full board, corner {0, 0} has only cell {0, 0} and
    // gives 2, a corner along the bottom edge gives 1 + 2 = 3, and an inner corner gives 15.
    int mask = 0;
    if (present(co.x - 1, co.y))
        mask |= 1;
    if (present(co.x, co.y))
        mask |= 2;
    if (present(co.x - 1, co.y - 1))
        mask |= 4;
    if (present(co.x, co.y - 1))
        mask |= 8;
    return mask;
}

// Where a cell stands in a row-by-row list of a board's cells.
size_t CellIndex(const ZCoordinate& co, int32_t width) {
    // On a board 9 wide, {2, 3} is entry 2 + 3 * 9 = 29. The range must be checked first, since
    // {9, 0} would land on {0, 1}.
    return size_t(co.x) + size_t(co.y) * size_t(width);
}

} // namespace

void ZEraseGroundView::InitEditorMap(const ZEraseMapBase& map, int32_t realWidth, int32_t realHeight) {
    // The marker grids are made only here, so wormhole and generator markers survive each later
    // SyncEditorGround, which rebuilds just the tiles.
    _wormHoles = ZViewGrid<SceneObject>(map.width(), map.height());
    _specialCreator = ZViewGrid<SceneObject>(map.width(), map.height());
    SyncEditorGround(map, realWidth, realHeight);
}

void ZEraseGroundView::SyncEditorGround(const ZEraseMapBase& map, int32_t realWidth, int32_t realHeight) {
    // The old tiles must go while _tiles still lists them; once the grid is replaced, nothing here
    // could reach them.
    ClearGroudPieces();
    const int32_t w = map.width();
    const int32_t h = map.height();
    _tiles = ZViewGrid<SceneObject>(w + 1, h + 1);
    _offset = {static_cast<float>(w) * -CELL * 0.5f, static_cast<float>(h) * -CELL * 0.5f};
    for (int32_t c = 0; c <= w; ++c)
        for (int32_t r = 0; r <= h; ++r)
            CreateGroundPiece({c, r}, CalcPieceIndex({c, r}, map, realWidth, realHeight));
}

int ZEraseGroundView::CalcPieceIndex(const ZCoordinate& co, const ZEraseMapBase& editorMap, int32_t realWidth,
                                     int32_t realHeight) {
    return CornerMask(co,
                      [&](int32_t x, int32_t y) { return isEditorHasCell(editorMap, realWidth, realHeight, {x, y}); });
}

bool ZEraseGroundView::isEditorHasCell(const ZEraseMapBase& editorMap, int32_t realWidth, int32_t realHeight,
                                       const ZCoordinate& co) {
    // The real size may be smaller than the map, so cells beyond it count as absent even when the
    // map has them.
    if (co.x < 0 || co.y < 0 || co.x >= realWidth || co.y >= realHeight || !editorMap.GetCell(co.x, co.y))
        return false;
    const Ref<ZEraseElement> piece = editorMap.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
    // A cell with nothing on its object layer still has ground; only an explicit NULL_ piece makes
    // a hole.
    return !piece || piece->name() != ZElementName::NULL_;
}

int ZEraseGroundView::CalcPieceIndex(const ZCoordinate& co, const ZEraseMapData& mapData) {
    return CornerMask(co, [&](int32_t x, int32_t y) { return Present(mapData, x, y); });
}

void ZEraseGroundView::CreateGroundPiece(const ZCoordinate& co, int pieceIndex) {
    if (pieceIndex < 1)
        return;
    // Neighbouring corners differ by one in x + y, so the two sets alternate like a checkerboard.
    const auto& set = (co.x + co.y) % 2 != 0 ? _bgPrefabOdd : _bgPrefabEven;
    const Handle<SceneObject> tile = Make(set[size_t(pieceIndex - 1)]);
    if (!tile)
        return;
    // PutItem aims at a cell's centre, so half a cell back on both axes lands on the corner: on a
    // board 8 wide, corner 0 is at x = -448 - 64 = -512, the left edge.
    PutItem(*tile, co, -HALF_CELL, -HALF_CELL);
    // Keeps the tile for ClearGroudPieces. Air and collection markers are kept in no grid, so that
    // call leaves them in place.
    _tiles.Set(co.x, co.y, tile);
}

// Marks air only where the column has ground on both sides. With ground at rows 0 and 4, air at
// row 2 gets a marker; air at row 0 gets none, as no row lies below it.
void ZEraseGroundView::CreateAir(const ZEraseMapData& mapData, const ZCoordinate& co) {
    bool below = false;
    bool above = false;
    for (int32_t r = 0; r < co.y && !below; ++r)
        below = Present(mapData, co.x, r);
    for (int32_t r = co.y; r < mapData.height && !above; ++r)
        above = Present(mapData, co.x, r);
    if (!below || !above)
        return;
    if (const Handle<SceneObject> marker = Make(std::string(ZEraseElementPool::ELEMENT_PATH) + "AIR"))
        PutItem(*marker, co, 0, 0);
}

// The y offset comes before the x offset, the reverse of the usual order.
void ZEraseGroundView::PutItem(SceneObject& t, const ZCoordinate& co, float offsety, float offestx) {
    t.localPosition = {(static_cast<float>(co.x) + 0.5f) * CELL + _offset.x + offestx,
                       (static_cast<float>(co.y) + 0.5f) * CELL + _offset.y + offsety, 0};
    // Multiplies the scale the object already has, so an object should pass through here once; a
    // second call would enlarge it again.
    t.localScale *= TILE_ART_SCALE;
}

void ZEraseGroundView::AddSpecialGenPos(const ZCoordinate& co, const CreatorNormal& creator) {
    const Handle<SceneObject> marker = Make(std::string(ZEraseElementPool::ELEMENT_PATH) + "SpecialCreator");
    if (!marker)
        return;
    if (const Handle<ZEraseSpecialCreatorView> view = marker->GetComponent<ZEraseSpecialCreatorView>())
        view->Init(creator.elements());
    // Half a cell up puts the marker on the cell's top edge.
    PutItem(*marker, co, HALF_CELL, 0);
    _specialCreator.Set(co.x, co.y, marker);
}

Handle<SceneObject> ZEraseGroundView::GetSpecialCreator(const ZCoordinate& co) const {
    return _specialCreator.Get(co.x, co.y);
}

void ZEraseGroundView::RemoveSpecialGenPos(const ZCoordinate& co) {
    if (const Handle<SceneObject> marker = _specialCreator.Get(co.x, co.y))
        marker->Destroy();
    _specialCreator.Set(co.x, co.y, nullptr);
}

void ZEraseGroundView::AddWormHole(const ZCoordinate& co, bool isHead) {
    // A cell holds one wormhole marker, so adding a tail where a head stands replaces the head.
    // The old marker is gone even if the new one cannot be made.
    RemoveWormHole(co);
    const Handle<SceneObject> marker =
        Make(std::string(ZEraseElementPool::ELEMENT_PATH) + (isHead ? "WORM_HOLE_HEAD" : "WORM_HOLE_TAIL"));
    if (!marker)
        return;
    // A head sits on the cell's bottom edge and a tail on its top edge.
    PutItem(*marker, co, isHead ? -HALF_CELL : HALF_CELL, 0);
    _wormHoles.Set(co.x, co.y, marker);
}

void ZEraseGroundView::RemoveWormHole(const ZCoordinate& co) {
    if (const Handle<SceneObject> marker = _wormHoles.Get(co.x, co.y))
        marker->Destroy();
    _wormHoles.Set(co.x, co.y, nullptr);
}

void ZEraseGroundView::SetWormHoleColor(const ZCoordinate& co, int index) {
    const Handle<SceneObject> marker = _wormHoles.Get(co.x, co.y);
    if (!marker)
        return;
    // Hidden labels are searched too, so an inactive one is reused instead of gaining a second
    // label beside it.
    Handle<TextRenderer> label = marker->GetComponentInChildren<TextRenderer>(Search::IncludeInactive);
    if (!label)
        label = CreateLabel("", *marker, {0, 0}, 0);
    // Indexes start at 0 but are shown from 1, so index 0 reads "1".
    label->text = std::to_string(index + 1);
}

Handle<TextRenderer> ZEraseGroundView::CreateLabel(const std::string& txt, SceneObject& parent, Vec2 position,
                                                   float offset) {
    static constexpr float LABEL_SIZE = 30;
    const Handle<SceneObject> object = SceneObject::Create(txt, &parent);
    object->layer = parent.layer;
    object->localPosition = {position.x, position.y + offset, LABEL_DEPTH};
    const Handle<TextRenderer> label = object->AddComponent<TextRenderer>();
    label->text = txt;
    label->fontSize = LABEL_SIZE;
    label->color = Color::Black();
    label->sortingLayer = SortingLayer::Effect;
    return label;
}

void ZEraseGroundView::ClearGroudPieces() {
    for (Handle<SceneObject>& tile : _tiles.items()) {
        if (tile)
            tile->Destroy();
        // Emptying the entry keeps the grid's size, so TileAt then reports none instead of a
        // destroyed tile.
        tile = nullptr;
    }
}

void ZEraseGroundView::ClearWormWole() {
    for (Handle<SceneObject>& marker : _wormHoles.items()) {
        if (marker)
            marker->Destroy();
        // The grid stays in use after this, so AddWormHole works again without another Init.
        marker = nullptr;
    }
}

Handle<SceneObject> ZEraseGroundView::TileAt(const ZCoordinate& corner) const {
    return _tiles.Get(corner.x, corner.y);
}

Handle<SceneObject> ZEraseGroundView::WormHoleAt(const ZCoordinate& co) const {
    return _wormHoles.Get(co.x, co.y);
}

REGISTER_COMPONENT(ZEraseGroundView);

// Splice layer

void ZEraseSpliceElementLayer::ElementPiece::Describe(Description<ElementPiece>& description) {
    description.Field("sprite", &ElementPiece::sprite)
        .Field("filpX", &ElementPiece::filpX)
        .Field("rotate", &ElementPiece::rotate);
}

void ZEraseSpliceElementLayer::Describe(Description<ZEraseSpliceElementLayer>& description) {
    description.Field("elementPieceCfg", &ZEraseSpliceElementLayer::elementPieceCfg)
        .Field("decorationCfg", &ZEraseSpliceElementLayer::decorationCfg);
}

// Sizes one record per cell and one sprite slot per corner. It drops the old grids without
// destroying their sprites, so ClearMap comes first when a layer is reused.
void ZEraseSpliceElementLayer::Init(int32_t width, int32_t height, ZElementLayer layer) {
    _width = width;
    _height = height;
    _layerRecord.assign(size_t(width) * size_t(height), false);
    _pieces = ZViewGrid<SpriteRenderer>(width + 1, height + 1);
    _decorations = ZViewGrid<SpriteRenderer>(width + 1, height + 1);
    _orderInLayer = ZEraseDefine::ElementLayerToOrder(layer, true);
}

bool ZEraseSpliceElementLayer::HasRecord(const ZCoordinate& co) const {
    // Cells off the board count as empty, which lets corners on the rim be masked like any other.
    if (co.x < 0 || co.y < 0 || co.x >= _width || co.y >= _height)
        return false;
    return _layerRecord[CellIndex(co, _width)];
}

// Only records the piece and draws nothing, so a board can be filled first and its corners drawn
// afterwards with UpdatePiece. UpdateCoordinate does both for a single cell.
void ZEraseSpliceElementLayer::AddElement(const ZCoordinate& co) {
    if (co.x >= 0 && co.y >= 0 && co.x < _width && co.y < _height)
        _layerRecord[CellIndex(co, _width)] = true;
}

void ZEraseSpliceElementLayer::UpdateCoordinate(const ZCoordinate& co, bool hasElement) {
    // An unchanged cell stops here, which also keeps the decorations around it from being drawn at
    // random again.
    if (co.x < 0 || co.y < 0 || co.x >= _width || co.y >= _height || HasRecord(co) == hasElement)
        return;
    // The record must change before the redraw, because UpdatePiece reads it. Cell {2, 3} touches
    // corners {2, 3}, {3, 3}, {2, 4} and {3, 4}.
    _layerRecord[CellIndex(co, _width)] = hasElement;
    UpdatePiece(co);
    UpdatePiece(co + ZDirection::RIGHT);
    UpdatePiece(co + ZDirection::TOP);
    UpdatePiece(co + ZDirection::RIGHT_TOP);
}

void ZEraseSpliceElementLayer::UpdatePiece(const ZCoordinate& co) {
    // The bits are ordered differently from CornerMask: 1 lower-left, 2 lower-right, 4 upper-left,
    // 8 upper-right. A lone piece at {0, 0} gives 8 at corner {0, 0}, 4 at {1, 0}, 2 at {0, 1} and
    // 1 at {1, 1}.
    int mask = 0;
    if (HasRecord({co.x - 1, co.y - 1}))
        mask |= 1;
    if (HasRecord({co.x, co.y - 1}))
        mask |= 2;
    if (HasRecord({co.x - 1, co.y}))
        mask |= 4;
    if (HasRecord(co))
        mask |= 8;
    Handle<SpriteRenderer> piece = _pieces.Get(co.x, co.y);
    if (!piece) {
        piece = MakePiece(co);
        _pieces.Set(co.x, co.y, piece);
    }
    // Comes before the early returns, so a decoration is still hidden when the corner shows no
    // piece.
    UpdateDecoration(co, mask == 15);
    if (!piece)
        return;
    // The table is indexed by the mask itself, so entry 0 is never drawn and a full table has 16
    // entries. A mask past its end hides the piece.
    if (mask == 0 || size_t(mask) >= elementPieceCfg.size()) {
        piece->GetObject()->SetActive(false);
        return;
    }
    const ElementPiece& entry = elementPieceCfg[size_t(mask)];
    piece->GetObject()->SetActive(true);
    piece->sprite = Picture(entry.sprite);
    // New sprites start at scale zero, so this also makes the piece visible; a negative x mirrors
    // it.
    piece->GetObject()->localScale = {entry.filpX ? -1.0f : 1.0f, 1, 1};
    piece->GetObject()->localRotation = {0, 0, entry.rotate};
}

Handle<SpriteRenderer> ZEraseSpliceElementLayer::MakeSprite(const std::string& name, const ZCoordinate& co, int order) {
    // Both grids have the same size, so this one check serves pieces and decorations. Off the grid
    // no object is made, since no slot could hold it.
    if (!_pieces.Contains(co.x, co.y))
        return nullptr;
    const Handle<SceneObject> object = SceneObject::Create(name, GetObject());
    object->layer = ZEraseDefine::M3_LAYER;
    object->localScale = Vec3(0);
    // Unlike PutItem, no centring is added: corner {0, 0} is at this object's origin and {2, 1} at
    // 256, 128.
    object->localPosition = {static_cast<float>(co.x) * CELL, static_cast<float>(co.y) * CELL, 0};
    const Handle<SpriteRenderer> sprite = object->AddComponent<SpriteRenderer>();
    sprite->sortingLayer = SortingLayer::Element;
    sprite->sortingOrder = order;
    return sprite;
}

Handle<SpriteRenderer> ZEraseSpliceElementLayer::MakePiece(const ZCoordinate& co) {
    return MakeSprite(fmt::format("<{0}, {1}>", co.x, co.y), co, _orderInLayer);
}

void ZEraseSpliceElementLayer::UpdateDecoration(const ZCoordinate& co, bool visible) {
    Handle<SpriteRenderer> decoration = _decorations.Get(co.x, co.y);
    // A decoration is made only when its corner is first surrounded; after that it is hidden and
    // shown again, not destroyed.
    if (decorationCfg.empty() || (!decoration && !visible))
        return;
    if (!decoration) {
        decoration = MakeDecoration(co);
        _decorations.Set(co.x, co.y, decoration);
        if (!decoration)
            return;
    }
    // The last configured sprite is never drawn; with one, the first is.
    const int count = static_cast<int>(decorationCfg.size());
    const int index = count > 1 ? Random::Range(0, count - 1) : 0;
    decoration->sprite = Picture(decorationCfg[size_t(index)]);
    // Each update picks a new picture and place, even for a decoration that is about to be hidden.
    RandomDecorationPosition(*decoration->GetObject(), co);
    decoration->GetObject()->SetActive(visible);
    // MakeSprite left the scale at zero, so without this the decoration would stay invisible.
    decoration->GetObject()->localScale = Vec3(1);
}

Handle<SpriteRenderer> ZEraseSpliceElementLayer::MakeDecoration(const ZCoordinate& co) {
    return MakeSprite(fmt::format("decoration: <{0}, {1}>", co.x, co.y), co, _orderInLayer + 1);
}

void ZEraseSpliceElementLayer::RandomDecorationPosition(SceneObject& transform, const ZCoordinate& co) {
    const float dx = static_cast<float>(Random::Range(-DECORATION_JITTER, DECORATION_JITTER));
    const float dy = static_cast<float>(Random::Range(-DECORATION_JITTER, DECORATION_JITTER));
    // Measured from the corner and not from the last place, so repeated updates do not make it
    // drift.
    transform.localPosition = {static_cast<float>(co.x) * CELL + dx, static_cast<float>(co.y) * CELL + dy, 0};
}

void ZEraseSpliceElementLayer::ClearMap() {
    for (auto* grid : {&_pieces, &_decorations})
        for (const Handle<SpriteRenderer>& sprite : grid->items())
            if (sprite)
                sprite->GetObject()->DestroyImmediately();
    _pieces = {};
    _decorations = {};
    // The record is now empty while _width and _height keep their values, so Init has to run
    // before cells are recorded or asked for again.
    _layerRecord.clear();
}

Handle<SpriteRenderer> ZEraseSpliceElementLayer::PieceAt(const ZCoordinate& corner) const {
    return _pieces.Get(corner.x, corner.y);
}

Handle<SpriteRenderer> ZEraseSpliceElementLayer::DecorationAt(const ZCoordinate& corner) const {
    return _decorations.Get(corner.x, corner.y);
}

REGISTER_COMPONENT(ZEraseSpliceElementLayer);

// Special creator marker

void ZEraseSpecialCreatorView::Describe(Description<ZEraseSpecialCreatorView>& description) {
    description.Field("items1", &ZEraseSpecialCreatorView::items1)
        .Field("items2", &ZEraseSpecialCreatorView::items2)
        .Field("items3", &ZEraseSpecialCreatorView::items3)
        .Field("itemRoot", &ZEraseSpecialCreatorView::itemRoot)
        .Field("IconPath", &ZEraseSpecialCreatorView::IconPath);
}

void ZEraseSpecialCreatorView::Init(const std::vector<ZElementName>& eles) {
    std::vector<Ref<Config::M3ElementConfig::Row>> kept;
    for (const ZElementName name : eles) {
        // A name without a row cannot be a special.
        const auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(name);
        // Ordinary pieces are left out, so the number of specials alone decides the icon layout.
        if (row && row->Group != ZElementGroup::NORMAL)
            kept.push_back(row);
    }
    const std::vector<Handle<SpriteRenderer>> icons = SetupDisplay(static_cast<int>(kept.size()));
    // Stops at the shorter list: five specials with three icons show the first three in the
    // generator's order.
    for (size_t i = 0; i < icons.size() && i < kept.size(); ++i) {
        if (!icons[i])
            continue;
        // Added to the rotation the icon already has, so Init suits a freshly made marker; a
        // second run would turn a bomb by 70 instead of 35.
        icons[i]->GetObject()->localRotation.z += GetResRotate(kept[i]->Id);
        icons[i]->sprite = LoadPictureSprite(IconPath + kept[i]->Resource, 1);
    }
}

std::vector<Handle<SpriteRenderer>> ZEraseSpecialCreatorView::SetupDisplay(int count) {
    // Everything is hidden first, inactive sprites included, so only the chosen layout is left
    // showing.
    if (itemRoot)
        for (const Handle<SpriteRenderer>& sprite :
             itemRoot->GetComponentsInChildren<SpriteRenderer>(Search::IncludeInactive))
            sprite->GetObject()->SetActive(false);
    if (count <= 0)
        return {};
    // Three or more specials share the third layout.
    const std::vector<Handle<SpriteRenderer>>& chosen = count == 1 ? items1 : count == 2 ? items2 : items3;
    for (const Handle<SpriteRenderer>& sprite : chosen)
        if (sprite)
            sprite->GetObject()->SetActive(true);
    return chosen;
}

float ZEraseSpecialCreatorView::GetResRotate(ZElementName nm) {
    const bool turned = nm == ZElementName::BOMB || nm == ZElementName::COLOR_ERASE || nm == ZElementName::SQUARE_ERASE;
    return turned ? SPECIAL_ICON_ROTATION : 0;
}

REGISTER_COMPONENT(ZEraseSpecialCreatorView);

// Collector marker

void ZEraseCollectorPointView::Describe(Description<ZEraseCollectorPointView>& description) {}

void ZEraseCollectorPointView::OnStarted() {
    // One step above the sand's order, so the marker covers the sand. Sprites and particle systems
    // each carry their own sorting fields, so both are set.
    const int order = ZEraseDefine::ElementLayerToOrder(ZElementLayer::SAND, false) + 1;
    for (const Handle<SpriteRenderer>& sprite : GetObject()->GetComponentsInChildren<SpriteRenderer>()) {
        sprite->sortingLayer = SortingLayer::Element;
        sprite->sortingOrder = order;
    }
    for (const Handle<ParticleSystem>& particles : GetObject()->GetComponentsInChildren<ParticleSystem>()) {
        particles->sortingLayer = SortingLayer::Element;
        particles->sortingOrder = order;
    }
}

REGISTER_COMPONENT(ZEraseCollectorPointView);
