#pragma once

#include "platform/base/Json.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The offline queue of report bodies: memory only, without a bound.
class SorvellScriptableObject {
public:
    void Enqueue(std::string a);
    // The oldest body, or nothing when the queue is empty.
    std::optional<std::string> Dequeue();

    std::deque<std::string> que;
};

// The state of the BI client, a service. The collector's address and key are settings; without an address nothing is
// posted and nothing leaves the machine, though reports are still built, marked and logged.
class SorvellBIState {
public:
    static constexpr std::string_view urlSetting = "analytics.collector.url";
    static constexpr std::string_view apiKeySetting = "analytics.collector.key";

    static std::unique_ptr<SorvellBIState> MakeDefault();

    // 0 off, 1 on, 2 log only.
    int upState = 1;
    std::string url;
    std::string apiKey;
    std::shared_ptr<SorvellScriptableObject> reqList;
    std::string PushToken;
};

// The reporter of analytics events to the publisher's collector: one JSON envelope per event, posted over HTTP and
// queued in memory while the device is offline. Reporting never waits and never fails towards a caller.
class SorvellBI {
public:
    static constexpr std::string_view freshPrefix = "sorvell.bi.fresh.";
    static constexpr std::string_view eventPath = "/api/eventReport";

    static SorvellBIState& State();
    // Points this run at a collector: its address (the event path is added to a bare address) and its key. An empty
    // address keeps what the settings hold.
    static void Configure(const std::string& collector, const std::string& key);
    static int upState();
    // The collector's address without the event path, where its other paths start; empty without a collector.
    static std::string CollectorHost();
    static std::string& PushToken();

    static std::string AppVersion();
    static std::string AppIdentifier();
    static std::string GetTime();
    static bool isTest();
    static std::string GetUUID();
    static std::string GetFbid();
    static std::string FaceBookEmail();
    static std::string GetAttributionId();
    static void Init();
    static Json GetBoosterDataJson(const std::string& name);
    static Json GetCurEnergyValue();
    static Json GetCurBalance();
    static Json CreatBaseJson(const std::string& eventName);
    // The dispatcher.
    static void WebRequest(const std::string& json, const std::string& name, bool once);
    // The sender.
    static void WebRequest(const std::string& json);
    // The body as the log shows it: the key and the push token left out.
    static std::string LoggedBody(const std::string& json);

    // The reports.
    static void REFRESH_PUSH_TOKEN();
    static void APP_FIRST_OPEN();
    static void APP_OPEN();
    static void APP_UPDATE();
    static void Register(const std::string& uType, const std::string& username);
    static void Login(int32_t level);
    static void LOGIN_START();
    static void LOGIN_SUCCESS();
    static void LOGIN_FAILED();
    static void INIT_CONFIG();
    static void DOWNLOAD_VERSION();
    static void INIT_COMPLETE();
    static void PURCHASE_INIT();
    static void PURCHASE_EXPOSURE(const std::string& itemPos, const std::string& itemId, const std::string& price,
                                  const std::string& roomId, const std::string& level, bool sandbox);
    static void PURCHASE_CLICK(const std::string& itemPos, const std::string& itemId, const std::string& price,
                               const std::string& count, const std::string& roomId, const std::string& level,
                               bool sandbox);
    static void PURCHASE_CANCEL(const std::string& itemId, const std::string& price, const std::string& count,
                                const std::string& roomId, bool sandbox);
    static void PURCHASE_FAILED(const std::string& itemId, const std::string& itemPos, const std::string& price,
                                bool sanbox);
    static void RECHARGE(const std::string& orderId, const std::string& transactionId, const std::string& itemId,
                         const std::string& itemPos, const std::string& price, const std::string& purchaseTimes,
                         const std::string& count, const Json& balance, const std::string& roomId,
                         const std::string& level, bool sandbox);
    static void DELIVER(const std::string& type, const std::string& reason, const std::string& count,
                        const Json& balance);
    static void CONSUME(const std::string& type, const std::string& reason, const std::string& count,
                        const Json& balance);
    static void LEVEL_ENTER(const std::string& energyFree, const std::string& roomId, const std::string& levelMode,
                            const std::string& levelId, const std::string& powerUp, int32_t lifeTime);
    static void LEVEL_END(const std::string& energyFree, const std::string& roomId, const std::string& levelId,
                          int32_t levelResult, int32_t timeCost, int32_t targets, int32_t targetShort, int32_t chance,
                          const Json& propsPurchase);
    static void ROOM_DOWNLOAD(const std::string& roomId);
    static void ROOM_DOWNLOAD_SUCCESS(const std::string& roomId, int64_t timeCost, int32_t lifeTime);
    static void ROOM_DOWNLOAD_FAILED(const std::string& roomId);
    static void ROOM_DECOR(const std::string& roomId, const std::string& furnitureId, const std::string& level);
    // Sends nothing.
    static void ADVIEW(const std::string& adType, const std::string& adPos, const std::string& all);
    static void UID_BIND(const std::string& deviceId, const std::string& uId);
    static void ACTIVITY_OPEN(const std::string& name, const std::string& pos, const std::string& level);
    static void ACTIVITY_Finish(const std::string& name, const Json& step, const std::string& level);
    static void NEW_USER_FUNNEL(const std::string& step);
    static void WIN_STREAK_OPEN();
    static void WIN_STREAK_LOG(bool result, int32_t start_mode_id);
    static void ADD_STEPS(const std::string& type, int32_t start_mode_id);
    static void BUY_BOOSTER(int32_t level, const std::string& boosterName);
    static void SEND_LOG_WITH_DATA(const std::string& key, const Json& data);
    static void SEND_ADS_LOG(const std::string& adstype, const std::string& slot, const std::string& msg);
    static void ENERGY_RUNOUT(int32_t level, int32_t roomId);
};
