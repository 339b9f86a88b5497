#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "platform/inject/Binder.h"
#include "platform/inject/Command.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <vector>

// A command that runs one routine between two hooks, on the persistent routine host, so that it outlives a scene
// load. It stays retained, and its sequence waits, until the routine has ended.
class DelayedCommand : public Command {
public:
    void Execute() override;
    virtual void PostExecution();
    virtual void PreExecution();
    virtual Routine DelayedExecution() = 0;

private:
    // Keeps the command alive for as long as the routine runs.
    static Routine Run(std::shared_ptr<DelayedCommand> command);
};

// A command of a sequence that hands values to the next command. The values are bound in the context under their
// classes for the hand-over only: the next command receives them as injections when it is made, and the bindings
// are gone once the release returns. A command that executes unbinds what was handed to it.
class ParameterSendingCommand : public Command {
public:
    // The classes of the values handed on, in the order given.
    struct ParameterContext {
        std::vector<const std::type_info*> ParameterTypes;
    };

    void Execute() override;
    void Release() override;
    void Fail() override;
    virtual void PreRetain();
    virtual void PreRelease();
    virtual void PreFail();
    virtual void RetainedExecute() = 0;

    // Throws std::logic_error for an empty value, or for a second value of one class; the command then stays
    // retained and its sequence does not go on.
    template <class... Values>
    void ReleaseWithParameters(Ref<Values>... parameters) {
        PreRelease();
        if constexpr (sizeof...(Values) > 0) {
            ParameterContext context;
            (BindParameter(context, parameters), ...);
            GetBinder().Bind<ParameterContext>().ToValue(std::move(context));
        }
        Command::Release();
        TakeAndUnbindParameters();
    }

private:
    template <class T>
    void BindParameter(ParameterContext& context, const Ref<T>& parameter) {
        if (!parameter)
            throw std::logic_error("Cannot inject a null value to the next command");
        if (std::ranges::any_of(context.ParameterTypes, [](const std::type_info* type) { return *type == typeid(T); }))
            throw std::logic_error("Cannot pass multiple parameters of the same type");
        GetBinder().Bind<T>().ToValue(parameter);
        context.ParameterTypes.push_back(&typeid(T));
    }

    void TakeAndUnbindParameters();
};

// Runs an action on the first dispatch of any of several signals, once.
namespace SignalUtils {

void OnFirstOnce(const std::vector<Signal<>*>& signals, Action OnFirst);

} // namespace SignalUtils
