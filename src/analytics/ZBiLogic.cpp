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

Ref<ZUserData> Player() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData : Ref<ZUserData>();
}

std::string NewLogId() {
    const uint64_t high = Random::Bits();
    const uint64_t low = Random::Bits();
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// An item map as a JSON object of texts, in map order.
std::string RewardObject(const OrderedMap<int32_t, int32_t>& items) {
    Json object = Json::object();
    for (const auto& [id, count] : items)
        object[std::to_string(id)] = std::to_string(count);
    return object.dump();
}

// "1_100;11_2;"
std::string RewardList(const OrderedMap<int32_t, int32_t>& items) {
    std::string text;
    for (const auto& [id, count] : items)
        text += fmt::format("{}_{};", id, count);
    return text;
}

} // namespace

const std::map<std::string, std::string>& ZBiLogic::FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE() {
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
    static const std::vector<std::string> names = {
        "deviceOsVersion", "mnc",          "clientId",        "device",  "idfv",     "idfs",   "gps_adid",
        "android_id",      "game_version", "logId",           "mcc",     "platform", "nation", "device_id",
        "deploy_platform", "client_time",  "client_utc_time", "language"};
    return names;
}

TrackingParams ZBiLogic::basicBiInfo() {
    ZPlatformUtils* device = ZPlatformUtils::Instance();
    const Ref<ZUserData> userData = Player();
    TrackingParams map;
    map.Set("platform", device->GetPlatform());
    map.Set("version", std::string("9"));
    if (userData)
        map.Set("clientId", userData->GetClientId());
    map.Set("serverTIme", ZTimeUtils::GetServerUTCTime().ToString("M/d/yyyy h:mm:ss tt"));
    map.Set("logId", NewLogId());
    map.Set("device", device->GetDeviceName());
    map.Set("memory", device->GetTotalMemory());
    map.Set("deviceOsVersion", device->GetPlatformVersion());
    map.Set("buildEnv", BuildSettings::Current()->buildEnv());
    if (userData) {
        map.Set("level", std::to_string(userData->GetLevel()));
        map.Set("fixedLevel", std::to_string(userData->GetLevel()));
    }
    return map;
}

std::map<std::string, std::string> ZBiLogic::basicAdBiInfo() {
    std::map<std::string, std::string> copy;
    for (const auto& [key, value] : basicBiInfo().entries)
        if (!std::holds_alternative<std::monostate>(value))
            copy[key] = TrackingText(value);
    return copy;
}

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

std::string ZBiLogic::getCostType(int32_t priceType) {
    switch (priceType) {
    case 0: return COST_TYPE_COIN;
    case 1: return COST_TYPE_GEM;
    case 2: return COST_TYPE_STORY;
    default: return COST_TYPE_UNKNOWN;
    }
}

bool ZBiLogic::shouldLevelBeRecorded(int32_t levelId) {
    if (levelId >= 0 && levelId <= 50)
        return true;
    if (levelId >= 55 && levelId <= 100 && levelId % 5 == 0)
        return true;
    return levelId == 99 || levelId == 199 || levelId == 299 || levelId == 499 || levelId == 999;
}

void ZBiLogic::adjustLevelAfterLevelCompleted(TrackingParams& map) {
    const Ref<ZUserData> userData = Player();
    map.Set("level", (userData ? userData->GetLevel() : 0) - 1);
}

void ZBiLogic::adjustFixedLevelAfterLevelCompleted(TrackingParams& map) {
    const Ref<ZUserData> userData = Player();
    map.Set("fixedLevel", (userData ? userData->GetLevel() : 0) - 1);
}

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
    Service<Settings>().SetString(KEY_LS_FACEBOOK_IDS, Json(m_facebookIds).dump());
}

void ZBiLogic::sendFbFirstLoginBi(const std::string& facebookId, const std::string& slot) {
    if (!isNewFacebookId(facebookId))
        return;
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

void ZBiLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::UserDataStableFromServer>(
        {this, [] {
             const Ref<ZUserData> userData = Player();
             TrackingParams map = basicBiInfo();
             map.Set("coin", std::to_string(userData ? userData->GetCoins() : 0));
             map.Set("gem", std::to_string(userData ? userData->GetGems() : 0));
             const int32_t beauty = userData && userData->ownedHouses ? userData->ownedHouses->beautyValue() : 0;
             map.Set("allBeauty", std::to_string(beauty));
             const Handle<ZGameSettings> settings = ZGameSettings::Instance();
             map.Set("notificationGame", std::string(settings && settings->notificationEnabled() ? "True" : "False"));
             Log("game_start", std::move(map));
         }});
    events->Listen<GameEvents::ZGB_LogPurchase>({this, [](GameEvents::ZGB_LogPurchase* event) {
                                                     auto map = std::make_shared<TrackingParams>();
                                                     map->Set("productId", event->productId);
                                                     map->Set("transactionId", event->transactionId);
                                                     map->Set("slot", event->slot);
                                                     map->Set("is_sandbox", event->isSandbox);
                                                     ZTrackingManager::LogPurchase(event->dollar, CURRENCY, map);
                                                 }});
    events->Listen<GameEvents::ZGB_SendIapBi>({this, [](GameEvents::ZGB_SendIapBi* event) {
                                                   const Ref<Config::IapStoreConfig::Row> row =
                                                       ConfigEx::GetIapEntryByIdentifier(event->productId);
                                                   if (!row)
                                                       return;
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
                                                   map.Set("slot", event->slot);
                                                   map.Set("productId", event->productId);
                                                   map.Set("price", row->PurchaseDollar);
                                                   map.Set("gem", gems);
                                                   map.Set("gemBefore", event->gemBefore);
                                                   map.Set("is_sandbox", event->isSandbox);
                                                   if (booster)
                                                       map.Set("11", *booster);
                                                   Log("iap", std::move(map));
                                               }});
    events->Listen<GameEvents::ZGB_SendIapStepBi>(
        {this, [](GameEvents::ZGB_SendIapStepBi* event) {
             Log::Info(fmt::format("bi iap {0} {1} {2}", event->step, event->productId, event->transactionId));
             TrackingParams map = basicBiInfo();
             map.Set("step", event->step);
             map.Set("productId", event->productId);
             map.Set("transactionId", event->transactionId);
             Log("iap_step", std::move(map));
         }});
    events->Listen<GameEvents::ZGB_SendBeginnerBi>({this, [this] {
                                                        TrackingParams map = basicBiInfo();
                                                        map.Set("times", getShowBeginnerTimes());
                                                        Log("beginner", std::move(map));
                                                    }});
    events->Listen<GameEvents::ZGB_SendClaimGemBi>({this, [](GameEvents::ZGB_SendClaimGemBi* event) {
                                                        TrackingParams map = basicBiInfo();
                                                        map.Set("gemBefore", event->gemBefore);
                                                        map.Set("gemAward", event->gemAward);
                                                        map.Set("gainType", event->gainType);
                                                        Log("gem_gain", std::move(map));
                                                    }});
    events->Listen<GameEvents::ZGB_SendConsumeGemBi>({this, [](GameEvents::ZGB_SendConsumeGemBi* event) {
                                                          TrackingParams map = basicBiInfo();
                                                          map.Set("gemBefore", event->gemBefore);
                                                          map.Set("cost", event->cost);
                                                          map.Set("costType", event->costType);
                                                          Log("gem_cost", std::move(map));
                                                      }});
    events->Listen<GameEvents::ZGB_SendClaimCoinBi>({this, [](GameEvents::ZGB_SendClaimCoinBi* event) {
                                                         TrackingParams map = basicBiInfo();
                                                         adjustLevelAfterLevelCompleted(map);
                                                         adjustFixedLevelAfterLevelCompleted(map);
                                                         map.Set("coinAfter", event->coinAfter);
                                                         map.Set("coinAward", event->coinAward);
                                                         map.Set("reason", std::string(REASON_LEVEL));
                                                         Log("coin_gain", std::move(map));
                                                     }});
    events->Listen<GameEvents::ZGB_SendConsumeCoinBi>({this, [](GameEvents::ZGB_SendConsumeCoinBi* event) {
                                                           TrackingParams map = basicBiInfo();
                                                           map.Set("coinAfter", event->coinAfter);
                                                           map.Set("cost", event->cost);
                                                           map.Set("costType", event->costType);
                                                           Log("coin_cost", std::move(map));
                                                       }});
    events->Listen<GameEvents::ZGB_SendSettleLevelBi>(
        {this, [](GameEvents::ZGB_SendSettleLevelBi* event) {
             TrackingParams map = basicBiInfo();
             adjustLevelAfterLevelCompleted(map);
             if (event->success)
                 adjustFixedLevelAfterLevelCompleted(map);
             map.Set("level_result", std::string(event->success ? RESULT_SUCCESS : RESULT_FAIL));
             map.Set("playTime", event->playTime);
             map.Set("coinAward", event->coinAward);
             map.Set("moveLeft", event->moveLeft);
             map.Set("moveLeftAward", event->moveLeftAward);
             map.Set("energyAfter", event->energyAfter);
             map.Set("coinAfter", event->coinAfter);
             map.Set("levelStartTime", event->levelStartTime);
             map.Set("flag", event->flag);
             map.Set("easyMode", event->easyMode);
             Log("play_level", std::move(map));
         }});
    events->Listen<GameEvents::ZGB_SendBoosterUseBi>({this, [](GameEvents::ZGB_SendBoosterUseBi* event) {
                                                          TrackingParams map = basicBiInfo();
                                                          map.Set("flag", event->flag);
                                                          map.Set("itemType", event->itemType);
                                                          map.Set("beforeNum", event->beforeNum);
                                                          map.Set("afterNum", event->afterNum);
                                                          Log("booster_use", std::move(map));
                                                      }});
    events->Listen<GameEvents::ZGB_SendStoryBi>({this, [](GameEvents::ZGB_SendStoryBi* event) {
                                                     TrackingParams map = basicBiInfo();
                                                     map.Set("storyId", event->storyId);
                                                     map.Set("beauty", event->beauty);
                                                     map.Set("storyReward", RewardObject(event->items));
                                                     Log("story", std::move(map));
                                                 }});
    events->Listen<GameEvents::ObtainFurnitureGroup>({this, [](GameEvents::ObtainFurnitureGroup* event) {
                                                          const Ref<Config::FurnitureGroupConfig::Row> row =
                                                              ZTableManager::Instance().GetFurnitureGroupByID(
                                                                  event->furnitureGroupId);
                                                          if (!row)
                                                              return;
                                                          TrackingParams map = basicBiInfo();
                                                          map.Set("costType", getCostType(row->PriceType));
                                                          map.Set("costNum", row->PriceType == 2 ? 0 : row->PriceNum);
                                                          map.Set("furnitureGroupId", event->furnitureGroupId);
                                                          Log("furniture_group", std::move(map));
                                                      }});
    events->Listen<GameEvents::ObtainFurniture>(
        {this, [](GameEvents::ObtainFurniture* event) {
             if (!ZTableManager::Instance().GetFurnitureByID(event->furnitureId))
                 return;
             int32_t priceType = 0;
             int32_t priceNum = 0;
             if (!ZGameTableTools::GetFurnitureShowPriceInfo(event->furnitureId, priceType, priceNum))
                 return;
             TrackingParams map = basicBiInfo();
             map.Set("costType", getCostType(priceType));
             map.Set("costNum", priceType == 2 ? 0 : priceNum);
             map.Set("furnitureId", event->furnitureId);
             Log("buy_furniture", std::move(map));
         }});
    events->Listen<GameEvents::ZGH_ChangeFurniture>(
        {this, [](GameEvents::ZGH_ChangeFurniture* event) {
             if (!event->currentFurnitureEntry)
                 return;
             const int32_t previous = event->previousFurnitureEntry ? event->previousFurnitureEntry->Beauty : 0;
             TrackingParams map = basicBiInfo();
             map.Set("furnitureId", event->currentFurnitureEntry->Id);
             map.Set("beforeBeauty", event->currentRoomBeauty - event->currentFurnitureEntry->Beauty + previous);
             map.Set("afterBeauty", event->currentRoomBeauty);
             Log("change_furniture", std::move(map));
         }});
    events->Listen<GameEvents::NewRoomUnlocked>(
        {this, [](GameEvents::NewRoomUnlocked* event) {
             if (!event->roomData)
                 return;
             TrackingParams map = basicBiInfo();
             map.Set("roomId", event->roomData->id());
             map.Set("preBeauty", event->previousRoomData ? event->previousRoomData->beautyValue() : 0);
             Log("room", std::move(map));
         }});
    events->Listen<GameEvents::NewHouseUnlocked>({this, [](GameEvents::NewHouseUnlocked* event) {
                                                      if (!event->houseData)
                                                          return;
                                                      TrackingParams map = basicBiInfo();
                                                      map.Set("houseId", event->houseData->id());
                                                      Log("house", std::move(map));
                                                  }});
    events->Listen<GameEvents::SocialLoggedIn>({this, [this](GameEvents::SocialLoggedIn* event) {
                                                    if (event->platform == SOCIAL_PLATFORM_FACEBOOK)
                                                        sendFbFirstLoginBi(event->fbId, event->slot);
                                                }});
    events->Listen<GameEvents::ZGB_SendLevelChestOpenBi>(
        {this, [](GameEvents::ZGB_SendLevelChestOpenBi* event) {
             TrackingParams map = basicBiInfo();
             map.Set("chestType", event->chestType);
             map.Set("chestId", event->chestId);
             map.Set("pickedFree", event->pickedFree);
             map.Set("usedGem", event->usedGem);
             map.Set("watchedRV", event->watchedRV);
             map.Set("gemCost", event->gemCost);
             map.Set("gemAfter", event->gemAfter);
             if (!event->freeRewards.empty())
                 map.Set("freeRewards", RewardList(event->freeRewards));
             if (!event->totalRewards.empty())
                 map.Set("totalRewards", RewardList(event->totalRewards));
             Log("level_chest", std::move(map));
         }});
    events->Listen<GameEvents::ZGB_SendChestOpenBi>({this, [](GameEvents::ZGB_SendChestOpenBi* event) {
                                                         TrackingParams map = basicBiInfo();
                                                         map.Set("chestType", event->chestType);
                                                         map.Set("chestId", event->chestId);
                                                         if (!event->openType.empty())
                                                             map.Set("openType", event->openType);
                                                         map.Set("gemCost", event->gemCost);
                                                         map.Set("gemAfter", event->gemAfter);
                                                         if (!event->rewards.empty())
                                                             map.Set("rewards", RewardObject(event->rewards));
                                                         Log("chest_open", std::move(map));
                                                     }});
    events->Listen<GameEvents::ZGB_SendDailyQuestBi>({this, [](GameEvents::ZGB_SendDailyQuestBi* event) {
                                                          TrackingParams map = basicBiInfo();
                                                          map.Set("questId", event->questId);
                                                          map.Set("questType", event->questType);
                                                          map.Set("beforeActivity", event->beforeActivity);
                                                          map.Set("afterActivity", event->afterActivity);
                                                          map.Set("rewardGem", event->rewardGem);
                                                          map.Set("dailyActivity", event->dailyActivity);
                                                          map.Set("weeklyActivity", event->weeklyActivity);
                                                          Log("daily_quest", std::move(map));
                                                      }});
    events->Listen<GameEvents::ZGB_SendMonthlyBi>(
        {this, [](GameEvents::ZGB_SendMonthlyBi* event) {
             TrackingParams map = basicBiInfo();
             map.Set("date",
                     fmt::format("{:%Y-%m-%d}", fmt::gmtime(std::chrono::system_clock::to_time_t(event->date))));
             map.Set("reward", event->itemAndCount);
             map.Set("monthlyActivity", event->monthSignInCount);
             Log("monthly", std::move(map));
         }});
    events->Listen<GameEvents::ZGB_SendMonthlyRewardBi>({this, [](GameEvents::ZGB_SendMonthlyRewardBi* event) {
                                                             TrackingParams map = basicBiInfo();
                                                             map.Set("reward", event->itemAndCount);
                                                             Log("monthly_reward", std::move(map));
                                                         }});
    events->Listen<GameEvents::ZGB_SendShareSendBi>(
        {this, [this](GameEvents::ZGB_SendShareSendBi* event) { sendShareSendBi(event->shareEntryId); }});
    events->Listen<GameEvents::ShareCompleted>(
        {this, [this](GameEvents::ShareCompleted* event) { sendShareBackBi(event->id, event->success); }});
    events->Listen<GameEvents::ZGB_SendSystemTapBi>(
        {this, [this](GameEvents::ZGB_SendSystemTapBi* event) { sendSystemTapBi(event->systemType); }});
    events->Listen<GameEvents::ZGB_SendNotificationVisitBi>({this, [] {}});
    events->Listen<GameEvents::EraseStartGame>({this, [](GameEvents::EraseStartGame* event) {
                                                    if (!shouldLevelBeRecorded(event->levelId))
                                                        return;
                                                    TrackingParams map;
                                                    map.Set("level", event->levelId);
                                                    Log("start_level", std::move(map));
                                                }});
    events->Listen<GameEvents::ZGF_EndLevel>({this, [](GameEvents::ZGF_EndLevel* event) {
                                                  if (!shouldLevelBeRecorded(event->level))
                                                      return;
                                                  TrackingParams map;
                                                  map.Set("level", event->level);
                                                  Log("end_level", std::move(map));
                                              }});
    const Settings& settings = Service<Settings>();
    m_showBeginnerTimes = settings.HasKey(KEY_LS_BEGINNER_TIMES) ? settings.GetInt(KEY_LS_BEGINNER_TIMES) : 0;
    if (settings.HasKey(KEY_LS_FACEBOOK_IDS)) {
        const Json stored = Json::parse(settings.GetString(KEY_LS_FACEBOOK_IDS), nullptr, false);
        if (stored.is_array()) {
            m_facebookIds.clear();
            for (const Json& id : stored)
                if (id.is_string())
                    m_facebookIds.push_back(id.get<std::string>());
        }
    }
}
