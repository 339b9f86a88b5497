#pragma once

#include <memory>

// The battery and the screen's sleep. A service: the system's unless a test provides another.
class DevicePower {
public:
    struct Battery {
        // From 0 to 1; 1 where there is no battery.
        float level = 1;
        bool charging = false;
        bool full = false;
    };

    static std::unique_ptr<DevicePower> MakeDefault();
    virtual ~DevicePower() = default;

    virtual Battery ReadBattery() const = 0;
    // True keeps the screen awake; false hands sleep back to the system's setting.
    virtual void SetScreenNeverSleeps(bool value) = 0;
    virtual bool ScreenNeverSleeps() const = 0;
};
