#pragma once

#include "core/ZGameEventComponent.h"
#include "platform/scene/Component.h"

// A logic component of the game. It subscribes its events the first time it becomes active, through the event
// component of its object, so that they end with the object.
class ZLogicBase : public Component {
public:
    Handle<ZGameEventComponent> GetEventComp();

protected:
    void OnEnabled() override;
    virtual void registerEvents();

private:
    bool eventsRegistered = false;
};
