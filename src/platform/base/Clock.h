#pragma once

#include <cstdint>
#include <memory>

// The device's clocks and time zone. A service: the system's unless a driver or a test provides another.
class Clock {
public:
    static std::unique_ptr<Clock> MakeDefault();
    virtual ~Clock() = default;

    // Seconds on a clock that never jumps, counted from the device's start.
    virtual double Uptime() const = 0;
    virtual int64_t UtcMilliseconds() const = 0;
    // Seconds that local time is ahead of UTC at the given Unix time.
    virtual int ZoneOffset(int64_t utcSeconds) const = 0;
};

// A clock that moves only when told to.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(int64_t utcSeconds);

    double Uptime() const override;
    int64_t UtcMilliseconds() const override;
    int ZoneOffset(int64_t utcSeconds) const override;

    void Advance(double seconds);
    // Sets the calendar as a player would; the uptime is not affected.
    void SetUtc(int64_t utcSeconds);
    void SetZone(int offsetSeconds);
    // A zone whose offset was a different one in 1970.
    void SetZone(int offsetSeconds, int offsetSecondsIn1970);

private:
    double uptime = 0;
    double utcAtStart;
    int offset = 0;
    int offsetIn1970 = 0;
};
