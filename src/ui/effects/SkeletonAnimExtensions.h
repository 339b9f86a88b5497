#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/effects/Rig.h"
#include "platform/render/Texture.h"

#include <string>
#include <vector>

// Shortcuts over a rig's animation tracks. Each gives nothing back, instead of failing, when the rig, the animation
// or the track entry is missing.
class SkeletonAnimExtensions {
public:
    static Ref<TrackEntry> PlayAnim(Handle<Rig> component, const std::string& animName, bool loop = false,
                                    float startTime = 0, int track = 0, bool setUpPose = true, bool clearTrack = true);
    static Ref<TrackEntry> AddAnim(Handle<Rig> component, const std::string& animName, bool loop = false,
                                   float delay = 0, int track = 0, bool setUpPose = true, bool clearTrack = true);
    // Applies the pose at once.
    static void ForceUpdate(Handle<Rig> component);

    static Ref<TrackEntry> SetAnimation(Handle<Rig> component, int track, const std::string& animName, bool loop);
    static Ref<TrackEntry> Play(Handle<Rig> component, int track, const std::string& animName, bool loop);
    static Ref<TrackEntry> Play(Handle<Rig> component, const std::string& animName, bool loop = false);
    static Ref<TrackEntry> PlayWithCallback(Handle<Rig> component, int track, const std::string& animName,
                                            Action callback);
    static Ref<TrackEntry> PlayWithCallback(Handle<Rig> component, const std::string& animName, Action callback);
    // The track's current entry held (time scale 0) or going on (1).
    static Ref<TrackEntry> Stop(Handle<Rig> component, int track = 0);
    static Ref<TrackEntry> Resume(Handle<Rig> component, int track = 0);
    static void OnEvent(Handle<Rig> component, int track, Callback<void(std::string)> callback);
    static void OnEvent(Handle<Rig> component, Callback<void(std::string)> callback);
    // On the last entry queued on the track.
    static void OnComplete(Handle<Rig> component, int track, Action callback);
    static void OnComplete(Handle<Rig> component, Action callback);
    // Only the last animation of the list takes the loop flag.
    static Ref<TrackEntry> PlayList(Handle<Rig> component, int track, const std::vector<std::string>& names,
                                    bool loopLast);
    static Ref<TrackEntry> PlayList(Handle<Rig> component, const std::vector<std::string>& names, bool loopLast);
    static bool HasAnimation(Handle<Rig> component, const std::string& animName);
    // Freezes the animation at a fraction of its length.
    static void GotoAndStopByProgress(Handle<Rig> component, const std::string& animName, float progress);
    static void SetAttachment(Handle<Rig> component, const std::string& slot, const std::string& attachment);

    // Shows a picture in place of one of the default skin's attachments: the slot's attachment of that name, drawn
    // with the picture, goes into a skin "custom" that the rig then wears. Repacked, the skin "Repacked" holds the
    // default skin with the custom one over it. A texture is shown whole, centred, at 100 pixels a unit.
    static void ReplaceSlotAttachment(Handle<Rig> component, const std::string& slot, const std::string& attachment,
                                      Ref<Sprite> sprite, bool repack = false);
    static void ReplaceSlotAttachment(Handle<Rig> component, const std::string& slot, const std::string& attachment,
                                      Ref<Texture> texture, bool repack = false);
    // The same for several slots at once, into one skin; the lists are read side by side, as long as the slot names.
    static void ReplaceSlotAttachments(Handle<Rig> component, const std::vector<std::string>& slots,
                                       const std::vector<std::string>& attachments,
                                       const std::vector<Ref<Sprite>>& sprites, bool repack);
    // Shows a region of a picture set in each slot: the picture named by the region in the set's folder of the
    // content, such as "rooms/desk" and "lamp_on". The slot's attachment is copied onto the region, keeping its place
    // and colour, or, when the slot shows nothing, a new attachment is made of the region; either goes under the
    // region's name into the skin the rig wears, for this rig alone. Without a set or a region, or with a region the
    // set lacks, the slot shows nothing. The lists are read side by side, as long as the slot names.
    static void ReplaceRegionAttachments(Handle<Rig> component, const std::vector<std::string>& slots,
                                         const std::vector<std::string>& atlases,
                                         const std::vector<std::string>& regions);
    // The alpha of an attachment that the skin has in the slot, when it is a picture.
    static void SetAttachmentAlpha(Handle<Rig> component, const std::string& skin, const std::string& slot,
                                   const std::string& attachment, float alpha);

    // Listeners on every track's completion and events.
    static void AddEventListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveEventListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void AddCompleteListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveCompleteListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    // Listeners on every track's entries as they start, are interrupted by another, end and are let go.
    static void AddStartListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveStartListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void AddInterruptListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveInterruptListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void AddEndListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveEndListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void AddDisposeListener(Handle<Rig> state, Callback<void(int, std::string)> handler);
    static void RemoveDisposeListener(Handle<Rig> state, Callback<void(int, std::string)> handler);

private:
    static bool Prepare(const Handle<Rig>& component, const std::string& animName, int track, bool setUpPose,
                        bool clearTrack);
};
