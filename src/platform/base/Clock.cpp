/*
 * Supplies time either from the operating system or from figures that the caller moves by hand.
 * The virtual clock stores uptime and derives UTC as utcAtStart plus uptime, so Advance moves both
 * together, while SetUtc shifts the calendar alone.
 */
#include "platform/base/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

constexpr int64_t startOf1971 = int64_t{365} * 24 * 60 * 60;

class SystemClock : public Clock {
public:
    double Uptime() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    int64_t UtcMilliseconds() const override {
        const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    }

    int ZoneOffset(int64_t utcSeconds) const override {
        const std::time_t time = utcSeconds;
        std::tm local{};
        // The offset includes any daylight saving in force at that moment. A time that cannot be
        // converted counts as UTC.
        return localtime_r(&time, &local) ? static_cast<int>(local.tm_gmtoff) : 0;
    }
};

} // namespace

std::unique_ptr<Clock> Clock::MakeDefault() {
    return std::make_unique<SystemClock>();
}

VirtualClock::VirtualClock(int64_t utcSeconds) : utcAtStart(static_cast<double>(utcSeconds)) {}

double VirtualClock::Uptime() const {
    return uptime;
}

int64_t VirtualClock::UtcMilliseconds() const {
    return std::llround((utcAtStart + uptime) * 1000);
}

int VirtualClock::ZoneOffset(int64_t utcSeconds) const {
    // Times before 1970 also take the 1970 offset.
    return utcSeconds < startOf1971 ? offsetIn1970 : offset;
}

void VirtualClock::Advance(double seconds) {
    uptime += seconds;
}

void VirtualClock::SetUtc(int64_t utcSeconds) {
    // With uptime at 10, SetUtc(1000) stores 990, so UtcMilliseconds gives (990 + 10) * 1000 =
    // 1000000.
    utcAtStart = static_cast<double>(utcSeconds) - uptime;
}

void VirtualClock::SetZone(int offsetSeconds) {
    SetZone(offsetSeconds, offsetSeconds);
}

void VirtualClock::SetZone(int offsetSeconds, int offsetSecondsIn1970) {
    offset = offsetSeconds;
    offsetIn1970 = offsetSecondsIn1970;
}
