#pragma once

#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "tools/match3/ZEditorEraseMap.h"

#include <string>
#include <vector>

class ZEraseMapData;

namespace ZMatch3Editor {

class ZEditorEraseMapBoard;

// Every edit of the match-3 editor's board: each operation changes the model and then the board view, so the two
// never drift apart. It also keeps what only the editor knows per cell (mark grids, intro cells, pre-placed drops)
// and writes and reads the board's part of a level record. Without a board template it edits the model alone.
class ZEditorEraseMapController {
public:
    // The largest level the grid holds.
    static constexpr int32_t MAX_WIDTH = ZEraseDefine::DEFAULT_MAP_W;
    static constexpr int32_t MAX_HEIGHT = ZEraseDefine::DEFAULT_MAP_H;

    explicit ZEditorEraseMapController(Rect mapArea);
    ~ZEditorEraseMapController();

    // A fresh model, board view and mark grids of the default size.
    void InitMap();
    // Every cell random, the top row on generator 0.
    void FillDefaultMap();

    // Places a piece; above the board it becomes a pre-placed drop of the column. AIR empties the cell first, NULL
    // removes the cell. A piece that would leave the level changes nothing.
    void SetElement(const ZCoordinate& co, ZElementName name, const std::string& param, ZCellShape shape,
                    ZElementLayer layer);
    void RemoveElement(ZElementLayer layer, const ZCoordinate& co, ZCellShape shape);
    void RemoveAllElement(const ZCoordinate& co);
    void RemoveCell(const ZCoordinate& co);
    Ref<ZEraseElement> GetElement(const ZCoordinate& co, ZElementLayer layer) const;

    void SetDrop(const ZCoordinate& co, int32_t index, CreatorType type, const std::vector<ZElementName>& eles);
    void RemoveDrop(const ZCoordinate& co);
    void SetCollectionDrop(const ZCoordinate& co);
    void RemoveCollectionDrop(const ZCoordinate& co);
    void SetCollectPoint(const ZCoordinate& co);
    void RemoveCollectPoint(const ZCoordinate& co);
    // Pre-placed drop k of column x lives at (x, k).
    void SetPrePlaceElement(const ZCoordinate& co, ZElementName name);
    void RemovePrePlaceElement(const ZCoordinate& co);
    Ref<ZEraseElement> GetPrePlaceElement(const ZCoordinate& co) const;

    // Wormhole marks only; the pairs live in the window.
    void AddWormHole(const ZCoordinate& co, bool isHead, int32_t index);
    void RemoveWormHole(const ZCoordinate& co);

    void SetItemBoosterType(const ZCoordinate& co, int32_t type);
    void SetCellWeightType(const ZCoordinate& co, int32_t type);
    void SetCollectionWeightType(const ZCoordinate& co, int32_t type);
    void SetIntroCell(const ZCoordinate& co, bool value);
    int32_t GetItemBoosterType(const ZCoordinate& co) const;
    int32_t GetCellWeightType(const ZCoordinate& co) const;
    int32_t GetCollectionWeightType(const ZCoordinate& co) const;
    bool IsIntroCell(const ZCoordinate& co) const;
    void SetItemBoosterDisplay(bool value);
    void SetCellWeightDisplay(bool value);
    void SetCollectionWeightDisplay(bool value);
    void SetIntroCellDisplay(bool value);
    void UpdateOffset(const ZCoordinate& offset);

    // Sizes outside 1..11 by 1..9 are refused with an error: the grid cannot hold them.
    void SetMapSize(int32_t w, int32_t h);
    static bool IsValidSize(int32_t w, int32_t h);
    int32_t editWidth() const;
    int32_t editHeight() const;

    void Save(ZEraseMapData& mapData) const;
    // Rebuilds the board from the record; a record the editor cannot show fails with an error.
    void Load(const ZEraseMapData& mapData);

    ZEditorEraseMap& GetMap();
    const ZEditorEraseMap& GetMap() const;
    const Handle<ZEditorEraseMapBoard>& eraseMapBoard() const;

    // The goal counts of a level: pieces of a target on one layer, and cells the jam still has to cover.
    int32_t CountTargetInMap(ZElementLayer layer, ZLvTarget target) const;
    int32_t CountCellWithoutJamInMap() const;

private:
    bool InEditBox(const ZCoordinate& co) const;
    void RefreshGround();
    void CreateView(const Ref<ZEraseElement>& element);
    static void ReleaseView(const Ref<ZEraseElement>& element);

    Ref<ZEditorEraseMap> _eraseMap;
    Handle<ZEditorEraseMapBoard> _eraseMapBoard;
    int32_t _editWidth = MAX_WIDTH;
    int32_t _editHeight = MAX_HEIGHT;
    ZMapUtil<Ref<ZEraseElement>> _prePlacedItems;
    Rect _mapArea;
    ZMapUtil<int32_t> _itemBoosters;
    ZMapUtil<int32_t> _cellWeights;
    ZMapUtil<int32_t> _collectionWeights;
    // One per cell, 1 for an intro cell.
    ZMapUtil<uint8_t> _introCells;
};

} // namespace ZMatch3Editor
