#pragma once

#include "platform/base/Geometry.h"

#include <vector>

// Finds completed taps on the board: a press and release of the mouse, or a touch that began and ended while the
// detector was polled. One detector per build, so a press held across a replay is forgotten.
class Match3Input {
public:
    // True when a tap was completed in this frame; its screen position is then in CurInput.
    bool HasInput();

    Vec3 CurInput{};

private:
    std::vector<int> m_PressedTouches;
    bool m_Pressed = false;
};
