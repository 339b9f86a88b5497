#pragma once

#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Field.h"
#include "ui/views/ZViewBase.h"

// The pointer as a bus event carries it.
class PointerEventData {
public:
    PointerData pointer;
};

// Relays the pointer and drag callbacks of a canvas element to the bus as ViewInputEvent, for scripts.
class ZViewEventHandler : public ZComponentBase,
                          public PointerDownHandler,
                          public PointerUpHandler,
                          public PointerClickHandler,
                          public DragHandler {
public:
    void OnPointerDown(PointerData& pointer) override;
    void OnPointerClick(PointerData& pointer) override;
    void OnPointerUp(PointerData& pointer) override;
    void OnDrag(PointerData& pointer) override;
    void OnBeginDrag(PointerData& pointer) override;
    void OnEndDrag(PointerData& pointer) override;

private:
    void Relay(int eventType, const PointerData& pointer);
};

// Turns a click on a canvas element into plain callbacks: the template's handler, then the one set in code.
class ZSelectableUnit : public Component, public PointerClickHandler {
public:
    static void Describe(Description<ZSelectableUnit>& type);

    void OnPointerClick(PointerData& pointer) override;

    NamedHandler onClick;
    Action clickCallback;
};
