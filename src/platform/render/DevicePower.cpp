/*
 * Implements the power service on SDL; the only state kept is the last screen sleep request.
 */
#include "platform/render/DevicePower.h"

#include <SDL.h>

namespace {

class SystemPower : public DevicePower {
public:
    Battery ReadBattery() const override {
        int percent = -1;
        const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
        Battery battery;
        // SDL gives -1 when the charge is unknown, which reads as a full level; 45 percent becomes
        // 0.45.
        battery.level = percent >= 0 ? static_cast<float>(percent) / 100 : 1.0f;
        battery.charging = state == SDL_POWERSTATE_CHARGING;
        // A machine without a battery counts as full, not as charging.
        battery.full = state == SDL_POWERSTATE_CHARGED || state == SDL_POWERSTATE_NO_BATTERY;
        return battery;
    }

    void SetScreenNeverSleeps(bool value) override {
        neverSleeps = value;
        if (value)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    bool ScreenNeverSleeps() const override { return neverSleeps; }

private:
    bool neverSleeps = false;
};

} // namespace

std::unique_ptr<DevicePower> DevicePower::MakeDefault() {
    return std::make_unique<SystemPower>();
}
