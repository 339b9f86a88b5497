#pragma once

#include "platform/base/Callback.h"

#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// A small machine of named states, each with optional enter, exit and per-frame steps. Changing to the current state
// enters it again. A change asked for while another is under way, from an exit or enter step, follows as soon as that
// one is done, so every exit is paired with the enter before it.
template <class State>
class StateMachine {
public:
    struct Steps {
        Action enter;
        Action exit;
        Action update;
    };

    // Adding a state that is there already replaces its steps.
    void AddState(State state, Steps steps = {}) {
        for (auto& [known, existing] : states)
            if (known == state)
                return void(existing = std::move(steps));
        states.emplace_back(std::move(state), std::move(steps));
    }
    bool HasState(const State& state) const { return Find(state) != nullptr; }

    // Throws std::out_of_range for a state that was never added.
    void ChangeState(State state) {
        if (!Find(state))
            throw std::out_of_range("The state machine has no such state");
        queued.push_back(std::move(state));
        if (changing)
            return;
        changing = true;
        while (!queued.empty()) {
            State next = std::move(queued.front());
            queued.pop_front();
            if (current) {
                previous = current;
                Run(&Steps::exit, *current);
            }
            current = std::move(next);
            Run(&Steps::enter, *current);
        }
        changing = false;
    }

    // Runs the current state's update step.
    void Update() {
        if (current)
            Run(&Steps::update, *current);
    }

    const std::optional<State>& Current() const { return current; }
    const std::optional<State>& Previous() const { return previous; }
    bool IsIn(const State& state) const { return current == state; }

private:
    const Steps* Find(const State& state) const {
        for (const auto& [known, steps] : states)
            if (known == state)
                return &steps;
        return nullptr;
    }

    void Run(Action Steps::* step, const State& state) {
        // Copied: the step may replace the state's steps.
        const Action action = Find(state)->*step;
        try {
            action();
        } catch (...) {
            queued.clear();
            changing = false;
            throw;
        }
    }

    std::vector<std::pair<State, Steps>> states;
    std::optional<State> current;
    std::optional<State> previous;
    std::deque<State> queued;
    bool changing = false;
};
