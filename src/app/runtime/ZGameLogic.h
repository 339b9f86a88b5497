#pragma once

#include "app/runtime/ZLogicBase.h"

class LoopedCallback;

// The application frame's own logic: the back key, the frame rate of home and of levels, quitting, the offline
// query, the conflict dialog and the daily-reset check.
class ZGameLogic : public ZLogicBase {
public:
    void registerEvents() override;
    // True when the daily-reset day changed since the last check; the new day is then kept.
    bool RefreshNormalDayChange();

protected:
    void OnFrame() override;

private:
    void OnGameStart();
    void OnGameQuit();
    void OnLoginFinished();
    bool OnDailyCheck();

    Handle<LoopedCallback> _updatePerSecHdl;
    // The day key of the last check, until the player data keeps it.
    int lastRefreshNormalTime = 0;
};

// Shows and hides the loading dialog on request.
class ZLoadingLogic : public ZLogicBase {
public:
    void registerEvents() override;
};

// Turns a login request into a request to load the local player data.
class ZLoginLogic : public ZLogicBase {
public:
    void registerEvents() override;
};

// Hears a profile-merge conflict and leaves it alone.
class ZAccountLogic : public ZLogicBase {
public:
    void registerEvents() override;
};
