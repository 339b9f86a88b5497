/*
 * Lets a coroutine stop at a wait and tell whoever steps it what it waits for. Each co_await or
 * co_yield stores its operand in the promise's current and suspends; MoveNext resumes the frame,
 * and Current then shows the new wait. Nothing here checks whether a wait is over: that is up to
 * the caller of MoveNext. A Routine is the sole owner of its frame.
 */
#include "platform/base/Routine.h"

#include <utility>

std::suspend_always Routine::promise_type::await_transform(NextFrame wait) {
    current = wait;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame wait) {
    current = wait;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFixedStep wait) {
    current = wait;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds wait) {
    current = wait;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds wait) {
    current = wait;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Until wait) {
    current = std::move(wait);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Ref<Operation> operation) {
    current = std::move(operation);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine nested) {
    // A Routine can only be moved, so the nested one is shared to keep Yield copyable.
    current = std::make_shared<Routine>(std::move(nested));
    return {};
}

std::suspend_always Routine::promise_type::yield_value(std::any value) {
    // A yielded Seconds stays inside the std::any, so it counts as a value and not as a wait.
    current.emplace<std::any>(std::move(value));
    return {};
}

Routine::Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, nullptr)) {}

Routine& Routine::operator=(Routine other) noexcept {
    // The old frame leaves in the parameter, whose destructor destroys it.
    std::swap(frame, other.frame);
    return *this;
}

Routine::~Routine() {
    // Also destroys the locals of a routine that is stopped halfway.
    if (frame)
        frame.destroy();
}

// Stays true after the routine has finished, as the frame is kept until destruction.
Routine::operator bool() const {
    return static_cast<bool>(frame);
}

bool Routine::MoveNext() {
    // Resuming a finished coroutine is undefined behaviour.
    if (!frame || frame.done())
        return false;
    frame.resume();
    // Taking the error out of the promise makes it surface once; the frame is done by then, so the
    // next call returns false.
    if (const auto error = std::exchange(frame.promise().error, nullptr))
        std::rethrow_exception(error);
    return !frame.done();
}

const Routine::Yield& Routine::Current() const {
    if (!frame)
        ThrowMissingObject(typeid(Routine));
    return frame.promise().current;
}
