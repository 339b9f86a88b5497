/*
 * Declares the step from game events to named tracking events. registerEvents sets up the
 * subscriptions, the handlers receive an event's values as arguments, and the private Log takes an
 * event name with its TrackingParams. Static helpers supply shared parameters, classify levels and
 * prices or adjust a map, and they need no object. The instance itself holds a counter and a list
 * of Facebook ids. The constants fix the texts for slots, types, results and parameter keys, so
 * that callers need not spell them by hand.
 */
#pragma once

#include "analytics/ZTrackingManager.h"
#include "app/runtime/ZLogicBase.h"
#include "platform/base/OrderedMap.h"
#include "schema/tables/Home.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Forward declarations are enough here because both types appear only as Ref arguments in
// declarations. Code that looks inside a room or house needs the full definition.
class ZHouseData;
class ZRoomData;

// Turns game events into tracking events for the tracking providers. Nothing in the game creates it.
class ZBiLogic : public ZLogicBase {
public:
    static constexpr const char* KEY_LS_BEGINNER_TIMES = "zgb.ls.beginner.times";
    static constexpr const char* KEY_LS_FACEBOOK_IDS = "zgb.ls.facebook.ids";

    // These constants are char pointers. Comparing two of them with == compares addresses, while
    // comparing one with a std::string compares the text, so keep a std::string on one side.
    static constexpr const char* SLOT_NO_GEM = "no_gem";
    static constexpr const char* SLOT_POP_UP = "pop_up";
    static constexpr const char* SLOT_IAP_SHOP = "iap_shop";
    static constexpr const char* SLOT_IAP = "iap";
    // The text differs from the constant's name here, so search for "gem_reward_video" when
    // tracing this slot in tracked data.
    static constexpr const char* SLOT_RV = "gem_reward_video";
    static constexpr const char* SLOT_FB_LOGIN = "fb_login";
    static constexpr const char* SLOT_SEVEN_LOGIN = "seven_login";
    static constexpr const char* SLOT_MONTHLY = "monthly";
    static constexpr const char* SLOT_DAILY_QUEST = "daily_quest";
    static constexpr const char* SLOT_DAILY_ACTIVITY = "daily_activity";
    static constexpr const char* SLOT_WEEKLY_ACTIVITY = "weekly_activity";
    static constexpr const char* SLOT_LEVEL_CHEST = "level_chest";
    static constexpr const char* SLOT_ENERGY = "energy";
    static constexpr const char* SLOT_FURNITURE_GROUP = "furniture_group";
    static constexpr const char* SLOT_FURNITURE = "furniture";
    static constexpr const char* SLOT_GOLD_LEVEL_X2 = "gold_level_x2";
    static constexpr const char* SLOT_GOLD_LEVEL_X3 = "gold_level_x3";
    static constexpr const char* SLOT_COIN_LEVEL_X2 = "coin_level_x2";
    static constexpr const char* SLOT_COIN_LEVEL_X3 = "coin_level_x3";
    // Some texts occur in more than one group: "daily_activity" and "weekly_activity" are also
    // slots, and "level" is also REASON_LEVEL. The text alone doesn't tell which group a value
    // came from, so the parameter it is stored under has to.
    static constexpr const char* CHEST_TYPE_LEVEL = "level";
    static constexpr const char* CHEST_TYPE_DAILY_ACTIVITY = "daily_activity";
    static constexpr const char* CHEST_TYPE_WEEKLY_ACTIVITY = "weekly_activity";
    static constexpr const char* SYSTEM_TYPE_ENJOY_YES = "enjoy_yes";
    static constexpr const char* SYSTEM_TYPE_ENJOY_NO = "enjoy_no";
    static constexpr const char* SYSTEM_TYPE_RATE_YES = "rate_yes";
    static constexpr const char* SYSTEM_TYPE_RATE_NO = "rate_no";
    static constexpr const char* SYSTEM_TYPE_SEND_ENERGY = "send_energy";
    static constexpr const char* PUSH_ID_NOON_TIMING_1 = "noon_timing_1";
    static constexpr const char* PUSH_ID_NOON_TIMING_2 = "noon_timing_2";
    static constexpr const char* PUSH_ID_NOON_TIMING_3 = "noon_timing_3";
    static constexpr const char* PUSH_ID_NOON_TIMING_4 = "noon_timing_4";
    static constexpr const char* PUSH_ID_NIGHT_TIMING_1 = "night_timing_1";
    static constexpr const char* PUSH_ID_NIGHT_TIMING_2 = "night_timing_2";
    static constexpr const char* PUSH_ID_NIGHT_TIMING_3 = "night_timing_3";
    static constexpr const char* PUSH_ID_AWAKE = "awake";
    static constexpr const char* PUSH_ID_FULL_ENERGY = "full_energy";
    static constexpr const char* GDPR_NAME_SHOW = "show";
    static constexpr const char* GDPR_NAME_CONFIRM = "confirm";
    static constexpr const char* GDPR_NAME_OPEN_URL = "open_url";
    static constexpr int32_t GDPR_VERSION = 1;
    static constexpr const char* COST_TYPE_COIN = "coin";
    static constexpr const char* COST_TYPE_GEM = "gem";
    static constexpr const char* COST_TYPE_STORY = "story";
    static constexpr const char* COST_TYPE_UNKNOWN = "unkownCostType";
    static constexpr const char* SHARE_TYPE_PHOTO = "photo";
    static constexpr const char* SHARE_TYPE_SETTINGS = "settings";
    static constexpr const char* SHARE_TYPE_M3_WIN_CONSTANT = "m3_win_constant";
    static constexpr const char* SHARE_TYPE_M3_WIN_CHALLENGE_TIMES = "m3_win_challenge_times";
    static constexpr const char* SHARE_TYPE_M3_WIN_FEW_STEPS = "m3_win_few_steps";
    static constexpr const char* SHARE_TYPE_M3_WIN_COST_GEMS = "m3_win_cost_gems";
    static constexpr const char* SHARE_TYPE_GET_FURNITURE = "get_furniture";
    static constexpr const char* SHARE_TYPE_GET_FURNITURE_GROUP = "get_furniture_group";
    static constexpr const char* CURRENCY = "USD";
    static constexpr const char* SOCIAL_PLATFORM_FACEBOOK = "facebook";
    static constexpr const char* REASON_LEVEL = "level";
    static constexpr const char* REASON_COMMON = "common";
    static constexpr const char* REASON_SHOP = "shop";
    static constexpr const char* RESULT_SUCCESS = "success";
    static constexpr const char* RESULT_FAIL = "fail";
    // Parameter keys mix camel case and snake case. A change of case makes a different key, so use
    // the constants instead of retyping the text.
    static constexpr const char* KEY_WATCH_AGAIN = "watchAgain";
    static constexpr const char* KEY_NOTIFICATION_SYSTEM = "notificationSystem";
    static constexpr const char* KEY_GROUP = "group";
    static constexpr const char* KEY_MNC = "mnc";
    static constexpr const char* KEY_MCC = "mcc";
    static constexpr const char* KEY_IDFV = "idfv";
    static constexpr const char* KEY_IDFA = "idfs";
    static constexpr const char* KEY_GPS_ADID = "gps_adid";
    static constexpr const char* KEY_ANDROID_ID = "android_id";
    static constexpr const char* KEY_GAME_VERSION = "game_version";
    static constexpr const char* KEY_NATION = "nation";
    static constexpr const char* KEY_DEVICE_ID = "device_id";
    static constexpr const char* KEY_DEPLOY_PLATFORM = "deploy_platform";
    static constexpr const char* KEY_CLIENT_TIME = "client_time";
    static constexpr const char* KEY_CLIENT_UTC_TIME = "client_utc_time";
    static constexpr const char* KEY_LANGUAGE = "language";

    static const std::map<std::string, std::string>& FROM_SHARE_ENTRY_ID_TO_SHARE_TYPE();
    static const std::vector<std::string>& ANALYTICS_USELESS_PARAMS();

    // Returned by value, so a caller gets a map of its own to extend with the fields of one event.
    static TrackingParams basicBiInfo();
    // Here the values are strings too, so numbers have to be turned into text before they are
    // added.
    static std::map<std::string, std::string> basicAdBiInfo();
    static void sendGdprProvisionBi(const std::string& name);
    static void sendNotificationVisitBi(const std::string& pushId);
    // The result is a std::string, so it can be compared directly with the COST_TYPE_ constants by
    // text.
    static std::string getCostType(int32_t priceType);
    static bool shouldLevelBeRecorded(int32_t levelId);
    // Both adjusters take the map by non-const reference and return nothing, so any result shows
    // up in the caller's own map. Call them before that map is handed on to be logged.
    static void adjustLevelAfterLevelCompleted(TrackingParams& map);
    static void adjustFixedLevelAfterLevelCompleted(TrackingParams& map);

    void registerEvents() override;

    // The handlers of the events listened to, in the order of subscription.
    void sendLoginBi();
    // A float holds about seven significant digits: a price of 4.99 is stored as roughly
    // 4.9899998, so round it when turning it into text. Three strings follow in a row, and the
    // compiler won't notice if productId, transactionId and slot change places.
    void logPurchase(float dollar, std::string productId, std::string transactionId, std::string slot, bool isSandbox);
    // The gem balance is a float here but an int64_t in the gem handlers below. A float represents
    // every whole number exactly only up to 16,777,216.
    void sendIapBi(std::string productId, std::string slot, float gemBefore, bool isSandbox);
    void sendIapStepBi(std::string step, std::string productId, std::string transactionId);
    void sendBeginnerBi();
    // Gem events carry the balance before the change, coin events the balance after it. Claiming
    // 30 gems on a balance of 120 passes 120 and 30, whereas claiming 30 coins on 120 passes 150
    // and 30. The integer types convert silently, so swapped arguments still compile.
    void sendClaimGemBi(int64_t gemBefore, int32_t gemAward, std::string gainType);
    void sendConsumeGemBi(int64_t gemBefore, int32_t cost, std::string costType);
    void sendClaimCoinBi(int64_t coinAfter, int32_t coinAward);
    void sendConsumeCoinBi(int64_t coinAfter, int32_t cost, std::string costType);
    // Four int32_t values stand side by side after success, followed by two int64_t balances.
    // Nothing but their position tells them apart, so change this list together with the event
    // that feeds it.
    void sendSettleLevelBi(bool success, int32_t playTime, int32_t coinAward, int32_t moveLeft, int32_t moveLeftAward,
                           int64_t energyAfter, int64_t coinAfter, int32_t levelStartTime, std::string flag,
                           bool easyMode);
    // Passes the stock on both sides of the use: 5 before and 4 after means one was spent.
    void sendBoosterUseBi(std::string flag, std::string itemType, int32_t beforeNum, int32_t afterNum);
    void sendStoryBi(std::string storyId, int32_t beauty, OrderedMap<int32_t, int32_t> items);
    void sendFurnitureGroupBi(int32_t furnitureGroupId);
    // Only for a piece that some group shows among its choices.
    void sendFurnitureBi(int32_t furnitureId);
    // The previous row comes first here, while sendRoomBi takes the current room first and the
    // previous one second. Both arguments have the same type in each case, so a mix-up compiles
    // and reports the change backwards.
    void sendChangeFurnitureBi(Ref<Config::FurnitureConfig::Row> previousFurnitureEntry,
                               Ref<Config::FurnitureConfig::Row> currentFurnitureEntry, int32_t currentRoomBeauty);
    void sendRoomBi(Ref<ZRoomData> roomData, Ref<ZRoomData> previousRoomData);
    void sendHouseBi(Ref<ZHouseData> houseData);
    // Three bools in a row describe how the chest was opened, and two maps of the same type end
    // the list, free rewards before total rewards. sendChestOpenBi describes the opening with one
    // openType string instead.
    void sendLevelChestOpenBi(std::string chestType, int32_t chestId, bool pickedFree, bool usedGem, bool watchedRV,
                              int32_t gemCost, int64_t gemAfter, OrderedMap<int32_t, int32_t> freeRewards,
                              OrderedMap<int32_t, int32_t> totalRewards);
    void sendChestOpenBi(std::string chestType, int32_t chestId, std::string openType, int32_t gemCost,
                         int64_t gemAfter, OrderedMap<int32_t, int32_t> rewards);
    // Seven int32_t arguments in a row: the compiler can't catch a wrong order, so check each
    // position against the event's fields.
    void sendDailyQuestBi(int32_t questId, int32_t questType, int32_t beforeActivity, int32_t afterActivity,
                          int32_t rewardGem, int32_t dailyActivity, int32_t weeklyActivity);
    // A system_clock time point carries no time zone. Turning it into a calendar day means
    // choosing one, and near midnight UTC and local time can give different days.
    void sendMonthlyBi(std::chrono::system_clock::time_point date, std::string itemAndCount, int32_t monthSignInCount);
    void sendMonthlyRewardBi(std::string itemAndCount);
    // Only levels that are recorded.
    void handleStartGame(int32_t levelId);
    void handleEndGame(int32_t level);

    int32_t getShowBeginnerTimes();
    // Const, so asking doesn't record the id; addNewFacebookId is the separate, non-const step for
    // that.
    bool isNewFacebookId(const std::string& id) const;
    void addNewFacebookId(const std::string& id);
    void sendFbFirstLoginBi(const std::string& facebookId, const std::string& slot);
    void sendShareSendBi(const std::string& shareEntryId);
    void sendShareBackBi(const std::string& id, bool success);
    void sendSystemTapBi(const std::string& systemType);

    int32_t m_showBeginnerTimes = 0;
    // A vector accepts duplicates, so uniqueness depends on checking an id before adding it, not
    // on the container.
    std::vector<std::string> m_facebookIds;

private:
    // Private, so code outside the class has to go through the senders. The map is taken by value,
    // and a caller that has finished with its map can move it in.
    static void Log(const std::string& name, TrackingParams map);
};
