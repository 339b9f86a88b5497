#pragma once

#include "platform/base/Object.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

class Binder;
class CommandRun;
class Context;
class Injector;

// Work that a signal starts. The context makes the command, injects it and executes it; unless it retains itself, it
// is released when Execute returns. Releasing lets its sequence go on at once, also from inside Execute; failing ends
// the sequence. A command dies with its context, and with it whatever it owns.
class Command : public Object, public std::enable_shared_from_this<Command> {
public:
    virtual void Inject(Injector&) {}
    virtual void OnInjected() {}
    virtual void Execute() = 0;

    // Keeps the command, and its sequence waiting, until it releases itself or fails.
    virtual void Retain();
    // Does nothing the second time.
    virtual void Release();
    virtual void Fail();
    bool IsRetained() const { return retained; }
    bool IsReleased() const { return released; }
    bool HasFailed() const { return failed; }

    // The values that the signal was dispatched with. Throws std::out_of_range past the last, std::bad_any_cast for
    // another type.
    template <class T>
    const T& Value(size_t index = 0) const {
        return std::any_cast<const T&>(values.at(index));
    }
    size_t ValueCount() const { return values.size(); }

    // Throws MissingObjectError once the context has gone.
    Context& GetContext() const;
    Binder& GetBinder() const;

private:
    friend class CommandRun;

    std::weak_ptr<CommandRun> run;
    Handle<Context> context;
    std::vector<std::any> values;
    bool retained = false;
    bool released = false;
    bool failed = false;
};

// The commands that one dispatch of a signal started: in sequence, each after the last has been released, or all at
// once. For the context.
class CommandRun : public std::enable_shared_from_this<CommandRun> {
public:
    using Maker = std::function<std::shared_ptr<Command>()>;

    CommandRun(Context& context, std::vector<Maker> makers, bool inSequence, std::vector<std::any> values);

    void Begin();
    bool IsOver() const { return over; }

private:
    friend class Command;

    void StartNext();
    void Run(const std::shared_ptr<Command>& command);
    void Released(Command& command);
    void Failed(Command& command);
    void Drop(Command& command);

    Context& context;
    std::vector<Maker> makers;
    bool inSequence;
    std::vector<std::any> values;
    size_t next = 0;
    bool over = false;
    // The commands that have not been released yet.
    std::vector<std::shared_ptr<Command>> held;
};
