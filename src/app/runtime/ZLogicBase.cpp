/*
 * Calls a virtual registration hook on creation, so a subclass only overrides `registerEvents`.
 */
#include "app/runtime/ZLogicBase.h"

#include "platform/scene/SceneObject.h"

void ZLogicBase::registerEvents() {}

void ZLogicBase::OnCreated() {
    registerEvents();
}

Handle<ZGameEventComponent> ZLogicBase::GetEventComp() {
    return ZGameEventComponent::Create(GetObject());
}
