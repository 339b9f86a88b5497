/*
 * Keeps the bus's table of dispatchers, one slot per event class number, and ends registrations
 * through it. The first registration of a class has NormalDispatcher or ObserveDispatcher make a
 * dispatcher and store it through Enter; later ones find that same object. Removing makes none, as
 * a class without a dispatcher has nothing to end.
 */
#include "core/ZEventManager.h"

#include "platform/scene/Description.h"

REGISTER_COMPONENT(ZEventManager);

void ZEventManager::RemoveListener(const ListenerHandle& listener) {
    if (!listener)
        return;
    if (ZEventDispatcher* dispatcher = FindDispatcher(EventClassIndexOf(listener->eventType())))
        dispatcher->RemoveListener(listener.get());
}

void ZEventManager::RemoveAllListenersForEvent(const ZGameEvent* gameEvent) {
    if (!gameEvent)
        return;
    if (ZEventDispatcher* dispatcher = FindDispatcher(gameEvent->ExactClassIndex()))
        dispatcher->Clear();
}

ZEventDispatcher& ZEventManager::NormalDispatcher(int classIndex, const std::type_info& type) {
    if (ZEventDispatcher* const dispatcher = FindDispatcher(classIndex))
        return *dispatcher;
    return Enter(classIndex, std::make_unique<ZNormalEventDispatcher>(type));
}

ZEventDispatcher& ZEventManager::ObserveDispatcher(int classIndex, const std::type_info& type) {
    if (ZEventDispatcher* const dispatcher = FindDispatcher(classIndex))
        return *dispatcher;
    return Enter(classIndex, std::make_unique<ZObserveEventDispatcher>(type, *this));
}

ZEventDispatcher& ZEventManager::Enter(int classIndex, std::unique_ptr<ZEventDispatcher> dispatcher) {
    const auto index = static_cast<size_t>(classIndex);
    // Number 5 with a table of 2 grows it to 6 and leaves 2 to 4 empty.
    if (index >= _dispatchers.size())
        _dispatchers.resize(index + 1, nullptr);
    // Taken before the move below empties the argument. The dispatcher stays at its address when
    // either list grows.
    ZEventDispatcher& entered = *dispatcher;
    _dispatchers[index] = &entered;
    _ownedDispatchers.push_back(std::move(dispatcher));
    return entered;
}
