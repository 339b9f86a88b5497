/*
 * Derives the tick, millisecond and day counts from a few base numbers at compile time, so
 * changing a base value moves the limits and offsets built on it. The day counts give the tick
 * offsets of fixed dates, and the masks describe how a kind is packed above the ticks. The static
 * functions wrap the limits as date-times, while the two span members belong to an instance and
 * need an object to be read.
 */
#pragma once

#include "core/time/DateTime.h"

#include <array>
#include <cstdint>

// The constants of the date-time model: a tick is 100 ns, days and months are Gregorian.
struct TimeConst {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerTenthSecond = TicksPerMillisecond * 100;
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    static constexpr int MillisPerSecond = 1'000;
    static constexpr int MillisPerMinute = MillisPerSecond * 60;
    static constexpr int MillisPerHour = MillisPerMinute * 60;
    static constexpr int MillisPerDay = MillisPerHour * 24;

    static constexpr int DaysPerYear = 365;
    static constexpr int DaysPer4Years = DaysPerYear * 4 + 1;
    // Of the 25 possible leap years in a century the last is skipped, giving 36,524 days. The next
    // constant puts one back for the 400th year, giving 146,097.
    static constexpr int DaysPer100Years = DaysPer4Years * 25 - 1;
    static constexpr int DaysPer400Years = DaysPer100Years * 4 + 1;
    static constexpr int DaysTo1601 = DaysPer400Years * 4;
    // Day 693,593 is 1899-12-30: the 1,900 whole years before 1901, less the 365 days of 1900 and
    // two more.
    static constexpr int DaysTo1899 = DaysPer400Years * 4 + DaysPer100Years * 3 - 367;
    // Covers 1,969 whole years as 1600 + 300 + 68 + 1, which makes 719,162 days.
    static constexpr int DaysTo1970 = DaysPer400Years * 4 + DaysPer100Years * 3 + DaysPer4Years * 17 + DaysPerYear;
    static constexpr int DaysTo10000 = DaysPer400Years * 25 - 366;

    static constexpr int64_t MinTicks = 0;
    // The last valid tick, one before year 10000 begins.
    static constexpr int64_t MaxTicks = DaysTo10000 * TicksPerDay - 1;
    // Widened before multiplying, because 3,652,059 days of 86,400,000 ms overflow an int.
    static constexpr int64_t MaxMillis = static_cast<int64_t>(DaysTo10000) * MillisPerDay;
    static constexpr int64_t UnixEpochTicks = DaysTo1970 * TicksPerDay;
    static constexpr int64_t FileTimeOffset = DaysTo1601 * TicksPerDay;
    static constexpr int64_t DoubleDateOffset = DaysTo1899 * TicksPerDay;
    static constexpr int64_t OADateMinAsTicks = (DaysPer100Years - DaysPerYear) * TicksPerDay;
    static constexpr double OADateMinAsDouble = -657'435.0;
    static constexpr double OADateMaxAsDouble = 2'958'466.0;

    static constexpr int DatePartYear = 0;
    static constexpr int DatePartDayOfYear = 1;
    static constexpr int DatePartMonth = 2;
    static constexpr int DatePartDay = 3;

    // A packed date-time word: ticks in the low 62 bits, the kind in the top two.
    static constexpr uint64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr uint64_t FlagsMask = 0xC000'0000'0000'0000;
    // This bit is set in both local kinds, so one test catches the ambiguous one too.
    static constexpr uint64_t LocalMask = 0x8000'0000'0000'0000;
    static constexpr int64_t TicksCeiling = 0x4000'0000'0000'0000;
    static constexpr uint64_t KindUnspecified = 0;
    static constexpr uint64_t KindUtc = 0x4000'0000'0000'0000;
    static constexpr uint64_t KindLocal = 0x8000'0000'0000'0000;
    static constexpr uint64_t KindLocalAmbiguousDst = 0xC000'0000'0000'0000;
    // Shifting a packed word right by this leaves 0 for unspecified, 1 for UTC, 2 for local and 3
    // for ambiguous local.
    static constexpr int KindShift = 62;

    static constexpr double MillisecondsPerTick = 1.0 / TicksPerMillisecond;
    static constexpr double SecondsPerTick = 1.0 / TicksPerSecond;
    static constexpr double MinutesPerTick = 1.0 / TicksPerMinute;
    static constexpr double HoursPerTick = 1.0 / TicksPerHour;
    static constexpr double DaysPerTick = 1.0 / TicksPerDay;

    // Whole seconds whose ticks still fit 64 bits. Division truncates toward zero, so the negative
    // limit stays in range as well.
    static constexpr int64_t MaxSeconds = INT64_MAX / TicksPerSecond;
    static constexpr int64_t MinSeconds = INT64_MIN / TicksPerSecond;
    static constexpr int64_t MaxMilliSeconds = INT64_MAX / TicksPerMillisecond;
    static constexpr int64_t MinMilliSeconds = INT64_MIN / TicksPerMillisecond;

    // Entry n holds the days before month n + 1, and the last entry is the year's length.
    // Neighbours differ by a month's length: 59 - 31 = 28 for February.
    static constexpr std::array<int, 13> s_daysToMonth365 = {0,   31,  59,  90,  120, 151, 181,
                                                             212, 243, 273, 304, 334, 365};
    static constexpr std::array<int, 13> s_daysToMonth366 = {0,   31,  60,  91,  121, 152, 182,
                                                             213, 244, 274, 305, 335, 366};

    static DateTime MinValue();
    static DateTime MaxValue();
    static DateTime UnixEpoch();
    static TimeSpan Zero();

    TimeSpan MaxSpan = TimeSpan::MaxValue();
    TimeSpan MinSpan = TimeSpan::MinValue();
};
