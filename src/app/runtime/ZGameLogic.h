#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"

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
    void OnHighQualityChanged(bool enabled);
    // Answers at once when signed in; otherwise the answer no comes when the player has read why.
    void OnCheckUserOffline(Callback<void(bool)> answer);
    // Another device signed in with this account: the player signs in again.
    void OnShowUserConflict();
    void OnLoginFinished();
    bool OnDailyCheck();

    Handle<LoopedCallback> _updatePerSecHdl;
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
