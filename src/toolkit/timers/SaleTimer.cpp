/*
 * Drives two separate kinds of wait. SaleTimer pushes: on each tick from its runner it recomputes
 * the time left to the sale's end and hands it to the consumers, until a tick finds nothing left,
 * stops the ticker and reports the end instead. UpdateTimer is polled: it keeps a start and a
 * length per key and compares them with the clock when asked.
 */
#include "toolkit/timers/SaleTimer.h"

#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "toolkit/timers/Timers.h"

namespace {
constexpr float tickSeconds = 1;
}

SaleTimer::SaleTimer(ITimerRunner& timeRunner, int64_t saleEndTimeStampTicks)
    : runner(timeRunner), saleEnd(saleEndTimeStampTicks) {
    remaining = ComputeRemaining();
    running = remaining > TimeSpan();
    if (!running)
        return;
    UpdateSale();
    // The runner's callback captures this, so it first checks through the weak pointer that the
    // object still exists.
    std::weak_ptr<bool> guard = alive;
    ticker = runner.FireTimer(tickSeconds,
                              {Unowned,
                               [this, guard](BaseTimer&) {
                                   if (!guard.expired())
                                       UpdateSale();
                               }},
                              true, tickSeconds);
}

SaleTimer::~SaleTimer() {
    Dispose();
}

void SaleTimer::AddConsumer(std::shared_ptr<ISaleTimerConsumer> consumer) {
    if (!consumer)
        return;
    if (!running) {
        consumer->SetSaleEnd();
        return;
    }
    consumers.push_back(consumer);
    consumer->SetSaleTime(remaining);
}

void SaleTimer::Dispose() {
    if (ticker)
        ticker->Stop();
    ticker.reset();
    running = false;
    consumers.clear();
}

bool SaleTimer::IsRunning() const {
    return running;
}

// The value stored by the last update, not a fresh reading of the clock.
TimeSpan SaleTimer::RemainingTime() const {
    return remaining;
}

TimeSpan SaleTimer::ComputeRemaining() const {
    return TimestampUtil::GetTimeSpanBetweenServerTimeAndParam(ServerTimeTranslator::Instance(), saleEnd);
}

void SaleTimer::UpdateSale() {
    remaining = ComputeRemaining();
    if (remaining <= TimeSpan()) {
        if (ticker)
            ticker->Stop();
        ticker.reset();
        running = false;
    }
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = consumers.size(); i-- > 0;) {
        if (!consumers[i]) {
            consumers.erase(consumers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (running)
            consumers[i]->SetSaleTime(remaining);
        else
            consumers[i]->SetSaleEnd();
    }
}

void UpdateTimer::SetStartTime(WaitType key, float waitTime, bool isRandom, float randomWaitMin, float randomWaitMax) {
    paused = false;
    SetTimeValue(startTimes, key, Time::Now());
    SetTimeValue(waitTimes, key, isRandom ? Random::Range(randomWaitMin, randomWaitMax) : waitTime);
}

void UpdateTimer::ClearTimeValue(WaitType key) {
    waitTimes.erase(key);
    startTimes.erase(key);
}

void UpdateTimer::Clear() {
    waitTimes.clear();
    startTimes.clear();
}

void UpdateTimer::TimePause(bool isPause) {
    paused = isPause;
    if (isPause) {
        pausedAt = Time::Now();
        return;
    }
    // Moves each start forward by the length of the pause. Started at 10 with a wait of 5, paused
    // at 12 and resumed at 20, a key gets start 18 and passes after 23, so the 3 seconds it had
    // left still apply.
    const float elapsed = Time::Now() - pausedAt;
    for (int kind = static_cast<int>(WaitType::Delay); kind < static_cast<int>(WaitType::Max); ++kind)
        AddTimeValue(startTimes, static_cast<WaitType>(kind), elapsed);
}

bool UpdateTimer::IsPause() const {
    return paused;
}

bool UpdateTimer::OnUpdateTime(WaitType key) const {
    if (paused)
        return false;
    const auto start = startTimes.find(key);
    const auto wait = waitTimes.find(key);
    if (start == startTimes.end() || wait == waitTimes.end())
        return false;
    return start->second + wait->second < Time::Now();
}

void UpdateTimer::SetTimeValue(TimeMap& map, WaitType key, float value) {
    map[key] = value;
}

// Looks the key up instead of using operator[], which would create a start for keys that were
// never set.
void UpdateTimer::AddTimeValue(TimeMap& map, WaitType key, float value) {
    if (const auto found = map.find(key); found != map.end())
        found->second += value;
}
