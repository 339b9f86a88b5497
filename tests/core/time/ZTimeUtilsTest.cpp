/*
 * Checks the game's time helpers: the feature day that turns at 05:00 UTC, calendar days, a local
 * clock that withstands changes to the device clock, and the texts for remaining time. Server time
 * is set through the translator, device time, uptime and zone through the test clock, and saved
 * values through Settings. Steps within a test share that state, so moving one changes what the
 * next ones see.
 */
#include "core/time/ZTimeUtils.h"
#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

// Seconds since the start of 1970, with the fields read as UTC.
int64_t Unix(int year, int month, int day, int hour, int minute, int second) {
    return DateTimeExtention::TotalSeconds(DateTime(year, month, day, hour, minute, second));
}

// A double holds whole seconds of this size exactly, so the cast loses nothing.
void SetServer(int64_t unixSeconds) {
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(static_cast<double>(unixSeconds));
}

// One moment of server time in a device zone, with the days expected for it. Days are written as
// year, month and day in one number, and the zone offset is in seconds.
struct ResetCase {
    int64_t now;
    int zoneOffset;
    int offsetDays;
    int featureDay;
    int weekStart; // the feature day on which the daily-task week began
};

TEST(ZTimeUtils, TurnsFeatureDaysAndWeeksAtFiveUtcInEveryZoneAndAcrossYearEnds) {
    // One second before 05:00 on 14 January still belongs to the 13th. On Monday 12 January the
    // same second also belongs to the week before, which began on the 5th. The zones vary to show
    // that they have no influence.
    const ResetCase cases[] = {
        {Unix(2026, 1, 14, 4, 59, 59), 0, 0, 20260113, 20260112},
        {Unix(2026, 1, 14, 5, 0, 0), 0, 0, 20260114, 20260112},
        {Unix(2026, 1, 14, 5, 0, 0), 0, 2, 20260116, 20260112},
        {Unix(2026, 1, 12, 4, 59, 59), 9 * 3600, 0, 20260111, 20260105},
        {Unix(2026, 1, 12, 5, 0, 0), -8 * 3600, 0, 20260112, 20260112},
        {Unix(2026, 1, 1, 4, 59, 59), 14 * 3600, 0, 20251231, 20251229},
        {Unix(2026, 1, 1, 5, 0, 0), -10 * 3600, 0, 20260101, 20251229},
        {Unix(2024, 3, 1, 4, 0, 0), 5 * 3600 + 1800, 0, 20240229, 20240226},
        {Unix(2027, 1, 4, 5, 0, 0), 0, 0, 20270104, 20270104},
    };
    for (const ResetCase& c : cases) {
        TestClock().SetZone(c.zoneOffset);
        SetServer(c.now);
        // The key is deleted when a row has no offset, otherwise the two days stored by an earlier
        // row would carry over.
        if (c.offsetDays)
            Service<Settings>().SetInt(ZTimeUtils::KEY_NORMAL_TIME_OFFSET_DAY, c.offsetDays);
        else
            Service<Settings>().DeleteKey(ZTimeUtils::KEY_NORMAL_TIME_OFFSET_DAY);
        const DateTime refresh = ZTimeUtils::GetNormalRefreshTime();
        // Steps back from the feature day to its Monday. Wednesday the 14th goes back two days to
        // the 12th, and with an offset of two days Friday the 16th goes back four to the same
        // date.
        const DateTime week = refresh.Date().AddDays(-ZTimeUtils::GetDayFromMonday(refresh.DayOfWeek()));
        EXPECT_EQ(ZTimeUtils::TimeToDateInt(refresh), c.featureDay) << c.now << " in zone " << c.zoneOffset;
        EXPECT_EQ(ZTimeUtils::TimeToDateInt(week), c.weekStart) << c.now << " in zone " << c.zoneOffset;
    }
}

TEST(ZTimeUtils, CountsCalendarDaysFromMidnightUtc) {
    const int64_t lastSecond = Unix(2025, 12, 31, 23, 59, 59);
    SetServer(lastSecond);
    // The last second of the year still lies in its own day, and one second later it is midnight
    // UTC.
    EXPECT_FALSE(ZTimeUtils::IsNewDay(lastSecond));
    SetServer(lastSecond + 1);
    EXPECT_TRUE(ZTimeUtils::IsNewDay(lastSecond));
    EXPECT_EQ(ZTimeUtils::GetDay(-1), 0);

    // Sunday is 0 and counts as six days after Monday. Values outside 0 to 6 give 0.
    const std::pair<int, int> weekdays[] = {{0, 6}, {1, 0}, {2, 1}, {6, 5}, {7, 0}, {-1, 0}};
    for (const auto& [dayOfWeek, fromMonday] : weekdays)
        EXPECT_EQ(ZTimeUtils::GetDayFromMonday(dayOfWeek), fromMonday) << dayOfWeek;
    EXPECT_EQ(ZTimeUtils::GetDayOfWeek(7), 0);
    EXPECT_EQ(ZTimeUtils::GetDayOfWeek(6), 6);
    EXPECT_EQ(ZTimeUtils::GetMonthDaysCount(DateTime(2024, 2, 10)), 29);
    TestClock().SetZone(5 * 3600 + 1800);
    // The zone's offset is taken off and not added, and the result wraps into the day: 3 - 5 + 24
    // = 22.
    EXPECT_EQ(ZTimeUtils::GetLocalHour(3), 22);
}

TEST(ZTimeUtils, KeepsTheLocalStableClockWithinOneBootOfTheDevice) {
    // Moves the device time and the uptime together, which is why 1000 appears in both checks
    // below.
    TestClock().Advance(1000);
    const DateTime first = ZTimeUtils::GetLocalStableDateTime();
    EXPECT_EQ(first, ZTimeUtils::localStart().AddSeconds(static_cast<double>(testStartTime + 1000)));
    EXPECT_EQ(Service<Settings>().GetInt(ZTimeUtils::Key_SystemUpTime), 1000);

    // The game starts again later in the same boot, with the device clock moved a day forward.
    TestClock().Advance(60);
    TestClock().SetUtc(testStartTime + 1060 + 86'400);
    ZTimeUtils::ReadLocalTimeOffset();
    // The uptime of 1060 is not below the stored 1000, so this counts as the same boot. The stored
    // offset is kept and the jump of a day has no effect.
    EXPECT_EQ(ZTimeUtils::GetLocalStableDateTime(), first.AddSeconds(60));

    // After a restart the uptime is below the stored one, so the device clock is taken again.
    Service<Settings>().SetInt(ZTimeUtils::Key_SystemUpTime, 5000);
    ZTimeUtils::ReadLocalTimeOffset();
    // With the device clock taken again, the day it was moved forward now shows.
    EXPECT_EQ(ZTimeUtils::GetLocalStableDateTime(), first.AddSeconds(60 + 86'400));
    EXPECT_EQ(Service<Settings>().GetInt(ZTimeUtils::Key_SystemUpTime), 1060);

    // A stored offset of 0 counts as absent.
    Service<Settings>().SetInt(ZTimeUtils::Key_LocalTimeOffset, 0);
    // An uptime of 10 is below the real 1060, so it looks like the same boot. That leaves the
    // offset of 0 as the sole reason to read the device clock again.
    Service<Settings>().SetInt(ZTimeUtils::Key_SystemUpTime, 10);
    TestClock().SetUtc(testStartTime);
    ZTimeUtils::ReadLocalTimeOffset();
    // The offset is the device time minus the uptime, which makes it the moment of the boot.
    EXPECT_EQ(ZTimeUtils::LocalTimeOffset(), static_cast<int32_t>(testStartTime - 1060));
}

TEST(ZTimeUtils, RebasesTheLocalClockOnASaveMoreThanAnHourAhead) {
    LogCapture log;
    const int32_t now = ZTimeUtils::GetLocalStableTime();
    const int32_t offset = ZTimeUtils::LocalTimeOffset();
    // A save exactly one hour ahead is tolerated, and one second more moves the clock.
    ZTimeUtils::CheckLocalStableTimeByStorage(now + 3600);
    EXPECT_EQ(ZTimeUtils::LocalTimeOffset(), offset);
    ZTimeUtils::CheckLocalStableTimeByStorage(now + 3601);
    // After the correction the clock reads the time of the save itself.
    EXPECT_EQ(ZTimeUtils::GetLocalStableDateTime(), ZTimeUtils::GetLocalStableDateTime(now + 3601));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("[TIME] correct local time by storage")));
}

TEST(ZTimeUtils, WritesRemainingTimes) {
    // The texts show at most two units and change at a full minute, hour and day. From one day on
    // the hours are dropped, and the plural starts at two.
    const std::pair<int64_t, const char*> activity[] = {{59, "59s"},       {61, "01m01s"},  {3600, "01h00m"},
                                                        {86399, "23h59m"}, {86400, "1day"}, {172800, "2days"}};
    for (const auto& [seconds, text] : activity)
        EXPECT_EQ(ZTimeUtils::SecondFormat_Activity(seconds), text);
    // One unit is shown and the rest is cut, so 7199 s still read as 1h.
    const std::pair<int32_t, const char*> award[] = {{59, "0min"}, {3599, "59min"}, {3600, "1h"}, {7199, "1h"}};
    for (const auto& [seconds, text] : award)
        EXPECT_EQ(ZTimeUtils::SecondFormat_Award(seconds), text);
    EXPECT_EQ(ZTimeUtils::SecondFormat_AwardOneWorld(59), "0m");
    // Below an hour the text shows minutes and seconds, and from there hours and minutes. Hours do
    // not turn into days, so 90000 s are 25h.
    const std::pair<int64_t, const char*> energy[] = {{59, "00:59"},    {3599, "59:59"},  {3605, "01h00m"},
                                                      {7199, "01h59m"}, {7200, "02h00m"}, {90000, "25h00m"}};
    for (const auto& [seconds, text] : energy)
        EXPECT_EQ(ZTimeUtils::SecondFormat_EnergyOrPreBooster(seconds, 0), text) << seconds;
    // 25 × 3600 + 60 + 1 = 90061, with the hours again running past 24.
    EXPECT_EQ(ZTimeUtils::SecondFormat_Normal(90061), "25:01:01");
    // 3659 s are one hour and 59 s. Minutes that come to zero are left out of the text.
    EXPECT_EQ(TimeUtil::FormatAward3(3659), "1h");
    EXPECT_EQ(TimeUtil::FormatAward3(3660), "1h1m");
    EXPECT_EQ(TimeUtil::FormatAward3(600), "10m");
}

TEST(ZTimeUtils, ConvertsTimestampsAndDateTexts) {
    EXPECT_EQ(ZTimeUtils::TimeToDateInt(DateTime(2021, 3, 7)), 20210307);
    EXPECT_EQ(ZTimeUtils::DateToSecond("2021-03-07 00:00:00"), 1615075200);
    EXPECT_THROW(ZTimeUtils::DateToSecond("soon"), std::runtime_error);
    EXPECT_EQ(ZTimeUtils::UtcDateTimeToTimeStamp(ZTimeUtils::TimeStampToUtcDateTime(1615075200)), 1615075200);
    // TimeUtil counts from 08:00 on the first day of 1970, so 0 maps to that hour and not to
    // midnight.
    EXPECT_EQ(TimeUtil::GetDateTime(int64_t{0}), DateTime(1970, 1, 1, 8, 0, 0));
    // The flag chooses the unit: the same second gives 1 in seconds, or 1000 in milliseconds.
    EXPECT_EQ(TimeUtil::GetTimeStamp(DateTime(1970, 1, 1, 8, 0, 1), true), 1);
    EXPECT_EQ(TimeUtil::GetTimeStamp(DateTime(1970, 1, 1, 8, 0, 1), false), 1000);
    TestClock().SetZone(3600);
    EXPECT_EQ(ZTimeUtils::LocalTime(), static_cast<int32_t>(testStartTime + 3600));
    // Texts are read in the device's zone, so 01:00 at one hour ahead of UTC is midnight UTC, the
    // same moment as above.
    EXPECT_EQ(TimeUtil::GetTimeStamp("2021-03-07 01:00:00"), 1615075200);
    // A server time of 0 counts as not set, and ServerTime falls back to the local time. Another
    // value is returned as given.
    ZTimeUtils::SetServerTime(0);
    EXPECT_EQ(ZTimeUtils::ServerTime(), ZTimeUtils::LocalTime());
    ZTimeUtils::SetServerTime(5);
    EXPECT_EQ(ZTimeUtils::ServerTime(), 5);
}

} // namespace
