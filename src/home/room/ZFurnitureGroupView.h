#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/StateMachine.h"
#include "platform/input/Colliders.h"
#include "platform/tween/Tween.h"
#include "schema/tables/Home.h"
#include "ui/views/ZViewBase.h"

#include <string>

class Rig;
class SceneObject;
class ZFurnitureGroupData;
class ZRoomView;
template <class T>
class Description;

// One furniture spot of a room: the furniture that stands there, a bobbing build icon with a red dot, a tappable
// outline while the spot is empty, the rig states normal, selected and confirmed, and the one-time advert offer. It
// also tells the panels where the spot is. The home's events pass it around as the group's handle.
class ZFurnitureGroupView : public ZComponentBase {
public:
    static void Describe(Description<ZFurnitureGroupView>& type);

    enum class States { Normal = 0, Select = 1, Confirm = 2 };

    // How far the build icon bobs above its place in the room's template, and how long each way takes.
    static constexpr float iconBobHeight = 20;
    static constexpr float iconBobSeconds = 1.2f;

    // Owner and data
    void Init(Handle<ZRoomView> roomView);
    Handle<ZRoomView> GetRoomView() const;
    void SetData(Ref<ZFurnitureGroupData> data);
    const Ref<ZFurnitureGroupData>& GetData() const;
    // The group's row, null without data.
    Ref<Config::FurnitureGroupConfig::Row> GetRow() const;

    // Showing the spot
    void UpdateUI();
    // A hook for looks of the icon; does nothing.
    void SetIcon();
    void SetSelected(bool selected);
    bool IsSelected() const;
    void ShowFurnitureOutline(bool show);
    void HideAllUIs();
    Ref<Config::FurnitureConfig::Row> GetFurnitureEntry();
    // Null shows what GetFurnitureEntry gives.
    void SetFurniture(Ref<Config::FurnitureConfig::Row> furnitureEntry);
    void SetFurnitureByName(const std::string& resPath);
    void ChangeFurnitureObject(Handle<SceneObject> obj);
    // Null shows the stored choice.
    void UpdateDecoratedFurniture(Ref<Config::FurnitureConfig::Row> entry);
    void SetToDefaultFurniture();
    void UpdateRoomView();

    // Markers
    void SetIconVisible(bool iconVisible, bool outlineVisible);
    void UpdateRedPoint();
    // Bobs the build icon while it shows, from its place in the room's template, unless it bobs already; hiding it
    // puts it back there, so that hiding and showing it mid-bob does not carry it away. The outline of an empty spot
    // stays where it is.
    void PlayIconAnim();
    void MyPingPong(float from, float to, float last);

    // Rig states
    void ChangeState(States state);
    States CurrentState() const;
    void PlayFinishAnimation();
    static void StopLoop(Rig* anim);
    void PlayFurAnim(Callback<void(Rig&)> action);

    // Taps: the art, tested by its pixels, and the icon, outline and "click" children, tested by their boxes.
    void AddButton(Handle<SceneObject> root, bool pixelClick);
    void OnClickImage();
    void OnClickButton();

    // Where the spot is
    Vec3 GetIconWorldPos() const;
    // Where the spot's icon shows on the screen, in pixels from the bottom-left: the place that the screen-wide
    // layers, such as the one that flies coins and stars, put things at.
    Vec3 GetIconScreenPos() const;
    // In the parent's local space: the shown build icon, else the outline button while empty, else the furniture.
    Rect GetBoundRect(const SceneObject& parentTrans) const;
    void PlayAppearFx(const std::string& soundName);

    const std::string& groupName() const;
    bool pauseUpdateUI() const;
    void pauseUpdateUI(bool pause);
    bool isEmtpty() const;
    bool EnableClick() const;
    Handle<SceneObject> FurnitureImage() const;
    Handle<SceneObject> IconButton() const;
    Handle<SceneObject> OutlineButton() const;
    Handle<SceneObject> FurnitureOutline() const;
    Handle<SceneObject> RedPoint() const;
    const std::string& CurrentFurnitureName() const;

    // Set per spot in the room's template.
    bool cameraFocus = true;
    float cameraScale = 0.875f;
    Vec2 offset{0, 0};

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    Routine ConfirmRoutine();
    void EnterNormal();
    void EnterSelect();
    void EnterConfirm();
    Rig* FurnitureRig() const;
    bool PrerequisitesDone(const Config::FurnitureGroupConfig::Row& row) const;
    void OfferAdvertOnce(const Config::FurnitureGroupConfig::Row& row);
    bool IsOwnHome() const;
    void StopIconAnim();

    Handle<SceneObject> _furnitureImage;
    std::string _curFurnitureName;
    Ref<ZFurnitureGroupData> _data;
    Handle<SceneObject> _furnitureOutlineTrans;
    Handle<SceneObject> _furnitureTrans;
    Handle<SceneObject> _eff;
    Handle<SceneObject> _iconButtonTrans;
    bool _isSelected = false;
    Handle<SceneObject> _outlineButtonTrans;
    Handle<ZRoomView> _roomView;
    StateMachine<States> fsm;
    TweenHandle iconTweener;
    // The build icon's local height in the room's template, where each bob starts and ends.
    float _iconRestY = 0;
    Handle<SceneObject> redPoint;
    std::string _groupName;
    bool _pauseUpdateUI = false;
    bool enableClick = false;
    RoutineHandle confirming;
};

// Marks a tappable child of a furniture; `pixelClick` asks for the tap to be tested against the art.
class ZFurnitureTag : public Component {
public:
    static void Describe(Description<ZFurnitureTag>& type);
    bool pixelClick = true;
};

// A tap on a box of the room: runs its action when the pointer is let go on the box it went down on.
class ZRoomTapArea : public Component, public PointerHandler {
public:
    static void Describe(Description<ZRoomTapArea>& type);
    void OnPointerClick(const Pointer& pointer) override;
    // Taps through the driver and tests.
    void Tap();

    Action onClick;
};
