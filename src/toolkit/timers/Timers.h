#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Callback.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

class BaseTimer;
using TimerCallback = Callback<void(BaseTimer&)>;

class ICyclicTimer {
public:
    virtual ~ICyclicTimer() = default;
    virtual void ResetBase(DateTime dateTime) = 0;
};

class IReadOnlyCyclicTimer {
public:
    virtual ~IReadOnlyCyclicTimer() = default;
    virtual TimeSpan TimeToNextTick() const = 0;
    virtual TimeSpan TimeSinceLastTick() const = 0;
    virtual int32_t CyclesSinceBase() const = 0;
};

// A countdown that a runner advances once per frame and that calls back at each tick.
class BaseTimer : public ICyclicTimer, public IReadOnlyCyclicTimer {
public:
    BaseTimer(TimerCallback callback, bool repeating);

    // Frame-driven timers have no base time: this throws.
    void ResetBase(DateTime dateTime) override;
    virtual void Update() = 0;
    // Finishes the timer: it fires no more and leaves its runner.
    void Stop();

    bool Finished() const;
    bool Repeating() const;
    bool IgnoresTimeScale() const;
    void SetIgnoresTimeScale(bool value);

    Signal<> TimerTickOccured;

protected:
    // The callback with this timer, then the tick signal.
    void CallCallback();

    bool finished = false;

private:
    TimerCallback callback;
    bool repeating = false;
    bool ignoresTimeScale = false;
};

class Timer : public BaseTimer {
public:
    Timer(float deltaTime, TimerCallback callback);
    Timer(float deltaTime, TimerCallback callback, bool repeating, float firstCycleDeltaTime);
    // The first wait is firstCycleDeltaTime when above 0, otherwise the period.
    Timer(float deltaTime, TimerCallback callback, bool repeating, float firstCycleDeltaTime, bool ignoreTimescale);

    TimeSpan TimeToNextTick() const override;
    TimeSpan TimeSinceLastTick() const override;
    int32_t CyclesSinceBase() const override;
    void ResetCycleCount();
    // Takes off the frame's time and fires as often as it has passed, catching up within one frame.
    void Update() override;

private:
    float period = 0;
    float secondsLeft = 0;
    int32_t ticks = 0;
};

// Cycles counted on the UTC clock from a base time, computed whenever asked.
class PassiveCyclicTimer : public ICyclicTimer, public IReadOnlyCyclicTimer {
public:
    PassiveCyclicTimer(double lastGainSecondsAgo, double duration);

    double SecondsSinceBase() const;
    int32_t CyclesSinceBase() const override;
    TimeSpan TimeSinceLastTick() const override;
    TimeSpan TimeToNextTick() const override;
    // A local time is converted to UTC, a UTC one kept.
    void ResetBase(DateTime dateTime) override;

private:
    DateTime baseTime;
    double cycleDuration = 0;
};

class ITimerRunner {
public:
    virtual ~ITimerRunner() = default;
    virtual std::shared_ptr<Timer> FireTimer(float time, TimerCallback callback, bool repeating = false,
                                             float firstCycleTime = 0, bool ignoreTimescale = false) = 0;
};

// Advances its timers once per frame, in the order they were fired, and lets go of the finished ones.
class TimerRunner : public Component, public ITimerRunner {
public:
    std::shared_ptr<Timer> FireTimer(float time, TimerCallback callback, bool repeating = false,
                                     float firstCycleTime = 0, bool ignoreTimescale = false) override;
    size_t RunningCount() const;

protected:
    void OnFrame() override;

private:
    void RemoveFinished();

    std::vector<std::shared_ptr<Timer>> timers;
};

// The frame-driven energy timer's view and mediator; they hold no behaviour yet.
class EnergyTimerView : public Component {};

class EnergyTimerMediator : public Object {
public:
    EnergyTimerMediator();
    void Initialize();
    void Update();
    bool IsInitialized() const;

private:
    bool initialized = true;
};
