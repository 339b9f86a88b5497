#pragma once

#include "platform/scene/Component.h"

#include <cstdint>

// Keeps the screen awake while the player touches it, and hands sleep back to the system after `seconds` without a
// touch. Keeping it awake waits for a battery above 30 %, charging or full; the timer runs either way.
class ScreenSleepTimeout : public Component {
public:
    static constexpr float batteryKeepsAwake = 0.3f;

    // Throws std::invalid_argument for 0.
    static void SetTime(uint32_t seconds);
    // Throws when SetTime was never called.
    static void ResetTime();

    uint32_t Period() const;

protected:
    void OnFrame() override;

private:
    float _timeReset = 0;
    uint32_t _time = 0;
};
