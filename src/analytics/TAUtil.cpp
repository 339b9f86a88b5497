/*
 * Collects facts about the run, the device and the player and passes them to the Analytics
 * service. Track and the advert helpers end in LightTrack, which merges the event's keys over the
 * dynamic properties that Init puts into the shared TAUtilState, so Init has to run before events
 * can carry them. UserSet and UserSet_Login write player properties stamped with server time,
 * while Login and Logout switch the account id. TALogTarget feeds log records into LightTrack,
 * with a per-thread flag that stops its own logging from coming back round.
 */
#include "analytics/TAUtil.h"

#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/logs/ZLogger.h"
#include "core/performance/BuildSettings.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/content/Settings.h"
#include "platform/sdk/NativeHelper.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "server/ConnectivityService.h"
#include "store/ZStoreSections.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* timeFormat = "yyyy-MM-dd HH:mm:ss";

// The installed dynamic properties; none before Init.
struct TAUtilState {
    std::unique_ptr<TAUtil::DynamicSuperProperties> dynamicProperties;
};

// Gives a player only when its document is there too, so a caller that has checked the result once
// may dereference GetData() without a second test.
Ref<ZUserData> LoadedPlayer() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData : Ref<ZUserData>();
}

// The properties as the service takes them: the installed dynamic ones first, the event's own over them.
Json WithSuperProperties(const Json& properties) {
    // A copy, because the provider returns a reference to its own map: merging in place would
    // leave one event's keys behind for the next. If the provider gives app_level 7 and the event
    // app_level 3, then 3 is sent and the provider still holds 7.
    Json merged = Json::object();
    if (const auto& provider = Service<TAUtilState>().dynamicProperties)
        merged = provider->GetDynamicSuperProperties();
    if (properties.is_object())
        for (const auto& [name, value] : properties.items())
            merged[name] = value;
    return merged;
}

} // namespace

TAUtil::DynamicSuperProperties::DynamicSuperProperties() {
    // The first two are starting values that GetDynamicSuperProperties replaces at each call; the
    // other three are read once here and stay fixed for the life of the object.
    _dict["internet_reachable"] = false;
    _dict["realtime_since_startup"] = 0.0f;
    _dict["startup_id"] = ApplicationContext::Instance().StartupId;
    _dict["udid"] = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
    _dict["svnversion"] = BuildSettings::Current()->svnversion;
}

const Json& TAUtil::DynamicSuperProperties::GetDynamicSuperProperties() {
    _dict["internet_reachable"] = Tobrin::NetworkStatusManager::IsInternetReachable();
    _dict["realtime_since_startup"] = static_cast<float>(Time::Uptime());
    _dict["server_time"] = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    // Without a loaded player these keys are left alone: absent if none was ever loaded, otherwise
    // as last written.
    if (const Ref<ZUserData> userData = LoadedPlayer()) {
        const bool inLevel = ApplicationContext::Instance().State() == GameState::Match3;
        // Zero outside a Match3 level, so it tells playing from idling, while app_level carries
        // the level in both states.
        _dict["current_play_level"] = inLevel ? userData->GetLevel() : 0;
        _dict["app_level"] = userData->GetLevel();
        _dict["app_energy"] = userData->ZEnergyData ? userData->ZEnergyData->curValue() : 0;
        _dict["app_gem"] = userData->GetGems();
        _dict["app_coin"] = userData->GetCoins();
        _dict["app_unlimited_energy"] =
            userData->GetData()->energy ? userData->GetData()->energy->unlimitedTimeStamp : 0;
        const Ref<ZVIPData> vip = ZStoreSections::Current().vip;
        _dict["vip"] = vip && vip->IsVIPNow();
    }
    return _dict;
}

std::string TAUtil::appId() {
    return Service<Settings>().GetString(appIdSetting);
}

void TAUtil::Init() {
    Service<TAUtilState>().dynamicProperties = std::make_unique<DynamicSuperProperties>();
}

void TAUtil::Track(std::string_view eventName, const Json& properties, std::string_view appId, CallSite where) {
    // The caller's map stays as it is, so that one map can be sent again.
    Json copy = properties.is_object() ? properties : Json::object();
    copy["member_name"] = where.Member();
    copy["file_path"] = where.File();
    copy["line_number"] = where.Line();
    LightTrack(eventName, copy, appId);
}

void TAUtil::LightTrack(std::string_view eventName, const Json& properties, std::string_view appId) {
    Log::Guard([&] { Service<Analytics>().LogEvent(std::string(eventName), WithSuperProperties(properties)); });
}

Json TAUtil::AdsProperties(const std::string& slot) {
    Json properties = Json::object();
    properties["ads_type"] = "Reward";
    const Ref<ZUserData> userData = LoadedPlayer();
    // Label 1 is used when no player is loaded. An empty slot is sent as JSON null, so the
    // ads_space key is present either way.
    properties["ads_user_label"] = userData ? userData->UserAdGroup() : 1;
    properties["ads_space"] = slot.empty() ? Json() : Json(slot);
    return properties;
}

void TAUtil::TrackAdsBtn(const std::string& slot, CallSite where) {
    Track("ads_btn", AdsProperties(slot), "", where);
}

void TAUtil::TrackAdsBtnClick(const std::string& slot, CallSite where) {
    Track("click_ads_btn", AdsProperties(slot), "", where);
}

void TAUtil::TrackAdsReward(const std::string& slot, const Json& awards, CallSite where) {
    Json properties = AdsProperties(slot);
    // dump() on a null value would give the text null, hence the separate case; other awards
    // travel as JSON text inside one string property.
    properties["reward_details"] = awards.is_null() ? std::string() : awards.dump();
    Track("ads_reward", properties, "", where);
}

void TAUtil::UserSet(const Json& properties, std::string_view appId) {
    if (!properties.is_object())
        return;
    Log::Guard([&] {
        const DateTime now = ServerTimeTranslator::Instance().CurrentUtcServerTime();
        // Whole milliseconds since 1970 by server time, not the device's clock; the cast drops any
        // fraction, so 1500.7 becomes 1500.
        const auto milliseconds = static_cast<int64_t>((now - DateTime::UnixEpoch()).TotalMilliseconds());
        Service<Analytics>().SetUserProperties(properties, milliseconds);
    });
}

void TAUtil::UserSet_Login(CallSite where) {
    // The throw below is caught in this same function: with no player the call ends in a Fatal log
    // entry carrying the caller's place, and no property is set. Since UserSet comes last, an
    // exception halfway through also sends nothing rather than a partial set.
    try {
        const Ref<ZUserData> userData = LoadedPlayer();
        if (!userData)
            throw std::runtime_error("no player data");
        const Data::UserData& document = *userData->GetData();
        const DateTime now = ServerTimeTranslator::Instance().CurrentUtcServerTime();
        Json properties = Json::object();
        properties["gem"] = userData->GetGems();
        properties["coin"] = userData->GetCoins();
        properties["level"] = userData->GetLevel();
        // Game version 1.4 with svnversion 380 gives V1.4.380.
        properties["app_version"] = fmt::format("V{}.{}", GameVersion(), BuildSettings::Current()->svnversion);
        properties["first_login_time"] = std::to_string(userData->userCreatTime());
        properties["last_login_time"] = now.ToString(timeFormat);
        const auto& iap = document.iapData;
        properties["first_pay_level"] = iap ? iap->firstPayLevel : 0;
        properties["first_pay_time"] = DateTimeEx::ToTimeString(iap ? iap->firstPayTimestamp : 0, timeFormat);
        properties["last_pay_time"] = DateTimeEx::ToTimeString(iap ? iap->lastPayTimestamp : 0, timeFormat);
        properties["total_pay_amount"] = iap ? iap->totalPayAmount : 0.0f;
        properties["country_code"] = ZPlatformUtils::Instance()->GetCountryCode();
        const DeviceFacts device = Service<NativeHelper>().Device();
        properties["manufacturer"] = device.model;
        // Local time minus UTC in hours, fractions kept: a device at UTC+5:30 gives 5.5.
        properties["zone_offset"] = (now.ToLocalTime() - now).TotalHours();
        properties["os"] = device.system;
        const auto& base = document.userBase;
        properties["binding_facebook_id"] = base ? base->facebookId : std::string();
        properties["binding_facebook_time"] =
            DateTimeEx::ToTimeString(base ? base->bindFacebookTimestamp : 0, timeFormat);
        properties["binding_facebook_level"] = base ? base->bindFacebookLevel : 0;
        properties["group_id"] = base ? base->userABGroup : 0;
        properties["group_tag"] = base ? base->userABGroupTag : 0;
        properties["auto_match"] = userData->m3UserData ? userData->m3UserData->GetBoosterCount("auto_match") : 0;
        properties["device_id"] = userData->GetClientId();
        UserSet(properties);
    } catch (const std::exception& error) {
        ZLogger::Fatal(error, where);
    }
}

void TAUtil::Login(const std::string& account, std::string_view appId) {
    Log::Guard([&] { Service<Analytics>().SetUserId(account); });
}

void TAUtil::Logout() {
    Log::Guard([] { Service<Analytics>().SetUserId(""); });
}

TALogTarget::TALogTarget(LogLevel level, int32_t maxLength) : _minLogLevel(level), _maxLength(maxLength) {}

std::shared_ptr<ILogTarget> TALogTarget::Clone(LogLevel minLogLevel) {
    // The clone gets its own UserId, copied as it is now: a later change to either target does not
    // reach the other.
    auto clone = std::make_shared<TALogTarget>(minLogLevel, _maxLength);
    clone->UserId = UserId;
    return clone;
}

void TALogTarget::Log(IFormatter& formatter) {
    // Whatever the forwarding logs itself is not forwarded again.
    thread_local bool forwarding = false;
    if (forwarding)
        return;
    forwarding = true;
    try {
        // Cut in characters, never inside one: a Chinese line keeps as many characters as an English one.
        const auto limit = static_cast<size_t>(std::max(_maxLength, 0));
        // With a limit of 5, abcdefg is sent as abcde. A negative limit counts as 0, which empties
        // both texts while the event itself still goes out.
        std::string message = formatter.Message();
        if (Utf16Length(message) > limit)
            message = Utf16Prefix(message, limit);
        std::string stack = formatter.StackTrace();
        if (!stack.empty() && Utf16Length(stack) > limit)
            stack = Utf16Prefix(stack, limit);
        Json properties = Json::object();
        properties["user_id"] = UserId;
        properties["log_message"] = message;
        properties["log_stacktrace"] = stack;
        TAUtil::LightTrack("log_" + std::string(EnumName(formatter.Level())), properties);
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // A line that cannot be forwarded is dropped: reporting the failure would log again.
    }
    // Reached after a failure as well, since the catch swallows everything; if the flag stayed
    // true, this thread would forward nothing more.
    forwarding = false;
}

auto TALogTarget::MinLogLevel() const -> LogLevel {
    return _minLogLevel;
}
