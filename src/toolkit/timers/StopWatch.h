#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Callback.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

// How long a stop watch callback's bucket has run, and how long since its previous call.
struct StopWatchMoment {
    TimeSpan Passed;
    TimeSpan Delta;

    // "Passed: 1500ms Delta: 20".
    std::string ToString() const;
};

// A stop watch callback: a method of an owner, or a plain function. Its hash is the same for the same function
// on the same object, which is what keys its bucket.
class TimeDelegate {
public:
    TimeDelegate() = default;

    template <class Owner>
        requires std::is_base_of_v<Object, Owner>
    TimeDelegate(Owner* owner, void (Owner::*method)(StopWatchMoment)) : callback(owner, method) {
        if (owner)
            hash = Combine(std::hash<const void*>()(static_cast<const Object*>(owner)), Bytes(method));
    }

    TimeDelegate(UnownedTag, void (*function)(StopWatchMoment)) {
        if (!function)
            return;
        callback = Callback<void(StopWatchMoment)>(Unowned, function);
        hash = Combine(0, Bytes(function));
    }

    explicit operator bool() const { return static_cast<bool>(callback); }
    void operator()(StopWatchMoment moment) const { callback(moment); }
    int32_t HashCode() const { return hash; }

private:
    template <class T>
    static size_t Bytes(const T& value) {
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&value), sizeof value));
    }
    static int32_t Combine(size_t a, size_t b) { return static_cast<int32_t>(a ^ (b * 0x9e3779b97f4a7c15ull)); }

    Callback<void(StopWatchMoment)> callback;
    int32_t hash = 0;
};

// Calls callbacks back on the main thread at periods of 20 ms or more, from a tick on a worker thread. Start and
// Stop refuse other threads, and never throw: a refusal logs one error.
class StopWatch {
public:
    static constexpr uint32_t MinPeriodMs = 20;
    static constexpr uint32_t DueTimeMs = 20;

    static void Start(TimeDelegate callback, uint32_t periodMs);
    static void Stop(const TimeDelegate& callback);
    // Remembers the main thread; the game calls it once at start-up.
    static void SynchronizationContextCatcher();
    // How many callbacks are registered.
    static size_t BucketCount();

private:
    static std::optional<std::string> CanStart(int32_t hashCode, const TimeDelegate& callback);
    static void Tick();
    static void Deliver(int32_t hashCode, StopWatchMoment moment);
};
