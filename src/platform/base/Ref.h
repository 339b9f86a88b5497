#pragma once

#include "platform/base/Object.h"

#include <memory>

// A shared_ptr that throws MissingObjectError instead of crashing when it is used empty.
//
// Hidden, as it carries no script hooks: the standard library's templates over it (its vectors, swaps, iterators and
// the like) take its visibility, so that game code, which is compiled so that the linker can redirect its calls, can
// still inline them rather than call each through the procedure linkage table.
template <class T>
class __attribute__((visibility("hidden"))) Ref : public std::shared_ptr<T> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(std::shared_ptr<U> other) : std::shared_ptr<T>(std::move(other)) {}

    T* operator->() const {
        if (!this->get())
            ThrowMissingObject(typeid(T*));
        return this->get();
    }
    T& operator*() const { return *operator->(); }

    // The same object as another class; empty when it is none.
    template <class U>
    Ref<U> As() const {
        return std::dynamic_pointer_cast<U>(*this);
    }
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

template <class T>
struct std::hash<Ref<T>> : std::hash<std::shared_ptr<T>> {};
