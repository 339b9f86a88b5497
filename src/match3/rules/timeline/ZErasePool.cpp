#include "match3/rules/timeline/ZErasePool.h"

#include "platform/base/Service.h"

ZErasePool& ZErasePool::Instance() {
    return Service<ZErasePool>();
}

void ZErasePool::Put(const Ref<IEraseReusableItem>& item) {
    if (!item)
        return;
    const IEraseReusableItem& object = *item;
    auto& stack = _dict[std::type_index(typeid(object))];
    if (stack.size() < MAX_CATCH)
        stack.push_back(item);
}

size_t ZErasePool::Count(const std::type_info& type) const {
    const auto found = _dict.find(std::type_index(type));
    return found == _dict.end() ? 0 : found->second.size();
}

void ZErasePool::Clear() {
    _dict.clear();
}
