/*
 * Translates game events and direct calls into SorvellBI reports, adding the current room and the
 * player's level where the caller does not give them. A purchase spans several calls:
 * PURCHASE_CLICK stores the reason and the balance in the shared Memory, and the later failure or
 * server-check event reads them back, so the click must come first. Coin and gem changes arrive
 * through listeners on the user data and are reported as delivered or consumed by their sign.
 */
#include "analytics/ZSorvellLogic.h"

#include "analytics/SorvellBI.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/Analytics.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/SideFeatures.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Store.h"
#include "tables/ZStrategyConfig.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Returns the user only when its data is loaded, so callers can dereference GetData() after a
// single null check.
Ref<ZUserData> Player() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData : Ref<ZUserData>();
}

// Reports take text, so a player who is not loaded is sent as "0".
std::string PlayerLevel() {
    const Ref<ZUserData> userData = Player();
    return std::to_string(userData ? userData->GetLevel() : 0);
}

// The bare number without a currency sign: 4.99 becomes "4.99".
std::string Price(const Config::IapStoreConfig::Row& row) {
    return fmt::format("{}", row.PurchaseDollar);
}

} // namespace

// One Memory for the whole program, which lets the static report functions and the event handlers
// share the reason and balance of the purchase in progress.
ZSorvellLogic::Memory& ZSorvellLogic::State() {
    return Service<Memory>();
}

// Follows the saved house index and then the room index. Both are checked against their lists and
// for empty entries, so an index of 1 with a single house gives 0 instead of reading past the end.
// 0 stands for no room in the reports.
int32_t ZSorvellLogic::CurrentRoomId() {
    const Ref<ZUserData> userData = Player();
    if (!userData || !userData->GetData()->ownedHouses)
        return 0;
    const auto& houses = *userData->GetData()->ownedHouses;
    if (houses.houseIndex < 0 || houses.houseIndex >= static_cast<int32_t>(houses.houses.size()) ||
        !houses.houses[houses.houseIndex])
        return 0;
    const auto& house = *houses.houses[houses.houseIndex];
    if (house.roomIndex < 0 || house.roomIndex >= static_cast<int32_t>(house.rooms.size()) ||
        !house.rooms[house.roomIndex])
        return 0;
    return house.rooms[house.roomIndex]->roomId;
}

void ZSorvellLogic::APP_OPEN() {
    SorvellBI::APP_OPEN();
}

void ZSorvellLogic::APP_FIRST_OPEN() {
    SorvellBI::APP_FIRST_OPEN();
}

// Reports the shop as a whole, so item and price are empty; room and level come from the caller,
// unlike in PURCHASE_EXPOSURE, which looks them up itself.
void ZSorvellLogic::PURCHASE_EXPOSURE_SHOP(const std::string& reason, const std::string& roomId,
                                           const std::string& level) {
    SorvellBI::PURCHASE_EXPOSURE(reason, "", "", roomId, level, false);
}

void ZSorvellLogic::PURCHASE_EXPOSURE(const std::string& reason, const std::string& itemId, const std::string& price) {
    SorvellBI::PURCHASE_EXPOSURE(reason, itemId, price, std::to_string(CurrentRoomId()), PlayerLevel(), false);
}

void ZSorvellLogic::FURNITURE_DECOR(int32_t furnitureId) {
    SorvellBI::ROOM_DECOR(std::to_string(CurrentRoomId()), std::to_string(furnitureId), PlayerLevel());
}

// Has to run before the store answers: the reason and the balance as they were at the click are
// kept for the failure and recharge reports, whose events carry neither.
void ZSorvellLogic::PURCHASE_CLICK(const std::string& itemPos, const std::string& itemId, const std::string& price,
                                   const std::string& count, const std::string& roomId, const std::string& level) {
    State().reason = itemPos;
    State().LastBalance = SorvellBI::GetCurBalance();
    SorvellBI::PURCHASE_CLICK(itemPos, itemId, price, count, roomId, level, false);
}

void ZSorvellLogic::Log(const std::string& s) {
    // Inside this class Log names this method, yet Log::Info still reaches the logger, because a
    // name before :: is looked up among types and namespaces only.
    if (State().logEnable)
        Log::Info("SorvellBI " + s);
}

void ZSorvellLogic::registerEvents() {
    ZLogicBase::registerEvents();
    // With an upload state of 0 no listener is registered, so changing the state later has no
    // effect on these events until registration runs again.
    if (SorvellBI::upState() == 0)
        return;
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ServerUserDataGot>({this, [] {
                                                       const Ref<ZUserData> userData = Player();
                                                       if (!userData)
                                                           return;
                                                       // The push token is brought into line in one
                                                       // direction or the other: an empty one is filled
                                                       // from the user data, while a present one overwrites
                                                       // the token stored there.
                                                       if (SorvellBI::PushToken().empty())
                                                           SorvellBI::PushToken() = userData->FBToken();
                                                       else
                                                           userData->FBToken(SorvellBI::PushToken());
                                                   }});
    events->Listen<GameEvents::IAP_PurchaseFailed>(
        {this, [](GameEvents::IAP_PurchaseFailed* event) {
             const Ref<Config::IapStoreConfig::Row> row = ConfigEx::GetIapEntryByIdentifier(event->productId);
             if (row) {
                 const std::string price = Price(*row);
                 // A cancel by the player is reported apart from other failures and carries the
                 // room instead of the click's reason.
                 if (event->reason == PurchaseFailureReason::UserCancelled)
                     SorvellBI::PURCHASE_CANCEL(event->productId, price, "1", std::to_string(CurrentRoomId()), false);
                 else
                     SorvellBI::PURCHASE_FAILED(event->productId, State().reason.value_or(""), price, false);
             }
             // Cleared even when the product is unknown, so this reason is not credited to a later
             // purchase. Readers use value_or(""), which gives the same text for a cleared and a
             // never set reason.
             State().reason = "";
         }});
    events->Listen<GameEvents::IAPServerCheckPass>(
        {this, [](GameEvents::IAPServerCheckPass* event) {
             const Ref<Config::IapStoreConfig::Row> row = ConfigEx::GetIapEntryByIdentifier(event->productId);
             const Ref<ZUserData> userData = Player();
             if (!row || !userData)
                 return;
             // The count sent is the recorded one plus this purchase: 2 recorded gives "3", and a
             // player without purchase data gives "1".
             const int bought = userData->iapData ? userData->iapData->GetProductBuyCount(row->Id) : 0;
             SorvellBI::RECHARGE(event->productId + event->tranId, event->tranId, std::to_string(row->Id),
                                 State().reason.value_or(""), Price(*row), std::to_string(bought + 1), "1",
                                 State().LastBalance, std::to_string(CurrentRoomId()), PlayerLevel(), false);
         }});
    events->Listen<GameEvents::Tile::TilePlayLevel>(
        {this, [](GameEvents::Tile::TilePlayLevel* event) {
             ZSorvellLogic::Log(fmt::format("进入关卡{} ", event->levelId));
             const Ref<ZUserData> userData = Player();
             // Missing user or energy data counts as limited energy and is sent as "False".
             const bool unlimited = userData && userData->ZEnergyData && userData->ZEnergyData->hasUnlimitedEnergy();
             SorvellBI::LEVEL_ENTER(unlimited ? "True" : "False", std::to_string(CurrentRoomId()), "step",
                                    std::to_string(event->levelId), "", 0);
         }});
    events->Listen<GameEvents::AddMoveOrTime>({this, [] {}});
    events->Listen<GameEvents::EraseEndGame>({this, [] { ZSorvellLogic::Log("增加步骤"); }});
    events->Listen<GameEvents::NewUserFunnel>(
        {this, [](GameEvents::NewUserFunnel* event) { SorvellBI::NEW_USER_FUNNEL(event->step); }});
    events->Listen<GameEvents::WinStreakOpen>({this, [] { SorvellBI::WIN_STREAK_OPEN(); }});
    events->Listen<GameEvents::WinStreakLog>({this, [](GameEvents::WinStreakLog* event) {
                                                  SorvellBI::WIN_STREAK_LOG(event->result, event->start_mode_id);
                                              }});
    events->Listen<GameEvents::AddSteps>(
        {this, [](GameEvents::AddSteps* event) { SorvellBI::ADD_STEPS(event->type, event->start_mode_id); }});
    // Attached only if a user object exists at registration. Its data need not be loaded yet,
    // since the handlers test that through Player() on each change.
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData()) {
        userData->CoinChangedReasonEvent.AddListener({this, &ZSorvellLogic::OnCoinChanged});
        userData->GemChangedReasonEvent.AddListener({this, &ZSorvellLogic::OnGemChanged});
    }
}

// The sign of delta picks the report: 50 is sent as delivered "50", -50 as consumed "-50" with the
// minus kept. A zero change is dropped. The balance is read when the event arrives, and slot is
// passed on as the reason.
void ZSorvellLogic::OnCoinChanged(int64_t delta, std::string slot) {
    const Ref<ZUserData> userData = Player();
    if (delta == 0 || !userData)
        return;
    const int64_t coins = userData->GetCoins();
    Json balance = Json::object();
    balance["金币"] = coins;
    if (delta > 0) {
        Log(fmt::format(" 金币 发放: {} {} reason:{}", coins, delta, slot));
        SorvellBI::DELIVER("Coins", slot, std::to_string(delta), balance);
    } else {
        Log(fmt::format(" 金币 消耗: {} {} reason:{}", coins, delta, slot));
        SorvellBI::CONSUME("Coins", slot, std::to_string(delta), balance);
    }
}

// Works as OnCoinChanged does, with the gem balance under its own key; a change to the sign or
// zero handling belongs in both.
void ZSorvellLogic::OnGemChanged(int64_t delta, std::string slot) {
    const Ref<ZUserData> userData = Player();
    if (delta == 0 || !userData)
        return;
    const int64_t gems = userData->GetGems();
    Json balance = Json::object();
    balance["钻石"] = gems;
    if (delta > 0) {
        Log(fmt::format(" 钻石 发放: {} {} reason:{}", gems, delta, slot));
        SorvellBI::DELIVER("Gems", slot, std::to_string(delta), balance);
    } else {
        Log(fmt::format(" 钻石 消耗: {} {} reason:{}", gems, delta, slot));
        SorvellBI::CONSUME("Gems", slot, std::to_string(delta), balance);
    }
}
