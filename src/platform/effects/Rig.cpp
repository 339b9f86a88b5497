/*
 * Poses a skeleton from animations played on numbered tracks and draws the sprites in its slots. A
 * track has a current entry, perhaps a previous one fading out, and a queue. Each frame
 * AdvanceTrack moves the tracks on, with Passed reporting events and completions and Begin
 * starting a due entry. Pose then goes back to the setup pose, has Apply lay the entries over it,
 * and ComputeWorld makes the matrices that Draw and BoneMatrix read. Listeners run in the middle
 * of this and may change tracks, so state is settled before a dispatch and checked again
 * afterwards.
 */
#include "platform/effects/Rig.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

void Rig::Describe(Description<Rig>& type) {
    type.Field("sortingLayer", &Rig::sortingLayer)
        .Field("sortingOrder", &Rig::sortingOrder)
        .Field("rigPath", &Rig::rigPath)
        .Field("startSkin", &Rig::startSkin)
        .Field("startAnimation", &Rig::startAnimation)
        .Field("startLoop", &Rig::startLoop)
        .Field("timeScale", &Rig::timeScale)
        .Field("defaultMix", &Rig::defaultMix);
}
REGISTER_COMPONENT(Rig);

namespace {

constexpr float degreesToRadians = std::numbers::pi_v<float> / 180;

// A point is scaled first, then turned, then moved. With a scale of 2, a rotation of 90 and a
// position of (1, 0), the point (1, 0) becomes (2, 0), (0, 2) and at last (1, 2).
Mat4 PoseMatrix(const BonePose& pose) {
    Mat4 matrix = glm::translate(Mat4(1), Vec3(pose.position, 0));
    matrix = glm::rotate(matrix, pose.rotation * degreesToRadians, Vec3(0, 0, 1));
    return glm::scale(matrix, Vec3(pose.scale, 1));
}

float Mix(float from, float to, float alpha) {
    return from + (to - from) * alpha;
}
Vec2 Mix(Vec2 from, Vec2 to, float alpha) {
    return from + (to - from) * alpha;
}
Color Mix(Color from, Color to, float alpha) {
    return Color::Lerp(from, to, alpha);
}

// The value at a time, blending between the keys around it and holding the first and the last beyond them.
template <class Value>
Value Sample(const RigKeys<Value>& keys, float time) {
    const auto& list = keys.keys;
    // The list must be in time order and not empty, which Apply checks first. With keys of 0 at 0
    // seconds and 10 at 1 second, a time of 0.25 gives 2.5.
    if (time <= list.front().time)
        return list.front().value;
    for (size_t i = 1; i < list.size(); ++i)
        if (time < list[i].time) {
            const auto& before = list[i - 1];
            const float span = list[i].time - before.time;
            return Mix(before.value, list[i].value, span > 0 ? (time - before.time) / span : 1);
        }
    return list.back().value;
}

// Where an entry's animation stands: looping ones wrap, others hold their last pose.
float AnimationTime(const TrackEntry& entry) {
    const float length = entry.AnimationLength();
    // Keeps fmod below from dividing by zero.
    if (length <= 0)
        return 0;
    // The entry's trackTime itself runs on past the end. At 2.5 with a length of 1, a looping
    // entry stands at 0.5 and any other at 1.
    if (entry.IsLooping())
        return std::fmod(std::max(entry.trackTime, 0.f), length);
    return std::clamp(entry.trackTime, 0.f, length);
}

} // namespace

void Rig::SetData(Ref<RigData> value) {
    ClearTracks();
    data = std::move(value);
    // The skin has to be named before SetToSetupPose, which looks up the slots' attachments in it.
    skinName = data ? data->DefaultSkin().name : std::string();
    SetToSetupPose();
}

bool Rig::HasAnimation(const std::string& animation) const {
    return data && data->FindAnimation(animation);
}

Ref<TrackEntry> Rig::MakeEntry(int track, const std::string& animation, bool loop) {
    const RigAnimation* found = data ? data->FindAnimation(animation) : nullptr;
    if (!found) {
        Log::Error(fmt::format("rig on '{}' has no animation '{}'", GetObject()->name, animation));
        return nullptr;
    }
    auto entry = MakeRef<TrackEntry>();
    // The animation is a bare pointer into the data, so the entry holds the data as well and stays
    // usable after SetData or EditData puts another in place.
    entry->data = data;
    entry->animation = found;
    entry->track = track;
    entry->loop = loop;
    return entry;
}

float Rig::MixFor(const RigAnimation* from, const RigAnimation* to) const {
    if (!from)
        return 0;
    // The pair has a direction: a time set from one animation to another does not count for the
    // way back.
    const auto found = mixes.find({from->name, to->name});
    return found != mixes.end() ? found->second : defaultMix;
}

void Rig::SetMix(const std::string& from, const std::string& to, float seconds) {
    // Begin copies the time into the entry, so a blend already under way keeps its old length.
    mixes[{from, to}] = seconds;
}

Ref<TrackEntry> Rig::SetAnimation(int track, const std::string& animation, bool loop) {
    Ref<TrackEntry> entry = MakeEntry(track, animation, loop);
    if (!entry)
        return nullptr;
    Track& state = tracks[track];
    // Queued entries never began, so they are dropped without being reported as ended. An unknown
    // animation has already returned above, leaving the track as it was.
    state.queue.clear();
    Begin(state, entry);
    Pose();
    return entry;
}

Ref<TrackEntry> Rig::AddAnimation(int track, const std::string& animation, bool loop, float delay) {
    Ref<TrackEntry> entry = MakeEntry(track, animation, loop);
    if (!entry)
        return nullptr;
    entry->delay = delay;
    Track& state = tracks[track];
    // On an idle track the entry begins at once and its delay is not used.
    if (!state.current) {
        Begin(state, entry);
        Pose();
    } else {
        state.queue.push_back(entry);
    }
    return entry;
}

Ref<TrackEntry> Rig::Current(int track) const {
    const auto found = tracks.find(track);
    return found == tracks.end() ? nullptr : found->second.current;
}

std::vector<Ref<TrackEntry>> Rig::Queued(int track) const {
    const auto found = tracks.find(track);
    return found == tracks.end() ? std::vector<Ref<TrackEntry>>() : found->second.queue;
}

Ref<TrackEntry> Rig::Last(int track) const {
    const auto found = tracks.find(track);
    if (found == tracks.end())
        return nullptr;
    return found->second.queue.empty() ? found->second.current : found->second.queue.back();
}

void Rig::ClearTrack(int track) {
    const auto found = tracks.find(track);
    if (found == tracks.end())
        return;
    // Listeners of the ending entries may set new ones on this very track.
    Track ending = std::exchange(found->second, Track{});
    // Nothing is posed here, so the bones keep their places until the next Pose, which no longer
    // applies these entries.
    if (ending.previous)
        End(ending.previous);
    if (ending.current)
        End(ending.current);
}

void Rig::ClearTracks() {
    // The numbers are copied first because listeners called from ClearTrack may add tracks during
    // the loop.
    std::vector<int> used;
    for (const auto& [track, state] : tracks)
        used.push_back(track);
    for (const int track : used)
        ClearTrack(track);
}

void Rig::Begin(Track& track, Ref<TrackEntry> entry) {
    // At most two entries blend on a track. If A is fading into B when C begins, A ends now; B
    // becomes the previous entry and fades out, or with a mix time of 0 ends at the close of this
    // call.
    Ref<TrackEntry> old = std::exchange(track.current, entry);
    entry->mixDuration = old ? MixFor(old->animation, entry->animation) : 0;
    entry->mixTime = 0;
    const Ref<TrackEntry> blending = std::exchange(track.previous, nullptr);
    const bool oldEnds = old && entry->mixDuration <= 0;
    if (old && !oldEnds)
        track.previous = old;
    // Listeners come last, with the track already in its new state: they may set animations themselves.
    if (blending)
        End(blending);
    if (old)
        animationInterrupted.Dispatch(old->track, old->Animation());
    animationStarted.Dispatch(entry->track, entry->Animation());
    if (oldEnds)
        End(old);
}

void Rig::End(const Ref<TrackEntry>& entry) {
    entry->ended.Dispatch();
    animationEnded.Dispatch(entry->track, entry->Animation());
    animationDisposed.Dispatch(entry->track, entry->Animation());
}

bool Rig::SetSkin(const std::string& skin) {
    if (!data || !data->FindSkin(skin)) {
        Log::Error(fmt::format("rig on '{}' has no skin '{}'", GetObject()->name, skin));
        return false;
    }
    skinName = skin;
    // Looks each shown name up again in the new skin. A slot whose name is found nowhere draws
    // nothing but keeps the name, so a later skin that has it shows it again.
    for (size_t slot = 0; slot < slotStates.size(); ++slot)
        ShowAttachment(static_cast<int>(slot), slotStates[slot].attachmentName);
    return true;
}

void Rig::EditData(const std::function<void(RigData&)>& edit) {
    if (!data)
        return;
    // Entries that are playing keep the data they began with, and with it the animations they point into.
    auto own = MakeRef<RigData>(*data);
    // The edit must keep the number and order of bones and slots, as poses and slotStates are not
    // rebuilt here and are matched to the data by index.
    edit(*own);
    data = std::move(own);
    // The slots' attachment pointers still lead into the data just replaced, so they are looked up
    // afresh before anything draws.
    for (size_t slot = 0; slot < slotStates.size(); ++slot)
        ShowAttachment(static_cast<int>(slot), slotStates[slot].attachmentName);
}

const RigAttachment* Rig::FindAttachment(const std::string& slot, const std::string& attachment) const {
    if (!data)
        return nullptr;
    // The chosen skin comes first and the default one fills its gaps, so a skin needs to hold only
    // what differs.
    if (const RigSkin* skin = data->FindSkin(skinName))
        if (const RigAttachment* found = skin->Find(slot, attachment))
            return found;
    return data->DefaultSkin().Find(slot, attachment);
}

void Rig::ShowAttachment(int slot, const std::string& name) {
    SlotState& state = slotStates.at(slot);
    // An empty name hides the slot. The pointer leads into data, so it has to be renewed whenever
    // the data or the skin changes. SetSkin and EditData pass the slot's own name, which assigning
    // to itself leaves unchanged.
    state.attachmentName = name;
    state.attachment = name.empty() ? nullptr : FindAttachment(data->slots.at(slot).name, name);
}

bool Rig::SetAttachment(const std::string& slot, const std::string& attachment) {
    const int index = data ? data->FindSlot(slot) : -1;
    if (index < 0) {
        Log::Error(fmt::format("rig on '{}' has no slot '{}'", GetObject()->name, slot));
        return false;
    }
    if (!attachment.empty() && !FindAttachment(slot, attachment)) {
        Log::Error(fmt::format("rig on '{}' has no attachment '{}' for slot '{}' in skin '{}'", GetObject()->name,
                               attachment, slot, skinName));
        return false;
    }
    // Pose does not undo this choice; it lasts until a playing animation has an attachment key for
    // the slot that names another.
    ShowAttachment(index, attachment);
    return true;
}

const RigAttachment* Rig::Attachment(const std::string& slot) const {
    const int index = data ? data->FindSlot(slot) : -1;
    return index < 0 ? nullptr : slotStates.at(index).attachment;
}

void Rig::SetToSetupPose() {
    // Tracks are left alone, so animations still playing move the bones again at the next Pose.
    // Without data both lists end up empty.
    poses.clear();
    slotStates.clear();
    if (data) {
        for (const RigBone& bone : data->bones)
            poses.push_back(bone.setup);
        slotStates.resize(data->slots.size());
        for (size_t slot = 0; slot < data->slots.size(); ++slot) {
            slotStates[slot].color = data->slots[slot].color;
            ShowAttachment(static_cast<int>(slot), data->slots[slot].attachment);
        }
    }
    ComputeWorld();
}

void Rig::OnStarted() {
    if (!data && !rigPath.empty()) {
        const AssetHandle load = Service<Assets>().Load<RigAsset>(rigPath);
        if (const Ref<RigAsset> rig = load->Get<RigAsset>())
            SetData(rig->data);
        else
            Log::Error(fmt::format("rig on '{}' could not load '{}': {}", GetObject()->name, rigPath, load->Error()));
    }
    if (!data)
        return;
    if (!startSkin.empty())
        SetSkin(startSkin);
    // An animation that other code has already put on track 0 is not replaced by the start
    // animation.
    if (!startAnimation.empty() && !Current(0))
        SetAnimation(0, startAnimation, startLoop);
}

void Rig::OnFrame() {
    Update(Time::Delta() * timeScale);
}

void Rig::Update(float seconds) {
    if (!data)
        return;
    // Listeners may add tracks while these advance, so the loop goes over a copy of the numbers.
    // Pose runs once, after the last of them.
    std::vector<int> used;
    for (const auto& [track, state] : tracks)
        used.push_back(track);
    for (const int track : used)
        AdvanceTrack(track, tracks[track], seconds);
    Pose();
}

void Rig::AdvanceTrack(int index, Track& track, float seconds) {
    // A previous entry exists only beside a current one, which holds the mix times. The old
    // animation moves on while it fades, but Passed is not called for it, so it reports no more
    // events.
    if (track.previous) {
        track.previous->trackTime += seconds * track.previous->timeScale;
        track.current->mixTime += seconds;
        if (track.current->mixTime >= track.current->mixDuration)
            End(std::exchange(track.previous, nullptr));
    }
    // Read after the blend's end was reported, since a listener may have changed the track. The
    // Ref also keeps the entry alive through the listeners called by Passed.
    const Ref<TrackEntry> entry = track.current;
    if (!entry)
        return;
    const float from = entry->trackTime;
    entry->trackTime += seconds * entry->timeScale;
    Passed(*entry, from, entry->trackTime);
    // A listener may have replaced the entry or cleared the track.
    if (tracks[index].current != entry || tracks[index].queue.empty())
        return;
    const Ref<TrackEntry> next = tracks[index].queue.front();
    // A delay above 0 is measured on the current entry's own time: 1.5 starts the next one when
    // that time reaches 1.5, even in mid-animation. Any other delay waits until the current entry
    // has completed once.
    const bool due = next->delay > 0 ? entry->trackTime >= next->delay : entry->completedOnce;
    if (!due)
        return;
    Track& state = tracks[index];
    state.queue.erase(state.queue.begin());
    Begin(state, next);
}

void Rig::Passed(TrackEntry& entry, float from, float to) {
    const std::string name = entry.Animation();
    const float length = entry.AnimationLength();
    const auto still = [&] { return tracks[entry.track].current.get() == &entry; };
    const auto complete = [&] {
        // Set before the listeners run, so that a zero-length animation is completed only once.
        entry.completedOnce = true;
        entry.completed.Dispatch();
        animationCompleted.Dispatch(entry.track, name);
    };
    // Time that stands still or runs backwards passes no events and no ends.
    if (to <= from)
        return;
    if (length <= 0) {
        if (!entry.completedOnce)
            complete();
        return;
    }
    // Cycle by cycle, so that a long step of a looping entry passes every event and end on its way.
    const int firstCycle = static_cast<int>(std::floor(from / length));
    const int lastCycle = entry.loop ? static_cast<int>(std::floor(to / length)) : 0;
    // With a length of 1, a looping step from 0.8 to 2.1 covers cycles 0 to 2: it completes at 1
    // and at 2, and an event at 0.5 fires once, at 1.5. An entry that does not loop has only cycle
    // 0, so nothing more fires once it is past its end. The loop stops as soon as a listener has
    // replaced the entry.
    for (int cycle = firstCycle; cycle <= lastCycle && still(); ++cycle) {
        const float base = static_cast<float>(cycle) * length;
        for (const RigEvent& event : entry.animation->events) {
            const float at = base + event.time;
            // Passed once the time reaches it; one at the very start fires on the first step.
            const bool passed = (at > from || (at == 0 && from == 0)) && at <= to;
            if (passed && still()) {
                entry.eventFired.Dispatch(event.name);
                eventFired.Dispatch(entry.track, event.name);
            }
        }
        const float end = base + length;
        if (end > from && end <= to && still())
            complete();
    }
}

void Rig::Pose() {
    if (!data)
        return;
    // Starting from the setup pose each time keeps blends from piling up from frame to frame.
    // Attachments are not reset, so a slot keeps what was last shown in it.
    for (size_t bone = 0; bone < poses.size(); ++bone)
        poses[bone] = data->bones[bone].setup;
    for (size_t slot = 0; slot < slotStates.size(); ++slot)
        slotStates[slot].color = data->slots[slot].color;
    for (const auto& [index, track] : tracks) {
        if (!track.current)
            continue;
        if (track.previous) {
            // The old entry fades out as the new one fades in, so that what only the old one moved goes back too.
            const float mixDuration = std::max(track.current->mixDuration, 1e-6f);
            const float alpha = std::min(track.current->mixTime / mixDuration, 1.f);
            // The order matters, as the second call blends over the first one's result. From a
            // setup value of 0, with 10 from the old entry, 20 from the new one and an alpha of
            // 0.25, the first gives 7.5 and the second 10.625.
            Apply(*track.previous, 1 - alpha);
            Apply(*track.current, alpha);
        } else {
            Apply(*track.current, 1);
        }
    }
    ComputeWorld();
}

void Rig::Apply(const TrackEntry& entry, float alpha) {
    // Timelines name bones and slots by index, which fit only the data they came from. An entry
    // begun before EditData is therefore passed over here, though its time still runs and its
    // events still fire.
    if (entry.data != data)
        return;
    const float time = AnimationTime(entry);
    for (const RigBoneTimeline& timeline : entry.animation->bones) {
        BonePose& pose = poses.at(timeline.bone);
        const BonePose& setup = data->bones.at(timeline.bone).setup;
        // Bone keys are relative to the setup pose: rotation and position are added to it, scale
        // multiplies it. A setup rotation of 30 with a key of 15 gives 45 at full alpha. Colour
        // keys below are taken as they are.
        if (!timeline.rotate.IsEmpty())
            pose.rotation = Mix(pose.rotation, setup.rotation + Sample(timeline.rotate, time), alpha);
        if (!timeline.translate.IsEmpty())
            pose.position = Mix(pose.position, setup.position + Sample(timeline.translate, time), alpha);
        if (!timeline.scale.IsEmpty())
            pose.scale = Mix(pose.scale, setup.scale * Sample(timeline.scale, time), alpha);
    }
    for (const RigSlotTimeline& timeline : entry.animation->slots) {
        SlotState& state = slotStates.at(timeline.slot);
        if (!timeline.color.IsEmpty())
            state.color = Mix(state.color, Sample(timeline.color, time), alpha);
        // Attachment keys hold from their time on; before the first one the slot keeps what it shows.
        const auto& keys = timeline.attachment.keys;
        // Finds the first key later than the time, so the one before it is in force: with keys at
        // 0 and 0.5, a time of 0.5 shows the second. Attachments cannot be blended, so alpha plays
        // no part.
        const auto after = std::find_if(keys.begin(), keys.end(), [&](const auto& key) { return key.time > time; });
        if (after != keys.begin() && std::prev(after)->value != state.attachmentName)
            ShowAttachment(timeline.slot, std::prev(after)->value);
    }
}

void Rig::ComputeWorld() {
    boneMatrices.assign(poses.size(), Mat4(1));
    for (size_t bone = 0; bone < poses.size(); ++bone) {
        const int parent = data->bones[bone].parent;
        const Mat4 local = PoseMatrix(poses[bone]);
        // A parent has to come before its children in the data's list, as its finished matrix is
        // used here. The results are relative to the rig's object; Draw adds the object's own
        // matrix.
        boneMatrices[bone] = parent < 0 ? local : boneMatrices[parent] * local;
    }
}

Mat4 Rig::BoneMatrix(const std::string& bone) const {
    const int index = data ? data->FindBone(bone) : -1;
    if (index < 0)
        throw std::out_of_range(fmt::format("rig has no bone '{}'", bone));
    return boneMatrices.at(index);
}

void Rig::Draw(const DrawContext& context) {
    if (!data || tint.a <= 0)
        return;
    Mat4 objectMatrix = GetObject()->WorldMatrix();
    // Flattened as sprites are, so that a z scale of 0 still draws.
    if (objectMatrix[2][2] == 0)
        objectMatrix[2][2] = 1;
    for (size_t slot = 0; slot < slotStates.size(); ++slot) {
        const SlotState& state = slotStates[slot];
        const RigAttachment* attachment = state.attachment;
        if (!attachment || !attachment->sprite)
            continue;
        const Color color = tint * state.color * attachment->color;
        if (color.a <= 0)
            continue;
        const Sprite& sprite = *attachment->sprite;
        // Read from the right: the attachment is placed on its bone, the bone in the rig and the
        // rig in the world.
        const Mat4 matrix = objectMatrix * boneMatrices.at(data->slots[slot].bone) * PoseMatrix(attachment->placement);
        const Vec2 extent = sprite.WorldSize();
        // The pivot lands on the origin: a sprite of 2 by 1 with its pivot at (0.5, 0.5) reaches
        // from (-1, -0.5) to (1, 0.5).
        const Vec2 low = -sprite.pivot * extent;
        const Vec2 high = low + extent;
        const auto place = [&](float x, float y) { return context.ToPixels(TransformPoint(matrix, Vec3(x, y, 0))); };
        Texture* texture = sprite.texture.get();
        const float width = static_cast<float>(texture->Width());
        const float height = static_cast<float>(texture->Height());
        // Pixels become shares of the texture: an x of 64 in a width of 256 is 0.25.
        const Rect uv{sprite.rect.x / width, sprite.rect.y / height, sprite.rect.width / width,
                      sprite.rect.height / height};
        // Texture rows run downwards: the top corners take the top of the picture.
        context.renderer.DrawQuad(
            texture, {place(low.x, high.y), place(high.x, high.y), place(high.x, low.y), place(low.x, low.y)}, uv,
            color);
    }
}
