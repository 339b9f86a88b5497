#pragma once

#include "platform/base/Callback.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"

#include <memory>
#include <utility>

// The answer to one request to an outside service: given exactly once. Copies share it. When the last copy goes
// without an answer, as when a sheet is closed by other means or a back end forgets, the fallback is given.
template <class T>
class Answer {
public:
    Answer() = default;
    Answer(Callback<void(T)> callback, T fallback)
        : state(std::make_shared<State>(std::move(callback), std::move(fallback))) {}

    // Later calls do nothing.
    void Give(T value) const {
        if (state && !std::exchange(state->given, true))
            Log::Guard([&] { state->callback(std::move(value)); });
    }
    // The same at the start of the next frame, so that the caller never hears back inside its own request.
    void GiveLater(T value) const {
        if (!state || std::exchange(state->given, true))
            return;
        FrameLoop::PostToMainThread([kept = state, value = std::move(value)]() mutable {
            Log::Guard([&] { kept->callback(std::move(value)); });
        });
    }
    bool IsGiven() const { return !state || state->given; }

private:
    struct State {
        State(Callback<void(T)> callback, T fallback) : callback(std::move(callback)), fallback(std::move(fallback)) {}
        State(const State&) = delete;
        ~State() {
            if (!given)
                Log::Guard([this] { callback(std::move(fallback)); });
        }

        Callback<void(T)> callback;
        T fallback;
        bool given = false;
    };

    std::shared_ptr<State> state;
};
