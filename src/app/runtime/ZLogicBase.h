#pragma once

#include "core/ZGameEventComponent.h"
#include "platform/scene/Component.h"

// A feature of the game layer: a component on an object of its own under the runtime root that reacts to events of
// the bus. The runtime makes it inactive and activates all of them together, so every logic subscribes in
// `registerEvents` at the same moment, in creation order.
class ZLogicBase : public Component {
public:
    virtual void registerEvents();

protected:
    void OnCreated() override;
    // The object's event component; registrations made through it end with the object.
    Handle<ZGameEventComponent> GetEventComp();
};
