#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <array>
#include <string>
#include <vector>

class CreatorNormal;
class ZEraseMapBase;
class SpriteRenderer;
class TextRenderer;
class ZEraseMapData;
struct Sprite;
template <class T>
class Description;

// A grid of scene objects or sprites by cell or corner; none off the grid.
template <class T>
class ZViewGrid {
public:
    ZViewGrid() = default;
    ZViewGrid(int32_t width, int32_t height) : _width(width), _height(height), _items(size_t(width * height)) {}
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    Handle<T> Get(int32_t x, int32_t y) const { return Contains(x, y) ? _items[Index(x, y)] : Handle<T>(); }
    void Set(int32_t x, int32_t y, Handle<T> item) {
        if (Contains(x, y))
            _items[Index(x, y)] = std::move(item);
    }
    std::vector<Handle<T>>& items() { return _items; }

private:
    size_t Index(int32_t x, int32_t y) const { return size_t(x) + size_t(y) * size_t(_width); }
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<Handle<T>> _items;
};

// The floor of one page: corner tiles that follow the outline of its real cells in a checkerboard of two tile sets,
// markers for air gaps between pieces, special generators, wormhole ends and collection points.
class ZEraseGroundView : public Component {
public:
    static constexpr int TILE_KINDS = 15;
    static constexpr const char* BACKGROUND_PATH = "Match3/Prefabs/Background/";

    static void Describe(Description<ZEraseGroundView>& description);

    void Init(const ZEraseMapData& mapData);
    // The ground of a level editor's board: the whole grid is drawn, and a position shows ground when it lies inside
    // the level's real width × height, has a cell and holds no NULL piece.
    void InitEditorMap(const ZEraseMapBase& map, int32_t realWidth, int32_t realHeight);
    void SyncEditorGround(const ZEraseMapBase& map, int32_t realWidth, int32_t realHeight);
    // The floor mask of a corner: 1 upper-left, 2 upper-right, 4 lower-left, 8 lower-right cell present.
    static int CalcPieceIndex(const ZCoordinate& co, const ZEraseMapData& mapData);
    // The same mask over an editor's board, with its cells present as isEditorHasCell says.
    static int CalcPieceIndex(const ZCoordinate& co, const ZEraseMapBase& editorMap, int32_t realWidth,
                              int32_t realHeight);
    static bool isEditorHasCell(const ZEraseMapBase& editorMap, int32_t realWidth, int32_t realHeight,
                                const ZCoordinate& co);
    void CreateGroundPiece(const ZCoordinate& co, int pieceIndex);
    void CreateAir(const ZEraseMapData& mapData, const ZCoordinate& co);
    // Places a child at a cell's centre with extra offsets, and grows it from the 110-unit art to a 128-unit cell.
    void PutItem(SceneObject& t, const ZCoordinate& co, float offsety, float offestx);

    void AddSpecialGenPos(const ZCoordinate& co, const CreatorNormal& creator);
    Handle<SceneObject> GetSpecialCreator(const ZCoordinate& co) const;
    void RemoveSpecialGenPos(const ZCoordinate& co);
    void AddWormHole(const ZCoordinate& co, bool isHead);
    void RemoveWormHole(const ZCoordinate& co);
    void SetWormHoleColor(const ZCoordinate& co, int index);
    Handle<TextRenderer> CreateLabel(const std::string& txt, SceneObject& parent, Vec2 position, float offset);
    void ClearGroudPieces();
    void ClearWormWole();

    // The tile at a corner and the wormhole marker at a cell; for tests and tools.
    Handle<SceneObject> TileAt(const ZCoordinate& corner) const;
    Handle<SceneObject> WormHoleAt(const ZCoordinate& co) const;

    Handle<SceneObject> _collectPoint;

protected:
    void OnCreated() override;

private:
    Handle<SceneObject> Make(const std::string& path);

    std::array<std::string, TILE_KINDS> _bgPrefabEven;
    std::array<std::string, TILE_KINDS> _bgPrefabOdd;
    Vec2 _offset{0};
    ZViewGrid<SceneObject> _specialCreator;
    ZViewGrid<SceneObject> _tiles;
    ZViewGrid<SceneObject> _wormHoles;
};

// The joined surface of pieces that share a ground layer: corner pieces chosen by which of the four cells around
// them hold such a piece, with a random decoration where all four do.
class ZEraseSpliceElementLayer : public Component {
public:
    struct ElementPiece {
        static void Describe(Description<ElementPiece>& description);
        // A picture name, "picture:…".
        std::string sprite;
        bool filpX = false;
        float rotate = 0;
    };

    static void Describe(Description<ZEraseSpliceElementLayer>& description);

    void Init(int32_t width, int32_t height, ZElementLayer layer);
    void AddElement(const ZCoordinate& co);
    void UpdateCoordinate(const ZCoordinate& co, bool hasElement);
    void UpdatePiece(const ZCoordinate& co);
    Handle<SpriteRenderer> MakePiece(const ZCoordinate& co);
    void UpdateDecoration(const ZCoordinate& co, bool visible);
    Handle<SpriteRenderer> MakeDecoration(const ZCoordinate& co);
    void RandomDecorationPosition(SceneObject& transform, const ZCoordinate& co);
    void ClearMap();

    bool HasRecord(const ZCoordinate& co) const;
    Handle<SpriteRenderer> PieceAt(const ZCoordinate& corner) const;
    Handle<SpriteRenderer> DecorationAt(const ZCoordinate& corner) const;

    std::vector<ElementPiece> elementPieceCfg;
    std::vector<std::string> decorationCfg;

private:
    Handle<SpriteRenderer> MakeSprite(const std::string& name, const ZCoordinate& co, int order);

    int32_t _width = 0;
    int32_t _height = 0;
    int _orderInLayer = 0;
    ZViewGrid<SpriteRenderer> _pieces;
    ZViewGrid<SpriteRenderer> _decorations;
    std::vector<bool> _layerRecord;
};

// The marker over a special generator, showing up to three of the specials it drops.
class ZEraseSpecialCreatorView : public Component {
public:
    static void Describe(Description<ZEraseSpecialCreatorView>& description);

    void Init(const std::vector<ZElementName>& eles);
    std::vector<Handle<SpriteRenderer>> SetupDisplay(int count);
    static float GetResRotate(ZElementName nm);

    std::vector<Handle<SpriteRenderer>> items1;
    std::vector<Handle<SpriteRenderer>> items2;
    std::vector<Handle<SpriteRenderer>> items3;
    Handle<SceneObject> itemRoot;
    std::string IconPath = "Match3/Texture/elements/";
};

// The marker where collection pieces leave the board, drawn just above the sand.
class ZEraseCollectorPointView : public Component {
public:
    static void Describe(Description<ZEraseCollectorPointView>& description);

protected:
    void OnStarted() override;
};
