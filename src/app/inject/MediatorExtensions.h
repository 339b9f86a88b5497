#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "platform/inject/Binder.h"
#include "platform/inject/Context.h"
#include "platform/inject/Mediation.h"

#include <type_traits>

// A mediator of views of class V whose signal listeners end with it: every listener added through AddListener is
// removed again when the mediator is removed, and other listeners of the same signals stay.
template <class V>
class BaseMediator : public MediatorOf<V> {
public:
    void Inject(Injector& inject) override { InjectionBinder = &inject.GetBinder(); }

    // The signal bound under its class. Throws InjectionError when nothing is.
    template <class S>
    Ref<S> GetSignal() {
        return InjectionBinder->template Get<S>();
    }

    // S is a signal class bound in the context, with or without values.
    template <class S, class... Args>
        requires std::is_base_of_v<Signal<Args...>, S>
    void AddListener(Callback<void(Args...)> action) {
        Ref<Signal<Args...>> signal = GetSignal<S>();
        signal->AddListener(action);
        ScheduleRemoval(signal, action);
    }

    template <class S, class... Args>
        requires(sizeof...(Args) > 0 && std::is_base_of_v<Signal<Args...>, S>)
    void AddListener(Ref<S> signal, Callback<void(Args...)> action) {
        signal->AddListener(action);
        ScheduleRemoval(Ref<Signal<Args...>>(signal), action);
    }

    // Calls the action on every dispatch, whatever the values.
    template <class S>
    void AddListener(Ref<S> signal, Action action) {
        AddIgnoringValues(signal, std::move(action), static_cast<S*>(nullptr));
    }

    template <class... Args>
    void ScheduleRemoval(Ref<Signal<Args...>> signal, Callback<void(Args...)> action) {
        _onRemoveSignal.AddOnce({this, [signal, action] { signal->RemoveListener(action); }});
    }

    void OnRemove() override {
        _onRemoveSignal.Dispatch();
        _onRemoveSignal.RemoveAllListeners();
        MediatorOf<V>::OnRemove();
    }

    Binder* InjectionBinder = nullptr;

private:
    template <class S, class... Args>
    void AddIgnoringValues(Ref<S> signal, Action action, Signal<Args...>*) {
        const Callback<void(Args...)> wrapper{this, [action](Args...) { action(); }};
        signal->AddListener(wrapper);
        ScheduleRemoval(Ref<Signal<Args...>>(signal), wrapper);
    }

    Signal<> _onRemoveSignal;
};

// A mediator that does its registration work in a routine on its own object, over the following frames; the routine
// ends when the object goes.
class DelayedMediator : public Mediator {
public:
    void OnRegister() override;
    virtual Routine OnDelayedRegister() = 0;
};
