#pragma once

#include "core/TokenManager.h"
#include "platform/base/Promise.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"

#include <string>
#include <unordered_map>

// Runs an action once after a delay in game seconds; the token it returns cancels the action until it has run.
class IDelayedDispatcher : public Object {
public:
    virtual std::string Dispatch(Action targetAction, float delaySeconds) = 0;
    virtual void Cancel(const std::string& token) = 0;
    // Resolves after the delay.
    virtual Promise<void> DelayedPromise(float delaySeconds) = 0;
    // Settles as `promise` does, or resolves when the time-out comes first; the timer runs on either way.
    virtual Promise<void> TimeoutPromise(Promise<void> promise, float timeoutDuration) = 0;

    template <class T>
    Promise<T> DelayedPromise(float delaySeconds, T value) {
        Promise<T> promise;
        Dispatch({this, [promise, value = std::move(value)] { promise.Resolve(value); }}, delaySeconds);
        return promise;
    }
    template <class T>
    Promise<T> TimeoutPromise(Promise<T> promise, float timeoutDuration, T timeoutValue) {
        return Promise<T>::Race({promise, DelayedPromise<T>(timeoutDuration, std::move(timeoutValue))});
    }
};

// The pending actions wait in routines of the dispatcher itself, and end with it without running.
class DelayedDispatcher : public IDelayedDispatcher {
public:
    using IDelayedDispatcher::DelayedPromise;
    using IDelayedDispatcher::TimeoutPromise;

    std::string Dispatch(Action targetAction, float delaySeconds) override;
    // A token that has run or was cancelled is no longer known and is ignored.
    void Cancel(const std::string& token) override;
    Promise<void> DelayedPromise(float delaySeconds) override;
    Promise<void> TimeoutPromise(Promise<void> promise, float timeoutDuration) override;
    int PendingCount() const;

private:
    Routine RunLater(std::string token, Action targetAction, float delaySeconds);

    TokenManager _tokenManager;
    std::unordered_map<std::string, RoutineHandle> _corotines;
};

// Turns a burst of requests into one notification after a quiet spell; a burst longer than the maximum wait gets a
// notification each time it exceeds that wait, and the last one after it ends. Once its dispatcher has gone, as
// with the context that owned it, requests are dropped.
class ThresholdingEvent : public Object {
public:
    ThresholdingEvent(IDelayedDispatcher& delayedDispatcher, float thresholdDurationSeconds, float maxDispatchWait);

    void RequestDispatch();

    Signal<> Dispatched;

private:
    void Notify();
    void OnDelayPassed();

    Handle<IDelayedDispatcher> _delayedDispatcher;
    float _thresholdDurationSeconds;
    float _maxDispatchWait;
    float _firstRequestTime = 0;
    float _lastRequestTime = 0;
    bool _willDispatch = false;
    std::string _lastDispatchToken;
};
