#pragma once

#include <functional>
#include <memory>

// Process-wide state lives in services, so that a test or a driver can replace any of it and start afresh.

namespace detail {

template <class T>
inline T* currentService = nullptr;

void AtServiceReset(std::function<void()> release);

} // namespace detail

// Makes `service` the one T from now on. Its predecessor is kept until the reset, as callers may still hold it.
template <class T, class Implementation>
Implementation& ProvideService(std::unique_ptr<Implementation> service) {
    std::shared_ptr<Implementation> kept = std::move(service);
    detail::currentService<T> = kept.get();
    Implementation& provided = *kept;
    detail::AtServiceReset([kept]() mutable {
        if (detail::currentService<T> == kept.get())
            detail::currentService<T> = nullptr;
        kept.reset();
    });
    return provided;
}

// The one T, made on first use unless one was provided. An interface names its default in a static MakeDefault().
// Always inlined, also into game code, whose free functions are otherwise kept replaceable at link time and never
// inlined: a look-up is one load.
template <class T>
[[gnu::always_inline]] inline T& Service() {
    if (!detail::currentService<T>) {
        if constexpr (requires { T::MakeDefault(); })
            ProvideService<T>(T::MakeDefault());
        else
            ProvideService<T>(std::make_unique<T>());
    }
    return *detail::currentService<T>;
}

// The one T if there is one. Destructors use this, as they may run during the reset.
template <class T>
[[gnu::always_inline]] inline T* ExistingService() {
    return detail::currentService<T>;
}

// Runs `step` at the next reset, while every service still stands.
void BeforeServiceReset(std::function<void()> step);

// Destroys all services, the newest first.
void ResetServices();
