#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

// Whether a date-time reads the UTC clock, the device's local clock, or neither.
enum class DateTimeKind { Unspecified, Utc, Local };

// A length of time in ticks of 100 ns.
class TimeSpan {
public:
    TimeSpan() = default;
    explicit TimeSpan(int64_t ticks);
    TimeSpan(int days, int hours, int minutes, int seconds);

    // Fractional amounts are rounded to whole milliseconds, halves away from zero.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan MaxValue();
    static TimeSpan MinValue();

    int64_t Ticks() const;
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    // The parts, each truncated toward zero and signed like the span.
    int Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int Milliseconds() const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    std::strong_ordering operator<=>(const TimeSpan& other) const = default;

private:
    int64_t ticks = 0;
};

// A moment as ticks of 100 ns since 0001-01-01 00:00, from then to the end of 9999, with a kind. Leaving that range
// throws std::out_of_range. Comparing and subtracting look at the ticks only.
class DateTime {
public:
    DateTime() = default;
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    // Local time with the zone's offset now.
    static DateTime Now();
    // 1970-01-01 00:00 UTC.
    static DateTime UnixEpoch();
    static DateTime MinValue();
    static DateTime MaxValue();
    // Reads a date text; a text that names its zone comes back as local time, as the invariant rules do.
    // Throws FormatError for anything that is not a date.
    static DateTime Parse(std::string_view text);

    int64_t Ticks() const;
    DateTimeKind Kind() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    // Sunday is 0.
    int DayOfWeek() const;
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    DateTime AddTicks(int64_t ticks) const;
    // Rounded to whole milliseconds, halves away from zero.
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime WithKind(DateTimeKind kind) const;

    // With the zone's offset at that moment. A time that is already in the wanted kind stays as it is.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    // A custom pattern such as "yyyy-MM-dd HH:mm:ss", with the invariant rules.
    std::string ToString(std::string_view pattern) const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTime& other) const;
    bool operator==(const DateTime& other) const;
    std::strong_ordering operator<=>(const DateTime& other) const;

private:
    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};
