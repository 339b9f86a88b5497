/*
 * Implements two ways to count cycles. Timer is pushed along: TimerRunner's OnFrame calls Update
 * on each timer it holds, which subtracts the frame's time and fires the callback, and finished
 * timers are dropped after the pass. PassiveCyclicTimer needs no runner, as it derives its cycles
 * from the UTC clock and a base time whenever it is asked.
 */
#include "toolkit/timers/Timers.h"

#include "platform/base/Time.h"

#include <cmath>
#include <stdexcept>

BaseTimer::BaseTimer(TimerCallback callback, bool repeating) : callback(std::move(callback)), repeating(repeating) {}

void BaseTimer::ResetBase(DateTime dateTime) {
    (void)dateTime;
    throw std::logic_error("BaseTimer cannot reset base time");
}

void BaseTimer::Stop() {
    finished = true;
}

bool BaseTimer::Finished() const {
    return finished;
}

bool BaseTimer::Repeating() const {
    return repeating;
}

bool BaseTimer::IgnoresTimeScale() const {
    return ignoresTimeScale;
}

void BaseTimer::SetIgnoresTimeScale(bool value) {
    ignoresTimeScale = value;
}

void BaseTimer::CallCallback() {
    if (callback)
        callback(*this);
    TimerTickOccured.Dispatch();
}

Timer::Timer(float deltaTime, TimerCallback callback) : Timer(deltaTime, std::move(callback), false, 0, false) {}

Timer::Timer(float deltaTime, TimerCallback callback, bool repeating, float firstCycleDeltaTime)
    : Timer(deltaTime, std::move(callback), repeating, firstCycleDeltaTime, false) {}

Timer::Timer(float deltaTime, TimerCallback callback, bool repeating, float firstCycleDeltaTime, bool ignoreTimescale)
    : BaseTimer(std::move(callback), repeating),
      period(deltaTime),
      secondsLeft(firstCycleDeltaTime > 0 ? firstCycleDeltaTime : deltaTime) {
    SetIgnoresTimeScale(ignoreTimescale);
}

TimeSpan Timer::TimeToNextTick() const {
    return TimeSpan::FromSeconds(secondsLeft);
}

// A shorter first wait counts as a period already partly spent: with a period of 10 and a first
// wait of 4, this starts at 6.
TimeSpan Timer::TimeSinceLastTick() const {
    return TimeSpan::FromSeconds(period - secondsLeft);
}

int32_t Timer::CyclesSinceBase() const {
    return ticks;
}

void Timer::ResetCycleCount() {
    ticks = 0;
}

void Timer::Update() {
    secondsLeft -= IgnoresTimeScale() ? Time::UnscaledDelta() : Time::Delta();
    if (secondsLeft > 0)
        return;
    // A period of 0 or less would never leave this loop while repeating: such a timer fires once per frame.
    while (!finished) {
        // Counted before the callback runs, so the callback already sees its own tick in
        // CyclesSinceBase.
        ++ticks;
        CallCallback();
        // Adding the period, rather than setting it, keeps the overshoot. With a period of 1, 0.5
        // left and a frame of 2.6, the rest goes from -2.1 through -1.1 and -0.1 to 0.9: three
        // ticks in one frame. A Stop from the callback ends the loop early.
        if (Repeating() && period > 0)
            secondsLeft += period;
        else if (!Repeating())
            finished = true;
        if (secondsLeft > 0 || (Repeating() && period <= 0))
            break;
    }
}

PassiveCyclicTimer::PassiveCyclicTimer(double lastGainSecondsAgo, double duration)
    : baseTime(DateTime::UtcNow().AddSeconds(-lastGainSecondsAgo)), cycleDuration(duration) {}

double PassiveCyclicTimer::SecondsSinceBase() const {
    return (DateTime::UtcNow() - baseTime).TotalSeconds();
}

int32_t PassiveCyclicTimer::CyclesSinceBase() const {
    if (cycleDuration == 0)
        return 0;
    // With a base 150 seconds ago and a duration of 60, this gives 2 cycles, 30 seconds since the
    // last tick and 30 to the next. A duration of 0 gives zero for all three.
    return static_cast<int32_t>(SecondsSinceBase() / cycleDuration);
}

TimeSpan PassiveCyclicTimer::TimeSinceLastTick() const {
    if (cycleDuration == 0)
        return {};
    return TimeSpan::FromSeconds(std::fmod(SecondsSinceBase(), cycleDuration));
}

TimeSpan PassiveCyclicTimer::TimeToNextTick() const {
    return TimeSpan::FromSeconds(cycleDuration) - TimeSinceLastTick();
}

void PassiveCyclicTimer::ResetBase(DateTime dateTime) {
    baseTime = dateTime.Kind() == DateTimeKind::Utc ? dateTime : dateTime.ToUniversalTime();
}

std::shared_ptr<Timer> TimerRunner::FireTimer(float time, TimerCallback callback, bool repeating, float firstCycleTime,
                                              bool ignoreTimescale) {
    auto timer = std::make_shared<Timer>(time, std::move(callback), repeating, firstCycleTime, ignoreTimescale);
    timers.push_back(timer);
    return timer;
}

size_t TimerRunner::RunningCount() const {
    return timers.size();
}

void TimerRunner::OnFrame() {
    // A timer that throws ends the pass: the ones after it wait for the next frame.
    const std::vector<std::shared_ptr<Timer>> pass = timers;
    // Iterates over the copy because a callback may fire a new timer, and growing the list would
    // invalidate the iteration. The new timer gets its first update in the next frame.
    for (const std::shared_ptr<Timer>& timer : pass)
        timer->Update();
    RemoveFinished();
}

void TimerRunner::RemoveFinished() {
    // Stop only sets a flag, so a stopped timer still counts in RunningCount until this runs.
    std::erase_if(timers, [](const std::shared_ptr<Timer>& timer) { return timer->Finished(); });
}

EnergyTimerMediator::EnergyTimerMediator() = default;

void EnergyTimerMediator::Initialize() {
    initialized = true;
}

void EnergyTimerMediator::Update() {}

bool EnergyTimerMediator::IsInitialized() const {
    return initialized;
}
