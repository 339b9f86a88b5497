#pragma once

#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "platform/scene/Component.h"

#include <vector>

// Something that counts down once per second of game time.
class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void DecreaseTimeLeft() = 0;
};

// Tells every registered timer once per second of game time to count down; idle while it holds none.
class TimerHelper : public Component {
public:
    // Found in the scene or made on first use.
    static TimerHelper& Instance();

    void RegisterTimer(ITimer& timerDisplay);
    void DeregisterTimer(ITimer& timerDisplay);
    void StartTimers();
    void StopTimers();

protected:
    void OnDestroyed() override;

private:
    Routine UpdateTimers();

    // Timers are not owned; each deregisters itself before it goes.
    std::vector<ITimer*> _timerDisplayList;
    RoutineHandle _timerSequence;
};
