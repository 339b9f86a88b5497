/*
 * Plays a timeline of property tracks on widgets. Play schedules the transition with the stage,
 * and calls to Advance then move `elapsed` on while ApplyAt writes the property values for that
 * time. At the end the timeline wraps for another round or finishes, leaving the stage before its
 * completion runs.
 */
#include "platform/widgets/Transition.h"

#include "platform/widgets/Stage.h"
#include "platform/widgets/Widget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

float EaseByName(std::string_view name, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float back = 1.70158f;
    if (name == "Linear")
        return t;
    if (name == "InQuad")
        return t * t;
    if (name == "InOutQuad")
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    if (name == "OutCubic")
        return 1 - std::pow(1 - t, 3.f);
    if (name == "InSine")
        return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
    if (name == "OutSine")
        return std::sin(t * std::numbers::pi_v<float> / 2);
    // Dips below 0 before it rises, to about -0.09 at 0.5, so an animated value briefly moves away
    // from its target.
    if (name == "InBack")
        return (back + 1) * t * t * t - back * t * t;
    if (name == "OutBack")
        return 1 + (back + 1) * std::pow(t - 1, 3.f) + back * std::pow(t - 1, 2.f);
    if (name == "OutBounce") {
        constexpr float n = 7.5625f, d = 2.75f;
        if (t < 1 / d)
            return n * t * t;
        const auto bounce = [&](float centre, float floor) { return n * (t - centre) * (t - centre) + floor; };
        if (t < 2 / d)
            return bounce(1.5f / d, 0.75f);
        if (t < 2.5f / d)
            return bounce(2.25f / d, 0.9375f);
        return bounce(2.625f / d, 0.984375f);
    }
    return 1 - (1 - t) * (1 - t);
}

Transition::~Transition() {
    if (Stage* stage = ExistingStage())
        stage->Unschedule(*this);
}

float Transition::Duration() const {
    float end = 0;
    for (const Track& track : tracks)
        end = std::max(end, track.start + track.duration);
    return end;
}

void Transition::Play(Action onComplete, int times, float delay) {
    completion = std::move(onComplete);
    remaining = times;
    // Negative time is the delay: Advance applies nothing until it reaches 0.
    elapsed = -delay;
    playing = true;
    if (delay <= 0)
        ApplyAt(0);
    CurrentStage().Schedule(*this);
}

void Transition::Stop(bool complete) {
    if (!playing)
        return;
    playing = false;
    CurrentStage().Unschedule(*this);
    if (complete) {
        ApplyAt(Duration());
        const Action done = std::exchange(completion, nullptr);
        done();
    }
}

void Transition::Advance(float seconds) {
    if (!playing)
        return;
    elapsed += seconds;
    if (elapsed < 0)
        return;
    const float duration = Duration();
    if (elapsed < duration) {
        ApplyAt(elapsed);
        return;
    }
    if (remaining != 1) {
        if (remaining > 1)
            --remaining;
        // Carries the overshoot into the next round, 2.5 of 2 seconds becoming 0.5, so that loops
        // do not drift. A zero duration skips fmod, which would give NaN.
        elapsed = duration > 0 ? std::fmod(elapsed, duration) : 0;
        ApplyAt(elapsed);
        return;
    }
    Finish();
}

void Transition::Finish() {
    ApplyAt(Duration());
    playing = false;
    CurrentStage().Unschedule(*this);
    // The completion is taken out before it runs, so it may call Play with a new one that is not
    // cleared afterwards.
    const Action done = std::exchange(completion, nullptr);
    done();
}

void Transition::ApplyAt(float time) {
    for (const Track& track : tracks) {
        Widget* target = track.target.Get();
        if (!target || time < track.start)
            continue;
        const float share = track.duration > 0 ? (time - track.start) / track.duration : 1;
        if (!track.from.is_number() || !track.to.is_number()) {
            // Values that are not numbers cannot be blended: `from` holds until the share reaches
            // 1, then `to` applies. With a null `from`, `to` applies as soon as the track starts.
            target->SetProperty(track.property, share >= 1 || track.from.is_null() ? track.to : track.from);
            continue;
        }
        const float from = track.from.get<float>(), to = track.to.get<float>();
        // From 10 to 20, starting at 1 for 2 seconds, time 2 gives a share of 0.5 and, with
        // Linear, the value 15.
        target->SetProperty(track.property, from + (to - from) * EaseByName(track.ease, share));
    }
}
