#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Routine.h"
#include "platform/scene/Component.h"

class SceneObject;

// Calls a predicate every interval of real time until it answers true or the callback is stopped, then removes
// itself. It keeps running while the game's time scale is 0.
class LoopedCallback : public Component {
public:
    void ScheduleTimedCallback(float timeInterval, Callback<bool()> action);
    // The action is not called again; from inside the action this ends the callback once the action returns.
    void Stop();

protected:
    void OnStarted() override;

private:
    Routine Handler();

    float mTimeInterval = 0;
    Callback<bool()> mAction;
    bool mStop = false;
};

// Places looped callbacks on scene objects. The instance is found in the scene or made there on first use, and goes
// with its scene, taking the callbacks scheduled on its own object along.
class ZTimerManager : public ZSingleton<ZTimerManager> {
public:
    // On the manager's own object.
    Handle<LoopedCallback> ScheduleTimedCallback(float timeInterval, Callback<bool()> action);
    // The callback lives as long as `go`.
    static Handle<LoopedCallback> ScheduleTimedCallback(SceneObject& go, float timeInterval, Callback<bool()> action);
};
