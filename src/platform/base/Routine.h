#pragma once

#include "platform/base/Ref.h"

#include <any>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

// Work that finishes in a later frame; a routine can wait for it.
class Operation {
public:
    virtual ~Operation() = default;
    virtual bool IsDone() const = 0;
};

// What a routine can `co_await`, besides a Ref<Operation>, a RoutineHandle and another Routine.
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
struct Seconds {
    explicit Seconds(float seconds) : seconds(seconds) {}
    float seconds;
};
struct RealSeconds {
    explicit RealSeconds(float seconds) : seconds(seconds) {}
    float seconds;
};
// Goes on at once when the condition already holds.
struct Until {
    explicit Until(std::function<bool()> condition) : condition(std::move(condition)) {}
    std::function<bool()> condition;
};

// Work that is spread over frames: a coroutine that does nothing until it is started or stepped. It takes its
// parameters by value and is never a capturing lambda.
//
//     Routine GiftTimer::CountDown(float seconds) {
//         co_await Seconds(seconds);
//         co_await Announce();
//     }
class Routine {
public:
    // Where a routine stopped. `co_yield` gives the std::any, which the platform's scheduler takes as NextFrame.
    using Yield = std::variant<NextFrame, EndOfFrame, NextFixedStep, Seconds, RealSeconds, Until, Ref<Operation>,
                               std::shared_ptr<Routine>, std::any>;

    struct promise_type {
        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame wait);
        std::suspend_always await_transform(EndOfFrame wait);
        std::suspend_always await_transform(NextFixedStep wait);
        std::suspend_always await_transform(Seconds wait);
        std::suspend_always await_transform(RealSeconds wait);
        std::suspend_always await_transform(Until wait);
        std::suspend_always await_transform(Ref<Operation> operation);
        std::suspend_always await_transform(Routine nested);
        std::suspend_always yield_value(std::any value);

        Yield current;
        std::exception_ptr error;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine other) noexcept;
    ~Routine();

    explicit operator bool() const;

    // For stepping by hand: runs to the next wait and tells whether there is one. Passes on what the routine throws.
    bool MoveNext();
    const Yield& Current() const;
    // What the last `co_yield` gave when it is exactly a T; null for a wait, for nothing or for another type.
    template <class T>
    const T* YieldedValue() const {
        const auto* value = std::get_if<std::any>(&Current());
        return value ? std::any_cast<T>(value) : nullptr;
    }

private:
    using Frame = std::coroutine_handle<promise_type>;

    explicit Routine(Frame frame) : frame(frame) {}

    Frame frame;
};
