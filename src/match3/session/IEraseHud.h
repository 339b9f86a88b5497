#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <string>

class SceneObject;
class ZEraseMapController;

// What a classic session and its effects ask of the in-level HUD: moves, goals, energy and boosters are the HUD's to
// show.
class IEraseHud {
public:
    virtual ~IEraseHud() = default;
    virtual void Init(ZEraseMapController& controller) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Moves or time, goals and energy of a new page.
    virtual void UpdateNewLevel() = 0;
    // Shows the HUD and the page's goals, then calls back.
    virtual void AppearWithTargetDisplay(Action callback) = 0;
    virtual void FinishBooster(const std::string& boosterId, bool success) = 0;

    // The screen rectangle in pixels, origin bottom-left, that the board is fitted into; empty when the HUD leaves the
    // whole screen to the board.
    virtual Rect BoardScreenArea() const = 0;
    // The energy gauge follows the session's energy score; the charge starts and ends.
    virtual void UpdateEnergy() = 0;
    virtual void EnergyPrepare() = 0;
    virtual void EnergyEnd() = 0;
    // Where the energy display stands, in world space: the energy item's plane takes off there.
    virtual Vec3 GetEnergyPosition() const = 0;
    // Seconds of the energy display's charge before the plane leaves.
    virtual float energyPrepareTime() const = 0;
    // Where the time label (time pages) or the moves label stands, in world space.
    virtual Vec3 GetLimitLabelPosition(bool timeMode) const = 0;

    // Goals, for the pieces that fly to them: where a goal's icon is and how big, and one piece arriving.
    virtual void PlayTargetCollect(ZLvTarget target) = 0;
    virtual void PlayCollectAnim(SceneObject& transform) = 0;
    // The index of the last goal of that kind, -1 when none.
    virtual int32_t GetTargetIndex(ZLvTarget target) const = 0;
    // Whether the goal no longer needs pieces flown to it.
    virtual bool IsTargetDisplayFinished(ZLvTarget target) const = 0;
    virtual void IncreaseTargetDisplay(ZLvTarget target) = 0;
    virtual Vec3 GetTargetPosition(ZLvTarget target) const = 0;
    virtual Vec2 GetTargetSize(ZLvTarget target) const = 0;
};

// The HUD as the session and its effects hold it: none once its window is gone, which a tap elsewhere or a leaving
// player may bring about while a chain is still resolving on the board. A HUD that is no object is held as it is.
class EraseHudRef {
public:
    EraseHudRef() = default;
    EraseHudRef(IEraseHud* hud) : hud(hud), window(dynamic_cast<Object*>(hud)), isWindow(window.Get() != nullptr) {}

    IEraseHud* Get() const { return !isWindow || window ? hud : nullptr; }
    IEraseHud* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    IEraseHud* hud = nullptr;
    Handle<Object> window;
    bool isWindow = false;
};
