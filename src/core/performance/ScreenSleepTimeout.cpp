/*
 * Holds the screen awake for a set period that touches renew. SetTime creates or re-enables a
 * single component on an object that survives scene changes, OnFrame moves the deadline or lets it
 * lapse, and ResetTime returns sleep to the system and disables the component.
 */
#include "core/performance/ScreenSleepTimeout.h"

#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/render/DevicePower.h"
#include "platform/scene/SceneObject.h"

#include <stdexcept>

namespace {

struct SleepInstance {
    Handle<ScreenSleepTimeout> _instance;
};

float Now() {
    return static_cast<float>(Time::Real());
}

} // namespace

void ScreenSleepTimeout::SetTime(uint32_t seconds) {
    // In _time, 0 marks an idle timer, so it cannot serve as a period.
    if (seconds == 0)
        throw std::invalid_argument("parameter cannot be 0");
    SleepInstance& holder = Service<SleepInstance>();
    if (!holder._instance) {
        const Handle<SceneObject> object = SceneObject::Create("ScreenSleepTimeout");
        object->KeepAcrossScenes();
        holder._instance = object->AddComponent<ScreenSleepTimeout>();
    } else {
        // ResetTime leaves the component disabled, so a later SetTime has to switch it on again.
        holder._instance->SetEnabled(true);
    }
    DevicePower& power = Service<DevicePower>();
    const DevicePower::Battery battery = power.ReadBattery();
    if (battery.level > batteryKeepsAwake || battery.charging || battery.full)
        power.SetScreenNeverSleeps(true);
    // The period is kept for renewals, the deadline for the check. Called at 100 s with a period
    // of 60, it sets the deadline to 160; a touch at 130 moves it to 190.
    holder._instance->_time = seconds;
    holder._instance->_timeReset = Now() + static_cast<float>(seconds);
}

void ScreenSleepTimeout::ResetTime() {
    const Handle<ScreenSleepTimeout> instance = Service<SleepInstance>()._instance;
    if (!instance)
        throw std::logic_error("instance is null, try call SetTime first to initialize instance");
    Service<DevicePower>().SetScreenNeverSleeps(false);
    instance->SetEnabled(false);
    instance->_time = 0;
}

void ScreenSleepTimeout::OnFrame() {
    if (_time == 0)
        return;
    if (!Service<Input>().Pointers().empty())
        _timeReset = Now() + static_cast<float>(_time);
    else if (Now() > _timeReset)
        ResetTime();
}

uint32_t ScreenSleepTimeout::Period() const {
    return _time;
}
