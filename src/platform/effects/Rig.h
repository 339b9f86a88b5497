#pragma once

#include "platform/base/Signal.h"
#include "platform/base/Tinted.h"
#include "platform/effects/RigData.h"
#include "platform/render/Drawable.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One animation set on or queued for a track of a rig. Its listeners are owner-bound, so that one whose owner has
// died is never called.
class TrackEntry {
public:
    const std::string& Animation() const { return animation->name; }
    float AnimationLength() const { return animation->length; }
    int Track() const { return track; }
    bool IsLooping() const { return loop; }
    // A looping entry that stops looping ends at the end of its current round.
    void SetLooping(bool value) { loop = value; }

    // Seconds since it started, scaled by its time scale; setting it jumps the pose there.
    float trackTime = 0;
    // 0 holds the pose, 1 is the rig's own pace.
    float timeScale = 1;
    // Seconds over which it blends in from the entry before it.
    float mixDuration = 0;
    // For a queued entry: seconds after the start of the one before it; 0 or less waits until that one completes.
    float delay = 0;

    // Each time it reaches the end of its animation, once per loop.
    Signal<> completed;
    // When another entry takes its track, or the track is cleared.
    Signal<> ended;
    // The events of its animation as they are passed.
    Signal<std::string> eventFired;

private:
    friend class Rig;

    // Keeps the animation alive while anyone holds the entry.
    Ref<RigData> data;
    const RigAnimation* animation = nullptr;
    int track = 0;
    bool loop = false;
    bool completedOnce = false;
    float mixTime = 0;
};

// A tree of bones carrying pictures in slots, posed by named animations on tracks, drawn in its slots' order. Higher
// tracks are applied over lower ones. Asking for an animation, skin, slot or attachment that the rig lacks is logged
// as an error and changes nothing.
class Rig : public Drawable, public Tinted {
public:
    static void Describe(Description<Rig>& type);

    // Takes new data and goes to its setup pose, clearing the tracks. Loads `rigPath` on start when none is set.
    void SetData(Ref<RigData> data);
    const Ref<RigData>& Data() const { return data; }

    // Replaces what the track plays, blending from it over the mix time. Null when there is no such animation.
    Ref<TrackEntry> SetAnimation(int track, const std::string& animation, bool loop);
    // Queues an animation after the last one on the track; at once when the track is empty.
    Ref<TrackEntry> AddAnimation(int track, const std::string& animation, bool loop, float delay = 0);
    // Null when the track plays nothing.
    Ref<TrackEntry> Current(int track) const;
    // The entries waiting behind the current one, in order.
    std::vector<Ref<TrackEntry>> Queued(int track) const;
    // The last entry queued on a track, else its current one.
    Ref<TrackEntry> Last(int track) const;
    void ClearTrack(int track);
    void ClearTracks();
    bool HasAnimation(const std::string& animation) const;

    // Seconds over which one animation blends into the next on a track, for a pair or by default.
    void SetMix(const std::string& from, const std::string& to, float seconds);
    float defaultMix = 0;

    // Attachments that the new skin has replace those of the old in the slots that show them. False when absent.
    bool SetSkin(const std::string& skin);
    // Changes the skins and attachments of this rig alone (bones and slots stay as they are): the rigs that shared its
    // data keep theirs. What the slots show is looked up again afterwards; the tracks and the pose go on.
    void EditData(const std::function<void(RigData&)>& edit);
    const std::string& Skin() const { return skinName; }
    // Shows the attachment in the slot, from the current skin or the default one; an empty name clears it.
    bool SetAttachment(const std::string& slot, const std::string& attachment);
    // The attachment shown in the slot; null when it is empty or there is no such slot.
    const RigAttachment* Attachment(const std::string& slot) const;
    // From the current skin or the default one; null when neither has it.
    const RigAttachment* FindAttachment(const std::string& slot, const std::string& attachment) const;

    void SetToSetupPose();
    // Advances the tracks and poses the bones; the rig also does so by itself each frame.
    void Update(float seconds);
    // A bone's place in the object's space; throws std::out_of_range for an unknown bone.
    Mat4 BoneMatrix(const std::string& bone) const;

    Color GetColor() const override { return tint; }
    void SetColor(Color value) override { tint = value; }
    void Draw(const DrawContext& context) override;

    // Any track's entry, as it completes and as its events pass, after the entry's own listeners.
    Signal<int, std::string> animationCompleted;
    Signal<int, std::string> eventFired;
    // Any track's entry as it takes its track, as another takes it from it, as it stops being applied (after its
    // own `ended`) and as the rig lets go of it, right after.
    Signal<int, std::string> animationStarted;
    Signal<int, std::string> animationInterrupted;
    Signal<int, std::string> animationEnded;
    Signal<int, std::string> animationDisposed;

    // A rig file by content path, loaded on start when no data was set.
    std::string rigPath;
    // The skin and the looping animation on track 0 to start with; none when empty.
    std::string startSkin;
    std::string startAnimation;
    bool startLoop = true;
    float timeScale = 1;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    struct Track {
        Ref<TrackEntry> current;
        // The entry blending out, while the current one mixes in.
        Ref<TrackEntry> previous;
        std::vector<Ref<TrackEntry>> queue;
    };

    struct SlotState {
        const RigAttachment* attachment = nullptr;
        std::string attachmentName;
        Color color;
    };

    Ref<TrackEntry> MakeEntry(int track, const std::string& animation, bool loop);
    float MixFor(const RigAnimation* from, const RigAnimation* to) const;
    void Begin(Track& track, Ref<TrackEntry> entry);
    void End(const Ref<TrackEntry>& entry);
    void AdvanceTrack(int index, Track& track, float seconds);
    void Passed(TrackEntry& entry, float from, float to);
    void Pose();
    void Apply(const TrackEntry& entry, float alpha);
    void ShowAttachment(int slot, const std::string& name);
    void ComputeWorld();

    Ref<RigData> data;
    std::map<int, Track> tracks;
    std::map<std::pair<std::string, std::string>, float> mixes;
    std::string skinName;
    std::vector<BonePose> poses;
    std::vector<Mat4> boneMatrices;
    std::vector<SlotState> slotStates;
    Color tint;
};
