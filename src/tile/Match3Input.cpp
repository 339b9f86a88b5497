/*
 * Turns the frame's pointer events into completed taps by remembering the ids of presses seen to
 * begin, so a release counts only when its press was seen here.
 */
#include "tile/Match3Input.h"

#include "platform/base/Service.h"
#include "platform/input/Input.h"

#include <algorithm>

bool Match3Input::HasInput() {
    bool tapped = false;
    for (const Pointer& pointer : Service<Input>().Pointers()) {
        const auto tracked = std::find(m_PressedTouches.begin(), m_PressedTouches.end(), pointer.id);
        switch (pointer.phase) {
        case PointerPhase::Began:
            if (tracked == m_PressedTouches.end())
                m_PressedTouches.push_back(pointer.id);
            break;
        case PointerPhase::Canceled:
            if (tracked != m_PressedTouches.end())
                m_PressedTouches.erase(tracked);
            break;
        case PointerPhase::Ended:
            if (tracked != m_PressedTouches.end()) {
                m_PressedTouches.erase(tracked);
                // If two tracked pointers end in one frame, the later one in the list overwrites
                // the position and the frame still reports one tap.
                CurInput = {pointer.position.x, pointer.position.y, 0};
                tapped = true;
            }
            break;
        default: break;
        }
    }
    return tapped;
}
