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

void ZEventManager::SendEvent(ZGameEvent* gameEvent, int classIndex) {
    // Listeners' exceptions end in the dispatcher, so the object always reaches the pool.
    const auto index = static_cast<size_t>(classIndex);
    if (index < _dispatchers.size() && _dispatchers[index])
        _dispatchers[index]->dispatch(gameEvent);
    Service<ZEventObjectPool>().Free(gameEvent, classIndex);
}

ZEventDispatcher* ZEventManager::FindDispatcher(int classIndex) const {
    const auto index = static_cast<size_t>(classIndex);
    return index < _dispatchers.size() ? _dispatchers[index].get() : nullptr;
}

std::unique_ptr<ZEventDispatcher>& ZEventManager::DispatcherEntry(int classIndex) {
    const auto index = static_cast<size_t>(classIndex);
    if (index >= _dispatchers.size())
        _dispatchers.resize(index + 1);
    return _dispatchers[index];
}

ZEventDispatcher& ZEventManager::NormalDispatcher(int classIndex, const std::type_info& type,
                                                  void* (*asExactClass)(ZGameEvent*)) {
    std::unique_ptr<ZEventDispatcher>& dispatcher = DispatcherEntry(classIndex);
    if (!dispatcher)
        dispatcher = std::make_unique<ZNormalEventDispatcher>(type, asExactClass);
    return *dispatcher;
}

ZEventDispatcher& ZEventManager::ObserveDispatcher(int classIndex, const std::type_info& type) {
    std::unique_ptr<ZEventDispatcher>& dispatcher = DispatcherEntry(classIndex);
    if (!dispatcher)
        dispatcher = std::make_unique<ZObserveEventDispatcher>(type, *this);
    return *dispatcher;
}
