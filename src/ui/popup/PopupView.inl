#pragma once

// Child panels of FPopupView, generic in the generated class of the child.

#include "platform/widgets/Container.h"

template <class T>
T* FPopupView::CreateChildView() {
    // A window without a panel has nowhere to hold a child.
    if (!uiNode)
        return nullptr;
    std::unique_ptr<T> made = T::CreateInstance();
    if (!made)
        return nullptr;
    T* child = made.get();
    AdoptChild(std::move(made));
    return child;
}

template <class T>
T* FPopupView::ShowChildView(T* child, Callback<void(T*)> appearComplete) {
    ShowChild(child, {this, [this, appearComplete](Container*) {
                          appearComplete(_child ? dynamic_cast<T*>(_child.Get()) : nullptr);
                      }});
    return child;
}

template <class T>
T* FPopupView::OpenChildView(Callback<void(T*)> appearComplete) {
    T* child = CreateChildView<T>();
    if (!child)
        return nullptr;
    const Handle<Container> made = static_cast<Container*>(child);
    if (_child) {
        CloseChildView(_child.Get(), {this, [this, made, appearComplete] {
                                          if (made)
                                              ShowChildView<T>(static_cast<T*>(made.Get()), appearComplete);
                                      }});
        _child = made;
    } else {
        _child = made;
        ShowChildView<T>(child, appearComplete);
    }
    return child;
}
