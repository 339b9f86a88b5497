/*
 * Fans tracking events and purchases out to the registered providers and turns typed parameters
 * into the form each one sends. The static calls of ZTrackingManager go to one ZTracking front,
 * which calls its providers in registration order. Parameters travel as a shared pointer, so
 * providers receive the same map, and one that filters it must work on a copy. Readiness is
 * handled per provider: the app analytics one drops events until Init has had a good answer, while
 * the FB one caches them until OnFacebookInited finds its SDK ready.
 */
#include "analytics/ZTrackingManager.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/sdk/Reporting.h"
#include "platform/sdk/SignIn.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

struct TrackingFront {
    VudeROD::ZTracking front;
};

bool Present(const TrackingValue& value) {
    return !std::holds_alternative<std::monostate>(value);
}

} // namespace

// Going through Set keeps keys unique: a key given twice stays at its first position with its last
// value, so a=1, b=2, a=3 becomes a=3, b=2.
TrackingParams::TrackingParams(std::initializer_list<std::pair<std::string, TrackingValue>> list) {
    for (const auto& [key, value] : list)
        Set(key, value);
}

void TrackingParams::Set(const std::string& key, TrackingValue value) {
    for (auto& [name, existing] : entries)
        if (name == key) {
            existing = std::move(value);
            return;
        }
    entries.emplace_back(key, std::move(value));
}

// The pointer leads into entries, so it is good only until the list is next changed. Null means
// the key is absent; a key with a missing value gives a pointer to an empty variant.
const TrackingValue* TrackingParams::Find(const std::string& key) const {
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

void TrackingParams::Remove(const std::string& key) {
    std::erase_if(entries, [&](const auto& entry) { return entry.first == key; });
}

// The branches test the exact type held, so a bool never falls through to the number format. For
// example, true gives "True", 7 gives "7" and an empty variant gives an empty text.
std::string TrackingText(const TrackingValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, bool>)
                return held ? "True" : "False";
            else
                return fmt::format("{}", held);
        },
        value);
}

namespace VudeROD {

// A map passed in is changed in place, so its other holders see the two entries too. The call to
// LogEvent is virtual and reaches the derived provider; the amount travels as a parameter while
// valueToSum stays 0.
void ZTrackingProvider::LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters) {
    if (!parameters)
        parameters = std::make_shared<TrackingParams>();
    parameters->Set("logPurchase", logPurchase);
    parameters->Set("currency", currency);
    LogEvent("purchases", 0, parameters);
}

ZTracking& ZTracking::Instance() {
    return Service<TrackingFront>().front;
}

// The provider must not be null, because the logging loops call through it unchecked. Nothing
// filters duplicates: one added twice receives each event twice.
void ZTracking::AddProvider(std::shared_ptr<ZTrackingProvider> provider) {
    _providers.push_back(std::move(provider));
}

void ZTracking::LogEvent(const std::string& name, float valueToSum, TrackingMap dict) {
    for (const auto& provider : _providers)
        provider->LogEvent(name, valueToSum, dict);
}

void ZTracking::LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters) {
    for (const auto& provider : _providers)
        provider->LogPurchase(logPurchase, currency, parameters);
}

// Answers before it returns, so with this SDK a provider is already initialised when its Init
// ends.
void DeviceAppAnalyticsSdk::CheckDependencies(std::function<void(int)> done) {
    done(0);
}

void DeviceAppAnalyticsSdk::LogEvent(const std::string& name) {
    Log::Guard([&] { Service<Analytics>().LogEvent(name, Json::object()); });
}

void DeviceAppAnalyticsSdk::LogEvent(const std::string& name,
                                     const std::vector<std::pair<std::string, std::string>>& params) {
    // Starts as an object because a default Json is null; an empty list thus still reports an
    // object.
    Json parameters = Json::object();
    for (const auto& [key, value] : params)
        parameters[key] = value;
    Log::Guard([&] { Service<Analytics>().LogEvent(name, parameters); });
}

ZTrackingProviderAppAnalytics::ZTrackingProviderAppAnalytics()
    : ZTrackingProviderAppAnalytics(std::make_shared<DeviceAppAnalyticsSdk>()) {}

ZTrackingProviderAppAnalytics::ZTrackingProviderAppAnalytics(std::shared_ptr<AppAnalyticsSdk> sdk)
    : _sdk(std::move(sdk)) {}

void ZTrackingProviderAppAnalytics::Init() {
    if (!_sdk) {
        Log::Warning("the analytics SDK provider has no SDK; its events are dropped");
        return;
    }
    // The answer may come later, so the provider must outlive it: the callback holds a bare this.
    // The flag is atomic, so it can be set on another thread than the one that logs.
    _sdk->CheckDependencies([this](int status) {
        if (status == 0)
            m_initialized = true;
        else
            Log::Error(fmt::format("the analytics SDK is not available: {}", status));
    });
}

std::string ZTrackingProviderAppAnalytics::GetDecoratedEventName(const std::string& name) {
    return "z_" + name;
}

void ZTrackingProviderAppAnalytics::SetUselessParams(std::vector<std::string> uselessParams) {
    m_uselessParams = std::move(uselessParams);
}

// Without a list nothing is removed, and empty names in the list are skipped.
void ZTrackingProviderAppAnalytics::RemoveUselessParams(TrackingParams& dict) const {
    if (!m_uselessParams)
        return;
    for (const std::string& name : *m_uselessParams)
        if (!name.empty())
            dict.Remove(name);
}

// Events that arrive before the SDK is available are dropped, not cached. valueToSum is not passed
// on, as the SDK interface takes only a name and texts.
void ZTrackingProviderAppAnalytics::LogEvent(const std::string& name, float valueToSum, TrackingMap dict) {
    if (!m_initialized || !_sdk)
        return;
    const std::string decorated = GetDecoratedEventName(name);
    if (!dict || dict->Empty()) {
        _sdk->LogEvent(decorated);
        return;
    }
    // The map is shared with the other providers, so the names are stripped from a copy. A missing
    // value is kept here and goes out as an empty text.
    TrackingParams copy = *dict;
    RemoveUselessParams(copy);
    std::vector<std::pair<std::string, std::string>> params;
    for (const auto& [key, value] : copy.entries)
        params.emplace_back(key, TrackingText(value));
    _sdk->LogEvent(decorated, params);
}

} // namespace VudeROD

void ZTrackingProviderDebug::Init() {
    Log::Info("Init tracking provider debug");
}

namespace {

SocialEventParameters AsTexts(const TrackingParams& params) {
    SocialEventParameters texts;
    for (const auto& [key, value] : params.entries)
        texts[key] = TrackingText(value);
    return texts;
}

} // namespace

bool DeviceSocialAppEvents::IsInitialized() const {
    return Service<SocialNetwork>().IsAvailable();
}

void DeviceSocialAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                        const TrackingParams& params) {
    Service<SocialNetwork>().LogAppEvent(name, valueToSum, AsTexts(params));
}

void DeviceSocialAppEvents::LogPurchase(float amount, const std::string& currency, const TrackingParams& params) {
    Service<SocialNetwork>().LogPurchase(amount, currency, AsTexts(params));
}

ZTrackingProviderFB::ZTrackingProviderFB() : ZTrackingProviderFB(std::make_shared<DeviceSocialAppEvents>()) {}

ZTrackingProviderFB::ZTrackingProviderFB(std::shared_ptr<SocialAppEvents> sdk) : _sdk(std::move(sdk)) {}

void ZTrackingProviderFB::Init() {
    Log::Info("Init tracking provider FB");
}

void ZTrackingProviderFB::LogEvent(const std::string& name, float valueToSum, TrackingMap dict) {
    if (name.empty())
        return;
    // Missing values are left out. The copy also detaches a cached event from the caller's map,
    // which may change before the replay.
    TrackingParams copy;
    if (dict)
        for (const auto& [key, value] : dict->entries)
            if (Present(value))
                copy.entries.emplace_back(key, value);
    if (_sdk && _sdk->IsInitialized()) {
        Log::Info("Facebook tracking: " + name);
        _sdk->LogAppEvent(name, valueToSum, copy);
        return;
    }
    _cachedList.push_back({name, valueToSum, std::move(copy)});
}

// Replaces the base version, so no "purchases" event is logged here. Only a bool true under
// "is_sandbox" holds the purchase back; a text or a number there does not.
void ZTrackingProviderFB::LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters) {
    if (parameters)
        if (const TrackingValue* sandbox = parameters->Find("is_sandbox");
            sandbox && std::holds_alternative<bool>(*sandbox) && std::get<bool>(*sandbox))
            return;
    Log::Info("Send LogPurchase to FB");
    if (_sdk)
        _sdk->LogPurchase(logPurchase, currency, parameters ? *parameters : TrackingParams());
}

void ZTrackingProviderFB::OnFacebookInited() {
    const bool ready = _sdk && _sdk->IsInitialized();
    Log::Info(std::string("facebook init: ") + (ready ? "True" : "False"));
    // Without a ready SDK nothing was replayed, so the cache keeps its events for a later call.
    if (!ready)
        return;
    // The list is moved out first because LogEvent appends to _cachedList again if the SDK stops
    // being ready during the replay, which would otherwise upset the loop.
    std::vector<CacheItem> cached = std::move(_cachedList);
    _cachedList.clear();
    for (auto item = cached.rbegin(); item != cached.rend(); ++item)
        LogEvent(item->name, item->valueToSum, std::make_shared<TrackingParams>(item->dict));
}

void ZTrackingProviderInHouse::Init() {
    Log::Info("Init tracking provider InHouse.");
}

void ZTrackingProviderInHouse::LogEvent(const std::string& name, float valueToSum, TrackingMap dict) {
    if (name.empty())
        return;
    Json data = Json::object();
    if (dict)
        for (const auto& [key, value] : dict->entries) {
            if (!Present(value))
                continue;
            const std::string text = TrackingText(value);
            // Parsed without exceptions, so text that is not JSON comes back as discarded. "12" is
            // stored as the number 12 even if it was given as a string, while "abc", "null" and
            // the "True" of a bool stay texts.
            const Json parsed = Json::parse(text, nullptr, false);
            data[key] = parsed.is_discarded() || parsed.is_null() ? Json(text) : parsed;
        }
    // Written last, so the event's name replaces any parameter called "type".
    data[KEY_TYPE] = name;
    SendData(data, [](bool, std::string) {});
}

void ZTrackingProviderInHouse::SendData(const Json& data, std::function<void(bool, std::string)> callback) {}

void ZTrackingManager::LogEvent(const std::string& name, float valueToSum, TrackingMap dict) {
    VudeROD::ZTracking::Instance().LogEvent(name, valueToSum, std::move(dict));
}

void ZTrackingManager::LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters) {
    VudeROD::ZTracking::Instance().LogPurchase(logPurchase, currency, std::move(parameters));
}

// Each name has its own settings key, such as "tracking.fresh.login" for "login". The mark is set
// before the event is handed on, so a later call is stopped whatever the providers did with the
// first.
void ZTrackingManager::LogFreshEvent(const std::string& name, TrackingMap dict) {
    Settings& settings = Service<Settings>();
    const std::string key = freshPrefix + name;
    if (settings.GetInt(key) == 1)
        return;
    settings.SetInt(key, 1);
    LogEvent(name, 0, std::move(dict));
}

void ZTrackingManager::AddProvider(std::shared_ptr<VudeROD::ZTrackingProvider> provider) {
    VudeROD::ZTracking::Instance().AddProvider(std::move(provider));
}

bool TrackingParams::Empty() const {
    return entries.empty();
}

void ZTrackingProviderDebug::LogEvent(const std::string&, float, TrackingMap) {}

void ZTrackingManager::RegisterAdjustProvider() {}
