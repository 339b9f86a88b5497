#include "tools/tile/TileEditorBoard.h"

#include "app/content/AssetManager.h"
#include "platform/effects/Pictures.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tile/M3TileLook.h"
#include "tools/tile/M3EditorDialog.h"
#include "tools/tile/M3EditorManager.h"

namespace TileEditorBoard {

namespace {

// The tile board's layer, which the interface camera leaves to the board's own cameras; the editor is hidden while
// a play test's board is up.
constexpr int editorLayer = 9;
constexpr float cameraHalfHeight = 6;
// The board sits left and low, clear of the right panel and the menu rows.
const Vec3 cameraPosition{2.5f, 0.92f, -60};
// The ground picture, 400 by 300 pixels, is 16 by 12 units at this density and twice that on screen.
constexpr float backgroundPixelsPerUnit = 25;
const Vec3 backgroundScale{2, 2, 1};
const Color ground = Color::FromBytes(0xef, 0xe3, 0xc8);
const Color boardColour = Color::FromBytes(0xfb, 0xf6, 0xe8);
const Color outlineColour = Color::FromBytes(0x8a, 0x5a, 0x2b);
const Color gridColour = Color::FromBytes(0xc9, 0xb3, 0x8e);

Handle<LineRenderer> AddLine(SceneObject& parent, const char* name, Color colour) {
    const Handle<SceneObject> object = SceneObject::Create(name, &parent);
    const Handle<LineRenderer> line = object->AddComponent<LineRenderer>();
    line->color = colour;
    line->sortingLayer = SortingLayer::Ground;
    return line;
}

} // namespace

Handle<SceneObject> Open() {
    const Handle<SceneObject> root = SceneObject::Create(objectName);
    // The window starts once everything it binds is in place.
    root->SetActive(false);

    const Handle<SceneObject> eye = SceneObject::Create("Camera", root.Get());
    eye->localPosition = cameraPosition;
    const Handle<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographicSize = cameraHalfHeight;
    camera->depth = 4;
    camera->cullingMask = 1u << editorLayer;
    camera->clearColor = ground;

    // The ground behind the board, which a play test's board shows behind its level too; drawn at twice its size,
    // it covers the view on every screen shape.
    const Handle<SceneObject> background = SceneObject::Create("Background", root.Get());
    background->localPosition = {cameraPosition.x, cameraPosition.y, 30};
    background->localScale = backgroundScale;
    const Handle<SpriteRenderer> backdrop = background->AddComponent<SpriteRenderer>();
    backdrop->sortingLayer = SortingLayer::Default;
    backdrop->sprite = LoadPictureSprite("tile/Textures/BoardGround", backgroundPixelsPerUnit);

    const Handle<SceneObject> boardObject = SceneObject::Create("Board", root.Get());
    const Handle<SpriteRenderer> paper =
        SceneObject::Create("Paper", boardObject.Get())->AddComponent<SpriteRenderer>();
    paper->GetObject()->localPosition = {0, 0, 20};
    paper->sortingLayer = SortingLayer::Default;
    paper->sprite = LoadPictureSprite("tile/Textures/BoardGround");
    paper->size = Vec2{11, 9};
    paper->color = boardColour;
    const Handle<M3EditorDebugger> debugger = boardObject->AddComponent<M3EditorDebugger>();
    debugger->collider2D = boardObject->AddComponent<BoxCollider2D>();
    debugger->boundsRenderer = AddLine(*boardObject, "Bounds", outlineColour);
    debugger->widthRenderer = AddLine(*boardObject, "Columns", gridColour);
    debugger->heightRenderer = AddLine(*boardObject, "Rows", gridColour);
    const Handle<SceneObject> layers = SceneObject::Create("LayerRoot", boardObject.Get());

    root->AddComponent<BoxCollider2D>();
    const Handle<M3EditorManager> manager = root->AddComponent<M3EditorManager>();
    manager->m_LayerRootTr = layers;
    debugger->manager = manager;
    const Handle<M3EditorDialog> window = root->AddComponent<M3EditorDialog>();
    window->bgRoot = background;
    window->board = debugger;
    window->m_GameCamera = camera;
    window->tempLevelLayout = AssetManager::Instance()->LoadText(templateLayout);
    M3TileLook::PutOnLayer(*root, editorLayer);
    root->SetActive(true);
    return root;
}

} // namespace TileEditorBoard
