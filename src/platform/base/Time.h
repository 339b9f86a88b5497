#pragma once

#include <cstdint>

// The times that the game reads, in seconds unless a name says otherwise.
namespace Time {

inline constexpr float fixedStep = 0.02f;

// Game time stands still within a frame, follows the scale, and does not run while the application is paused.
float Now();
double PreciseNow();
float Delta();
float Scale();
void SetScale(float scale);

// The same without the scale.
double UnscaledNow();
float UnscaledDelta();

int64_t FrameCount();

// Read from the Clock at each call. Real time counts from the game's start, uptime from the device's.
double Real();
double Uptime();
int64_t UtcSeconds();
int64_t UtcMilliseconds();

// How far local time is ahead of UTC, now or at a given Unix time.
int ZoneOffset();
int ZoneOffsetAt(int64_t utcSeconds);

// For the frame loop: moves game time on to the new frame.
void BeginFrame();
// For the frame loop: the time since the last frame does not count as game time.
void SkipElapsed();

} // namespace Time
