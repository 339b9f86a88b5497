/*
 * Runs the timed loop behind scheduled callbacks. Scheduling stores the interval, the action and a
 * cleared stop flag on the component. Handler reads them each round, and both ways of ending lead
 * to DestroyComponent.
 */
#include "core/timers/LoopedCallback.h"

#include "platform/scene/SceneObject.h"

void LoopedCallback::ScheduleTimedCallback(float timeInterval, Callback<bool()> action) {
    mTimeInterval = timeInterval;
    mAction = std::move(action);
    mStop = false;
}

void LoopedCallback::Stop() {
    mStop = true;
}

void LoopedCallback::OnStarted() {
    StartRoutine(Handler());
}

Routine LoopedCallback::Handler() {
    while (!mStop) {
        // The wait precedes the call, so an interval of 5 gives the first call after 5 seconds.
        co_await RealSeconds(mTimeInterval);
        // Stop may have come during the wait; without this second check the action would run once
        // more.
        if (mStop)
            break;
        if (mAction())
            break;
    }
    DestroyComponent();
}

Handle<LoopedCallback> ZTimerManager::ScheduleTimedCallback(float timeInterval, Callback<bool()> action) {
    return ScheduleTimedCallback(*GetObject(), timeInterval, std::move(action));
}

Handle<LoopedCallback> ZTimerManager::ScheduleTimedCallback(SceneObject& go, float timeInterval,
                                                            Callback<bool()> action) {
    const Handle<LoopedCallback> looped = go.AddComponent<LoopedCallback>();
    looped->ScheduleTimedCallback(timeInterval, std::move(action));
    return looped;
}
