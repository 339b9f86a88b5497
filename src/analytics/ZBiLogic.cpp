/*
 * Turns game events into analytics records. registerEvents subscribes the handlers and restores
 * the beginner counter and the known Facebook ids from Settings; a handler then checks its input,
 * takes a fresh common map from basicBiInfo, adds its own keys and hands the map to Log, which
 * passes it to ZTrackingManager. Purchases, and the start and end of a level, build their maps
 * without the common part. The level settlement and coin gain reports set the level keys again
 * through the adjust helpers. Input that cannot be resolved, such as an unknown product or
 * furniture id, ends the handler without a record.
 */
#include "analytics/ZBiLogic.h"

#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/performance/BuildSettings.h"
#include "core/time/ZTimeUtils.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Home.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "events/Social.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Home.h"
#include "schema/tables/Store.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZStrategyConfig.h"
#include "tables/ZTableManager.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Null unless both the player object and its document exist. Handlers answer the null case by
// sending 0 or leaving a key out, so a report can still go out before the player is loaded.
Ref<ZUserData> Player() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData : Ref<ZUserData>();
}

std::string NewLogId() {
    // Two 64-bit draws make 32 hex digits, cut 8-4-4-4-12 like a UUID. The zero padding matters:
    // the substr offsets count on 16 digits from each half. With high 1 and low 2 the result is
    // 00000000-0000-0001-0000-000000000002.
    const uint64_t high = Random::Bits();
    const uint64_t low = Random::Bits();
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// An item map as a JSON object of texts, in map order.
std::string RewardObject(const OrderedMap<int32_t, int32_t>& items) {
    // Counts become texts as well as ids: item 2 with count 50 gives {"2":"50"}. An empty map
    // gives {} and not an empty text.
    Json object = Json::object();
    for (const auto& [id, count] : items)
        object[std::to_string(id)] = std::to_string(count);
    return object.dump();
}

// "1_100;11_2;"
std::string RewardList(const OrderedMap<int32_t, int32_t>& items) {
    // Each pair ends in a semicolon, the last one included, and an empty map gives an empty text.
    std::string text;
    for (const auto& [id, count] : items)
        text += fmt::format("{}_{};", id, count);
    return text;
}

} // namespace

const std::map<std::string, std::string>& ZBiLogic::FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE() {
    // Built on the first call and kept for the whole run, so the reference and iterators into it
    // stay valid. It translates only the ids listed: both share reports send an id that is not
    // here unchanged.
    static const std::map<std::string, std::string> map = {
        {"settings", SHARE_TYPE_SETTINGS},
        {"m3_win_constant", SHARE_TYPE_M3_WIN_CONSTANT},
        {"m3_win_challenge_times", SHARE_TYPE_M3_WIN_CHALLENGE_TIMES},
        {"m3_win_few_steps", SHARE_TYPE_M3_WIN_FEW_STEPS},
        {"m3_win_cost_gems", SHARE_TYPE_M3_WIN_COST_GEMS},
        {"get_furniture_1", SHARE_TYPE_GET_FURNITURE},
        {"get_group_furniture_1", SHARE_TYPE_GET_FURNITURE_GROUP},
        {"room_photo_share", SHARE_TYPE_PHOTO}};
    return map;
}

const std::vector<std::string>& ZBiLogic::ANALYTICS_USELESS_PARAMS() {
    // Spelling ties this list to basicBiInfo: platform, clientId, logId, device and
    // deviceOsVersion are keys set there, so renaming one of them means changing both places.
    static const std::vector<std::string> names = {
        "deviceOsVersion", "mnc",          "clientId",        "device",  "idfv",     "idfs",   "gps_adid",
        "android_id",      "game_version", "logId",           "mcc",     "platform", "nation", "device_id",
        "deploy_platform", "client_time",  "client_utc_time", "language"};
    return names;
}

// Built anew for each report, since the log id and the server time belong to a single record;
// reusing one map for two reports would give both the same id. Without a player, clientId, level
// and fixedLevel are absent, not zero.
TrackingParams ZBiLogic::basicBiInfo() {
    ZPlatformUtils* device = ZPlatformUtils::Instance();
    const Ref<ZUserData> userData = Player();
    TrackingParams map;
    map.Set("platform", device->GetPlatform());
    map.Set("version", std::string("9"));
    if (userData)
        map.Set("clientId", userData->GetClientId());
    // Month comes before day and the clock has twelve hours: 5 March 2024 at 14:07:09 is written
    // 3/5/2024 2:07:09 PM.
    map.Set("serverTIme", ZTimeUtils::GetServerUTCTime().ToString("M/d/yyyy h:mm:ss tt"));
    map.Set("logId", NewLogId());
    map.Set("device", device->GetDeviceName());
    map.Set("memory", device->GetTotalMemory());
    map.Set("deviceOsVersion", device->GetPlatformVersion());
    map.Set("buildEnv", BuildSettings::Current()->buildEnv());
    if (userData) {
        // Both keys start with the same value, as text. They part only when a handler calls one of
        // the adjust helpers, which set the key again with a number.
        map.Set("level", std::to_string(userData->GetLevel()));
        map.Set("fixedLevel", std::to_string(userData->GetLevel()));
    }
    return map;
}

std::map<std::string, std::string> ZBiLogic::basicAdBiInfo() {
    std::map<std::string, std::string> copy;
    // The loop may run over a member of a temporary because entries is a data member, which keeps
    // the whole returned map alive until the loop ends. Behind an accessor returning a reference,
    // the map would, before C++23, be gone before the first step.
    for (const auto& [key, value] : basicBiInfo().entries)
        if (!std::holds_alternative<std::monostate>(value))
            copy[key] = TrackingText(value);
    return copy;
}

// The way out for every report here except logPurchase. The map is taken by value and moved into
// shared ownership, so a caller that passes std::move(map) must not read its map afterwards.
void ZBiLogic::Log(const std::string& name, TrackingParams map) {
    ZTrackingManager::LogEvent(name, 0, std::make_shared<TrackingParams>(std::move(map)));
}

void ZBiLogic::sendGdprProvisionBi(const std::string& name) {
    TrackingParams map = basicBiInfo();
    map.Set("name", name);
    map.Set("ver", GDPR_VERSION);
    Log("gdpr_provision", std::move(map));
}

void ZBiLogic::sendNotificationVisitBi(const std::string& pushId) {
    TrackingParams map = basicBiInfo();
    map.Set("push_id", pushId);
    Log("notification_visit", std::move(map));
}

// Price types outside 0 to 2 are reported as COST_TYPE_UNKNOWN, so a new type in the tables does
// not stop the record. The furniture reports also treat type 2 apart, sending a cost of 0.
std::string ZBiLogic::getCostType(int32_t priceType) {
    switch (priceType) {
    case 0: return COST_TYPE_COIN;
    case 1: return COST_TYPE_GEM;
    case 2: return COST_TYPE_STORY;
    default: return COST_TYPE_UNKNOWN;
    }
}

// Thins the level events to 66 levels: each one from 0 to 50, each fifth from 55 to 100, and five
// single ones. 50 passes, 51 does not, 55 does, 99 passes by the last line and 100 by the middle
// one; 399 and negative ids do not.
bool ZBiLogic::shouldLevelBeRecorded(int32_t levelId) {
    if (levelId >= 0 && levelId <= 50)
        return true;
    if (levelId >= 55 && levelId <= 100 && levelId % 5 == 0)
        return true;
    return levelId == 99 || levelId == 199 || levelId == 299 || levelId == 499 || levelId == 999;
}

// Sets the player's current level less one: level 21 is reported as 20. With no player loaded the
// value is -1, since the fallback 0 is reduced too.
void ZBiLogic::adjustLevelAfterLevelCompleted(TrackingParams& map) {
    const Ref<ZUserData> userData = Player();
    map.Set("level", (userData ? userData->GetLevel() : 0) - 1);
}

// Kept apart from the helper above because sendSettleLevelBi needs this one only for a won level.
void ZBiLogic::adjustFixedLevelAfterLevelCompleted(TrackingParams& map) {
    const Ref<ZUserData> userData = Player();
    map.Set("fixedLevel", (userData ? userData->GetLevel() : 0) - 1);
}

// Counts as well as reads: each call adds one and stores the new number at once, so a second call
// for the same showing would count it twice. registerEvents loads the stored count; with none
// stored, the first call returns 1.
int32_t ZBiLogic::getShowBeginnerTimes() {
    ++m_showBeginnerTimes;
    Service<Settings>().SetInt(KEY_LS_BEGINNER_TIMES, m_showBeginnerTimes);
    return m_showBeginnerTimes;
}

bool ZBiLogic::isNewFacebookId(const std::string& id) const {
    return std::find(m_facebookIds.begin(), m_facebookIds.end(), id) == m_facebookIds.end();
}

void ZBiLogic::addNewFacebookId(const std::string& id) {
    if (!isNewFacebookId(id))
        return;
    m_facebookIds.push_back(id);
    // The whole list is written each time, as a JSON array in one text setting, the form
    // registerEvents reads back.
    Service<Settings>().SetString(KEY_LS_FACEBOOK_IDS, Json(m_facebookIds).dump());
}

void ZBiLogic::sendFbFirstLoginBi(const std::string& facebookId, const std::string& slot) {
    if (!isNewFacebookId(facebookId))
        return;
    // Remembered before the report goes out, so a repeated login with this id returns above and
    // the report is made once per id for as long as the setting is kept.
    addNewFacebookId(facebookId);
    TrackingParams map = basicBiInfo();
    map.Set("slot", slot);
    Log("fb_first_login", std::move(map));
}

void ZBiLogic::sendShareSendBi(const std::string& shareEntryId) {
    const auto found = FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE().find(shareEntryId);
    TrackingParams map = basicBiInfo();
    map.Set("share_type", found == FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE().end() ? shareEntryId : found->second);
    Log("share_send", std::move(map));
}

void ZBiLogic::sendShareBackBi(const std::string& id, bool success) {
    if (!success)
        return;
    const auto found = FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE().find(id);
    TrackingParams map = basicBiInfo();
    map.Set("share_type", found == FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE().end() ? id : found->second);
    Log("share_back", std::move(map));
}

void ZBiLogic::sendSystemTapBi(const std::string& systemType) {
    TrackingParams map = basicBiInfo();
    map.Set("sys_type", systemType);
    Log("sys_tap", std::move(map));
}

// The handlers, one for each event listened to

void ZBiLogic::sendLoginBi() {
    const Ref<ZUserData> userData = Player();
    TrackingParams map = basicBiInfo();
    // Balances go out as texts, and as 0 when no player is loaded; the beauty below falls back to
    // 0 for a player without owned houses too.
    map.Set("coin", std::to_string(userData ? userData->GetCoins() : 0));
    map.Set("gem", std::to_string(userData ? userData->GetGems() : 0));
    const int32_t beauty = userData && userData->ownedHouses ? userData->ownedHouses->beautyValue() : 0;
    map.Set("allBeauty", std::to_string(beauty));
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    map.Set("notificationGame", std::string(settings && settings->notificationEnabled() ? "True" : "False"));
    Log("game_start", std::move(map));
}

void ZBiLogic::logPurchase(float dollar, std::string productId, std::string transactionId, std::string slot,
                           bool isSandbox) {
    // Starts from an empty map, not basicBiInfo, and goes to LogPurchase with the amount and
    // CURRENCY beside it. The iap record of sendIapBi comes from a separate event.
    auto map = std::make_shared<TrackingParams>();
    map->Set("productId", productId);
    map->Set("transactionId", transactionId);
    map->Set("slot", slot);
    map->Set("is_sandbox", isSandbox);
    ZTrackingManager::LogPurchase(dollar, CURRENCY, map);
}

void ZBiLogic::sendIapBi(std::string productId, std::string slot, float gemBefore, bool isSandbox) {
    // The store table decides: a product it does not know gives no record, and the price and
    // rewards sent are the table's, not the event's.
    const Ref<Config::IapStoreConfig::Row> row = ConfigEx::GetIapEntryByIdentifier(productId);
    if (!row)
        return;
    // Sums the product's rewards by item id. Rewards of 100 and 20 of item 2 and 3 of item 11 give
    // gem 120 and key 11 the value 3. Without item 2, gem is sent as 0, whereas the optional
    // leaves key 11 out when the product has no such item.
    int32_t gems = 0;
    std::optional<int32_t> booster;
    for (const auto& item : row->Reward) {
        if (item->ItemId == 2)
            gems += item->Num;
        // Several boosters in one product are reported as their sum.
        if (item->ItemId == 11)
            booster = booster.value_or(0) + item->Num;
    }
    TrackingParams map = basicBiInfo();
    map.Set("slot", slot);
    map.Set("productId", productId);
    map.Set("price", row->PurchaseDollar);
    map.Set("gem", gems);
    map.Set("gemBefore", gemBefore);
    map.Set("is_sandbox", isSandbox);
    if (booster)
        map.Set("11", *booster);
    Log("iap", std::move(map));
}

void ZBiLogic::sendIapStepBi(std::string step, std::string productId, std::string transactionId) {
    // Log:: finds the logger although this class has a method named Log, because a name before ::
    // is looked up among namespaces and types only.
    Log::Info(fmt::format("bi iap {0} {1} {2}", step, productId, transactionId));
    TrackingParams map = basicBiInfo();
    map.Set("step", step);
    map.Set("productId", productId);
    map.Set("transactionId", transactionId);
    Log("iap_step", std::move(map));
}

void ZBiLogic::sendBeginnerBi() {
    TrackingParams map = basicBiInfo();
    map.Set("times", getShowBeginnerTimes());
    Log("beginner", std::move(map));
}

void ZBiLogic::sendClaimGemBi(int64_t gemBefore, int32_t gemAward, std::string gainType) {
    TrackingParams map = basicBiInfo();
    // Gem records pair the change with gemBefore, coin records with coinAfter, so the two kinds
    // need different sums: 100 before with an award of 20 corresponds to 120 after.
    map.Set("gemBefore", gemBefore);
    map.Set("gemAward", gemAward);
    map.Set("gainType", gainType);
    Log("gem_gain", std::move(map));
}

void ZBiLogic::sendConsumeGemBi(int64_t gemBefore, int32_t cost, std::string costType) {
    TrackingParams map = basicBiInfo();
    map.Set("gemBefore", gemBefore);
    map.Set("cost", cost);
    map.Set("costType", costType);
    Log("gem_cost", std::move(map));
}

void ZBiLogic::sendClaimCoinBi(int64_t coinAfter, int32_t coinAward) {
    TrackingParams map = basicBiInfo();
    // Both level keys are moved back by one without a condition, and the reason is fixed, so this
    // report fits coins won by finishing a level and no other source.
    adjustLevelAfterLevelCompleted(map);
    adjustFixedLevelAfterLevelCompleted(map);
    map.Set("coinAfter", coinAfter);
    map.Set("coinAward", coinAward);
    map.Set("reason", std::string(REASON_LEVEL));
    Log("coin_gain", std::move(map));
}

void ZBiLogic::sendConsumeCoinBi(int64_t coinAfter, int32_t cost, std::string costType) {
    TrackingParams map = basicBiInfo();
    map.Set("coinAfter", coinAfter);
    map.Set("cost", cost);
    map.Set("costType", costType);
    Log("coin_cost", std::move(map));
}

void ZBiLogic::sendSettleLevelBi(bool success, int32_t playTime, int32_t coinAward, int32_t moveLeft,
                                 int32_t moveLeftAward, int64_t energyAfter, int64_t coinAfter, int32_t levelStartTime,
                                 std::string flag, bool easyMode) {
    TrackingParams map = basicBiInfo();
    // Has to follow basicBiInfo, which sets both keys itself. With the player at level 21, a win
    // sends 20 for both; a loss sends level 20 too, while fixedLevel keeps the 21 from
    // basicBiInfo.
    adjustLevelAfterLevelCompleted(map);
    if (success)
        adjustFixedLevelAfterLevelCompleted(map);
    map.Set("level_result", std::string(success ? RESULT_SUCCESS : RESULT_FAIL));
    map.Set("playTime", playTime);
    map.Set("coinAward", coinAward);
    map.Set("moveLeft", moveLeft);
    map.Set("moveLeftAward", moveLeftAward);
    map.Set("energyAfter", energyAfter);
    map.Set("coinAfter", coinAfter);
    map.Set("levelStartTime", levelStartTime);
    map.Set("flag", flag);
    map.Set("easyMode", easyMode);
    Log("play_level", std::move(map));
}

void ZBiLogic::sendBoosterUseBi(std::string flag, std::string itemType, int32_t beforeNum, int32_t afterNum) {
    TrackingParams map = basicBiInfo();
    map.Set("flag", flag);
    map.Set("itemType", itemType);
    map.Set("beforeNum", beforeNum);
    map.Set("afterNum", afterNum);
    Log("booster_use", std::move(map));
}

void ZBiLogic::sendStoryBi(std::string storyId, int32_t beauty, OrderedMap<int32_t, int32_t> items) {
    TrackingParams map = basicBiInfo();
    map.Set("storyId", storyId);
    map.Set("beauty", beauty);
    // Sent even when there are no items, then as {}; the chest reports leave such a key out.
    map.Set("storyReward", RewardObject(items));
    Log("story", std::move(map));
}

void ZBiLogic::sendFurnitureGroupBi(int32_t furnitureGroupId) {
    const Ref<Config::FurnitureGroupConfig::Row> row =
        ZTableManager::Instance().GetFurnitureGroupByID(furnitureGroupId);
    if (!row)
        return;
    TrackingParams map = basicBiInfo();
    map.Set("costType", getCostType(row->PriceType));
    // A story price (type 2) is reported as 0 whatever number the row holds: type 2 with 30 gives
    // 0, type 1 with 30 gives 30.
    map.Set("costNum", row->PriceType == 2 ? 0 : row->PriceNum);
    map.Set("furnitureGroupId", furnitureGroupId);
    Log("furniture_group", std::move(map));
}

void ZBiLogic::sendFurnitureBi(int32_t furnitureId) {
    if (!ZTableManager::Instance().GetFurnitureByID(furnitureId))
        return;
    // Filled in by GetFurnitureShowPriceInfo; when that returns false there is no price to report,
    // and the record is dropped instead of being sent with zeros.
    int32_t priceType = 0;
    int32_t priceNum = 0;
    if (!ZGameTableTools::GetFurnitureShowPriceInfo(furnitureId, priceType, priceNum))
        return;
    TrackingParams map = basicBiInfo();
    map.Set("costType", getCostType(priceType));
    map.Set("costNum", priceType == 2 ? 0 : priceNum);
    map.Set("furnitureId", furnitureId);
    Log("buy_furniture", std::move(map));
}

void ZBiLogic::sendChangeFurnitureBi(Ref<Config::FurnitureConfig::Row> previousFurnitureEntry,
                                     Ref<Config::FurnitureConfig::Row> currentFurnitureEntry,
                                     int32_t currentRoomBeauty) {
    if (!currentFurnitureEntry)
        return;
    // The room's beauty already includes the new piece, so the old value is worked back. At 120
    // now, with a new piece worth 30 and an old one worth 10, beforeBeauty is 120 - 30 + 10 = 100.
    // With no previous piece, 0 is added and the result is 90.
    const int32_t previous = previousFurnitureEntry ? previousFurnitureEntry->Beauty : 0;
    TrackingParams map = basicBiInfo();
    map.Set("furnitureId", currentFurnitureEntry->Id);
    map.Set("beforeBeauty", currentRoomBeauty - currentFurnitureEntry->Beauty + previous);
    map.Set("afterBeauty", currentRoomBeauty);
    Log("change_furniture", std::move(map));
}

void ZBiLogic::sendRoomBi(Ref<ZRoomData> roomData, Ref<ZRoomData> previousRoomData) {
    if (!roomData)
        return;
    TrackingParams map = basicBiInfo();
    map.Set("roomId", roomData->id());
    // The previous room's beauty, or 0 when no previous room is given.
    map.Set("preBeauty", previousRoomData ? previousRoomData->beautyValue() : 0);
    Log("room", std::move(map));
}

void ZBiLogic::sendHouseBi(Ref<ZHouseData> houseData) {
    if (!houseData)
        return;
    TrackingParams map = basicBiInfo();
    map.Set("houseId", houseData->id());
    Log("house", std::move(map));
}

void ZBiLogic::sendLevelChestOpenBi(std::string chestType, int32_t chestId, bool pickedFree, bool usedGem,
                                    bool watchedRV, int32_t gemCost, int64_t gemAfter,
                                    OrderedMap<int32_t, int32_t> freeRewards,
                                    OrderedMap<int32_t, int32_t> totalRewards) {
    TrackingParams map = basicBiInfo();
    map.Set("chestType", chestType);
    map.Set("chestId", chestId);
    map.Set("pickedFree", pickedFree);
    map.Set("usedGem", usedGem);
    map.Set("watchedRV", watchedRV);
    map.Set("gemCost", gemCost);
    map.Set("gemAfter", gemAfter);
    // Empty reward maps leave their key out, so a missing key means no rewards. The list form is
    // used here: 50 of item 2 reads 2_50; with its semicolon.
    if (!freeRewards.empty())
        map.Set("freeRewards", RewardList(freeRewards));
    if (!totalRewards.empty())
        map.Set("totalRewards", RewardList(totalRewards));
    Log("level_chest", std::move(map));
}

void ZBiLogic::sendChestOpenBi(std::string chestType, int32_t chestId, std::string openType, int32_t gemCost,
                               int64_t gemAfter, OrderedMap<int32_t, int32_t> rewards) {
    TrackingParams map = basicBiInfo();
    map.Set("chestType", chestType);
    map.Set("chestId", chestId);
    if (!openType.empty())
        map.Set("openType", openType);
    map.Set("gemCost", gemCost);
    map.Set("gemAfter", gemAfter);
    // Unlike the level chest report, this one writes rewards as a JSON object, so 50 of item 2
    // reads {"2":"50"}; a reader of both records needs both forms.
    if (!rewards.empty())
        map.Set("rewards", RewardObject(rewards));
    Log("chest_open", std::move(map));
}

void ZBiLogic::sendDailyQuestBi(int32_t questId, int32_t questType, int32_t beforeActivity, int32_t afterActivity,
                                int32_t rewardGem, int32_t dailyActivity, int32_t weeklyActivity) {
    TrackingParams map = basicBiInfo();
    map.Set("questId", questId);
    map.Set("questType", questType);
    map.Set("beforeActivity", beforeActivity);
    map.Set("afterActivity", afterActivity);
    map.Set("rewardGem", rewardGem);
    map.Set("dailyActivity", dailyActivity);
    map.Set("weeklyActivity", weeklyActivity);
    Log("daily_quest", std::move(map));
}

void ZBiLogic::sendMonthlyBi(std::chrono::system_clock::time_point date, std::string itemAndCount,
                             int32_t monthSignInCount) {
    TrackingParams map = basicBiInfo();
    // The calendar day is taken in UTC: 5 March 2024 at 23:30 UTC gives 2024-03-05, although it is
    // already the 6th in a zone at UTC+8.
    map.Set("date", fmt::format("{:%Y-%m-%d}", fmt::gmtime(std::chrono::system_clock::to_time_t(date))));
    map.Set("reward", itemAndCount);
    map.Set("monthlyActivity", monthSignInCount);
    Log("monthly", std::move(map));
}

void ZBiLogic::sendMonthlyRewardBi(std::string itemAndCount) {
    TrackingParams map = basicBiInfo();
    map.Set("reward", itemAndCount);
    Log("monthly_reward", std::move(map));
}

void ZBiLogic::handleStartGame(int32_t levelId) {
    if (!shouldLevelBeRecorded(levelId))
        return;
    // The record holds the level alone, as a number, without the player and device keys of
    // basicBiInfo.
    TrackingParams map;
    map.Set("level", levelId);
    Log("start_level", std::move(map));
}

// Uses the same filter as handleStartGame, so for a given level id the start and the end are
// either both recorded or both skipped.
void ZBiLogic::handleEndGame(int32_t level) {
    if (!shouldLevelBeRecorded(level))
        return;
    TrackingParams map;
    map.Set("level", level);
    Log("end_level", std::move(map));
}

void ZBiLogic::registerEvents() {
    // The base class registers first, then the handlers of this class. Most lambdas only unpack
    // the event into plain arguments, which keeps event types out of the handlers; handlers
    // without parameters are passed as member pointers.
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::UserDataStableFromServer>({this, &ZBiLogic::sendLoginBi});
    events->Listen<GameEvents::ZGB_LogPurchase>({this, [this](GameEvents::ZGB_LogPurchase* event) {
                                                     logPurchase(event->dollar, event->productId, event->transactionId,
                                                                 event->slot, event->isSandbox);
                                                 }});
    events->Listen<GameEvents::ZGB_SendIapBi>({this, [this](GameEvents::ZGB_SendIapBi* event) {
                                                   sendIapBi(event->productId, event->slot, event->gemBefore,
                                                             event->isSandbox);
                                               }});
    events->Listen<GameEvents::ZGB_SendIapStepBi>({this, [this](GameEvents::ZGB_SendIapStepBi* event) {
                                                       sendIapStepBi(event->step, event->productId,
                                                                     event->transactionId);
                                                   }});
    events->Listen<GameEvents::ZGB_SendBeginnerBi>({this, &ZBiLogic::sendBeginnerBi});
    events->Listen<GameEvents::ZGB_SendClaimGemBi>({this, [this](GameEvents::ZGB_SendClaimGemBi* event) {
                                                        sendClaimGemBi(event->gemBefore, event->gemAward,
                                                                       event->gainType);
                                                    }});
    events->Listen<GameEvents::ZGB_SendConsumeGemBi>({this, [this](GameEvents::ZGB_SendConsumeGemBi* event) {
                                                          sendConsumeGemBi(event->gemBefore, event->cost,
                                                                           event->costType);
                                                      }});
    events->Listen<GameEvents::ZGB_SendClaimCoinBi>({this, [this](GameEvents::ZGB_SendClaimCoinBi* event) {
                                                         sendClaimCoinBi(event->coinAfter, event->coinAward);
                                                     }});
    events->Listen<GameEvents::ZGB_SendConsumeCoinBi>({this, [this](GameEvents::ZGB_SendConsumeCoinBi* event) {
                                                           sendConsumeCoinBi(event->coinAfter, event->cost,
                                                                             event->costType);
                                                       }});
    events->Listen<GameEvents::ZGB_SendSettleLevelBi>(
        {this, [this](GameEvents::ZGB_SendSettleLevelBi* event) {
             sendSettleLevelBi(event->success, event->playTime, event->coinAward, event->moveLeft, event->moveLeftAward,
                               event->energyAfter, event->coinAfter, event->levelStartTime, event->flag,
                               event->easyMode);
         }});
    events->Listen<GameEvents::ZGB_SendBoosterUseBi>({this, [this](GameEvents::ZGB_SendBoosterUseBi* event) {
                                                          sendBoosterUseBi(event->flag, event->itemType,
                                                                           event->beforeNum, event->afterNum);
                                                      }});
    events->Listen<GameEvents::ZGB_SendStoryBi>({this, [this](GameEvents::ZGB_SendStoryBi* event) {
                                                     sendStoryBi(event->storyId, event->beauty, event->items);
                                                 }});
    events->Listen<GameEvents::ObtainFurnitureGroup>(
        {this, [this](GameEvents::ObtainFurnitureGroup* event) { sendFurnitureGroupBi(event->furnitureGroupId); }});
    events->Listen<GameEvents::ObtainFurniture>(
        {this, [this](GameEvents::ObtainFurniture* event) { sendFurnitureBi(event->furnitureId); }});
    events->Listen<GameEvents::ZGH_ChangeFurniture>({this, [this](GameEvents::ZGH_ChangeFurniture* event) {
                                                         sendChangeFurnitureBi(event->previousFurnitureEntry,
                                                                               event->currentFurnitureEntry,
                                                                               event->currentRoomBeauty);
                                                     }});
    events->Listen<GameEvents::NewRoomUnlocked>(
        {this, [this](GameEvents::NewRoomUnlocked* event) { sendRoomBi(event->roomData, event->previousRoomData); }});
    events->Listen<GameEvents::NewHouseUnlocked>(
        {this, [this](GameEvents::NewHouseUnlocked* event) { sendHouseBi(event->houseData); }});
    events->Listen<GameEvents::SocialLoggedIn>({this, [this](GameEvents::SocialLoggedIn* event) {
                                                    // Logins on other platforms are not reported, which
                                                    // also keeps their ids out of the stored Facebook
                                                    // list.
                                                    if (event->platform == SOCIAL_PLATFORM_FACEBOOK)
                                                        sendFbFirstLoginBi(event->fbId, event->slot);
                                                }});
    events->Listen<GameEvents::ZGB_SendLevelChestOpenBi>(
        {this, [this](GameEvents::ZGB_SendLevelChestOpenBi* event) {
             sendLevelChestOpenBi(event->chestType, event->chestId, event->pickedFree, event->usedGem, event->watchedRV,
                                  event->gemCost, event->gemAfter, event->freeRewards, event->totalRewards);
         }});
    events->Listen<GameEvents::ZGB_SendChestOpenBi>({this, [this](GameEvents::ZGB_SendChestOpenBi* event) {
                                                         sendChestOpenBi(event->chestType, event->chestId,
                                                                         event->openType, event->gemCost,
                                                                         event->gemAfter, event->rewards);
                                                     }});
    events->Listen<GameEvents::ZGB_SendDailyQuestBi>(
        {this, [this](GameEvents::ZGB_SendDailyQuestBi* event) {
             sendDailyQuestBi(event->questId, event->questType, event->beforeActivity, event->afterActivity,
                              event->rewardGem, event->dailyActivity, event->weeklyActivity);
         }});
    events->Listen<GameEvents::ZGB_SendMonthlyBi>({this, [this](GameEvents::ZGB_SendMonthlyBi* event) {
                                                       sendMonthlyBi(event->date, event->itemAndCount,
                                                                     event->monthSignInCount);
                                                   }});
    events->Listen<GameEvents::ZGB_SendMonthlyRewardBi>(
        {this, [this](GameEvents::ZGB_SendMonthlyRewardBi* event) { sendMonthlyRewardBi(event->itemAndCount); }});
    events->Listen<GameEvents::ZGB_SendShareSendBi>(
        {this, [this](GameEvents::ZGB_SendShareSendBi* event) { sendShareSendBi(event->shareEntryId); }});
    events->Listen<GameEvents::ShareCompleted>(
        {this, [this](GameEvents::ShareCompleted* event) { sendShareBackBi(event->id, event->success); }});
    events->Listen<GameEvents::ZGB_SendSystemTapBi>(
        {this, [this](GameEvents::ZGB_SendSystemTapBi* event) { sendSystemTapBi(event->systemType); }});
    events->Listen<GameEvents::ZGB_SendNotificationVisitBi>({this, [] {}});
    events->Listen<GameEvents::EraseStartGame>(
        {this, [this](GameEvents::EraseStartGame* event) { handleStartGame(event->levelId); }});
    events->Listen<GameEvents::ZGF_EndLevel>(
        {this, [this](GameEvents::ZGF_EndLevel* event) { handleEndGame(event->level); }});
    const Settings& settings = Service<Settings>();
    m_showBeginnerTimes = settings.HasKey(KEY_LS_BEGINNER_TIMES) ? settings.GetInt(KEY_LS_BEGINNER_TIMES) : 0;
    if (settings.HasKey(KEY_LS_FACEBOOK_IDS)) {
        // With exceptions turned off by the last argument, text that is not valid JSON gives a
        // discarded value; is_array() is then false and the ids in memory stay as they are.
        const Json stored = Json::parse(settings.GetString(KEY_LS_FACEBOOK_IDS), nullptr, false);
        if (stored.is_array()) {
            // Cleared only once the stored text has proved to be an array, so the stored ids
            // replace those in memory and reading them again adds no duplicates.
            m_facebookIds.clear();
            // Entries that are not strings are skipped, since converting another type to a string
            // here would throw.
            for (const Json& id : stored)
                if (id.is_string())
                    m_facebookIds.push_back(id.get<std::string>());
        }
    }
}
