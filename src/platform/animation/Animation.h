#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

// Plays named keyframe clips on its object, one at a time, in the frame's update step. Speed is signed: a negative
// one plays the clip backwards from its end. Playing a clip that it does not have completes at once.
class Animation : public Component {
public:
    static void Describe(Description<Animation>& type);

    // Starts the clip over; `completed` runs when a clip that does not loop reaches its end, not when it is stopped or
    // replaced.
    void Play(const std::string& clip, float speed = 1, Action completed = {});
    // Leaves the objects where the clip had them.
    void Stop();
    bool IsPlaying() const { return playing != nullptr; }
    bool IsPlaying(const std::string& clip) const;
    const std::string& CurrentClip() const;
    // Null when there is no such clip.
    const AnimationClip* FindClip(const std::string& clip) const;
    // 0 when there is no such clip.
    float Length(const std::string& clip) const;

    // Where the playing clip stands, in seconds from its start.
    float Time() const { return time; }
    void SetTime(float seconds);
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }

    // Adds a clip, or replaces the one of the same name.
    void AddClip(AnimationClip clip);

    // Each event of a clip as it is passed, after the handlers of its name have run.
    Signal<std::string> eventReached;

    std::vector<AnimationClip> clips;
    // The clip to play before the first frame; none when empty.
    std::string playOnStart;
    // The clip to play each time the object comes into the scene or is shown again; none when empty.
    std::string playOnEnable;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void FireEvents(float from, float to, bool includeFrom);
    void FireEvent(const std::string& name);
    void Finish();

    const AnimationClip* playing = nullptr;
    float time = 0;
    float speed = 1;
    bool freshStart = false;
    Action onCompleted;
};
