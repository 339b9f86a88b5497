#pragma once

#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Ref.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

// Reusable engine objects kept per class, so that a long cascade makes no new segments. Process-wide.
class ZErasePool {
public:
    static constexpr size_t MAX_CATCH = 200;

    static ZErasePool& Instance();

    // A pooled object put back into its first state, or a new one.
    template <class T>
    Ref<T> Get() {
        auto& stack = _dict[std::type_index(typeid(T))];
        if (stack.empty())
            return MakeRef<T>();
        Ref<T> item = std::static_pointer_cast<T>(std::shared_ptr<IEraseReusableItem>(stack.back()));
        stack.pop_back();
        item->Reuse();
        return item;
    }
    // Keeps the object unless its class has MAX_CATCH kept already.
    void Put(const Ref<IEraseReusableItem>& item);
    size_t Count(const std::type_info& type) const;
    void Clear();

private:
    std::unordered_map<std::type_index, std::vector<Ref<IEraseReusableItem>>> _dict;
};
