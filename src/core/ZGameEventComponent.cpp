/*
 * Ties registrations and signal subscriptions to the life of a scene object. What the component
 * registers passes through Remember into its list, and OnDestroyed hands that list back to the
 * manager by way of ClearListeners. The manager may die first, so both removal methods test the
 * handle before they use it.
 */
#include "core/ZGameEventComponent.h"

#include "platform/scene/Description.h"

#include <algorithm>

REGISTER_COMPONENT(ZGameEventComponent);

ZGameEventComponent::SignalListener::SignalListener(const void* signal, std::shared_ptr<void> listener,
                                                    std::function<void()> removeAction)
    : Signal(signal), Listener(std::move(listener)), RemoveAction(std::move(removeAction)) {}

Handle<ZGameEventComponent> ZGameEventComponent::Create(SceneObject* gameObject, Handle<ZEventManager> manager) {
    if (!manager)
        manager = ZEventManager::Instance();
    // A component that still has its manager keeps it, even when the caller passed another one.
    if (const Handle<ZGameEventComponent> existing = gameObject->GetComponent<ZGameEventComponent>()) {
        if (!existing->_eventManager)
            existing->_eventManager = ZEventManager::Instance();
        return existing;
    }
    const Handle<ZGameEventComponent> made = gameObject->AddComponent<ZGameEventComponent>();
    made->_eventManager = manager;
    return made;
}

void ZGameEventComponent::RemoveListener(const ListenerHandle& listener) {
    // As in ClearListeners: a manager that is gone has taken the registration with it.
    if (const Handle<ZEventManager> manager = _eventManager)
        manager->RemoveListener(listener);
    // A handle that this component did not make is not in the list, which then stays as it is.
    const auto found = std::find(_listeners.begin(), _listeners.end(), listener);
    if (found != _listeners.end())
        _listeners.erase(found);
}

void ZGameEventComponent::ClearListeners() {
    // A manager that went with its scene has taken its registrations along.
    if (const Handle<ZEventManager> manager = _eventManager)
        for (const ListenerHandle& listener : _listeners)
            manager->RemoveListener(listener);
    _listeners.clear();
    // Each action calls into its signal through a reference, so the signal must still exist here.
    // Emptying both lists afterwards makes a second call do nothing.
    for (const SignalListener& listener : _signalListeners)
        if (listener.RemoveAction)
            listener.RemoveAction();
    _signalListeners.clear();
}

void ZGameEventComponent::OnDestroyed() {
    ClearListeners();
}

ZGameEventComponent::ListenerHandle ZGameEventComponent::Remember(ListenerHandle listener) {
    // An empty handle, returned for an empty callback, is stored as well; the manager ignores it
    // on removal.
    _listeners.push_back(listener);
    return listener;
}

auto ZGameEventComponent::Listeners() const -> const std::vector<ListenerHandle>& {
    return _listeners;
}

auto ZGameEventComponent::EventManager() const -> Handle<ZEventManager> {
    return _eventManager;
}
