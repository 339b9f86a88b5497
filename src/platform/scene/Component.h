#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Scheduler.h"

#include <string>

class SceneObject;
template <class T>
class Description;

// A piece of behaviour on a scene object. Subclasses override the steps they need.
class Component : public Object {
public:
    // The object this component is attached to. Not available in the constructor; use OnCreated.
    SceneObject* GetObject() const { return object; }

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Removes this component at the end of the frame, leaving its object.
    void DestroyComponent();
    void DestroyComponentImmediately();

    // Routines end for good when the object is deactivated, and do not start on an inactive one.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // Timers take a method of this component or any callable. They go on while the object is inactive.
    template <class Function>
    TimerHandle Delay(float seconds, Function function, TimeBase base = TimeBase::Game) {
        return Scheduler::Delay(seconds, Own(std::move(function)), base);
    }
    template <class Function>
    TimerHandle Repeat(float interval, Function function, TimeBase base = TimeBase::Game) {
        return Scheduler::Repeat(interval, Own(std::move(function)), base);
    }

protected:
    // Runs once, inside the call that adds the component or first makes its object active.
    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    // Runs once, just before the component's first frame.
    virtual void OnStarted() {}
    virtual void OnFixedStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    // Runs only if OnCreated did. The object's other components and its children are still alive.
    virtual void OnDestroyed() {}

    // Reach every created component on an active object.
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}

private:
    friend class SceneObject;
    friend class World;

    template <class Function>
    Action Own(Function function) {
        return {this, std::move(function)};
    }
    template <class Result, class Subclass>
    Action Own(Result (Subclass::*method)()) {
        return {static_cast<Subclass*>(this), method};
    }

    // Runs whichever of the creation, enable and disable steps the current flags call for.
    void Refresh();
    void RunLastSteps();

    SceneObject* object = nullptr;
    bool enabled = true;
    bool created = false;
    bool running = false;
    bool started = false;
    bool listed = false;
    bool dying = false;
    bool hasRoutines = false;
};
