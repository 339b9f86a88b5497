#pragma once

#include "platform/animation/Animation.h"

#include <string>
#include <vector>

// A move from one state to another when a trigger is set, or, with no trigger, when the state's clip ends.
struct AnimatorTransition {
    static void Describe(Description<AnimatorTransition>& type);

    std::string trigger;
    std::string to;
};

struct AnimatorState {
    static void Describe(Description<AnimatorState>& type);

    std::string name;
    // A clip of the Animation beside the animator; a state without one ends at once.
    std::string clip;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
};

// A state machine over the clips of the Animation on the same object. It enters its first state before the first
// frame. A trigger that the current state does not use waits until a state that does is entered, or until it is reset.
class Animator : public Component {
public:
    static void Describe(Description<Animator>& type);

    // Enters the state at once, also when it is the current one. Throws std::out_of_range for an unknown state.
    void Play(const std::string& state);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    const std::string& CurrentState() const { return current; }
    bool HasState(const std::string& state) const;

    // The name of each state as it is entered.
    Signal<std::string> stateEntered;

    std::vector<AnimatorState> states;

protected:
    void OnStarted() override;

private:
    const AnimatorState* Find(const std::string& state) const;
    void Enter(const AnimatorState& state);
    // Takes a waiting trigger that the current state uses; true when it did.
    bool FollowTriggers();
    void OnClipEnded(int entry);

    std::string current;
    std::vector<std::string> triggers;
    // Counts entries, so that the end of a clip that was left behind is ignored.
    int entries = 0;
    bool entering = false;
};
