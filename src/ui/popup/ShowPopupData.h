#pragma once

#include "core/ZGameEvent.h"
#include "platform/base/Color.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "ui/popup/GameState.h"

#include <any>
#include <string>

// The popup windows by name. The name is part of the window's template path, so it is spelled as the templates are.
NAMED_ENUM(PopupType, None = 0, CantConnectFacebook = 1, BreakingChanges = 2, NoConnection = 3, PermissionNeeded = 4,
           Exit = 5, SomethingWrong = 6, Confirm = 7, MaintenanceMode = 8, ConnectionTimeOut = 9, Common = 10,
           Decoration_Select = 11, MainSettingPanel = 12, ProfilePanel = 13, LanguagePanel = 14, Intro = 15, Story = 16,
           Room_Switch = 17, Room_Downloading = 18, Loading = 19, Tile_Reward = 20, Tile_Failed = 21, Tile_Replay = 22,
           Tile_Bonus_Gift = 23, Tile_Card_Gift = 24, Tile_End_Game = 25, Tile_End_Game_With_Mystery_Gift = 26,
           Tile_Mystery_Gift = 27, Tile_Win = 28, Shop = 29, AdShop = 30, ShopExtend = 31, BluePrint = 32, Energy = 33,
           Tile_BuyProps = 34, Tile_GetReward = 35, Discount_Diamond = 36, Award = 37, Backpack = 38, Roulette = 39,
           RouletteSuper = 40, Decoration_Progress = 41, RateUs = 42, FeedBack = 43, NameSetting = 44, DailyGift = 45,
           DailyPopRewards = 46, BalloonAward = 47, VIP = 48, VIPReward = 49, AvoidAdvertising = 50, DailyTrading = 51,
           FaceBook = 52, Letter = 53, ADBreak = 54, ADEnegy = 55, ADFornitrueFirstShow = 56, ADBuyFurnitrue = 57,
           FreeBooster = 58, ChristmasSale = 59, RouletteSelect = 60, WinStreakPreItem = 61, WinStreakIntro = 62,
           WinStreakPanel = 63, StageAward = 64, StageRewardIntro = 65, StageRewardPanel = 66, DownloadTips = 67,
           MakeoverIntro = 68, MakeoverMain = 69, MakeoverShow = 70, MakeoverCard = 71, MakeoverAward = 72,
           MakeoverLeave = 73);

// Chooses the layer a window is placed on; it never reorders the queue.
NAMED_ENUM(PopupPriorityType, Critical = 0, Regular = 1);
// Tail waits behind the queue; Head shows at once, in front of the window on screen.
NAMED_ENUM(PopupAction, Tail = 0, Head = 1);

// One request for a popup window. The requester makes it; the window keeps it while it lives. The context is whatever
// the window reads: a Ref to a record or model, or a plain value.
class ShowPopupData {
public:
    explicit ShowPopupData(PopupType popupType, std::any context = {},
                           PopupPriorityType priority = PopupPriorityType::Critical,
                           PopupAction action = PopupAction::Tail, bool noMaskColor = false,
                           GameState popupState = GameState::All);

    // The state in which the window may be brought up from the queue.
    GameState PopupState;
    PopupType popupType;
    PopupAction popupAction;
    // What caused the request, for the record; the queue does not read it.
    std::string TriggerName;
    std::any Context;
    // Shows the window without the dimming mask and without blurring the room behind.
    bool noMaskColor;
    PopupPriorityType PopupPriority;
};

// A window has just been shown: straight from its request (First) or brought up from the queue. QueueCount counts
// the shown window too.
struct OnShowPopupData {
    bool First = false;
    PopupType popupType = PopupType::None;
    int32_t QueueCount = 0;
};

// A window has closed; QueueCount is the length of the queue after it left, and after the next one came up.
struct OnHidePopupData {
    PopupType popupType = PopupType::None;
    int32_t QueueCount = 0;

    bool Last() const;
};

// The popup signals, singletons of the game context, dispatched at once on the main thread. ShowPopupSignal is the
// one way to ask for a popup.
class ShowPopupSignal : public Signal<Ref<ShowPopupData>> {};
class OnShowPopupSignal : public Signal<OnShowPopupData> {};
class OnHidePopupSignal : public Signal<OnHidePopupData> {};
// Let other parts drive the popup mask directly.
class ChangeMaskVisibleSignal : public Signal<bool, bool> {};
class ChangeMaskColorSignal : public Signal<Color, bool> {};
class LoadingPopupSignal : public Signal<PopupType> {};
class StartOutOfCoinsSignal : public Signal<> {};
class StartOutOfRollsSignal : public Signal<> {};
class EndOutOfRollsSignal : public Signal<> {};

// The mask colour request as a bus event: `normal` restores the scene's colour.
class ChangeMaskColorEvent : public ZGameEventBase<ChangeMaskColorEvent> {
public:
    static EventPtr<ChangeMaskColorEvent> Create(Color color, bool normal);

    Color color;
    bool normal = false;
};
