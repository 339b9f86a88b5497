#pragma once

#include <functional>

// What the windows ask of the tutorial: whether one of its steps runs now. The tutorial fills it in when it starts;
// until then no step runs. A service.
struct TutorialGate {
    std::function<bool()> isIntroRunning;
    // Whether the running step lets the player take the tile board's tile of that id.
    std::function<bool(int)> isCoordValid;

    bool IsIntroRunning() const;
    bool IsCoordValid(int itemId) const;
};
