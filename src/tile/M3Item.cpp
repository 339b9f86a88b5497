/*
 * Runs a tile from its layout entry to the slot bar and back, and builds the tiles of a layer. A
 * tile's state decides what may happen to it: a drop or a return changes the state first, starts
 * the view's flight, and finishes in a callback that checks the state again. Without a view,
 * flights end through the scheduler, so the rules also run with no picture. Layers hold their
 * tiles and tiles point back weakly; the board hears of departures and returns through events.
 */
#include "tile/M3Item.h"

#include "core/ZGameEventComponent.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "tile/M3ItemView.h"

#include <glm/geometric.hpp>

#include <cmath>

M3ItemInfo::M3ItemInfo(int x, int y) : m_PosX(x), m_PosY(y) {
    m_OriginX = static_cast<float>(x) * 0.01f;
    m_OriginY = static_cast<float>(y) * 0.01f;
    // Depth grows with the distance from the anchor point, so tiles at different distances get
    // different depths. Layout units are hundredths: x = 250 gives 2.5.
    m_OriginZ = glm::distance(Vec2{m_OriginX, m_OriginY}, M3Const::M3_LAYER_ANCHOR_POINT) * 0.01f;
    RebuildPositions();
}

// Shifts add up over repeated calls. The depth keeps the value taken from the unshifted position.
void M3ItemInfo::Bias(float x, float y) {
    m_OriginX -= x;
    m_OriginY -= y;
    RebuildPositions();
}

void M3ItemInfo::RebuildPositions() {
    OriginPos = {m_OriginX, m_OriginY, m_OriginZ};
    OrigtinPosXY = {m_OriginX, m_OriginY, M3Const::M3_COLLECTION_BANNER_Z_OFFSET};
}

void M3Item::InitData(int id, int x, int y, int groupId) {
    ID = id;
    GroupId = groupId;
    m_ItemInfo = std::make_unique<M3ItemInfo>(x, y);
}

// Needs SetSelfReference first, because the view is handed the tile's own reference. A tile
// without a view stays playable.
void M3Item::InitView(SceneObject* viewObject) {
    if (!viewObject)
        return;
    m_ItemView = viewObject->GetComponent<M3ItemView>();
    if (!m_ItemView)
        return;
    m_ItemView->Init(selfReference.lock(), M3Const::ITEM_DROP_SPEED, M3Const::ITEM_ALIGN_SPEED);
    RefreshView();
}

// Held weakly, since a strong reference to itself would keep the tile alive forever.
void M3Item::SetSelfReference(const std::shared_ptr<M3Item>& self) {
    selfReference = self;
}

Ref<M3Item> M3Item::Self() const {
    return Ref<M3Item>(selfReference.lock());
}

void M3Item::SetType(int kind, bool refreshIcon) {
    m_ItemInfo->m_Type = kind;
    if (refreshIcon)
        RefreshIcon();
}

int M3Item::Type() const {
    return m_ItemInfo->m_Type;
}

void M3Item::SetLife(int life) {
    Life = life;
}

void M3Item::SubLife(int amount) {
    Life -= amount;
    if (m_ItemView)
        m_ItemView->ChangeLife();
}

void M3Item::SetAsTop(bool refresh) {
    SetState(M3ItemState::Normal);
    if (refresh)
        RefreshView();
}

void M3Item::SetAsBottom(bool refresh) {
    SetState(M3ItemState::Overlap);
    if (refresh)
        RefreshView();
}

bool M3Item::CanSelect() const {
    return m_State == M3ItemState::Normal;
}

// Covered tiles qualify too, unlike in CanSelect.
bool M3Item::CanAutoMatch() const {
    return m_State == M3ItemState::Overlap || m_State == M3ItemState::Normal;
}

void M3Item::SetState(M3ItemState state) {
    m_State = state;
}

M3ItemState M3Item::State() const {
    return m_State;
}

void M3Item::RefreshView() {
    if (m_ItemView)
        m_ItemView->RefreshState();
}

void M3Item::RefreshIcon() {
    if (m_ItemView)
        m_ItemView->RefreshIcon();
}

void M3Item::ForceGray() {
    if (m_ItemView)
        m_ItemView->ShowMask(true);
}

void M3Item::SetSpeed(float speed, float alignSpeed) {
    if (m_ItemView)
        m_ItemView->SetSpeed(speed, alignSpeed);
}

void M3Item::SpeedChange(float ratio) {
    if (m_ItemView)
        m_ItemView->SpeedChange(ratio);
}

void M3Item::PlayAni(const std::string& name) {
    if (m_ItemView)
        m_ItemView->PlayAni(name);
}

// A tile whose layer is gone reports 0, the same as a tile of the lowest layer.
int M3Item::SpaceZ() const {
    const std::shared_ptr<M3Layer> layer = m_OwnerLayer.lock();
    return layer ? layer->m_LayerInfo.m_SpaceZ : 0;
}

void M3Item::Drop(Vec3 postion, Callback<void(Ref<M3Item>)> callback, Action cb_outer) {
    SetState(M3ItemState::Droping);
    if (Life > 0 && m_Board) {
        m_Board->CollectNum += 1;
        // Cleared so that a tile sent back and dropped again is not counted twice.
        Life = 0;
        if (m_ItemView)
            m_Board->Events().Send(GameEvents::Tile::PlayCollectEffect::Create(m_ItemView->GetObject()));
    }
    // The captured reference keeps the tile alive until the landing callback has run.
    const Ref<M3Item> self = Self();
    if (m_ItemView) {
        m_ItemView->DropTo(postion,
                           {this, [this, self, callback, cb_outer] { LandInBanner(self, callback, cb_outer); }});
    } else {
        // Without a view the tile arrives on the next frame, as a flight would at the earliest.
        Scheduler::Delay(0, {this, [this, self, callback, cb_outer] { LandInBanner(self, callback, cb_outer); }});
    }
    RefreshView();
    // Sent at departure, not on landing, so listeners already find the tile in its dropping state.
    if (m_Board)
        m_Board->Events().Send(GameEvents::Tile::OnM3ItemDropStarted::Create(
            glm::ivec3{m_ItemInfo->m_SpaceX, m_ItemInfo->m_SpaceY, SpaceZ()}));
}

void M3Item::LandInBanner(Ref<M3Item> self, Callback<void(Ref<M3Item>)> callback, Action cb_outer) {
    // A tile sent back to the board while flying in no longer lands in the bar.
    if (m_State != M3ItemState::Droping || returning)
        return;
    SetState(M3ItemState::InBanner);
    callback(self);
    cb_outer();
}

void M3Item::MoveTo(Vec3 pos) {
    if (m_ItemView)
        m_ItemView->MoveTo(pos, {});
}

void M3Item::BackToBirthPosition() {
    SetState(M3ItemState::Droping);
    returning = true;
    if (m_ItemView)
        m_ItemView->BackTo(m_ItemInfo->OrigtinPosXY, {this, &M3Item::OnBackToBirthPosFinished});
    else
        Scheduler::Delay(0, {this, &M3Item::OnBackToBirthPosFinished});
}

// Clearing the flag makes a second completion do nothing, so each return sends one event.
void M3Item::OnBackToBirthPosFinished() {
    if (!returning)
        return;
    returning = false;
    SetState(M3ItemState::Normal);
    if (m_ItemView)
        m_ItemView->ResetPos();
    RefreshView();
    if (m_Board)
        m_Board->Events().Send(GameEvents::Tile::OnItemBackFinished::Create(
            glm::ivec3{m_ItemInfo->m_SpaceX, m_ItemInfo->m_SpaceY, SpaceZ()}));
}

bool M3Item::IsReturning() const {
    return returning;
}

void M3Item::TweenHide() {
    SetState(M3ItemState::TweeningHide);
    if (m_ItemView)
        m_ItemView->TweenHide();
}

// The extents only grow, so one pair of variables can be passed through several layers; the caller
// sets their starting values. With z = 1 the grid index is 0.
void M3Layer::InitData(const M3LevelLayer& cfg, int z, int& maxX, int& maxY) {
    m_LayerInfo.m_ZOrder = z;
    m_LayerInfo.m_SpaceZ = z - 1;
    m_LayerInfo.m_JsonData = cfg;
    m_ItemList.clear();
    int n = 0;
    for (const std::vector<int>& entry : cfg.t) {
        const int x = entry.at(0);
        const int y = entry.at(1);
        // The group is an optional fourth number, 0 when absent. Entries with fewer than two
        // numbers throw at the reads above.
        const int groupId = entry.size() > 3 ? entry[3] : 0;
        auto item = MakeRef<M3Item>();
        item->SetSelfReference(item);
        // The third tile of layer 2 gets 2003. IDs stay unique across layers while a layer holds
        // at most 1000 tiles.
        item->InitData(z * 1000 + ++n, x, y, groupId);
        // Weak, because the layer owns its tiles and a strong link back would form a cycle.
        item->m_OwnerLayer = weak_from_this();
        m_ItemList.push_back(item);
        maxX = std::max(maxX, std::abs(x));
        maxY = std::max(maxY, std::abs(y));
    }
}

void M3Layer::RefreshTheme() {
    for (const Ref<M3Item>& item : m_ItemList)
        item->RefreshIcon();
}

// Without a view the callback runs before this returns, so callers must finish their own
// bookkeeping first.
void M3Layer::Appear(Action onFinished) {
    if (m_LayerView)
        m_LayerView->OnAppear(std::move(onFinished));
    else
        onFinished();
}

void M3Layer::ReAppear(Action onFinished) {
    if (m_LayerView)
        m_LayerView->MoveToBirthPosition();
    Appear(std::move(onFinished));
}
