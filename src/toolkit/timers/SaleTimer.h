#pragma once

#include "core/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class ITimerRunner;
class Timer;
class BaseTimer;

class ISaleTimerConsumer {
public:
    virtual ~ISaleTimerConsumer() = default;
    virtual void SetSaleTime(TimeSpan timeSpan) = 0;
    virtual void SetSaleEnd() = 0;
};

// Tells its consumers the time left in a sale once per second, on the server clock, and its end once.
class SaleTimer {
public:
    // saleEndTimeStampTicks: Unix time in 100-nanosecond ticks.
    SaleTimer(ITimerRunner& timeRunner, int64_t saleEndTimeStampTicks);
    ~SaleTimer();
    SaleTimer(const SaleTimer&) = delete;
    SaleTimer& operator=(const SaleTimer&) = delete;

    // While the sale runs the consumer is kept and told the time left; after it, only told the end.
    void AddConsumer(std::shared_ptr<ISaleTimerConsumer> consumer);
    void Dispose();
    bool IsRunning() const;
    TimeSpan RemainingTime() const;

private:
    TimeSpan ComputeRemaining() const;
    void UpdateSale();

    std::vector<std::shared_ptr<ISaleTimerConsumer>> consumers;
    ITimerRunner& runner;
    std::shared_ptr<Timer> ticker;
    TimeSpan remaining;
    int64_t saleEnd = 0;
    bool running = false;
    // Lets the ticker's callback find out that this timer has gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

enum class WaitType {
    Delay = 0,
    SyncRate = 1,
    ParticleDelay = 2,
    DelayToContinue = 3,
    HeartBeat = 4,
    ReconnectTimeOut = 5,
    Max = 6
};

// Keyed waits for code that polls, on scaled game time, with a pause that does not count toward any wait.
class UpdateTimer {
public:
    void SetStartTime(WaitType key, float waitTime, bool isRandom = false, float randomWaitMin = 0,
                      float randomWaitMax = 0);
    void ClearTimeValue(WaitType key);
    void Clear();
    void TimePause(bool isPause);
    bool IsPause() const;
    // Whether the key's wait has passed: strictly after start plus wait, and never while paused.
    bool OnUpdateTime(WaitType key) const;

private:
    using TimeMap = std::unordered_map<WaitType, float>;
    static void SetTimeValue(TimeMap& map, WaitType key, float value);
    static void AddTimeValue(TimeMap& map, WaitType key, float value);

    TimeMap waitTimes;
    TimeMap startTimes;
    float pausedAt = 0;
    bool paused = false;
};
