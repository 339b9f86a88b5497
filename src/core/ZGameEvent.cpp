/*
 * Numbers the event classes and holds the spare objects that come back after a send, one slot per
 * number. GetNew casts what it finds in a slot to the slot's class, so an object must be filed
 * under the number of its exact class.
 */
#include "core/ZGameEvent.h"

#include "platform/base/Service.h"

#include <mutex>
#include <unordered_map>

int EventClassIndexOf(const std::type_info& type) {
    // Not a service: the numbers live in the event classes' own statics, which outlast any reset.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> indexes;
    const std::scoped_lock lock(mutex);
    // The size is read before the insertion: the first class gets 0, the second 1, and a known
    // class keeps its number.
    return indexes.try_emplace(type, static_cast<int>(indexes.size())).first->second;
}

ZEventObjectPool::~ZEventObjectPool() {
    Clear();
}

ZEventObjectPool& ZEventObjectPool::Instance() {
    return Service<ZEventObjectPool>();
}

void ZEventObjectPool::Free(EventPtr<ZGameEvent> evt) {
    if (evt) {
        // Read first, since release leaves `evt` empty.
        const int classIndex = evt->ExactClassIndex();
        Free(evt.release(), classIndex);
    }
}

void ZEventObjectPool::Free(ZGameEvent* evt, int classIndex) {
    const auto index = static_cast<size_t>(classIndex);
    if (index >= _dict.size())
        _dict.resize(index + 1);
    if (!_dict[index])
        _dict[index] = evt;
    else
        delete evt;
}

void ZEventObjectPool::Clear() {
    for (ZGameEvent* spare : _dict)
        delete spare;
    // The slots go too, so no pointer to a deleted object stays behind; Free grows the list again.
    _dict.clear();
}

int ZGameEvent::ExactClassIndex() const {
    return EventClassIndexOf(typeid(*this));
}
