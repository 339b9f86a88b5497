#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "tile/M3LevelLayout.h"

#include <memory>
#include <vector>

class M3GameManager;
class M3ItemView;
class M3Layer;
class M3LayerView;
class SceneObject;

// Where a tile is in its life. A tile is on the board below Droping and can be taken only when Normal.
enum class M3ItemState {
    Overlap = 0,
    Normal = 1,
    Droping = 2,
    InBanner = 3,
    TweeningHide = 4,
    Hided = 5,
    Failed = 6,
};

// A tile's place: its file position, its grid cell and where it rests inside its layer.
class M3ItemInfo {
public:
    M3ItemInfo(int x, int y);

    // Moves the tile's place by (-x, -y), keeping its depth; the board centres its layout this way.
    void Bias(float x, float y);

    int m_PosX = 0;
    int m_PosY = 0;
    int m_SpaceX = 0;
    int m_SpaceY = 0;
    int m_Type = -1;
    float m_OriginX = 0;
    float m_OriginY = 0;
    float m_OriginZ = 0;
    Vec3 OriginPos{};
    // The place to which a tile returns from the bar, at the bar's depth.
    Vec3 OrigtinPosXY{};

private:
    void RebuildPositions();
};

// One tile of a level.
class M3Item : public Object {
public:
    void InitData(int id, int x, int y, int groupId);
    // Takes the view on `viewObject`, sets it up for this tile and shows the tile's state.
    void InitView(SceneObject* viewObject);

    // Kind and gold piece.
    void SetType(int kind, bool refreshIcon);
    int Type() const;
    void SetLife(int life);
    void SubLife(int amount);

    // Free or covered.
    void SetAsTop(bool refresh);
    void SetAsBottom(bool refresh);
    bool CanSelect() const;
    bool CanAutoMatch() const;
    void SetState(M3ItemState state);
    M3ItemState State() const;

    // The view.
    void RefreshView();
    void RefreshIcon();
    void ForceGray();
    void SetSpeed(float speed, float alignSpeed);
    void SpeedChange(float ratio);
    void PlayAni(const std::string& name);

    // Movement. Without a view a tile arrives at once.
    void Drop(Vec3 postion, Callback<void(Ref<M3Item>)> callback, Action cb_outer);
    void MoveTo(Vec3 pos);
    void BackToBirthPosition();
    void OnBackToBirthPosFinished();
    // Starts the clear animation; the tile stays TweeningHide, shrunk to nothing.
    void TweenHide();

    // The layer's grid index.
    int SpaceZ() const;
    // On its way back to the board.
    bool IsReturning() const;
    // The shared pointer that holds this tile, set by whoever makes it.
    void SetSelfReference(const std::shared_ptr<M3Item>& self);
    Ref<M3Item> Self() const;

    int ID = 0;
    int GroupId = 0;
    int Life = 0;
    std::unique_ptr<M3ItemInfo> m_ItemInfo;
    Handle<M3ItemView> m_ItemView;
    M3ItemState m_State = M3ItemState::Overlap;
    std::weak_ptr<M3Layer> m_OwnerLayer;
    // The board that dealt this tile; events go through it.
    Handle<M3GameManager> m_Board;

private:
    std::weak_ptr<M3Item> selfReference;
    bool returning = false;
    void LandInBanner(Ref<M3Item> self, Callback<void(Ref<M3Item>)> callback, Action cb_outer);
};

// A layer's number and grid index.
struct M3LayerInfo {
    int m_ZOrder = 0;
    int m_SpaceZ = 0;
    M3LevelLayer m_JsonData;
};

// One layer of a level: its tiles in file order and its view.
class M3Layer : public std::enable_shared_from_this<M3Layer> {
public:
    // Builds the tiles of the layer numbered z (from 1) and raises maxX, maxY to their largest |x| and |y|.
    void InitData(const M3LevelLayer& cfg, int z, int& maxX, int& maxY);

    void RefreshTheme();
    // Slides in from the start offset; `onFinished` runs when the layer has arrived.
    void Appear(Action onFinished);
    void ReAppear(Action onFinished);

    M3LayerInfo m_LayerInfo;
    Handle<M3LayerView> m_LayerView;
    std::vector<Ref<M3Item>> m_ItemList;
};
