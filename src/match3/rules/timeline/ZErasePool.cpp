#include "match3/rules/timeline/ZErasePool.h"

#include "platform/base/Service.h"
#include "platform/script/ScriptEnvironment.h"

#include <utility>

namespace {

// The list kept for a class found by the address of its description alone, without the calls of StackOf and IndexOf
// on every segment that starts and ends; null when it is not found so, and StackOf is left to tell.
template <class KeptLists>
auto KnownStack(KeptLists& kept, const std::type_info& type) -> decltype(&kept[0].items) {
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].type == &type)
            return &kept[i].items;
    return nullptr;
}

} // namespace

ZErasePool& ZErasePool::Instance() {
    return Service<ZErasePool>();
}

void ZErasePool::Put(Ref<IEraseReusableItem> item) {
    if (!item)
        return;
    const IEraseReusableItem& object = *item;
    const std::type_info& type = typeid(object);
    Stack* const known = script::AnySlotFilled() ? nullptr : KnownStack(_kept, type);
    Stack& stack = known ? *known : StackOf(type);
    if (stack.size() < MAX_CATCH)
        stack.push_back(std::move(item));
}

Ref<IEraseReusableItem> ZErasePool::Take(const std::type_info& type) {
    Stack* const known = script::AnySlotFilled() ? nullptr : KnownStack(_kept, type);
    Stack& stack = known ? *known : StackOf(type);
    if (stack.empty())
        return nullptr;
    Ref<IEraseReusableItem> item = std::move(stack.back());
    stack.pop_back();
    return item;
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
