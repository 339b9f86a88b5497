#pragma once

#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/main/MainIconType.h"
#include "platform/base/Geometry.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/dialogs/ZViewDialog.h"
#include "ui/popup/ShowPopupData.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

class Camera;
class CameraFocus;
class Container;
class SceneObject;
class Texture;
class Widget;
class ZFurnitureGroupView;
class ZOwnedHousesData;
class ZRoomData;
class ZRoomView;
class ZUserData;
template <class T>
class Description;

namespace Main {
class UI_MainDialog;
}

// The home screen "Main_Dialog": the current room with the HUD laid over it. It binds every HUD button to the window
// or event it opens, keeps the coin, gem, energy and level counters, slides its children off screen while popups,
// decoration mode, view mode or stories need the space, keeps the feature icons up to date, places the furniture
// buy panel next to the tapped group and takes a quarter-size snapshot of the room for other features.
class ZViewDialogMain : public ZViewDialogOf<Main::UI_MainDialog> {
public:
    static void Describe(Description<ZViewDialogMain>& type);

    ZViewDialogMain();

    // The room
    // Loads the room's view and hangs it under `roomParentNode` in place of the old one; null, keeping the old room,
    // when it cannot be loaded.
    Handle<ZRoomView> SetRoom(Ref<ZRoomData> roomData);
    // Places the buy anchor next to the group and opens the buy panel there.
    void ShowDecorationBuyView(Handle<ZFurnitureGroupView> furnitureGroupView);
    void InitPositionBuy(Handle<ZFurnitureGroupView> view);
    // Where the buy anchor goes for an anchor of bounds `anchor` and a group of bounds `group`, inside a room node of
    // bounds `room`, `gap` away from the group; all in the room node's space, y up. When the rule's place would lay
    // the anchor over one of the HUD's controls, of bounds `hud`, the first of its other places (above, right, left,
    // below) that stays inside the room and clear of them all is taken; with none, the rule's place stands.
    static Vec2 BuyAnchorPosition(const Rect& anchor, const Rect& group, const Rect& room, float gap,
                                  const std::vector<Rect>& hud = {});
    // The side of an anchor of size `anchor` placed at `position` on which the group of bounds `group` lies, in the
    // room node's space, y up, as BuyAnchorPosition lays them out: the way the bubble's tail points.
    static BuyBubbleTail BuyTailTowards(Vec2 position, Vec2 anchor, const Rect& group);
    // Whether a choice of styles is up and not on its way out.
    static bool ChoiceOfStylesShown();
    // Renders the room at a quarter of the screen into `photo`, made again when the screen size changed.
    void CaptureImage();
    Ref<Texture> Photo() const;

    // Modes
    void EnterDecorateModel(bool enter);
    bool IsDecorateModel() const;
    void AdjustUiOnDecorationSelectPanelVisibilityChanged(bool decorationSelectPanelVisible);
    void DoScaleAndPosition(Handle<ZFurnitureGroupView> furnitureGroupView);
    // The HUD's entrance in the own home; a friend's home shows only the way back.
    void EnterUi(bool isInOwnHome, Ref<ZOwnedHousesData> ownedHousesData);
    void EnterFriendMode();
    void SetUiElementInvisible();
    void SetUiElementVisible();
    // The room's markers: brought back at once, or with the closing of a choice of styles that is up, since the choice
    // hides them while it shows and a purchase or a story that ends beneath it must not put them beside it.
    void ShowRoomMarkers();
    void HideRoomMarkers();
    // The older home screen stands in for this HUD while it is up; the room stays on screen below it.
    void SetOlderHomeShown(bool shown);

    // Element registry and slides
    Widget* GetByType(int32_t type);
    void PopulateAllUiElements();
    std::vector<Widget*> GetUiElements(int32_t iconType);
    std::vector<Widget*> GetAllUiElementsBut(int32_t iconType);
    void PlayUiElementAnimImmediately(Widget* element, bool visible);
    void PlayUiElementAnimVisually(Widget* element, bool visible);
    void PlayUiAnimImmediately(const std::vector<Widget*>& list, bool visible);
    void PlayUiAnimVisually(const std::vector<Widget*>& list, bool visible);
    // Whether the registry has been filled (on the first frame).
    bool HasUiElements() const;

    // Looks
    void InitView();
    void PanelDecorate();
    void SetCanvasScaler();
    void InitVIPButton();
    Handle<SceneObject> GetEffect(const std::string& path);
    // The page of the play button's difficulty skin for a level of `difficulty`, from the entry of
    // `LevelDiffcultyConf` that decides for `playerLevel`.
    static int HardSkinPage(int32_t playerLevel, int32_t difficulty);
    void SetBackPackState();
    void CheckNewRoomHint();

    // Feature icons, checked every second
    void CheckVipIconState();
    void CheckAdShopIcon();
    void CheckDailyGiftState();
    void CheckRouletteIconState();
    void CheckChristmasIconState();
    void CheckWinStreakIconState();
    void CheckDownloadIcon();
    // ... and every half second
    void UpdateForSeconds();
    void InitAvoidAdvertisingButton();
    void InitFacebookButton();
    void InitDailyTradingButton();
    void InitStageRewardButton();
    void InitMakeoverIcon();
    // "2day", "5h", "12m", "7s".
    static std::string GetRemainTime(int32_t second);
    // Whether two Unix times fall on the same local calendar day: year, month and day.
    static bool IsSameLocalDay(int64_t first, int64_t second);

    // Kept for scripts
    void ChinesPackCloseIcon();
    void ShowShopNotOpenWindow();
    void InitLift();
    void EnterPhotoMode();
    void ExitPhotoMode();

    // Buttons
    void OnMatch3();
    void OnClickDecorate();
    void OnClickEditor();
    void OnClickHome();
    void OnClickSet();
    void OnClickBluePrint();
    void OnClickLife();
    void OnClickBackpack();
    void OnClickDailyGift();
    void OnClickWinStreak();
    void OnClickAdShop();
    void OnClickNoAdButton();
    void OnClickDiamond();
    void OnClickRoulette();
    void OnClickVip();
    void OnClickVipShop();
    void OnFacebookLink();
    void OnClickDailyTrading();
    void OnclickChristmasPack();
    void OnClickStageReward();
    void OnClickDownloadIcon();
    void OnMakeoverClick();

    // Set on the dialog template.
    Handle<SceneObject> roomParentNode;
    // The buy anchor, in the room node's space, its rectangle and its distance from the group, in room units
    // (a room is drawn 1280 by 720 of them).
    Handle<SceneObject> size;
    Vec2 sizeRect{280, 150};
    float buyAnchorGap = 40;
    // The room's frame, which the home camera shows whole on every screen, and the scenery drawn around it, which
    // fills what a screen of another shape shows beyond the frame; the focus on a spot stays inside the scenery.
    float roomWidth = 1280;
    float roomHeight = 720;
    float sceneryWidth = 1760;
    float sceneryHeight = 1008;
    Handle<Camera> canvas;
    Handle<DecorationBuyView> decorationBuyView;
    Handle<SceneObject> superBlur;

    std::vector<std::string> introButton;
    bool EditorState = false;

    // The popup queue's signals, taken from the game context when the HUD is made.
    Ref<::OnHidePopupSignal> OnHidePopupSignal;
    Ref<::OnShowPopupSignal> OnShowPopupSignal;
    Ref<::ShowPopupSignal> ShowPopupSignal;
    Handle<SceneObject> vipEffect;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;
    void OnRegister();

private:
    // The guide's step that shows the coins that a won puzzle pays.
    static constexpr const char* coinsIntroStep = "intro_first_play_level_1";

    void TakeCameraFocus();
    // Binds the guidance frames over the coin counter and the play button to the guide's steps.
    void MarkGuidance();
    void SetBuyPanelActive(bool active);
    void HideBuyPanel();
    void AttachUiElements();
    void BindButtons();
    void AttachCounters();
    void ListenEvents();
    void StartIconChecks();
    void ReportState();
    void RefreshEnergyButton();
    void OnShowPopup(OnShowPopupData data);
    void OnHidePopup(OnHidePopupData data);
    void OnOpenRoomSwitchDialog(int32_t roomId);
    void RequestPopup(PopupType popupType, std::any context = {}, PopupAction action = PopupAction::Tail,
                      bool noMaskColor = false);
    // Shows the HUD unless a story or the older home screen hides it.
    void ApplyHudVisibility();

    Handle<CameraFocus> _cameraFocus;
    // Where the buy bubble's tail points, from its last placing.
    BuyBubbleTail _buyTail = BuyBubbleTail::Up;
    Signal<> _iconStateCheckCallback;
    Ref<ZUserData> _userData;
    OrderedMap<MainIconType, Handle<Widget>> ALL_UI_ELEMENTS;
    bool _hasUiElements = false;
    bool DecorateModel = false;
    bool _hiddenByStory = false;
    bool _olderHomeShown = false;
    bool _markersAwaitChoice = false;
    Ref<Texture> photo;
    TimerHandle _iconTimer;
    TimerHandle _secondsTimer;
};
