#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class Widget;

// A designed timeline that animates parts of one component. Completion is never reported inside Play: a transition
// with nothing to animate completes at the next frame.
class Transition : public Object {
public:
    struct Track {
        Handle<Widget> target;
        std::string property;
        Json from;
        Json to;
        float start = 0;
        float duration = 0;
        std::string ease = "OutQuad";
    };

    explicit Transition(std::string name) : name(std::move(name)) {}
    ~Transition() override;

    const std::string& Name() const { return name; }
    // Restarts from the beginning. `times` below 1 means forever.
    void Play(Action onComplete = nullptr, int times = 1, float delay = 0);
    // With `complete`, the parts jump to their end values and the completion runs.
    void Stop(bool complete = true);
    bool IsPlaying() const { return playing; }
    // Seconds of one play, without the delay.
    float Duration() const;

    void AddTrack(Track track) { tracks.push_back(std::move(track)); }
    // For the stage: moves the timeline on.
    void Advance(float seconds);

private:
    void ApplyAt(float time);
    void Finish();

    std::string name;
    std::vector<Track> tracks;
    Action completion;
    bool playing = false;
    int remaining = 0;
    float elapsed = 0;
};

// The value of an ease at a share of its time, from 0 to 1. Unknown names ease out-quad.
float EaseByName(std::string_view name, float t);
