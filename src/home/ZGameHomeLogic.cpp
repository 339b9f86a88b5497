/*
 * Runs the home screen from game events: entering a room, buying a furniture spot, choosing its
 * furniture and following up on stories. Entry passes from EnterHome through EnterRoomChecked to
 * LoadEnterRoom, which builds the main dialog and hands its room view to a callback. A bought spot
 * is decorated, coins fly, and the choice window opens; its confirmation runs through
 * FinishDecorationSelect to ApplyChoice. Buying and confirming switch on a protection of the main
 * dialog, which the path that ends them must switch off. Payment is asked for by event, and the
 * answer is read right after the send.
 */
#include "home/ZGameHomeLogic.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Social.h"
#include "events/Store.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "home/room/ZRoomView.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/decoration/DecorationSelect.h"
#include "home/windows/main/ZViewDialogMain.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZStrategyConfig.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>

#include <algorithm>

using namespace GameEvents;
using Common::ItemType;
using Config::FurnitureConfig;
using Config::FurnitureGroupConfig;

namespace {

constexpr float kToHomeFinishedDelay = 0.5f;
constexpr float kSelectOpenedDelay = 0.5f;
constexpr float kBlueprintDelay = 0.5f;
constexpr float kBeautyFlightSeconds = 1.5f;
constexpr int32_t kBlueprintLevel = 2;
// The trigger type under which ApplyChoice looks for a story, with the furniture group's id as the
// parameter.
constexpr int32_t kFurnitureStoryTrigger = 8;
constexpr int32_t kCoinPriceType = 0;
constexpr int32_t kGemPriceType = 1;
constexpr float kSoundVolume = 1.0f;

Ref<ZFurnitureGroupData> GroupOf(const Handle<ZFurnitureGroupView>& view) {
    // An empty view gives null, so the handlers can test the data alone and know that the view is
    // there too.
    return view ? view->GetData() : nullptr;
}

ItemType GroupCurrency(const FurnitureGroupConfig::Row& row) {
    // A price type other than 0 is charged in gems. ChoiceCurrency leans the other way: a type
    // other than 1 is charged in coins.
    return row.PriceType == kCoinPriceType ? ItemType::coin : ItemType::gem;
}

ItemType ChoiceCurrency(const FurnitureGroupConfig::Row& row, int32_t selectShowId) {
    return row.GetShowPriceTypeByIndex(selectShowId - 1) == kGemPriceType ? ItemType::gem : ItemType::coin;
}

int32_t ChoicePrice(const FurnitureGroupConfig::Row& row, int32_t selectShowId) {
    // Choice 1 reads index 0. A negative table price is raised to 0, so a choice never pays
    // anything out.
    return std::max(0, row.GetShowPriceNumByIndex(selectShowId - 1));
}

std::string PositionOf(const Ref<ZFurnitureGroupData>& group) {
    const Ref<FurnitureGroupConfig::Row> row = group ? group->entry() : nullptr;
    return row ? row->PositionParam : std::string();
}

// How many groups may still be bought with an advert today.
bool AdvertBuysLeft() {
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    // Without a strategy row the limit is 0 and no advert purchase is offered. With a limit of 3,
    // the counts 0 to 2 leave one and 3 leaves none.
    const int32_t limit = strategy ? strategy->AdUnlockFurnitrueNumberOneDay : 0;
    return ZGameRuntime::UserData()->CurrentAdFurnitrueBuyNumber() < limit;
}

void PlaySoundNamed(ZGameEventComponent& events, const std::string& name) {
    events.Send(PlaySound::Create(name, kSoundVolume, nullptr, false));
}

} // namespace

void ZGameHomeLogic::OnCreated() {
    ZLogicBase::OnCreated();
    _newRoomHint->load();
}

// Most handlers pass the event's fields on to a method. Queries such as IsInOwnHome,
// ZGH_CheckNewRoomHint and ZGH_IsInPhotoMode are answered by calling the function that the event
// brings, if it has one.
void ZGameHomeLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<LoadingFinish>({this, [] {}});
    events->Listen<GameToHome>({this, [this](GameToHome* event) { OnGameToHome(event); }});
    events->Listen<EraseStartGame>({this, [] {}});
    events->Listen<ShowSettingDialog>(
        {this, [this] { RequestPopup(static_cast<int32_t>(PopupType::MainSettingPanel), {}, false, true); }});
    events->Listen<ShowEnergyDialog>(
        {this, [this] { RequestPopup(static_cast<int32_t>(PopupType::Energy), {}, false); }});
    events->Listen<HomeSelectFurnitureGroup>(
        {this, [this](HomeSelectFurnitureGroup* event) {
             Log::Info(fmt::format("select group: {0}", PositionOf(GroupOf(event->view))));
             SelectFurnitureGroup(event->view, nullptr);
         }});
    events->Listen<GameEvents::AdsBuyFurnitureGroup>({this, [this](GameEvents::AdsBuyFurnitureGroup* event) {
                                                          AdsBuyFurnitureGroup(event->confirmed,
                                                                               event->furnitureGroupView);
                                                      }});
    events->Listen<GameEvents::TryBuyFurnitureGroup>({this, [this](GameEvents::TryBuyFurnitureGroup* event) {
                                                          TryBuyFurnitureGroup(event->confirmed,
                                                                               event->furnitureGroupView);
                                                      }});
    events->Listen<ClearCurrentRoomData>({this, [this] {
                                              // Resets the room in the player's own house, even
                                              // while GetOwnedHousesData would give a friend's.
                                              if (const Ref<ZHouseData> house =
                                                      ZGameRuntime::UserData()->ownedHouses->currentHouse())
                                                  house->resetCurrentRoom();
                                              EnterHome(nullptr, false, false, nullptr, nullptr, ToHomeType::None);
                                          }});
    events->Listen<GameEvents::FinishDecorationSelect>(
        {this, [this](GameEvents::FinishDecorationSelect* event) {
             const Handle<ZFurnitureGroupView> view = event->furnitureGroupView;
             FinishDecorationSelect(event->confirmed, view, event->selectShowId, event->panel, event->progressReward,
                                    event->letterId);
             if (!view)
                 return;
             if (const Handle<ZRoomView> room = view->GetRoomView())
                 room->PauseUpdateUI(true);
             // The listener writes into this local by reference, so it has to answer before Send
             // returns. Without an answer it stays false and the view is updated.
             bool hidden = false;
             GetEventComp()->Send(
                 IsUIElementsHiddenByStory::Create({this, [&hidden](bool answer) { hidden = answer; }}));
             // The view is tested again because the event just sent may have led to its end.
             if (!hidden && view)
                 view->UpdateRoomView();
         }});
    events->Listen<UserDataLoaded>({this, [this] {
                                        EnterHome(nullptr, false, false, nullptr, nullptr, ToHomeType::LoginToHome);
                                        TAUtil::Track("game_start", Json::object());
                                    }});
    events->Listen<EnterFriendRoom>({this, [this](EnterFriendRoom*) { EnterFriendHome(Json()); }});
    events->Listen<IsInOwnHome>({this, [this](IsInOwnHome* query) {
                                     if (query->callback)
                                         query->callback(_isOwnHome, GetOwnedHousesData());
                                 }});
    events->Listen<GoBackToOwnHome>({this, [this] {
                                         // Set before EnterHome, which picks the houses, and so
                                         // the room, by this flag.
                                         _isOwnHome = true;
                                         _friendsOwnedHouseData = nullptr;
                                         EnterHome(nullptr, false, false, nullptr, nullptr, ToHomeType::None);
                                     }});
    events->Listen<ZGH_UnlockANewRoom>(
        {this, [this](ZGH_UnlockANewRoom* event) { _newRoomHint->unlockANewRoom(event->roomId); }});
    events->Listen<ZGH_EnterMainRoomChapterDialog>({this, [this] { _newRoomHint->enterRoomList(); }});
    events->Listen<ZGH_TryClearNewRoomHintWhenEnterRoom>(
        {this, [this](ZGH_TryClearNewRoomHintWhenEnterRoom* event) { _newRoomHint->enterRoom(event->roomId); }});
    events->Listen<ZGH_CheckNewRoomHint>({this, [this](ZGH_CheckNewRoomHint* query) {
                                              if (query->callback)
                                                  query->callback(_newRoomHint);
                                          }});
    events->Listen<ZGH_EnterPhotoMode>({this, [this] { m_inPhotoMode = true; }});
    events->Listen<ZGH_ExitPhotoMode>({this, [this] { m_inPhotoMode = false; }});
    events->Listen<ZGH_IsInPhotoMode>({this, [this](ZGH_IsInPhotoMode* query) {
                                           if (query->isInPhotoMode)
                                               query->isInPhotoMode(m_inPhotoMode);
                                       }});
    events->Listen<ZGH_EnterHomeAndOpenFurniturePanel>(
        {this, [this](ZGH_EnterHomeAndOpenFurniturePanel* event) { EnterHomeAndOpenFurniturePanel(event->itemId); }});
    events->Listen<ZGH_MainDialogDestroyed>({this, [this] { OnMainDialogDestroyed(); }});
    events->Listen<RoomSwitch::ShowRoomSwitch>({this, [this](RoomSwitch::ShowRoomSwitch* event) {
                                                    RequestPopup(static_cast<int32_t>(PopupType::Room_Switch),
                                                                 event->roomId, false);
                                                }});
    events->Listen<StoryEnd>({this, [this](StoryEnd* event) { OnStoryEnd(event->storyId); }});
    events->Listen<ToHomeFinished>({this, [this](ToHomeFinished* event) { OnToHomeFinished(event); }});
    events->Listen<GameEvents::IAP_PurchaseSuccessFinal>(
        {this, [this](GameEvents::IAP_PurchaseSuccessFinal* event) { OnPurchaseFinished(event->id); }});
}

void ZGameHomeLogic::OnPurchaseFinished(int32_t configId) {
    // The shared settings are read from row 1. A purchase counts as daily trading when its config
    // id is in the list kept there; other purchases end here without effect.
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    if (!settings || !settings->Trading)
        return;
    if (std::ranges::find(settings->Trading->iapConfigId, configId) != settings->Trading->iapConfigId.end())
        ZStoreSections::Current().activityExtra->BuyDailyTrading();
}

// The shown home

Ref<ZOwnedHousesData> ZGameHomeLogic::GetOwnedHousesData() const {
    // The friend's data can be null, so callers have to expect a null result while a friend's home
    // is shown.
    return _isOwnHome ? ZGameRuntime::UserData()->ownedHouses : _friendsOwnedHouseData;
}

Ref<ZRoomData> ZGameHomeLogic::GetRoomData() const {
    const Ref<ZOwnedHousesData> houses = GetOwnedHousesData();
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    return house ? house->currentRoom() : nullptr;
}

Handle<ZViewDialogMain> ZGameHomeLogic::GetMainDialog() const {
    return _mainDialog;
}

// Entering

void ZGameHomeLogic::EnterHome(Callback<void(Handle<ZRoomView>)> callBack, bool showWaiting, bool showFade,
                               Action onCovered, Action onFinished, ToHomeType type) {
    (void)showWaiting;
    const Ref<ZRoomData> roomData = GetRoomData();
    // Groups that are due are opened before the main dialog is built, so that the new room view
    // starts from their unlocked state.
    if (roomData)
        roomData->tryUnlockFurnitureGroup(true);
    GetEventComp()->Send<CloseTip>();
    GetEventComp()->Send<CurrentlyEnterHome>();
    // Tweens are stopped before LoadEnterRoom clears the dialogs, since they may still be moving
    // parts of them.
    Tweens::KillAll(false);
    // Without a fade the room is loaded within this call and onCovered is not used. With one,
    // loading waits for the loading dialog's callback, which runs onCovered, enters the room and
    // then hides the dialog, so the change happens under cover.
    if (!showFade) {
        EnterRoomChecked(roomData, type, callBack, onFinished);
        return;
    }
    const Handle<ZEventManager> manager = ZEventManager::Instance();
    if (!manager)
        return;
    manager->Send(ShowLoadingDialogEvent::Create({this, [this, roomData, type, callBack, onCovered, onFinished] {
                                                      onCovered();
                                                      EnterRoomChecked(roomData, type, callBack, onFinished);
                                                      if (const Handle<ZEventManager> bus = ZEventManager::Instance())
                                                          bus->Send<HideLoadingDialogEvent>();
                                                  }}));
}

// A room whose content is not on the device is never entered: the first room of the order stands in for it.
void ZGameHomeLogic::EnterRoomChecked(Ref<ZRoomData> roomData, ToHomeType type,
                                      Callback<void(Handle<ZRoomView>)> callBack, Action onFinished) {
    if (!roomData) {
        // onFinished still runs so that whoever waits for the end of the entry goes on; callBack
        // does not, as there is no room view to give.
        Log::Warning("The home has no room to enter");
        onFinished();
        return;
    }
    // Two flags tell no answer apart from a no. They are captured by reference, so an answer
    // counts only if it is given while Send runs.
    bool answered = false;
    bool ready = false;
    GetEventComp()->Send(ResourceCheckRoomBundlePreloadDone::Create(roomData->id(), {this, [&](bool isReady) {
                                                                                         answered = true;
                                                                                         ready = isReady;
                                                                                     }}));
    // Without an answer nobody keeps room content apart, so the room is taken as it is.
    if (answered && !ready && _isOwnHome) {
        ZGameRuntime::UserData()->ownedHouses->setFirstRoomAsCurrentOne();
        // Read again because the current room has just changed; the old pointer would load the
        // room that is not ready.
        roomData = GetRoomData();
    }
    LoadEnterRoom(roomData, type, callBack);
    onFinished();
}

void ZGameHomeLogic::LoadEnterRoom(Ref<ZRoomData> roomData, ToHomeType homeType,
                                   Callback<void(Handle<ZRoomView>)> callBack) {
    // Both managers are emptied before the main dialog is pushed. Clearing them afterwards would
    // take the new dialog down as well.
    if (const Handle<ZUIManager> ui = ZUIManager::Instance())
        ui->ClearDialogs();
    const Handle<ZFUIManager> fui = ZFUIManager::Instance();
    if (fui)
        fui->ClearDialogs();
    Log::Info("!!!loading: begin load main dialog");
    _mainDialog = fui ? fui->PushDialog(kMainDialog).As<ZViewDialogMain>() : nullptr;
    Log::Info("!!!loading: end load main dialog");
    Log::Info("!!!loading: begin load room");
    // The room view is empty when no main dialog of the right type came up. The events below still
    // go out and callBack still runs, so a callback has to test the view it gets.
    const Handle<ZRoomView> roomView = _mainDialog ? _mainDialog->SetRoom(roomData) : nullptr;
    if (!_mainDialog)
        Log::Warning(fmt::format("{} is not the home screen; the room is not shown", kMainDialog));
    Log::Info("!!!loading: end load room");
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Send(PopConditionEv::Create(Common::PopCondition::enter_home));
    if (roomData) {
        events->Send(ClearRoomCache::Create(roomData->id()));
        events->Send(StoryLogic::ZGH_EnterRoom::Create(roomData->entry()));
    }
    callBack(roomView);
    // Returning from a game and logging in are the entries that announce ToHomeFinished, half a
    // second after the room was loaded. The energy check in OnToHomeFinished hangs on that event;
    // other entry types stay silent.
    if (homeType == ToHomeType::GameToHome || homeType == ToHomeType::LoginToHome)
        BehaviourExt::Delay(*this, kToHomeFinishedDelay,
                            {this, [this, homeType] { GetEventComp()->Send(ToHomeFinished::Create(homeType)); }});
}

void ZGameHomeLogic::EnterFriendHome(Json friendInfo) {
    (void)friendInfo;
}

void ZGameHomeLogic::OnMainDialogDestroyed() {
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    if (!ui)
        return;
    // Both buy panels get a parent under the UI manager and are hidden, so that they do not go
    // down with the main dialog. The manager's content is preferred and its own object is the
    // fallback.
    for (const Handle<SceneObject>& panel : {_decorationBuyPanel, _decorationBuyPanelSpecial}) {
        if (!panel)
            continue;
        panel->SetParent(ui->contentTrans ? ui->contentTrans.Get() : ui->GetObject());
        panel->SetActive(false);
    }
}

void ZGameHomeLogic::ShowDecorationProgress(Action callBack, Vec3 buyIconPosition, bool hasStory) {
    auto data = MakeRef<DecorationProgressViewData>();
    data->callBack = std::move(callBack);
    data->buyIconPosition = Vec2{buyIconPosition.x, buyIconPosition.y};
    data->hasStory = hasStory;
    RequestPopup(static_cast<int32_t>(PopupType::Decoration_Progress), data, true);
}

void ZGameHomeLogic::OnGameToHome(GameToHome* event) {
    // Set before the entry starts, because popups requested with inRoomOnly are bound to the Room
    // state.
    ApplicationContext::Instance().SetState(GameState::Room);
    EnterHome({this,
               [this](Handle<ZRoomView> roomView) {
                   // The next room is tried for the player's own home alone, and only once a room
                   // view with data exists.
                   if (roomView && roomView->RoomData() && _isOwnHome)
                       roomView->RoomData()->tryUnlockNextRoom();
               }},
              event->showWaiting, event->showFade, event->onCovered, event->onFinished, event->toHomeType);
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // A profile without userInfo counts as not having seen the blueprint. The story is forced at
    // level 2 only, so a player who returns at level 3 no longer gets it from here.
    const bool blueprintSeen = userData->GetData()->userInfo && userData->GetData()->userInfo->FirstEnterBluePrint;
    if (userData->GetLevel() == kBlueprintLevel && !blueprintSeen)
        BehaviourExt::Delay(*this, kBlueprintDelay,
                            {this, [this] { GetEventComp()->Send(ForceTriggerStory::Create("new_blueprint_1")); }});
}

void ZGameHomeLogic::OnToHomeFinished(ToHomeFinished* event) {
    if (event->homeType != ToHomeType::GameToHome)
        return;
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Energy below 1 opens the window unless an unlimited period is running. The last argument
    // ties it to the Room state, since the player may have moved on in the half second since the
    // entry.
    if (userData->ZEnergyData && userData->ZEnergyData->curValue() < 1 && !userData->ZEnergyData->hasUnlimitedEnergy())
        RequestPopup(static_cast<int32_t>(PopupType::Energy), {}, false, false, true);
}

// Choosing a group

void ZGameHomeLogic::SelectFurnitureGroup(Handle<ZFurnitureGroupView> furnitureGroupView,
                                          Ref<FurnitureConfig::Row> furnitureEntry) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    // Locked spots ignore the tap, unlocked ones lead to buying and the rest to choosing
    // furniture. A group owned through the houses is neither locked nor unlocked, so it goes
    // straight to the choices.
    if (!data || data->locked())
        return;
    if (data->unlocked()) {
        const Ref<FurnitureGroupConfig::Row> row = data->entry();
        if (row && ZGameTableTools::IsSpecialPriceType(*row))
            SelectUnlockedFurnitureGroupSpecial(furnitureGroupView);
        else
            SelectUnlockedFurnitureGroup(furnitureGroupView);
        return;
    }
    // One choice of styles at a time: the popup queue hands its window on screen the context of a new request, so a
    // spot tapped beside the window would have it show one spot's styles while its taps and confirm went to another.
    if (FindComponent<DecorationSelectView>())
        return;
    const bool firstSet = data->selectShowIdInvalid();
    // Has a counterpart that sends false in CancelDecorationSelect and in EndProtection(true); a
    // new way out of the choice window has to send it as well.
    GetEventComp()->Send(AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(true));
    SelectDecoratedFurnitureGroup(furnitureEntry, furnitureGroupView, firstSet);
    furnitureGroupView->ChangeState(ZFurnitureGroupView::States::Select);
}

void ZGameHomeLogic::SelectUnlockedFurnitureGroup(Handle<ZFurnitureGroupView> furnitureGroupView) {
    if (_mainDialog)
        _mainDialog->ShowDecorationBuyView(furnitureGroupView);
}

void ZGameHomeLogic::SelectUnlockedFurnitureGroupSpecial(Handle<ZFurnitureGroupView> furnitureGroupView) {
    (void)furnitureGroupView;
}

void ZGameHomeLogic::SelectDecoratedFurnitureGroup(Ref<FurnitureConfig::Row> furEntry,
                                                   Handle<ZFurnitureGroupView> furnitureGroupView, bool firstSet) {
    auto data = MakeRef<DecorationSelectData>();
    data->Entry = std::move(furEntry);
    data->FurGroupView = furnitureGroupView;
    data->FirstSet = firstSet;
    RequestPopup(static_cast<int32_t>(PopupType::Decoration_Select), data, true);
    // A fixed half second after the request, not a signal from the window itself.
    BehaviourExt::Delay(*this, kSelectOpenedDelay,
                        {this, [this] { GetEventComp()->Send<MainDecorationSelectOpened>(); }});
}

// Buying a group

void ZGameHomeLogic::TryBuyFurnitureGroup(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    if (!data)
        return;
    // The spot is deselected whether the purchase was confirmed or not, so this comes before the
    // test.
    furnitureGroupView->SetSelected(false);
    const Ref<FurnitureGroupConfig::Row> row = data->entry();
    if (!confirmed || !row)
        return;
    const ItemType currency = GroupCurrency(*row);
    const int32_t price = row->PriceNum;
    // Switched on before the payment and kept through the coin flight. An unpaid purchase releases
    // it just below, a paid one when the flight of OnGroupPaid ends.
    GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(true));
    // Read before paying because it also steers the payment event: with adverts left, the popup
    // for a lack of currency is held back and the advert offer opens in its place. Without any
    // left, the payment shows its own popup.
    const bool advertsLeft = AdvertBuysLeft();
    // Filled by reference while Send runs. If nobody answers it stays false, so the group is not
    // handed over without a confirmed payment.
    bool paid = false;
    GetEventComp()->Send(UserCheckAndCostItem::Create(currency, price, {this, [&paid](bool ok) { paid = ok; }},
                                                      "furniture_group", !advertsLeft));
    if (!paid) {
        GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(false));
        if (advertsLeft)
            RequestPopup(static_cast<int32_t>(PopupType::ADBuyFurnitrue), furnitureGroupView, false);
        return;
    }
    OnGroupPaid(furnitureGroupView, static_cast<int32_t>(currency), price);
}

void ZGameHomeLogic::OnGroupPaid(Handle<ZFurnitureGroupView> furnitureGroupView, int32_t currency, int32_t price) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    // Decorated before the coins fly: a flight with no counter to leave ends inside the send, and what it ends with
    // shows the group's choices.
    data->decorate();
    // The mask holds taps until the flight's callback takes it down, so the spot cannot be tapped
    // again while the coins are in the air.
    SetMaskVisible(true);
    GetEventComp()->Send(FlyUserResourceAnim::Create(currency, furnitureGroupView->GetIconScreenPos(), price,
                                                     {this,
                                                      [this, furnitureGroupView] {
                                                          SetMaskVisible(false);
                                                          // The room may have been left during the flight. The
                                                          // group is already decorated in the record, so the
                                                          // protection is the one thing left to end; no choice
                                                          // window was opened, and false leaves the dialog's
                                                          // layout alone.
                                                          if (!furnitureGroupView) {
                                                              EndProtection(false);
                                                              return;
                                                          }
                                                          furnitureGroupView->UpdateUI();
                                                          // The group reads as decorated by now, so this leads
                                                          // to the choice window and not back to the buy view.
                                                          SelectFurnitureGroup(furnitureGroupView, nullptr);
                                                          GetEventComp()->Send(
                                                              ZGH_ProtectMainDialogFromInterrupting::Create(false));
                                                      }},
                                                     true));
    Log::Info(fmt::format("show decoration select dialog: {0}", PositionOf(data)));
    PlaySoundNamed(*GetEventComp(), "ui_furniture_group_buy");
    TAUtil::Track("furniture_gain", Json{{"floor_id", data->roomData() ? data->roomData()->id() : 0},
                                         {"slot_id", data->id()},
                                         {"reward_type", "coin"}});
}

void ZGameHomeLogic::AdsBuyFurnitureGroup(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    if (!data)
        return;
    furnitureGroupView->SetSelected(false);
    if (!confirmed)
        return;
    // There is nothing to charge and no coins to fly on this path, so the group is decorated and
    // its choices open within the same call.
    data->decorate();
    furnitureGroupView->UpdateUI();
    SelectFurnitureGroup(furnitureGroupView, nullptr);
    GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(false));
    PlaySoundNamed(*GetEventComp(), "ui_furniture_group_buy");
}

// Confirming or cancelling a choice

void ZGameHomeLogic::FinishDecorationSelect(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView,
                                            int32_t selectShowId, Handle<DecorationSelectView> panel,
                                            Ref<Common::Item> progressReward, int32_t letterId) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    if (!data)
        return;
    if (!confirmed) {
        CancelDecorationSelect(furnitureGroupView, panel);
        return;
    }
    // Released again by ApplyChoice for an owned or paid choice, and by OnChoiceAnswered for an
    // unpaid one.
    GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(true));
    // An owned choice is applied at once and free of charge. Ownership through the houses counts
    // too, so a piece gained elsewhere is not paid for here.
    if (data->hasOwnedSelectShowId(selectShowId)) {
        ClosePanel(furnitureGroupView, panel);
        ApplyChoice(furnitureGroupView, selectShowId, progressReward, letterId);
        return;
    }
    const Ref<FurnitureGroupConfig::Row> row = data->entry();
    // Works as in TryBuyFurnitureGroup: the answer must come during Send. There is no advert offer
    // for a single choice, so the payment's own popup is always asked for.
    bool paid = false;
    GetEventComp()->Send(UserCheckAndCostItem::Create(ChoiceCurrency(*row, selectShowId),
                                                      ChoicePrice(*row, selectShowId),
                                                      {this, [&paid](bool ok) { paid = ok; }}, "furniture", true));
    OnChoiceAnswered(paid, furnitureGroupView, selectShowId, panel, progressReward, letterId);
}

// An unpaid choice ends like a cancelled one: the panel closes, the stored furniture returns and the room's markers
// come back, so that nothing unpaid stays on show.
void ZGameHomeLogic::OnChoiceAnswered(bool paid, Handle<ZFurnitureGroupView> furnitureGroupView, int32_t selectShowId,
                                      Handle<DecorationSelectView> panel, Ref<Common::Item> progressReward,
                                      int32_t letterId) {
    if (!paid) {
        GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(false));
        CancelDecorationSelect(furnitureGroupView, panel);
        return;
    }
    const Ref<FurnitureGroupConfig::Row> row = GroupOf(furnitureGroupView)->entry();
    // Raised so that nothing can be tapped between paying and applying. The paid selectShowId
    // travels in the callback, so what is applied is what was charged, whatever the panel shows by
    // then.
    SetMaskVisible(true);
    GetEventComp()->Send(
        FlyUserResourceAnim::Create(static_cast<int32_t>(ChoiceCurrency(*row, selectShowId)),
                                    furnitureGroupView->GetIconScreenPos(), ChoicePrice(*row, selectShowId),
                                    {this,
                                     [this, furnitureGroupView, selectShowId, panel, progressReward, letterId] {
                                         SetMaskVisible(false);
                                         // The panel stays open during the flight and closes
                                         // before the choice is applied, the same order as for an
                                         // owned choice.
                                         ClosePanel(furnitureGroupView, panel);
                                         ApplyChoice(furnitureGroupView, selectShowId, progressReward, letterId);
                                     }},
                                    true));
}

void ZGameHomeLogic::CancelDecorationSelect(Handle<ZFurnitureGroupView> furnitureGroupView,
                                            Handle<DecorationSelectView> panel) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    // A difference of 0 and the false below take back what the open choice window had announced to
    // the main dialog.
    GetEventComp()->Send(BeautyChangedDueToFurnitureGroupSelection::Create(0));
    GetEventComp()->Send(AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(false));
    // Asked before the panel closes, while it still knows its choice. With choice 1 stored and 3
    // previewed, the view is redrawn from the record; without a panel the two are equal and
    // nothing is redrawn.
    const int32_t previewed = panel ? panel->CurrentSelectShowId() : data->selectShowId();
    ClosePanel(furnitureGroupView, panel);
    if (furnitureGroupView && previewed != data->selectShowId())
        furnitureGroupView->UpdateDecoratedFurniture(nullptr);
}

void ZGameHomeLogic::ClosePanel(Handle<ZFurnitureGroupView> furnitureGroupView, Handle<DecorationSelectView> panel) {
    if (furnitureGroupView)
        furnitureGroupView->SetSelected(false);
    if (panel)
        panel->Close();
}

Ref<Data::LetterData::Letter> ZGameHomeLogic::RewardLetter(int32_t letterId) const {
    // Compares the id inside the letter, not the key it is stored under. No match gives null,
    // which ApplyChoice passes on in its event.
    for (const auto& [id, letter] : ZLiveSections::Current().letter->rewardLetters())
        if (letter && letter->letterId == letterId)
            return letter;
    return nullptr;
}

// The last step for a choice that is owned or paid. Each way out ends the protection: at once when
// the view is gone, the choice is unchanged or no beauty is gained, and after the beauty flight
// otherwise.
void ZGameHomeLogic::ApplyChoice(Handle<ZFurnitureGroupView> furnitureGroupView, int32_t selectShowId,
                                 Ref<Common::Item> progressReward, int32_t letterId) {
    const Ref<ZFurnitureGroupData> data = GroupOf(furnitureGroupView);
    if (!data) {
        EndProtection(true);
        return;
    }
    const Handle<ZGameEventComponent> events = GetEventComp();
    // Confirming the stored choice changes nothing, so no story, beauty or furniture event is
    // sent; the player just hears the confirmation.
    if (selectShowId == data->selectShowId()) {
        EndProtection(true);
        PlaySoundNamed(*events, "ui_3ok");
        return;
    }
    // Both rows are fetched before decorateWith moves the stored choice; read later, previous
    // would be the same furniture as current.
    const Ref<FurnitureConfig::Row> previous = data->getDecoratedFurnitureEntry(data->selectShowId());
    const Ref<FurnitureConfig::Row> current = data->getDecoratedFurnitureEntry(selectShowId);
    const Ref<Config::StoryConfig::Row> story =
        ZGameTableTools::GetStoryByTriggerTypeAndPara(kFurnitureStoryTrigger, std::to_string(data->id()));
    // A story that was already passed counts as none.
    const bool hasStory = story && !ZGameRuntime::UserData()->IsStoryPassed(story->Id);
    const bool firstChoice = data->selectShowIdInvalid();
    if (firstChoice) {
        const ZRoomData* room = data->roomData();
        // The reward serves as a condition here and is not sent along; the letter is found by
        // letterId. Progress is read before decorateWith, so the choice that completes the room
        // still sends its letter.
        if (progressReward && room && room->DecorateProgress() < 1.0f)
            events->Send(
                Home::Windows::Backpack::FurnitureFirstSetSendLetter::Create(RewardLetter(letterId), hasStory, story));
        events->Send(ZGH_FirstFurnitureSetInFurnitureGroup::Create(current));
    }
    // Has to be worked out before decorateWith, which marks the choice as valid and owned;
    // afterwards this would be false for each choice.
    const bool newOrFirst = firstChoice || !data->hasOwnedSelectShowId(selectShowId);
    data->decorateWith(selectShowId);
    furnitureGroupView->UpdateDecoratedFurniture(nullptr);
    const int32_t delta = data->beautyValueDelta();
    // Beauty is paid out for a gain on a first or newly owned choice. A new piece of 50 after one
    // of 20 adds 30; switching back and forth between owned pieces adds nothing, so the gain
    // cannot be collected twice.
    if (delta > 0 && newOrFirst) {
        events->Send(
            UserAddItemWithAnim::Create(ItemType::beauty, delta, "select", furnitureGroupView->GetIconScreenPos()));
        // The protection outlasts the flight of the beauty points by ending 1.5 seconds later, not
        // at once.
        BehaviourExt::Delay(*this, kBeautyFlightSeconds, {this, [this] { EndProtection(true); }});
    } else {
        EndProtection(true);
    }
    // Read after decorateWith, so the event carries the room's beauty with the new choice in
    // place; a group without a room reports 0.
    const int32_t roomBeauty = data->roomData() ? data->roomData()->beautyValue() : 0;
    events->Send(ZGH_ChangeFurniture::Create(previous, current, roomBeauty));
    PlaySoundNamed(*events, "ui_3ok");
}

// closePanelUi is true where the choice window had been open, because the main dialog's layout
// then has to be put back as well.
void ZGameHomeLogic::EndProtection(bool closePanelUi) {
    GetEventComp()->Send(ZGH_ProtectMainDialogFromInterrupting::Create(false));
    if (closePanelUi)
        GetEventComp()->Send(AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(false));
}

void ZGameHomeLogic::EnterHomeAndOpenFurniturePanel(int32_t itemId) {
    const Ref<FurnitureConfig::Row> furniture = ZGameTableTools::GetFurnitureEntryFromItemId(itemId);
    const Ref<FurnitureGroupConfig::Row> group =
        furniture ? ZGameTableTools::FindGroupForFurniture(furniture->Id) : nullptr;
    const Ref<Config::RoomConfig::Row> room =
        group ? Config::Table<Config::RoomConfig>::FindBy_Id(group->RoomId) : nullptr;
    const Ref<ZOwnedHousesData> houses = GetOwnedHousesData();
    // The chain runs from item to furniture, to its group, to the room, and a gap at any step
    // leaves room null. This one test therefore also vouches for group and furniture below.
    if (!room || !houses)
        return;
    // EnterHome takes the current room from the same houses, so the room has to be set first.
    houses->setCurrentRoom(room);
    // The spot's view does not exist until the room is loaded, so its position name is kept to
    // find it in the new room view.
    const std::string position = group->PositionParam;
    EnterHome({this,
               [this, position, furniture](Handle<ZRoomView> roomView) {
                   const Handle<ZFurnitureGroupView> view = roomView ? roomView->GetGroupView(position) : nullptr;
                   if (!view)
                       return;
                   // Goes through Delay because the entry is still under way when this callback
                   // runs: EnterRoomChecked calls onFinished after it.
                   BehaviourExt::Delay(*this, 0,
                                       {this, [this, view, furniture] { SelectFurnitureGroup(view, furniture); }});
               }},
              false, false, nullptr, nullptr, ToHomeType::None);
}

void ZGameHomeLogic::showNameSettingPanle() {
    RequestPopup(static_cast<int32_t>(PopupType::NameSetting), {}, false);
}

void ZGameHomeLogic::OnStoryEnd(std::string storyId) {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const Handle<ZGameEventComponent> events = GetEventComp();
    // The first room's two stories share the prefix but are left out by name, so "new_room_2"
    // opens the blueprint and "new_room_1" does not. The tests in this method stand on their own,
    // so their order does not decide which one applies.
    if (storyId.starts_with("new_room_") && storyId != "new_room_1" && storyId != "new_room_1_2")
        RequestPopup(static_cast<int32_t>(PopupType::BluePrint), {}, false);
    // A profile without userBase counts as not yet named, so the name window is offered.
    const bool nameChanged = userData->GetData()->userBase && userData->GetData()->userBase->FirstNameChange;
    if (storyId == "new_room_1" && !nameChanged) {
        showNameSettingPanle();
        events->Send(NewUserFunnel::Create("tutorial_1"));
    }
    if (storyId == "new_room_1_2")
        events->Send(FteTriggerNextOne::Create("intro_first_sofa_buy_trigger"));
    // The same conditions under which OnGameToHome forces this story. They are tested again
    // because the level or the seen mark may have changed before the story ended.
    const bool blueprintSeen = userData->GetData()->userInfo && userData->GetData()->userInfo->FirstEnterBluePrint;
    if (storyId == "new_blueprint_1" && userData->GetLevel() == kBlueprintLevel && !blueprintSeen)
        BehaviourExt::Delay(*this, kBlueprintDelay, {this, [this] {
                                                         RequestPopup(static_cast<int32_t>(PopupType::BluePrint), {},
                                                                      false);
                                                         GetEventComp()->Send(NewUserFunnel::Create("tutorial_12"));
                                                     }});
    if (storyId == "new_blueprint_2")
        events->Send(FteTriggerNextOne::Create("intro_first_wall_buy"));
}

// Windows and the mask

void ZGameHomeLogic::RequestPopup(int32_t popupType, std::any context, bool noMaskColor, bool atHead, bool inRoomOnly) {
    const auto type = static_cast<PopupType>(popupType);
    // Without a connected popup queue the request is logged and dropped; it is not kept for later.
    if (!ShowPopupSignal) {
        Log::Warning(fmt::format("No popup queue to open {0}", EnumName(type)));
        return;
    }
    // Requests from here share the critical priority, so their order comes from atHead alone: the
    // settings window goes to the head, the others to the tail. inRoomOnly narrows the window to
    // the Room state.
    ShowPopupSignal->Dispatch(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical,
                                                     atHead ? PopupAction::Head : PopupAction::Tail, noMaskColor,
                                                     inRoomOnly ? GameState::Room : GameState::All));
}

// The mask is raised as a masked window's (a mask without its colour is one taken down) and then made clear, so that
// it holds every tap while the coins fly and the room stays in sight; taken down, it gets its usual colour back.
void ZGameHomeLogic::SetMaskVisible(bool visible) {
    if (maskSignal)
        maskSignal->Dispatch(visible, false);
    if (maskColorSignal)
        maskColorSignal->Dispatch(Color::Clear(), !visible);
}

// Hands out the live hint and not a snapshot, so a holder sees later changes to it.
auto ZGameHomeLogic::GetNewRoomHint() const -> const Ref<NewRoomHint>& {
    return _newRoomHint;
}

bool ZGameHomeLogic::IsInPhotoMode() const {
    return m_inPhotoMode;
}
