#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/input/Colliders.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

class Animator;
class M3Item;
class M3Layer;
class SpriteRenderer;

// Moves a tile's view toward a target at one of two speeds: the flight speed while the tile is on its way between
// board and bar, the sliding speed otherwise. A new target for a running move keeps that move's callback.
class M3ItemMovable : public Component {
public:
    static void Describe(Description<M3ItemMovable>& description);

    void MoveTo(Vec3 target, Action finishCallback);
    bool IsNear(Vec3 target) const;
    bool IsMoving() const;
    void StopMove();
    void SetSpeed(float speed, float alignSpeed);
    void SpeedChange(float ratio);

    float m_Speed = 18;
    float m_AlignSpeed = 16;
    std::weak_ptr<M3Item> m_Owner;

protected:
    void OnCreated() override;

    SceneObject* m_CacheTransform = nullptr;
    Handle<Animator> m_Ani;

private:
    Routine Move(Action finishCallback);

    RoutineHandle m_MoveCoroutine;
    Vec3 m_TargetPos{};
    Action moveCallback;
};

// A tile on the screen: its picture, the grey mask of a covered tile, its touch area and its gold piece.
class M3ItemView : public M3ItemMovable, public PointerHandler {
public:
    static void Describe(Description<M3ItemView>& description);

    // Sets the view up for `item`, also when it comes back from the pool: full size, no tween, no move.
    void Init(std::shared_ptr<M3Item> item, float speed, float alignSpeed);
    void RefreshIcon();
    void RefreshState();
    void ShowMask(bool mask);
    void SetColor(float r, float g, float b, float a);
    void ResetPos();
    void PlayAni(const std::string& name);
    void DropTo(Vec3 target, Action callback);
    void BackTo(Vec3 point, Action callback);
    void BackToBirthPoint(Vec3 point);
    void TweenHide();

    // Gold piece.
    void InitStageAsset();
    void ChangeLife();
    void PlayEffect();

    void OnPointerEnter() override;
    void OnPointerExit() override;

    Handle<SpriteRenderer> m_ItemIcon;
    Handle<SceneObject> m_MaskImage;
    Handle<BoxCollider2D> m_Collider2D;
    Handle<SpriteRenderer> lifeEffect;
    bool firstInGame = true;
};

// A layer on the screen, which slides in from its start offset when a level begins or is shuffled.
class M3LayerView : public Component {
public:
    static void Describe(Description<M3LayerView>& description);

    void Init(std::shared_ptr<M3Layer> layer);
    void MoveToBirthPosition();
    void OnAppear(Action onFinished);

    std::weak_ptr<M3Layer> m_Owner;
};
