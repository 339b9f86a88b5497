/*
 * Runs periodic callbacks from one shared, function-local state. Start adds a bucket of plain
 * timing data under the lock and keeps the callback itself in a list that belongs to the main
 * thread; the first Start also launches the worker. The worker's Tick finds the due buckets and
 * posts their key and times to the main thread, where Deliver looks the callback up by key and
 * calls it. SynchronizationContextCatcher must have run before Start or Stop is accepted.
 */
#include "toolkit/timers/StopWatch.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// What the worker tick reads and writes: plain values only, under the lock. The callbacks themselves stay on the
// main thread, found again by their key when a posted call arrives.
struct Bucket {
    int32_t HashCode = 0;
    uint32_t DeltaMs = 0;
    SteadyClock::time_point StartTime;
    SteadyClock::time_point NowTime;
};

struct StopWatchState {
    std::mutex lock;
    std::optional<std::vector<Bucket>> buckets;
    // Main thread only.
    std::vector<std::pair<int32_t, TimeDelegate>> callbacks;
    bool contextCaptured = false;
    // Declared last, so it is destroyed first: its destructor requests a stop and joins the thread
    // while the lock and the buckets still exist.
    std::jthread worker;
};

StopWatchState& State() {
    static StopWatchState state;
    return state;
}

TimeSpan Span(SteadyClock::duration duration) {
    // TimeSpan counts in 100-nanosecond ticks: 20 ms is 20,000,000 ns, which gives 200,000 ticks.
    return TimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count() / 100);
}

void LogRefusal(const std::string& message) {
    Log::Error(message);
}

} // namespace

std::string StopWatchMoment::ToString() const {
    return fmt::format("Passed: {}ms Delta: {}", Passed.TotalMilliseconds(), Delta.TotalMilliseconds());
}

void StopWatch::Start(TimeDelegate callback, uint32_t periodMs) {
    // Taken before the callback is moved into the list below.
    const int32_t key = callback.HashCode();
    if (const std::optional<std::string> refusal = CanStart(key, callback)) {
        LogRefusal(*refusal);
        return;
    }
    StopWatchState& state = State();
    const SteadyClock::time_point now = SteadyClock::now();
    bool first = false;
    {
        const std::scoped_lock guard(state.lock);
        if (!state.buckets) {
            state.buckets.emplace();
            state.buckets->reserve(10);
        }
        // Both times start at now, so the first call comes one full period after Start. A period
        // of 5 ms is raised to 20.
        state.buckets->push_back({key, std::max(periodMs, MinPeriodMs), now, now});
        // The worker is launched once and keeps ticking even when the last bucket has gone, so
        // later starts only add a bucket.
        first = !state.worker.joinable();
    }
    state.callbacks.emplace_back(key, std::move(callback));
    if (first)
        state.worker = std::jthread([](std::stop_token stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(DueTimeMs));
            while (!stop.stop_requested()) {
                Tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(MinPeriodMs));
            }
        });
}

void StopWatch::Stop(const TimeDelegate& callback) {
    StopWatchState& state = State();
    {
        const std::scoped_lock guard(state.lock);
        // Nothing was ever started: return without logging, even for an empty callback. Once
        // created, the list is never reset, so the second locked block can use it without this
        // check.
        if (!state.buckets)
            return;
    }
    if (!callback) {
        LogRefusal("CantResetBecauseArgumentCannotBeNull");
        return;
    }
    if (!state.contextCaptured || !FrameLoop::IsMainThread()) {
        LogRefusal("CantResetBecauseNotMainContext");
        return;
    }
    const int32_t key = callback.HashCode();
    {
        const std::scoped_lock guard(state.lock);
        const auto found = std::find_if(state.buckets->begin(), state.buckets->end(),
                                        [key](const Bucket& bucket) { return bucket.HashCode == key; });
        if (found == state.buckets->end()) {
            LogRefusal(" CantResetBecauseNotExistCallback");
            return;
        }
        state.buckets->erase(found);
    }
    // A call already posted for this key then finds no entry in Deliver and does nothing.
    std::erase_if(state.callbacks, [key](const auto& entry) { return entry.first == key; });
}

void StopWatch::SynchronizationContextCatcher() {
    if (!FrameLoop::IsMainThread()) {
        LogRefusal("SynchronizationContextCatcherException");
        return;
    }
    State().contextCaptured = true;
}

size_t StopWatch::BucketCount() {
    StopWatchState& state = State();
    const std::scoped_lock guard(state.lock);
    return state.buckets ? state.buckets->size() : 0;
}

// Returns the first reason to refuse, or nothing when the start may go ahead. It takes the lock
// itself, so a caller must not hold it: std::mutex is not recursive.
std::optional<std::string> StopWatch::CanStart(int32_t hashCode, const TimeDelegate& callback) {
    StopWatchState& state = State();
    if (!callback)
        return "CantStartBecauseTimerCallbackIsNull";
    if (!state.contextCaptured)
        return "CantStartBecauseNullContext";
    if (!FrameLoop::IsMainThread())
        return "CantStartBecauseNotMainContext";
    const std::scoped_lock guard(state.lock);
    if (state.buckets && std::any_of(state.buckets->begin(), state.buckets->end(),
                                     [hashCode](const Bucket& bucket) { return bucket.HashCode == hashCode; }))
        return "CantStartBecauseTheKeyAlreadyUsed";
    return std::nullopt;
}

void StopWatch::Tick() {
    StopWatchState& state = State();
    const SteadyClock::time_point now = SteadyClock::now();
    const std::scoped_lock guard(state.lock);
    if (!state.buckets)
        return;
    for (size_t i = state.buckets->size(); i-- > 0;) {
        Bucket& bucket = (*state.buckets)[i];
        // Periods are only checked at ticks. With a 50 ms bucket and ticks 20 ms apart, those at
        // 20 and 40 ms skip it and the one at 60 ms fires, with a Delta of 60.
        if (now - bucket.NowTime < std::chrono::milliseconds(bucket.DeltaMs))
            continue;
        const StopWatchMoment moment{Span(now - bucket.StartTime), Span(now - bucket.NowTime)};
        // The next period counts from this tick, not from the moment the call was due, so lateness
        // is not made up.
        bucket.NowTime = now;
        try {
            const int32_t key = bucket.HashCode;
            FrameLoop::PostToMainThread([key, moment] { Deliver(key, moment); });
        } catch (...) { // NOLINT(bugprone-empty-catch)
            // A call that cannot be posted is dropped; the next tick tries again.
        }
    }
}

void StopWatch::Deliver(int32_t hashCode, StopWatchMoment moment) {
    // The bucket may have been stopped while the call waited.
    for (const auto& [key, callback] : State().callbacks)
        if (key == hashCode) {
            // A copy, as the callback may stop its own bucket.
            const TimeDelegate call = callback;
            if (call)
                call(moment);
            return;
        }
}
