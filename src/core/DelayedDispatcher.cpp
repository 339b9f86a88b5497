/*
 * Runs actions after a delay and merges bursts of requests into single notifications. Each
 * `Dispatch` borrows a token and starts a routine; running or cancelling the action returns the
 * token. `ThresholdingEvent` builds on this by cancelling and restarting one timer per request.
 */
#include "core/DelayedDispatcher.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"

std::string DelayedDispatcher::Dispatch(Action targetAction, float delaySeconds) {
    std::string token = _tokenManager.GetToken();
    if (_corotines.contains(token))
        Log::Error("Warning: token already exist");
    const RoutineHandle routine = Scheduler::Start(this, RunLater(token, std::move(targetAction), delaySeconds));
    // A routine that is over already has given its token back.
    if (routine.IsRunning())
        _corotines[token] = routine;
    return token;
}

void DelayedDispatcher::Cancel(const std::string& token) {
    const auto found = _corotines.find(token);
    if (found == _corotines.end())
        return;
    // The routine is stopped before its token goes back, so a reused token cannot meet the old
    // action.
    found->second.Stop();
    _tokenManager.ReturnToken(token);
    _corotines.erase(found);
}

Promise<void> DelayedDispatcher::DelayedPromise(float delaySeconds) {
    Promise<void> promise;
    Dispatch({this, [promise] { promise.Resolve(); }}, delaySeconds);
    return promise;
}

Promise<void> DelayedDispatcher::TimeoutPromise(Promise<void> promise, float timeoutDuration) {
    return Promise<void>::Race({std::move(promise), DelayedPromise(timeoutDuration)});
}

int DelayedDispatcher::PendingCount() const {
    // Counts borrowed tokens, which covers the timers behind the promises too.
    return _tokenManager.BorrowedTokenCount();
}

Routine DelayedDispatcher::RunLater(std::string token, Action targetAction, float delaySeconds) {
    co_await Seconds(delaySeconds);
    // The token goes back first: the action may end the dispatcher itself, as a scene change does.
    _tokenManager.ReturnToken(token);
    _corotines.erase(token);
    targetAction();
}

ThresholdingEvent::ThresholdingEvent(IDelayedDispatcher& delayedDispatcher, float thresholdDurationSeconds,
                                     float maxDispatchWait)
    : _delayedDispatcher(&delayedDispatcher),
      _thresholdDurationSeconds(thresholdDurationSeconds),
      _maxDispatchWait(maxDispatchWait) {}

void ThresholdingEvent::RequestDispatch() {
    if (!_delayedDispatcher) {
        Log::Warning("a burst request came after its dispatcher had gone");
        return;
    }
    const float now = Time::Now();
    // Remembered before `Notify`, which clears the flag; without it the old timer would not be
    // cancelled below and would notify as well.
    const bool wasPending = _willDispatch;
    if (!_willDispatch)
        _firstRequestTime = now;
    _lastRequestTime = now;
    // With a threshold of 1 s, a maximum of 3 s and a request every 0.5 s from 0, the request at
    // 3.5 s notifies at once. If it is the last one, its timer notifies again at 4.5 s.
    if (now - _firstRequestTime > _maxDispatchWait) {
        Notify();
        _firstRequestTime = now;
    }
    if (wasPending)
        _delayedDispatcher->Cancel(_lastDispatchToken);
    _lastDispatchToken =
        _delayedDispatcher->Dispatch({this, &ThresholdingEvent::OnDelayPassed}, _thresholdDurationSeconds);
    _willDispatch = true;
}

void ThresholdingEvent::Notify() {
    _willDispatch = false;
    Dispatched.Dispatch();
}

void ThresholdingEvent::OnDelayPassed() {
    Notify();
}
