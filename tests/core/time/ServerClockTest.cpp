/*
 * Checks the server clock, which keeps its distance from the device clock, and the date and span
 * types it is built on. The translator is a single shared instance, and the test clock supplies
 * device time and zone. Steps within a test therefore build on the time set before them. The later
 * tests cover rounding, calendar limits and the zone used for timestamps.
 */
#include "core/time/ServerTimeTranslator.h"
#include "core/time/TimeConst.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

TEST(ServerTimeTranslator, RunsOnTheDeviceClockUntilTheServerSetsItAndThenFollowsTheDevice) {
    ServerTimeTranslator& clock = ServerTimeTranslator::Instance();
    EXPECT_EQ(clock.ServerUnixTimestampSecond(), testStartTime);

    const int64_t loginMilliseconds = 1'600'000'000'999;
    // Whole-number division drops the 999 milliseconds. Rounding would put the clock one second
    // ahead.
    const int64_t loginSeconds = loginMilliseconds / 1000;
    clock.SetCurrentServerTimestamp(static_cast<double>(loginSeconds));
    EXPECT_EQ(clock.ServerUnixTimestampSecond(), 1'600'000'000);
    TestClock().Advance(1);
    EXPECT_EQ(clock.ServerUnixTimestampSecond(), 1'600'000'001);
    // The device clock already stood one second past its start, so this moves it on by an hour.
    // The server time follows: 1,600,000,001 + 3,600 = 1,600,003,601.
    TestClock().SetUtc(testStartTime + 1 + 3600);
    EXPECT_EQ(clock.ServerUnixTimestampSecond(), 1'600'003'601);

    // The argument lies one minute before the server time and the result is negative, so the span
    // is the argument minus the server time.
    const TimeSpan lastMinute = TimestampUtil::GetTimeSpanBetweenServerTimeAndParam(
        clock, TimestampUtil::GetUnixTimestampInTicksFromUtcDateTime(clock.CurrentUtcServerTime()) -
                   TimeConst::TicksPerMinute);
    EXPECT_EQ(lastMinute, TimeSpan::FromMinutes(-1));
}

TEST(ServerTimeTranslator, ConvertsThroughTheDevicesLead) {
    ServerTimeTranslator& clock = ServerTimeTranslator::Instance();
    // The server is set 90 s behind the device. Going to client time adds that lead and going to
    // server time takes it off.
    clock.SetCurrentServerTimestamp(static_cast<double>(testStartTime - 90));
    const DateTime noon = DateTime::UnixEpoch().AddSeconds(static_cast<double>(testStartTime));
    EXPECT_EQ(clock.UtcServerToClientTime(noon) - noon, TimeSpan::FromSeconds(90));
    EXPECT_EQ(clock.UtcClientToServerTime(noon) - noon, TimeSpan::FromSeconds(-90));
}

TEST(ServerTimeTranslator, ReadsTimestampsInTheZoneOf1970) {
    // The two offsets differ on purpose. The eight hours show up in both texts below, even for the
    // time in 2026, and the one hour in neither.
    TestClock().SetZone(3600, 8 * 3600);
    const DateTime epoch = ServerTimeTranslator::Instance().TimestampToDateTime(0);
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Local);
    EXPECT_EQ(epoch.ToString("yyyy-MM-dd HH:mm"), "1970-01-01 08:00");
    EXPECT_EQ(DateTimeEx::ToTimeString(testStartTime, "yyyy-MM-dd HH:mm:ss"), "2026-01-14 20:00:00");
    // A timestamp this large must fail with an error and not wrap round to a wrong date.
    EXPECT_THROW(ServerTimeTranslator::Instance().TimestampToDateTime(INT64_MAX / 1000), std::overflow_error);
}

TEST(DateTime, RoundsSecondsToMillisecondsAndStaysInTheCalendar) {
    // A millisecond is 10,000 ticks. 1.5 ms rounds away from zero to 2 ms, and the negative value
    // mirrors it.
    EXPECT_EQ(TimestampUtil::GetTicksFromSeconds(0.0015), 20'000);
    EXPECT_EQ(TimestampUtil::GetTicksFromSeconds(-0.0015), -20'000);
    // 1.2344 s rounds to 1,234 ms, whose part below the second is 234.
    EXPECT_EQ(TimestampUtil::GetUtcDateTimeFromUnixTimestampInSeconds(1.2344).Millisecond(), 234);
    // January and February 2021 have 31 + 28 days, and 7 more make 66.
    EXPECT_EQ(DateTime(2021, 3, 7).DayOfYear(), 66);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), TimeConst::UnixEpochTicks);
    EXPECT_EQ(DateTime::MaxValue().Ticks(), TimeConst::MaxTicks);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime(2021, 2, 29), std::out_of_range);
    EXPECT_EQ(DateTime(2021, 3, 7, 0, 0, 0, DateTimeKind::Utc), DateTime(2021, 3, 7));
    const TimeSpan span = TimeSpan(2, 3, 4, 5);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 3);
    // Negating a span negates its parts as well, so the minutes become -4 and not a positive
    // remainder.
    EXPECT_EQ((-span).Minutes(), -4);
}

} // namespace
