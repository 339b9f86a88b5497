/*
 * Builds analytics reports as JSON and posts them to a configured collector. A report method
 * typically fills a data object, which is put inside the envelope from CreatBaseJson and handed to
 * the named WebRequest. That one handles reports meant to go out once and the offline queue; the
 * one-argument WebRequest then logs a body with its keys and tokens blanked and posts it. The
 * address, key, push token, upState and queue live in one shared SorvellBIState. The queue is held
 * in memory, while the marks for reports already made are kept in Settings.
 */
#include "analytics/SorvellBI.h"

#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "server/ConnectivityService.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

constexpr std::string_view appIdentifierSetting = "app.identifier";
constexpr std::string_view defaultAppIdentifier = "com.brackenfold.dovecroft";

// The members that the log never shows: the collector's key and the device's push token.
constexpr std::string_view hiddenMembers[] = {"apiKey", "token", "deviceToken"};

// Gives null both when there is no user data and when its document is not loaded, so callers have
// a single pointer to test.
Ref<ZUserData> Player() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData : Ref<ZUserData>();
}

// Balances and the unlimited energy's seconds are written as the player's language writes numbers, as the collector
// has always received them: with a decimal comma in German or French.

// The standard exponential form: six decimals, a sign and at least three exponent digits (1.500000E+003).
std::string Exponential(double value) {
    return FormatNumber(value, "E", Culture::Current());
}

// The general form: the shortest text that reads back as the same number.
std::string General(double value) {
    return FormatNumber(value, "", Culture::Current());
}

// Counts as 0 while no player or no energy section is loaded.
int32_t CurrentEnergy() {
    const Ref<ZUserData> userData = Player();
    return userData && userData->ZEnergyData ? userData->ZEnergyData->curValue() : 0;
}

// The common members v and t.
void VersionAndTime(Json& data) {
    data["version"] = SorvellBI::AppVersion();
    // Read when the report is built, so a body that waits in the offline queue keeps the time of
    // its event, not the time of its sending.
    data["time"] = SorvellBI::GetTime();
}

// Takes a finished envelope, so that a report such as BUY_BOOSTER can add members beside "data"
// before it goes out. The name is passed separately because the once mark is stored under it.
void Dispatch(Json envelope, Json data, const std::string& name, bool once = false) {
    envelope["data"] = std::move(data);
    SorvellBI::WebRequest(envelope.dump(), name, once);
}

void Send(const std::string& name, Json data, bool once = false) {
    Dispatch(SorvellBI::CreatBaseJson(name), std::move(data), name, once);
}

// The reports whose data is only {"data": 1, "version"}.
void SendMarker(const std::string& name) {
    Json data = Json::object();
    data["data"] = 1;
    data["version"] = SorvellBI::AppVersion();
    Send(name, std::move(data));
}

} // namespace

void SorvellScriptableObject::Enqueue(std::string a) {
    que.push_back(std::move(a));
}

// Takes bodies in the order they were added. The empty optional is what ends the draining loop in
// WebRequest, and it stays distinct from a body that is an empty string.
std::optional<std::string> SorvellScriptableObject::Dequeue() {
    if (que.empty())
        return std::nullopt;
    std::string body = std::move(que.front());
    que.pop_front();
    return body;
}

// The starting address and key come from Settings. Configure can replace them later, but only in
// this state, without writing them back.
std::unique_ptr<SorvellBIState> SorvellBIState::MakeDefault() {
    auto state = std::make_unique<SorvellBIState>();
    const Settings& settings = Service<Settings>();
    state->url = settings.GetString(urlSetting);
    state->apiKey = settings.GetString(apiKeySetting);
    return state;
}

SorvellBIState& SorvellBI::State() {
    return Service<SorvellBIState>();
}

void SorvellBI::Configure(const std::string& collector, const std::string& key) {
    // An empty address leaves the whole state as it was, even if a key is given with it.
    if (collector.empty())
        return;
    std::string url = collector;
    // Slashes are trimmed before the path is tested, so a bare host, a host with two trailing
    // slashes and an address that already ends in eventPath all end with the path once.
    while (url.ends_with('/'))
        url.pop_back();
    if (!url.ends_with(eventPath))
        url += eventPath;
    SorvellBIState& state = State();
    state.url = std::move(url);
    // An empty key keeps the one already set, so the address can be changed alone.
    if (!key.empty())
        state.apiKey = key;
}

std::string SorvellBI::CollectorHost() {
    // Works on a copy, so the address that reports are posted to stays whole. This undoes what
    // Configure adds; an address without eventPath only loses its trailing slashes.
    std::string host = State().url;
    if (host.ends_with(eventPath))
        host.resize(host.size() - eventPath.size());
    while (host.ends_with('/'))
        host.pop_back();
    return host;
}

int SorvellBI::upState() {
    return State().upState;
}

std::string& SorvellBI::PushToken() {
    return State().PushToken;
}

std::string SorvellBI::AppVersion() {
    return GameVersion();
}

std::string SorvellBI::AppIdentifier() {
    return Service<Settings>().GetString(appIdentifierSetting, defaultAppIdentifier);
}

std::string SorvellBI::GetTime() {
    int64_t t = ZTimeUtils::StableServerTime();
    // A server time below 1 is taken as not known yet, and the local stable time is used instead.
    // The result is a decimal string, so "time" is text in the JSON and not a number.
    if (t < 1)
        t = ZTimeUtils::GetLocalStableTime();
    return std::to_string(t);
}

bool SorvellBI::isTest() {
    std::string country = ZPlatformUtils::Instance()->GetCountryCode();
    for (char& c : country)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return country == "cn";
}

std::string SorvellBI::GetUUID() {
    return ZPlatformUtils::Instance()->GetUUID();
}

std::string SorvellBI::GetFbid() {
    const Ref<ZUserData> userData = Player();
    return userData ? userData->FacebookId() : std::string();
}

std::string SorvellBI::FaceBookEmail() {
    return {};
}

std::string SorvellBI::GetAttributionId() {
    return Service<Attribution>().InstallId();
}

// WebRequest calls this itself when no queue exists yet. A further call puts a new queue in place,
// so bodies waiting in the old one would no longer be sent from here.
void SorvellBI::Init() {
    // The built-in asset holds no queued bodies, so the queue starts empty.
    State().reqList = std::make_shared<SorvellScriptableObject>();
}

Json SorvellBI::GetBoosterDataJson(const std::string& name) {
    return Json::object();
}

Json SorvellBI::GetCurEnergyValue() {
    Json energy = Json::object();
    energy["point"] = CurrentEnergy();
    const Ref<ZUserData> userData = Player();
    // With unlimited energy, "time" is the number of seconds left as text, so 90.5 seconds become
    // "90.5", or "90,5" in German. Otherwise it is "0". "point" is a JSON number in both cases.
    if (userData && userData->ZEnergyData && userData->ZEnergyData->hasUnlimitedEnergy())
        energy["time"] = General(userData->ZEnergyData->unlimitedEnergyRemainingTime().TotalSeconds());
    else
        energy["time"] = "0";
    return energy;
}

Json SorvellBI::GetCurBalance() {
    const Ref<ZUserData> userData = Player();
    Json balance = Json::object();
    // The keys are the Chinese words for coins, diamonds and energy and are part of what is sent,
    // so they must not be translated. Coins and gems go out as text: 1500 becomes "1.500000E+003"
    // with a decimal point and "1,500000E+003" with a comma. Energy stays a plain number. Without
    // a player the first two are the text form of zero.
    balance["金币"] = Exponential(userData ? static_cast<double>(userData->GetCoins()) : 0.0);
    balance["钻石"] = Exponential(userData ? static_cast<double>(userData->GetGems()) : 0.0);
    balance["体力"] = CurrentEnergy();
    return balance;
}

// The outer object around a report. "uid" is the platform's UUID and not the player's account id,
// so it is there before any login. "data" is not set here; Dispatch adds it.
Json SorvellBI::CreatBaseJson(const std::string& eventName) {
    Json envelope = Json::object();
    envelope["apiKey"] = State().apiKey;
    envelope["uid"] = GetUUID();
    envelope["afid"] = GetAttributionId();
    envelope["event"] = eventName;
    envelope["version"] = AppVersion();
    return envelope;
}

void SorvellBI::WebRequest(const std::string& json, const std::string& name, bool once) {
    SorvellBIState& state = State();
    Settings& settings = Service<Settings>();
    const std::string key = std::string(freshPrefix) + name;
    // The queue is made on first use, so a report may come before anyone has called Init.
    if (!state.reqList)
        Init();
    if (Tobrin::NetworkStatusManager::IsInternetReachable()) {
        // Waiting bodies go first, so posts start in the order the reports were made: with A and B
        // queued, a call for C posts A, B and then C. This happens even if C itself is then held
        // back by its once mark.
        while (std::optional<std::string> queued = state.reqList->Dequeue())
            WebRequest(*queued);
        if (once) {
            // The mark belongs to the report's name and not to its content, so a second
            // "app_first_open" stops here whatever its data holds.
            if (settings.GetInt(key) == 1)
                return;
            // Set before the post starts, so it records that the report was handed over, not that
            // the collector answered.
            settings.SetInt(key, 1);
        }
        WebRequest(json);
        return;
    }
    if (!once) {
        state.reqList->Enqueue(json);
    } else if (settings.GetInt(key) != 1) {
        // Queuing already counts as sent. Without the mark, each repeated call while offline would
        // add another copy, and all of them would go out once the network is back.
        state.reqList->Enqueue(json);
        settings.SetInt(key, 1);
    }
}

std::string SorvellBI::LoggedBody(const std::string& json) {
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which is no object, and comes back unchanged.
    Json body = Json::parse(json, nullptr, false);
    if (!body.is_object())
        return json;
    const auto hide = [](Json& object) {
        // Only members that exist are blanked, so the log shows whether a token was part of the
        // body without showing it.
        for (const std::string_view member : hiddenMembers)
            if (object.contains(member))
                object[std::string(member)] = "";
    };
    hide(body);
    // Tokens sit one level down, in "data", while the key is at the top. For a login body this
    // blanks "apiKey" in the first pass and "deviceToken" in the second. Objects nested deeper are
    // not searched.
    if (body.contains("data") && body["data"].is_object())
        hide(body["data"]);
    return body.dump();
}

void SorvellBI::WebRequest(const std::string& json) {
    const SorvellBIState& state = State();
    // The state 0 drops the body without even a log line, and 2 stops after logging it; other
    // values go on to the post. This is tested after the named WebRequest has done its queue and
    // mark work, so those happen in every state.
    if (state.upState == 0)
        return;
    const std::string logged = LoggedBody(json);
    Log::Info("SorvellBI  " + state.url + " param:" + logged);
    if (state.upState == 2 || state.url.empty())
        return;
    // The collector takes its reports where it is configured; an answer that points elsewhere fails.
    Service<Http>().Send({.method = "POST",
                          .url = state.url,
                          .headers = {{"Content-Type", "application/json"}},
                          .body = json,
                          .followRedirects = false},
                         {Unowned, [logged](const HttpTransfer& transfer) {
                              // The callback runs after this function has returned, which is why
                              // it holds its own copy of the blanked text. A failure logs two
                              // lines, since the result line follows in either case.
                              if (!transfer.Succeeded())
                                  Log::Error("SorvellBI failed: " + transfer.Error());
                              Log::Info(logged + "SorvellBI res" + transfer.Body());
                          }});
}

// The reports

void SorvellBI::REFRESH_PUSH_TOKEN() {
    Json data = Json::object();
    VersionAndTime(data);
    data["token"] = PushToken();
    // Track must come before Send, which moves data away. It runs on each call, while the report
    // to the collector is limited by the once mark.
    TAUtil::Track("bi_token_data", {{"data", data}});
    Send("fcm_token_init", std::move(data), true);
}

void SorvellBI::APP_FIRST_OPEN() {
    Json data = Json::object();
    VersionAndTime(data);
    Send("app_first_open", std::move(data), true);
}

void SorvellBI::APP_OPEN() {
    Json data = Json::object();
    VersionAndTime(data);
    Send("app_open", std::move(data));
}

void SorvellBI::APP_UPDATE() {
    Json data = Json::object();
    VersionAndTime(data);
    Send("app_update", std::move(data));
}

// Takes no level, unlike Login. The token, attribution id and balance are read at the moment of
// the call, so they should be current before it.
void SorvellBI::Register(const std::string& uType, const std::string& username) {
    Json data = Json::object();
    data["uType"] = uType;
    data["username"] = username;
    data["fbid"] = GetFbid();
    data["email"] = FaceBookEmail();
    data["deviceToken"] = PushToken();
    data["appsflyerID"] = GetAttributionId();
    data["balance"] = GetCurBalance();
    VersionAndTime(data);
    Send("register", std::move(data));
}

void SorvellBI::Login(int32_t level) {
    Json data = Json::object();
    data["fbid"] = GetFbid();
    data["email"] = FaceBookEmail();
    data["deviceToken"] = PushToken();
    data["appsflyerID"] = GetAttributionId();
    data["balance"] = GetCurBalance();
    data["level"] = level;
    VersionAndTime(data);
    Send("login", std::move(data));
}

void SorvellBI::LOGIN_START() {
    SendMarker("login_start");
}

void SorvellBI::LOGIN_SUCCESS() {
    SendMarker("login_success");
}

void SorvellBI::LOGIN_FAILED() {
    SendMarker("login_failed");
}

void SorvellBI::INIT_CONFIG() {
    SendMarker("initConfig");
}

void SorvellBI::DOWNLOAD_VERSION() {
    SendMarker("downloadVersion");
}

void SorvellBI::INIT_COMPLETE() {
    SendMarker("initComplete");
}

void SorvellBI::PURCHASE_INIT() {
    SendMarker("initPurchas");
}

void SorvellBI::PURCHASE_EXPOSURE(const std::string& itemPos, const std::string& itemId, const std::string& price,
                                  const std::string& roomId, const std::string& level, bool sandbox) {
    // Sandbox purchases leave before anything is built, so they are neither logged nor queued. The
    // other purchase reports and RECHARGE begin with the same test.
    if (sandbox)
        return;
    Json data = Json::object();
    data["itemPos"] = itemPos;
    data["itemId"] = itemId;
    data["price"] = price;
    data["roomId"] = roomId;
    data["level"] = level;
    data["balance"] = GetCurBalance();
    VersionAndTime(data);
    Send("purchase_exposure", std::move(data));
}

void SorvellBI::PURCHASE_CLICK(const std::string& itemPos, const std::string& itemId, const std::string& price,
                               const std::string& count, const std::string& roomId, const std::string& level,
                               bool sandbox) {
    if (sandbox)
        return;
    Json data = Json::object();
    data["itemPos"] = itemPos;
    data["itemId"] = itemId;
    data["price"] = price;
    data["count"] = count;
    data["roomId"] = roomId;
    data["level"] = level;
    // The energy object is called "energy_amount" in the purchase reports but "energy" in
    // LEVEL_END.
    data["energy_amount"] = GetCurEnergyValue();
    data["balance"] = GetCurBalance();
    VersionAndTime(data);
    Send("purchase_click", std::move(data));
}

void SorvellBI::PURCHASE_CANCEL(const std::string& itemId, const std::string& price, const std::string& count,
                                const std::string& roomId, bool sandbox) {
    if (sandbox)
        return;
    Json data = Json::object();
    data["itemId"] = itemId;
    data["price"] = price;
    data["count"] = count;
    data["roomId"] = roomId;
    data["balance"] = GetCurBalance();
    VersionAndTime(data);
    Send("purchase_cancel", std::move(data));
}

void SorvellBI::PURCHASE_FAILED(const std::string& itemId, const std::string& itemPos, const std::string& price,
                                bool sanbox) {
    if (sanbox)
        return;
    Json data = Json::object();
    data["itemId"] = itemId;
    data["price"] = price;
    data["itemPos"] = itemPos;
    VersionAndTime(data);
    Send("purchase_failed", std::move(data));
}

void SorvellBI::RECHARGE(const std::string& orderId, const std::string& transactionId, const std::string& itemId,
                         const std::string& itemPos, const std::string& price, const std::string& purchaseTimes,
                         const std::string& count, const Json& balance, const std::string& roomId,
                         const std::string& level, bool sandbox) {
    if (sandbox)
        return;
    Json data = Json::object();
    data["orderId"] = orderId;
    data["transactionId"] = transactionId;
    data["itemId"] = itemId;
    data["itemPos"] = itemPos;
    data["price"] = price;
    data["energy_amount"] = GetCurEnergyValue();
    data["purchaseTimes"] = purchaseTimes;
    data["count"] = count;
    // A success without an earlier click in this run has no balance to send.
    if (!balance.is_null())
        data["balance"] = balance;
    data["roomId"] = roomId;
    data["level"] = level;
    VersionAndTime(data);
    data["isTest"] = isTest();
    Send("recharge", std::move(data));
}

void SorvellBI::DELIVER(const std::string& type, const std::string& reason, const std::string& count,
                        const Json& balance) {
    Json data = Json::object();
    data["type"] = type;
    data["reason"] = reason;
    data["count"] = count;
    // The balance comes from the caller, unlike in most reports that carry one, so the caller
    // decides whether it shows the state before or after the change. CONSUME works the same way.
    data["balance"] = balance;
    VersionAndTime(data);
    Send("deliver", std::move(data));
}

void SorvellBI::CONSUME(const std::string& type, const std::string& reason, const std::string& count,
                        const Json& balance) {
    Json data = Json::object();
    data["type"] = type;
    data["reason"] = reason;
    data["count"] = count;
    data["balance"] = balance;
    VersionAndTime(data);
    Send("consume", std::move(data));
}

void SorvellBI::LEVEL_ENTER(const std::string& energyFree, const std::string& roomId, const std::string& levelMode,
                            const std::string& levelId, const std::string& powerUp, int32_t lifeTime) {
    Json data = Json::object();
    data["energyFree"] = energyFree;
    data["roomId"] = roomId;
    data["levelMode"] = levelMode;
    data["levelId"] = levelId;
    data["powerUp"] = powerUp;
    // The int32_t values become JSON numbers and the string ones JSON text, even where they hold
    // digits. Changing a parameter's type therefore changes what the collector receives.
    data["lifeTime"] = lifeTime;
    VersionAndTime(data);
    Send("level_enter", std::move(data));
}

void SorvellBI::LEVEL_END(const std::string& energyFree, const std::string& roomId, const std::string& levelId,
                          int32_t levelResult, int32_t timeCost, int32_t targets, int32_t targetShort, int32_t chance,
                          const Json& propsPurchase) {
    Json data = Json::object();
    data["energyFree"] = energyFree;
    data["roomId"] = roomId;
    data["levelId"] = levelId;
    data["balance"] = GetCurBalance();
    data["energy"] = GetCurEnergyValue();
    data["levelResult"] = levelResult;
    data["timeCost"] = timeCost;
    data["targets"] = targets;
    data["targetShort"] = targetShort;
    data["chance"] = chance;
    // Passed on in whatever JSON shape the caller built; a null value would be sent as null and
    // not left out.
    data["propsPurchase"] = propsPurchase;
    VersionAndTime(data);
    Send("level_end", std::move(data));
}

void SorvellBI::ROOM_DOWNLOAD(const std::string& roomId) {
    Json data = Json::object();
    data["roomId"] = roomId;
    VersionAndTime(data);
    Send("room_download", std::move(data));
}

void SorvellBI::ROOM_DOWNLOAD_SUCCESS(const std::string& roomId, int64_t timeCost, int32_t lifeTime) {
    Json data = Json::object();
    data["roomId"] = roomId;
    data["timeCost"] = timeCost;
    data["lifeTime"] = lifeTime;
    // Sets the version alone: this report and several below carry no "time" in their data.
    data["version"] = AppVersion();
    Send("room_download_success", std::move(data));
}

void SorvellBI::ROOM_DOWNLOAD_FAILED(const std::string& roomId) {
    Json data = Json::object();
    data["roomId"] = roomId;
    data["version"] = AppVersion();
    Send("room_download_failed", std::move(data));
}

void SorvellBI::ROOM_DECOR(const std::string& roomId, const std::string& furnitureId, const std::string& level) {
    Json data = Json::object();
    data["roomId"] = roomId;
    data["furnitureId"] = furnitureId;
    data["level"] = level;
    data["version"] = AppVersion();
    Send("room_decor", std::move(data));
}

void SorvellBI::ADVIEW(const std::string& adType, const std::string& adPos, const std::string& all) {}

void SorvellBI::UID_BIND(const std::string& deviceId, const std::string& uId) {
    Json data = Json::object();
    data["deviceId"] = deviceId;
    // This "uId" inside the data is the caller's value and is separate from the envelope's "uid",
    // which is the platform's UUID.
    data["uId"] = uId;
    VersionAndTime(data);
    Send("uid_bind", std::move(data));
}

void SorvellBI::ACTIVITY_OPEN(const std::string& name, const std::string& pos, const std::string& level) {
    Json data = Json::object();
    data["pos"] = pos;
    data["balance"] = GetCurBalance();
    data["level"] = level;
    // The activity is part of the event name, so the name "egg" gives "event_egg_open". Its data
    // has neither version nor time; the version is still in the envelope.
    Send(fmt::format("event_{}_open", name), std::move(data));
}

void SorvellBI::ACTIVITY_Finish(const std::string& name, const Json& step, const std::string& level) {
    Json data = Json::object();
    data["step"] = step;
    data["balance"] = GetCurBalance();
    data["level"] = level;
    data["version"] = AppVersion();
    Send(fmt::format("event_{}_finish", name), std::move(data));
}

void SorvellBI::NEW_USER_FUNNEL(const std::string& step) {
    Json data = Json::object();
    data["finished"] = 1;
    data["version"] = AppVersion();
    // The step itself is the event name, so each step arrives as its own event and the data only
    // says that it was finished.
    Send(step, std::move(data));
}

void SorvellBI::WIN_STREAK_OPEN() {
    SendMarker("winStreakOpen");
}

void SorvellBI::WIN_STREAK_LOG(bool result, int32_t start_mode_id) {
    Json data = Json::object();
    data["result"] = result;
    data["version"] = AppVersion();
    data["start_mode_id"] = start_mode_id;
    Send("win_streak_log", std::move(data));
}

void SorvellBI::ADD_STEPS(const std::string& type, int32_t start_mode_id) {
    Json data = Json::object();
    data["type"] = type;
    data["version"] = AppVersion();
    data["start_mode_id"] = start_mode_id;
    Send("add_steps", std::move(data));
}

void SorvellBI::BUY_BOOSTER(int32_t level, const std::string& boosterName) {
    Json envelope = CreatBaseJson("buy_booster_success");
    Json data = Json::object();
    data["level"] = level;
    data["version"] = AppVersion();
    // Goes beside "data" and not into it, which is why this report builds its envelope itself
    // instead of calling Send.
    envelope["boosterName"] = boosterName;
    Dispatch(std::move(envelope), std::move(data), "buy_booster_success");
}

// Spreads the caller's members over the top level of the envelope and adds no "data" object of its
// own. A member named like one of the envelope's, such as "version", replaces it. Data that is not
// an object leaves the bare envelope to be sent.
void SorvellBI::SEND_LOG_WITH_DATA(const std::string& key, const Json& data) {
    Json envelope = CreatBaseJson(key);
    if (data.is_object())
        for (const auto& [name, value] : data.items())
            envelope[name] = value.is_null()     ? std::string()
                             : value.is_string() ? value.get<std::string>()
                                                 : value.dump();
    WebRequest(envelope.dump(), key, false);
}

// The slot goes out as "adPos" and the message as "all"; the member names are what the collector
// sees, not the parameter names.
void SorvellBI::SEND_ADS_LOG(const std::string& adstype, const std::string& slot, const std::string& msg) {
    Json data = Json::object();
    data["adType"] = adstype;
    data["adPos"] = slot;
    data["all"] = msg;
    data["version"] = AppVersion();
    Send("adView", std::move(data));
}

void SorvellBI::ENERGY_RUNOUT(int32_t level, int32_t roomId) {
    Json data = Json::object();
    data["level"] = level;
    data["roomId"] = roomId;
    data["version"] = AppVersion();
    Send("energy_runout", std::move(data));
}
