/*
 * Drives a rig's animation tracks and swaps the pictures in its slots, without keeping any state
 * of its own. Most playback calls pass through Prepare or SetAnimation, which turn away a missing
 * rig or animation, and hand back the track entry for further changes. Overloads without a track
 * use track 0. The picture methods first look up what the rig has, then write attachments into its
 * skins through EditData, and only then have the rig wear or show them, because the names must
 * exist in the data by that time.
 */
#include "ui/effects/SkeletonAnimExtensions.h"

#include "platform/effects/Pictures.h"
#include "platform/effects/RigData.h"

namespace {

constexpr float held = 0;
constexpr float running = 1;
constexpr const char* customSkin = "custom";
constexpr const char* repackedSkin = "Repacked";
constexpr float wholeTexturePixelsPerUnit = 100;

// Puts the skin into the rig's data, in place of one of the same name.
void PutSkin(RigData& data, RigSkin skin) {
    // Replacing by name keeps repeated calls from piling up skins. The replaced skin also keeps
    // its place in the list, which matters because WornSkin falls back to the first one.
    for (RigSkin& existing : data.skins)
        if (existing.name == skin.name) {
            existing = std::move(skin);
            return;
        }
    data.skins.push_back(std::move(skin));
}

// The skin that the rig wears, in its own data; the default one when it wears none of its own.
RigSkin& WornSkin(RigData& data, const std::string& worn) {
    for (RigSkin& skin : data.skins)
        if (skin.name == worn)
            return skin;
    // Needs at least one skin; ReplaceRegionAttachments returns early when the rig has none.
    return data.skins.front();
}

} // namespace

// The animation is checked before anything is touched, so a wrong name leaves the pose and the
// track as they were.
bool SkeletonAnimExtensions::Prepare(const Handle<Rig>& component, const std::string& animName, int track,
                                     bool setUpPose, bool clearTrack) {
    if (!component || !component->HasAnimation(animName))
        return false;
    if (setUpPose)
        component->SetToSetupPose();
    if (clearTrack)
        component->ClearTrack(track);
    return true;
}

// Starts from a clean pose and an empty track by default. The final Update moves the rig on by
// startTime; with 0 it just applies the first pose at once, without waiting for the next frame.
Ref<TrackEntry> SkeletonAnimExtensions::PlayAnim(Handle<Rig> component, const std::string& animName, bool loop,
                                                 float startTime, int track, bool setUpPose, bool clearTrack) {
    if (!Prepare(component, animName, track, setUpPose, clearTrack))
        return nullptr;
    Ref<TrackEntry> entry = component->SetAnimation(track, animName, loop);
    component->Update(startTime);
    return entry;
}

// With the default clearTrack the track is emptied first, so nothing stands ahead of the new
// entry. Pass false to queue it behind what is playing, and setUpPose false to leave the current
// pose alone.
Ref<TrackEntry> SkeletonAnimExtensions::AddAnim(Handle<Rig> component, const std::string& animName, bool loop,
                                                float delay, int track, bool setUpPose, bool clearTrack) {
    if (!Prepare(component, animName, track, setUpPose, clearTrack))
        return nullptr;
    return component->AddAnimation(track, animName, loop, delay);
}

void SkeletonAnimExtensions::ForceUpdate(Handle<Rig> component) {
    if (component)
        component->Update(0);
}

// Unlike PlayAnim, this neither resets the pose nor clears the track beforehand, and it does not
// update the rig. The Play and PlayWithCallback overloads and GotoAndStopByProgress all rely on
// its check.
Ref<TrackEntry> SkeletonAnimExtensions::SetAnimation(Handle<Rig> component, int track, const std::string& animName,
                                                     bool loop) {
    if (!component || !component->HasAnimation(animName))
        return nullptr;
    return component->SetAnimation(track, animName, loop);
}

Ref<TrackEntry> SkeletonAnimExtensions::Play(Handle<Rig> component, int track, const std::string& animName, bool loop) {
    return SetAnimation(component, track, animName, loop);
}

Ref<TrackEntry> SkeletonAnimExtensions::Play(Handle<Rig> component, const std::string& animName, bool loop) {
    return SetAnimation(component, 0, animName, loop);
}

// Plays once, never looped. The callback belongs to this one entry. If the rig or the animation is
// missing it is not called at all, so a caller that waits for it must check the returned entry.
Ref<TrackEntry> SkeletonAnimExtensions::PlayWithCallback(Handle<Rig> component, int track, const std::string& animName,
                                                         Action callback) {
    Ref<TrackEntry> entry = SetAnimation(component, track, animName, false);
    if (entry && callback)
        entry->completed.AddListener(std::move(callback));
    return entry;
}

Ref<TrackEntry> SkeletonAnimExtensions::PlayWithCallback(Handle<Rig> component, const std::string& animName,
                                                         Action callback) {
    return PlayWithCallback(component, 0, animName, std::move(callback));
}

// The entry stays on the track with its time standing still, which is what lets Resume carry on
// from the same point.
Ref<TrackEntry> SkeletonAnimExtensions::Stop(Handle<Rig> component, int track) {
    Ref<TrackEntry> entry = component ? component->Current(track) : nullptr;
    if (entry)
        entry->timeScale = held;
    return entry;
}

// Sets the normal speed, not the one from before Stop; a caller with its own time scale has to set
// it again.
Ref<TrackEntry> SkeletonAnimExtensions::Resume(Handle<Rig> component, int track) {
    Ref<TrackEntry> entry = component ? component->Current(track) : nullptr;
    if (entry)
        entry->timeScale = running;
    return entry;
}

// Listens to the entry that is current at the time of the call, so start the animation first.
// Entries that follow on the track do not report here; AddEventListener covers the whole rig.
void SkeletonAnimExtensions::OnEvent(Handle<Rig> component, int track, Callback<void(std::string)> callback) {
    if (const Ref<TrackEntry> entry = component ? component->Current(track) : nullptr)
        entry->eventFired.AddListener(std::move(callback));
}

void SkeletonAnimExtensions::OnEvent(Handle<Rig> component, Callback<void(std::string)> callback) {
    OnEvent(component, 0, std::move(callback));
}

// Taking the last entry lets this follow PlayList: after queuing "in" and "idle", the callback is
// tied to "idle" and not to "in".
void SkeletonAnimExtensions::OnComplete(Handle<Rig> component, int track, Action callback) {
    if (const Ref<TrackEntry> last = component ? component->Last(track) : nullptr)
        last->completed.AddListener(std::move(callback));
}

void SkeletonAnimExtensions::OnComplete(Handle<Rig> component, Action callback) {
    OnComplete(component, 0, std::move(callback));
}

// The first name replaces what the track plays and the others queue behind it. For "a", "b", "c"
// with loopLast, "a" and "b" play once and "c" loops. The entry returned is that of the last name.
Ref<TrackEntry> SkeletonAnimExtensions::PlayList(Handle<Rig> component, int track,
                                                 const std::vector<std::string>& names, bool loopLast) {
    if (!component || names.empty())
        return nullptr;
    // A single name is first and last at once, so it has to take the loop flag here.
    if (names.size() == 1)
        return component->SetAnimation(track, names.front(), loopLast);
    component->SetAnimation(track, names.front(), false);
    // Stops short of the last name, which is added below with its own flag; with two names the
    // loop does not run.
    for (size_t middle = 1; middle + 1 < names.size(); ++middle)
        component->AddAnimation(track, names[middle], false, 0);
    return component->AddAnimation(track, names.back(), loopLast, 0);
}

Ref<TrackEntry> SkeletonAnimExtensions::PlayList(Handle<Rig> component, const std::vector<std::string>& names,
                                                 bool loopLast) {
    return PlayList(component, 0, names, loopLast);
}

bool SkeletonAnimExtensions::HasAnimation(Handle<Rig> component, const std::string& animName) {
    return component && component->HasAnimation(animName);
}

// The entry is held before its time is set, so the frozen pose does not drift. A length of 2 and a
// progress of 0.25 give a track time of 0.5, and ForceUpdate shows that pose now.
void SkeletonAnimExtensions::GotoAndStopByProgress(Handle<Rig> component, const std::string& animName, float progress) {
    const Ref<TrackEntry> entry = SetAnimation(component, 0, animName, false);
    if (!entry)
        return;
    entry->timeScale = held;
    entry->trackTime = entry->AnimationLength() * progress;
    ForceUpdate(component);
}

void SkeletonAnimExtensions::SetAttachment(Handle<Rig> component, const std::string& slot,
                                           const std::string& attachment) {
    if (component)
        component->SetAttachment(slot, attachment);
}

// The listeners from here on sit on the rig and not on one entry, so they outlast a change of
// animation. To take one off, pass the same handler that was added.
void SkeletonAnimExtensions::AddEventListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->eventFired.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveEventListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->eventFired.RemoveListener(handler);
}

void SkeletonAnimExtensions::AddCompleteListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationCompleted.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveCompleteListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationCompleted.RemoveListener(handler);
}

void SkeletonAnimExtensions::AddStartListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationStarted.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveStartListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationStarted.RemoveListener(handler);
}

void SkeletonAnimExtensions::AddInterruptListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationInterrupted.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveInterruptListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationInterrupted.RemoveListener(handler);
}

void SkeletonAnimExtensions::AddEndListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationEnded.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveEndListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationEnded.RemoveListener(handler);
}

void SkeletonAnimExtensions::AddDisposeListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationDisposed.AddListener(std::move(handler));
}

void SkeletonAnimExtensions::RemoveDisposeListener(Handle<Rig> state, Callback<void(int, std::string)> handler) {
    if (state)
        state->animationDisposed.RemoveListener(handler);
}

// Each call builds the "custom" skin afresh with this one slot, so a picture put in by an earlier
// call is not carried over. To replace several slots together, use ReplaceSlotAttachments.
void SkeletonAnimExtensions::ReplaceSlotAttachment(Handle<Rig> component, const std::string& slot,
                                                   const std::string& attachment, Ref<Sprite> sprite, bool repack) {
    ReplaceSlotAttachments(component, {slot}, {attachment}, {std::move(sprite)}, repack);
}

void SkeletonAnimExtensions::ReplaceSlotAttachment(Handle<Rig> component, const std::string& slot,
                                                   const std::string& attachment, Ref<Texture> texture, bool repack) {
    // A missing texture becomes a missing sprite, which ReplaceSlotAttachments skips.
    Ref<Sprite> sprite = texture ? Sprite::Whole(std::move(texture), wholeTexturePixelsPerUnit) : nullptr;
    if (sprite)
        sprite->pivot = Vec2(0.5f);
    ReplaceSlotAttachment(component, slot, attachment, std::move(sprite), repack);
}

void SkeletonAnimExtensions::ReplaceSlotAttachments(Handle<Rig> component, const std::vector<std::string>& slots,
                                                    const std::vector<std::string>& attachments,
                                                    const std::vector<Ref<Sprite>>& sprites, bool repack) {
    if (!component || !component->Data())
        return;
    const std::string worn = repack ? repackedSkin : customSkin;
    component->EditData([&](RigData& data) {
        const RigSkin& base = data.DefaultSkin();
        RigSkin custom{customSkin, {}};
        for (size_t index = 0; index < slots.size(); ++index) {
            // A list shorter than the slot names gives an empty name here and no sprite below,
            // instead of a read past its end.
            const std::string& attachment = index < attachments.size() ? attachments[index] : std::string();
            const Ref<Sprite> sprite = index < sprites.size() ? sprites[index] : nullptr;
            // Looked up in the default skin, not in the worn one, so a second replacement starts
            // from the original attachment and not from the earlier clone.
            const RigAttachment* original = base.Find(slots[index], attachment);
            // Skipped pairs are left out of the new skin, but the rig still changes to that skin
            // at the end, even if nothing was replaced.
            if (!original || !sprite)
                continue;
            // Copying the original keeps all its other settings. The clone goes under the same
            // slot and name, which is how it takes the original's place.
            RigAttachment clone = *original;
            clone.sprite = sprite;
            custom.slots[slots[index]][attachment] = std::move(clone);
        }
        if (repack) {
            // The base is a reference obtained from the data, so it is copied before PutSkin
            // changes the skin list. If the default skin has "hat" and "coat" and only "hat" is
            // replaced, the packed skin holds the new "hat" and the old "coat".
            RigSkin packed = base;
            packed.name = repackedSkin;
            for (const auto& [slot, named] : custom.slots)
                for (const auto& [name, shown] : named)
                    packed.slots[slot][name] = shown;
            // Moved only now, since the loop above still reads the custom skin.
            PutSkin(data, std::move(custom));
            PutSkin(data, std::move(packed));
        } else {
            PutSkin(data, std::move(custom));
        }
    });
    // Comes after the edit, because the skin of that name has to be in the data first.
    component->SetSkin(worn);
}

// Works in three passes: collect an attachment for each slot, store them all in the worn skin in
// one edit, then show them. As nothing is shown until the end, a slot listed twice copies the same
// starting attachment both times, and its last entry wins.
void SkeletonAnimExtensions::ReplaceRegionAttachments(Handle<Rig> component, const std::vector<std::string>& slots,
                                                      const std::vector<std::string>& atlases,
                                                      const std::vector<std::string>& regions) {
    if (!component || !component->Data() || component->Data()->skins.empty())
        return;
    struct Shown {
        std::string slot;
        // Empty for a slot left empty.
        std::string attachment;
        // Filled only when the attachment name is set.
        RigAttachment made;
    };
    std::vector<Shown> shown;
    for (size_t index = 0; index < slots.size(); ++index) {
        const std::string& slot = slots[index];
        // A slot unknown to the rig is dropped entirely. A known slot without a set or region is
        // still recorded below, so that the last pass empties it.
        if (component->Data()->FindSlot(slot) < 0)
            continue;
        const std::string atlas = index < atlases.size() ? atlases[index] : std::string();
        const std::string region = index < regions.size() ? regions[index] : std::string();
        Shown entry{slot, {}, {}};
        if (!atlas.empty() && !region.empty()) {
            const RigAttachment* current = component->Attachment(slot);
            RigAttachment made = current ? *current : RigAttachment{};
            // Refers to the sprite inside the copy, so its scale and pivot must be read before the
            // new sprite is assigned. Taking them over keeps the new picture at the old one's
            // scale and anchor; an empty slot uses the rig's scale and the centre.
            const Ref<Sprite>& before = made.sprite;
            const float pixelsPerUnit = before ? before->pixelsPerUnit : component->Data()->pixelsPerUnit;
            const Vec2 pivot = before ? before->pivot : Vec2(0.5f);
            made.name = region;
            made.picture = atlas + "/" + region;
            // The copied outline came with the previous attachment and is not kept for the new
            // picture.
            made.outline.clear();
            made.sprite = LoadPictureSprite(made.picture, pixelsPerUnit, pivot);
            // When no sprite comes back, the name stays empty and the slot ends up showing
            // nothing.
            if (made.sprite) {
                entry.attachment = region;
                entry.made = std::move(made);
            }
        }
        shown.push_back(std::move(entry));
    }
    // Storing comes before showing, since SetAttachment below is given only a name. Entries with
    // an empty name add nothing to the skin.
    component->EditData([&](RigData& data) {
        RigSkin& skin = WornSkin(data, component->Skin());
        for (const Shown& entry : shown)
            if (!entry.attachment.empty())
                skin.slots[entry.slot][entry.attachment] = entry.made;
    });
    for (const Shown& entry : shown)
        component->SetAttachment(entry.slot, entry.attachment);
}

// Changes the alpha alone and keeps the rest of the colour. The skin, slot and attachment are all
// looked up before the edit; without that, the square brackets below would create an empty
// attachment for an unknown name.
void SkeletonAnimExtensions::SetAttachmentAlpha(Handle<Rig> component, const std::string& skin, const std::string& slot,
                                                const std::string& attachment, float alpha) {
    const Ref<RigData> data = component ? component->Data() : nullptr;
    const RigSkin* found = data ? data->FindSkin(skin) : nullptr;
    const RigAttachment* shown = found ? found->Find(slot, attachment) : nullptr;
    // Outlines draw nothing and have no colour to fade.
    if (!shown || !shown->sprite)
        return;
    // The skin is searched for again by name, because the pointers found above belong to the data
    // as read before the edit, while the change has to go into the data handed over here.
    component->EditData([&](RigData& own) {
        for (RigSkin& each : own.skins)
            if (each.name == skin)
                each.slots[slot][attachment].color.a = alpha;
    });
}
