#pragma once

#include "platform/base/Callback.h"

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
};
