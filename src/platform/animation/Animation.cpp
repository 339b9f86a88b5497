/*
 * Advances one clip per frame: the new time is worked out, the clip poses the objects, and the
 * events between the old and the new time are fired. `playing` points into `clips` and doubles as
 * the mark of what runs. Event handlers may stop or switch the clip, so the frame step compares
 * `playing` with the clip it began with before it goes on.
 */
#include "platform/animation/Animation.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(Animation);

namespace {

// Summed frame times fall a hair short of the figure they add up to.
constexpr float tolerance = 1e-5f;

} // namespace

void Animation::Describe(Description<Animation>& type) {
    type.Field("clips", &Animation::clips)
        .Field("playOnStart", &Animation::playOnStart)
        .Field("playOnEnable", &Animation::playOnEnable);
}

void Animation::Play(const std::string& clip, float newSpeed, Action completed) {
    playing = FindClip(clip);
    speed = newSpeed;
    onCompleted = std::move(completed);
    if (!playing) {
        Log::Warning("There is no animation clip " + clip + " on " + GetObject()->name);
        // The member is emptied before the call, so a callback that starts another clip keeps the
        // callback it sets.
        std::exchange(onCompleted, nullptr)();
        return;
    }
    time = speed < 0 ? playing->length : 0;
    // Lets the first frame fire an event that lies exactly on the starting time.
    freshStart = true;
    // Shows the first pose now instead of at the next frame step.
    playing->Sample(*GetObject(), time);
}

void Animation::Stop() {
    playing = nullptr;
    onCompleted = nullptr;
}

bool Animation::IsPlaying(const std::string& clip) const {
    return playing && playing->name == clip;
}

const std::string& Animation::CurrentClip() const {
    static const std::string none;
    return playing ? playing->name : none;
}

// The pointer goes into `clips` and holds only until that vector changes.
const AnimationClip* Animation::FindClip(const std::string& clip) const {
    const auto found = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clip; });
    return found == clips.end() ? nullptr : &*found;
}

float Animation::Length(const std::string& clip) const {
    const AnimationClip* found = FindClip(clip);
    return found ? found->length : 0;
}

// Events between the old and the new time are not fired.
void Animation::SetTime(float seconds) {
    if (!playing)
        return;
    time = std::clamp(seconds, 0.f, playing->length);
    playing->Sample(*GetObject(), time);
}

void Animation::AddClip(AnimationClip clip) {
    clip.SortKeys();
    // A copy, because the reference from `CurrentClip` may point into a clip that is about to be
    // overwritten or moved.
    const std::string playingName = CurrentClip();
    const auto found =
        std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clip.name; });
    if (found != clips.end())
        *found = std::move(clip);
    else
        clips.push_back(std::move(clip));
    // The vector may have moved its clips.
    if (playing)
        playing = FindClip(playingName);
}

void Animation::OnCreated() {
    // Clips from a template are read as written.
    for (AnimationClip& clip : clips)
        clip.SortKeys();
}

void Animation::OnEnabled() {
    if (!playOnEnable.empty())
        Play(playOnEnable);
}

// A clip that is already running, such as the one from `playOnEnable`, is left alone.
void Animation::OnStarted() {
    if (!playOnStart.empty() && !playing)
        Play(playOnStart);
}

void Animation::OnFrame() {
    if (!playing)
        return;
    const AnimationClip* clip = playing;
    const float length = clip->length;
    const float from = time;
    const bool includeFrom = std::exchange(freshStart, false);
    float to = time + ::Time::Delta() * speed;

    // Wrapping by a length of 0 would never end the loop below, so such a clip takes the path of
    // one that does not loop.
    if (clip->loop && length > 0) {
        // Each pass over an end fires the events up to it and starts again from the other end.
        const bool forward = speed >= 0;
        float start = from;
        bool first = includeFrom;
        // With length 0.5, a step from 0.4 to 0.7 fires the events from 0.4 to 0.5, wraps to 0.2,
        // and the call after the loop fires those from 0 to 0.2.
        while (playing == clip && (forward ? to >= length - tolerance : to <= tolerance)) {
            FireEvents(start, forward ? length : 0, first);
            to += forward ? -length : length;
            start = forward ? 0 : length;
            first = true;
        }
        if (playing != clip)
            return;
        FireEvents(start, to, first);
        if (playing != clip)
            return;
        time = to;
        clip->Sample(*GetObject(), time);
        return;
    }

    // Snapping to the exact end lets an event placed there fire: with length 0.5, a time of
    // 0.499995 becomes 0.5.
    const bool ends = speed >= 0 ? to >= length - tolerance : to <= tolerance;
    to = ends ? (speed >= 0 ? length : 0) : std::clamp(to, 0.f, length);
    time = to;
    // Posed before the events, so handlers and the completion callback find the objects at the new
    // time.
    clip->Sample(*GetObject(), time);
    FireEvents(from, to, includeFrom);
    if (ends && playing == clip)
        Finish();
}

void Animation::FireEvents(float from, float to, bool includeFrom) {
    const AnimationClip* clip = playing;
    const float low = std::min(from, to);
    const float high = std::max(from, to);
    // Names are collected first because a handler may change the clip's events while they would be
    // walked.
    std::vector<std::string> due;
    for (const AnimationEvent& event : clip->events) {
        // An event at `from` was due in the step that ended there, so it counts only on a fresh
        // start or after a wrap.
        const bool atFrom = event.time == from;
        if (event.time >= low && event.time <= high && (!atFrom || includeFrom))
            due.push_back(event.name);
    }
    // Events are sorted by rising time, so backwards play needs them reversed: from 0.5 to 0.2,
    // one at 0.4 comes before one at 0.25.
    if (to < from)
        std::reverse(due.begin(), due.end());
    for (const std::string& name : due) {
        FireEvent(name);
        if (playing != clip || !IsAlive())
            return;
    }
}

void Animation::FireEvent(const std::string& name) {
    for (const Handle<Component>& component : GetObject()->GetComponents<Component>())
        if (const ComponentType* type = component ? ComponentType::Of(*component) : nullptr)
            Log::Guard([&] { type->CallHandler(*component, name); });
    eventReached.Dispatch(name);
}

void Animation::Finish() {
    // Cleared before the callback runs, so the callback sees nothing playing and can start the
    // next clip.
    playing = nullptr;
    std::exchange(onCompleted, nullptr)();
}
