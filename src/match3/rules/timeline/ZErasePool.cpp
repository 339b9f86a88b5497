#include "match3/rules/timeline/ZErasePool.h"

#include "platform/base/Service.h"

ZErasePool& ZErasePool::Instance() {
    return Service<ZErasePool>();
}

void ZErasePool::Put(Ref<IEraseReusableItem> item) {
    if (!item)
        return;
    const IEraseReusableItem& object = *item;
    Stack& stack = StackOf(typeid(object));
    if (stack.size() < MAX_CATCH)
        stack.push_back(std::move(item));
}

size_t ZErasePool::Count(const std::type_info& type) const {
    const size_t at = IndexOf(type);
    return at < _kept.size() ? _kept[at].items.size() : 0;
}

void ZErasePool::Clear() {
    _kept.clear();
}

size_t ZErasePool::IndexOf(const std::type_info& type) const {
    // One class has one description within the program, so the addresses nearly always tell; the comparison of the
    // descriptions covers a class described twice.
    for (size_t i = 0; i < _kept.size(); ++i)
        if (_kept[i].type == &type)
            return i;
    for (size_t i = 0; i < _kept.size(); ++i)
        if (*_kept[i].type == type)
            return i;
    return _kept.size();
}

ZErasePool::Stack& ZErasePool::StackOf(const std::type_info& type) {
    const size_t at = IndexOf(type);
    if (at < _kept.size())
        return _kept[at].items;
    return _kept.emplace_back(Kept{&type, {}}).items;
}
