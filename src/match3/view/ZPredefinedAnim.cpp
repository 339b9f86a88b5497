/*
 * Turns what happens in the match-3 rules into animations on the board and the HUD. Many methods
 * build a tween sequence and return it wrapped, to be started with Play; others act at once and
 * return null or an empty list. Effects come from a pool through FxWithDuration, which places
 * them, runs them and puts them back. Pieces that count towards a goal go through FlyToTarget,
 * which raises the displayed count on arrival. A bot gets no views or effects, as the helpers that
 * make them return at once. The pushes of explosions need SetCurrentMap to have supplied a map.
 */
#include "match3/view/ZPredefinedAnim.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/session/IEraseHud.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseElementPool.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseFlyElement.h"
#include "match3/view/ZEraseMapBoard.h"
#include "match3/view/ZErasePlaneElement.h"
#include "match3/view/ZTweeningExtension.h"
#include "platform/animation/Animation.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Trail.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FLY_SPEED = 1600;
// The speed gives way to these limits: 640 units would take 0.4 s at 1600 units a second but take
// 0.6 s, and a flight of more than 1600 units still takes 1 s.
constexpr float FLY_MIN_TIME = 0.6f;
constexpr float FLY_MAX_TIME = 1;
constexpr float FX_FLY_SPEED = 1500;
constexpr float FX_FLY_MIN_TIME = 1;
constexpr float FX_FLY_MAX_TIME = 1.5f;
constexpr float FX_FLY_EARLY = 0.2f;
// Added to the flight time when the effect is borrowed, while FX_FLY_EARLY is taken off the
// movement. A flight time of 1.2 s thus moves for 1 s and keeps the effect for 3.2 s, 2.2 s past
// its arrival.
constexpr float FX_FLY_LINGER = 2;
constexpr float FLY_LIFT = 256;
constexpr float NAMED_FX_TIME = 2;
constexpr float SHRINK_TIME = 0.25f;
constexpr float SHRINK_OVERSHOOT = 3;
constexpr float TOWEL_TURN = 90;
constexpr float TOWEL_END_SCALE = 0.6f;
// This and the next two are divisors for the end scale of a flying piece: the height of the goal's
// icon is divided by the one that fits the target.
constexpr float PIECE_SIZE = 128;
constexpr float PLANT_SIZE = 100;
constexpr float TOWEL_SIZE = 200;
constexpr float QUARTER_TURN = 90;
constexpr float HALF_TURN = 180;
// Delays up to this value count as none in SimpleGen, which then shows the piece without building
// a sequence.
constexpr float AT_ONCE = 0.000001f;
// Swaps and merges
constexpr float SWAP_FROM_PEAK = 0.8f;
constexpr float SWAP_OTHER_PEAK = 1.2f;
constexpr float REFUSED_SWAP_TIME = 0.6f;
// Taken off the merge time, while MERGE_WAIT is added in front of the slide. A piece sliding into
// a special therefore arrives 0.01 s after the configured merge time.
constexpr float MERGE_SHORTEN = 0.05f;
constexpr float MERGE_WAIT = 0.06f;
constexpr float MERGE_HOLD = 0.1f;
constexpr float MERGE_SHRINK = 0.15f;
constexpr float MERGE_GROW_EXTRA = 0.1f;
constexpr float MERGE_GROW_OVERSHOOT = 3.5f;
// Erases
constexpr int32_t MAX_COMBO_SOUND = 7;
constexpr float IMMEDIATE_RELEASE = 0.05f;
constexpr float STONE_BREAK_TIME = 0.2f;
constexpr float BREAD_TIME = 0.833f;
constexpr float BREAD_LINGER = 0.016f;
constexpr float CAKE_WAIT = 0.04f;
constexpr float USED_UP_TIME = 1.5f;
constexpr float GROUND_FX_TIME = 4;
// Changes and appearances
constexpr int32_t TOP_LEVEL = 3;
constexpr float BOOSTER_GROW_TIME = 0.4f;
constexpr float BOOSTER_GROW_OVERSHOOT = 3;
constexpr float TRAIL_HANDLE_HEIGHT = 0.7f;
constexpr float TRAIL_SPEED = 1200;
constexpr float TRAIL_MAX_TIME = 1;
constexpr float TRAIL_LINGER = 5;
constexpr float JAM_SHOW_AT = 0.75f;
constexpr float APPEAR_TIME = 1;
constexpr float APPEAR_OVERSHOOT = 2.6f;
// Specials
constexpr int32_t PLAIN_ROCKET = -1;
constexpr float SUPER_BOMB_SOUND_AT = 0.4f;
// Flights
constexpr float PLANE_STEP = 15;
constexpr float PLANE_FIRST_TURN = 2;
// Degrees added to the turn at each step, so the curve tightens from 2.05 degrees a step to the
// limit of 5, which it reaches at the 60th turn.
constexpr float PLANE_TURN_GROWTH = 0.05f;
constexpr float PLANE_MAX_TURN = 5;
// Compared with a dot product of unit vectors, so it is a cosine: 0.94 lets the loop end once the
// heading is within about 20 degrees of the target.
constexpr float PLANE_AIM = 0.94f;
constexpr int PLANE_MIN_STEPS = 48;
constexpr int PLANE_MAX_STEPS = 181;
constexpr float PLANE_TAKE_OFF = 52;
constexpr float ENERGY_FLIGHT = 2;
// The collection and bubble limits are in ticks and not seconds; CollectionFlyTicks and
// BubbleFlyTicks apply them before Secs converts the result.
constexpr float COLLECTION_MIN_TICKS = 40;
constexpr float COLLECTION_MAX_TICKS = 80;
constexpr float BUBBLE_MIN_TICKS = 40;
constexpr float BUBBLE_MAX_TICKS = 70;
constexpr float GIFT_EARLY = 0.16f;
constexpr float BUBBLE_LINGER = 0.05f;
constexpr int32_t BUBBLE_MACHINE_FULL = 3;
constexpr float HAMMER_HIT_AT = 0.8f;
// Shuffle and pushes
constexpr float SHUFFLE_GATHER_OFFSET = 2;
// Ticks by which a shuffled piece starts later and flies shorter. The largest value has to stay
// below Shuff_Animation_Seg, because Shuffle subtracts it there as an unsigned number.
constexpr int32_t SHUFFLE_MIN_STAGGER = 5;
constexpr int32_t SHUFFLE_MAX_STAGGER = 19;
constexpr float SHUFFLE_OVERSHOOT = 0.8f;
constexpr float SIDE_PUSH = 0.5f;
constexpr float SIDE_PUSH_EARLY = 0.2f;

const ZSegmentConfig& Seg() {
    return ZEraseConfig::segConfig();
}

// The rules and the segment config count in ticks while tweens run in seconds; each tick value has
// to pass through here before it reaches an interval or a tween.
float Secs(uint32_t ticks) {
    return static_cast<float>(ticks) * ZSegmentConfig::SecPerSeg();
}

// Gives null for a null piece and for a piece without a view, so callers need one test for both
// cases.
Handle<ZEraseElementView> ViewOf(const Ref<ZEraseElement>& e) {
    return e ? e->view.As<ZEraseElementView>() : nullptr;
}

Vec3 BoardPos(const ZCoordinate& co) {
    return {ZEraseMapBoard::Coordinate2Pos(co), 0};
}

ZCoordinate Offset(const ZCoordinate& co, const ZCoordinate& by) {
    return {co.x + by.x, co.y + by.y};
}

template <class Event, class... Args>
void Send(Args&&... args) {
    // Without an event manager the event is dropped silently, so sounds and goal counts may be
    // requested at times when no bus exists.
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(Event::Create(std::forward<Args>(args)...));
}

Ref<IEraseAnim> Wrap(const SequenceHandle& sequence) {
    return MakeRef<ZTweenAnim>(TweenHandle(sequence));
}

// A pooled effect may still carry particles and trail points from its last use. Stopping and
// playing restarts the particles, and clearing the trails prevents a streak from the old place to
// the new one, which is why this has to run after the object was positioned.
void Restart(SceneObject& fx) {
    for (const Handle<ParticleSystem>& particles : fx.GetComponentsInChildren<ParticleSystem>()) {
        particles->Stop(false);
        particles->Play(false);
    }
    for (const Handle<Trail>& trail : fx.GetComponentsInChildren<Trail>())
        trail->Clear();
}

} // namespace

ZPredefinedAnim::ZPredefinedAnim(Handle<ZEraseMapBoard> mapBoard, bool isBot)
    : _mapBoard(std::move(mapBoard)), _isBot(isBot) {}

// The HUD may be null: the methods that use it test for it and fall back to a zero position, the
// piece's own size or no call at all. The runtime data may be null as well and is tested before
// its mode is read.
void ZPredefinedAnim::Init(IEraseHud* ui, Ref<ZEraseRuntimeData> runtime) {
    _gameUI = ui;
    _runtimeData = std::move(runtime);
}

// PushCell, BombAreaPush and LinePush read this map and do nothing while it is null, so it has to
// be replaced whenever the board shows another map.
void ZPredefinedAnim::SetCurrentMap(Ref<ZEraseMap> map) {
    _eraseMap = std::move(map);
}

void ZPredefinedAnim::PlayAudio(const std::string& audioName) const {
    Send<GameEvents::PlaySound>(audioName, 1.0f, Action(), false);
}

void ZPredefinedAnim::IncreaseTargetDisplay(ZLvTarget target) const {
    Send<GameEvents::EraseIncreaseTargetDisplay>(target);
}

// Raises the number still to be collected, whereas IncreaseTargetDisplay raises the number already
// collected. GenSpreadSand uses this one because new sand adds to the work.
void ZPredefinedAnim::IncreaseTargetNeedDisplay(ZLvTarget target) const {
    Send<GameEvents::EraseIncreaseTargetNeedDisplay>(target);
}

void ZPredefinedAnim::IncreaseCurrencyDisplay(const Ref<ZEraseElement>& erase) const {
    Send<GameEvents::EraseFestivalCurrency>(erase);
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToCurrency(const Ref<ZEraseElement>& e) const {
    return nullptr;
}

// Decides between a flight to the HUD and an erase in place. Once the goal is shown as finished
// the answer turns false, so later pieces just vanish on the board. Without a HUD each piece with
// a flying target counts as needed.
bool ZPredefinedAnim::NeedFlyTarget(const Ref<ZEraseElement>& e) const {
    if (!e)
        return false;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    // Sand, spread sand and jam never fly: SandErase, SpreadSandErase and GenJam raise their
    // displayed counts on the spot.
    if (target == ZLvTarget::Null || target == ZLvTarget::SAND || target == ZLvTarget::SPREAD_SAND ||
        target == ZLvTarget::JAM)
        return false;
    return !_gameUI || !_gameUI->IsTargetDisplayFinished(target);
}

// A distance of 1200 units gives 0.75 s; 400 units would give 0.25 s and is raised to 0.6 s.
float ZPredefinedAnim::FlyTime(float distance) {
    return std::clamp(distance / FLY_SPEED, FLY_MIN_TIME, FLY_MAX_TIME);
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView) {
    return FlyToTarget(e, removeOldView, Vec3(0));
}

// Builds a sequence whose one step borrows a flying copy of the piece. The copy has its own tween,
// so the returned animation is over as soon as the copy has been launched and does not wait for
// the arrival. A caller that needs the arrival time has to add it itself.
Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos) {
    if (_isBot || !e || !_mapBoard)
        return nullptr;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    const ZCoordinate co = e->coordinate();
    const Vec3 goal = _gameUI ? _gameUI->GetTargetPosition(target) : Vec3(0);
    // Measured from the piece's cell and not from birthPos, so a flight that starts elsewhere
    // still takes the time that belongs to the cell.
    const float flyTime = FlyTime(glm::distance(_mapBoard->Coordinate2WordPos(co), goal));
    float divisor = PIECE_SIZE;
    std::string sound = "m_target_collect";
    if (target == ZLvTarget::PLANT)
        divisor = PLANT_SIZE;
    if (target == ZLvTarget::TOWEL) {
        divisor = TOWEL_SIZE;
        sound = "m_towel_arrive";
    }
    const float iconHeight = _gameUI ? _gameUI->GetTargetSize(target).y : PIECE_SIZE;
    // The flying copy is drawn inside the board and shares its scale, so the content scale is
    // divided out. An icon 64 high with a content scale of 0.5 gives 64 / (128 * 0.5) = 1, no
    // change in size. The lower limit of 0.0001 prevents a division by zero.
    const float endScale = iconHeight / (divisor * std::max(_mapBoard->contentScale(), 0.0001f));
    const bool towel = target == ZLvTarget::TOWEL;
    const auto begin = [this, e, target, goal, flyTime, endScale, birthPos, sound, towel,
                        removeOldView](SceneObject& fx) {
        // A birth position of exactly zero means none was given, and the copy stays at the cell
        // where FxWithDuration put it.
        if (birthPos != Vec3(0))
            fx.SetPosition(birthPos);
        if (const Handle<ZEraseFlyElement> fly = fx.GetComponentInChildren<ZEraseFlyElement>()) {
            // The look is taken from the piece here, before the release further down lets its
            // board view go.
            fly->SetElement(*e);
            fly->FlyUpWithDuration(flyTime, FLY_LIFT, _mapBoard.Get());
        }
        // The piece leaves the board at its own size and reaches the goal at the size of the goal's icon.
        fx.localScale = Vec3(1);
        fx.localRotation = Vec3(0);
        // Read after birthPos has been applied, so the curve begins where the copy really stands.
        const Vec3 start = fx.Position();
        // The control point lies at the start's x and the goal's y. The curve therefore leaves the
        // board vertically and swings sideways as it nears the goal.
        const Vec3 pull{start.x, goal.y, 0};
        // The tween may outlive the object it moves; the handle lets the step notice that and stop
        // touching it.
        Handle<SceneObject> carried(&fx);
        SequenceHandle flight = Tweens::NewSequence().SetTarget(&fx);
        flight.Append(Tweens::Value(0, 1, flyTime, {this, [carried, start, pull, goal, endScale, towel](float t) {
                                                        if (!carried)
                                                            return;
                                                        carried->SetPosition(
                                                            ZTweeningExtension::Bezier(start, pull, goal, t));
                                                        if (!towel) {
                                                            // Runs in a straight line from 1 to the end scale:
                                                            // with an end scale of 0.5 the copy is at 0.75 half
                                                            // way.
                                                            const float size = 1 + (endScale - 1) * t;
                                                            carried->localScale = {size, size, 1};
                                                        }
                                                    }}));
        // A towel ignores the computed end scale. It turns by 90 degrees and shrinks to 0.6
        // through tweens of its own, joined so that they run beside the curve; the step above
        // leaves its scale alone to avoid two writers.
        if (towel) {
            flight.Join(Tweens::Rotate(fx, {0, 0, TOWEL_TURN}, flyTime, TweenSpace::Local));
            flight.Join(Tweens::Scale(fx, Vec3(TOWEL_END_SCALE), flyTime));
        }
        // The HUD reaction, the sound and the raised count follow the movement, so the displayed
        // number changes when the piece arrives and not when the rules erased it.
        flight
            .AppendCallback({this,
                             [this, target] {
                                 if (_gameUI)
                                     _gameUI->PlayTargetCollect(target);
                             }})
            .AppendCallback({this, [this, sound] { PlayAudio(sound); }})
            .AppendCallback({this, [this, target] { IncreaseTargetDisplay(target); }});
        // The board view goes in the same step in which the copy appears, which keeps the piece
        // from showing twice or vanishing early. With false the caller has to release the view.
        if (removeOldView)
            ReleaseElementView(e);
    };
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback(
        {this, [this, co, flyTime, begin] { FxWithDuration("fx_fly_target", co, flyTime, 0, {this, begin}); }});
    return Wrap(sequence);
}

// Flies a named effect instead of a copy of the piece, along a higher arc and without any change
// in size. Distance and time are worked out when the sequence plays, not when it is built.
Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos,
                                             const std::string& fxName) {
    if (_isBot || !e || !_mapBoard)
        return nullptr;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    const ZCoordinate co = e->coordinate();
    const Vec3 goal = _gameUI ? _gameUI->GetTargetPosition(target) : Vec3(0);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback(
        {this, [this, e, target, co, goal, birthPos, fxName, removeOldView] {
             const float d = glm::distance(_mapBoard->Coordinate2WordPos(co), goal);
             // At 1500 units a second, 1800 units take 1.2 s; anything up to 1500 units takes 1 s
             // and anything from 2250 units takes 1.5 s.
             const float flyTime = std::clamp(d / FX_FLY_SPEED, FX_FLY_MIN_TIME, FX_FLY_MAX_TIME);
             const auto begin = [this, e, target, goal, d, flyTime, birthPos, removeOldView](SceneObject& fx) {
                 if (birthPos != Vec3(0))
                     fx.SetPosition(birthPos);
                 const Vec3 p = fx.Position();
                 // The control point sits midway in x and half the distance above the start. For a
                 // flight of 1000 units it is 500 units up, so the effect rises first and then
                 // bends towards the goal.
                 const Vec3 pull{(p.x + goal.x) / 2, p.y + d / 2, 0};
                 Handle<SceneObject> carried(&fx);
                 Tweens::NewSequence()
                     .SetTarget(&fx)
                     .Append(Tweens::Value(0, 1, flyTime - FX_FLY_EARLY,
                                           {this,
                                            [carried, p, pull, goal](float t) {
                                                if (carried)
                                                    carried->SetPosition(ZTweeningExtension::Bezier(p, pull, goal, t));
                                            }}))
                     .AppendCallback({this, [this, target] {
                                          PlayAudio("m_target_collect");
                                          IncreaseTargetDisplay(target);
                                      }});
                 if (removeOldView)
                     ReleaseElementView(e);
             };
             // Kept past the arrival, since the movement lasts 0.2 s less than flyTime and the
             // effect stays 2 s longer.
             FxWithDuration(fxName, co, flyTime + FX_FLY_LINGER, 0, {this, begin});
         }});
    return Wrap(sequence);
}

// Null without a board or a current grid; the pool is then asked for an effect without a parent
// from here.
SceneObject* ZPredefinedAnim::EffectRoot() const {
    if (!_mapBoard)
        return nullptr;
    const Handle<ZEraseMapGrid> grid = _mapBoard->currentMapGrid();
    return grid ? grid->effectRoot().Get() : nullptr;
}

// Runs one pooled effect from start to finish: wait for the delay, borrow, place at the cell, call
// onBegin, restart, wait for the duration, call onFinish, put back. The sequence is not returned,
// so it runs on its own beside whatever the caller builds. Position and scale are reset on each
// use but rotation is not; a begin step that turns its effect should set the full rotation.
void ZPredefinedAnim::FxWithDuration(const std::string& fxName, const ZCoordinate& co, float duration, float delay,
                                     FxStep onBegin, FxStep onFinish) {
    if (_isBot)
        return;
    // The object is not known until the delay has passed, so the two callbacks share this slot:
    // the first fills it and the last reads it. It stays null if the pool had nothing to give, and
    // both the finish step and the return are then skipped.
    auto shown = std::make_shared<Handle<SceneObject>>();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay)
        .AppendCallback({this,
                         [this, fxName, co, onBegin, shown] {
                             SceneObject* root = EffectRoot();
                             const Handle<SceneObject> fx = ZEraseElementPool::Instance()->GetFx(fxName, root);
                             *shown = fx;
                             if (!fx)
                                 return;
                             fx->SetActive(true);
                             const Vec2 at = ZEraseMapBoard::Coordinate2Pos(co);
                             fx->localPosition = {at.x, at.y, 0};
                             fx->localScale = Vec3(1);
                             // Runs after the default placement so that it can override position,
                             // scale and rotation, and before Restart so that particles and trails
                             // start from the final place.
                             if (onBegin) {
                                 // An exception here is logged and swallowed; otherwise it would
                                 // leave the callback before the effect is restarted.
                                 try {
                                     onBegin(*fx);
                                 } catch (const std::exception& error) {
                                     Log::Error(std::string("Effect ") + fxName + " failed to begin: " + error.what());
                                 }
                             }
                             Restart(*fx);
                         }})
        .AppendInterval(duration)
        .OnComplete({this, [fxName, onFinish, shown] {
                         // Tested again because the object may have been destroyed with its scene
                         // while the effect was running.
                         const Handle<SceneObject> fx = *shown;
                         if (fx && onFinish) {
                             try {
                                 onFinish(*fx);
                             } catch (const std::exception& error) {
                                 Log::Error(std::string("Effect ") + fxName + " failed to finish: " + error.what());
                             }
                         }
                         // Stands after the guarded finish step, so the object goes back to the
                         // pool even when that step threw.
                         if (fx)
                             ZEraseElementPool::Instance()->PutFx(fxName, fx);
                     }});
}

// The sequence has no target object, so killing an object's tweens does not cancel it. Callbacks
// have to check for themselves that what they use still exists.
void ZPredefinedAnim::TweenDelay(Action callback, float duration) const {
    Tweens::NewSequence().AppendInterval(duration).AppendCallback(std::move(callback));
}

Handle<ZEraseElementView> ZPredefinedAnim::CreateElementView(const Ref<ZEraseElement>& e) {
    // A piece that has already left its cell gets no view. Delayed callbacks rely on this: a piece
    // erased while its appearance was pending is not drawn afterwards.
    if (!e || _isBot || !e->isInCell() || !_mapBoard)
        return nullptr;
    const Handle<ZEraseElementView> view = _mapBoard->CreateElement(e);
    if (!view)
        return nullptr;
    view->SetVisiable(true);
    view->SetPosition(e->coordinate());
    return view;
}

// Can be called repeatedly: the first call releases the view and clears the link, and later ones
// find nothing to release. That matters because several animations of one piece may each end with
// a release.
void ZPredefinedAnim::ReleaseElementView(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return;
    if (const Handle<ZEraseElementView> view = e->view.As<ZEraseElementView>())
        view->Release();
    e->view = nullptr;
}

// Adds the common ending of an erase: shrink to nothing, then release. A piece without a view at
// this moment gets neither step, so the sequence keeps just what the caller put in before.
void ZPredefinedAnim::AppendCommonErase(const Ref<ZEraseElement>& e, const SequenceHandle& sequence) {
    const Handle<ZEraseElementView> view = e ? e->view.As<ZEraseElementView>() : nullptr;
    if (!view)
        return;
    // InBack swells the piece a little before it shrinks; an overshoot of 3 makes the swelling
    // stronger than the usual 1.7.
    sequence.Append(Tweens::Scale(*view->GetObject(), Vec3(0), SHRINK_TIME).SetEase(Ease::InBack, SHRINK_OVERSHOOT));
    sequence.AppendCallback({this, [this, e, view] {
                                 // A view that went back to the pool meanwhile must not come out at size 0.
                                 if (!e->view && view)
                                     view->GetObject()->localScale = Vec3(1);
                                 ReleaseElementView(e);
                             }});
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::EraseWithFx(const Ref<ZEraseElement>& e, const std::string& fxName,
                                                          float eraseDelay, const std::string& soundName) {
    if (!e || _isBot)
        return {};
    // The flight replaces the whole erase, so neither the named effect nor its sound is played,
    // and the flight itself releases the view.
    if (NeedFlyTarget(e))
        return {FlyToTarget(e, true)};
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    // The sound and the effect start together and the piece stays visible for eraseDelay beneath
    // them. The effect lasts 2 s by itself, so a short eraseDelay does not cut it off.
    sequence
        .AppendCallback({this,
                         [this, fxName, co, soundName] {
                             if (!soundName.empty())
                                 PlayAudio(soundName);
                             FxWithDuration(fxName, co, NAMED_FX_TIME, 0);
                         }})
        .AppendInterval(eraseDelay)
        .AppendCallback({this, [this, e] { ReleaseElementView(e); }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyWithFx(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement,
                                                           const std::string& fxName, float delay,
                                                           const std::string& soundName) {
    if (_isBot)
        return {};
    std::vector<Ref<IEraseAnim>> anims = SimpleModify(oldElement, newElement, delay);
    // Read while building, as the old piece may have no valid cell by the time the callback runs.
    // Without an old piece the invalid coordinate is passed on.
    const ZCoordinate co = oldElement ? oldElement->coordinate() : ZCoordinate::invalid;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, fxName, co, delay, soundName] {
                                 if (!soundName.empty())
                                     PlayAudio(soundName);
                                 FxWithDuration(fxName, co, NAMED_FX_TIME, delay);
                             }});
    anims.push_back(Wrap(sequence));
    return anims;
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SimpleModify(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement, float delay) {
    if (_isBot)
        return {};
    SequenceHandle sequence = Tweens::NewSequence();
    // The old view is released before the new one is made, in one callback, so no frame shows both
    // pieces or an empty cell.
    sequence.AppendInterval(delay).AppendCallback({this, [this, oldElement, newElement] {
                                                       ReleaseElementView(oldElement);
                                                       CreateElementView(newElement);
                                                   }});
    return {Wrap(sequence)};
}

// The player's own moves, and matched pieces merging into a new special

Ref<IEraseAnim> ZPredefinedAnim::Swap(const Ref<ZEraseElement>& e, bool isFrom, bool checkEnd) {
    // Moves a view to the cell its piece already has in the rules. The coordinate is read while
    // building, so the rules have to exchange the two pieces before this is called, once for each
    // of them.
    const Handle<ZEraseElementView> view = ViewOf(e);
    if (_isBot || !view)
        return nullptr;
    SceneObject& object = *view->GetObject();
    // Bounce, running tweens, scale and rotation are cleared first; otherwise a half finished hint
    // or landing would go on writing to the same object as the swap.
    view->EndBounce();
    // A hint still wiggling the piece gives way.
    Tweens::KillTarget(&object);
    object.localScale = Vec3(1);
    object.localRotation = Vec3(0);
    const float time = Secs(Seg().SWAP_SEG);
    // The player's piece dips to 0.8 and the other swells to 1.2 half way through, which gives the
    // impression of one passing above the other.
    const float peak = isFrom ? SWAP_FROM_PEAK : SWAP_OTHER_PEAK;
    // The other piece passes over the player's one.
    auto lifted = std::make_shared<std::vector<std::pair<Handle<Drawable>, SortingLayer>>>();
    // Remembers the layer of each part of the view so that it can be put back exactly. For the
    // player's own piece the list stays empty and both loops over it do nothing.
    if (!isFrom)
        for (const Handle<Drawable>& renderer : object.GetComponentsInChildren<Drawable>())
            lifted->emplace_back(renderer, renderer->sortingLayer);
    Handle<SceneObject> moved(&object);
    SequenceHandle sequence = Tweens::NewSequence().SetTarget(&object);
    sequence
        .AppendCallback({this,
                         [this, lifted] {
                             PlayAudio("m_exchange");
                             for (const auto& [renderer, layer] : *lifted)
                                 if (renderer)
                                     renderer->sortingLayer = SortingLayer::Effect;
                         }})
        .Append(ZTweeningExtension::DOLocalMove(object, ZEraseMapBoard::Coordinate2Pos(e->coordinate()), time))
        .Join(Tweens::NewSequence()
                  .Append(Tweens::Scale(object, {peak, peak, 1}, time / 2))
                  .Append(Tweens::Scale(object, Vec3(1), time / 2)))
        .AppendCallback({this, [lifted, moved] {
                             // Restores the remembered layers. Without this step the piece would
                             // stay in the effect layer, above the rest of the board.
                             for (const auto& [renderer, layer] : *lifted)
                                 if (renderer)
                                     renderer->sortingLayer = layer;
                             if (moved)
                                 moved->localScale = Vec3(1);
                         }});
    if (checkEnd)
        sequence.AppendCallback({this, [e, view] {
                                     // Uses the coordinate at the end of the movement, not the one
                                     // from the start: if the rules moved the piece again
                                     // meanwhile, the view snaps to its latest cell.
                                     if (view)
                                         view->SetPosition(e->coordinate());
                                 }});
    return Wrap(sequence);
}

// Starts the effect at once and returns null, so there is nothing for the caller to play or wait
// for.
Ref<IEraseAnim> ZPredefinedAnim::SwapEffect(const Ref<ZEraseElement>& e, bool horizontal) {
    if (_isBot || !e || !_mapBoard)
        return nullptr;
    const Handle<ZEraseElementView> view = ViewOf(e);
    const Vec3 cell = _mapBoard->Coordinate2WordPos(e->coordinate());
    const Vec3 shown = view ? view->GetObject()->Position() : cell;
    FxWithDuration("fx_cuowu", e->coordinate(), REFUSED_SWAP_TIME, 0,
                   {this, [horizontal, cell, shown](SceneObject& fx) {
                        fx.localRotation = {0, 0, horizontal ? 0.0f : QUARTER_TURN};
                        // Placed half way between the piece's cell and the spot where its view
                        // stands now. With the cell at x 0 and the view at x 128 it appears at 64.
                        // Without a view both points are the cell itself.
                        fx.SetPosition((cell + shown) / 2.0f);
                    }});
    return nullptr;
}

Ref<IEraseAnim> ZPredefinedAnim::SpecialSwapEffect(const ZCoordinate& from, const ZCoordinate& to) {
    if (_isBot)
        return nullptr;
    // Equal x means that the two cells lie above each other, and the effect is turned by 90
    // degrees to lie along that column.
    const bool column = from.x == to.x;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, to, column] {
                                 PlayAudio("m_combine_special");
                                 FxWithDuration("fx_ronghe", to, NAMED_FX_TIME, 0,
                                                {this, [to, column](SceneObject& fx) {
                                                     fx.localRotation = {0, 0, column ? QUARTER_TURN : 0.0f};
                                                     fx.localPosition = BoardPos(to);
                                                 }});
                             }});
    return Wrap(sequence);
}

// The wiggle is not handed back: it runs by itself and null is returned. It is bound to the view's
// object so that Swap can stop it with KillTarget as soon as the player moves the piece.
Ref<IEraseAnim> ZPredefinedAnim::Hint(const Ref<ZEraseElement>& e, bool canSwap) {
    const Handle<ZEraseElementView> view = ViewOf(e);
    if (_isBot || !view)
        return nullptr;
    SceneObject& object = *view->GetObject();
    SequenceHandle wiggle = Tweens::NewSequence().SetTarget(&object);
    if (canSwap) {
        // The swings get smaller, 1.2, 0.8, 1.1 and 0.9, before the piece settles at 1; the whole
        // pulse lasts 1.2 s.
        wiggle.Append(Tweens::Scale(object, Vec3(1.2f), 0.2f))
            .Append(Tweens::Scale(object, Vec3(0.8f), 0.2f).SetEase(Ease::InBack))
            .Append(Tweens::Scale(object, Vec3(1.1f), 0.2f))
            .Append(Tweens::Scale(object, Vec3(0.9f), 0.2f).SetEase(Ease::InBack))
            .Append(Tweens::Scale(object, Vec3(1), 0.4f).SetEase(Ease::OutBounce));
    } else {
        const auto rock = [&object](float degrees, float time) {
            return Tweens::Rotate(object, {0, 0, degrees}, time, TweenSpace::Local).SetEase(Ease::InSine);
        };
        // The outer moves cover 10 degrees in 0.15 s and the inner ones 20 degrees in 0.3 s, so
        // the average speed stays the same. The last one brings the piece back to upright after
        // 0.9 s.
        wiggle.Append(rock(-10, 0.15f)).Append(rock(10, 0.3f)).Append(rock(-10, 0.3f)).Append(rock(0, 0.15f));
    }
    return nullptr;
}

// Slides a matched piece into the cell where the special will appear, with a squash running beside
// the slide. Both act on the same view, one on its position and the other on its scale, so they do
// not disturb each other.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::CombieToSpecial(const Ref<ZEraseElement>& e, const ZCoordinate& to) {
    if (!e || _isBot)
        return {};
    std::vector<Ref<IEraseAnim>> anims;
    const float time = Secs(Seg().Combie_Special_Seg) - MERGE_SHORTEN;
    if (const Handle<ZEraseElementView> view = ViewOf(e)) {
        SceneObject& object = *view->GetObject();
        SequenceHandle slide = Tweens::NewSequence().SetTarget(&object);
        // The wait of 0.06 s comes on top of the slide time, and the squash uses it to stretch the
        // piece before it starts to move.
        slide.AppendInterval(MERGE_WAIT)
            .AppendCallback({this, [this] { PlayAudio("m_combine"); }})
            .Append(
                ZTweeningExtension::DOLocalMove(object, ZEraseMapBoard::Coordinate2Pos(to), time).SetEase(Ease::InSine))
            .AppendCallback({this, [this, e] { ReleaseElementView(e); }});
        anims.push_back(Wrap(slide));
        const ZCoordinate from = e->coordinate();
        const bool alongRow = from.x != to.x;
        const bool alongColumn = from.y != to.y;
        // Pieces in the same row or column are stretched along the direction of travel and then
        // flattened. A piece off both lines has no single direction and only slides. One already
        // in the target cell takes the column shape.
        if (!(alongRow && alongColumn)) {
            const Vec3 first = alongRow ? Vec3(1.1f, 0.8f, 1) : Vec3(0.8f, 1.1f, 1);
            const Vec3 second = alongRow ? Vec3(0.5f, 0.8f, 1) : Vec3(0.8f, 0.5f, 1);
            SequenceHandle squash = Tweens::NewSequence().SetTarget(&object);
            // The parts add up to the slide time: 0.06 + 0.1 + (time - 0.16). With a time of 0.4 s
            // the last part takes 0.24 s, and the lower limit of 0 covers times shorter than 0.16
            // s.
            squash.Append(Tweens::Scale(object, first, MERGE_WAIT))
                .AppendInterval(MERGE_HOLD)
                .Append(Tweens::Scale(object, second, std::max(time - MERGE_WAIT - MERGE_HOLD, 0.0f)));
            anims.push_back(Wrap(squash));
        }
    }
    // The flight leaves the view alone, because the slide above still needs it and releases it at
    // its end.
    if (NeedFlyTarget(e))
        anims.push_back(FlyToTarget(e, false));
    return anims;
}

// The piece stays for 0.15 s, shrinks for another 0.15 s and is then released. A flight to the
// goal may run beside that, again without taking the view.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::CombieErase(const Ref<ZEraseElement>& element) {
    if (!element || _isBot)
        return {};
    std::vector<Ref<IEraseAnim>> anims;
    if (const Handle<ZEraseElementView> view = ViewOf(element)) {
        SequenceHandle shrink = Tweens::NewSequence().SetTarget(view->GetObject());
        shrink.AppendInterval(MERGE_SHRINK)
            .Append(Tweens::Scale(*view->GetObject(), Vec3(0), MERGE_SHRINK))
            .AppendCallback({this, [this, element] { ReleaseElementView(element); }});
        anims.push_back(Wrap(shrink));
    }
    if (NeedFlyTarget(element))
        anims.push_back(FlyToTarget(element, false));
    return anims;
}

// Makes the special that grows out of a merge. Its view is created at once, but at scale 0, so it
// stays invisible until the growth starts even if the returned animation is played later.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::CombieTurn(const Ref<ZEraseElement>& element, float delay) {
    if (_isBot)
        return {};
    const Handle<ZEraseElementView> view = CreateElementView(element);
    if (!view)
        return {};
    SceneObject& object = *view->GetObject();
    object.localScale = Vec3(0);
    const ZCoordinate co = element->coordinate();
    SequenceHandle grow = Tweens::NewSequence().SetTarget(&object);
    // The burst covers the first 0.15 s in which the old pieces are still waiting to shrink. Wait
    // and growth add up to the merge time plus 0.1 s: for 0.4 s the growth takes 0.35 s and ends
    // at 0.5 s.
    grow.AppendCallback({this, [this, co] { FxWithDuration("fx_ronghe_A", co, NAMED_FX_TIME, 0); }})
        .AppendInterval(MERGE_SHRINK)
        .Append(Tweens::Scale(object, Vec3(1), Secs(Seg().Combie_Special_Seg) - MERGE_SHRINK + MERGE_GROW_EXTRA)
                    .SetEase(Ease::OutBack, MERGE_GROW_OVERSHOOT));
    return {Wrap(grow)};
}

// Pieces and blockers leaving the board

Ref<IEraseAnim> ZPredefinedAnim::NormalErase(const Ref<ZEraseElement>& e, float delay, bool isPatternMatch,
                                             int32_t combo) {
    if (!e || _isBot)
        return nullptr;
    // The sound belongs to the moment of the call, so it is neither delayed nor part of the
    // returned sequence. A coloured piece sounds here only as part of a match.
    if (isPatternMatch && e->group() == ZElementGroup::NORMAL)
        PlayAudio(ComboSound(combo));
    else if (e->group() == ZElementGroup::BULB)
        PlayAudio("m_bulb_disappear");
    else if (e->group() == ZElementGroup::COLLECTION)
        PlayAudio("m_drop_collect");
    // A piece that flies to its goal ignores the delay and shows no erase effect.
    if (NeedFlyTarget(e))
        return FlyToTarget(e, true);
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay).AppendCallback({this, [this, co] { FxWithDuration("fx_erase_A", co, 1, 0); }});
    AppendCommonErase(e, sequence);
    return Wrap(sequence);
}

// The combo is clamped to 1 to 7: combo 0 plays m_combo_1 and combo 12 plays m_combo_7.
std::string ZPredefinedAnim::ComboSound(int32_t combo) {
    return "m_combo_" + std::to_string(std::clamp(combo, 1, MAX_COMBO_SOUND));
}

Ref<IEraseAnim> ZPredefinedAnim::CoinErase(const Ref<ZEraseElement>& e, bool bonusMode) {
    if (!e || _isBot)
        return nullptr;
    // A coin taken once the level is won no longer goes to the goal: the success dialog counts it and flies it from
    // its cell.
    if (!bonusMode && NeedFlyTarget(e))
        return FlyToTarget(e, true);
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    // The event goes out when the sequence plays, with the view still in place, because the shrink
    // is appended after this step.
    sequence.AppendCallback({this, [this, co, e, bonusMode] {
                                 if (bonusMode)
                                     Send<GameEvents::EraseCoinExplore>(e);
                                 FxWithDuration("fx_erase_A", co, 1, 0);
                             }});
    AppendCommonErase(e, sequence);
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::NoEffectErase(const Ref<ZEraseElement>& e, bool immediate) {
    if (_isBot)
        return nullptr;
    SequenceHandle sequence = Tweens::NewSequence();
    // The immediate way lets the view disappear after 0.05 s without shrinking, and the other uses
    // the common shrink. A piece without a view leaves the second sequence empty.
    if (immediate)
        sequence.AppendInterval(IMMEDIATE_RELEASE).AppendCallback({this, [this, e] { ReleaseElementView(e); }});
    else
        AppendCommonErase(e, sequence);
    return Wrap(sequence);
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::StatueErase(const Ref<ZEraseElement>& e) {
    if (!e || _isBot)
        return {};
    std::vector<Ref<IEraseAnim>> anims;
    // The flying copy and the breaking stone run side by side. The flight does not release the
    // view, since the stone has to stay visible for 0.2 s beneath its effect.
    if (NeedFlyTarget(e))
        anims.push_back(FlyToTarget(e, false));
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, co] {
                             PlayAudio("m_gem_stone_break");
                             FxWithDuration("fx_obj_stone1", co, NAMED_FX_TIME, 0);
                         }})
        .AppendInterval(STONE_BREAK_TIME)
        .AppendCallback({this, [this, e] { ReleaseElementView(e); }});
    anims.push_back(Wrap(sequence));
    return anims;
}

Ref<IEraseAnim> ZPredefinedAnim::BreadCollect(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return nullptr;
    // The flying loaf is a stand-alone piece that borrows the source's cell, because the source
    // itself stays on the board and its own name would lead to another target.
    const Ref<ZEraseElement> bread = Loose(ZElementName::BREAD, e->coordinate());
    const ZCoordinate co = e->coordinate();
    auto loaf = std::make_shared<Handle<SceneObject>>();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, bread, co, loaf] {
                             PlayAudio("m_bread");
                             // Without a need for bread the loaf effect is skipped and only the
                             // sound is heard.
                             if (NeedFlyTarget(bread))
                                 FxWithDuration(
                                     "fx_bread", co, BREAD_TIME + BREAD_LINGER, 0,
                                     {this, [loaf](SceneObject& fx) { *loaf = fx.FindDescendant("fx_bread"); }});
                         }})
        .AppendInterval(BREAD_TIME)
        .AppendCallback({this, [this, bread, loaf] {
                             // Asked a second time since the goal may have been completed by other
                             // pieces during the 0.833 s of the effect.
                             if (!NeedFlyTarget(bread))
                                 return;
                             const Handle<SceneObject> from = *loaf;
                             // The effect is held 0.016 s longer than this wait, so its loaf can
                             // still be read here before the pool takes it back. A zero position
                             // falls back to the cell. The flight is made inside a callback, where
                             // nobody else would start it, so it is played right here.
                             if (const Ref<IEraseAnim> flight =
                                     FlyToTarget(bread, false, from ? from->Position() : Vec3(0)))
                                 flight->Play();
                         }});
    return Wrap(sequence);
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::RainBowErase(const Ref<ZEraseElement>& e, int32_t eraseColor,
                                                           bool erase) {
    const Handle<ZEraseRainbowCakeView> view = e ? e->view.As<ZEraseRainbowCakeView>() : nullptr;
    if (_isBot || !view)
        return {};
    // Clip and sound start with the call. The erase flag picks the variant for a cake that is used
    // up and also decides below whether its view is released.
    view->PlayAniamtion(erase ? "RainbowCake_anima_A" : "RainbowCake_anima");
    PlayAudio(erase ? "m_towel_box_collect" : "m_towel_collect");
    std::vector<Ref<IEraseAnim>> anims;
    const Ref<ZEraseElement> towel = Loose(ZElementName::TOWEL, e->coordinate());
    // The colour has to be set before the flight is built, because the flying copy takes its look
    // from this piece.
    towel->SetCommonValue(CommonIntKey::COLOR, eraseColor);
    if (NeedFlyTarget(towel))
        anims.push_back(FlyToTarget(towel, false, view->GetTowelPostion(eraseColor)));
    SequenceHandle sequence = Tweens::NewSequence();
    // After 0.04 s the cake plays the effect for this colour and refreshes its colours. The view
    // is tested again because it may have gone in the meantime.
    sequence.AppendInterval(CAKE_WAIT).AppendCallback({this, [view, eraseColor] {
                                                           if (!view)
                                                               return;
                                                           view->PlayFx(eraseColor);
                                                           view->UpdateColor(false);
                                                       }});
    if (erase)
        sequence.AppendInterval(USED_UP_TIME).AppendCallback({this, [this, e] { ReleaseElementView(e); }});
    anims.push_back(Wrap(sequence));
    return anims;
}

// Takes one plant off a dish. The dish's level tells which plant is next and therefore which cell
// the effect and the flight start from.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::DishErase(const Ref<ZEraseElement>& e, float delay) {
    const Handle<ZEraseDishView> view = e ? e->view.As<ZEraseDishView>() : nullptr;
    if (_isBot || !view)
        return {};
    const int32_t level = e->GetCommonValue(CommonIntKey::LEVEL);
    const ZCoordinate plantCell = Offset(e->coordinate(), DishOffset(level));
    const Ref<ZEraseElement> plant = Loose(ZElementName::PLANT, plantCell);
    std::vector<Ref<IEraseAnim>> anims;
    if (NeedFlyTarget(plant))
        anims.push_back(FlyToTarget(plant, false));
    // Children count from 0 and levels from 1, so level 3 hides child 2. This happens at the call,
    // before the returned animations are played.
    view->ActiveChild(level - 1, false);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, view, plantCell, level] {
                                 FxWithDuration("fx_dish", plantCell, NAMED_FX_TIME, 0);
                                 // From level 2 up the dish stays and just shakes with its own
                                 // clip. At level 1 the last plant leaves, and the block further
                                 // down plays the clip for the whole dish.
                                 if (level >= 2) {
                                     if (view)
                                         if (view->dish)
                                             PlayClip(view->dish->GetObject(), "fx_dish_A");
                                     PlayAudio("m_plant_1");
                                 } else {
                                     PlayAudio("m_plant_2");
                                 }
                             }});
    if (level <= 1)
        sequence
            .AppendCallback({this,
                             [view] {
                                 if (!view || !view->dish)
                                     return;
                                 // The empty dish moves to the effect layer for its last clip,
                                 // with order -1 to keep it behind effects of order 0 and above.
                                 // Its view is released 1.5 s later.
                                 view->dish->sortingLayer = SortingLayer::Effect;
                                 view->dish->sortingOrder = -1;
                                 PlayClip(view->dish->GetObject(), "fx_dish");
                             }})
            .AppendInterval(USED_UP_TIME)
            .AppendCallback({this, [this, e] { ReleaseElementView(e); }});
    anims.push_back(Wrap(sequence));
    return anims;
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SandErase(const Ref<ZEraseElement>& e) {
    if (!e || _isBot)
        return {};
    const ZCoordinate co = e->coordinate();
    // Chosen from the name now, as the effect depends on which layer of sand is being removed.
    const std::string fx = SandFx(e->name());
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, e, co, fx] {
                                 // Sand does not fly, so its count is raised here. The view is
                                 // released before the effect starts and the burst takes its place
                                 // in the same frame.
                                 IncreaseTargetDisplay(ZLvTarget::SAND);
                                 PlayAudio("m_ceramic");
                                 ReleaseElementView(e);
                                 FxWithDuration(fx, co, GROUND_FX_TIME, 0);
                             }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SpreadSandErase(const Ref<ZEraseElement>& e) {
    if (!e || _isBot)
        return {};
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, e, co] {
                                 // Counts on the spot like ordinary sand, since NeedFlyTarget
                                 // turns spread sand down as well. The effect runs on for 4 s
                                 // after the view has gone.
                                 IncreaseTargetDisplay(ZLvTarget::SPREAD_SAND);
                                 PlayAudio("m_cross_sand_clear");
                                 ReleaseElementView(e);
                                 FxWithDuration("FX_guojiang", co, GROUND_FX_TIME, 0);
                             }});
    return {Wrap(sequence)};
}

Ref<IEraseAnim> ZPredefinedAnim::BubbleErase(const Ref<ZEraseElement>& e) {
    if (!e || _isBot)
        return nullptr;
    // A bubble that is still needed flies and is counted on arrival. The way below raises the
    // count itself, so a single erase does not do both.
    if (NeedFlyTarget(e))
        return FlyToTarget(e, true);
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, e, co] {
                                 IncreaseTargetDisplay(ZLvTarget::BUBBLE);
                                 PlayAudio("m_bubble");
                                 ReleaseElementView(e);
                                 FxWithDuration("FX_BUBBLE", co, GROUND_FX_TIME, 0);
                             }});
    return Wrap(sequence);
}

// A piece turning into another

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyHanoi(const Ref<ZEraseElement>& oldElement,
                                                          const Ref<ZEraseElement>& newElement, float delay) {
    // This method and the six after it differ in effect and sound alone; ModifyWithFx does the
    // work. In all of them the sound comes at the start, while the views change after the delay.
    return ModifyWithFx(oldElement, newElement, "FX_HANOI1", delay, "m_hanno");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyCirrus(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "FX_CIRRUS2_3", delay, "m_window");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyBulb(const Ref<ZEraseElement>& oldElement,
                                                         const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "FX_BULB1", delay, "m_bulb_light");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyJelly(const Ref<ZEraseElement>& oldElement,
                                                          const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "Fx_ice_A", delay, "m_ice");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyIce(const Ref<ZEraseElement>& oldElement,
                                                        const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "FX_fengmi_A", delay, "m_honey");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyStone(const Ref<ZEraseElement>& oldElement,
                                                          const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "fx_obj_stone1", delay, "m_stone");
}

// Shares its effect with ModifyStone and is told apart by its sound.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyStatue(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement, float delay) {
    return ModifyWithFx(oldElement, newElement, "fx_obj_stone1", delay, "m_gem_stone_break");
}

// The order matters: the old view goes back before the new one is requested. The new piece gets a
// view only while it is in a cell, so the cell stays empty if it has already been erased.
void ZPredefinedAnim::SwapViews(const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement) {
    ReleaseElementView(oldElement);
    CreateElementView(newElement);
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ModifyBooster(const Ref<ZEraseElement>& oldElement,
                                                            const Ref<ZEraseElement>& newElement, float delay) {
    if (_isBot)
        return {};
    const ZCoordinate co = oldElement ? oldElement->coordinate() : ZCoordinate::invalid;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay)
        .AppendCallback({this,
                         [this, oldElement, newElement] {
                             PlayAudio("m_booster_put");
                             SwapViews(oldElement, newElement);
                             if (const Handle<ZEraseElementView> view = ViewOf(newElement)) {
                                 SceneObject& object = *view->GetObject();
                                 // Set to 0 in the same callback that creates the view; otherwise
                                 // the booster would flash at full size for a frame before it
                                 // grows.
                                 object.localScale = Vec3(0);
                                 // This growth runs on its own and is not appended to the
                                 // sequence, so the burst in the next callback starts together
                                 // with it and not 0.4 s later.
                                 Tweens::Scale(object, Vec3(1), BOOSTER_GROW_TIME)
                                     .SetEase(Ease::OutBack, BOOSTER_GROW_OVERSHOOT)
                                     .SetTarget(&object);
                             }
                         }})
        .AppendCallback({this, [this, co] { FxWithDuration("fx_shizi_baozha", co, NAMED_FX_TIME, 0); }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SandLevelDown(const Ref<ZEraseElement>& oldElement,
                                                            const Ref<ZEraseElement>& newElement, float delay) {
    if (_isBot || !oldElement)
        return {};
    const ZCoordinate co = oldElement->coordinate();
    // Named after the old piece, because the effect shows the layer that breaks and not the one
    // that remains.
    const std::string fx = SandFx(oldElement->name());
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, oldElement, newElement, co, fx] {
                                 PlayAudio("m_ceramic");
                                 FxWithDuration(fx, co, GROUND_FX_TIME, 0);
                                 SwapViews(oldElement, newElement);
                             }});
    return {Wrap(sequence)};
}

// Unlike ModifyWithFx, everything waits for the delay here, the sound included. The effect is
// placed at the new piece's cell and lasts 1 s.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ChangeWithFx(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement, float delay,
                                                           const std::string& fxName, const std::string& soundName) {
    if (_isBot)
        return {};
    const ZCoordinate co = newElement ? newElement->coordinate() : ZCoordinate::invalid;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay).AppendCallback({this, [this, oldElement, newElement, co, fxName, soundName] {
                                                       FxWithDuration(fxName, co, 1, 0);
                                                       PlayAudio(soundName);
                                                       SwapViews(oldElement, newElement);
                                                   }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::CollectionGenModify(const Ref<ZEraseElement>& oldElement,
                                                                  const Ref<ZEraseElement>& newElement, float delay) {
    return ChangeWithFx(oldElement, newElement, delay, "FX_collection_gen", "m_drop_basket");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::JamBagModify(const Ref<ZEraseElement>& oldElement,
                                                           const Ref<ZEraseElement>& newElement, float delay) {
    // Level 3 breaks with an effect of its own; the lower levels and a missing old piece share the
    // other one.
    const bool top = oldElement && oldElement->level() == TOP_LEVEL;
    return ChangeWithFx(oldElement, newElement, delay, top ? "FX_jam_bag3" : "FX_jam_bag2", "m_carpet_break");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::GiftBoxModify(const Ref<ZEraseElement>& oldElement,
                                                            const Ref<ZEraseElement>& newElement, float delay) {
    // Same choice as for the jam bag: the effect of level 3 for the first layer, the other for
    // anything else.
    const bool top = oldElement && oldElement->level() == TOP_LEVEL;
    return ChangeWithFx(oldElement, newElement, delay, top ? "FX_gift_C" : "FX_gift_B", "m_gift_box");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::JewelryBoxModify(const Ref<ZEraseElement>& oldElement,
                                                               const Ref<ZEraseElement>& newElement, float delay) {
    return ChangeWithFx(oldElement, newElement, delay, "FX_BULB1", "m_bulb_light");
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::MagicTurnElement(const Ref<ZEraseElement>& oldElement,
                                                               const Ref<ZEraseElement>& newElement, float delay) {
    if (_isBot)
        return {};
    // Happens at once and returns an empty list, so the caller has nothing to play and the new
    // piece stands on the board when this returns.
    PlayAudio("m_booster_put");
    SwapViews(oldElement, newElement);
    return {};
}

// At the end of a won level, sends a trail from the HUD's remaining moves or time to a piece and
// turns that piece into a special when the trail arrives.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::BonusModeTurnSpecial(const Ref<ZEraseElement>& oldElement,
                                                                   const Ref<ZEraseElement>& newElement, float delay) {
    if (_isBot || !newElement || !_mapBoard)
        return {};
    const bool timeMode = _runtimeData && _runtimeData->mode() == ZMapMode::TIME;
    // The label's position is in world space while the trail is moved in the board's local space,
    // so it is converted before the path is built.
    const Vec3 origin = _mapBoard->World2Local(_gameUI ? _gameUI->GetLimitLabelPosition(timeMode) : Vec3(0));
    const Vec3 end = BoardPos(newElement->coordinate());
    // The path bends through a point midway in x and at 70% of the height difference. From (0,
    // 1000) to (400, 0) that is (200, 300).
    const Vec3 handle{(origin.x + end.x) / 2, origin.y + (end.y - origin.y) * TRAIL_HANDLE_HEIGHT, 0};
    // 600 units take 0.5 s; from 1200 units on the flight takes 1 s.
    const float flight = std::min(glm::distance(origin, end) / TRAIL_SPEED, TRAIL_MAX_TIME);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay)
        .AppendCallback(
            {this,
             [this, origin, handle, end, flight] {
                 PlayAudio("m_steps_return");
                 // Borrowed directly and not through FxWithDuration, because the trail starts at a
                 // free position and not at a cell. It therefore has to be put back by hand below.
                 const Handle<SceneObject> trail =
                     ZEraseElementPool::Instance()->GetFx("FX_jiesuan_tuowei", EffectRoot());
                 if (!trail)
                     return;
                 trail->localPosition = origin;
                 if (const Handle<ParticleSystem> particles = trail->GetComponent<ParticleSystem>()) {
                     particles->Stop(false);
                     particles->Play(false);
                 }
                 trail->SetActive(true);
                 // A separate sequence that lasts 5 s longer than the flight, so the tail can fade
                 // before the object returns to the pool. The outer sequence does not wait for it
                 // and goes on after the flight alone.
                 Tweens::NewSequence()
                     .SetTarget(trail.Get())
                     .Append(Tweens::Path(*trail, {handle, end}, flight, PathShape::CatmullRom, TweenSpace::Local))
                     .AppendInterval(TRAIL_LINGER)
                     .OnComplete({this, [trail] {
                                      if (trail)
                                          ZEraseElementPool::Instance()->PutFx("FX_jiesuan_tuowei", trail);
                                  }});
             }})
        .AppendInterval(flight)
        .AppendCallback({this, [this, oldElement, newElement, end] {
                             PlayAudio("m_booster_put");
                             if (const Handle<SceneObject> burst =
                                     ZEraseElementPool::Instance()->GetFx("fx_shizi_baozha", EffectRoot())) {
                                 burst->localPosition = end;
                                 Restart(*burst);
                                 // The pool gets the burst back 2 s later. The handle is tested
                                 // because the object may have been destroyed by then.
                                 TweenDelay({this,
                                             [burst] {
                                                 if (burst)
                                                     ZEraseElementPool::Instance()->PutFx("fx_shizi_baozha", burst);
                                             }},
                                            NAMED_FX_TIME);
                             }
                             // The exchange waits for the trail to arrive, so the old piece stays
                             // visible throughout the flight.
                             SwapViews(oldElement, newElement);
                         }});
    return {Wrap(sequence)};
}

// Pieces that appear

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SimpleGen(const Ref<ZEraseElement>& e, float delay) {
    if (_isBot)
        return {};
    const Handle<ZEraseElementView> view = CreateElementView(e);
    // Without a delay the view is already in place and visible, and an empty list tells the caller
    // that there is nothing to play.
    if (!view || delay <= AT_ONCE)
        return {};
    // The view is made early and hidden, so that other code can already find it on the piece. It
    // is shown after the delay only if the piece is still in its cell.
    view->SetVisiable(false);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendInterval(delay).AppendCallback({this, [e, view] {
                                                       if (e->isInCell() && view)
                                                           view->SetVisiable(true);
                                                   }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::GenJam(const Ref<ZEraseElement>& e, float delay) {
    if (_isBot || !e)
        return {};
    // The effect lasts for the whole configured time and the jam appears at 75% of it: with 1 s
    // the view comes at 0.75 s, hidden beneath the end of the effect.
    const float time = Secs(Seg().JAM_GEN_SEG);
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, co, time] {
                             IncreaseTargetDisplay(ZLvTarget::JAM);
                             PlayAudio("m_carpet");
                             FxWithDuration("fx_jam", co, time, 0);
                         }})
        .AppendInterval(JAM_SHOW_AT * time)
        .AppendCallback({this, [this, e] { CreateElementView(e); }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::GenSpreadSand(const Ref<ZEraseElement>& e, float delay) {
    if (_isBot || !e)
        return {};
    const float time = Secs(Seg().SPREAD_GEN_SEG);
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, e, co, time] {
                                 // New sand makes the goal larger, so the needed count rises while
                                 // the collected one stays. The view appears together with the
                                 // effect, unlike the jam above.
                                 IncreaseTargetNeedDisplay(ZLvTarget::SPREAD_SAND);
                                 PlayAudio("m_cross_sand_grow");
                                 FxWithDuration("fx_spread_sand", co, time, 0);
                                 CreateElementView(e);
                             }});
    return {Wrap(sequence)};
}

Ref<IEraseAnim> ZPredefinedAnim::DropGen(const Ref<ZEraseElement>& e, bool specialDrop) {
    // A piece that already has a view is left alone, so calling this twice for one piece does not
    // draw it twice.
    if (_isBot || !e || e->view || !e->isInCell() || !_mapBoard)
        return nullptr;
    // Uses the board directly and, unlike CreateElementView, neither shows the view nor places it
    // at the cell here.
    _mapBoard->CreateElement(e);
    if (specialDrop)
        PlayClip(_mapBoard->GetSpecialCreator(e->coordinate()).Get(), "SpecialCreator_anima");
    return nullptr;
}

// Grows and fades in a piece whose view already exists. Scale and alpha are set to 0 at the call,
// so the piece is invisible during the delay as well.
Ref<IEraseAnim> ZPredefinedAnim::Appearance(const Ref<ZEraseElement>& e, float delay) {
    const Handle<ZEraseElementView> view = ViewOf(e);
    if (_isBot || !view)
        return nullptr;
    SceneObject& object = *view->GetObject();
    object.localScale = Vec3(0);
    SequenceHandle sequence = Tweens::NewSequence().SetTarget(&object);
    sequence.Append(Tweens::Scale(object, Vec3(1), APPEAR_TIME).SetEase(Ease::OutBack, APPEAR_OVERSHOOT));
    for (const Handle<SpriteRenderer>& sprite : object.GetComponentsInChildren<SpriteRenderer>()) {
        // Each sprite's own colour is remembered and used as the end of its fade, so half
        // transparent or tinted sprites come back as they were and not as plain white.
        const Color own = sprite->GetColor();
        sprite->SetColor(own.WithAlpha(0));
        sequence.Join(Tweens::Colour(*sprite, own, APPEAR_TIME));
    }
    sequence.SetDelay(delay);
    return Wrap(sequence);
}

// Acts at once and returns null. The effect and the sound come for any piece; the number is
// refreshed only if the view is an energy bomb's.
Ref<IEraseAnim> ZPredefinedAnim::IncreaseEnergy(const Ref<ZEraseElement>& e, float delay) {
    if (_isBot || !e)
        return nullptr;
    FxWithDuration("fx_dj_dingshi_A", e->coordinate(), 1, 0);
    PlayAudio("m_energy_num");
    if (const Handle<ZEraseEnergyBombView> view = e->view.As<ZEraseEnergyBombView>())
        view->EnergyChanged();
    return nullptr;
}

// Involves two places: the piece e plays its clip, while the ice effect appears at the cell co.
// Nothing is returned to wait for.
Ref<IEraseAnim> ZPredefinedAnim::Iceberg(const Ref<ZEraseElement>& e, const ZCoordinate& co) {
    if (_isBot || !e)
        return nullptr;
    if (const Handle<ZEraseElementView> view = ViewOf(e))
        PlayClip(view->GetObject(), "fx_ice_berg");
    PlayAudio("m_ice_make");
    FxWithDuration("FX_ice_berg", co, NAMED_FX_TIME, 0);
    return nullptr;
}

// Special pieces and their combinations

Ref<IEraseAnim> ZPredefinedAnim::RocketLineH(const ZCoordinate& center, const ZCoordinate& leftEnd,
                                             const ZCoordinate& rightEnd, float delay, int32_t color) {
    // Sends two rockets from the centre to the ends of a row. Each gets a time in proportion to
    // its distance, so both fly at the same speed: with the centre at x 4 and ends at 0 and 6, the
    // left one takes 4 gaps and the right one 2.
    const float gap = Secs(Seg().LINE_ERASE_GAP_SEG);
    const float timeLeft = gap * static_cast<float>(center.x - leftEnd.x);
    const float timeRight = gap * static_cast<float>(rightEnd.x - center.x);
    const Handle<ZEraseMapGrid> grid = _mapBoard ? _mapBoard->currentMapGrid() : nullptr;
    // Without a grid the width is 0, which suppresses the burst at the right end.
    const int32_t width = grid ? grid->width() : 0;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, center, leftEnd, rightEnd, delay, color, timeLeft, timeRight, width] {
                             const std::string rocket = ZEraseDefine::GetRocketFxByColor(color);
                             // The rockets start one cell beside the centre, as the centre is
                             // where the special itself goes off.
                             Rocket(rocket, {center.x - 1, center.y}, leftEnd, HALF_TURN, delay, timeLeft);
                             // An end may lie just outside the board so that the rocket flies off
                             // it. At x -1 there is no burst; at x 0 it marks the last cell hit.
                             if (leftEnd.x >= 0)
                                 FxWithDuration("fx_dj_daodan_b", leftEnd, 1, timeLeft);
                             Rocket(rocket, {center.x + 1, center.y}, rightEnd, 0, delay, timeRight);
                             if (rightEnd.x < width)
                                 FxWithDuration("fx_dj_daodan_b", rightEnd, 1, timeRight);
                         }})
        .AppendInterval(delay)
        .AppendCallback({this, [this] { PlayAudio("m_line_erase"); }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::RocketLineV(const ZCoordinate& center, const ZCoordinate& upEnd,
                                             const ZCoordinate& downEnd, float delay, int32_t color) {
    // The column version of RocketLineH. The y axis points up, so the upper end has the larger y:
    // with the centre at 3 and the upper end at 8, the upward rocket takes 5 gaps.
    const float gap = Secs(Seg().LINE_ERASE_GAP_SEG);
    const float timeUp = gap * static_cast<float>(upEnd.y - center.y);
    const float timeDown = gap * static_cast<float>(center.y - downEnd.y);
    const Handle<ZEraseMapGrid> grid = _mapBoard ? _mapBoard->currentMapGrid() : nullptr;
    const int32_t height = grid ? grid->height() : 0;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, center, upEnd, downEnd, delay, color, timeUp, timeDown, height] {
                             const std::string rocket = ZEraseDefine::GetRocketFxByColor(color);
                             Rocket(rocket, {center.x, center.y + 1}, upEnd, QUARTER_TURN, delay, timeUp);
                             // The upper end counts as on the board below the height and the lower
                             // end from 0 up; rockets that leave the board get no burst.
                             if (upEnd.y < height)
                                 FxWithDuration("fx_dj_daodan_b", upEnd, 1, timeUp);
                             Rocket(rocket, {center.x, center.y - 1}, downEnd, -QUARTER_TURN, delay, timeDown);
                             if (downEnd.y >= 0)
                                 FxWithDuration("fx_dj_daodan_b", downEnd, 1, timeDown);
                         }})
        .AppendInterval(delay)
        .AppendCallback({this, [this] { PlayAudio("m_line_erase"); }});
    return Wrap(sequence);
}

void ZPredefinedAnim::Rocket(const std::string& fxName, const ZCoordinate& from, const ZCoordinate& to, float heading,
                             float delay, float flight) {
    const Vec2 end = ZEraseMapBoard::Coordinate2Pos(to);
    // The effect is shown at once but starts to move after the delay. It has to be kept for delay,
    // flight and the removal time together, or it would return to the pool in the middle of its
    // flight.
    FxWithDuration(fxName, from, delay + flight + Seg().LINE_ERASE_EFFECT_REMOVE_DELAY, 0,
                   {this, [heading, end, delay, flight](SceneObject& fx) {
                        fx.localRotation = {0, 0, heading};
                        ZTweeningExtension::DOLocalMove(fx, end, flight).SetDelay(delay).SetTarget(&fx);
                    }});
}

// Returns two animations to play together: the start, with release and pushes, and the rockets.
// The pushes are launched inside the first one's callback, so they begin when it plays and not
// when it is built.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::LineHErase(const Ref<ZEraseElement>& e, const ZCoordinate& leftEnd,
                                                         const ZCoordinate& rightEnd, int32_t color, bool removeView,
                                                         bool hasBomb, const std::string& fxName) {
    if (_isBot || !e)
        return {};
    const ZCoordinate co = e->coordinate();
    SequenceHandle start = Tweens::NewSequence();
    start.AppendCallback({this, [this, e, co, leftEnd, rightEnd, removeView, hasBomb, fxName] {
                              LineStart(e, co, removeView, hasBomb, fxName, 0);
                              const ZSegmentConfig& seg = Seg();
                              // The left push includes the centre cell and the right one skips it,
                              // so the centre is pushed once and not from both sides.
                              LinePush(co, ZDirection::LEFT, co.x - leftEnd.x, seg.PUSH_LINE_SPEED, seg.PUSH_LINE_AREA,
                                       static_cast<float>(seg.PUSH_LINE_FORCE), seg.PUSH_LINE_DELAY, true);
                              LinePush(co, ZDirection::RIGHT, rightEnd.x - co.x, seg.PUSH_LINE_SPEED,
                                       seg.PUSH_LINE_AREA, static_cast<float>(seg.PUSH_LINE_FORCE), seg.PUSH_LINE_DELAY,
                                       false);
                          }});
    return {Wrap(start), RocketLineH(co, leftEnd, rightEnd, Secs(Seg().LINE_ERASE_WAIT_SEG), color)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::LineVErase(const Ref<ZEraseElement>& e, const ZCoordinate& upEnd,
                                                         const ZCoordinate& downEnd, int32_t color, bool removeView,
                                                         bool hasBomb, const std::string& fxName) {
    if (_isBot || !e)
        return {};
    const ZCoordinate co = e->coordinate();
    SequenceHandle start = Tweens::NewSequence();
    start.AppendCallback({this, [this, e, co, upEnd, downEnd, removeView, hasBomb, fxName] {
                              // Turned by -90 degrees to lie along the column, while the row
                              // version passes 0.
                              LineStart(e, co, removeView, hasBomb, fxName, -QUARTER_TURN);
                              const ZSegmentConfig& seg = Seg();
                              // As in a row, just one of the two directions includes the centre.
                              LinePush(co, ZDirection::TOP, upEnd.y - co.y, seg.PUSH_LINE_SPEED, seg.PUSH_LINE_AREA,
                                       static_cast<float>(seg.PUSH_LINE_FORCE), seg.PUSH_LINE_DELAY, true);
                              LinePush(co, ZDirection::BOTTOM, co.y - downEnd.y, seg.PUSH_LINE_SPEED,
                                       seg.PUSH_LINE_AREA, static_cast<float>(seg.PUSH_LINE_FORCE), seg.PUSH_LINE_DELAY,
                                       false);
                          }});
    return {Wrap(start), RocketLineV(co, upEnd, downEnd, Secs(Seg().LINE_ERASE_WAIT_SEG), color)};
}

void ZPredefinedAnim::LineStart(const Ref<ZEraseElement>& e, const ZCoordinate& co, bool removeView, bool hasBomb,
                                const std::string& fxName, float rotation) {
    // Without a bomb no effect is shown and the view, if it is to go, goes at once. With one, the
    // release moves into the effect's begin step, so that the piece disappears as the effect
    // appears.
    if (!hasBomb) {
        if (removeView)
            ReleaseElementView(e);
        return;
    }
    FxWithDuration(fxName, co, GROUND_FX_TIME, 0, {this, [this, e, removeView, rotation](SceneObject& fx) {
                                                       if (removeView)
                                                           ReleaseElementView(e);
                                                       fx.localRotation = {0, 0, rotation};
                                                   }});
}

// Combines a row and a column from the cell of ef; the other piece only has its view released. The
// three returned animations are meant to start together.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::LineCross(const Ref<ZEraseElement>& ef, const Ref<ZEraseElement>& et,
                                                        const ZCoordinate& leftEnd, const ZCoordinate& rightEnd,
                                                        const ZCoordinate& upEnd, const ZCoordinate& downEnd) {
    if (_isBot || !ef)
        return {};
    const ZCoordinate co = ef->coordinate();
    SequenceHandle start = Tweens::NewSequence();
    start.AppendCallback({this, [this, ef, et, co, leftEnd, rightEnd, upEnd, downEnd] {
                              FxWithDuration("fx_dj_daodan_b", co, GROUND_FX_TIME, 0,
                                             {this, [this, ef, et](SceneObject&) {
                                                  ReleaseElementView(ef);
                                                  ReleaseElementView(et);
                                              }});
                              const ZSegmentConfig& seg = Seg();
                              const auto push = [&](ZDirection dir, int32_t len, bool includeStart) {
                                  LinePush(co, dir, len, seg.PUSH_LINE_SPEED, seg.PUSH_LINE_AREA,
                                           static_cast<float>(seg.PUSH_LINE_FORCE), seg.PUSH_LINE_DELAY, includeStart);
                              };
                              // Left and top both include the centre, one for the row and one for
                              // the column.
                              push(ZDirection::LEFT, co.x - leftEnd.x, true);
                              push(ZDirection::RIGHT, rightEnd.x - co.x, false);
                              push(ZDirection::TOP, upEnd.y - co.y, true);
                              push(ZDirection::BOTTOM, co.y - downEnd.y, false);
                          }});
    // Both rocket pairs get the same wait, so row and column fire together.
    const float wait = Secs(Seg().LINE_ERASE_WAIT_SEG);
    return {Wrap(start), RocketLineH(co, leftEnd, rightEnd, wait, PLAIN_ROCKET),
            RocketLineV(co, upEnd, downEnd, wait, PLAIN_ROCKET)};
}

// Fires three rows around the centre and then three columns. In edges the first index picks the
// side, 0 left, 1 right, 2 bottom and 3 top, and the second picks one of the three neighbouring
// lines.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::ThreeLineErase(const Ref<ZEraseElement>& center,
                                                             const Ref<ZEraseElement>& other,
                                                             const std::array<std::array<int32_t, 3>, 4>& edges) {
    if (_isBot || !center)
        return {};
    const ZCoordinate c = center->coordinate();
    const float wait = Secs(Seg().LINE_ERASE_THREE_WAIT_SEG);
    const float interval = Secs(Seg().LINE_ERASE_THERR_INTERVAL);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, c] { FxWithDuration("FX_QY_heng_bao", c, NAMED_FX_TIME, 0); }})
        .AppendCallback({this,
                         [this, c, edges, wait] {
                             for (int32_t k = 0; k < 3; ++k) {
                                 // k runs from 0 to 2, so a centre at y 5 gives the rows 4, 5 and
                                 // 6.
                                 const int32_t y = c.y + k - 1;
                                 // Built inside a callback and so not part of any returned list;
                                 // without Play the rockets would not start.
                                 RocketLineH({c.x, y}, {edges[0][k], y}, {edges[1][k], y}, wait, PLAIN_ROCKET)->Play();
                             }
                         }})
        .AppendInterval(wait)
        .AppendCallback({this,
                         [this, center, other] {
                             // The two swapped pieces stay until the rockets of the rows set off
                             // and are gone before the columns begin.
                             ReleaseElementView(center);
                             ReleaseElementView(other);
                         }})
        .AppendInterval(interval)
        .AppendCallback({this, [this, c] { FxWithDuration("FX_QY_heng_bao", c, NAMED_FX_TIME, 0); }})
        .AppendCallback({this, [this, c, edges, wait] {
                             for (int32_t k = 0; k < 3; ++k) {
                                 const int32_t x = c.x + k - 1;
                                 // The upper end is passed first, which is why index 3 comes
                                 // before index 2.
                                 RocketLineV({x, c.y}, {x, edges[3][k]}, {x, edges[2][k]}, wait, PLAIN_ROCKET)->Play();
                             }
                         }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::BomnErase(const Ref<ZEraseElement>& e) {
    if (!e || _isBot)
        return {};
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, co] {
                                 PlayAudio("m_double_bomb");
                                 FxWithDuration("Fx_baozha", co, NAMED_FX_TIME, 0);
                                 const ZSegmentConfig& seg = Seg();
                                 // The push starts with the explosion. Its strength and delay for
                                 // each cell are worked out in BombAreaPush, and 0 means no extra
                                 // wait.
                                 BombAreaPush(co, seg.PUSH_BOMB_AREA, static_cast<float>(seg.PUSH_BOMB_FORCE),
                                              seg.PUSH_BOMB_SPEED, 0);
                             }});
    // Appended after the callback, so the bomb shrinks for 0.25 s while its explosion already
    // plays.
    AppendCommonErase(e, sequence);
    return {Wrap(sequence)};
}

Ref<IEraseAnim> ZPredefinedAnim::SmallCrossErase(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return nullptr;
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    // Shows just the sound and the effect. The view is not released here, so the caller has to do
    // that where the piece is to go.
    sequence.AppendCallback({this, [this, co] {
                                 PlayAudio("m_cross_1");
                                 FxWithDuration("fx_shizi_A", co, GROUND_FX_TIME, 0);
                             }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::SquareErase(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return nullptr;
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    // The effect of SmallCrossErase without the sound; again the view is left alone.
    sequence.AppendCallback({this, [this, co] { FxWithDuration("fx_shizi_A", co, GROUND_FX_TIME, 0); }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::Square3x3Erase(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return nullptr;
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, co] {
                                 FxWithDuration("fx_shizi_C", co, GROUND_FX_TIME, 0);
                                 const ZSegmentConfig& seg = Seg();
                                 // Uses an area and a force of its own but shares the speed of the
                                 // bomb's wave. The view is not touched.
                                 BombAreaPush(co, seg.PUSH_3x3SQUARE_AREA, static_cast<float>(seg.PUSH_3x3SQUARE_FORCE),
                                              seg.PUSH_BOMB_SPEED, 0);
                             }});
    return Wrap(sequence);
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::SuperBombErase(const Ref<ZEraseElement>& center,
                                                             const Ref<ZEraseElement>& another) {
    if (_isBot || !center)
        return {};
    const ZCoordinate co = center->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, center, another, co] {
                             // Both views go at the start, as the large effect takes over their
                             // place at once.
                             ReleaseElementView(center);
                             ReleaseElementView(another);
                             FxWithDuration("FX_baozha_C", co, GROUND_FX_TIME, 0);
                             const ZSegmentConfig& seg = Seg();
                             // A wider area than a single bomb with the same force and speed, and
                             // an additional wait before the first cell is pushed.
                             BombAreaPush(co, seg.PUSH_DOUBLE_BOMB_AREA, static_cast<float>(seg.PUSH_BOMB_FORCE),
                                          seg.PUSH_BOMB_SPEED, seg.PUSH_DOUBLE_BOMB_WAIT);
                         }})
        .AppendInterval(SUPER_BOMB_SOUND_AT)
        .AppendCallback({this, [this] { PlayAudio("m_double_bomb"); }});
    return {Wrap(sequence)};
}

// Sends a ray from the centre to each target. The two lists of ticks run parallel to the targets:
// when a ray leaves and how long it flies. duration is the length of the whole show, after which
// the magic piece's view is released.
std::vector<Ref<IEraseAnim>> ZPredefinedAnim::MagicErase(const Ref<ZEraseElement>& center,
                                                         const Ref<ZEraseElement>& magic,
                                                         const std::vector<ZCoordinate>& targets,
                                                         const std::vector<uint32_t>& delayTimes,
                                                         const std::vector<uint32_t>& rayTimes, uint32_t duration) {
    if (_isBot || !center)
        return {};
    // With nothing to hit, the view is released immediately and no animation is returned.
    if (targets.empty()) {
        ReleaseElementView(magic);
        return {};
    }
    const ZCoordinate co = center->coordinate();
    const float whole = Secs(duration);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, co, whole] { FxWithDuration("fx_ts_B", co, whole, 0); }})
        .AppendCallback({this,
                         [this, co, whole, targets, delayTimes, rayTimes] {
                             PlayAudio("m_color_erase");
                             for (size_t i = 0; i < targets.size(); ++i) {
                                 // Lists shorter than the targets are allowed; a missing entry
                                 // counts as 0, so that ray leaves at once or arrives at once.
                                 const float start = i < delayTimes.size() ? Secs(delayTimes[i]) : 0;
                                 const float ray = i < rayTimes.size() ? Secs(rayTimes[i]) : 0;
                                 const Vec2 end = ZEraseMapBoard::Coordinate2Pos(targets[i]);
                                 // The trail is held 1 s longer than it flies. With a start of 0.5
                                 // s and a ray of 0.3 s it leaves at 0.5, arrives at 0.8 and is
                                 // put back at 1.8 s.
                                 FxWithDuration("FX_ts_tuowei", co, ray + 1, start,
                                                {this, [end, ray](SceneObject& fx) {
                                                     ZTweeningExtension::DOLocalMove(fx, end, ray).SetTarget(&fx);
                                                 }});
                                 // Marks the target from the ray's arrival to the end of the show.
                                 // In a show of 2 s, the ray that arrives at 0.8 s leaves 1.2 s
                                 // for it. All marks end together, and the closing effect follows
                                 // at that moment.
                                 FxWithDuration("FX_ts_A", targets[i], std::max(whole - start - ray, 0.0f),
                                                start + ray);
                                 FxWithDuration("FX_ts_D", targets[i], 1, whole);
                             }
                         }})
        .AppendInterval(whole)
        .AppendCallback({this, [this, magic] { ReleaseElementView(magic); }});
    return {Wrap(sequence)};
}

std::vector<Ref<IEraseAnim>> ZPredefinedAnim::FullScreenErase(const Ref<ZEraseElement>& from,
                                                              const Ref<ZEraseElement>& to) {
    if (_isBot || !from)
        return {};
    const ZCoordinate co = from->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
    // Both views stay visible during the configured delay while the effect builds up, and are then
    // released together.
    sequence
        .AppendCallback({this,
                         [this, co] {
                             PlayAudio("m_color_color");
                             FxWithDuration("FX_ts_C", co, NAMED_FX_TIME, 0);
                         }})
        .AppendInterval(Secs(Seg().FULLSCREEN_DELAY))
        .AppendCallback({this, [this, from, to] {
                             ReleaseElementView(from);
                             ReleaseElementView(to);
                         }});
    return {Wrap(sequence)};
}

// Flights across the board

ZCoordinate ZPredefinedAnim::DishCorner(const ZEraseMap& map, ZCoordinate co) const {
    // Corrects a flight's target. A dish covers several cells, so a plane aimed at it goes to the
    // cell of the plant that is due next; other cells and the invalid coordinate come back
    // unchanged.
    if (co == ZCoordinate::invalid)
        return co;
    const Ref<ZEraseElement> dish = map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!dish || dish->group() != ZElementGroup::DISH)
        return co;
    // Counted from the dish's own coordinate and not from the cell that was passed in: at level 4
    // that is the cell one above it.
    return Offset(dish->coordinate(), DishOffset(dish->GetCommonValue(CommonIntKey::LEVEL)));
}

// Works out a loop of short steps that bends until it faces the target, adds a straight leg to the
// end and lets the object fly along it. With local set, start and end are in the parent's space,
// otherwise in world space. The plane part has to have its starting angle before the call, because
// the first heading is read from it.
void ZPredefinedAnim::PlanePath(SceneObject& fx, Vec3 start, Vec3 end, float duration, bool local, bool clockwise) {
    const Handle<ZErasePlaneElement> plane = fx.GetComponentInChildren<ZErasePlaneElement>();
    if (plane)
        plane->SetShadow(duration);
    const Handle<SceneObject> main = plane ? plane->main : nullptr;
    // The loop is worked out on the heading alone; the object itself stays at the start.
    float heading = main ? main->localRotation.z : 0;
    const float turn = clockwise ? -1.0f : 1.0f;
    std::vector<Vec3> points;
    points.reserve(PLANE_MAX_STEPS + 2);
    Vec3 at = start;
    float angle = PLANE_FIRST_TURN;
    // Each round makes a step along the heading, stores the point, checks whether the loop may end
    // and then turns a little further. The loop has no condition of its own and relies on the step
    // limit inside to finish.
    for (int step = 0;; ++step) {
        const Vec2 forward{std::cos(glm::radians(heading)), std::sin(glm::radians(heading))};
        at += Vec3(forward * PLANE_STEP, 0);
        points.push_back(at);
        // Not checked before the 48th point. By then the heading has turned 47 times, by about 150
        // degrees in all, so even a target straight ahead gets a visible loop.
        if (step >= PLANE_MIN_STEPS - 1) {
            const Vec2 towards = Vec2(end) - Vec2(at);
            const float length = glm::length(towards);
            // Ends when the heading points at the target to within about 20 degrees, or at the
            // 181st point at the latest. The length is tested first to avoid dividing by zero when
            // the step lands exactly on the target.
            if (step >= PLANE_MAX_STEPS - 1 || (length > 0 && glm::dot(towards / length, forward) > PLANE_AIM))
                break;
        }
        angle += PLANE_TURN_GROWTH;
        heading += turn * std::min(PLANE_MAX_TURN, angle);
    }
    // The final leg is one straight line, however long. Since the heading is already close to it,
    // the bend into this leg is small when the loop ended by aim.
    points.push_back(end);
    if (local)
        fx.localPosition = start;
    else
        fx.SetPosition(start);
    // Shared with the update callback, which compares each new place with the one of the update
    // before.
    auto last = std::make_shared<Vec3>(main ? main->Position() : fx.Position());
    Handle<SceneObject> flying(&fx);
    Tweens::Path(fx, std::move(points), duration, PathShape::Straight, local ? TweenSpace::Local : TweenSpace::World)
        .SetEase(Ease::InSine)
        .SetTarget(&fx)
        .OnUpdate({this, [flying, plane, last] {
                       if (!flying || !plane || !plane->main)
                           return;
                       // The path moves the outer object; the plane part inside it is turned into
                       // the direction of the movement and the shadow copies that rotation.
                       const Vec3 now = flying->Position();
                       const Vec2 moved = Vec2(now) - Vec2(*last);
                       // An update without movement keeps the old angle, because atan2 of a zero
                       // vector would swing the plane round to 0 degrees.
                       if (glm::length(moved) > 0) {
                           plane->main->localRotation.z = glm::degrees(std::atan2(moved.y, moved.x));
                           if (plane->shadow)
                               plane->shadow->localRotation = plane->main->localRotation;
                       }
                       *last = plane->main->Position();
                   }});
}

Ref<IEraseAnim> ZPredefinedAnim::FlyPlane(const Ref<ZEraseElement>& e, const std::string& flyFxName, ZCoordinate target,
                                          ZEraseFlow& bundle) {
    if (_isBot || !e || !bundle.map())
        return nullptr;
    // Done before the check, so an invalid target passes through unchanged and is turned down
    // here.
    target = DishCorner(*bundle.map(), target);
    if (target == ZCoordinate::invalid)
        return nullptr;
    const ZCoordinate from = e->coordinate();
    const Vec3 start = BoardPos(from);
    const Vec3 end = BoardPos(target);
    const float flight = Secs(Seg().Square_Plane_Seg);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, flyFxName, from, target, start, end, flight] {
                                 // The target is marked as soon as the plane takes off, for 2 s.
                                 FxWithDuration("FX_tishi", target, NAMED_FX_TIME, 0);
                                 FxWithDuration(flyFxName, from, flight, 0,
                                                {this,
                                                 [this, start, end, flight](SceneObject& fx) {
                                                     if (const Handle<ZErasePlaneElement> plane =
                                                             fx.GetComponentInChildren<ZErasePlaneElement>();
                                                         plane && plane->main)
                                                         plane->main->localRotation = {0, 0, PLANE_TAKE_OFF};
                                                     // A target to the left is reached by a clockwise
                                                     // loop and any other by a counterclockwise one. The
                                                     // take-off at 52 degrees points up and to the right
                                                     // in both cases.
                                                     PlanePath(fx, start, end, flight, true, end.x < start.x);
                                                 }},
                                                {this, [this, target](SceneObject&) {
                                                     // Runs as the finish step of the flying effect, so
                                                     // the burst appears just when the plane has arrived.
                                                     PlayAudio("m_cross_2");
                                                     FxWithDuration("fx_shizi_baozha", target, NAMED_FX_TIME, 0);
                                                 }});
                             }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::EnergySpade(ZEraseFlow& bundle, ZCoordinate co, float& duration) {
    // The out parameter is 0 whenever null is returned, so the caller can add it without a test.
    duration = 0;
    if (_isBot || !_mapBoard || !bundle.map())
        return nullptr;
    co = DishCorner(*bundle.map(), co);
    const Vec3 end = _mapBoard->Coordinate2WordPos(co);
    // The flight starts at the HUD's energy display; without a HUD it starts at the target itself.
    // The depth is taken from the target, which keeps the whole path in one plane.
    Vec3 start = _gameUI ? _gameUI->GetEnergyPosition() : end;
    start.z = end.z;
    const float prepare = _gameUI ? _gameUI->energyPrepareTime() : 0;
    // Preparation and flight together: a preparation of 0.5 s gives 2.5 s.
    duration = prepare + ENERGY_FLIGHT;
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, co, start, end, prepare] {
                                 FxWithDuration("FX_tishi", co, NAMED_FX_TIME, 0);
                                 PlayAudio("m_airplane_start");
                                 if (_gameUI)
                                     _gameUI->EnergyPrepare();
                                 // The preparation time is passed as the effect's delay, so the
                                 // rocket appears when the HUD is done with it. It is first placed
                                 // at the target cell and then moved to the start by the begin
                                 // step, before its first particles.
                                 FxWithDuration("fx_energy_rocket", co, ENERGY_FLIGHT, prepare,
                                                {this,
                                                 [this, start, end](SceneObject& fx) {
                                                     PlayAudio("m_airplane_fly");
                                                     fx.SetPosition(start);
                                                     // Uses world space, unlike FlyPlane, because its
                                                     // start comes from the HUD and not from a cell.
                                                     PlanePath(fx, start, end, ENERGY_FLIGHT, false, true);
                                                 }},
                                                {this, [this, co](SceneObject&) {
                                                     if (_gameUI)
                                                         _gameUI->EnergyEnd();
                                                     PlayAudio("m_cross_2");
                                                     FxWithDuration("fx_shizi_baozha", co, NAMED_FX_TIME, 0);
                                                 }});
                             }});
    return Wrap(sequence);
}

uint32_t ZPredefinedAnim::CollectionFlyTicks(float distance) {
    // Collection_Fly_Seg is the number of ticks for 128 units. With 15, a distance of 384 gives 45
    // ticks, while 128 gives 15 and is raised to 40.
    const float ticks = std::ceil(distance / PIECE_SIZE * static_cast<float>(Seg().Collection_Fly_Seg));
    return static_cast<uint32_t>(std::clamp(ticks, COLLECTION_MIN_TICKS, COLLECTION_MAX_TICKS));
}

uint32_t ZPredefinedAnim::BubbleFlyTicks(float distance) {
    // Works like CollectionFlyTicks, but with its own rate and an upper limit of 70 ticks.
    const float ticks = std::ceil(distance / PIECE_SIZE * static_cast<float>(Seg().Bubble_Fly_Seg));
    return static_cast<uint32_t>(std::clamp(ticks, BUBBLE_MIN_TICKS, BUBBLE_MAX_TICKS));
}

Ref<IEraseAnim> ZPredefinedAnim::CollectionGen(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen,
                                               uint32_t& delay) {
    delay = 0;
    if (_isBot || !e)
        return nullptr;
    const ZCoordinate from = e->coordinate();
    // Reported back in ticks, unlike the seconds of EnergySpade and BubbleMachineErase. It is the
    // full flight, even though the visible movement ends 0.1 s earlier.
    delay = CollectionFlyTicks(glm::distance(BoardPos(from), BoardPos(co)));
    return DropFlight(e, co, gen, Secs(delay), "m_drop_basket", "FX_collection_gen", 0.1f, "");
}

Ref<IEraseAnim> ZPredefinedAnim::GiftBox(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen,
                                         uint32_t& delay) {
    delay = 0;
    if (_isBot || !e)
        return nullptr;
    const ZCoordinate from = e->coordinate();
    // The same ticks as for a collection piece; the gift merely moves for 0.16 s less of that time
    // and lands with a burst.
    delay = CollectionFlyTicks(glm::distance(BoardPos(from), BoardPos(co)));
    return DropFlight(e, co, gen, Secs(delay), "m_gift_box", "FX_gift_A", GIFT_EARLY, "m_combine");
}

Ref<IEraseAnim> ZPredefinedAnim::DropFlight(const Ref<ZEraseElement>& e, const ZCoordinate& co, ZElementName gen,
                                            float flight, const std::string& leaveSound, const std::string& leaveFx,
                                            float early, const std::string& landSound) {
    const ZCoordinate from = e->coordinate();
    const Vec2 end = ZEraseMapBoard::Coordinate2Pos(co);
    // The piece gen is not on the board yet, so a stand-alone one gives the flying object its
    // look.
    const Ref<ZEraseElement> shown = Loose(gen, co);
    const float travel = flight - early;
    // The landing sound decides the kind of landing. With one, a burst and the sound come when the
    // movement ends; without one, the standard landing sound comes at the end of the full flight.
    const bool gift = !landSound.empty();
    SequenceHandle sequence = Tweens::NewSequence();
    sequence
        .AppendCallback({this,
                         [this, e, from, end, shown, flight, travel, leaveSound, leaveFx] {
                             ReleaseElementView(e);
                             PlayAudio(leaveSound);
                             FxWithDuration(leaveFx, from, 1, 0);
                             // Held a little longer than the flight. For a flight of 0.8 s and
                             // early 0.16 s the object moves for 0.64 s and returns to the pool at
                             // 0.9 s.
                             FxWithDuration("fx_fly_target", from, flight + 0.1f, 0,
                                            {this, [this, shown, end, travel](SceneObject& fx) {
                                                 if (const Handle<ZEraseFlyElement> fly =
                                                         fx.GetComponentInChildren<ZEraseFlyElement>()) {
                                                     fly->SetElement(*shown);
                                                     fly->FlyUpWithDuration(travel, FLY_LIFT, _mapBoard.Get());
                                                 }
                                                 ZTweeningExtension::DOLocalMove(fx, end, travel).SetTarget(&fx);
                                                 PlayAudio("m_drop_jump");
                                             }});
                         }})
        .AppendInterval(gift ? travel : flight);
    if (gift)
        sequence.AppendCallback({this, [this, co, landSound] {
                                     FxWithDuration("fx_shizi_baozha", co, NAMED_FX_TIME, 0);
                                     PlayAudio(landSound);
                                 }});
    else
        sequence.AppendCallback({this, [this] { PlayAudio("m_drop_landing"); }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::BubbleMachineErase(const Ref<ZEraseElement>& e, const ZEraseMap& map,
                                                    const std::vector<Ref<ZEraseElement>>* bubbleTargets,
                                                    float& delay) {
    delay = 0;
    if (_isBot || !e)
        return nullptr;
    if (const Handle<ZEraseBubbleMachineView> view = e->view.As<ZEraseBubbleMachineView>()) {
        const int32_t level = e->GetCommonValue(CommonIntKey::LEVEL);
        // Done in any case, with or without bubbles to send: a call without targets just updates
        // the level that is shown.
        view->ShowLevel(level);
        if (level != BUBBLE_MACHINE_FULL)
            PlayAudio("m_bubblemaker_water");
    }
    if (!bubbleTargets || bubbleTargets->empty())
        return nullptr;
    PlayAudio("m_bubblemaker_bubble");
    // A machine may cover several cells, and the bubbles leave from all of them in turn. If it
    // reports none, its own coordinate serves as the one start, which also keeps the modulo below
    // from dividing by zero.
    std::vector<ZCoordinate> starts = e->GetCoordinates();
    if (starts.empty())
        starts.push_back(e->coordinate());
    const Ref<ZEraseElement> bubble = Loose(ZElementName::BUBBLE, e->coordinate());
    bool timed = false;
    for (size_t i = 0; i < bubbleTargets->size(); ++i) {
        const Ref<ZEraseElement>& target = (*bubbleTargets)[i];
        // A page may name more intro cells than the machine covers, or cells left empty by the time it fires.
        if (!target)
            continue;
        // With four cells, the bubbles 0 to 3 leave from one cell each and bubble 4 from the first
        // again. Skipped targets still use up their turn.
        const ZCoordinate start = starts[i % starts.size()];
        const Vec3 end = BoardPos(target->coordinate());
        // The first target that exists sets the flight time for all, so the bubbles land together
        // even at different distances. If none exists the delay stays 0.
        if (!timed) {
            delay = Secs(BubbleFlyTicks(glm::distance(BoardPos(start), end)));
            timed = true;
        }
        const float flight = delay;
        FxWithDuration("fx_fly_target", start, flight + BUBBLE_LINGER, 0,
                       {this, [this, bubble, target, end, flight](SceneObject& fx) {
                            if (const Handle<ZEraseFlyElement> fly = fx.GetComponentInChildren<ZEraseFlyElement>()) {
                                fly->SetElement(*bubble);
                                fly->FlyUpWithDuration(flight, FLY_LIFT, _mapBoard.Get());
                            }
                            // A piece that is on the board may still be falling, so the bubble
                            // chases its view. Without a view it flies to the cell that was noted
                            // when the flight was set up.
                            if (target->isInCell() && target->view)
                                ZTweeningExtension::DoElementChase(fx, target, flight);
                            else
                                ZTweeningExtension::DOLocalMove(fx, end, flight).SetTarget(&fx);
                            PlayAudio("m_drop_jump");
                        }});
    }
    return nullptr;
}

Ref<IEraseAnim> ZPredefinedAnim::Hammer(const ZCoordinate& co, float duration) {
    if (_isBot)
        return nullptr;
    SequenceHandle sequence = Tweens::NewSequence();
    // The effect lasts 0.5 s longer than the stroke. For a duration of 1 s the sound of the hit
    // comes at 0.8 s and the hammer goes at 1.5 s.
    sequence.AppendCallback({this, [this, co, duration] { FxWithDuration("fx_chuizi", co, duration + 0.5f, 0); }})
        .AppendInterval(HAMMER_HIT_AT * duration)
        .AppendCallback({this, [this] { PlayAudio("m_one_erase"); }});
    return Wrap(sequence);
}

// The whole board swirling to its new order, and the pushes of explosions

Ref<IEraseAnim> ZPredefinedAnim::Shuffle(const Ref<ZEraseElement>& e) {
    // Builds the flight of one piece to the cell it has after the shuffle. The rules must have
    // given the pieces their new coordinates already, as the target is read here, while the view
    // still stands at its old place.
    const Handle<ZEraseElementView> view = ViewOf(e);
    if (_isBot || !view || !_mapBoard)
        return nullptr;
    SceneObject& object = *view->GetObject();
    const Vec2 centre = _mapBoard->GetMapBoardCenter();
    const Vec3 here = object.localPosition;
    const Vec3 gather{centre.x + SHUFFLE_GATHER_OFFSET, centre.y + SHUFFLE_GATHER_OFFSET, here.z};
    const Vec3 away = here - gather;
    const float length = glm::length(away);
    // A piece exactly at the gathering point has no direction; the zero vector keeps the division
    // from producing invalid numbers.
    const Vec3 unit = length > 0 ? away / length : Vec3(0);
    // The direction turned by 90 degrees counterclockwise. All pieces bend to the same side, which
    // makes the board swirl instead of collapsing in straight lines.
    const Vec3 side{-unit.y, unit.x, 0};
    const int32_t k = Random::Range(SHUFFLE_MIN_STAGGER, SHUFFLE_MAX_STAGGER + 1);
    const ZSegmentConfig& seg = Seg();
    // The stagger is added to the wait and taken off the flight below, so the sum is the same for
    // each piece. With k 5 or 19 they leave at different times and still land together.
    const float wait = Secs(seg.Shuff_Animation_Waite_Seg + static_cast<uint32_t>(k));
    const float flight = Secs(seg.Shuff_Animation_Seg - static_cast<uint32_t>(k));
    const Vec2 cell = ZEraseMapBoard::Coordinate2Pos(e->coordinate());
    SequenceHandle sequence = Tweens::NewSequence().SetTarget(&object);
    // The first control point is half way back from the gathering point and half the distance to
    // the side: for a piece 200 units to the right of it, that is 100 to the right and 100 up. The
    // path then bends by the gathering point to the new cell, with a slight overshoot.
    sequence.AppendInterval(wait).Append(ZTweeningExtension::DoBezier(object,
                                                                      gather + away / 2.0f + side * (length / 2),
                                                                      gather, {cell, here.z}, flight, TweenSpace::Local)
                                             .SetEase(Ease::OutBack, SHUFFLE_OVERSHOOT));
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::ShuffleFx() {
    if (_isBot || !_mapBoard)
        return nullptr;
    PlayAudio("m_shuffle");
    const Vec2 centre = _mapBoard->GetMapBoardCenter();
    const ZSegmentConfig& seg = Seg();
    // Lasts as long as wait and flight of the pieces together. The cell passed in is a mere
    // placeholder, since the begin step moves the effect to the centre of the board.
    FxWithDuration("fx_ui_dj_A", {0, 0}, Secs(seg.Shuff_Animation_Seg + seg.Shuff_Animation_Waite_Seg), 0,
                   {this, [centre](SceneObject& fx) { fx.localPosition = {centre, 0}; }});
    return nullptr;
}

// Nudges the view of the topmost piece in one cell after a delay. Nothing moves in the rules: only
// the view's body gets the force.
void ZPredefinedAnim::PushCell(const ZCoordinate& co, Vec2 f, float delay) {
    if (_isBot || !_eraseMap)
        return;
    const Ref<ZEraseCell>& cell = _eraseMap->GetCell(co);
    if (!cell)
        return;
    const Ref<ZEraseElement>& top = cell->GetTopElement(ZElementLayer::OBJECT);
    if (!top || top->layer() != ZElementLayer::OBJECT)
        return;
    // Only ordinary pieces, coins, tires and jam bags give way to a push; the other groups stay
    // put.
    const ZElementGroup group = top->group();
    if (group != ZElementGroup::NORMAL && group != ZElementGroup::COIN && group != ZElementGroup::TIRE &&
        group != ZElementGroup::JAM_BAG)
        return;
    const Handle<ZEraseElementView> view = ViewOf(top);
    // A view may have no body, and the push is then dropped.
    if (view && view->body())
        view->body()->AddForce(f, delay);
}

// Pushes the pieces around an explosion outwards. Force falls and delay grows with the distance,
// so the push spreads like a wave. With range 3, speed 0.3 and no extra delay, a cell 2 to the
// right gets 1 times the force after 0.2 s.
void ZPredefinedAnim::BombAreaPush(const ZCoordinate& co, int32_t range, float force, float speed, float delay) {
    if (_isBot || !_eraseMap || range <= 0)
        return;
    for (int32_t i = -range; i <= range; ++i)
        for (int32_t j = -range; j <= range; ++j) {
            const float e = std::sqrt(static_cast<float>(i * i + j * j));
            // Cuts the square of the two loops down to a circle: with range 2 the cell at (2, 1)
            // is about 2.24 away and skipped.
            if (e > static_cast<float>(range))
                continue;
            const ZCoordinate cell(co.x + i, co.y + j);
            if (!Inside(cell))
                continue;
            // The centre has no direction and gets a zero force; the test also avoids dividing by
            // zero there. A cell exactly at the range gets a zero force too, since range minus
            // distance is 0.
            const Vec2 direction = e > 0 ? Vec2(static_cast<float>(i), static_cast<float>(j)) / e : Vec2(0);
            PushCell(cell, direction * ((static_cast<float>(range) - e) * force),
                     e / static_cast<float>(range) * speed + delay);
        }
}

// Pushes along a line as the rocket passes, one cell after another. speed is the time for one cell
// and not a velocity: with 0.05 the third cell from the start is pushed 0.15 s later, plus the
// delay. Pieces beside the line are pushed away from it.
void ZPredefinedAnim::LinePush(const ZCoordinate& co, ZDirection dir, int32_t len, float speed, int32_t range,
                               float force, float delay, bool includeStart) {
    if (_isBot || !_eraseMap)
        return;
    const Vec2 step = ZEraseDefine::DirectionToVec(dir);
    const bool vertical = dir == ZDirection::TOP || dir == ZDirection::BOTTOM;
    ZCoordinate c = co;
    // len counts the cells after the start, so the end itself is included. With a length of 0 and
    // includeStart false nothing is pushed.
    for (int32_t i = includeStart ? 0 : 1; i <= len; ++i) {
        // The casts need a step of whole numbers; a fraction would be cut off and leave c on the
        // start cell.
        if (i > 0)
            c = ZCoordinate(co.x + static_cast<int32_t>(step.x) * i, co.y + static_cast<int32_t>(step.y) * i);
        const float at = static_cast<float>(i) * speed;
        if (Inside(c))
            PushCell(c, step * force, at + delay);
        for (int32_t j = -range; j <= range; ++j) {
            if (j == 0)
                continue;
            const float side = j < 0 ? -1.0f : 1.0f;
            // Beside a vertical line the neighbours lie in x, beside a horizontal one in y, and
            // the push points away from the line to the same side.
            const ZCoordinate beside = vertical ? ZCoordinate(c.x + j, c.y) : ZCoordinate(c.x, c.y + j);
            const Vec2 push = vertical ? Vec2(side, 0) : Vec2(0, side);
            // Neighbours get half the force and are pushed up to 0.2 s before the cell on the
            // line. With a delay of 0.1 s the limit of 0 applies, so the lead shrinks to 0.1 s.
            PushCell(beside, push * force * SIDE_PUSH, at + std::max(0.0f, delay - SIDE_PUSH_EARLY));
        }
    }
}

// Also false while there is no map, so callers may ask without testing for one.
bool ZPredefinedAnim::Inside(const ZCoordinate& co) const {
    return _eraseMap && co.x >= 0 && co.y >= 0 && co.x < _eraseMap->width() && co.y < _eraseMap->height();
}

// Small helpers of the families

Ref<ZEraseElement> ZPredefinedAnim::Loose(ZElementName name, const ZCoordinate& co) {
    // Makes a piece that only describes something to be flown or counted. It gets a name and a
    // cell for the target lookup and the start position, but is not placed in the map here, so
    // releasing or losing it changes nothing in the rules.
    auto piece = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    piece->SetCoordinate(co);
    return piece;
}

// Gives the cell of the plant that leaves at this level, relative to the dish. Level 2 and any
// unexpected level use the dish's own cell. DishErase and DishCorner both read it, so planes aim
// at the same plant that the erase removes.
ZCoordinate ZPredefinedAnim::DishOffset(int32_t level) {
    switch (level) {
    case 1: return {1, 0};
    case 3: return {1, 1};
    case 4: return {0, 1};
    default: return {0, 0};
    }
}

// Any name other than the two upper levels, even one that is not sand, gets the effect of the
// lowest level.
std::string ZPredefinedAnim::SandFx(ZElementName name) {
    switch (name) {
    case ZElementName::SAND_L2: return "fx_sand2";
    case ZElementName::SAND_L3: return "fx_sand3";
    default: return "fx_sand1";
    }
}

// Accepts null and objects without an animation and then does nothing, so callers can pass a
// view's object or a creator without checking it.
void ZPredefinedAnim::PlayClip(SceneObject* object, const std::string& clip) {
    if (!object)
        return;
    if (const Handle<Animation> animation = object->GetComponentInChildren<Animation>())
        animation->Play(clip);
}

bool ZPredefinedAnim::isBot() const {
    return _isBot;
}

const Handle<ZEraseMapBoard>& ZPredefinedAnim::mapBoard() const {
    return _mapBoard;
}

IEraseHud* ZPredefinedAnim::gameUI() const {
    return _gameUI.Get();
}

const Ref<ZEraseRuntimeData>& ZPredefinedAnim::runtimeData() const {
    return _runtimeData;
}

const Ref<ZEraseMap>& ZPredefinedAnim::eraseMap() const {
    return _eraseMap;
}
