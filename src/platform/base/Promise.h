#pragma once

#include "platform/base/Callback.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

// Thrown when a promise is resolved or rejected a second time.
class PromiseSettledError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T>
class Promise;

namespace detail {

template <class T>
struct PromiseTraits {
    using Stored = T;
    using Handler = Callback<void(const T&)>;
    template <class U>
    using Chained = Callback<Promise<U>(const T&)>;
};

template <>
struct PromiseTraits<void> {
    using Stored = std::monostate;
    using Handler = Callback<void()>;
    template <class U>
    using Chained = Callback<Promise<U>()>;
};

// What all holders of one promise share. It owns the promises chained to it, never the other way round, so a
// promise that nobody holds any more is freed whether or not it has settled.
template <class T>
struct PromiseState {
    using Stored = typename PromiseTraits<T>::Stored;

    bool IsSettled() const { return value.has_value() || error != nullptr; }

    void Settle(std::optional<Stored> result, std::exception_ptr failure) {
        if (IsSettled())
            throw PromiseSettledError("A promise was settled twice");
        value = std::move(result);
        error = std::move(failure);
        // A handler may attach further handlers, which then run at once.
        for (auto& handler : std::exchange(handlers, {}))
            handler(*this);
    }

    void Attach(std::function<void(PromiseState&)> handler) {
        if (IsSettled())
            handler(*this);
        else
            handlers.push_back(std::move(handler));
    }

    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::function<void(PromiseState&)>> handlers;
};

} // namespace detail

// A result that arrives later, or an error instead. Promises are synchronous: handlers run in the order they were
// attached, inside the call that settles the promise, or at once when it has already settled. A handler whose owner
// has died does not run, and the promise that it would have settled stays pending.
//
//     Load(path).Then({this, [this](const Ref<Sprite>& sprite) { Show(sprite); }})
//         .Fail<MissingAssetError>({this, &IconView::ShowPlaceholder});
template <class T>
class Promise {
public:
    using Traits = detail::PromiseTraits<T>;
    using Stored = typename Traits::Stored;
    using Handler = typename Traits::Handler;

    // A pending promise.
    Promise() : state(std::make_shared<detail::PromiseState<T>>()) {}

    template <class... Value>
    static Promise Resolved(Value&&... value) {
        Promise promise;
        promise.Resolve(std::forward<Value>(value)...);
        return promise;
    }
    template <class Error>
    static Promise Rejected(Error error) {
        Promise promise;
        promise.Reject(std::move(error));
        return promise;
    }

    // Settling twice throws PromiseSettledError.
    template <class... Value>
    void Resolve(Value&&... value) const {
        state->Settle(Stored(std::forward<Value>(value)...), nullptr);
    }
    void Reject(std::exception_ptr error) const {
        if (!error)
            error = std::make_exception_ptr(std::invalid_argument("A promise was rejected without an error"));
        state->Settle(std::nullopt, std::move(error));
    }
    template <class Error>
        requires std::is_base_of_v<std::exception, Error>
    void Reject(Error error) const {
        Reject(std::make_exception_ptr(std::move(error)));
    }

    bool IsPending() const { return !state->IsSettled(); }
    bool IsResolved() const { return state->value.has_value(); }
    bool IsRejected() const { return state->error != nullptr; }

    // Runs `handler` with the value. The promise it returns resolves after the handler, or is rejected with this
    // promise's error or with what the handler throws.
    Promise<void> Then(Handler handler) const {
        Promise<void> next;
        state->Attach([handler = std::move(handler), next](detail::PromiseState<T>& settled) {
            if (settled.error)
                return next.Reject(settled.error);
            if (!handler)
                return;
            try {
                CallWith(handler, settled);
            } catch (...) {
                return next.Reject(std::current_exception());
            }
            next.Resolve();
        });
        return next;
    }

    // Runs `handler` with the value; the promise it returns follows the one that the handler gives.
    template <class U>
    Promise<U> Chain(typename Traits::template Chained<U> handler) const {
        Promise<U> next;
        state->Attach([handler = std::move(handler), next](detail::PromiseState<T>& settled) {
            if (settled.error)
                return next.Reject(settled.error);
            if (!handler)
                return;
            std::optional<Promise<U>> given;
            try {
                given = CallWith(handler, settled);
            } catch (...) {
                return next.Reject(std::current_exception());
            }
            given->Forward(next);
        });
        return next;
    }

    // Runs `handler` when the promise is rejected with an Error; other errors pass it by.
    template <class Error = std::exception>
    const Promise& Fail(Callback<void(const Error&)> handler) const {
        state->Attach([handler = std::move(handler)](detail::PromiseState<T>& settled) {
            if (!settled.error)
                return;
            try {
                std::rethrow_exception(settled.error);
            } catch (const Error& error) {
                handler(error);
            } catch (...) { // NOLINT(bugprone-empty-catch)
                // Another kind of error is for other handlers.
            }
        });
        return *this;
    }

    // Runs `handler` with whatever error the promise is rejected with.
    const Promise& FailWith(Callback<void(std::exception_ptr)> handler) const {
        state->Attach([handler = std::move(handler)](detail::PromiseState<T>& settled) {
            if (settled.error)
                handler(settled.error);
        });
        return *this;
    }

    // Runs `handler` once the promise has settled either way.
    const Promise& Finally(Action handler) const {
        state->Attach([handler = std::move(handler)](detail::PromiseState<T>&) { handler(); });
        return *this;
    }

    // Settles as the first of `promises` to settle. An empty list gives a rejected promise.
    static Promise Race(const std::vector<Promise>& promises) {
        Promise first;
        if (promises.empty())
            first.Reject(std::invalid_argument("A race needs at least one promise"));
        for (const Promise& promise : promises)
            promise.Forward(first);
        return first;
    }

    // Settles `other` as this promise settles, unless it has settled already.
    void Forward(const Promise& other) const {
        state->Attach([other](detail::PromiseState<T>& settled) {
            if (!other.IsPending())
                return;
            if (settled.error)
                other.Reject(settled.error);
            else
                other.state->Settle(settled.value, nullptr);
        });
    }

private:
    template <class Function>
    static decltype(auto) CallWith(const Function& handler, detail::PromiseState<T>& settled) {
        if constexpr (std::is_void_v<T>)
            return handler();
        else
            return handler(*settled.value);
    }

    std::shared_ptr<detail::PromiseState<T>> state;
};
