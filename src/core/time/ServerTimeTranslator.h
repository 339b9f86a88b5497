#pragma once

#include "core/time/DateTime.h"

#include <cstdint>

// The game clock: what a clock can tell and convert.
class IServerTimeTranslator {
public:
    virtual ~IServerTimeTranslator() = default;

    virtual double ClientUnixTimestamp() const = 0;
    virtual double ServerUnixTimestamp() const = 0;
    virtual DateTime CurrentUtcServerTime() const = 0;
    virtual DateTime CurrentUtcClientTime() const = 0;
    virtual DateTime CurrentLocalClientTime() const = 0;
    virtual DateTime UtcServerToClientTime(DateTime serverUtcTime) const = 0;
    virtual DateTime UtcClientToServerTime(DateTime clientUtcTime) const = 0;
    virtual void SetCurrentServerTimestamp(double currentServerTimestamp) = 0;
};

// The last timestamp the server sent, carried forward by the device's UTC clock. Until the first one arrives (and in
// offline play) it reads the device clock. One per process, made on first use.
class ServerTimeTranslator : public IServerTimeTranslator {
public:
    static ServerTimeTranslator& Instance();

    // Seconds since the Unix epoch; the post-login step passes the response's milliseconds divided by 1000.
    void SetCurrentServerTimestamp(double currentServerTimestamp) override;

    DateTime CurrentUtcServerTime() const override;
    TimeSpan TimeSinceLastServerTimeSetting() const;
    double ServerUnixTimestamp() const override;
    // What nearly every feature reads.
    int64_t ServerUnixTimestampSecond() const;

    DateTime CurrentUtcClientTime() const override;
    DateTime CurrentLocalClientTime() const override;
    double ClientUnixTimestamp() const override;

    // Through the device's lead over the server when the timestamp was set.
    DateTime UtcServerToClientTime(DateTime serverUtcTime) const override;
    DateTime UtcClientToServerTime(DateTime clientUtcTime) const override;

    // The local epoch plus the timestamp's seconds. Throws std::overflow_error when the ticks do not fit.
    DateTime TimestampToDateTime(int64_t timestamp) const;

private:
    double _lastServerUnixTimestamp = 0;
    // Device seconds minus server seconds, kept in single precision.
    float _serverToClientTimeDelta = 0;
    DateTime _utclastServerDateTime;
    DateTime _utcLastSetServerTimeTimestamp;
};

// Unix timestamps in ticks and in seconds.
class TimestampUtil {
public:
    static DateTime UnixEpoch();

    static int64_t GetCurrentTimestampInTicks();
    // The date-time's kind is not looked at.
    static int64_t GetUnixTimestampInTicksFromUtcDateTime(DateTime utcDateTime);
    static double GetCurrentTimestampInSeconds();
    static double GetUnixTimestampInSecondsFromUtcDateTime(DateTime utcDateTime);
    // The whole milliseconds since the epoch.
    static double GetCurrentTimestampInMilliseconds();
    static double GetUnixTimestampInMillisecondsFromUtcDateTime(DateTime utcDateTime);
    static DateTime GetUtcDateTimeFromUnixTimestampInTicks(int64_t unixTimestamp);
    // Rounded to whole milliseconds.
    static DateTime GetUtcDateTimeFromUnixTimestampInSeconds(double unixTimestamp);
    static int64_t GetTicksFromSeconds(double seconds);
    static double GetSecondsFromTicks(int64_t ticks);
    // Negative once the end has passed.
    static TimeSpan GetTimeSpanBetweenServerTimeAndParam(const IServerTimeTranslator& timeTranslator,
                                                         int64_t endTimeInTicks);
};

// Timestamps as text, with the invariant rules.
class DateTimeEx {
public:
    // As a local time, converted like ServerTimeTranslator::TimestampToDateTime.
    static std::string ToTimeString(int64_t timestamp, std::string_view format);
    static std::string ToTimeString(DateTime time, std::string_view format);
};

// The local epoch: 1970-01-01 00:00 UTC in the device's zone as it was then, of the local kind.
DateTime LocalEpoch();
