#pragma once

#include "match3/rules/board/ZEraseMapBase.h"

#include <cstdint>

class ZEraseMapData;

namespace ZMatch3Editor {

// The board model of the match-3 level editor: the engine's grid of cells, always 11 × 9, with the editor's extras
// at every position and the size of the level, which is the lower-left box of the grid. It writes and reads the
// board part of a level record.
class ZEditorEraseMap : public ZEraseMapBase {
public:
    // What the editor keeps at one position besides its elements.
    class ZEditorCellExtraInfo {
    public:
        ZEditorCellExtraInfo();
        void Clean();

        // The refill creator whose generator sits here, -1 for none.
        int32_t dropIndex = -1;
        CreatorType type = CreatorType::Default;
        bool collectionDrop = false;
        bool collectPoint = false;
    };

    void InitMap(int32_t w, int32_t h) override;
    void SetRealSize(int32_t w, int32_t h);
    int32_t realWidth() const;
    int32_t realHeight() const;

    // The setters ignore positions off the grid: a shifted board can report such touches.
    void SetDrop(const ZCoordinate& co, int32_t index, CreatorType type);
    void SetCollectionDrop(const ZCoordinate& co, bool value);
    void SetCollectPoint(const ZCoordinate& co, bool value);
    // None off the grid or where the position has no cell.
    Ref<ZEditorCellExtraInfo> GetExtraInfo(const ZCoordinate& co) const;

    bool Save(ZEraseMapData& mapData) const;
    // Reads the size, generators, collection cells and layers; no views are made. A record larger than the grid,
    // an unknown name or a generator without its creator fails with an error and its reason.
    bool Load(const ZEraseMapData& mapData);

    // Shows or hides the centre pieces of one layer, or the empty stand-ins where the layer has none.
    void ChangeElementActive(ZElementLayer layer, bool show);

private:
    void SaveGen(ZEraseMapData& mapData) const;
    void SaveLayers(ZEraseMapData& mapData) const;
    void LoadGen(const ZEraseMapData& mapData);
    void LoadLayers(const ZEraseMapData& mapData);

    ZMapUtil<Ref<ZEditorCellExtraInfo>> _extraInfos;
    int32_t _realWidth = 0;
    int32_t _realHeight = 0;
};

} // namespace ZMatch3Editor
