#include "core/ZGameEvent.h"

#include "platform/base/Service.h"

ZEventObjectPool& ZEventObjectPool::Instance() {
    return Service<ZEventObjectPool>();
}

void ZEventObjectPool::Free(EventPtr<ZGameEvent> evt) {
    if (!evt)
        return;
    const ZGameEvent& object = *evt;
    EventPtr<ZGameEvent>& spare = _dict[typeid(object)];
    if (!spare)
        spare = std::move(evt);
}

void ZEventObjectPool::Clear() {
    _dict.clear();
}
