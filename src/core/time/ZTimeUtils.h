#pragma once

#include "core/time/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// The game's time toolbox on top of the game clock: stable server time, feature days that turn at 05:00 UTC,
// calendar days from 00:00 UTC, a local clock built on the device uptime that ignores changes of the device clock,
// and the short remaining-time texts. Its state is a service, made on first use.
class ZTimeUtils {
public:
    static constexpr int REFRESH_HOUR_UTC = 5;
    static constexpr int One_Hour_Second = 3'600;
    static constexpr int One_Day_Second = 86'400;
    static constexpr std::string_view Key_SystemUpTime = "tu.suptime2";
    static constexpr std::string_view Key_LocalTimeOffset = "tu.ltoffset2";
    static constexpr std::string_view Key_LastServerLocalOffset = "tu.lastsloffset";
    static constexpr std::string_view KEY_NORMAL_TIME_OFFSET_DAY = "normalTimeOffsetday";

    static DateTime epochStart();
    static DateTime localStart();

    // Clock
    static int64_t StableServerTime();
    // The game clock in 32 bits, despite the name; the save records it at each local write.
    static int32_t GetLocalStableTime();
    static DateTime GetServerUTCTime();
    // Its date is the current feature day.
    static DateTime GetNormalRefreshTime();
    static int32_t ServerTime();
    static void SetServerTime(int32_t value);
    static int32_t LocalTime();
    static int32_t GetLocalNowTime();
    static int32_t GetSystemUpTime();
    static DateTime GetLocalStableDateTime();
    static DateTime GetLocalStableDateTime(int32_t localStableTime);
    static void SyncServerTime(int32_t time);
    static void CheckLocalStableTimeByServerTime(int32_t time);
    // Called with the stable time that the save recorded; re-bases the local clock when the save is more than an
    // hour ahead of the game clock.
    static void CheckLocalStableTimeByStorage(int32_t time);
    static void ReadLocalTimeOffset();
    static void ClearLocalTimeOffsetCache();
    static void SetDebugServerLocalTimeOffset(int32_t offset);
    static int32_t LocalTimeOffset();
    static int32_t ServerLocalTimeOffset();

    // Days
    static int64_t GetDay(int64_t time);
    // Counts calendar days from 00:00 UTC.
    static bool IsNewDay(int64_t time);
    static int GetDayOfWeek(int dayOfWeek);
    // Sunday is 0 on the way in; Monday gives 0.
    static int GetDayFromMonday(int dayOfWeek);
    static int TimeToDateInt(DateTime time);
    static int GetMonthDaysCount(DateTime dt);
    static int GetLocalHour(int hour);

    // Conversions
    static DateTime TimeStampToUtcDateTime(int64_t timeStamp);
    static int32_t UtcDateTimeToTimeStamp(DateTime time);
    static DateTime TimeStampToLocalTime(int64_t timeStamp);
    static int32_t LocalTimeToTimeStamp(DateTime time);
    // A date without a zone counts as UTC. Throws FormatError for a text that is not a date.
    static int32_t DateToSecond(std::string_view date);

    // Remaining-time texts
    static std::string SecondFormat_Activity(int64_t second);
    static std::string SecondFormat_Normal(int32_t second);
    static std::string SecondFormat_EnergyOrPreBooster(int64_t second, int32_t showday);
    static std::string SecondFormat_Award(int32_t second);
    static std::string SecondFormat_AwardOneWorld(int32_t second);
};

// The same texts and conversions for times read as UTC+8 wall-clock times.
class TimeUtil {
public:
    static DateTime GetDateTime(std::string_view time);
    static int32_t GetTimeStamp(std::string_view time);
    static DateTime GetDateTime(int64_t timestamp);
    // Total seconds (as 32 bits) or milliseconds since 1970-01-01 08:00, rounded half to even.
    static int64_t GetTimeStamp(DateTime dateTime, bool second);
    static std::string FormatActivity(int64_t second);
    static std::string FormatNormal(int64_t second);
    static std::string FormatAward(int64_t second);
    static std::string FormatAward2(int64_t second);
    static std::string FormatAward3(int64_t second);
};

// Counts since 1970-01-01 00:00 of the date-time's own reading, whatever its kind.
class DateTimeExtention {
public:
    static int32_t GetPosixTimestamp(DateTime time);
    static int64_t TotalSeconds(DateTime time);
    static int64_t TotalMilliSeconds(DateTime time);
};
