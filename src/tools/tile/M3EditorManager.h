#pragma once

#include "platform/base/Geometry.h"
#include "platform/input/Colliders.h"
#include "platform/scene/Component.h"
#include "ui/views/ZViewBase.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class M3EditorItem;
class M3EditorLayer;
class M3Item;
class M3LevelLayout;
class SpriteRenderer;
class TextRenderer;

// A tile position in layout units: the tile's centre, x to the right and y upward, on a 50-unit grid in the editor.
struct M3EditorPos {
    int x = 0;
    int y = 0;
    bool operator==(const M3EditorPos&) const = default;
};

// What one tile of the editor shows: its group's face, its layer and group numbers and the grey veil while a tile of
// a higher layer covers it. A right click, or a click with Ctrl held, removes the tile.
class M3EditorItemView : public Component, public PointerHandler {
public:
    static void Describe(Description<M3EditorItemView>& description);

    void InitData(M3EditorItem* data);
    void SetLabelText(const std::string& text);
    void SetGroupText(int groupId);
    void ChangeOverlap(bool over);
    void SetLabelActive(bool active);

    // The right button removes the tile.
    bool TakesButton(MouseButton button) const override;
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerClick(const Pointer& pointer) override;

    Handle<SceneObject> LabelRoot;
    Handle<SpriteRenderer> icon;
    Handle<TextRenderer> label1;
    Handle<TextRenderer> label2;
    Handle<SceneObject> mask;
    Handle<TextRenderer> groupLabel1;
    Handle<TextRenderer> groupLabel2;
    bool pointerEnter = false;

protected:
    void OnCreated() override;

private:
    M3EditorItem* _data = nullptr;
};

// The layer object of the editor; it has no behaviour of its own.
class M3EditorLayerView : public Component {
public:
    static void Describe(Description<M3EditorLayerView>& description);
};

// One tile of the model: its position with its four cover points, group, layer and scene object.
class M3EditorItem {
public:
    explicit M3EditorItem(M3EditorLayer* layer);

    void InitView(Handle<SceneObject> go, M3EditorPos pos, int groupId);
    void SetGroupId(int groupId);
    void SetPos(M3EditorPos pos);
    // Places the object: layout units as world hundredths, each layer 2 nearer, nearer the anchor nearer still.
    void SetPosition();
    bool Overlap() const;
    void Overlap(bool value);
    void OnRemove();
    void UpdateLabelActive(bool active);
    bool Intersect(const M3EditorItem* other) const;
    bool Covers(M3EditorPos point) const;

    M3EditorPos pos;
    Handle<SceneObject> obj;
    M3EditorLayer* layer = nullptr;
    int groupId = 0;
    int id = 0;
    std::array<M3EditorPos, 4> allPos{};

private:
    void ChangeOverlap();

    bool _overlap = false;
    Handle<M3EditorItemView> _view;
};

// One layer of the model: its number from 1, its object and its tiles in the order they were added.
class M3EditorLayer {
public:
    void InitView(Handle<SceneObject> go, int index);
    // A hook for scripts.
    void InitData(const void* l, int index);
    M3EditorItem* GetItemOnPos(M3EditorPos pos) const;
    bool HasItemOnPos(M3EditorPos pos) const;
    // The first tile whose cover points include the point.
    M3EditorItem* GetItemOnAllPos(M3EditorPos pos) const;
    void AddItem(std::unique_ptr<M3EditorItem> item);
    void RemoveItem(M3EditorItem* item);

    int idx = 0;
    Handle<SceneObject> obj;
    std::vector<std::unique_ptr<M3EditorItem>> Items;
};

// The tile level editor's model: stacked layers of tiles, the rules of placing, replacing and removing them, the
// grey marking of covered tiles and the conversion to and from the layout that the tile mode reads.
class M3EditorManager : public ZComponentBase {
public:
    static void Describe(Description<M3EditorManager>& description);
    static Handle<M3EditorManager> Instance();

    void SetWidthAndHeight(int w, int h);
    void MaxLayerCount(int count);
    void UpdateLayer();
    void Clear();
    void initMap(const M3LevelLayout& layout, int count);
    void InitLevelLayout(const M3LevelLayout& layout);

    void AddItem(int layerIndex, M3EditorPos pos, int groupId);
    void RemoveItem(M3EditorLayer* layer, M3EditorItem* item);
    void RemoveItem(int layerIndex, M3EditorPos pos);
    void ClearLayerItem(int index);
    void ClearAllLayerItem();

    int GetLayerItemNum(int index) const;
    int AllItemNum() const;
    int LayerCount() const;
    const M3EditorLayer* Layer(int index) const;
    void ChangeLayerActive(int index, bool active);

    void CheckItemIsTop();
    bool IsOverlapAnyItem(const M3EditorItem& item, int layerIndex) const;
    M3LevelLayout GetLevelLayout(bool includeEmpty) const;
    void ChangeM3ItemWhiteGray(M3Item& item, bool white, bool refreshView);

    Handle<SceneObject> m_LayerRootTr;
    int width = 0;
    int height = 0;
    int lockNum = 0;
    int itemNum = 0;
    int layerCount = 0;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool HasLayer(int index) const;
    M3EditorLayer& CreateLayer();
    std::unique_ptr<M3EditorItem> CreateItem(M3EditorLayer& layer, M3EditorPos pos, int groupId);

    std::vector<std::unique_ptr<M3EditorLayer>> _layerList;
};
