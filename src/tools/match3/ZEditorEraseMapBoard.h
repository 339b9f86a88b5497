#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/view/ZEraseMapBoard.h"

#include <map>
#include <vector>

class SpriteRenderer;
struct Sprite;

namespace ZMatch3Editor {

class ZEditorEraseMap;

// The board view of the match-3 level editor: the game's board with the editor's marks on top. Generator labels,
// special generator marks, collection labels and four layers of coloured cell marks (pre-placed items, square-match
// weights, collection weights, intro cells), each layer shown or hidden as a whole.
class ZEditorEraseMapBoard : public ZEraseMapBoard {
public:
    static void Describe(Description<ZEditorEraseMapBoard>& description);

    bool editor() const override;

    void InitMap(const ZEditorEraseMap& eraseMap);
    // Redraws the ground after the level's size or its cells changed.
    void SyncMapSize(const ZEditorEraseMap& eraseMap);
    Handle<SceneObject> CreateRoot(const std::string& name);

    // Index -1 removes the generator's label; a special generator also shows the specials it drops.
    void SetDrop(const ZCoordinate& co, int32_t index, CreatorType type, const std::vector<ZElementName>& eles);
    void SetCollectionDrop(const ZCoordinate& co, bool value);
    void SetCollectPoint(const ZCoordinate& co, bool value);
    // Marks: 0 hidden, 1 green, anything else red.
    void SetItemBoosterType(const ZCoordinate& co, int32_t type);
    void SetCellWeightType(const ZCoordinate& co, int32_t type);
    void SetCollectionWeightType(const ZCoordinate& co, int32_t type);
    void SetIntroCell(const ZCoordinate& co, bool value);
    void SetItemBoosterView(ZMapUtil<Handle<SpriteRenderer>>& views, SceneObject& parent, const ZCoordinate& co,
                            int32_t type);
    void SetItemBoosterDisplay(bool val);
    void SetCellWeightDisplay(bool val);
    void SetCollectionWeightDisplay(bool val);
    void SetIntroWeightDisplay(bool val);
    Handle<SceneObject> CreateLabel(const std::string& txt, SceneObject& parent, Vec2 position, float offset);
    Handle<SceneObject> CreateSpecialGenPos(const std::vector<ZElementName>& eles, SceneObject& parent,
                                            const ZCoordinate& co);
    // Shifts the board by whole rows; the window corrects touches by the same amount.
    void UpdateOffset(const ZCoordinate& offset);

    // What the marks show, for tests and tools.
    Handle<SceneObject> DropLabelAt(const ZCoordinate& co) const;
    Handle<SceneObject> SpecialMarkAt(const ZCoordinate& co) const;
    Handle<SceneObject> CollectionDropLabelAt(const ZCoordinate& co) const;
    Handle<SceneObject> CollectPointLabelAt(const ZCoordinate& co) const;
    Handle<SpriteRenderer> CellWeightMarkAt(const ZCoordinate& co) const;
    Handle<SpriteRenderer> IntroCellMarkAt(const ZCoordinate& co) const;
    const Handle<SceneObject>& introCellRoot() const;

protected:
    void OnCreated() override;

private:
    int32_t Key(const ZCoordinate& co) const;
    void SetLabel(std::map<int32_t, Handle<SceneObject>>& views, const ZCoordinate& co, bool value, const char* text);

    int32_t _width = 0;
    int32_t _height = 0;
    Handle<SceneObject> _editorRoot;
    Handle<SceneObject> _itemBoosterRoot;
    Handle<SceneObject> _cellWeightRoot;
    Handle<SceneObject> _collectionWeightRoot;
    Handle<SceneObject> _introCellRoot;
    std::map<int32_t, Handle<SceneObject>> _dropViews;
    std::map<int32_t, Handle<SceneObject>> _spcialDropViews;
    std::map<int32_t, Handle<SceneObject>> _collectionDropViews;
    std::map<int32_t, Handle<SceneObject>> _collectPointViews;
    ZMapUtil<Handle<SpriteRenderer>> _itemBoosterViews;
    ZMapUtil<Handle<SpriteRenderer>> _cellWeightViews;
    ZMapUtil<Handle<SpriteRenderer>> _collectionWeightViews;
    ZMapUtil<Handle<SpriteRenderer>> _introCellViews;
    Ref<Sprite> _whiteSprite;
};

} // namespace ZMatch3Editor
