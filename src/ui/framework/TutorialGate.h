#pragma once

#include <functional>

// What the windows ask of the tutorial: whether one of its steps runs now. The tutorial fills it in when it starts;
// until then no step runs. A service.
struct TutorialGate {
    std::function<bool()> isIntroRunning;

    bool IsIntroRunning() const { return isIntroRunning && isIntroRunning(); }
};
