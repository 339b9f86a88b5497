#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/scene/Description.h"

#include <string>
#include <vector>

class SceneObject;

// What a track of a clip changes on its object.
NAMED_ENUM(TrackProperty, Active, Position, Rotation, Scale);

// A named moment of a clip. Playing past it calls the handler of that name on the object's components.
struct AnimationEvent {
    static void Describe(Description<AnimationEvent>& type);

    float time = 0;
    std::string name;
};

struct AnimationKey {
    static void Describe(Description<AnimationKey>& type);

    float time = 0;
    // For Active, any part other than 0 switches the object on.
    Vec3 value{0};
};

// Changes one property of the object at a path below the animated one ("" for the object itself). Active keys hold
// until the next key; the others blend between keys.
struct AnimationTrack {
    static void Describe(Description<AnimationTrack>& type);

    std::string path;
    TrackProperty property = TrackProperty::Active;
    std::vector<AnimationKey> keys;
};

// A named clip of keyframes, written as data:
//
//     {"name": "pop", "length": 0.5, "loop": false, "events": [{"time": 0.25, "name": "OnPopped"}],
//      "tracks": [{"path": "glow", "property": "Active", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0}]},
//                 {"path": "", "property": "Scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 1.2}]}]}
struct AnimationClip {
    static void Describe(Description<AnimationClip>& type);
    // Throws std::invalid_argument, naming the place, for a faulty clip.
    static AnimationClip FromJson(const Json& json);

    // Puts keys and events in order of time, keeping the order of equal ones.
    void SortKeys();
    // Puts the tracks' objects where the clip has them at `time`.
    void Sample(SceneObject& root, float time) const;

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
};
