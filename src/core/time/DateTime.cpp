/*
 * Implements time spans and calendar dates on one unit, the tick, held as a signed 64-bit count; a
 * date also carries a kind. Fractional amounts become ticks in RoundedMillisecondTicks, and shifts
 * of a date go through CheckedSum, which rejects results outside the calendar. The date's field
 * getters go through Civil, which splits the count into a day and a time of day. Zone conversion
 * moves the ticks by the offset and changes the kind.
 */
#include "core/time/DateTime.h"

#include "core/time/TimeConst.h"
#include "platform/base/Calendar.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace {

// Amounts are rounded to whole milliseconds, halves away from zero, before they become ticks:
// 1.0006 seconds is 1000.6 ms and counts as 1001. Anything finer is lost, so exact steps need
// AddTicks or a TimeSpan built from ticks.
int64_t RoundedMillisecondTicks(double amount, double millisecondsPerUnit) {
    const double milliseconds = std::round(amount * millisecondsPerUnit);
    constexpr double largest = static_cast<double>(TimeConst::MaxMilliSeconds);
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with amounts beyond the limit. NaN has no defined conversion to an integer.
    if (!(std::fabs(milliseconds) <= largest))
        throw std::overflow_error("The span is too long");
    return static_cast<int64_t>(milliseconds) * TimeConst::TicksPerMillisecond;
}

// Both limits are valid themselves; MinValue and MaxValue construct exactly those ticks.
int64_t Checked(int64_t ticks) {
    if (ticks < TimeConst::MinTicks || ticks > TimeConst::MaxTicks)
        throw std::out_of_range(fmt::format("{} ticks lie outside the calendar", ticks));
    return ticks;
}

// Overflow is tested before the range, because signed overflow is undefined and a wrapped sum
// could land back inside the calendar.
int64_t CheckedSum(int64_t ticks, int64_t added) {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks, added, &sum))
        throw std::out_of_range("The date-time lies outside the calendar");
    return Checked(sum);
}

// Whole days give the date, and the remainder gives the time. A remainder of 13 h 45 min holds 13
// full hours and 825 full minutes, and 825 % 60 leaves 45. Ticks below a millisecond are dropped.
CivilTime Civil(int64_t ticks) {
    CivilTime time = CivilTime::FromDays(ticks / TimeConst::TicksPerDay);
    const int64_t inDay = ticks % TimeConst::TicksPerDay;
    time.hour = static_cast<int>(inDay / TimeConst::TicksPerHour);
    time.minute = static_cast<int>(inDay / TimeConst::TicksPerMinute % 60);
    time.second = static_cast<int>(inDay / TimeConst::TicksPerSecond % 60);
    time.millisecond = static_cast<int>(inDay / TimeConst::TicksPerMillisecond % 1000);
    return time;
}

// The offset is looked up by Unix time, so the argument must be in UTC. A local reading has to be
// turned into an estimate of UTC first, as ToUniversalTime does.
int64_t ZoneOffsetTicks(int64_t utcTicks) {
    const int64_t unixSeconds = (utcTicks - TimeConst::UnixEpochTicks) / TimeConst::TicksPerSecond;
    return Time::ZoneOffsetAt(unixSeconds) * TimeConst::TicksPerSecond;
}

} // namespace

TimeSpan::TimeSpan(int64_t ticks) : ticks(ticks) {}

// The parts are summed, not limited to their usual ranges: 1 day and 25 hours make two days and
// one hour. Widening days first makes the multiplications run in 64 bits.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds)
    : ticks(((static_cast<int64_t>(days) * 24 + hours) * 60 + minutes) * TimeConst::TicksPerMinute +
            static_cast<int64_t>(seconds) * TimeConst::TicksPerSecond) {}

// The From functions differ only in the length of their unit in milliseconds; 1.5 days goes in as
// 129600000 ms. They share the rounding and the overflow_error of the helper.
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundedMillisecondTicks(days, TimeConst::MillisPerDay));
}

TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(RoundedMillisecondTicks(hours, TimeConst::MillisPerHour));
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(RoundedMillisecondTicks(minutes, TimeConst::MillisPerMinute));
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundedMillisecondTicks(seconds, TimeConst::MillisPerSecond));
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(RoundedMillisecondTicks(milliseconds, 1));
}

TimeSpan TimeSpan::MaxValue() {
    return TimeSpan(std::numeric_limits<int64_t>::max());
}

TimeSpan TimeSpan::MinValue() {
    return TimeSpan(std::numeric_limits<int64_t>::min());
}

int64_t TimeSpan::Ticks() const {
    return ticks;
}

// The Total functions express the whole span in one unit, with a fraction, while Days() to
// Milliseconds() give its separate parts. For 90 minutes TotalHours() is 1.5, but Hours() is 1 and
// Minutes() is 30.
double TimeSpan::TotalDays() const {
    return static_cast<double>(ticks) * TimeConst::DaysPerTick;
}

double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks) * TimeConst::HoursPerTick;
}

double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks) * TimeConst::MinutesPerTick;
}

double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks) * TimeConst::SecondsPerTick;
}

double TimeSpan::TotalMilliseconds() const {
    return static_cast<double>(ticks) * TimeConst::MillisecondsPerTick;
}

// Division and remainder truncate toward zero, so the parts of a negative span are negative or
// zero: minus 90 minutes gives Hours() -1 and Minutes() -30.
int TimeSpan::Days() const {
    return static_cast<int>(ticks / TimeConst::TicksPerDay);
}

int TimeSpan::Hours() const {
    return static_cast<int>(ticks / TimeConst::TicksPerHour % 24);
}

int TimeSpan::Minutes() const {
    return static_cast<int>(ticks / TimeConst::TicksPerMinute % 60);
}

int TimeSpan::Seconds() const {
    return static_cast<int>(ticks / TimeConst::TicksPerSecond % 60);
}

int TimeSpan::Milliseconds() const {
    return static_cast<int>(ticks / TimeConst::TicksPerMillisecond % 1000);
}

// Throws instead of wrapping, so adding any positive span to MaxValue() fails.
TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(ticks, other.ticks, &sum))
        throw std::overflow_error("The span is too long");
    return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &difference))
        throw std::overflow_error("The span is too long");
    return TimeSpan(difference);
}

TimeSpan TimeSpan::operator-() const {
    // The smallest 64-bit value has no positive counterpart, so negating it would overflow.
    if (ticks == std::numeric_limits<int64_t>::min())
        throw std::overflow_error("The span is too long");
    return TimeSpan(-ticks);
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks(Checked(ticks)), kind(kind) {}

// The fields are validated together before any arithmetic. The ticks are then whole days plus the
// time of day, with nothing finer than a second.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind(kind) {
    const CivilTime time{year, month, day, hour, minute, second, 0};
    if (!time.IsValid())
        throw std::out_of_range(fmt::format("{}-{}-{} {}:{}:{} is not a date", year, month, day, hour, minute, second));
    ticks = time.Days() * TimeConst::TicksPerDay + hour * TimeConst::TicksPerHour + minute * TimeConst::TicksPerMinute +
            second * TimeConst::TicksPerSecond;
}

// The clock is read in milliseconds since the Unix epoch, so the current time carries no finer
// part.
DateTime DateTime::UtcNow() {
    return DateTime(TimeConst::UnixEpochTicks + Time::UtcMilliseconds() * TimeConst::TicksPerMillisecond,
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::UnixEpoch() {
    return DateTime(TimeConst::UnixEpochTicks, DateTimeKind::Utc);
}

DateTime DateTime::MinValue() {
    return DateTime(TimeConst::MinTicks);
}

DateTime DateTime::MaxValue() {
    return DateTime(TimeConst::MaxTicks);
}

// Text without an offset is returned as read, in the constructor's default kind. With an offset,
// the result is converted to local time: 12:00 at +02:00 is 10:00 UTC, which a local zone at
// +01:00 shows as 11:00.
DateTime DateTime::Parse(std::string_view text) {
    const std::optional<ParsedDate> parsed = ParseDate(text);
    if (!parsed)
        throw FormatError(fmt::format("\"{}\" is not a date", text));
    const CivilTime& time = parsed->time;
    DateTime read(time.year, time.month, time.day, time.hour, time.minute, time.second);
    // The constructor stops at whole seconds, so the fraction is added afterwards.
    read = read.AddTicks(parsed->ticksInSecond);
    if (!parsed->zoneOffsetSeconds)
        return read;
    // An offset says how far the reading is ahead of UTC, hence the minus sign.
    const DateTime utc = read.AddTicks(-*parsed->zoneOffsetSeconds * TimeConst::TicksPerSecond);
    return utc.WithKind(DateTimeKind::Utc).ToLocalTime();
}

int64_t DateTime::Ticks() const {
    return ticks;
}

DateTimeKind DateTime::Kind() const {
    return kind;
}

// Splits the ticks anew on each call, as the other field getters do; nothing is cached.
int DateTime::Year() const {
    return Civil(ticks).year;
}

int DateTime::Month() const {
    return Civil(ticks).month;
}

int DateTime::Day() const {
    return Civil(ticks).day;
}

int DateTime::Hour() const {
    return Civil(ticks).hour;
}

int DateTime::Minute() const {
    return Civil(ticks).minute;
}

int DateTime::Second() const {
    return Civil(ticks).second;
}

int DateTime::Millisecond() const {
    return Civil(ticks).millisecond;
}

int DateTime::DayOfYear() const {
    return Civil(ticks).DayOfYear();
}

int DateTime::DayOfWeek() const {
    return Civil(ticks).DayOfWeek();
}

// Cuts off the time of day and keeps the kind. TimeOfDay returns the part cut off, so the two add
// up to the original.
DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeConst::TicksPerDay, kind);
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks % TimeConst::TicksPerDay);
}

DateTime DateTime::AddTicks(int64_t added) const {
    return DateTime(CheckedSum(ticks, added), kind);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    return AddTicks(RoundedMillisecondTicks(milliseconds, 1));
}

DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(RoundedMillisecondTicks(seconds, TimeConst::MillisPerSecond));
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddTicks(RoundedMillisecondTicks(minutes, TimeConst::MillisPerMinute));
}

DateTime DateTime::AddHours(double hours) const {
    return AddTicks(RoundedMillisecondTicks(hours, TimeConst::MillisPerHour));
}

// A day is a fixed number of ticks, so a Local value keeps its clock reading even when the zone's
// offset changes in between.
DateTime DateTime::AddDays(double days) const {
    return AddTicks(RoundedMillisecondTicks(days, TimeConst::MillisPerDay));
}

// Only the label changes; the ticks stay put, unlike in the two conversions below.
DateTime DateTime::WithKind(DateTimeKind newKind) const {
    return DateTime(ticks, newKind);
}

// Any kind other than Local is taken as UTC, so its own ticks can serve for the offset lookup.
DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local)
        return *this;
    return DateTime(CheckedSum(ticks, ZoneOffsetTicks(ticks)), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc)
        return *this;
    // The offset in force at the local reading, found from the reading taken as UTC and corrected once.
    const int64_t guess = ticks - ZoneOffsetTicks(ticks);
    // Suppose +01:00 turns into +02:00 at 01:00 UTC. A local 01:30 taken as UTC finds +02:00,
    // which puts the guess at 23:30 the day before; there +01:00 holds, so the result is 00:30
    // UTC.
    return DateTime(CheckedSum(ticks, -ZoneOffsetTicks(guess)), DateTimeKind::Utc);
}

// The last argument passes on the ticks below a millisecond, which Civil leaves out.
std::string DateTime::ToString(std::string_view pattern) const {
    return FormatCivil(Civil(ticks), pattern, static_cast<int>(ticks % TimeConst::TicksPerMillisecond));
}

DateTime DateTime::operator+(TimeSpan span) const {
    return AddTicks(span.Ticks());
}

DateTime DateTime::operator-(TimeSpan span) const {
    // This span cannot be negated, so it is refused before the minus sign is applied.
    if (span.Ticks() == std::numeric_limits<int64_t>::min())
        throw std::out_of_range("The date-time lies outside the calendar");
    return AddTicks(-span.Ticks());
}

// Kinds are ignored and the raw readings subtracted, so a Utc and a Local value differ by the
// zone's offset even at the same moment. Convert both to one kind first to get elapsed time.
TimeSpan DateTime::operator-(const DateTime& other) const {
    return TimeSpan(ticks - other.ticks);
}

// Equality and ordering look at ticks alone: 12:00 Utc equals 12:00 Local in any zone.
bool DateTime::operator==(const DateTime& other) const {
    return ticks == other.ticks;
}

std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
    return ticks <=> other.ticks;
}
