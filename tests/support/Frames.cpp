#include "support/Frames.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"

#include <cmath>

namespace {

constexpr int framesPerSecond = 60;

} // namespace

VirtualClock& TestClock() {
    return dynamic_cast<VirtualClock&>(Service<Clock>());
}

void RunFrames(int count) {
    // Game time must have begun before the clock moves, or the first frame would have no length.
    Time::Now();
    for (int i = 0; i < count; ++i) {
        TestClock().Advance(1.0 / framesPerSecond);
        FrameLoop::RunFrame();
    }
}

void RunSeconds(double seconds) {
    RunFrames(static_cast<int>(std::lround(seconds * framesPerSecond)));
}
