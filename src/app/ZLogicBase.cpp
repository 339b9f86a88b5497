/*
 * Runs event registration once per component, however often it is enabled again.
 */
#include "app/ZLogicBase.h"

Handle<ZGameEventComponent> ZLogicBase::GetEventComp() {
    return ZGameEventComponent::Create(GetObject());
}

void ZLogicBase::OnEnabled() {
    if (eventsRegistered)
        return;
    // Set before the call, so that being enabled again during registration does not register
    // twice.
    eventsRegistered = true;
    registerEvents();
}

void ZLogicBase::registerEvents() {}
