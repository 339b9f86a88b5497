/*
 * Gives animation clips three ways to reach code by number: callbacks added at run time, an event
 * sent through the object's ZGameEventComponent, and signals held in a list.
 */
#include "ui/effects/ZAnimationEvent.h"

#include "core/ZGameEventComponent.h"
#include "events/Framework.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

void ZAnimationEvent::AddEvent(Action callback) {
    callbackList.push_back(std::move(callback));
}

void ZAnimationEvent::ClearEvent() {
    callbackList.clear();
}

// Indices follow the order of the AddEvent calls from 0, and start over after ClearEvent.
void ZAnimationEvent::LinkEvent(int index) {
    if (index < 0 || index >= static_cast<int>(callbackList.size()) || !callbackList[index])
        return;
    callbackList[index]();
}

void ZAniEventTrigger::OnTrigger(int value) {
    // Only the number from the clip varies; the other arguments are fixed.
    ZGameEventComponent::Create(GetObject())->Send(GameEvents::AniEvent::Create(value, 0, "", nullptr));
}

void ZAnimCallDeliver::CallByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(_events.size()))
        return;
    _events[index].Dispatch();
}

REGISTER_COMPONENT(ZAnimationEvent);
REGISTER_COMPONENT(ZAniEventTrigger);
REGISTER_COMPONENT(ZAnimCallDeliver);
