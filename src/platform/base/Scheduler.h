#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Routine.h"

#include <memory>

class RunningRoutine;

// Names a started routine or timer. Dropping the handle does not stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RunningRoutine> running);

    bool IsRunning() const;
    explicit operator bool() const;
    // Safe at any time, also from inside the routine, which then ends at its next wait.
    void Stop() const;

    // Lets another routine wait for this one to end.
    operator Ref<Operation>() const;

private:
    std::weak_ptr<RunningRoutine> running;
};

using TimerHandle = RoutineHandle;

enum class TimeBase { Game, Real };

// Runs routines and timers. Each belongs to an owner and never runs again once that owner is dead.
namespace Scheduler {

// Runs the routine to its first wait before returning. What it throws is logged and ends it.
RoutineHandle Start(const Object* owner, Routine routine);
// Stops the owner's routines; its timers go on.
void StopRoutines(const Object* owner);

// Timers belong to the owner of their callback. A delay of 0 means the next frame.
TimerHandle Delay(float seconds, Action action, TimeBase base = TimeBase::Game);
// The first call comes after one interval.
TimerHandle Repeat(float interval, Action action, TimeBase base = TimeBase::Game);
// Tests the condition once a frame, from the next on, and tells `done` whether it came true before the time-out.
TimerHandle WaitUntil(Callback<bool()> condition, float timeout, Callback<void(bool)> done);

} // namespace Scheduler
