/*
 * Implements commands that stay retained while they work, and a helper that runs an action once
 * for several signals. Parameters travel between commands as temporary bindings, listed in a
 * ParameterContext so that they can be found and removed again.
 */
#include "app/inject/CommandExtensions.h"

#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Scheduler.h"

#include <memory>

// Retain comes before the routine starts, as the routine may end at once and release the command.
void DelayedCommand::Execute() {
    Retain();
    const auto self = std::static_pointer_cast<DelayedCommand>(shared_from_this());
    PDMonoHelper::HelperGameObject().StartRoutine(Run(self));
}

Routine DelayedCommand::Run(std::shared_ptr<DelayedCommand> command) {
    command->PreExecution();
    // Waits for the whole inner routine, so the closing hook and the release come after it.
    co_await PDMonoHelper::HelperGameObject().StartRoutine(command->DelayedExecution());
    command->PostExecution();
    command->Release();
}

void DelayedCommand::PostExecution() {}

void DelayedCommand::PreExecution() {}

// Received values are unbound first, so they cannot mix with those this command hands on.
void ParameterSendingCommand::Execute() {
    TakeAndUnbindParameters();
    PreRetain();
    Retain();
    RetainedExecute();
}

void ParameterSendingCommand::Release() {
    PreRelease();
    Command::Release();
}

void ParameterSendingCommand::Fail() {
    PreFail();
    Command::Fail();
}

void ParameterSendingCommand::PreRetain() {}

void ParameterSendingCommand::PreRelease() {}

void ParameterSendingCommand::PreFail() {}

void ParameterSendingCommand::TakeAndUnbindParameters() {
    Binder& binder = GetBinder();
    // Nothing was handed over, or the next command has already cleaned up.
    if (!binder.IsBound<ParameterContext>())
        return;
    const Ref<ParameterContext> context = binder.Get<ParameterContext>();
    if (context)
        for (const std::type_info* type : context->ParameterTypes)
            binder.Unbind(*type);
    binder.Unbind<ParameterContext>();
}

namespace SignalUtils {

void OnFirstOnce(const std::vector<Signal<>*>& signals, Action OnFirst) {
    struct First {
        bool calledOnce = false;
        Action OnFirst;
    };
    const auto first = std::make_shared<First>(First{false, std::move(OnFirst)});
    // The action carries its own owner, so the shared listener holds nothing that can die.
    const Action listener{Unowned, [first] {
                              if (std::exchange(first->calledOnce, true))
                                  return;
                              // The action is moved out before it runs, so what it captured is
                              // freed afterwards even while other signals still hold the listener.
                              const Action action = std::exchange(first->OnFirst, nullptr);
                              action();
                          }};
    for (Signal<>* signal : signals)
        signal->AddOnce(listener);
}

} // namespace SignalUtils
