#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"

#include <string>
#include <vector>

class IEraseAnim;
class IEraseHud;
class SceneObject;
class ZEraseElement;
class ZEraseElementView;
class ZEraseMap;
class ZEraseMapBoard;
class ZEraseRuntimeData;

// The one factory of the classic mode's effect animations. The rules call it when they decide an effect and queue
// what it gives on the board's player; a headless factory (the bot, scripted tests) gives nothing and does nothing,
// so the same rule code runs with and without views. Here are the conventions and the machinery that every family
// of effects shares: effect objects with a lifetime, view creation and release, the common shrink-away, erase and
// change with a named effect, the flight of a collected piece to its goal, sounds and the HUD's counters.
class ZPredefinedAnim : public Object {
public:
    using FxStep = Callback<void(SceneObject& fx)>;

    ZPredefinedAnim(Handle<ZEraseMapBoard> mapBoard, bool isBot);

    // For each session, and for each page that starts.
    void Init(IEraseHud* ui, Ref<ZEraseRuntimeData> runtime);
    void SetCurrentMap(Ref<ZEraseMap> map);

    void PlayAudio(const std::string& audioName) const;
    void IncreaseTargetDisplay(ZLvTarget target) const;
    void IncreaseTargetNeedDisplay(ZLvTarget target) const;
    void IncreaseCurrencyDisplay(const Ref<ZEraseElement>& erase) const;
    Ref<IEraseAnim> FlyToCurrency(const Ref<ZEraseElement>& e) const;
    // A piece flies off when it counts for a goal that is still shown, sand, spreading sand and jam aside.
    bool NeedFlyTarget(const Ref<ZEraseElement>& e) const;
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView);
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos);
    Ref<IEraseAnim> FlyToTarget(const Ref<ZEraseElement>& e, bool removeOldView, Vec3 birthPos,
                                const std::string& fxName);
    // Shows the effect at the cell for `duration` seconds after `delay`, then gives it back to the pool.
    void FxWithDuration(const std::string& fxName, const ZCoordinate& co, float duration, float delay,
                        FxStep onBegin = {}, FxStep onFinish = {});
    void TweenDelay(Action callback, float duration) const;
    Handle<ZEraseElementView> CreateElementView(const Ref<ZEraseElement>& e);
    void ReleaseElementView(const Ref<ZEraseElement>& e);
    void AppendCommonErase(const Ref<ZEraseElement>& e, const SequenceHandle& sequence);
    std::vector<Ref<IEraseAnim>> EraseWithFx(const Ref<ZEraseElement>& e, const std::string& fxName, float eraseDelay,
                                             const std::string& soundName);
    std::vector<Ref<IEraseAnim>> ModifyWithFx(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, const std::string& fxName,
                                              float delay, const std::string& soundName);
    std::vector<Ref<IEraseAnim>> SimpleModify(const Ref<ZEraseElement>& oldElement,
                                              const Ref<ZEraseElement>& newElement, float delay);

    // The goal flight's time over a distance in world units.
    static float FlyTime(float distance);

    bool isBot() const;
    const Handle<ZEraseMapBoard>& mapBoard() const;
    IEraseHud* gameUI() const;
    const Ref<ZEraseRuntimeData>& runtimeData() const;
    const Ref<ZEraseMap>& eraseMap() const;

private:
    SceneObject* EffectRoot() const;

    Handle<ZEraseMapBoard> _mapBoard;
    bool _isBot = false;
    IEraseHud* _gameUI = nullptr;
    Ref<ZEraseRuntimeData> _runtimeData;
    Ref<ZEraseMap> _eraseMap;
};
