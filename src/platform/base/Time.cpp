/*
 * Keeps scaled and unscaled game time in one shared FrameTimes, which BeginFrame moves on and the
 * frame getters only read. Real, Uptime and the UTC functions ask the Clock at each call, whatever
 * the scale. Calling SkipElapsed before BeginFrame drops the gap since the last frame, because
 * BeginFrame measures from frameUptime.
 */
#include "platform/base/Time.h"

#include "platform/base/Clock.h"
#include "platform/base/Service.h"

#include <algorithm>

namespace Time {
namespace {

// A stall counts as no more than this, so that nothing leaps across the screen after it.
constexpr double longestFrame = 1.0 / 3;

struct FrameTimes {
    double startUptime = Uptime();
    double frameUptime = startUptime;
    double now = 0;
    double unscaledNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    int64_t frame = 0;
};

FrameTimes& Times() {
    return Service<FrameTimes>();
}

} // namespace

float Now() {
    return static_cast<float>(Times().now);
}

double PreciseNow() {
    return Times().now;
}

float Delta() {
    return Times().delta;
}

float Scale() {
    return Times().scale;
}

// A negative scale becomes 0, so game time can stop but never run backwards.
void SetScale(float scale) {
    Times().scale = std::max(scale, 0.f);
}

double UnscaledNow() {
    return Times().unscaledNow;
}

float UnscaledDelta() {
    return Times().unscaledDelta;
}

int64_t FrameCount() {
    return Times().frame;
}

double Real() {
    const double start = Times().startUptime;
    return Uptime() - start;
}

double Uptime() {
    return Service<Clock>().Uptime();
}

int64_t UtcSeconds() {
    return UtcMilliseconds() / 1000;
}

int64_t UtcMilliseconds() {
    return Service<Clock>().UtcMilliseconds();
}

int ZoneOffset() {
    return ZoneOffsetAt(UtcSeconds());
}

int ZoneOffsetAt(int64_t utcSeconds) {
    return Service<Clock>().ZoneOffset(utcSeconds);
}

void BeginFrame() {
    FrameTimes& times = Times();
    const double uptime = Uptime();
    // A gap of 2 s counts as 1/3 s, which at scale 0.5 moves now by 1/6 s; an uptime lower than
    // the last one counts as 0.
    const double elapsed = std::clamp(uptime - times.frameUptime, 0.0, longestFrame);
    times.frameUptime = uptime;
    times.unscaledDelta = static_cast<float>(elapsed);
    times.delta = static_cast<float>(elapsed * times.scale);
    times.unscaledNow += elapsed;
    times.now += elapsed * times.scale;
    ++times.frame;
}

void SkipElapsed() {
    Times().frameUptime = Uptime();
}

} // namespace Time
