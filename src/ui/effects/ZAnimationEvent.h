#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <vector>

// Callbacks that moments of an animation clip call by index.
class ZAnimationEvent : public Component {
public:
    void AddEvent(Action callback);
    void ClearEvent();
    // An index outside the list, or an empty entry, is ignored.
    void LinkEvent(int index);

private:
    std::vector<Action> callbackList;
};

// Relays a moment of an animation clip to the bus as an AniEvent.
class ZAniEventTrigger : public Component {
public:
    void OnTrigger(int value);
};

// Invokes, by index, events whose listeners are set in the scene.
class ZAnimCallDeliver : public Component {
public:
    // An index outside the list is ignored.
    void CallByIndex(int index);

    std::vector<Signal<>> _events;
};
