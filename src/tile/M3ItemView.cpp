/*
 * Moves, scales and draws tiles on the screen and slides whole layers in. A view holds its tile
 * weakly and reads kind, state, life and resting place from it on demand, so the tile changes
 * first and the view is refreshed after. Init binds the two; methods that need the tile return
 * early when it is gone. Flights go through MoveTo, where a routine steps toward the target each
 * frame and then runs its callback. Scaling and layer slides are tweens tagged with their object,
 * which lets Init cancel them.
 */
#include "tile/M3ItemView.h"

#include "core/scene/GameObjectUtils.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/effects/Pictures.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "tile/M3Item.h"
#include "tile/M3TileLook.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

namespace {

// Squared distance, so a view counts as arrived within 0.1 units of its target.
constexpr float NEAR_SQUARED = 0.01f;
constexpr float HOVER_SCALE = 1.1f;
constexpr float HOVER_SECONDS = 0.01f;
// How much nearer the viewer a hovered tile comes (a smaller z is nearer), so that it draws over its neighbours.
constexpr float HOVER_LIFT = 10.0f;
constexpr float APPEAR_SECONDS = 0.45f;
constexpr float APPEAR_STAGGER = 0.1f;
constexpr float LAYER_DEPTH_STEP = 0.1f;
constexpr float CLEAR_PEAK_SCALE = 1.2f;
constexpr float GOLD_EFFECT_SECONDS = 0.5f;
constexpr int GOLD_EFFECT_LAST_WARNING = 3;

// An empty handle stands for a tile without a board; the hover methods then treat the board as
// touchable.
Handle<M3GameManager> BoardOf(const std::shared_ptr<M3Item>& item) {
    return item ? item->m_Board : Handle<M3GameManager>{};
}

} // namespace

// Movement

void M3ItemMovable::Describe(Description<M3ItemMovable>& description) {
    description.Field("m_Speed", &M3ItemMovable::m_Speed).Field("m_AlignSpeed", &M3ItemMovable::m_AlignSpeed);
}

void M3ItemMovable::OnCreated() {
    m_CacheTransform = GetObject();
    m_Ani = GetObject()->GetComponent<Animator>();
}

// While a move runs, only its target changes and the new callback is dropped. A caller whose own
// callback must run calls StopMove first, as BackTo does.
void M3ItemMovable::MoveTo(Vec3 target, Action finishCallback) {
    m_TargetPos = target;
    if (m_MoveCoroutine.IsRunning())
        return;
    m_MoveCoroutine = StartRoutine(Move(std::move(finishCallback)));
}

// Measured in world space with depth included, so a view right in front of its target but far off
// in z is not near.
bool M3ItemMovable::IsNear(Vec3 target) const {
    const Vec3 offset = GetObject()->Position() - target;
    return glm::dot(offset, offset) < NEAR_SQUARED;
}

bool M3ItemMovable::IsMoving() const {
    return m_MoveCoroutine.IsRunning();
}

// Leaves the view where it stands; the stopped move's callback does not run.
void M3ItemMovable::StopMove() {
    m_MoveCoroutine.Stop();
}

void M3ItemMovable::SetSpeed(float speed, float alignSpeed) {
    m_Speed = speed;
    m_AlignSpeed = alignSpeed;
}

// Changes compound and opposite ratios do not cancel: 18 becomes 27 at 0.5, and then 13.5 at -0.5.
void M3ItemMovable::SpeedChange(float ratio) {
    m_Speed *= 1 + ratio;
    m_AlignSpeed *= 1 + ratio;
}

Routine M3ItemMovable::Move(Action finishCallback) {
    while (true) {
        SceneObject* object = GetObject();
        // Tested before stepping, so a move that starts near its target still snaps onto it and
        // runs the callback.
        if (IsNear(m_TargetPos)) {
            object->SetPosition(m_TargetPos);
            // The callback may start the next move of this view, so this one ends first.
            m_MoveCoroutine = {};
            finishCallback();
            co_return;
        }
        // Looked up anew each frame, so a tile that changes state in mid-move changes speed with
        // it. A view whose tile is gone still finishes, at the sliding speed.
        const std::shared_ptr<M3Item> owner = m_Owner.lock();
        const bool flying = owner && owner->State() == M3ItemState::Droping;
        const float step = (flying ? m_Speed : m_AlignSpeed) * Time::Delta();
        const Vec3 offset = m_TargetPos - object->Position();
        const float distance = glm::length(offset);
        // Clamping to the target prevents overshoot on a long frame. At speed 18 and a frame of
        // 1/60 s the step is 0.3 units: from 1 unit away the view covers 0.3, from 0.2 away it
        // lands exactly. A distance of zero never reaches the division.
        object->SetPosition(distance <= step ? m_TargetPos : object->Position() + offset / distance * step);
        co_await NextFrame();
    }
}

// The tile view

void M3ItemView::Describe(Description<M3ItemView>& description) {
    description.Base<M3ItemMovable>()
        .Field("m_ItemIcon", &M3ItemView::m_ItemIcon)
        .Field("m_MaskImage", &M3ItemView::m_MaskImage)
        .Field("m_Collider2D", &M3ItemView::m_Collider2D)
        .Field("lifeEffect", &M3ItemView::lifeEffect);
}

void M3ItemView::Init(std::shared_ptr<M3Item> item, float speed, float alignSpeed) {
    // A view back from the pool may still be shrunk by a clear, tweened or moving.
    Tweens::KillTarget(GetObject());
    StopMove();
    GetObject()->localScale = Vec3{1};
    GetObject()->SetActive(true);
    // Set before the calls below, because ResetPos, RefreshIcon and InitStageAsset all read the
    // tile through it. Mask, tint and collider are not touched here; RefreshState sets them.
    m_Owner = item;
    SetSpeed(speed, alignSpeed);
    GetObject()->name = fmt::format("{}<{},{}>", item->ID, item->m_ItemInfo->m_SpaceX, item->m_ItemInfo->m_SpaceY);
    ResetPos();
    RefreshIcon();
    InitStageAsset();
}

void M3ItemView::RefreshIcon() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    if (!owner)
        return;
    if (!m_ItemIcon) {
        Log::Warning(fmt::format("m_ItemIcon==null:{}", owner->Type()));
        return;
    }
    const Ref<Sprite> sprite = M3TileLook::FacePicture(owner->Type());
    m_ItemIcon->sprite = sprite;
    // The mask takes the same picture as the face, so the grey covers exactly the tile's shape.
    if (m_MaskImage)
        if (const Handle<SpriteRenderer> mask = m_MaskImage->GetComponent<SpriteRenderer>())
            mask->sprite = sprite;
}

void M3ItemView::RefreshState() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    if (!owner)
        return;
    const M3ItemState state = owner->State();
    // A failed tile keeps the look and the collider setting it had before.
    if (state == M3ItemState::Failed)
        return;
    if (m_ItemIcon)
        m_ItemIcon->color = state == M3ItemState::Hided ? M3Const::M3_ITEM_HIDE_COLOR : Color::White();
    ShowMask(state == M3ItemState::Overlap);
    // Pointer hits follow the state: a covered, flying, collected or hidden tile has its collider
    // off.
    if (m_Collider2D)
        m_Collider2D->SetEnabled(state == M3ItemState::Normal);
    // A tile that becomes covered also snaps back to its resting place, which undoes a hover lift.
    if (state == M3ItemState::Overlap)
        ResetPos();
}

void M3ItemView::ShowMask(bool mask) {
    if (m_MaskImage && m_MaskImage->IsActiveSelf() != mask)
        m_MaskImage->SetActive(mask);
}

void M3ItemView::SetColor(float r, float g, float b, float a) {
    if (m_ItemIcon)
        m_ItemIcon->color = Color{r, g, b, a};
}

// Local to the parent, so the tile keeps its place in the layer while the layer itself slides.
void M3ItemView::ResetPos() {
    if (const std::shared_ptr<M3Item> owner = m_Owner.lock())
        GetObject()->localPosition = owner->m_ItemInfo->OriginPos;
}

void M3ItemView::PlayAni(const std::string& name) {
    if (m_Ani)
        m_Ani->Play(name);
}

void M3ItemView::DropTo(Vec3 target, Action callback) {
    SceneObject* object = GetObject();
    const Vec3 at = object->Position();
    // Depth changes at once and x and y stay, so the tile is drawn at the bar's depth for the
    // whole flight. The scale reset below takes off a hover enlargement.
    object->SetPosition({at.x, at.y, M3Const::M3_COLLECTION_BANNER_Z_OFFSET});
    object->localScale = Vec3{1};
    MoveTo(target, std::move(callback));
}

void M3ItemView::BackTo(Vec3 point, Action callback) {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    const std::shared_ptr<M3Layer> layer = owner ? owner->m_OwnerLayer.lock() : nullptr;
    // The point is local to the layer, while Move works in world space. Without a layer view it is
    // taken as a world position.
    const Vec3 world = layer && layer->m_LayerView ? layer->m_LayerView->GetObject()->LocalToWorld(point) : point;
    // A tile called back while flying in takes the new target and the new callback.
    StopMove();
    MoveTo(world, std::move(callback));
}

// The immediate counterpart of BackTo: the point stays local and no callback runs.
void M3ItemView::BackToBirthPoint(Vec3 point) {
    StopMove();
    GetObject()->localPosition = point;
}

// Swells to 1.2, returns to full size, then shrinks to nothing. The view stays at scale zero until
// Init restores it for another tile.
void M3ItemView::TweenHide() {
    SceneObject& object = *GetObject();
    Tweens::NewSequence()
        .Append(Tweens::Scale(object, Vec3{CLEAR_PEAK_SCALE}, M3Const::HideScaleDuration))
        .Append(Tweens::Scale(object, Vec3{1}, M3Const::HideScaleToOneTime))
        .Append(Tweens::Scale(object, Vec3{0}, M3Const::HideScaleToZeroTime))
        .SetTarget(&object);
}

// Gold pieces

void M3ItemView::InitStageAsset() {
    if (!lifeEffect)
        return;
    // The piece is switched off as well as on here, so a reused view does not keep the gold piece
    // of its previous tile.
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    const bool shown = owner && M3TileLook::StageOpen() && owner->Life >= 1;
    lifeEffect->GetObject()->SetActive(shown);
    if (shown)
        lifeEffect->sprite = M3TileLook::GoldPiecePicture(owner->Life);
}

// Expects the tile's Life to be changed already. Life 5 only swaps the picture, 3 to 1 also play
// an effect, and 0 plays the last effect and hides the piece.
void M3ItemView::ChangeLife() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    if (!owner || !lifeEffect)
        return;
    const bool open = M3TileLook::StageOpen();
    if (open && owner->Life == 0)
        PlayEffect();
    if (!open || owner->Life < 1) {
        lifeEffect->GetObject()->SetActive(false);
        return;
    }
    lifeEffect->GetObject()->SetActive(true);
    lifeEffect->sprite = M3TileLook::GoldPiecePicture(owner->Life);
    if (owner->Life <= GOLD_EFFECT_LAST_WARNING)
        PlayEffect();
}

void M3ItemView::PlayEffect() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    if (!owner || !lifeEffect)
        return;
    // The number in the name is one above the remaining life: life 3 plays 04 and life 0 plays 01.
    const std::string name = fmt::format("prefabs/effects/fx/Sfx_WC_Match_Golden_box_ps_0{}", owner->Life + 1);
    const Handle<SceneObject> effect = M3TileLook::MakeEffect(name, lifeEffect->GetObject());
    if (!effect)
        return;
    effect->localPosition = Vec3{0};
    ComponentExt::Delay(*this, GOLD_EFFECT_SECONDS, {this, [effect] {
                                                         // Tested again after the delay, because the effect
                                                         // is a child of the gold piece and can be destroyed
                                                         // with it before the half second is over.
                                                         if (effect)
                                                             effect->Destroy();
                                                     }});
}

// Hover

void M3ItemView::OnPointerEnter() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    const Handle<M3GameManager> board = BoardOf(owner);
    if (!owner || (board && !board->touchable()) || owner->State() != M3ItemState::Normal)
        return;
    SceneObject& object = *GetObject();
    Tweens::Scale(object, {HOVER_SCALE, HOVER_SCALE, 1}, HOVER_SECONDS).SetTarget(&object);
    // Set from the resting place, not the current one, so repeated enters do not add up: a tile
    // resting at z -2 hovers at -12 each time.
    object.localPosition = owner->m_ItemInfo->OriginPos - Vec3{0, 0, HOVER_LIFT};
}

void M3ItemView::OnPointerExit() {
    const std::shared_ptr<M3Item> owner = m_Owner.lock();
    const Handle<M3GameManager> board = BoardOf(owner);
    // Full size means there is no hover to undo, so the position is left alone.
    if (!owner || (board && !board->touchable()) || GetObject()->localScale == Vec3{1})
        return;
    SceneObject& object = *GetObject();
    Tweens::Scale(object, Vec3{1}, HOVER_SECONDS).SetTarget(&object);
    // A tile taken while hovered is already flying, and a reset would throw it back to the board.
    if (owner->State() != M3ItemState::Droping)
        ResetPos();
}

// The layer view

void M3LayerView::Describe(Description<M3LayerView>& description) {}

void M3LayerView::Init(std::shared_ptr<M3Layer> layer) {
    m_Owner = layer;
    Tweens::KillTarget(GetObject());
    GetObject()->name = fmt::format("{}_{}", GetObject()->name, layer->m_LayerInfo.m_ZOrder);
    MoveToBirthPosition();
}

void M3LayerView::MoveToBirthPosition() {
    const std::shared_ptr<M3Layer> layer = m_Owner.lock();
    if (!layer)
        return;
    // Four start offsets are used in turn: grid index 5 takes entry 1. The index must not be
    // negative, since at() would then throw.
    const Vec2 start = M3Const::LayerBirthPosList.at(static_cast<size_t>(layer->m_LayerInfo.m_SpaceZ % 4));
    GetObject()->localPosition = {start.x, start.y,
                                  -static_cast<float>(layer->m_LayerInfo.m_ZOrder) * LAYER_DEPTH_STEP};
}

void M3LayerView::OnAppear(Action onFinished) {
    const std::shared_ptr<M3Layer> layer = m_Owner.lock();
    if (!layer) {
        // Reports arrival at once, so a caller that waits for its layers is not held up by one
        // that is gone.
        onFinished();
        return;
    }
    SceneObject& object = *GetObject();
    // Depth equals that of MoveToBirthPosition, so the slide changes x and y only. Layer number 3
    // rests at z -0.3.
    const Vec3 rest{0, 0, -static_cast<float>(layer->m_LayerInfo.m_ZOrder) * LAYER_DEPTH_STEP};
    Tweens::Move(object, rest, APPEAR_SECONDS, TweenSpace::Local)
        .SetDelay(static_cast<float>(layer->m_LayerInfo.m_SpaceZ) * APPEAR_STAGGER)
        .SetTarget(&object)
        .OnComplete(std::move(onFinished));
}

REGISTER_COMPONENT(M3ItemMovable);
REGISTER_COMPONENT(M3ItemView);
REGISTER_COMPONENT(M3LayerView);
