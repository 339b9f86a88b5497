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

void ZEventDispatcher::AddListener(std::shared_ptr<ZEventListener> listener) {
    _listeners.push_back(std::move(listener));
}

void ZEventDispatcher::dispatch(ZGameEvent* gameEvent) {
    ++_dispactchingLevel;
    const ExactClassPointer asExactClass = _asExactClass;
    void* const exactEvent = asExactClass ? asExactClass(gameEvent) : nullptr;
    // Listeners added meanwhile lie beyond the first count; removed ones stay in place until the end.
    for (size_t i = _listeners.size(); i-- > 0;) {
        ZEventListener& listener = *_listeners[i];
        if (listener.IsDeletedOrDead()) {
            _compactionDue = true;
        } else if (asExactClass && listener.CallsDirectly()) {
            // The event is of the listener's exact class, as this dispatcher serves only that class.
            try {
                listener.CallDirectly(exactEvent);
            } catch (...) {
                ReportListenerFailure(listener.eventType());
            }
        } else {
            HandleListener(gameEvent, listener);
        }
    }
    if (--_dispactchingLevel == 0 && _compactionDue) {
        _compactionDue = false;
        std::erase_if(_listeners, [](const auto& listener) { return listener->IsDeleted(); });
    }
}

void ZEventDispatcher::RemoveListener(const ZEventListener* listener) {
    const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                    [&](const auto& listed) { return listed.get() == listener; });
    if (found == _listeners.end())
        return;
    if (_dispactchingLevel < 1) {
        _listeners.erase(found);
    } else {
        (*found)->MarkDeleted();
        _compactionDue = true;
    }
}

void ZEventDispatcher::Clear() {
    for (auto listener = _listeners.rbegin(); listener != _listeners.rend(); ++listener)
        (*listener)->MarkDeleted();
    if (_dispactchingLevel == 0)
        _listeners.clear();
    else
        _compactionDue = true;
}

ZNormalEventDispatcher::ZNormalEventDispatcher(const std::type_info& type, ExactClassPointer asExactClass)
    : ZEventDispatcher(type) {
    _asExactClass = asExactClass;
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
