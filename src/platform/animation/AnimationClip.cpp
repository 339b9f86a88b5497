/*
 * Reads clips from data, sorts them by time and poses a tree of objects at a given moment.
 * Sampling keeps no state: the pose of each track follows from its keys and the time alone, so
 * time may jump or run backwards. The key lookups rely on sorted keys, so `SortKeys` has to run
 * before `Sample` on a clip filled by other means than `FromJson`.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/scene/SceneObject.h"

#include <algorithm>

void AnimationEvent::Describe(Description<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time).Field("name", &AnimationEvent::name);
}

void AnimationKey::Describe(Description<AnimationKey>& type) {
    type.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

void AnimationTrack::Describe(Description<AnimationTrack>& type) {
    type.Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys);
}

void AnimationClip::Describe(Description<AnimationClip>& type) {
    type.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events)
        .Field("tracks", &AnimationClip::tracks);
}

AnimationClip AnimationClip::FromJson(const Json& json) {
    AnimationClip clip = ReadField<AnimationClip>(FieldValue(json));
    clip.SortKeys();
    return clip;
}

namespace {

// A stable insertion sort by time: clips have few keys, and equal times keep the order they were written in.
template <class Item>
void SortByTime(std::vector<Item>& items) {
    for (auto next = items.begin(); next != items.end(); ++next) {
        // The upper bound lands behind equal times, which keeps their order. For times 0, 0.4, 0.2
        // the last item is due at the place of 0.4, and the rotation gives 0, 0.2, 0.4.
        const auto place = std::upper_bound(items.begin(), next, next->time,
                                            [](float time, const Item& item) { return time < item.time; });
        std::rotate(place, next, next + 1);
    }
}

} // namespace

void AnimationClip::SortKeys() {
    for (AnimationTrack& track : tracks)
        SortByTime(track.keys);
    SortByTime(events);
}

namespace {

// Needs at least one key. Times outside the keys take the nearest end's value; between them the
// blend is linear: keys of 1 at 0 and 1.2 at 0.5 give 1.1 at 0.25.
Vec3 Blend(const std::vector<AnimationKey>& keys, float time) {
    const auto after =
        std::find_if(keys.begin(), keys.end(), [time](const AnimationKey& key) { return key.time > time; });
    if (after == keys.begin())
        return after->value;
    if (after == keys.end())
        return keys.back().value;
    // Of several keys at the same time this is the last one, so two equal times make a sudden
    // step.
    const AnimationKey& before = *(after - 1);
    const float span = after->time - before.time;
    return before.value + (after->value - before.value) * (span > 0 ? (time - before.time) / span : 1);
}

// Also needs a key. The first key counts before its own time too; with on at 0 and off at 0.4, the
// object is on at 0.3 and off from 0.4.
bool Hold(const std::vector<AnimationKey>& keys, float time) {
    const auto after =
        std::find_if(keys.begin(), keys.end(), [time](const AnimationKey& key) { return key.time > time; });
    const AnimationKey& held = after == keys.begin() ? *after : *(after - 1);
    return held.value != Vec3(0);
}

} // namespace

void AnimationClip::Sample(SceneObject& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        if (track.keys.empty())
            continue;
        // Looked up at each call, so a path that finds no object is skipped now and may match
        // later.
        SceneObject* object = track.path.empty() ? &root : root.Find(track.path).Get();
        if (!object)
            continue;
        switch (track.property) {
        case TrackProperty::Active:
            // Sampling runs every frame, so `SetActive` is called only on a real change.
            if (const bool active = Hold(track.keys, time); object->IsActiveSelf() != active)
                object->SetActive(active);
            break;
        case TrackProperty::Position: object->localPosition = Blend(track.keys, time); break;
        // Blended as plain numbers, not along the shorter turn: halfway from 350 to 10 is 180.
        case TrackProperty::Rotation: object->localRotation = Blend(track.keys, time); break;
        case TrackProperty::Scale: object->localScale = Blend(track.keys, time); break;
        }
    }
}
