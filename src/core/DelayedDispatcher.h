#pragma once

#include "core/TokenManager.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"

#include <string>
#include <unordered_map>

// Runs an action once after a delay in game seconds; the token it returns cancels the action until it has run.
class IDelayedDispatcher {
public:
    virtual ~IDelayedDispatcher() = default;
    virtual std::string Dispatch(Action targetAction, float delaySeconds) = 0;
    virtual void Cancel(const std::string& token) = 0;
};

// The pending actions wait in routines of the dispatcher itself, and end with it without running.
class DelayedDispatcher : public Object, public IDelayedDispatcher {
public:
    std::string Dispatch(Action targetAction, float delaySeconds) override;
    // A token that has run or was cancelled is no longer known and is ignored.
    void Cancel(const std::string& token) override;
    int PendingCount() const;

private:
    Routine RunLater(std::string token, Action targetAction, float delaySeconds);

    TokenManager _tokenManager;
    std::unordered_map<std::string, RoutineHandle> _corotines;
};

// Turns a burst of requests into one notification after a quiet spell; a burst longer than the maximum wait gets a
// notification each time it exceeds that wait, and the last one after it ends.
class ThresholdingEvent : public Object {
public:
    ThresholdingEvent(IDelayedDispatcher& delayedDispatcher, float thresholdDurationSeconds, float maxDispatchWait);

    void RequestDispatch();

    Signal<> Dispatched;

private:
    void Notify();
    void OnDelayPassed();

    IDelayedDispatcher& _delayedDispatcher;
    float _thresholdDurationSeconds;
    float _maxDispatchWait;
    float _firstRequestTime = 0;
    float _lastRequestTime = 0;
    bool _willDispatch = false;
    std::string _lastDispatchToken;
};
