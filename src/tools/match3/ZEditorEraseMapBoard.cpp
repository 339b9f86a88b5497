/*
 * Draws the editor's marks over the game board and keeps a handle to each, so that it can be
 * changed or removed. OnCreated makes five roots, then InitMap sizes the stores and places the
 * roots, so the setters have to wait for both. Text labels live in maps by Key and are created and
 * destroyed on demand, while coloured marks are made once for a position and afterwards only
 * recoloured or hidden. The map model is only read, for its size and the ground.
 */
#include "tools/match3/ZEditorEraseMapBoard.h"

#include "match3/view/ZEraseGroundView.h"
#include "match3/view/ZEraseInputBoard.h"
#include "platform/render/Image.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "tools/match3/ZEditorEraseMap.h"
#include "ui/framework/UiTemplates.h"

namespace ZMatch3Editor {

namespace {

constexpr float CELL = ZEraseDefine::CELL_SIZE;
// Labels and marks are raised from the cell's centre: a special generator's mark at 64 sits 24
// above its label at 40.
constexpr float LABEL_RAISE = 40;
constexpr float LABEL_DEPTH = 20;
constexpr float LABEL_SIZE = 24;
constexpr float SPECIAL_MARK_RAISE = 64;
constexpr int MARK_ORDER = 1000;
constexpr float MARK_ALPHA = 0.4f;
constexpr int MARK_TEXTURE_SIZE = 128;
constexpr const char* specialCreatorTemplate = "Match3/Prefabs/Element/SpecialCreator";

Vec2 CellCentre(const ZCoordinate& co) {
    return ZEraseMapBoard::Coordinate2Pos(co);
}

// The entry is erased even if its handle is already empty, so FindAt then finds nothing for that
// key.
void DestroyAt(std::map<int32_t, Handle<SceneObject>>& views, int32_t key) {
    const auto found = views.find(key);
    if (found == views.end())
        return;
    if (found->second)
        found->second->Destroy();
    views.erase(found);
}

Handle<SceneObject> FindAt(const std::map<int32_t, Handle<SceneObject>>& views, int32_t key) {
    const auto found = views.find(key);
    return found == views.end() ? nullptr : found->second;
}

} // namespace

void ZEditorEraseMapBoard::Describe(Description<ZEditorEraseMapBoard>& description) {
    description.Base<ZEraseMapBoard>();
}

bool ZEditorEraseMapBoard::editor() const {
    return true;
}

// The base runs first. CreateRoot looks up the current grid at this moment and falls back to this
// object if there is none; the roots are not given another parent later.
void ZEditorEraseMapBoard::OnCreated() {
    ZEraseMapBoard::OnCreated();
    _editorRoot = CreateRoot("editor_root");
    _cellWeightRoot = CreateRoot("cellWeight_root");
    _itemBoosterRoot = CreateRoot("itemGen_root");
    _collectionWeightRoot = CreateRoot("collectionWeight_root");
    _introCellRoot = CreateRoot("introCell_root");
}

Handle<SceneObject> ZEditorEraseMapBoard::CreateRoot(const std::string& name) {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    const Handle<SceneObject> root = SceneObject::Create(name, grid ? grid->GetObject() : GetObject());
    root->layer = ZEraseDefine::M3_LAYER;
    root->localPosition = Vec3(0);
    root->localScale = Vec3(1);
    return root;
}

void ZEditorEraseMapBoard::InitMap(const ZEditorEraseMap& eraseMap) {
    _width = eraseMap.width();
    _height = eraseMap.height();
    // Input and grid roots get the full grid size, while the ground is also told the level's own
    // size, which may be smaller.
    if (const Handle<ZEraseInputBoard>& board = input()) {
        board->Init(_width, _height, true);
        board->RegisterGesture({ZEraseInputBoard::GestureType::TAP, ZEraseInputBoard::GestureType::SLIDE});
    }
    if (const Handle<ZEraseMapGrid> grid = currentMapGrid()) {
        grid->InitRoot(_width, _height);
        if (grid->groundView())
            grid->groundView()->InitEditorMap(eraseMap, eraseMap.realWidth(), eraseMap.realHeight());
    }
    _itemBoosterViews = ZMapUtil<Handle<SpriteRenderer>>(_width, _height, nullptr);
    _cellWeightViews = ZMapUtil<Handle<SpriteRenderer>>(_width, _height, nullptr);
    _collectionWeightViews = ZMapUtil<Handle<SpriteRenderer>>(_width, _height, nullptr);
    _introCellViews = ZMapUtil<Handle<SpriteRenderer>>(_width, _height, nullptr);
    // The roots' origin is the grid's lower-left corner, one unit in front of it.
    const Vec3 corner{static_cast<float>(_width) * -CELL / 2, static_cast<float>(_height) * -CELL / 2, -1};
    // For 11 x 9 cells the corner lies at -5.5 and -4.5 cells, which centres the grid on the
    // parent's origin. Marks can then use Coordinate2Pos unchanged as their local position.
    for (const Handle<SceneObject>& root :
         {_editorRoot, _itemBoosterRoot, _cellWeightRoot, _collectionWeightRoot, _introCellRoot})
        if (root)
            root->localPosition = corner;
}

// The marks need no update here, because their roots are placed by the grid's size and not by the
// level's.
void ZEditorEraseMapBoard::SyncMapSize(const ZEditorEraseMap& eraseMap) {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    if (grid && grid->groundView())
        grid->groundView()->SyncEditorGround(eraseMap, eraseMap.realWidth(), eraseMap.realHeight());
}

// Unique only while x lies in 0 to _width - 1: with a width of 11, (2, 3) gives 35. The result
// depends on _width, which is 0 until InitMap.
int32_t ZEditorEraseMapBoard::Key(const ZCoordinate& co) const {
    return co.x + co.y * _width;
}

void ZEditorEraseMapBoard::SetDrop(const ZCoordinate& co, int32_t index, CreatorType type,
                                   const std::vector<ZElementName>& eles) {
    const int32_t key = Key(co);
    // The old label and mark go first, so a repeated call replaces them and index -1 ends as plain
    // removal.
    DestroyAt(_dropViews, key);
    DestroyAt(_spcialDropViews, key);
    if (index == -1 || !_editorRoot)
        return;
    // A normal label shows the index as it is, such as drop2. A special one subtracts
    // Default_Drop_COUNT, so its numbers start again at 0.
    if (type == CreatorType::Default) {
        _dropViews[key] = CreateLabel("drop" + std::to_string(index), *_editorRoot, CellCentre(co), LABEL_RAISE);
        return;
    }
    // Special generators follow the normal ones.
    _dropViews[key] = CreateLabel(EnumName(type) + std::to_string(index - ZEraseDefine::Default_Drop_COUNT),
                                  *_editorRoot, CellCentre(co), LABEL_RAISE);
    if (const Handle<SceneObject> mark = CreateSpecialGenPos(eles, *_editorRoot, co))
        _spcialDropViews[key] = mark;
}

void ZEditorEraseMapBoard::SetLabel(std::map<int32_t, Handle<SceneObject>>& views, const ZCoordinate& co, bool value,
                                    const char* text) {
    const int32_t key = Key(co);
    if (!value) {
        DestroyAt(views, key);
        return;
    }
    // A label already shown is kept, so repeated calls do not stack labels on one cell.
    if (FindAt(views, key) || !_editorRoot)
        return;
    views[key] = CreateLabel(text, *_editorRoot, CellCentre(co), 0);
}

// The text on this label means "drop"; the one for collect points below means "collect".
void ZEditorEraseMapBoard::SetCollectionDrop(const ZCoordinate& co, bool value) {
    SetLabel(_collectionDropViews, co, value, "掉落");
}

void ZEditorEraseMapBoard::SetCollectPoint(const ZCoordinate& co, bool value) {
    SetLabel(_collectPointViews, co, value, "收集");
}

void ZEditorEraseMapBoard::SetItemBoosterType(const ZCoordinate& co, int32_t type) {
    if (_itemBoosterRoot)
        SetItemBoosterView(_itemBoosterViews, *_itemBoosterRoot, co, type);
}

void ZEditorEraseMapBoard::SetCellWeightType(const ZCoordinate& co, int32_t type) {
    if (_cellWeightRoot)
        SetItemBoosterView(_cellWeightViews, *_cellWeightRoot, co, type);
}

void ZEditorEraseMapBoard::SetCollectionWeightType(const ZCoordinate& co, int32_t type) {
    if (_collectionWeightRoot)
        SetItemBoosterView(_collectionWeightViews, *_collectionWeightRoot, co, type);
}

// Uses the shared mark types: 2 gives red and 0 hides the mark.
void ZEditorEraseMapBoard::SetIntroCell(const ZCoordinate& co, bool value) {
    if (_introCellRoot)
        SetItemBoosterView(_introCellViews, *_introCellRoot, co, value ? 2 : 0);
}

void ZEditorEraseMapBoard::SetItemBoosterView(ZMapUtil<Handle<SpriteRenderer>>& views, SceneObject& parent,
                                              const ZCoordinate& co, int32_t type) {
    if (!views.IsInMap(co.x, co.y))
        return;
    // One sprite, made on first use, serves all four layers. Being white, it takes on the colour
    // set on each renderer.
    if (!_whiteSprite) {
        Image white(MARK_TEXTURE_SIZE, MARK_TEXTURE_SIZE, Color::White());
        _whiteSprite = Sprite::Whole(MakeRef<Texture>(std::move(white)), 1);
    }
    Handle<SpriteRenderer> mark = views.Get(co.x, co.y);
    // The mark is created even for type 0 and then hidden, so a position once touched has a
    // renderer and an untouched one has none.
    if (!mark) {
        const Handle<SceneObject> object = SceneObject::Create("Booster", &parent);
        object->layer = ZEraseDefine::M3_LAYER;
        object->localScale = Vec3(1);
        const Vec2 centre = CellCentre(co);
        object->localPosition = {centre.x, centre.y, 0};
        mark = object->AddComponent<SpriteRenderer>();
        mark->sprite = _whiteSprite;
        mark->sortingLayer = SortingLayer::Ground;
        mark->sortingOrder = MARK_ORDER;
        views.Set(co.x, co.y, mark);
    }
    if (type == 0) {
        mark->GetObject()->SetActive(false);
        return;
    }
    mark->GetObject()->SetActive(true);
    mark->color = type == 1 ? Color{0, 1, 0, MARK_ALPHA} : Color{1, 0, 0, MARK_ALPHA};
}

// Only the root is switched and each mark keeps its own state, so one hidden by type 0 stays
// hidden when the layer comes back. The three switches below work the same way.
void ZEditorEraseMapBoard::SetItemBoosterDisplay(bool val) {
    if (_itemBoosterRoot)
        _itemBoosterRoot->SetActive(val);
}

void ZEditorEraseMapBoard::SetCellWeightDisplay(bool val) {
    if (_cellWeightRoot)
        _cellWeightRoot->SetActive(val);
}

void ZEditorEraseMapBoard::SetCollectionWeightDisplay(bool val) {
    if (_collectionWeightRoot)
        _collectionWeightRoot->SetActive(val);
}

void ZEditorEraseMapBoard::SetIntroWeightDisplay(bool val) {
    if (_introCellRoot)
        _introCellRoot->SetActive(val);
}

// The text doubles as the object's name, and offset raises the label in y only.
Handle<SceneObject> ZEditorEraseMapBoard::CreateLabel(const std::string& txt, SceneObject& parent, Vec2 position,
                                                      float offset) {
    const Handle<SceneObject> object = SceneObject::Create(txt, &parent);
    object->layer = ZEraseDefine::M3_LAYER;
    object->localPosition = {position.x, position.y + offset, LABEL_DEPTH};
    const Handle<TextRenderer> text = object->AddComponent<TextRenderer>();
    text->text = txt;
    text->fontSize = LABEL_SIZE;
    text->color = Color::Black();
    text->align = TextAlign::Center;
    text->sortingLayer = SortingLayer::UponGameUI;
    return object;
}

Handle<SceneObject> ZEditorEraseMapBoard::CreateSpecialGenPos(const std::vector<ZElementName>& eles,
                                                              SceneObject& parent, const ZCoordinate& co) {
    const Handle<SceneObject> mark = UiTemplates::Instantiate(specialCreatorTemplate, &parent);
    if (!mark)
        return nullptr;
    // Inactive children get the board's layer as well, since a part switched on later would
    // otherwise keep the template's layer.
    mark->Visit(Search::IncludeInactive, [](SceneObject& each) {
        each.layer = ZEraseDefine::M3_LAYER;
        return true;
    });
    const Vec2 centre = CellCentre(co);
    mark->localPosition = {centre.x, centre.y + SPECIAL_MARK_RAISE, 0};
    // The view is optional: without it the mark still appears, but eles is not used.
    if (const Handle<ZEraseSpecialCreatorView> view = mark->GetComponent<ZEraseSpecialCreatorView>())
        view->Init(eles);
    return mark;
}

// Sets the grid's position instead of adding to it, so an offset of 2 followed by 1 ends at one
// cell; x is ignored. Marks whose roots were made under the grid move with it.
void ZEditorEraseMapBoard::UpdateOffset(const ZCoordinate& offset) {
    if (const Handle<ZEraseMapGrid> grid = currentMapGrid())
        grid->GetObject()->localPosition = {0, static_cast<float>(offset.y) * CELL, 0};
}

// This and the next three lookups give an empty handle where the position has no label or mark.
Handle<SceneObject> ZEditorEraseMapBoard::DropLabelAt(const ZCoordinate& co) const {
    return FindAt(_dropViews, Key(co));
}

Handle<SceneObject> ZEditorEraseMapBoard::SpecialMarkAt(const ZCoordinate& co) const {
    return FindAt(_spcialDropViews, Key(co));
}

Handle<SceneObject> ZEditorEraseMapBoard::CollectionDropLabelAt(const ZCoordinate& co) const {
    return FindAt(_collectionDropViews, Key(co));
}

Handle<SceneObject> ZEditorEraseMapBoard::CollectPointLabelAt(const ZCoordinate& co) const {
    return FindAt(_collectPointViews, Key(co));
}

// The renderer returned may belong to an inactive object, as type 0 hides a mark without removing
// it.
Handle<SpriteRenderer> ZEditorEraseMapBoard::CellWeightMarkAt(const ZCoordinate& co) const {
    return _cellWeightViews.Get(co.x, co.y);
}

Handle<SpriteRenderer> ZEditorEraseMapBoard::IntroCellMarkAt(const ZCoordinate& co) const {
    return _introCellViews.Get(co.x, co.y);
}

const Handle<SceneObject>& ZEditorEraseMapBoard::introCellRoot() const {
    return _introCellRoot;
}

REGISTER_COMPONENT(ZEditorEraseMapBoard);

} // namespace ZMatch3Editor
