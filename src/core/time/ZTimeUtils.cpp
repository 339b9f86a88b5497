/*
 * Runs a local clock on device uptime: uptime plus an offset gives the seconds since the local
 * epoch. The offset is kept in the settings beside the uptime at which it was saved, is restored
 * on first use, and is moved forward when a server time or a save shows the clock to be behind.
 * Server time itself comes from ServerTimeTranslator or from the value of the last sync. The
 * remaining functions convert between timestamps and date-times and turn durations into text.
 */
#include "core/time/ZTimeUtils.h"

#include "core/time/ServerTimeTranslator.h"
#include "core/time/TimeConst.h"
#include "platform/base/Calendar.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The save may run this far ahead of the clock before the local clock is re-based on it.
constexpr int32_t storageTolerance = 3'601;
constexpr int secondsPerMinute = 60;
constexpr int hoursPerDay = 24;

// The shared state behind the static functions. localStart is taken once, when the state is made,
// so conversions in both directions use the same origin.
struct ZTimeUtilsState {
    DateTime epochStart = DateTime::UnixEpoch();
    DateTime localStart = LocalEpoch();
    // Below 1 means no server time is set, and ServerTime falls back to LocalTime.
    int32_t m_ServerTime = 0;
    int32_t _localTimeOffset = 0;
    int32_t _serverLocalTimeOffset = 0;
};

ZTimeUtilsState& State() {
    if (ZTimeUtilsState* state = ExistingService<ZTimeUtilsState>())
        return *state;
    // The state must be registered before the offset is read, because ReadLocalTimeOffset calls
    // State again. Finding the registered state there is what ends the recursion.
    ZTimeUtilsState& state = ProvideService<ZTimeUtilsState>(std::make_unique<ZTimeUtilsState>());
    ZTimeUtils::ReadLocalTimeOffset();
    return state;
}

Settings& Store() {
    return Service<Settings>();
}

int64_t UptimeMilliseconds() {
    return static_cast<int64_t>(Time::Uptime() * 1000);
}

int32_t UptimeSeconds() {
    return static_cast<int32_t>(UptimeMilliseconds() / 1000);
}

// Changes the offset in memory and in the settings together. The uptime is saved with it because
// ReadLocalTimeOffset needs it to tell whether the device has restarted.
void Rebase(int32_t offset, int32_t uptime) {
    State()._localTimeOffset = offset;
    Store().SetInt(ZTimeUtils::Key_SystemUpTime, uptime);
    Store().SetInt(ZTimeUtils::Key_LocalTimeOffset, offset);
}

// The shared rules of the activity texts.
std::string Activity(int64_t second) {
    constexpr int64_t twoDays = int64_t{2} * ZTimeUtils::One_Day_Second;
    // The operators run left to right: 7,500 s leaves 300 s past the hour, which is 5 minutes.
    const int64_t minutes = second % ZTimeUtils::One_Hour_Second / secondsPerMinute;
    if (second >= twoDays)
        return FormatInvariant("{0}days", second / ZTimeUtils::One_Day_Second);
    if (second >= ZTimeUtils::One_Day_Second)
        return FormatInvariant("{0}day", 1);
    if (second >= ZTimeUtils::One_Hour_Second)
        return FormatInvariant("{0:00}h{1:00}m", second / ZTimeUtils::One_Hour_Second, minutes);
    // Below a minute only the seconds are shown, so zero reads as "00s".
    if (minutes >= 1)
        return FormatInvariant("{0:00}m{1:00}s", minutes, second % secondsPerMinute);
    return FormatInvariant("{0:00}s", second % secondsPerMinute);
}

// Shows one unit, rounded down: 7,199 s is "1h", and 3,599 s is 59 in the caller's minutes format.
std::string Award(int64_t second, std::string_view minutesFormat) {
    if (second >= ZTimeUtils::One_Hour_Second)
        return FormatInvariant("{0:0}h", second / ZTimeUtils::One_Hour_Second);
    return FormatInvariant(minutesFormat, second / secondsPerMinute);
}

// Hours do not wrap at a day, so 90,000 s reads as "25:00:00".
std::string Normal(int64_t second) {
    return FormatInvariant("{0:00}:{1:00}:{2:00}", second / ZTimeUtils::One_Hour_Second,
                           second % ZTimeUtils::One_Hour_Second / secondsPerMinute, second % secondsPerMinute);
}

// Truncates toward zero, so 1.9 s counts as 1 and -1.9 s as -1. Kinds are ignored, so both times
// must be on the same clock.
int64_t SecondsBetween(DateTime from, DateTime to) {
    return (to - from).Ticks() / TimeConst::TicksPerSecond;
}

} // namespace

DateTime ZTimeUtils::epochStart() {
    return State().epochStart;
}

DateTime ZTimeUtils::localStart() {
    return State().localStart;
}

int64_t ZTimeUtils::StableServerTime() {
    return ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
}

int32_t ZTimeUtils::GetLocalStableTime() {
    return static_cast<int32_t>(StableServerTime());
}

DateTime ZTimeUtils::GetServerUTCTime() {
    return TimeStampToUtcDateTime(StableServerTime());
}

DateTime ZTimeUtils::GetNormalRefreshTime() {
    // Moving the clock back by the refresh hour makes the date change at that hour instead of
    // midnight. If the hour were 4, 03:00 would still belong to the previous day.
    DateTime refresh = GetServerUTCTime().AddHours(-REFRESH_HOUR_UTC);
    const int32_t offsetDays = Store().GetInt(KEY_NORMAL_TIME_OFFSET_DAY, 0);
    if (offsetDays > 0)
        refresh = refresh.AddDays(offsetDays);
    return refresh;
}

int32_t ZTimeUtils::ServerTime() {
    const int32_t stored = State().m_ServerTime;
    // The stored value is returned as it was set and is not carried forward with time.
    return stored >= 1 ? stored : LocalTime();
}

void ZTimeUtils::SetServerTime(int32_t value) {
    State().m_ServerTime = value;
}

int32_t ZTimeUtils::LocalTime() {
    // Measures the local wall clock against the epoch without a zone shift, so a zone eight hours
    // ahead reads 28,800 more than the UTC timestamp. GetLocalNowTime starts from localStart
    // instead, which takes the zone's 1970 offset out again.
    return static_cast<int32_t>(SecondsBetween(DateTime(TimeConst::UnixEpochTicks), DateTime::Now()));
}

int32_t ZTimeUtils::GetLocalNowTime() {
    return static_cast<int32_t>(SecondsBetween(State().localStart, DateTime::Now()));
}

int32_t ZTimeUtils::GetSystemUpTime() {
    return UptimeSeconds();
}

DateTime ZTimeUtils::GetLocalStableDateTime() {
    // The offset is widened before it is scaled, since a present-day timestamp times 1,000 does
    // not fit 32 bits.
    const int64_t milliseconds = UptimeMilliseconds() + static_cast<int64_t>(State()._localTimeOffset) * 1000;
    return State().localStart.AddMilliseconds(static_cast<double>(milliseconds));
}

DateTime ZTimeUtils::GetLocalStableDateTime(int32_t localStableTime) {
    return State().localStart.AddSeconds(localStableTime);
}

void ZTimeUtils::SyncServerTime(int32_t time) {
    Log::Info(FormatInvariant("ZPlatformUtils.Instance.GetSystemUpTime:{0}", UptimeMilliseconds()));
    // Must be stored before the next line, where ServerTime reads it back.
    State().m_ServerTime = time;
    State()._serverLocalTimeOffset = ServerTime() - GetSystemUpTime();
    CheckLocalStableTimeByServerTime(time);
}

// Keeps the local clock from falling behind its last known lead over the server. With a saved
// difference of 20, a server time of 1,000 and a local clock at 1,005, the corrected time is 1,020
// and the clock is re-based to it. A local clock already at or past the corrected time is left
// alone, and times below 1 are ignored.
void ZTimeUtils::CheckLocalStableTimeByServerTime(int32_t time) {
    if (time < 1)
        return;
    if (Store().HasKey(Key_LastServerLocalOffset)) {
        const int32_t lastDifference = Store().GetInt(Key_LastServerLocalOffset);
        const int32_t before = GetLocalStableTime();
        const int32_t corrected = time + lastDifference;
        if (corrected - before >= 1) {
            const int32_t uptime = UptimeSeconds();
            // Subtracting the uptime turns the wanted time into an offset, so that uptime plus
            // offset gives it back.
            Rebase(corrected - uptime, uptime);
            Log::Warning(
                FormatInvariant("[TIME] correct local time by server {0} --> {1}", before, GetLocalStableTime()));
        }
    }
    // Taken after any correction, so the next sync compares with the clock as it now stands. On
    // the first sync this is all that happens.
    Store().SetInt(Key_LastServerLocalOffset, GetLocalStableTime() - time);
}

void ZTimeUtils::CheckLocalStableTimeByStorage(int32_t time) {
    if (time < 1)
        return;
    const int32_t before = GetLocalStableTime();
    // A save 3,600 s ahead is tolerated and one 3,601 s ahead is not. A save behind the clock
    // gives a negative gap and changes nothing.
    if (time - before < storageTolerance)
        return;
    const int32_t uptime = UptimeSeconds();
    Rebase(time - uptime, uptime);
    Log::Warning(FormatInvariant("[TIME] correct local time by storage {0} --> {1}", before, GetLocalStableTime()));
}

void ZTimeUtils::ReadLocalTimeOffset() {
    const int32_t uptime = UptimeSeconds();
    const int32_t savedUptime = Store().GetInt(Key_SystemUpTime, 0);
    const int32_t savedOffset = Store().GetInt(Key_LocalTimeOffset, 0);
    // The device has not restarted since the offset was stored.
    if (savedUptime < uptime && savedUptime >= 1 && savedOffset >= 1) {
        State()._localTimeOffset = savedOffset;
        // Raising the saved uptime makes a later restart easier to recognise, because the new
        // uptime will then be below it.
        Store().SetInt(Key_SystemUpTime, uptime);
        return;
    }
    // Reached on a first run, after the cache is cleared, or when uptime has dropped, as from
    // 5,000 to 200 after a restart. The old offset no longer fits the new uptime, so the wall
    // clock supplies a fresh one.
    Rebase(GetLocalNowTime() - uptime, uptime);
}

// Removes the saved pair only. The offset in memory stays in use, and the next start takes its
// offset from the wall clock.
void ZTimeUtils::ClearLocalTimeOffsetCache() {
    Store().DeleteKey(Key_SystemUpTime);
    Store().DeleteKey(Key_LocalTimeOffset);
}

void ZTimeUtils::SetDebugServerLocalTimeOffset(int32_t offset) {
    State()._serverLocalTimeOffset = offset;
}

int32_t ZTimeUtils::LocalTimeOffset() {
    return State()._localTimeOffset;
}

int32_t ZTimeUtils::ServerLocalTimeOffset() {
    return State()._serverLocalTimeOffset;
}

int64_t ZTimeUtils::GetDay(int64_t time) {
    return time / One_Day_Second;
}

bool ZTimeUtils::IsNewDay(int64_t time) {
    // Compares day numbers, not elapsed time: going from 86,399 to 86,400 is already a new day. A
    // time later than the server's gives false.
    return GetDay(ServerTimeTranslator::Instance().ServerUnixTimestampSecond()) - GetDay(time) > 0;
}

int ZTimeUtils::GetDayOfWeek(int dayOfWeek) {
    return dayOfWeek >= 0 && dayOfWeek <= 6 ? dayOfWeek : 0;
}

int ZTimeUtils::GetDayFromMonday(int dayOfWeek) {
    if (dayOfWeek < 0 || dayOfWeek > 6)
        return 0;
    // Rotates the week so that Monday (1) becomes 0 and Sunday (0) becomes 6. Values outside the
    // week have already returned 0, the same as Monday.
    return (dayOfWeek + 6) % 7;
}

int ZTimeUtils::TimeToDateInt(DateTime time) {
    constexpr int yearFactor = 10'000;
    constexpr int monthFactor = 100;
    // 5 March 2024 becomes 20240305, so comparing the integers orders the dates.
    return time.Year() * yearFactor + time.Month() * monthFactor + time.Day();
}

int ZTimeUtils::GetMonthDaysCount(DateTime dt) {
    return DaysInMonth(dt.Year(), dt.Month());
}

int ZTimeUtils::GetLocalHour(int hour) {
    const int zoneHours = Time::ZoneOffset() / One_Hour_Second;
    // Takes the zone off a local hour to get the UTC hour. At eight hours ahead, hour 5 gives (5 -
    // 8 + 24) % 24 = 21; the added day keeps the remainder from going negative.
    return (hour - zoneHours + hoursPerDay) % hoursPerDay;
}

DateTime ZTimeUtils::TimeStampToUtcDateTime(int64_t timeStamp) {
    return State().epochStart.AddSeconds(static_cast<double>(timeStamp));
}

int32_t ZTimeUtils::UtcDateTimeToTimeStamp(DateTime time) {
    return static_cast<int32_t>(SecondsBetween(State().epochStart, time));
}

DateTime ZTimeUtils::TimeStampToLocalTime(int64_t timeStamp) {
    return State().localStart.AddSeconds(static_cast<double>(timeStamp));
}

int32_t ZTimeUtils::LocalTimeToTimeStamp(DateTime time) {
    return static_cast<int32_t>(SecondsBetween(State().localStart, time));
}

int32_t ZTimeUtils::DateToSecond(std::string_view date) {
    // Counts the parsed clock reading as it stands, with no zone shift: one minute past midnight
    // on 1 January 1970 gives 60.
    return static_cast<int32_t>(DateTimeExtention::TotalSeconds(DateTime::Parse(date)));
}

std::string ZTimeUtils::SecondFormat_Activity(int64_t second) {
    return Activity(second);
}

std::string ZTimeUtils::SecondFormat_Normal(int32_t second) {
    return Normal(second);
}

std::string ZTimeUtils::SecondFormat_EnergyOrPreBooster(int64_t second, int32_t showday) {
    // From one hour on the hours are shown, so that 3,605 s does not read as five seconds.
    if (second >= One_Hour_Second)
        return FormatInvariant("{0:00}h{1:00}m", second / One_Hour_Second, second % One_Hour_Second / secondsPerMinute);
    return FormatInvariant("{0:00}:{1:00}", second / secondsPerMinute, second % secondsPerMinute);
}

std::string ZTimeUtils::SecondFormat_Award(int32_t second) {
    return Award(second, "{0:0}min");
}

std::string ZTimeUtils::SecondFormat_AwardOneWorld(int32_t second) {
    return Award(second, "{0:0}m");
}

DateTime TimeUtil::GetDateTime(std::string_view time) {
    return DateTime::Parse(time);
}

int32_t TimeUtil::GetTimeStamp(std::string_view time) {
    // The parsed reading is labelled local first, so that the conversion to UTC applies the
    // device's zone.
    const DateTime utc = DateTime::Parse(time).WithKind(DateTimeKind::Local).ToUniversalTime();
    return static_cast<int32_t>(SecondsBetween(DateTime::UnixEpoch(), utc));
}

DateTime TimeUtil::GetDateTime(int64_t timestamp) {
    constexpr int chinaStandardHours = 8;
    // Uses a fixed eight hours whatever the device's zone, so timestamp 0 reads as 08:00 on 1
    // January 1970.
    return DateTime(TimeConst::UnixEpochTicks).AddSeconds(static_cast<double>(timestamp)).AddHours(chinaStandardHours);
}

int64_t TimeUtil::GetTimeStamp(DateTime dateTime, bool second) {
    // Starts at 08:00 to undo the eight hours that GetDateTime adds.
    const TimeSpan span = dateTime - DateTime(1970, 1, 1, 8, 0, 0);
    if (second) {
        // With the default rounding mode halves go to the even number, so 2.5 becomes 2.
        const double seconds = std::nearbyint(span.TotalSeconds());
        // The range is checked while the value is still a double, because casting one that does
        // not fit is undefined behaviour.
        if (seconds > std::numeric_limits<int32_t>::max() || seconds < std::numeric_limits<int32_t>::min())
            throw std::overflow_error("The timestamp does not fit 32 bits");
        return static_cast<int32_t>(seconds);
    }
    return static_cast<int64_t>(std::nearbyint(span.TotalMilliseconds()));
}

std::string TimeUtil::FormatActivity(int64_t second) {
    return Activity(second);
}

std::string TimeUtil::FormatNormal(int64_t second) {
    return Normal(second);
}

std::string TimeUtil::FormatAward(int64_t second) {
    return Award(second, "{0:0}min");
}

std::string TimeUtil::FormatAward2(int64_t second) {
    return Award(second, "{0:0}m");
}

std::string TimeUtil::FormatAward3(int64_t second) {
    if (second < ZTimeUtils::One_Hour_Second)
        return FormatInvariant("{0:0}m", second / secondsPerMinute);
    const int64_t inHour = second % ZTimeUtils::One_Hour_Second;
    // Leftover seconds under a minute are dropped, so 3,659 s reads "1h" and 3,660 s reads "1h1m".
    if (inHour <= secondsPerMinute - 1)
        return FormatInvariant("{0:0}h", second / ZTimeUtils::One_Hour_Second);
    return FormatInvariant("{0:0}h{1:0}m", second / ZTimeUtils::One_Hour_Second, inHour / secondsPerMinute);
}

int32_t DateTimeExtention::GetPosixTimestamp(DateTime time) {
    return static_cast<int32_t>(TotalSeconds(time));
}

int64_t DateTimeExtention::TotalSeconds(DateTime time) {
    // Works on raw ticks, so the kind has no effect. The division drops a part second toward zero
    // on both sides of the epoch.
    return (time.Ticks() - TimeConst::UnixEpochTicks) / TimeConst::TicksPerSecond;
}

int64_t DateTimeExtention::TotalMilliSeconds(DateTime time) {
    return (time.Ticks() - TimeConst::UnixEpochTicks) / TimeConst::TicksPerMillisecond;
}
