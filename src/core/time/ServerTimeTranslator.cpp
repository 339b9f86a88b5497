/*
 * Carries server time forward by pairing the last timestamp received with the device's UTC reading
 * at that moment, then adding the UTC time elapsed since. SetCurrentServerTimestamp writes both
 * anchors and the delta together, and the reads derive from them. Before the first call both
 * anchors are at tick 0, so the sum comes out as the device's UTC time. TimestampUtil does the
 * epoch arithmetic underneath, and DateTimeEx formats timestamps through the shared translator.
 */
#include "core/time/ServerTimeTranslator.h"

#include "core/time/TimeConst.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"

#include <cmath>
#include <stdexcept>

DateTime LocalEpoch() {
    // The offset is the one in force at timestamp 0, not today's. A zone eight hours ahead in 1970
    // gives 08:00 on 1 January, which is then relabelled as local.
    return DateTime::UnixEpoch().AddSeconds(Time::ZoneOffsetAt(0)).WithKind(DateTimeKind::Local);
}

ServerTimeTranslator& ServerTimeTranslator::Instance() {
    return Service<ServerTimeTranslator>();
}

void ServerTimeTranslator::SetCurrentServerTimestamp(double currentServerTimestamp) {
    _utcLastSetServerTimeTimestamp = DateTime::UtcNow();
    _lastServerUnixTimestamp = currentServerTimestamp;
    _utclastServerDateTime = TimestampUtil::GetUtcDateTimeFromUnixTimestampInSeconds(currentServerTimestamp);
    // Positive when the device is ahead: device 1,000.5 and server 990 give 10.5. The subtraction
    // must happen in double before narrowing, because a float near 1.7 billion can only step by
    // 128 seconds.
    _serverToClientTimeDelta = static_cast<float>(ClientUnixTimestamp() - currentServerTimestamp);
}

DateTime ServerTimeTranslator::CurrentUtcServerTime() const {
    return _utclastServerDateTime + TimeSinceLastServerTimeSetting();
}

TimeSpan ServerTimeTranslator::TimeSinceLastServerTimeSetting() const {
    return DateTime::UtcNow() - _utcLastSetServerTimeTimestamp;
}

double ServerTimeTranslator::ServerUnixTimestamp() const {
    return TimestampUtil::GetUnixTimestampInSecondsFromUtcDateTime(CurrentUtcServerTime());
}

int64_t ServerTimeTranslator::ServerUnixTimestampSecond() const {
    // The cast drops the fraction, so 1,700.9 reads as 1,700 until the second is complete.
    return static_cast<int64_t>(ServerUnixTimestamp());
}

DateTime ServerTimeTranslator::CurrentUtcClientTime() const {
    return DateTime::UtcNow();
}

DateTime ServerTimeTranslator::CurrentLocalClientTime() const {
    return DateTime::Now();
}

double ServerTimeTranslator::ClientUnixTimestamp() const {
    return TimestampUtil::GetUnixTimestampInSecondsFromUtcDateTime(CurrentUtcClientTime());
}

DateTime ServerTimeTranslator::UtcServerToClientTime(DateTime serverUtcTime) const {
    return serverUtcTime + TimeSpan::FromSeconds(_serverToClientTimeDelta);
}

DateTime ServerTimeTranslator::UtcClientToServerTime(DateTime clientUtcTime) const {
    return clientUtcTime - TimeSpan::FromSeconds(_serverToClientTimeDelta);
}

DateTime ServerTimeTranslator::TimestampToDateTime(int64_t timestamp) const {
    int64_t ticks = 0;
    // The largest timestamp that passes is 922,337,203,685 seconds. A smaller one can still land
    // after year 9999, and then AddTicks throws std::out_of_range instead.
    if (__builtin_mul_overflow(timestamp, TimeConst::TicksPerSecond, &ticks))
        throw std::overflow_error("The timestamp is too large");
    return LocalEpoch().AddTicks(ticks);
}

DateTime TimestampUtil::UnixEpoch() {
    return DateTime::UnixEpoch();
}

int64_t TimestampUtil::GetCurrentTimestampInTicks() {
    return GetUnixTimestampInTicksFromUtcDateTime(DateTime::UtcNow());
}

int64_t TimestampUtil::GetUnixTimestampInTicksFromUtcDateTime(DateTime utcDateTime) {
    return (utcDateTime - UnixEpoch()).Ticks();
}

double TimestampUtil::GetCurrentTimestampInSeconds() {
    return GetUnixTimestampInSecondsFromUtcDateTime(DateTime::UtcNow());
}

double TimestampUtil::GetUnixTimestampInSecondsFromUtcDateTime(DateTime utcDateTime) {
    return (utcDateTime - UnixEpoch()).TotalSeconds();
}

double TimestampUtil::GetCurrentTimestampInMilliseconds() {
    return GetUnixTimestampInMillisecondsFromUtcDateTime(DateTime::UtcNow());
}

double TimestampUtil::GetUnixTimestampInMillisecondsFromUtcDateTime(DateTime utcDateTime) {
    // Truncates toward zero, so 1,234.9 ms becomes 1,234.
    return std::trunc((utcDateTime - UnixEpoch()).TotalMilliseconds());
}

DateTime TimestampUtil::GetUtcDateTimeFromUnixTimestampInTicks(int64_t unixTimestamp) {
    return UnixEpoch().AddTicks(unixTimestamp);
}

DateTime TimestampUtil::GetUtcDateTimeFromUnixTimestampInSeconds(double unixTimestamp) {
    return UnixEpoch().AddSeconds(unixTimestamp);
}

int64_t TimestampUtil::GetTicksFromSeconds(double seconds) {
    return TimeSpan::FromSeconds(seconds).Ticks();
}

double TimestampUtil::GetSecondsFromTicks(int64_t ticks) {
    return TimeSpan(ticks).TotalSeconds();
}

TimeSpan TimestampUtil::GetTimeSpanBetweenServerTimeAndParam(const IServerTimeTranslator& timeTranslator,
                                                             int64_t endTimeInTicks) {
    // The end must be counted in ticks from the Unix epoch, not from year 1. An end of 50,000,000
    // with the server at 30,000,000 leaves two seconds.
    return TimeSpan(endTimeInTicks - GetUnixTimestampInTicksFromUtcDateTime(timeTranslator.CurrentUtcServerTime()));
}

std::string DateTimeEx::ToTimeString(int64_t timestamp, std::string_view format) {
    return ServerTimeTranslator::Instance().TimestampToDateTime(timestamp).ToString(format);
}

std::string DateTimeEx::ToTimeString(DateTime time, std::string_view format) {
    return time.ToString(format);
}
