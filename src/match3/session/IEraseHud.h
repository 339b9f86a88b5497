#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"

#include <string>

class ZEraseMapController;

// What a classic session asks of the in-level HUD: moves, goals and boosters are the HUD's to show.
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

    // The screen rectangle in pixels, origin bottom-left, that the board is fitted into; empty for the whole screen.
    virtual Rect mapArea() const { return {}; }
    // Where collected pieces of a goal fly to, in world units, and the size of its icon there.
    virtual Vec3 GetTargetPosition(ZLvTarget target) { return {0, 0, 0}; }
    virtual Vec2 GetTargetSize(ZLvTarget target) { return {128, 128}; }
    virtual void PlayTargetCollect(ZLvTarget target) {}
    // True once that goal's slot is no longer shown, so that its pieces need not fly there.
    virtual bool IsTargetDisplayFinished(ZLvTarget target) { return false; }
};
