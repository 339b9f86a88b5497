/*
 * Builds a RigData from parsed JSON in one pass and throws at the first fault, so a caller gets
 * either a complete rig or an exception. A Reader walks the JSON and carries the path to where it
 * stands, which the error text then starts with. Bones are read first, then slots, skins and
 * animations, because each stage turns names into indices, or checks them, against what the
 * earlier stages stored in the same RigData. The lookups by name serve both this reading and later
 * users of the rig. The loader registered at the end feeds asset bytes through the same path and
 * supplies the resolver that finds pictures.
 */
#include "platform/effects/RigData.h"

#include "platform/effects/Pictures.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

// Looks in this skin alone; falling back to the default skin is up to the caller. The result
// points into the skin's own map, so it must not be kept beyond the skin or a change to its slots.
const RigAttachment* RigSkin::Find(const std::string& slot, const std::string& attachment) const {
    const auto inSlot = slots.find(slot);
    if (inSlot == slots.end())
        return nullptr;
    const auto found = inSlot->second.find(attachment);
    return found == inSlot->second.end() ? nullptr : &found->second;
}

namespace {

constexpr std::string_view defaultSkin = "default";

// Reads one part of a rig, knowing where it is for the error it may throw.
class Reader {
public:
    // Keeps a reference to the JSON and not a copy, so the document must outlive the Reader. Child
    // Readers refer into the same document and carry their own path, so they may outlive the
    // Reader they came from.
    Reader(const Json& json, std::string place) : json(json), place(std::move(place)) {}

    // Never returns, which is why the checks below can go straight on to use the value after
    // calling it. The root has an empty place and is reported as "rig".
    [[noreturn]] void Fail(std::string_view problem) const {
        throw std::invalid_argument(fmt::format("{}: {}", place.empty() ? "rig" : place, problem));
    }

    // Checks for the key first, so that a missing one is reported with its place and not by the
    // JSON library's own exception. Places grow with dots and brackets: from the root, "bones",
    // then entry 1, then "name" gives "bones[1].name".
    Reader At(const std::string& key) const {
        if (!Has(key))
            Fail(fmt::format("needs '{}'", key));
        return {json.at(key), place.empty() ? key : place + "." + key};
    }
    Reader At(size_t index) const {
        if (!json.is_array() || index >= json.size())
            Fail(fmt::format("needs an entry {}", index));
        return {json.at(index), fmt::format("{}[{}]", place, index)};
    }
    // False for anything but an object, so At(key) on a list or a number would complain of a
    // missing key. Calling Object() first gives the clearer message. A key whose value is null
    // counts as present.
    bool Has(const std::string& key) const { return json.is_object() && json.contains(key); }

    const Json& Object() const {
        if (!json.is_object())
            Fail("should be an object");
        return json;
    }
    const Json& List() const {
        if (!json.is_array())
            Fail("should be a list");
        return json;
    }
    std::string Text() const {
        if (!json.is_string())
            Fail("should be a text");
        return json.get<std::string>();
    }
    float Number() const {
        if (!json.is_number())
            Fail("should be a number");
        return json.get<float>();
    }
    Color ColorValue() const {
        const std::optional<Color> color = Color::Parse(Text());
        if (!color)
            Fail("should be a colour such as \"#ffcc80\" or \"#ffcc8080\"");
        return *color;
    }

    // The fallback stands in for an absent key only. A key that is there with the wrong type, null
    // included, still fails.
    float NumberOr(const std::string& key, float fallback) const { return Has(key) ? At(key).Number() : fallback; }
    std::string TextOr(const std::string& key, std::string fallback) const {
        return Has(key) ? At(key).Text() : fallback;
    }
    Vec2 PairOr(const std::string& key, Vec2 fallback) const {
        if (!Has(key))
            return fallback;
        const Reader pair = At(key);
        // The length is checked before the entries are read, so a list of three is refused and not
        // cut short. A wrong entry is then reported by its own index, such as "scale[1]".
        if (pair.List().size() != 2)
            pair.Fail("should be a pair of numbers");
        return {pair.At(0).Number(), pair.At(1).Number()};
    }

    const std::string& Place() const { return place; }

private:
    const Json& json;
    std::string place;
};

// Shared by bones and attachments. With no keys given it yields a pose that changes nothing: no
// offset, no turn and a scale of 1 on both axes.
BonePose ReadPose(const Reader& reader) {
    BonePose pose;
    pose.position = {reader.NumberOr("x", 0), reader.NumberOr("y", 0)};
    pose.rotation = reader.NumberOr("rotation", 0);
    pose.scale = reader.PairOr("scale", Vec2(1));
    return pose;
}

Color ColorOr(const Reader& reader, const std::string& key) {
    return reader.Has(key) ? reader.At(key).ColorValue() : Color::White();
}

void ReadBones(const Reader& list, RigData& rig) {
    for (size_t i = 0; i < list.List().size(); ++i) {
        const Reader entry = list.At(i);
        entry.Object();
        RigBone bone;
        bone.name = entry.At("name").Text();
        // Names must be unique because parents, slots and timelines refer to bones by name, and
        // FindBone would find just the first of two.
        if (rig.FindBone(bone.name) >= 0)
            entry.Fail(fmt::format("a second bone named '{}'", bone.name));
        if (entry.Has("parent")) {
            const std::string parent = entry.At("parent").Text();
            // The bone itself is not in the list yet, so it can name neither itself nor a later
            // bone as its parent. With "root" at 0 and "wing" next, wing gets parent 0. This keeps
            // each parent's index below its child's, which rules out cycles and lets one forward
            // pass handle parents before children.
            bone.parent = rig.FindBone(parent);
            if (bone.parent < 0)
                entry.Fail(fmt::format("the parent '{}' is not an earlier bone", parent));
        }
        bone.setup = ReadPose(entry);
        rig.bones.push_back(std::move(bone));
    }
    if (rig.bones.empty())
        list.Fail("a rig needs at least one bone");
}

// The order of the list is kept, as it is the drawing order and the slot indices refer to it.
// Bones must have been read already.
void ReadSlots(const Reader& list, RigData& rig) {
    for (size_t i = 0; i < list.List().size(); ++i) {
        const Reader entry = list.At(i);
        entry.Object();
        RigSlot slot;
        slot.name = entry.At("name").Text();
        if (rig.FindSlot(slot.name) >= 0)
            entry.Fail(fmt::format("a second slot named '{}'", slot.name));
        const std::string bone = entry.At("bone").Text();
        slot.bone = rig.FindBone(bone);
        if (slot.bone < 0)
            entry.Fail(fmt::format("no bone named '{}'", bone));
        // Taken without a check here, since the skins are not read yet; FromJson checks it once
        // they are.
        slot.attachment = entry.TextOr("attachment", "");
        slot.color = ColorOr(entry, "color");
        rig.slots.push_back(std::move(slot));
    }
}

RigAttachment ReadAttachment(const Reader& entry, const std::string& name, const RigData& rig,
                             const RigData::PictureResolver& pictures) {
    entry.Object();
    RigAttachment attachment;
    attachment.name = name;
    attachment.placement = ReadPose(entry);
    attachment.color = ColorOr(entry, "color");
    // An outline takes precedence: the function returns before it looks at "picture" or "pivot",
    // leaving the picture name empty and the sprite null.
    if (entry.Has("outline")) {
        const Reader outline = entry.At("outline");
        const Json& numbers = outline.List();
        // Three corners need six numbers, and an odd count would leave an x without its y. Eight
        // numbers pass and make four corners; seven fail.
        if (numbers.size() < 6 || numbers.size() % 2 != 0)
            outline.Fail("should list x and y of three corners or more");
        for (size_t i = 0; i < numbers.size(); i += 2)
            attachment.outline.emplace_back(outline.At(i).Number(), outline.At(i + 1).Number());
        return attachment;
    }
    attachment.picture = entry.At("picture").Text();
    const Vec2 pivot = entry.PairOr("pivot", Vec2(0.5f));
    // Without a resolver the rig is still read and keeps the picture's name, but the sprite stays
    // null. With one, a picture it cannot find fails the whole rig.
    if (pictures) {
        attachment.sprite = pictures(attachment.picture, rig.pixelsPerUnit, pivot);
        if (!attachment.sprite)
            entry.Fail(fmt::format("no picture '{}'", attachment.picture));
    }
    return attachment;
}

void ReadSkins(const Reader& map, RigData& rig, const RigData::PictureResolver& pictures) {
    for (const auto& [skinName, skinJson] : map.Object().items()) {
        const Reader skinReader = map.At(skinName);
        RigSkin skin;
        skin.name = skinName;
        for (const auto& [slotName, slotJson] : skinReader.Object().items()) {
            const Reader slotReader = skinReader.At(slotName);
            // Attachments are stored under the slot's name, not its index, so a misspelt slot
            // would otherwise go unnoticed and its attachments would never be found.
            if (rig.FindSlot(slotName) < 0)
                slotReader.Fail(fmt::format("no slot named '{}'", slotName));
            for (const auto& [name, attachmentJson] : slotReader.Object().items())
                skin.slots[slotName][name] = ReadAttachment(slotReader.At(name), name, rig, pictures);
        }
        // DefaultSkin() returns the front of the list, so this skin goes there wherever it was
        // met. Reading "red", "default", "blue" ends as "default", "red", "blue".
        if (skin.name == defaultSkin)
            rig.skins.insert(rig.skins.begin(), std::move(skin));
        else
            rig.skins.push_back(std::move(skin));
    }
    // A rig without a default skin gets an empty one, so that DefaultSkin() has something to
    // return even when there are no skins at all.
    if (!rig.FindSkin(std::string(defaultSkin)))
        rig.skins.insert(rig.skins.begin(), RigSkin{std::string(defaultSkin), {}});
}

// One skin having the name is enough, because the skin worn can change while the rig is in use.
// The skin worn at some moment, and the default one, may therefore still lack a name that passed
// here.
bool AnySkinHas(const RigData& rig, const std::string& slot, const std::string& attachment) {
    return std::any_of(rig.skins.begin(), rig.skins.end(),
                       [&](const RigSkin& skin) { return skin.Find(slot, attachment) != nullptr; });
}

// Reads keys as [time, ...values], checking that time never goes back and stays within the animation.
template <class Value, class ReadValue>
RigKeys<Value> ReadKeys(const Reader& list, float length, ReadValue readValue) {
    // `readValue` gets the whole key, time included, and checks the key's size itself, since the
    // number of values differs by kind.
    RigKeys<Value> keys;
    for (size_t i = 0; i < list.List().size(); ++i) {
        const Reader key = list.At(i);
        if (key.List().empty())
            key.Fail("should start with its time");
        const float time = key.At(0).Number();
        // Both ends are allowed: with a length of 1, keys at 0 and 1 pass and one at 1.2 fails. An
        // animation of length 0 can have keys at time 0 only.
        if (time < 0 || time > length)
            key.Fail(fmt::format("the time {} lies outside the animation's length {}", time, length));
        // Equal times are accepted, so times such as 0, 0.5, 0.5, 1 pass and keep the order they
        // were written in.
        if (!keys.keys.empty() && time < keys.keys.back().time)
            key.Fail("keys should be in order of time");
        keys.keys.push_back({time, readValue(key)});
    }
    return keys;
}

// Entry 0 of a key is its time, which ReadKeys has read, so the value readers start at 1. The size
// is checked exactly, so surplus values are refused too.
float KeyNumber(const Reader& key) {
    if (key.List().size() != 2)
        key.Fail("should be [time, degrees]");
    return key.At(1).Number();
}

Vec2 KeyPair(const Reader& key) {
    if (key.List().size() != 3)
        key.Fail("should be [time, x, y]");
    return {key.At(1).Number(), key.At(2).Number()};
}

Color KeyColor(const Reader& key) {
    if (key.List().size() != 2)
        key.Fail("should be [time, \"#rrggbbaa\"]");
    return key.At(1).ColorValue();
}

// Needs the bones, slots and skins of `rig` to be complete. Timelines keep the index of their bone
// or slot, so they hold only while those lists keep their order.
RigAnimation ReadAnimation(const Reader& entry, const std::string& name, const RigData& rig) {
    entry.Object();
    RigAnimation animation;
    animation.name = name;
    animation.length = entry.At("length").Number();
    if (animation.length < 0)
        entry.At("length").Fail("should not be negative");
    const float length = animation.length;
    if (entry.Has("bones"))
        for (const auto& [boneName, timeline] : entry.At("bones").Object().items()) {
            const Reader reader = entry.At("bones").At(boneName);
            RigBoneTimeline bone;
            bone.bone = rig.FindBone(boneName);
            if (bone.bone < 0)
                reader.Fail(fmt::format("no bone named '{}'", boneName));
            for (const auto& [kind, keys] : reader.Object().items()) {
                if (kind == "rotate")
                    bone.rotate = ReadKeys<float>(reader.At(kind), length, KeyNumber);
                else if (kind == "translate")
                    bone.translate = ReadKeys<Vec2>(reader.At(kind), length, KeyPair);
                else if (kind == "scale")
                    bone.scale = ReadKeys<Vec2>(reader.At(kind), length, KeyPair);
                else
                    reader.At(kind).Fail("bones have rotate, translate and scale keys");
            }
            animation.bones.push_back(std::move(bone));
        }
    if (entry.Has("slots"))
        for (const auto& [slotName, timeline] : entry.At("slots").Object().items()) {
            const Reader reader = entry.At("slots").At(slotName);
            RigSlotTimeline slot;
            slot.slot = rig.FindSlot(slotName);
            if (slot.slot < 0)
                reader.Fail(fmt::format("no slot named '{}'", slotName));
            for (const auto& [kind, keys] : reader.Object().items()) {
                if (kind == "attachment")
                    slot.attachment = ReadKeys<std::string>(reader.At(kind), length, [&](const Reader& key) {
                        if (key.List().size() != 2)
                            key.Fail("should be [time, \"attachment\"] or [time, null]");
                        // Null has to be caught before Text(), which would refuse it. It becomes
                        // the empty name, which clears the slot, and skips the skin check.
                        if (key.List()[1].is_null())
                            return std::string();
                        std::string attachment = key.At(1).Text();
                        if (!AnySkinHas(rig, slotName, attachment))
                            key.Fail(fmt::format("no skin has '{}' in slot '{}'", attachment, slotName));
                        return attachment;
                    });
                else if (kind == "color")
                    slot.color = ReadKeys<Color>(reader.At(kind), length, KeyColor);
                else
                    reader.At(kind).Fail("slots have attachment and color keys");
            }
            animation.slots.push_back(std::move(slot));
        }
    if (entry.Has("events")) {
        // Events are read as keys with a text value to get the same checks of range and order,
        // then copied into the animation's own list. They end up in rising time, and several may
        // share one moment.
        const RigKeys<std::string> events = ReadKeys<std::string>(entry.At("events"), length, [](const Reader& key) {
            if (key.List().size() != 2)
                key.Fail("should be [time, \"name\"]");
            return key.At(1).Text();
        });
        for (const auto& [time, event] : events.keys)
            animation.events.push_back({time, event});
    }
    return animation;
}

} // namespace

RigData RigData::FromJson(const Json& json, const PictureResolver& pictures) {
    const Reader root(json, "");
    root.Object();
    RigData rig;
    rig.pixelsPerUnit = root.NumberOr("pixelsPerUnit", 100);
    // The fallback of 100 passes, so this can fail only when the key is present, and At() is sure
    // to find it. It is read before the skins because their pictures are resolved with it.
    if (rig.pixelsPerUnit <= 0)
        root.At("pixelsPerUnit").Fail("should be above 0");
    ReadBones(root.At("bones"), rig);
    // Named variables, since a Reader only refers to its JSON: a temporary would be gone before
    // ReadSlots or ReadSkins used it. They let a rig leave out its slots or skins, while bones are
    // required.
    const Json emptyList = Json::array();
    const Json emptyObject = Json::object();
    ReadSlots(root.Has("slots") ? root.At("slots") : Reader(emptyList, "slots"), rig);
    ReadSkins(root.Has("skins") ? root.At("skins") : Reader(emptyObject, "skins"), rig, pictures);
    // Has to wait until the skins are read. An empty name means that the slot starts with nothing
    // and is not looked up.
    for (const RigSlot& slot : rig.slots)
        if (!slot.attachment.empty() && !AnySkinHas(rig, slot.name, slot.attachment))
            root.Fail(fmt::format("slot '{}' starts with '{}', which no skin has", slot.name, slot.attachment));
    if (root.Has("animations")) {
        const Reader animations = root.At("animations");
        for (const auto& [name, entry] : animations.Object().items())
            rig.animations.push_back(ReadAnimation(animations.At(name), name, rig));
    }
    return rig;
}

// A linear search that gives the index, or -1 when there is none, so callers must test the sign
// before indexing. It is also used while the list is still growing, and then sees just the bones
// read so far.
int RigData::FindBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int RigData::FindSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Points into the `skins` vector, so adding or removing skins can leave the result dangling. The
// same goes for FindAnimation and its list.
const RigSkin* RigData::FindSkin(const std::string& name) const {
    for (const RigSkin& skin : skins)
        if (skin.name == name)
            return &skin;
    return nullptr;
}

const RigAnimation* RigData::FindAnimation(const std::string& name) const {
    for (const RigAnimation& animation : animations)
        if (animation.name == name)
            return &animation;
    return nullptr;
}

namespace {

// Nothing calls this object by name; constructing it with the rest of the file's static data is
// what hands over the loader.
const AssetLoaderRegistration rigLoader([](Assets& assets) {
    assets.RegisterLoader<RigAsset>({"rig.json", "json"}, [](std::string bytes, const std::string&) {
        auto asset = MakeRef<RigAsset>();
        // The parsed JSON is a temporary that lives until FromJson has returned, which is long
        // enough as the RigData keeps its own copies. Malformed JSON throws the JSON library's
        // parse error, while a badly formed rig throws std::invalid_argument.
        asset->data = MakeRef<RigData>(
            RigData::FromJson(Json::parse(bytes), [](const std::string& picture, float pixelsPerUnit, Vec2 pivot) {
                return LoadPictureSprite(picture, pixelsPerUnit, pivot);
            }));
        return asset;
    });
});

} // namespace
