#pragma once

#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Ref.h"

#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

// Reusable engine objects kept per class, so that a long cascade makes no new segments. Process-wide.
class ZErasePool {
public:
    static constexpr size_t MAX_CATCH = 200;

    static ZErasePool& Instance();

    // A pooled object put back into its first state, or a new one.
    template <class T>
    Ref<T> Get() {
        Ref<IEraseReusableItem> kept = Take(typeid(T));
        if (!kept)
            return MakeRef<T>();
        Ref<T> item = std::static_pointer_cast<T>(std::move(kept));
        item->Reuse();
        return item;
    }
    // Keeps the object unless its class has MAX_CATCH kept already.
    void Put(Ref<IEraseReusableItem> item);
    size_t Count(const std::type_info& type) const;
    void Clear();

private:
    using Stack = std::vector<Ref<IEraseReusableItem>>;
    struct Kept {
        const std::type_info* type;
        Stack items;
    };

    // The last object kept of the class, taken out; empty when there is none.
    Ref<IEraseReusableItem> Take(const std::type_info& type);
    // A handful of classes are pooled and asked for on every beat, so they are looked through in a list, where hashing
    // a class hashes its name.
    Stack& StackOf(const std::type_info& type);
    // The place of the class's list, or the count of lists without one.
    size_t IndexOf(const std::type_info& type) const;

    std::vector<Kept> _kept;
};
