#include "core/ZEventManager.h"

#include "platform/scene/Description.h"

REGISTER_COMPONENT(ZEventManager);

void ZEventManager::RemoveListener(const ListenerHandle& listener) {
    if (!listener)
        return;
    if (ZEventDispatcher* dispatcher = FindDispatcher(listener->eventType()))
        dispatcher->RemoveListener(listener.get());
}

void ZEventManager::RemoveAllListenersForEvent(const ZGameEvent* gameEvent) {
    if (!gameEvent)
        return;
    if (ZEventDispatcher* dispatcher = FindDispatcher(typeid(*gameEvent)))
        dispatcher->Clear();
}

void ZEventManager::SendEvent(EventPtr<ZGameEvent> gameEvent) {
    if (!gameEvent)
        return;
    const ZGameEvent& event = *gameEvent;
    if (ZEventDispatcher* dispatcher = FindDispatcher(typeid(event)))
        dispatcher->dispatch(gameEvent.get());
    ZEventObjectPool::Instance().Free(std::move(gameEvent));
}

ZEventDispatcher* ZEventManager::FindDispatcher(const std::type_info& type) const {
    const auto found = _dispatchers.find(type);
    return found == _dispatchers.end() ? nullptr : found->second.get();
}

ZEventDispatcher& ZEventManager::NormalDispatcher(const std::type_info& type) {
    std::unique_ptr<ZEventDispatcher>& dispatcher = _dispatchers[type];
    if (!dispatcher)
        dispatcher = std::make_unique<ZNormalEventDispatcher>(type);
    return *dispatcher;
}

ZEventDispatcher& ZEventManager::ObserveDispatcher(const std::type_info& type) {
    std::unique_ptr<ZEventDispatcher>& dispatcher = _dispatchers[type];
    if (!dispatcher)
        dispatcher = std::make_unique<ZObserveEventDispatcher>(type, *this);
    return *dispatcher;
}
