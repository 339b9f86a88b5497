/*
 * Builds the date-time limits from the tick constants with unspecified kind, the epoch as UTC, and
 * an empty span.
 */
#include "core/time/TimeConst.h"

auto TimeConst::MinValue() -> DateTime {
    return DateTime(MinTicks);
}

auto TimeConst::MaxValue() -> DateTime {
    return DateTime(MaxTicks);
}

auto TimeConst::UnixEpoch() -> DateTime {
    return DateTime(UnixEpochTicks, DateTimeKind::Utc);
}

auto TimeConst::Zero() -> TimeSpan {
    return TimeSpan();
}
