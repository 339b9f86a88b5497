#pragma once

#include "app/runtime/ZLogicBase.h"
#include "home/NewRoomHint.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "schema/records/Common.h"
#include "schema/records/Daily.h"
#include "schema/tables/Home.h"

#include <any>
#include <cstdint>
#include <string>

class DecorationSelectView;
class ChangeMaskColorSignal;
class ChangeMaskVisibleSignal;
class SceneObject;
class ShowPopupSignal;
class ZFurnitureGroupView;
class ZOwnedHousesData;
class ZRoomData;
class ZRoomView;
class ZViewDialogMain;

enum class ToHomeType;

namespace GameEvents {
class AdsBuyFurnitureGroup;
class FinishDecorationSelect;
class GameToHome;
class ToHomeFinished;
class TryBuyFurnitureGroup;
} // namespace GameEvents

// The home-makeover side of the game: enters the home after loading, after a level and on the home's requests,
// answers the home's queries, keeps the new-room hint, and runs the buying and choosing of furniture as chains of
// spend, flight and change, each bracketed by the home screen's protection.
class ZGameHomeLogic : public ZLogicBase {
public:
    // The new-room hint of the home screen and the room list.
    using NewRoomHint = ::NewRoomHint;

    static constexpr const char* kMainDialog = "Main_Dialog";
    static constexpr int32_t NUMBER_OF_SELECT_SHOW_IDS = 4;

    void registerEvents() override;

    // The shown home
    Ref<ZOwnedHousesData> GetOwnedHousesData() const;
    Ref<ZRoomData> GetRoomData() const;
    Handle<ZViewDialogMain> GetMainDialog() const;
    const Ref<NewRoomHint>& GetNewRoomHint() const;
    bool IsInPhotoMode() const;

    // Entering
    void EnterHome(Callback<void(Handle<ZRoomView>)> callBack, bool showWaiting, bool showFade, Action onCovered,
                   Action onFinished, ToHomeType type);
    void LoadEnterRoom(Ref<ZRoomData> roomData, ToHomeType homeType, Callback<void(Handle<ZRoomView>)> callBack);
    void EnterFriendHome(Json friendInfo);
    void OnMainDialogDestroyed();
    void ShowDecorationProgress(Action callBack, Vec3 buyIconPosition, bool hasStory);

    // Furniture
    void SelectFurnitureGroup(Handle<ZFurnitureGroupView> furnitureGroupView,
                              Ref<Config::FurnitureConfig::Row> furnitureEntry);
    void SelectUnlockedFurnitureGroup(Handle<ZFurnitureGroupView> furnitureGroupView);
    void SelectUnlockedFurnitureGroupSpecial(Handle<ZFurnitureGroupView> furnitureGroupView);
    void SelectDecoratedFurnitureGroup(Ref<Config::FurnitureConfig::Row> furEntry,
                                       Handle<ZFurnitureGroupView> furnitureGroupView, bool firstSet);
    void TryBuyFurnitureGroup(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView);
    void AdsBuyFurnitureGroup(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView);
    void FinishDecorationSelect(bool confirmed, Handle<ZFurnitureGroupView> furnitureGroupView, int32_t selectShowId,
                                Handle<DecorationSelectView> panel, Ref<Common::Item> progressReward, int32_t letterId);
    void EnterHomeAndOpenFurniturePanel(int32_t itemId);
    void showNameSettingPanle();
    void OnStoryEnd(std::string storyId);
    // A purchase of one of the daily deal's products counts as the deal bought.
    void OnPurchaseFinished(int32_t configId);

    // Where the home's windows are requested, and the input mask shown while coins fly; set by the runtime from the
    // game context.
    Ref<::ShowPopupSignal> ShowPopupSignal;
    Ref<ChangeMaskVisibleSignal> maskSignal;
    Ref<ChangeMaskColorSignal> maskColorSignal;

protected:
    void OnCreated() override;

private:
    void OnGameToHome(GameEvents::GameToHome* event);
    void OnToHomeFinished(GameEvents::ToHomeFinished* event);
    void EnterRoomChecked(Ref<ZRoomData> roomData, ToHomeType type, Callback<void(Handle<ZRoomView>)> callBack,
                          Action onFinished);
    void OnGroupPaid(Handle<ZFurnitureGroupView> furnitureGroupView, int32_t currency, int32_t price);
    void OnChoiceAnswered(bool paid, Handle<ZFurnitureGroupView> furnitureGroupView, int32_t selectShowId,
                          Handle<DecorationSelectView> panel, Ref<Common::Item> progressReward, int32_t letterId);
    void CancelDecorationSelect(Handle<ZFurnitureGroupView> furnitureGroupView, Handle<DecorationSelectView> panel);
    void ClosePanel(Handle<ZFurnitureGroupView> furnitureGroupView, Handle<DecorationSelectView> panel);
    // The player's waiting reward letter of that id, or none.
    Ref<Data::LetterData::Letter> RewardLetter(int32_t letterId) const;
    void ApplyChoice(Handle<ZFurnitureGroupView> furnitureGroupView, int32_t selectShowId,
                     Ref<Common::Item> progressReward, int32_t letterId);
    void EndProtection(bool closePanelUi);
    void RequestPopup(int32_t popupType, std::any context, bool noMaskColor, bool atHead = false,
                      bool inRoomOnly = false);
    void SetMaskVisible(bool visible);

    Ref<NewRoomHint> _newRoomHint = MakeRef<NewRoomHint>();
    bool _isOwnHome = true;
    Ref<ZOwnedHousesData> _friendsOwnedHouseData;
    Handle<ZViewDialogMain> _mainDialog;
    bool m_inPhotoMode = false;
    // Buy panels kept apart from the home screen, parked when it goes; nothing fills them yet.
    Handle<SceneObject> _decorationBuyPanel;
    Handle<SceneObject> _decorationBuyPanelSpecial;
};
