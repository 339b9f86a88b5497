/*
 * Passes canvas pointer callbacks on, either to the bus or to handlers on the component. In
 * ZViewEventHandler the callbacks hand Relay their event type, and Relay sends it with the pointer
 * and the scene object. ZSelectableUnit calls its handlers directly.
 */
#include "ui/views/ZViewEventHandler.h"

#include "events/Framework.h"
#include "platform/scene/Description.h"

void ZViewEventHandler::Relay(int eventType, const PointerData& pointer) {
    // Each event gets its own copy of the pointer, so a listener that keeps the data does not see
    // later changes to the caller's pointer.
    auto data = MakeRef<PointerEventData>();
    data->pointer = pointer;
    GetEventComp().Send(GameEvents::ViewInputEvent::Create(
        static_cast<GameEvents::ViewInputEvent::EventType>(eventType), data, Handle<SceneObject>(GetObject())));
}

void ZViewEventHandler::OnPointerDown(PointerData& pointer) {
    Relay(static_cast<int>(GameEvents::ViewInputEvent::EventType::PointerDown), pointer);
}

void ZViewEventHandler::OnPointerClick(PointerData& pointer) {
    Relay(static_cast<int>(GameEvents::ViewInputEvent::EventType::PointerClick), pointer);
}

void ZViewEventHandler::OnPointerUp(PointerData& pointer) {
    Relay(static_cast<int>(GameEvents::ViewInputEvent::EventType::PointerUp), pointer);
}

void ZViewEventHandler::OnDrag(PointerData& pointer) {
    Relay(static_cast<int>(GameEvents::ViewInputEvent::EventType::Drag), pointer);
}

void ZViewEventHandler::OnBeginDrag(PointerData& pointer) {
    Relay(static_cast<int>(GameEvents::ViewInputEvent::EventType::BeginDrag), pointer);
}

void ZViewEventHandler::OnEndDrag(PointerData& pointer) {}

void ZSelectableUnit::Describe(Description<ZSelectableUnit>& type) {
    type.Field("onClick", &ZSelectableUnit::onClick);
}
REGISTER_COMPONENT(ZSelectableUnit);

void ZSelectableUnit::OnPointerClick(PointerData& pointer) {
    // The template's handler is optional; without a bound component only clickCallback runs.
    if (onClick.component)
        onClick();
    clickCallback();
}
