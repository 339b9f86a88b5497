#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// A timer's callback. Two are equal when they name the same method of the same owner.
using TimerDelegate = Callback<void()>;

class TimerModule;

namespace Tobrin {

// One timer of a timer module: fires after its interval, once or repeatedly, while it is started.
class Timer {
public:
    explicit Timer(TimerModule* owner);

    // Runs from now: the next firing comes a full interval later.
    void Start();
    void Stop();
    std::string ToString() const;

    TimerModule* m_OwnerModule;
    TimerDelegate onTimer;
    // 0 marks the timer for removal at the next update.
    float Interval = 0;
    uint32_t TimerID = 0;
    float LastTriggerTime = 0;
    bool AutoStart = false;
    bool Loop = false;
};

} // namespace Tobrin

// Timers polled once per frame, on game time (which stops in pause) or on real time.
class TimerModule {
public:
    // Updates every timer with an equal callback, or adds one; starts it when asked.
    Ref<Tobrin::Timer> SetTimer(float inInterval, bool bLoop, TimerDelegate inTimerDelegate, bool inAutoStart);
    void AddTimer(Ref<Tobrin::Timer> inTimer);
    void ClearTimer(uint32_t inTimerID);
    void ClearTimer(const TimerDelegate& inTimerDelegate);
    // Also true for a stopped or cleared timer that has not been removed yet.
    bool IsTimerActive(const TimerDelegate& inTimerDelegate) const;
    void ClearAllTimers();
    void UpdateTimers();

    // The current time of the module's time source.
    float Now() const;

    const std::vector<Ref<Tobrin::Timer>>& Timers() const;

    bool CanBePaused = true;

private:
    std::vector<Ref<Tobrin::Timer>> m_Timers;
    uint32_t m_UnUseTimerID = 0;
};

// The game component that owns a timer module, updates it every frame and saves the local data store at quit.
class VNGame : public ZSingleton<VNGame> {
public:
    Ref<Tobrin::Timer> SetTimer(float InInterval, bool bLoop, TimerDelegate InTimerDelegate, bool InAutoStart);
    void ClearTimer(uint32_t timerID);
    void ClearTimer(const TimerDelegate& InTimerDelegate);
    void ClearAllTimers();

    TimerModule& Module();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void OnApplicationQuit();

    TimerModule m_TimerModule;
};
