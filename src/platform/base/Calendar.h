#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Dates of the Gregorian calendar, extended back to year 1, and their texts.

bool IsLeapYear(int year);
// Throws std::out_of_range for a month outside 1 to 12.
int DaysInMonth(int year, int month);
// Days since 0001-01-01 of a date, and back.
int64_t DaysFromCivil(int year, int month, int day);

// A reading of a calendar and a clock, without a zone.
struct CivilTime {
    static CivilTime FromDays(int64_t days);

    bool IsValid() const;
    int64_t Days() const;
    int DayOfYear() const;
    // Sunday is 0.
    int DayOfWeek() const;

    bool operator==(const CivilTime& other) const = default;

    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// A custom date pattern: yyyy, yy, MM, M, MMM, dd, d, ddd, HH, H, hh, h, mm, m, ss, s, f to fffffff, tt, quoted
// literals and escapes; other characters stand for themselves. `subTicks` adds the digits below the millisecond.
// Names are English. Throws FormatError for a pattern that cannot be applied.
std::string FormatCivil(const CivilTime& time, std::string_view pattern, int subTicks = 0);

// What a date text holds: the reading and, when the text names one, how far its zone is ahead of UTC.
struct ParsedDate {
    CivilTime time;
    std::optional<int> zoneOffsetSeconds;
    // Ticks of 100 ns within the second, from a fraction such as ".1234567".
    int ticksInSecond = 0;
};

// Reads the forms a date is written in by hand or in data: "2021-03-07", "2021/3/7 9:05", "2021-03-07T09:05:00.5Z",
// "2021-03-07 09:05:00 +08:00" and "3/7/2021 9:05:00 PM". Nothing for anything else or an impossible date.
std::optional<ParsedDate> ParseDate(std::string_view text);
