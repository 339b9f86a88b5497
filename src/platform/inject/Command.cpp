/*
 * Runs the commands of one dispatch and tracks when they are finished. Run injects and executes a
 * command, which then reports back through Release or Fail; the run drops it and either starts the
 * next or checks whether others are still held. A command and its run may call each other while
 * Execute is still on the stack, so state is updated before each such call.
 */
#include "platform/inject/Command.h"

#include "platform/base/Log.h"
#include "platform/inject/Context.h"

#include <algorithm>

void Command::Retain() {
    if (!released)
        retained = true;
}

void Command::Release() {
    // Release and Fail share this flag, so whichever comes first decides the outcome and the other
    // does nothing.
    if (std::exchange(released, true))
        return;
    retained = false;
    // The run lets go of this command, and the next one may be started, before this call returns.
    const auto self = shared_from_this();
    if (const auto owner = run.lock())
        owner->Released(*this);
}

void Command::Fail() {
    if (std::exchange(released, true))
        return;
    failed = true;
    retained = false;
    const auto self = shared_from_this();
    if (const auto owner = run.lock())
        owner->Failed(*this);
}

Context& Command::GetContext() const {
    return *context;
}

Binder& Command::GetBinder() const {
    return context->Injection();
}

CommandRun::CommandRun(Context& context, std::vector<Maker> makers, bool inSequence, std::vector<std::any> values)
    : context(context), makers(std::move(makers)), inSequence(inSequence), values(std::move(values)) {}

void CommandRun::Begin() {
    const auto self = shared_from_this();
    if (inSequence)
        return StartNext();
    for (const Maker& make : makers)
        Run(make());
    // Commands that retained themselves are still held here, so the run stays open until the last
    // of them finishes.
    over = held.empty();
}

void CommandRun::StartNext() {
    if (over)
        return;
    if (next >= makers.size()) {
        over = true;
        return;
    }
    // The index moves on before the command runs, because a command that finishes at once
    // re-enters this method from inside Run.
    Run(makers[next++]());
}

void CommandRun::Run(const std::shared_ptr<Command>& command) {
    command->run = weak_from_this();
    command->context = &context;
    command->values = values;
    held.push_back(command);
    const bool ran = Log::Guard([&] {
        context.Injection().InjectInto(*command);
        command->Execute();
    });
    // If the command already released itself before the guarded work failed, this changes nothing.
    if (!ran)
        command->Fail();
    else if (!command->retained)
        command->Release();
}

void CommandRun::Released(Command& command) {
    Drop(command);
    if (inSequence)
        StartNext();
    else
        over = held.empty();
}

void CommandRun::Failed(Command& command) {
    Drop(command);
    // A failure in sequence leaves the remaining commands unstarted; otherwise the others carry
    // on, and the run ends with the last.
    if (inSequence)
        over = true;
    else
        over = held.empty();
}

void CommandRun::Drop(Command& command) {
    std::erase_if(held, [&](const auto& kept) { return kept.get() == &command; });
}
