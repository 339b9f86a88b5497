#include "match3/view/ZPredefinedAnim.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/session/IEraseHud.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseElementPool.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseFlyElement.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/base/Log.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Trail.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace {

constexpr float FLY_SPEED = 1600;
constexpr float FLY_MIN_TIME = 0.6f;
constexpr float FLY_MAX_TIME = 1;
constexpr float FX_FLY_SPEED = 1500;
constexpr float FX_FLY_MIN_TIME = 1;
constexpr float FX_FLY_MAX_TIME = 1.5f;
constexpr float FX_FLY_EARLY = 0.2f;
constexpr float FX_FLY_LINGER = 2;
constexpr float FLY_LIFT = 256;
constexpr float NAMED_FX_TIME = 2;
constexpr float SHRINK_TIME = 0.25f;
constexpr float SHRINK_OVERSHOOT = 3;
constexpr float TOWEL_TURN = 90;
constexpr float TOWEL_END_SCALE = 0.6f;
constexpr float PIECE_SIZE = 128;
constexpr float PLANT_SIZE = 100;
constexpr float TOWEL_SIZE = 200;

template <class Event, class... Args>
void Send(Args&&... args) {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(Event::Create(std::forward<Args>(args)...));
}

Ref<IEraseAnim> Wrap(const SequenceHandle& sequence) {
    return MakeRef<ZTweenAnim>(TweenHandle(sequence));
}

// A point on the quadratic curve from p0 through the pull of c to e.
Vec3 Bezier(Vec3 p0, Vec3 c, Vec3 e, float t) {
    const float u = 1 - t;
    return u * u * p0 + 2 * u * t * c + t * t * e;
}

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

void ZPredefinedAnim::Init(IEraseHud* ui, Ref<ZEraseRuntimeData> runtime) {
    _gameUI = ui;
    _runtimeData = std::move(runtime);
}

void ZPredefinedAnim::SetCurrentMap(Ref<ZEraseMap> map) {
    _eraseMap = std::move(map);
}

void ZPredefinedAnim::PlayAudio(const std::string& audioName) const {
    Send<GameEvents::PlaySound>(audioName, 1.0f, Action(), false);
}

void ZPredefinedAnim::IncreaseTargetDisplay(ZLvTarget target) const {
    Send<GameEvents::EraseIncreaseTargetDisplay>(target);
}

void ZPredefinedAnim::IncreaseTargetNeedDisplay(ZLvTarget target) const {
    Send<GameEvents::EraseIncreaseTargetNeedDisplay>(target);
}

void ZPredefinedAnim::IncreaseCurrencyDisplay(const Ref<ZEraseElement>& erase) const {
    Send<GameEvents::EraseFestivalCurrency>(erase);
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToCurrency(const Ref<ZEraseElement>& e) const {
    return nullptr;
}

bool ZPredefinedAnim::NeedFlyTarget(const Ref<ZEraseElement>& e) const {
    if (!e)
        return false;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    if (target == ZLvTarget::Null || target == ZLvTarget::SAND || target == ZLvTarget::SPREAD_SAND ||
        target == ZLvTarget::JAM)
        return false;
    return !_gameUI || !_gameUI->IsTargetDisplayFinished(target);
}

float ZPredefinedAnim::FlyTime(float distance) {
    return std::clamp(distance / FLY_SPEED, FLY_MIN_TIME, FLY_MAX_TIME);
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView) {
    return FlyToTarget(e, removeOldView, Vec3(0));
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos) {
    if (_isBot || !e || !_mapBoard)
        return nullptr;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    const ZCoordinate co = e->coordinate();
    const Vec3 goal = _gameUI ? _gameUI->GetTargetPosition(target) : Vec3(0);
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
    const float endScale = iconHeight / (divisor * std::max(_mapBoard->contentScale(), 0.0001f));
    const bool towel = target == ZLvTarget::TOWEL;
    const auto begin = [this, e, target, goal, flyTime, endScale, birthPos, sound, towel,
                        removeOldView](SceneObject& fx) {
        if (birthPos != Vec3(0))
            fx.SetPosition(birthPos);
        if (const Handle<ZEraseFlyElement> fly = fx.GetComponentInChildren<ZEraseFlyElement>()) {
            fly->SetElement(*e);
            fly->FlyUpWithDuration(flyTime, FLY_LIFT, _mapBoard.Get());
        }
        fx.localScale = {endScale, endScale, 1};
        fx.localRotation = Vec3(0);
        const Vec3 start = fx.Position();
        const Vec3 pull{start.x, goal.y, 0};
        Handle<SceneObject> carried(&fx);
        SequenceHandle flight = Tweens::NewSequence().SetTarget(&fx);
        flight.Append(Tweens::Value(0, 1, flyTime,
                                    {this,
                                     [carried, start, pull, goal](float t) {
                                         if (carried)
                                             carried->SetPosition(Bezier(start, pull, goal, t));
                                     }})
                          .SetEase(Ease::Linear));
        if (towel) {
            flight.Join(Tweens::Rotate(fx, {0, 0, TOWEL_TURN}, flyTime, TweenSpace::Local));
            flight.Join(Tweens::Scale(fx, Vec3(TOWEL_END_SCALE), flyTime));
        }
        flight
            .AppendCallback({this,
                             [this, target] {
                                 if (_gameUI)
                                     _gameUI->PlayTargetCollect(target);
                             }})
            .AppendCallback({this, [this, sound] { PlayAudio(sound); }})
            .AppendCallback({this, [this, target] { IncreaseTargetDisplay(target); }});
        if (removeOldView)
            ReleaseElementView(e);
    };
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback(
        {this, [this, co, flyTime, begin] { FxWithDuration("fx_fly_target", co, flyTime, 0, {this, begin}); }});
    return Wrap(sequence);
}

Ref<IEraseAnim> ZPredefinedAnim::FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos,
                                             const std::string& fxName) {
    if (_isBot || !e || !_mapBoard)
        return nullptr;
    const ZLvTarget target = ZTargetHelper::GetTarget(e->name());
    const ZCoordinate co = e->coordinate();
    const Vec3 goal = _gameUI ? _gameUI->GetTargetPosition(target) : Vec3(0);
    SequenceHandle sequence = Tweens::NewSequence();
    sequence.AppendCallback({this, [this, e, target, co, goal, birthPos, fxName, removeOldView] {
                                 const float d = glm::distance(_mapBoard->Coordinate2WordPos(co), goal);
                                 const float flyTime = std::clamp(d / FX_FLY_SPEED, FX_FLY_MIN_TIME, FX_FLY_MAX_TIME);
                                 const auto begin = [this, e, target, goal, d, flyTime, birthPos,
                                                     removeOldView](SceneObject& fx) {
                                     if (birthPos != Vec3(0))
                                         fx.SetPosition(birthPos);
                                     const Vec3 p = fx.Position();
                                     const Vec3 pull{(p.x + goal.x) / 2, p.y + d / 2, 0};
                                     Handle<SceneObject> carried(&fx);
                                     Tweens::NewSequence()
                                         .SetTarget(&fx)
                                         .Append(Tweens::Value(0, 1, flyTime - FX_FLY_EARLY,
                                                               {this,
                                                                [carried, p, pull, goal](float t) {
                                                                    if (carried)
                                                                        carried->SetPosition(Bezier(p, pull, goal, t));
                                                                }}))
                                         .AppendCallback({this, [this, target] {
                                                              PlayAudio("m_target_collect");
                                                              IncreaseTargetDisplay(target);
                                                          }});
                                     if (removeOldView)
                                         ReleaseElementView(e);
                                 };
                                 FxWithDuration(fxName, co, flyTime + FX_FLY_LINGER, 0, {this, begin});
                             }});
    return Wrap(sequence);
}

SceneObject* ZPredefinedAnim::EffectRoot() const {
    if (!_mapBoard)
        return nullptr;
    const Handle<ZEraseMapGrid> grid = _mapBoard->currentMapGrid();
    return grid ? grid->effectRoot().Get() : nullptr;
}

void ZPredefinedAnim::FxWithDuration(const std::string& fxName, const ZCoordinate& co, float duration, float delay,
                                     FxStep onBegin, FxStep onFinish) {
    if (_isBot)
        return;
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
                             if (onBegin) {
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
                         const Handle<SceneObject> fx = *shown;
                         if (fx && onFinish) {
                             try {
                                 onFinish(*fx);
                             } catch (const std::exception& error) {
                                 Log::Error(std::string("Effect ") + fxName + " failed to finish: " + error.what());
                             }
                         }
                         if (fx)
                             ZEraseElementPool::Instance()->PutFx(fxName, fx);
                     }});
}

void ZPredefinedAnim::TweenDelay(Action callback, float duration) const {
    Tweens::NewSequence().AppendInterval(duration).AppendCallback(std::move(callback));
}

Handle<ZEraseElementView> ZPredefinedAnim::CreateElementView(const Ref<ZEraseElement>& e) {
    if (!e || _isBot || !e->isInCell() || !_mapBoard)
        return nullptr;
    const Handle<ZEraseElementView> view = _mapBoard->CreateElement(e);
    if (!view)
        return nullptr;
    view->SetVisiable(true);
    view->SetPosition(e->coordinate());
    return view;
}

void ZPredefinedAnim::ReleaseElementView(const Ref<ZEraseElement>& e) {
    if (_isBot || !e)
        return;
    if (const Handle<ZEraseElementView> view = e->view.As<ZEraseElementView>())
        view->Release();
    e->view = nullptr;
}

void ZPredefinedAnim::AppendCommonErase(const Ref<ZEraseElement>& e, const SequenceHandle& sequence) {
    const Handle<ZEraseElementView> view = e ? e->view.As<ZEraseElementView>() : nullptr;
    if (!view)
        return;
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
    if (NeedFlyTarget(e))
        return {FlyToTarget(e, true)};
    const ZCoordinate co = e->coordinate();
    SequenceHandle sequence = Tweens::NewSequence();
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
    sequence.AppendInterval(delay).AppendCallback({this, [this, oldElement, newElement] {
                                                       ReleaseElementView(oldElement);
                                                       CreateElementView(newElement);
                                                   }});
    return {Wrap(sequence)};
}

bool ZPredefinedAnim::isBot() const {
    return _isBot;
}

const Handle<ZEraseMapBoard>& ZPredefinedAnim::mapBoard() const {
    return _mapBoard;
}

IEraseHud* ZPredefinedAnim::gameUI() const {
    return _gameUI;
}

const Ref<ZEraseRuntimeData>& ZPredefinedAnim::runtimeData() const {
    return _runtimeData;
}

const Ref<ZEraseMap>& ZPredefinedAnim::eraseMap() const {
    return _eraseMap;
}
