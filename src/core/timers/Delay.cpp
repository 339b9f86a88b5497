/*
 * Enabling starts a routine that ends in Show, while start and disable both go through Hide; with
 * no object set, either does nothing.
 */
#include "core/timers/Delay.h"

#include "platform/scene/Description.h"

void Delay::Describe(Description<Delay>& type) {
    type.Field("delayTime", &Delay::delayTime).Field("delayObj", &Delay::delayObj);
}
REGISTER_COMPONENT(Delay);

void Delay::OnEnabled() {
    StartRoutine(ShowLater(delayTime));
}

void Delay::OnStarted() {
    Hide();
}

void Delay::OnDisabled() {
    Hide();
}

Routine Delay::ShowLater(float seconds) {
    // Even a zero delay waits for the next frame, so Show never runs inside OnEnabled.
    if (seconds == 0)
        co_await NextFrame();
    else
        co_await Seconds(seconds);
    Show();
}

void Delay::Show() {
    if (delayObj)
        delayObj->SetActive(true);
}

void Delay::Hide() {
    if (delayObj)
        delayObj->SetActive(false);
}
