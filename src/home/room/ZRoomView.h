#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class SceneObject;
class ZFurnitureGroupView;
class ZRoomData;
template <class T>
class Description;

// The room that the home screen shows: the root of one room's template, whose furniture spots are its group views.
// It connects the room's model with those views, turns a tap on a spot into the home's select event, hides and
// restores every marker on request, and plays the room-complete sequence once the room is fully decorated.
class ZRoomView : public ZComponentBase {
public:
    static void Describe(Description<ZRoomView>& type);

    // The name of every room's template, below the room's art folder.
    static constexpr const char* RoomDialog = "RoomDialog";

    // Creating and filling
    // Builds the room's template (its art folder + "/prefabs/RoomDialog") and fills it; null when it cannot be made.
    static Handle<ZRoomView> LoadRoomView(Ref<ZRoomData> roomData);
    void SetData(Ref<ZRoomData> data);
    const Ref<ZRoomData>& RoomData() const;
    void InitializeFurnitureGroups();

    // Lookups; a miss is logged and gives null.
    Handle<ZFurnitureGroupView> GetGroupView(const std::string& name);
    Handle<ZFurnitureGroupView> GetFurnitureGroupView(int furnitureGroupId);
    const std::vector<Handle<ZFurnitureGroupView>>& Groups() const;

    // Taps and refreshes
    // Selects the tapped group alone and asks the home to open its buy or choice window.
    void SelectFurniture(Handle<ZFurnitureGroupView> groupView);
    void UpdateFurnitureGroup(int furnitureGroupId);
    // Every group but the excluded one (none when null).
    void UpdateFurnitureGroups(Handle<ZFurnitureGroupView> excluding);
    void PauseUpdateUI(bool pause);
    void HideAllUIs();
    void UpdateAllFurnititureIcons();
    // The spots' build icons and outline buttons, shown or not: they belong to the screen, not to a picture of the
    // room.
    std::vector<Handle<SceneObject>> Markers() const;

    // The room-complete sequence: a pause, the unlocking clip, a white fade that empties the room, then the furniture
    // coming back group by group.
    void PlayRoomAllFinish();
    void RoomAllFinishEffect(Action callback);
    void RoomAllFinishDone();
    bool IsPlayingRoomFinish() const;
    // The number of groups handled when the appearing tween stands at t, of n groups: n * t rounded half to even.
    static int GroupsShownAt(float t, int n);

    // The name of the clip of the icon's appearance; set in the template, nothing plays it.
    std::string iconShowAnim;
    // Copied below each build icon that waits for a first choice.
    Handle<SceneObject> iconRedPoint;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    void OnRoomDecoratedMark(Ref<ZRoomData> data);
    void OnCloseRoomPhotoDialog();
    void EmptyRoomUnderFade(Action resume);

    std::vector<Handle<ZFurnitureGroupView>> _groups;
    Ref<ZRoomData> m_data;
    int finishShownCount = 0;
    bool isPlayingRoomFinish = false;
    bool isWaitingPhotoClose = false;
};
