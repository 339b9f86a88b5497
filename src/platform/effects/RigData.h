#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "platform/content/Assets.h"
#include "platform/render/Texture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Where a bone sits in its parent's space: degrees counter-clockwise, world units.
struct BonePose {
    Vec2 position{0};
    float rotation = 0;
    Vec2 scale{1};
};

struct RigBone {
    std::string name;
    // The index of the parent, which always comes earlier; none for a root.
    int parent = -1;
    BonePose setup;
};

// What a slot can show: a picture placed on its bone, or an outline that only touch tests use.
struct RigAttachment {
    std::string name;
    // The picture's content name; empty for an outline.
    std::string picture;
    Ref<Sprite> sprite;
    BonePose placement;
    Color color;
    // In the bone's space.
    std::vector<Vec2> outline;
};

// A place in the drawing order, on a bone, showing one attachment at a time.
struct RigSlot {
    std::string name;
    int bone = 0;
    // The attachment shown in the setup pose; empty for none.
    std::string attachment;
    Color color;
};

// Attachments by slot and name. A rig's "default" skin holds what every other skin does not replace.
struct RigSkin {
    std::string name;
    OrderedMap<std::string, OrderedMap<std::string, RigAttachment>> slots;

    const RigAttachment* Find(const std::string& slot, const std::string& attachment) const;
};

// Keys of one value over time, in rising order of time; values blend linearly between keys.
template <class Value>
struct RigKeys {
    struct Key {
        float time;
        Value value;
    };
    std::vector<Key> keys;

    bool IsEmpty() const { return keys.empty(); }
};

struct RigBoneTimeline {
    int bone = 0;
    // Degrees, offsets and factors on top of the setup pose.
    RigKeys<float> rotate;
    RigKeys<Vec2> translate;
    RigKeys<Vec2> scale;
};

struct RigSlotTimeline {
    int slot = 0;
    // An empty name clears the slot. Attachment keys hold until the next one.
    RigKeys<std::string> attachment;
    RigKeys<Color> color;
};

struct RigEvent {
    float time = 0;
    std::string name;
};

struct RigAnimation {
    std::string name;
    float length = 0;
    std::vector<RigBoneTimeline> bones;
    std::vector<RigSlotTimeline> slots;
    std::vector<RigEvent> events;
};

// A rig as authored: bones, slots in drawing order, skins and animations, written as JSON:
//
//     {"pixelsPerUnit": 100,
//      "bones": [{"name": "root"}, {"name": "wing", "parent": "root", "x": 0.2, "y": 0.1, "rotation": 10}],
//      "slots": [{"name": "wing", "bone": "wing", "attachment": "wing"}],
//      "skins": {"default": {"wing": {"wing": {"picture": "effects/bird/wing", "pivot": [0.1, 0.5]}}}},
//      "animations": {"wave": {"length": 1, "bones": {"wing": {"rotate": [[0, 0], [0.5, 40], [1, 0]]}},
//                              "slots": {"wing": {"color": [[0, "#ffffff"], [1, "#ffffff80"]]}},
//                              "events": [[0.5, "flap"]]}}}
//
// Bone keys are [time, degrees], [time, x, y] or [time, x, y]; attachment keys [time, "name"] or [time, null].
// Everything is checked when it is read; pictures are looked up by the resolver given then.
class RigData {
public:
    using PictureResolver = std::function<Ref<Sprite>(const std::string& picture, float pixelsPerUnit, Vec2 pivot)>;

    // Throws std::invalid_argument naming the faulty place, such as "animations.wave.bones.wing: no such bone".
    static RigData FromJson(const Json& json, const PictureResolver& pictures = {});

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    const RigSkin* FindSkin(const std::string& name) const;
    const RigAnimation* FindAnimation(const std::string& name) const;
    const RigSkin& DefaultSkin() const { return skins.front(); }

    float pixelsPerUnit = 100;
    std::vector<RigBone> bones;
    std::vector<RigSlot> slots;
    // The default skin first.
    std::vector<RigSkin> skins;
    std::vector<RigAnimation> animations;
};

// A rig file from the content bundles, read and checked as it loads, its pictures with it.
class RigAsset : public Asset {
public:
    Ref<RigData> data;
};
