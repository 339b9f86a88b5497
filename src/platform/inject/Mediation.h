#pragma once

#include "platform/scene/Component.h"

class Context;
class Injector;
class Mediator;

// A component that a context mediates: when it starts, the context that binds its class gives it a mediator, before
// its first frame; when it is destroyed, the mediator is removed. The nearest context view above it is asked first,
// then every context, the newest first.
class View : public Component {
public:
    Handle<Mediator> GetMediator() const { return mediator; }

protected:
    void OnStarted() final;
    void OnDestroyed() final;
    // Run after the mediator has been made, and after it has been removed.
    virtual void OnViewStarted() {}
    virtual void OnViewDestroyed() {}

private:
    friend class Context;

    Handle<Mediator> mediator;
};

// What a context puts beside a view to connect it with the rest of the game. It is injected, finished with OnInjected
// and registered; removal comes once, when its view or the mediator itself goes.
class Mediator : public Component {
public:
    virtual void Inject(Injector&) {}
    virtual void OnInjected() {}
    virtual void OnRegister() {}
    virtual void OnRemove() {}

    Handle<View> GetView() const { return view; }
    Handle<Context> GetContext() const { return context; }
    bool IsRemoved() const { return removed; }

protected:
    void OnDestroyed() final;

private:
    friend class Context;
    friend class View;

    void Remove();

    Handle<View> view;
    Handle<Context> context;
    bool removed = false;
};

// A mediator that knows the class of its view.
template <class V>
class MediatorOf : public Mediator {
public:
    Handle<V> MediatedView() const { return GetView().template As<V>(); }
};
