#pragma once

#include "platform/base/Clock.h"

#include <cstdint>

// Where the virtual clock of every test starts: Wednesday, 14 January 2026, noon UTC.
inline constexpr int64_t testStartTime = 1768392000;

VirtualClock& TestClock();

// Run frames of a sixtieth of a second each on the virtual clock.
void RunFrames(int count = 1);
void RunSeconds(double seconds);
