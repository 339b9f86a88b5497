#include "core/ZEventDispatcher.h"

#include "core/ZEventManager.h"
#include "platform/base/Log.h"
#include "platform/base/TypeName.h"

#include <algorithm>
#include <exception>
#include <fmt/format.h>

void ReportListenerFailure(const std::type_info& eventType) {
    Log::Error(fmt::format("Exception in listener: {}", ShortTypeName(eventType)));
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (...) {
        Log::Error("an exception of an unknown class");
    }
}

void ZEventListener::MarkDeleted() {
    _isDeleted = true;
}

bool ZEventListener::IsDeleted() const {
    return IsDeletedOrDead();
}

ZEventListener::ZEventListener(Lifetime ownerLifetime, Caller call, const void* callTarget)
    : _ownerLifetime(std::move(ownerLifetime)), _call(call), _callTarget(callTarget) {}

void ZEventListener::CallDelegate(ZGameEvent* e) {}

EventPtr<ZGameEvent> ZEventListener::GetEvent() {
    return nullptr;
}

ZEventDispatcher::ZEventDispatcher(const std::type_info& type) : _eventType(type) {}

std::vector<std::shared_ptr<ZEventListener>> ZEventDispatcher::listeners() const {
    std::vector<std::shared_ptr<ZEventListener>> listed;
    listed.reserve(_listeners.size());
    for (const Entry& entry : _listeners)
        listed.push_back(entry.listener);
    return listed;
}

void ZEventDispatcher::AddListener(std::shared_ptr<ZEventListener> listener) {
    const ZEventListener::Caller call = _callsDirectly ? listener->directCall() : nullptr;
    ZEventListener* const record = listener.get();
    _listeners.push_back({call, record->directCallTarget(), record, record->ownerLifetime(), std::move(listener)});
}

// A direct entry calls a method through a plain function of the same calling convention (see Callback.h); the
// sanitizer's check of function types would take that deliberate call for a fault.
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
void ZEventDispatcher::dispatch(ZGameEvent* gameEvent) {
    ++_dispactchingLevel;
    // The event is of the exact class that this dispatcher serves, and the most derived object is that class's.
    void* const exactEvent = gameEvent ? dynamic_cast<void*>(gameEvent) : nullptr;
    // Listeners added meanwhile lie beyond the first count; removed ones stay in place until the end. A call may add
    // listeners and so move the entries: each one is read before its call.
    for (size_t i = _listeners.size(); i-- > 0;) {
        const Entry& entry = _listeners[i];
        ZEventListener& listener = *entry.record;
        if (listener.IsMarkedDeleted() || entry.owner.HasEnded()) {
            _compactionDue = true;
        } else if (const ZEventListener::Caller call = entry.call) {
            try {
                call(entry.target, exactEvent);
            } catch (...) {
                ReportListenerFailure(listener.eventType());
            }
        } else {
            HandleListener(gameEvent, listener);
        }
    }
    if (--_dispactchingLevel == 0 && _compactionDue) {
        _compactionDue = false;
        std::erase_if(_listeners, [](const Entry& entry) { return entry.listener->IsDeleted(); });
    }
}

void ZEventDispatcher::RemoveListener(const ZEventListener* listener) {
    const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                    [&](const Entry& listed) { return listed.listener.get() == listener; });
    if (found == _listeners.end())
        return;
    if (_dispactchingLevel < 1) {
        _listeners.erase(found);
    } else {
        found->listener->MarkDeleted();
        _compactionDue = true;
    }
}

void ZEventDispatcher::Clear() {
    for (auto entry = _listeners.rbegin(); entry != _listeners.rend(); ++entry)
        entry->listener->MarkDeleted();
    if (_dispactchingLevel == 0)
        _listeners.clear();
    else
        _compactionDue = true;
}

ZNormalEventDispatcher::ZNormalEventDispatcher(const std::type_info& type) : ZEventDispatcher(type) {
    _callsDirectly = true;
}

void ZNormalEventDispatcher::HandleListener(ZGameEvent* gameEvent, ZEventListener& listener) {
    listener.CallDelegate(gameEvent);
}

ZObserveEventDispatcher::ZObserveEventDispatcher(const std::type_info& type, ZEventManager& eventManager)
    : ZEventDispatcher(type), _eventManager(eventManager) {}

void ZObserveEventDispatcher::HandleListener(ZGameEvent* gameEvent, ZEventListener& listener) {
    EventPtr<ZGameEvent> value = listener.GetEvent();
    const auto* announcement = dynamic_cast<const ZGameListenEvent<>*>(gameEvent);
    if (const std::shared_ptr<ZEventListener> newcomer = announcement ? announcement->listener.lock() : nullptr) {
        // The answer is for the newcomer alone; it is not sent and goes back to no pool.
        newcomer->CallDelegate(value.get());
        return;
    }
    if (value)
        _eventManager.Send(std::move(value));
}
