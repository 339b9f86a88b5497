#include "tools/tile/M3EditorManager.h"

#include "core/utils/CommonUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/effects/Pictures.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"
#include "tile/M3Const.h"
#include "tile/M3Item.h"
#include "tile/M3LevelLayout.h"
#include "tile/M3TileLook.h"
#include "ui/framework/UiTemplates.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace {

constexpr int halfTile = 50;
constexpr int groupPictureBase = 100000;
constexpr const char* groupPictureFormat = "tile/Textures/CellStyle/Style1/{0}";
constexpr float layoutUnitsPerWorldUnit = 100;
constexpr float depthPerLayer = 2;

struct EditorModel {
    Handle<M3EditorManager> instance;
};

} // namespace

// M3EditorItemView

void M3EditorItemView::Describe(Description<M3EditorItemView>& description) {
    description.Field("LabelRoot", &M3EditorItemView::LabelRoot)
        .Field("icon", &M3EditorItemView::icon)
        .Field("label1", &M3EditorItemView::label1)
        .Field("label2", &M3EditorItemView::label2)
        .Field("mask", &M3EditorItemView::mask)
        .Field("groupLabel1", &M3EditorItemView::groupLabel1)
        .Field("groupLabel2", &M3EditorItemView::groupLabel2);
}

void M3EditorItemView::OnCreated() {
    if (mask)
        mask->SetActive(false);
    for (const Handle<TextRenderer>& label : {label1, label2, groupLabel1, groupLabel2})
        if (label)
            label->text.clear();
}

void M3EditorItemView::InitData(M3EditorItem* data) {
    _data = data;
}

void M3EditorItemView::SetLabelText(const std::string& text) {
    for (const Handle<TextRenderer>& label : {label1, label2})
        if (label)
            label->text = text;
}

void M3EditorItemView::SetGroupText(int groupId) {
    const Ref<Sprite> face = LoadPictureSprite(fmt::format(groupPictureFormat, groupPictureBase + groupId));
    if (icon)
        icon->sprite = face;
    // The veil takes the face's outline, darkened by its colour.
    if (const Handle<SpriteRenderer> veil = mask ? mask->GetComponent<SpriteRenderer>() : nullptr)
        veil->sprite = face;
    const std::string text = groupId == 0 ? std::string() : std::to_string(groupId);
    for (const Handle<TextRenderer>& label : {groupLabel1, groupLabel2})
        if (label)
            label->text = text;
}

void M3EditorItemView::ChangeOverlap(bool over) {
    if (mask && mask->IsActiveSelf() != over)
        mask->SetActive(over);
}

void M3EditorItemView::SetLabelActive(bool active) {
    if (LabelRoot)
        LabelRoot->SetActive(active);
}

bool M3EditorItemView::TakesButton(MouseButton button) const {
    return button == MouseButton::Left || button == MouseButton::Right;
}

void M3EditorItemView::OnPointerDown(const Pointer& pointer) {
    if (pointer.button == MouseButton::Right && pointer.phase == PointerPhase::Began)
        pointerEnter = true;
}

void M3EditorItemView::OnPointerClick(const Pointer& pointer) {
    if (!Service<Input>().IsKeyHeld(Key::Ctrl) && !pointerEnter)
        return;
    const Handle<M3EditorManager> manager = M3EditorManager::Instance();
    if (manager && _data)
        manager->RemoveItem(_data->layer, _data);
}

void M3EditorLayerView::Describe(Description<M3EditorLayerView>& description) {}

// M3EditorItem

M3EditorItem::M3EditorItem(M3EditorLayer* layer) : layer(layer) {}

void M3EditorItem::InitView(Handle<SceneObject> go, M3EditorPos pos, int groupId) {
    obj = go;
    _view = obj ? obj->GetComponent<M3EditorItemView>() : nullptr;
    SetGroupId(groupId);
    SetPos(pos);
    SetPosition();
    if (_view) {
        _view->SetLabelText(std::to_string(layer->idx));
        _view->InitData(this);
    }
}

void M3EditorItem::SetGroupId(int groupId) {
    this->groupId = groupId;
    if (_view)
        _view->SetGroupText(groupId);
}

void M3EditorItem::SetPos(M3EditorPos pos) {
    this->pos = pos;
    allPos = {M3EditorPos{pos.x, pos.y}, M3EditorPos{pos.x, pos.y - halfTile}, M3EditorPos{pos.x + halfTile, pos.y},
              M3EditorPos{pos.x + halfTile, pos.y - halfTile}};
}

void M3EditorItem::SetPosition() {
    if (!obj)
        return;
    const Vec2 at{pos.x / layoutUnitsPerWorldUnit, pos.y / layoutUnitsPerWorldUnit};
    const float distance = glm::distance(at, M3Const::M3_LAYER_ANCHOR_POINT);
    obj->SetPosition({at.x, at.y, distance / 100 - depthPerLayer * float(layer->idx)});
}

bool M3EditorItem::Overlap() const {
    return _overlap;
}

void M3EditorItem::Overlap(bool value) {
    if (value == _overlap)
        return;
    _overlap = value;
    ChangeOverlap();
}

void M3EditorItem::ChangeOverlap() {
    SetPosition();
    if (_view)
        _view->ChangeOverlap(_overlap);
}

void M3EditorItem::OnRemove() {
    if (obj)
        obj->DestroyImmediately();
}

void M3EditorItem::UpdateLabelActive(bool active) {
    if (_view)
        _view->SetLabelActive(active);
}

bool M3EditorItem::Covers(M3EditorPos point) const {
    return std::ranges::find(allPos, point) != allPos.end();
}

bool M3EditorItem::Intersect(const M3EditorItem* other) const {
    if (!other)
        return false;
    return std::ranges::any_of(allPos, [other](M3EditorPos point) { return other->Covers(point); });
}

// M3EditorLayer

void M3EditorLayer::InitView(Handle<SceneObject> go, int index) {
    obj = go;
    idx = index;
    if (obj)
        obj->SetPosition({0, 0, 0});
}

void M3EditorLayer::InitData(const void* l, int index) {}

M3EditorItem* M3EditorLayer::GetItemOnPos(M3EditorPos pos) const {
    for (const auto& item : Items)
        if (item->pos == pos)
            return item.get();
    return nullptr;
}

bool M3EditorLayer::HasItemOnPos(M3EditorPos pos) const {
    return GetItemOnPos(pos) != nullptr;
}

M3EditorItem* M3EditorLayer::GetItemOnAllPos(M3EditorPos pos) const {
    for (const auto& item : Items)
        if (item->Covers(pos))
            return item.get();
    return nullptr;
}

void M3EditorLayer::AddItem(std::unique_ptr<M3EditorItem> item) {
    Items.push_back(std::move(item));
}

void M3EditorLayer::RemoveItem(M3EditorItem* item) {
    const auto found = std::ranges::find_if(Items, [item](const auto& held) { return held.get() == item; });
    if (found == Items.end())
        return;
    (*found)->OnRemove();
    Items.erase(found);
}

// M3EditorManager

void M3EditorManager::Describe(Description<M3EditorManager>& description) {
    description.Field("m_LayerRootTr", &M3EditorManager::m_LayerRootTr)
        .Field("lockNum", &M3EditorManager::lockNum)
        .Field("itemNum", &M3EditorManager::itemNum)
        .Field("layerCount", &M3EditorManager::layerCount);
}

Handle<M3EditorManager> M3EditorManager::Instance() {
    return Service<EditorModel>().instance;
}

void M3EditorManager::OnCreated() {
    Service<EditorModel>().instance = this;
}

void M3EditorManager::OnDestroyed() {
    if (Service<EditorModel>().instance.Get() == this)
        Service<EditorModel>().instance = nullptr;
}

void M3EditorManager::SetWidthAndHeight(int w, int h) {
    width = w;
    height = h;
}

void M3EditorManager::MaxLayerCount(int count) {
    layerCount = count;
    UpdateLayer();
}

void M3EditorManager::UpdateLayer() {
    while (LayerCount() < layerCount)
        CreateLayer();
}

void M3EditorManager::Clear() {
    for (const auto& layer : _layerList)
        if (layer->obj)
            layer->obj->DestroyImmediately();
    _layerList.clear();
}

void M3EditorManager::initMap(const M3LevelLayout& layout, int count) {
    Clear();
    InitLevelLayout(layout);
    MaxLayerCount(count);
}

M3EditorLayer& M3EditorManager::CreateLayer() {
    auto layer = std::make_unique<M3EditorLayer>();
    SceneObject* root = m_LayerRootTr ? m_LayerRootTr.Get() : GetObject();
    Handle<SceneObject> go = UiTemplates::Instantiate(M3Const::M3_EDITOR_LAYER_PREFAB_PATH, root);
    if (!go)
        go = SceneObject::Create("M3Layer", root);
    CommonUtils::AddChild(root, go.Get());
    go->layer = root->layer;
    layer->InitView(go, LayerCount() + 1);
    _layerList.push_back(std::move(layer));
    return *_layerList.back();
}

std::unique_ptr<M3EditorItem> M3EditorManager::CreateItem(M3EditorLayer& layer, M3EditorPos pos, int groupId) {
    auto item = std::make_unique<M3EditorItem>(&layer);
    Handle<SceneObject> go = UiTemplates::Instantiate(M3Const::M3_EDITOR_ITEM_PREFAB_PATH, layer.obj.Get());
    if (go) {
        CommonUtils::AddChild(layer.obj.Get(), go.Get());
        M3TileLook::PutOnLayer(*go, layer.obj->layer);
    }
    item->InitView(go, pos, groupId);
    return item;
}

void M3EditorManager::InitLevelLayout(const M3LevelLayout& layout) {
    for (const M3LevelLayer& record : layout.l) {
        M3EditorLayer& layer = CreateLayer();
        for (const std::vector<int>& entry : record.t) {
            // An entry needs at least its x and y.
            const M3EditorPos pos{entry.at(0), entry.at(1)};
            layer.AddItem(CreateItem(layer, pos, entry.size() > 3 ? entry[3] : 0));
        }
    }
    CheckItemIsTop();
}

bool M3EditorManager::HasLayer(int index) const {
    return index >= 0 && index < LayerCount();
}

int M3EditorManager::LayerCount() const {
    return static_cast<int>(_layerList.size());
}

const M3EditorLayer* M3EditorManager::Layer(int index) const {
    return HasLayer(index) ? _layerList[size_t(index)].get() : nullptr;
}

void M3EditorManager::AddItem(int layerIndex, M3EditorPos pos, int groupId) {
    if (!HasLayer(layerIndex)) {
        Log::Error(fmt::format("层级对应不上操作层{0},总共层{1}", layerIndex + 1, LayerCount()));
        return;
    }
    M3EditorLayer& layer = *_layerList[size_t(layerIndex)];
    if (M3EditorItem* existing = layer.GetItemOnPos(pos)) {
        existing->SetGroupId(groupId);
        CheckItemIsTop();
        return;
    }
    std::unique_ptr<M3EditorItem> item = CreateItem(layer, pos, groupId);
    // The new tile replaces, per cover point, the first older tile of its layer that shares it.
    for (const M3EditorPos point : item->allPos)
        if (M3EditorItem* older = layer.GetItemOnAllPos(point))
            layer.RemoveItem(older);
    layer.AddItem(std::move(item));
    CheckItemIsTop();
}

void M3EditorManager::RemoveItem(M3EditorLayer* layer, M3EditorItem* item) {
    const bool ours = std::ranges::any_of(_layerList, [layer](const auto& held) { return held.get() == layer; });
    if (!ours || !item)
        return;
    layer->RemoveItem(item);
    CheckItemIsTop();
}

void M3EditorManager::RemoveItem(int layerIndex, M3EditorPos pos) {
    if (!HasLayer(layerIndex))
        return;
    M3EditorLayer& layer = *_layerList[size_t(layerIndex)];
    if (M3EditorItem* item = layer.GetItemOnPos(pos))
        layer.RemoveItem(item);
    CheckItemIsTop();
}

void M3EditorManager::ClearLayerItem(int index) {
    if (!HasLayer(index))
        return;
    M3EditorLayer& layer = *_layerList[size_t(index)];
    for (const auto& item : layer.Items)
        item->OnRemove();
    layer.Items.clear();
    CheckItemIsTop();
}

void M3EditorManager::ClearAllLayerItem() {
    for (const auto& layer : _layerList) {
        for (const auto& item : layer->Items)
            item->OnRemove();
        layer->Items.clear();
    }
    CheckItemIsTop();
}

int M3EditorManager::GetLayerItemNum(int index) const {
    return HasLayer(index) ? static_cast<int>(_layerList[size_t(index)]->Items.size()) : 0;
}

int M3EditorManager::AllItemNum() const {
    int total = 0;
    for (const auto& layer : _layerList)
        total += static_cast<int>(layer->Items.size());
    return total;
}

void M3EditorManager::ChangeLayerActive(int index, bool active) {
    if (!HasLayer(index))
        return;
    const Handle<SceneObject>& go = _layerList[size_t(index)]->obj;
    if (go && go->IsActiveSelf() != active)
        go->SetActive(active);
}

void M3EditorManager::CheckItemIsTop() {
    for (const auto& layer : _layerList)
        for (const auto& item : layer->Items)
            item->Overlap(IsOverlapAnyItem(*item, layer->idx - 1));
}

bool M3EditorManager::IsOverlapAnyItem(const M3EditorItem& item, int layerIndex) const {
    for (int above = layerIndex + 1; above < LayerCount(); ++above)
        for (const M3EditorPos point : item.allPos)
            if (_layerList[size_t(above)]->GetItemOnAllPos(point))
                return true;
    return false;
}

M3LevelLayout M3EditorManager::GetLevelLayout(bool includeEmpty) const {
    M3LevelLayout layout;
    layout.p = {0, 0, 0};
    layout.lockNum = lockNum;
    for (const auto& layer : _layerList) {
        if (layer->Items.empty() && !includeEmpty)
            continue;
        M3LevelLayer record;
        record.p = {0, 0, 0};
        for (const auto& item : layer->Items)
            record.t.push_back({item->pos.x, item->pos.y, 0, item->groupId});
        layout.l.push_back(std::move(record));
    }
    return layout;
}

void M3EditorManager::ChangeM3ItemWhiteGray(M3Item& item, bool white, bool refreshView) {
    if (white)
        item.SetAsTop(refreshView);
    else
        item.SetAsBottom(refreshView);
}

REGISTER_COMPONENT(M3EditorItemView);
REGISTER_COMPONENT(M3EditorLayerView);
REGISTER_COMPONENT(M3EditorManager);
