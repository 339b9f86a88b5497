/*
 * Builds the scene objects of a level's pages, fits them into the screen area left for the board,
 * and converts between cells and world points. ZEraseMapBoard keeps one ZEraseMapGrid per page
 * under a common content node: it scales and slides that node, while a grid places its own pieces
 * in roots that start at the page's lower-left corner. InitMap has to come before FullFillMap,
 * because it creates the grids and gives them the sizes that the views use. Calls about cells go
 * to the grid of the current page. The remaining components hold a camera and scale background
 * pictures to cover the view.
 */
#include "match3/view/ZEraseMapBoard.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseElementPool.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseGroundView.h"
#include "match3/view/ZEraseInputBoard.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "tools/cheat/ZCommonDebugDialog.h"
#include "ui/components/ZUICamera.h"

#include <stdexcept>

namespace {

constexpr float CELL = ZEraseDefine::CELL_SIZE;
constexpr float HALF = 0.5f;
constexpr float PAGE_MOVE_TIME = 1;
constexpr float WANDER_WAIT = 1;
constexpr float WANDER_TIME_PER_PAGE = 0.7f;
constexpr float WANDER_TURN_WAIT = 0.2f;
constexpr float DEBUG_LABEL_DEPTH = 20;
constexpr float DEBUG_LABEL_SIZE = 30;
constexpr const char* PAGE_SOUND = "m_multiple_page";

// Without an event manager the sound is silently skipped.
void PlaySound(const std::string& name) {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::PlaySound::Create(name, 1.0f, Action(), false));
}

// Null while there is no session manager, so callers have to check it before they measure
// anything.
Handle<Camera> UiCamera() {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    return manager ? manager->match3Camera() : nullptr;
}

// Inactive children are included, since they would otherwise appear on their old layer once
// switched on.
void PutOnLayer(SceneObject& object, int layer) {
    object.Visit(Search::IncludeInactive, [layer](SceneObject& each) {
        each.layer = layer;
        return true;
    });
}

} // namespace

// Grid

void ZEraseMapGrid::Describe(Description<ZEraseMapGrid>& description) {}

void ZEraseMapGrid::OnCreated() {
    _groundView = GetObject()->GetComponentInChildren<ZEraseGroundView>(Search::IncludeInactive);
    _element_root = CreateRootNode("elementRoot");
    // Pieces get a layer of their own, replacing the one CreateRootNode has just set;
    // CreateElement later copies it from this root to each view.
    _element_root->layer = ZEraseDefine::M3_ELEMENT_LAYER;
    _effect_root = CreateRootNode("effectRoot");
    _ground_layer_root = CreateRootNode("groundLayerRoot");
    _elementGroundLayer = {};
    _debugRoot = CreateRootNode("debugRoot");
}

Handle<SceneObject> ZEraseMapGrid::CreateRootNode(const std::string& name) {
    const Handle<SceneObject> root = SceneObject::Create(name, GetObject());
    root->layer = ZEraseDefine::M3_LAYER;
    root->localPosition = Vec3(0);
    return root;
}

void ZEraseMapGrid::Init(const ZEraseMapData& mapData) {
    if (_groundView)
        _groundView->Init(mapData);
    InitRoot(mapData.width, mapData.height);
}

// Moves the roots so that their origin is the page's lower-left corner while the page stays
// centred on the grid. With 9 columns the roots sit at −4.5 cells; the centre of column 4 is at
// 4.5 cells inside them, which is 0 in the grid. The size is also kept for the ground layers, so
// this has to run before CreateElement.
void ZEraseMapGrid::InitRoot(int32_t w, int32_t h) {
    _width = w;
    _height = h;
    const Vec3 corner{static_cast<float>(w) * CELL * -HALF, static_cast<float>(h) * CELL * -HALF, 0};
    for (const Handle<SceneObject>& root : {_element_root, _effect_root, _ground_layer_root, _debugRoot})
        if (root)
            root->localPosition = corner;
}

// Works through the map layer by layer, so the views of one layer are all requested before those
// of the next. The result lists every centre element found, even one for which no view could be
// made.
std::vector<Ref<ZEraseElement>> ZEraseMapGrid::FullFillMap(const ZEraseMap& eraseMap) {
    std::vector<Ref<ZEraseElement>> made;
    for (const ZElementLayer layer : eraseMap.mapLayers())
        for (int32_t x = 0; x < eraseMap.width(); ++x)
            for (int32_t y = 0; y < eraseMap.height(); ++y)
                if (const Ref<ZEraseElement> element = eraseMap.GetElement({x, y}, layer, ZCellShape::CENTER)) {
                    CreateElement(element, false);
                    made.push_back(element);
                }
    // The accessor is not const, hence the cast; the creator is only read here.
    const ZEraseElementCreator& creator = const_cast<ZEraseMap&>(eraseMap).creator();
    for (const auto& [cell, index] : creator.genPositions()) {
        // Checked before the lookup and for every position, even on a grid with no ground view, so
        // an inconsistent level stops here instead of reading past the list.
        if (index < 0 || static_cast<size_t>(index) >= creator.creators().size())
            throw std::out_of_range("A generator names a creator the page does not have");
        const Ref<CreatorNormal>& normal = creator.creators()[static_cast<size_t>(index)];
        if (normal && normal->creatorType() == CreatorType::Special && _groundView)
            _groundView->AddSpecialGenPos(cell, *normal);
    }
    if (_groundView)
        for (const auto& [key, value] : eraseMap.wormHoleConnect()) {
            // Both ends of a connection get a marker; the flag is true for the mapped cell and
            // false for its key.
            _groundView->AddWormHole(value, true);
            _groundView->AddWormHole(key, false);
        }
    return made;
}

// Can be called again for the same element: the view stored in the element is returned as it is,
// and nothing is set up twice. Null comes back for a null element or when the pool yields no view;
// the element then stays without one, and a later call tries again.
Handle<ZEraseElementView> ZEraseMapGrid::CreateElement(const Ref<ZEraseElement>& element, bool editor) {
    if (!element)
        return nullptr;
    if (const Handle<ZEraseElementView> existing = element->view.As<ZEraseElementView>())
        return existing;
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    // The manager chooses the template when there is one; otherwise the element's own prefab name
    // is used.
    const std::string prefab = manager ? manager->GetElementPrefab(*element) : element->prefab();
    const Handle<ZEraseElementView> view = ZEraseElementPool::Instance()->Get(prefab, _element_root.Get());
    if (!view)
        return nullptr;
    PutOnLayer(*view->GetObject(), _element_root->layer);
    view->InitElement(element, editor);
    view->GetObject()->name = ZEnumText::NameOf(element->name());
    view->SetPosition(element->coordinate());
    if (!element->groundLayer().empty()) {
        // Elements that name the same ground layer share one object per grid. It is made for the
        // first of them, with the page size and that element's layer, and stored only if the pool
        // delivered it, so a failure is tried again with the next element.
        Handle<ZEraseSpliceElementLayer> layer = _elementGroundLayer.ValueOr(element->groundLayer());
        if (!layer) {
            layer =
                ZEraseElementPool::Instance()->GetElementGroundLayer(element->groundLayer(), _ground_layer_root.Get());
            if (layer) {
                PutOnLayer(*layer->GetObject(), _ground_layer_root->layer);
                layer->Init(_width, _height, element->layer());
                _elementGroundLayer[element->groundLayer()] = layer;
            }
        }
        view->SetGroundLayer(layer);
    } else {
        // Set even when there is none, so that the view cannot keep a ground layer it was given
        // earlier.
        view->SetGroundLayer(nullptr);
    }
    // This link is what the check at the top finds on the next call.
    element->view = Handle<Object>(view.Get());
    return view;
}

Handle<DebugView> ZEraseMapGrid::CreateDebugView(const std::string& name, SceneObject& parent, Vec2 position,
                                                 float offset) {
    const Handle<SceneObject> object = SceneObject::Create(name, &parent);
    object->layer = ZEraseDefine::M3_LAYER;
    object->localPosition = {position.x, position.y + offset, DEBUG_LABEL_DEPTH};
    const Handle<TextRenderer> text = object->AddComponent<TextRenderer>();
    text->fontSize = DEBUG_LABEL_SIZE;
    text->color = Color::Black();
    text->sortingLayer = SortingLayer::UponGameUI;
    // The label finds its text when it starts; whoever places it gives it its cell and board.
    return object->AddComponent<DebugView>();
}

int32_t ZEraseMapGrid::width() const {
    return _width;
}

int32_t ZEraseMapGrid::height() const {
    return _height;
}

const Handle<SceneObject>& ZEraseMapGrid::elementRoot() const {
    return _element_root;
}

const Handle<SceneObject>& ZEraseMapGrid::effectRoot() const {
    return _effect_root;
}

const Handle<ZEraseGroundView>& ZEraseMapGrid::groundView() const {
    return _groundView;
}

REGISTER_COMPONENT(ZEraseMapGrid);

// Board

void ZEraseMapBoard::Describe(Description<ZEraseMapBoard>& description) {
    description.Field("_bg", &ZEraseMapBoard::_bg);
}

// CreateElement passes this on to the grid, so a derived board can switch the views to editor mode
// by overriding it.
bool ZEraseMapBoard::editor() const {
    return false;
}

void ZEraseMapBoard::OnCreated() {
    _content = GetObject()->Find("content");
    _contentScale = 1;
    _animPlayer = GetObject()->AddComponent<ZAnimationPlayer>();
    _prefinedAnim = MakeRef<ZPredefinedAnim>(Handle<ZEraseMapBoard>(this), false);
    _input = GetObject()->GetComponentInChildren<ZEraseInputBoard>(Search::IncludeInactive);
    // The grid already in the scene counts as page 0 until InitMap sets up the real list.
    _mapGrids = {GetObject()->GetComponentInChildren<ZEraseMapGrid>(Search::IncludeInactive)};
}

// Reuses the scene's own grid for page 0 and clones it for the others, which stay inactive until
// they are shown. Every entry of the list must be non-null, as it is dereferenced unchecked. An
// empty list leaves the board without pages, and currentMapGrid then returns null.
void ZEraseMapBoard::InitMap(const std::vector<Ref<ZEraseMapData>>& mapDatas) {
    _currentPage = 0;
    const Handle<ZEraseMapGrid> first = GetObject()->GetComponentInChildren<ZEraseMapGrid>(Search::IncludeInactive);
    _mapGrids.assign(mapDatas.size(), nullptr);
    if (_mapGrids.empty() || !first)
        return;
    _mapGrids[0] = first;
    // The clones come before the first page is drawn, so none of them carries its ground.
    SceneObject* parent = first->GetObject()->Parent().Get();
    for (size_t k = 1; k < mapDatas.size(); ++k) {
        const Handle<SceneObject> clone = TreeBuilder::Clone(*first->GetObject(), parent);
        clone->SetActive(false);
        _mapGrids[k] = clone->GetComponent<ZEraseMapGrid>();
        if (_mapGrids[k])
            _mapGrids[k]->Init(*mapDatas[k]);
    }
    first->Init(*mapDatas[0]);
    SizeInput(*first);
}

// Maps and grids are paired by index; surplus entries on either side and null ones are passed
// over.
void ZEraseMapBoard::FullFillMap(const std::vector<Ref<ZEraseMap>>& maps) {
    for (size_t i = 0; i < maps.size() && i < _mapGrids.size(); ++i)
        if (_mapGrids[i] && maps[i])
            _mapGrids[i]->FullFillMap(*maps[i]);
}

void ZEraseMapBoard::SizeInput(const ZEraseMapGrid& grid) {
    if (_input)
        _input->Init(grid.width(), grid.height(), false);
}

// Puts the board at rest on one page: that grid alone is active, all grids are back at the origin,
// and the touch box takes the size of the page, as pages may differ. An index outside the list
// hides every page and leaves the touch box as it was.
void ZEraseMapBoard::SetCurrentPage(int32_t page) {
    _currentPage = page;
    for (size_t i = 0; i < _mapGrids.size(); ++i) {
        if (!_mapGrids[i])
            continue;
        _mapGrids[i]->GetObject()->SetActive(static_cast<int32_t>(i) == page);
        _mapGrids[i]->GetObject()->localPosition = Vec3(0);
    }
    if (const Handle<ZEraseMapGrid> grid = currentMapGrid())
        SizeInput(*grid);
}

// Measured with the default board width, not the page's own, so the step is the same between all
// pages.
float ZEraseMapBoard::PageDistance() const {
    return static_cast<float>(ZEraseDefine::mapWidthInPixel() + ZEraseDefine::GRID_MAP_GAP);
}

// An index outside the list is ignored like the current page, without a callback. The current page
// changes at once, so cell conversions use the new grid during the slide, while the touch box
// follows only when SetCurrentPage runs at the end.
void ZEraseMapBoard::MoveToPage(int32_t page, Action callback) {
    if (page == _currentPage || page < 0 || static_cast<size_t>(page) >= _mapGrids.size())
        return;
    const Handle<ZEraseMapGrid> old = currentMapGrid();
    const Handle<ZEraseMapGrid> next = _mapGrids[static_cast<size_t>(page)];
    _currentPage = page;
    const float d = PageDistance();
    if (old)
        old->GetObject()->localPosition = {-d, 0, 0};
    if (next) {
        next->GetObject()->localPosition = Vec3(0);
        next->GetObject()->SetActive(true);
    }
    _isMoving = true;
    // The content jumps right by as much as the old page was moved left, so nothing seems to move
    // at first. With d = 1000 and a scale of 0.5, the old page is at −500 inside a content shifted
    // by +500, and the new one waits 500 to the right. The scale is needed because grid positions
    // are scaled by the content and its own position is not.
    _content->localPosition = _contentBasePos + Vec3(_contentScale * d, 0, 0);
    PlaySound(PAGE_SOUND);
    const Vec3 rest{_contentBasePos.x, _contentBasePos.y, _content->localPosition.z};
    Tweens::Move(*_content, rest, PAGE_MOVE_TIME, TweenSpace::Local)
        .SetEase(Ease::OutSine)
        .OnComplete({this, [this, page, callback] {
                         // The page is settled and the moving flag cleared before the callback, so
                         // the callback finds the board at rest and may start another move.
                         SetCurrentPage(page);
                         _isMoving = false;
                         if (callback)
                             callback();
                     }});
}

// Lays all pages in a row, moves the content to the last one and back, then returns to page 0. The
// time grows with the number of pages: three take 3 * 0.7 = 2.1 seconds each way, and 1 + 2.1 +
// 0.2 + 2.1 = 5.4 seconds with the waits.
void ZEraseMapBoard::Wander(Action callback) {
    const float d = PageDistance();
    const auto n = static_cast<float>(_mapGrids.size());
    for (size_t k = 0; k < _mapGrids.size(); ++k)
        if (_mapGrids[k]) {
            _mapGrids[k]->GetObject()->SetActive(true);
            _mapGrids[k]->GetObject()->localPosition = {static_cast<float>(k) * d, 0, 0};
        }
    _isMoving = true;
    const float z = _content->Position().z;
    // The last of n pages is n − 1 steps away. With three pages, d = 1000 and a scale of 0.5, the
    // content travels 1000 to the left.
    const Vec3 far{_contentBasePos.x - _contentScale * (n - 1) * d, _contentBasePos.y, z};
    const Vec3 home{_contentBasePos.x, _contentBasePos.y, z};
    Tweens::NewSequence()
        .SetTarget(_content.Get())
        .AppendInterval(WANDER_WAIT)
        .AppendCallback({this, [] { PlaySound(PAGE_SOUND); }})
        .Append(Tweens::Move(*_content, far, n * WANDER_TIME_PER_PAGE))
        .AppendInterval(WANDER_TURN_WAIT)
        .AppendCallback({this, [] { PlaySound(PAGE_SOUND); }})
        .Append(Tweens::Move(*_content, home, n * WANDER_TIME_PER_PAGE))
        .AppendCallback({this, [this, callback] {
                             _isMoving = false;
                             SetCurrentPage(0);
                             if (callback)
                                 callback();
                         }});
}

void ZEraseMapBoard::FixBoardIntoRect(const RectTransform& area) {
    const std::array<Vec3, 4> corners = area.WorldCorners();
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    // The smaller ratio wins, so the board fits in both directions. For a default board of 1000 by
    // 1200 in an area of 500 by 900 the ratios are 0.75 for the height and 0.5 for the width, and
    // 0.5 is used. Smaller pages get the same scale.
    _contentScale = std::min(height / static_cast<float>(ZEraseDefine::mapHeightInPixel()),
                             width / static_cast<float>(ZEraseDefine::mapWidthInPixel()));
    _content->localScale = Vec3(_contentScale);
    _content->SetPosition({corners[0].x + width * HALF, corners[0].y + height * HALF, _content->Position().z});
    // Taken after the content has been placed, because the slides start from and return to this
    // position.
    _contentBasePos = _content->localPosition;
}

void ZEraseMapBoard::FixBoardIntoRect(Rect area) {
    const Handle<Camera> camera = UiCamera();
    const IntVec2 screen = Service<Screen>().Size();
    if (!camera || screen.y <= 0)
        return;
    const float o = camera->orthographicSize;
    // The orthographic size is half the height of the view, so twice that spans the screen. A size
    // of 5 on a screen 1000 pixels high gives 0.01 world units per pixel. Without a camera or a
    // screen height the earlier fit stays in place.
    const float perPixel = 2 * o / static_cast<float>(screen.y);
    _contentScale = std::min(area.height * perPixel / static_cast<float>(ZEraseDefine::mapHeightInPixel()),
                             perPixel * area.width / static_cast<float>(ZEraseDefine::mapWidthInPixel()));
    _content->localScale = Vec3(_contentScale);
    const Vec3 centre = camera->ScreenToWorld({area.x + area.width * HALF, area.y + area.height * HALF});
    _content->SetPosition({centre.x, centre.y, _content->Position().z});
    _contentBasePos = _content->localPosition;
}

Handle<ZEraseElementView> ZEraseMapBoard::CreateElement(const Ref<ZEraseElement>& element) {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    return grid ? grid->CreateElement(element, editor()) : nullptr;
}

Vec2 ZEraseMapBoard::Coordinate2Pos(const ZCoordinate& co) {
    return Coordinate2Pos(static_cast<float>(co.x), static_cast<float>(co.y));
}

// Gives the centre of a cell in the space of the element root, hence the added half. With CELL at
// 128, cell (2, 0) lies at (320, 64). Fractions are allowed, and the board's corners and centre
// rely on that.
Vec2 ZEraseMapBoard::Coordinate2Pos(float x, float y) {
    return {(x + HALF) * CELL, (y + HALF) * CELL};
}

Vec3 ZEraseMapBoard::Coordinate2WordPos(const ZCoordinate& co) const {
    return Coordinate2WordPos(static_cast<float>(co.x), static_cast<float>(co.y));
}

// Goes through the current page's element root, so the result includes the board's scale and any
// slide in progress. Without a grid the local position is returned unconverted.
Vec3 ZEraseMapBoard::Coordinate2WordPos(float x, float y) const {
    const Vec2 local = Coordinate2Pos(x, y);
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    if (!grid || !grid->elementRoot())
        return {local, 0};
    return grid->elementRoot()->LocalToWorld({local, 0});
}

Vec3 ZEraseMapBoard::World2Local(Vec3 pos) const {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    return grid && grid->elementRoot() ? grid->elementRoot()->WorldToLocal(pos) : pos;
}

bool ZEraseMapBoard::IsWorldPosOnBoard(Vec3 pos) const {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    if (!grid)
        return false;
    const Vec3 local = World2Local(pos);
    // Both edges count as on the board, so a point exactly on the right or top edge passes
    // although its cell index would equal the width or height.
    return local.x >= 0 && local.x <= static_cast<float>(grid->width()) * CELL && local.y >= 0 &&
           local.y <= static_cast<float>(grid->height()) * CELL;
}

std::array<Vec3, 4> ZEraseMapBoard::GetMapBoardRect() const {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    const float w = grid ? static_cast<float>(grid->width()) : 0;
    const float h = grid ? static_cast<float>(grid->height()) : 0;
    // The −0.5 cancels the half cell that Coordinate2Pos adds, which turns cell centres into outer
    // corners: −0.5 gives 0, and w − 0.5 gives w whole cells. Without a grid all four corners are
    // the same point.
    return {Coordinate2WordPos(-HALF, -HALF), Coordinate2WordPos(-HALF, h - HALF),
            Coordinate2WordPos(w - HALF, h - HALF), Coordinate2WordPos(w - HALF, -HALF)};
}

Vec2 ZEraseMapBoard::GetMapBoardCenter() const {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    const float w = grid ? static_cast<float>(grid->width()) : 0;
    const float h = grid ? static_cast<float>(grid->height()) : 0;
    // The middle lies at index (w − 1) / 2: 4 for nine columns, the centre of the middle cell, and
    // 3.5 for eight, the line between two cells. The result is in the element root's space, not in
    // world space.
    return Coordinate2Pos((w - 1) * HALF, (h - 1) * HALF);
}

Handle<SceneObject> ZEraseMapBoard::GetSpecialCreator(const ZCoordinate& co) const {
    const Handle<ZEraseMapGrid> grid = currentMapGrid();
    return grid && grid->groundView() ? grid->groundView()->GetSpecialCreator(co) : nullptr;
}

const Handle<ZEraseInputBoard>& ZEraseMapBoard::input() const {
    return _input;
}

const Ref<ZPredefinedAnim>& ZEraseMapBoard::prefinedAnim() const {
    return _prefinedAnim;
}

const Handle<ZAnimationPlayer>& ZEraseMapBoard::animPlayer() const {
    return _animPlayer;
}

// Null for an index outside the list and for a page whose grid is missing; the methods that work
// on the current page have to check for both.
Handle<ZEraseMapGrid> ZEraseMapBoard::currentMapGrid() const {
    if (_currentPage < 0 || static_cast<size_t>(_currentPage) >= _mapGrids.size())
        return nullptr;
    return _mapGrids[static_cast<size_t>(_currentPage)];
}

const std::vector<Handle<ZEraseMapGrid>>& ZEraseMapBoard::mapGrids() const {
    return _mapGrids;
}

int32_t ZEraseMapBoard::currentPage() const {
    return _currentPage;
}

bool ZEraseMapBoard::isMoving() const {
    return _isMoving;
}

float ZEraseMapBoard::contentScale() const {
    return _contentScale;
}

const Handle<SceneObject>& ZEraseMapBoard::content() const {
    return _content;
}

REGISTER_COMPONENT(ZEraseMapBoard);

// Camera and backgrounds

void ZEraseCamera::Describe(Description<ZEraseCamera>& description) {}

void ZEraseCamera::OnCreated() {
    // The override hides the base version, so the singleton's own set-up has to be called
    // explicitly.
    ZSingleton::OnCreated();
    _camera = GetObject()->GetComponent<Camera>();
}

const Handle<Camera>& ZEraseCamera::eraseCamera() const {
    return _camera;
}

// Switches the whole object, so everything else attached to it goes on and off with the camera.
void ZEraseCamera::SetEnable(bool value) {
    GetObject()->SetActive(value);
}

REGISTER_COMPONENT(ZEraseCamera);

void ZEraseMapBackground::Describe(Description<ZEraseMapBackground>& description) {}

void ZEraseMapBackground::OnStarted() {
    const Handle<SpriteRenderer> sprite = GetObject()->GetComponent<SpriteRenderer>();
    const Handle<Camera> camera = UiCamera();
    const IntVec2 screen = Service<Screen>().Size();
    if (!sprite || !sprite->sprite || !camera || screen.y <= 0)
        return;
    // A size set on the renderer takes precedence over the sprite's natural one. Either may be
    // zero, which has to be ruled out before the divisions below.
    const Vec2 size = sprite->size ? *sprite->size : sprite->sprite->WorldSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    const float o = camera->orthographicSize;
    // The larger ratio wins, so no edge stays bare. With an orthographic size of 5 and a screen of
    // 500 by 1000, the view is 5 by 10; a sprite of 4 by 5 needs 1.25 and 2, is scaled by 2, and
    // its width of 8 overlaps the sides.
    const float s =
        std::max(2 * o / static_cast<float>(screen.y) * static_cast<float>(screen.x) / size.x, 2 * o / size.y);
    GetObject()->localScale = Vec3(s);
    GetObject()->SetPosition(camera->GetObject()->Position());
}

REGISTER_COMPONENT(ZEraseMapBackground);

void ZEraseMapUIBackground::Describe(Description<ZEraseMapUIBackground>& description) {}

// Runs once at the start and leaves the size alone if the canvas, the image or its picture is
// missing, or if a height that it divides by is not positive.
void ZEraseMapUIBackground::OnStarted() {
    const Handle<SceneObject> canvas = GetObject()->Root()->FindDescendant("Canvas");
    const Handle<RectTransform> canvasRect = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    const Handle<UiImage> image = GetObject()->GetComponent<UiImage>();
    const Handle<RectTransform> own = GetObject()->GetComponent<RectTransform>();
    if (!canvasRect || !image || !own)
        return;
    const Ref<Sprite> picture = LoadPictureSprite(image->art);
    if (!picture || picture->rect.height <= 0)
        return;
    const float r = picture->rect.width / picture->rect.height;
    const Rect area = canvasRect->LocalRect();
    if (area.height <= 0)
        return;
    // A picture wider in shape than the canvas is matched by height and runs over at the sides;
    // otherwise it is matched by width and runs over at top and bottom. On a canvas of 1000 by
    // 1000, a 2:1 picture becomes 2000 by 1000 and a 1:2 picture 1000 by 2000.
    if (r > area.width / area.height)
        own->SetSize({r * area.height, area.height});
    else
        own->SetSize({area.width, area.width / r});
}

REGISTER_COMPONENT(ZEraseMapUIBackground);
