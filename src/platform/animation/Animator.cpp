/*
 * Runs a state machine in which entering a state plays its clip. Enter makes the state current,
 * tells the listeners, then either follows a waiting trigger or starts the clip. The end of the
 * clip comes back through OnClipEnded, and both ways out of a state go through Play into Enter
 * again. Each entry has a number, by which a later step can tell that its state has been left.
 */
#include "platform/animation/Animator.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <stdexcept>

REGISTER_COMPONENT(Animator);

void AnimatorTransition::Describe(Description<AnimatorTransition>& type) {
    type.Field("trigger", &AnimatorTransition::trigger).Field("to", &AnimatorTransition::to);
}

void AnimatorState::Describe(Description<AnimatorState>& type) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("transitions", &AnimatorState::transitions);
}

void Animator::Describe(Description<Animator>& type) {
    type.Field("states", &Animator::states);
}

void Animator::Play(const std::string& state) {
    const AnimatorState* found = Find(state);
    if (!found)
        throw std::out_of_range(GetObject()->name + ": the animator has no state " + state);
    Enter(*found);
}

void Animator::SetTrigger(const std::string& trigger) {
    // A trigger waits at most once, so setting it twice before it is used causes one move.
    if (std::find(triggers.begin(), triggers.end(), trigger) == triggers.end())
        triggers.push_back(trigger);
    // During the dispatch in Enter the trigger is only stored; Enter looks for it when the
    // listeners are done.
    if (!entering)
        FollowTriggers();
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(triggers, trigger);
}

bool Animator::HasState(const std::string& state) const {
    return Find(state) != nullptr;
}

void Animator::OnStarted() {
    // A state entered by Play before the start is kept.
    if (current.empty() && !states.empty())
        Enter(states.front());
}

const AnimatorState* Animator::Find(const std::string& state) const {
    const auto found =
        std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == state; });
    return found == states.end() ? nullptr : &*found;
}

void Animator::Enter(const AnimatorState& state) {
    // Copied: a listener may change the states.
    const AnimatorState entered = state;
    current = entered.name;
    const int entry = ++entries;
    entering = true;
    stateEntered.Dispatch(entered.name);
    entering = false;
    // A listener may have called Play. That inner Enter has then done its own work, and going on
    // here would start the clip of a state already left.
    if (entry != entries || FollowTriggers())
        return;
    const Handle<Animation> animation = GetObject()->GetComponent<Animation>();
    if (animation && !entered.clip.empty())
        animation->Play(entered.clip, entered.speed, {this, [this, entry] { OnClipEnded(entry); }});
    else
        OnClipEnded(entry);
}

bool Animator::FollowTriggers() {
    const AnimatorState* state = Find(current);
    if (!state)
        return false;
    for (const AnimatorTransition& transition : state->transitions) {
        const auto waiting = std::find(triggers.begin(), triggers.end(), transition.trigger);
        // A transition without a trigger belongs to the end of the clip and is never taken here.
        if (transition.trigger.empty() || waiting == triggers.end())
            continue;
        // Removed before Play, whose Enter looks at the triggers again: one trigger used by two
        // states in a row would otherwise pass through both.
        triggers.erase(waiting);
        Play(transition.to);
        return true;
    }
    return false;
}

void Animator::OnClipEnded(int entry) {
    if (entry != entries)
        return;
    const AnimatorState* state = Find(current);
    if (!state)
        return;
    // The first transition without a trigger wins. Without one the state stays current after its
    // clip.
    for (const AnimatorTransition& transition : state->transitions)
        if (transition.trigger.empty())
            return Play(transition.to);
}
