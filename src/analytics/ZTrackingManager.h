#pragma once

#include "platform/base/Json.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// A parameter value of a tracking event; an empty one stands for a missing value.
using TrackingValue = std::variant<std::monostate, std::string, int32_t, int64_t, float, bool>;

// The parameters of a tracking event in insertion order. Keys are never missing here, only values can be.
class TrackingParams {
public:
    TrackingParams() = default;
    TrackingParams(std::initializer_list<std::pair<std::string, TrackingValue>> entries);

    // Replaces the value of an existing key in place, else appends.
    void Set(const std::string& key, TrackingValue value);
    const TrackingValue* Find(const std::string& key) const;
    void Remove(const std::string& key);
    bool Empty() const;

    std::vector<std::pair<std::string, TrackingValue>> entries;
};

// The value as text: numbers in decimal, booleans as True and False, missing as empty.
std::string TrackingText(const TrackingValue& value);

using TrackingMap = std::shared_ptr<TrackingParams>;

namespace VudeROD {

class ZTrackingProvider {
public:
    virtual ~ZTrackingProvider() = default;
    virtual void Init() = 0;
    // Sets "logPurchase" and "currency" on the map (a new one when there is none) and logs it as "purchases".
    virtual void LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters);
    virtual void LogEvent(const std::string& name, float valueToSum, TrackingMap dict) = 0;
};

// The front: hands each event to every provider in registration order.
class ZTracking {
public:
    static ZTracking& Instance();
    void AddProvider(std::shared_ptr<ZTrackingProvider> provider);
    void LogEvent(const std::string& name, float valueToSum, TrackingMap dict);
    void LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters);

    std::vector<std::shared_ptr<ZTrackingProvider>> _providers;
};

// The messaging and analytics SDK, as far as the provider calls it.
class AppAnalyticsSdk {
public:
    virtual ~AppAnalyticsSdk() = default;
    // Answers the status; 0 means available.
    virtual void CheckDependencies(std::function<void(int)> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) = 0;
};

// The messaging and analytics SDK of the device the game runs on: always available, it reports each event through the
// device's analytics service, with the parameters as texts.
class DeviceAppAnalyticsSdk : public AppAnalyticsSdk {
public:
    void CheckDependencies(std::function<void(int)> done) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) override;
};

class ZTrackingProviderAppAnalytics : public ZTrackingProvider {
public:
    // On the device's own SDK, as registering by type makes it.
    ZTrackingProviderAppAnalytics();
    // Without an SDK it stays off, and says so when it is initialised.
    explicit ZTrackingProviderAppAnalytics(std::shared_ptr<AppAnalyticsSdk> sdk);
    void Init() override;
    void LogEvent(const std::string& name, float valueToSum, TrackingMap dict) override;
    void SetUselessParams(std::vector<std::string> uselessParams);
    static std::string GetDecoratedEventName(const std::string& name);
    void RemoveUselessParams(TrackingParams& dict) const;

    std::atomic<bool> m_initialized = false;
    std::optional<std::vector<std::string>> m_uselessParams;

private:
    std::shared_ptr<AppAnalyticsSdk> _sdk;
};

} // namespace VudeROD

// The social network's SDK, as far as the provider calls it.
class SocialAppEvents {
public:
    virtual ~SocialAppEvents() = default;
    virtual bool IsInitialized() const = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const TrackingParams& params) = 0;
    virtual void LogPurchase(float amount, const std::string& currency, const TrackingParams& params) = 0;
};

// The social network of the device the game runs on, as far as the provider calls it: ready while the network is
// available, with the parameters as texts.
class DeviceSocialAppEvents : public SocialAppEvents {
public:
    bool IsInitialized() const override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const TrackingParams& params) override;
    void LogPurchase(float amount, const std::string& currency, const TrackingParams& params) override;
};

class ZTrackingProviderDebug : public VudeROD::ZTrackingProvider {
public:
    void Init() override;
    void LogEvent(const std::string&, float, TrackingMap) override;
};

class ZTrackingProviderFB : public VudeROD::ZTrackingProvider {
public:
    struct CacheItem {
        std::string name;
        float valueToSum = 0;
        TrackingParams dict;
    };

    // On the device's own social network, as registering by type makes it.
    ZTrackingProviderFB();
    explicit ZTrackingProviderFB(std::shared_ptr<SocialAppEvents> sdk);
    void Init() override;
    void LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters) override;
    void LogEvent(const std::string& name, float valueToSum, TrackingMap dict) override;
    // Replays the cached events, newest first, once the SDK is ready.
    void OnFacebookInited();

    std::vector<CacheItem> _cachedList;

private:
    std::shared_ptr<SocialAppEvents> _sdk;
};

class ZTrackingProviderInHouse : public VudeROD::ZTrackingProvider {
public:
    static constexpr const char* KEY_TYPE = "type";

    void Init() override;
    void LogEvent(const std::string& name, float valueToSum, TrackingMap dict) override;
    // The hand-over to the in-house collector, which has no transport.
    virtual void SendData(const Json& data, std::function<void(bool, std::string)> callback);
};

// The third analytics channel: events and purchases for the registered providers, of which the game registers none.
class ZTrackingManager {
public:
    static constexpr const char* freshPrefix = "tracking.fresh.";

    static void LogEvent(const std::string& name, float valueToSum, TrackingMap dict);
    static void LogPurchase(float logPurchase, const std::string& currency, TrackingMap parameters);
    // Hands the event on once per installation.
    static void LogFreshEvent(const std::string& name, TrackingMap dict);
    static void AddProvider(std::shared_ptr<VudeROD::ZTrackingProvider> provider);
    template <class T>
    static std::shared_ptr<T> RegisterProvider() {
        auto provider = std::make_shared<T>();
        provider->Init();
        AddProvider(provider);
        return provider;
    }
    static void RegisterAdjustProvider();
};
