#pragma once

#include "core/ZSingleton.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <vector>

class Camera;
class DebugView;
class RectTransform;
class SpriteRenderer;
class ZAnimationPlayer;
class ZEraseElement;
class ZEraseElementView;
class ZEraseGroundView;
class ZEraseInputBoard;
class ZEraseMap;
class ZEraseMapData;
class ZEraseSpliceElementLayer;
class ZPredefinedAnim;
template <class T>
class Description;

// One page of the board: its ground view and the roots that carry its pieces, effects, ground layers and debug
// labels, centred on the grid's origin.
class ZEraseMapGrid : public Component {
public:
    static void Describe(Description<ZEraseMapGrid>& description);

    void Init(const ZEraseMapData& mapData);
    void InitRoot(int32_t w, int32_t h);
    // Views for every centre piece of every layer, then the special-creator and wormhole markers.
    std::vector<Ref<ZEraseElement>> FullFillMap(const ZEraseMap& eraseMap);
    // The element's view, made from its template when it has none yet.
    Handle<ZEraseElementView> CreateElement(const Ref<ZEraseElement>& element, bool editor);
    Handle<SceneObject> CreateRootNode(const std::string& name);
    Handle<DebugView> CreateDebugView(const std::string& name, SceneObject& parent, Vec2 position, float offset);

    int32_t width() const;
    int32_t height() const;
    const Handle<SceneObject>& elementRoot() const;
    const Handle<SceneObject>& effectRoot() const;
    const Handle<ZEraseGroundView>& groundView() const;

protected:
    void OnCreated() override;

private:
    Handle<SceneObject> _debugRoot;
    Handle<SceneObject> _effect_root;
    Handle<SceneObject> _element_root;
    OrderedMap<std::string, Handle<ZEraseSpliceElementLayer>> _elementGroundLayer;
    Handle<SceneObject> _ground_layer_root;
    Handle<ZEraseGroundView> _groundView;
    int32_t _height = 0;
    int32_t _width = 0;
};

// The scene side of a classic session: every page of the level, fitted into the HUD's board area, slid from page
// to page, and the conversions between cells and world points. The rules only ask it for views and positions.
class ZEraseMapBoard : public Component {
public:
    static void Describe(Description<ZEraseMapBoard>& description);

    virtual bool editor() const;

    void InitMap(const std::vector<Ref<ZEraseMapData>>& mapDatas);
    void FullFillMap(const std::vector<Ref<ZEraseMap>>& maps);
    void SetCurrentPage(int32_t page);
    // Slides the new page in from the right; nothing, and no callback, for the page shown.
    void MoveToPage(int32_t page, Action callback);
    // The tour over all pages and back before the first page starts.
    void Wander(Action callback);
    // Fits the default-size board into a UI rectangle, or into a screen rectangle in pixels.
    void FixBoardIntoRect(const RectTransform& area);
    void FixBoardIntoRect(Rect area);

    Handle<ZEraseElementView> CreateElement(const Ref<ZEraseElement>& element);
    static Vec2 Coordinate2Pos(const ZCoordinate& co);
    static Vec2 Coordinate2Pos(float x, float y);
    Vec3 Coordinate2WordPos(const ZCoordinate& co) const;
    Vec3 Coordinate2WordPos(float x, float y) const;
    Vec3 World2Local(Vec3 pos) const;
    bool IsWorldPosOnBoard(Vec3 pos) const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetMapBoardRect() const;
    Vec2 GetMapBoardCenter() const;
    Handle<SceneObject> GetSpecialCreator(const ZCoordinate& co) const;

    const Handle<ZEraseInputBoard>& input() const;
    const Ref<ZPredefinedAnim>& prefinedAnim() const;
    const Handle<ZAnimationPlayer>& animPlayer() const;
    Handle<ZEraseMapGrid> currentMapGrid() const;
    const std::vector<Handle<ZEraseMapGrid>>& mapGrids() const;
    int32_t currentPage() const;
    bool isMoving() const;
    float contentScale() const;
    const Handle<SceneObject>& content() const;

    Handle<SpriteRenderer> _bg;

protected:
    void OnCreated() override;

private:
    float PageDistance() const;
    void SizeInput(const ZEraseMapGrid& grid);

    Handle<SceneObject> _content;
    Vec3 _contentBasePos{0};
    int32_t _currentPage = 0;
    Handle<ZEraseInputBoard> _input;
    std::vector<Handle<ZEraseMapGrid>> _mapGrids;
    Ref<ZPredefinedAnim> _prefinedAnim;
    Handle<ZAnimationPlayer> _animPlayer;
    bool _isMoving = false;
    float _contentScale = 1;
};

// The camera of the mode's own board scenes; the classic board is drawn by the UI camera.
class ZEraseCamera : public ZSingleton<ZEraseCamera>, public NeverMadeOnDemand {
public:
    static void Describe(Description<ZEraseCamera>& description);
    const Handle<Camera>& eraseCamera() const;
    void SetEnable(bool value);

protected:
    void OnCreated() override;

private:
    Handle<Camera> _camera;
};

// Scales its sprite to cover the whole view of the UI camera, cropping one axis.
class ZEraseMapBackground : public Component {
public:
    static void Describe(Description<ZEraseMapBackground>& description);

protected:
    void OnStarted() override;
};

// Sizes its UI image to cover the canvas named "Canvas", keeping the picture's aspect.
class ZEraseMapUIBackground : public Component {
public:
    static void Describe(Description<ZEraseMapUIBackground>& description);

protected:
    void OnStarted() override;
};
