/*
 * Lets the game learn where an install came from and report its events to the attribution service.
 * AppsflyerConfiguration chooses an IAppsFlyerProvider, and AppsflyerManager reaches the service
 * through that interface. A request for conversion data returns nothing itself: the answer arrives
 * through the provider's ResponseReceived signal as an AppsflyerConversionData. On the real
 * service the raw answer first reaches AppsFlyerTrackerCallbacks, the scene object that is handed
 * to the provider with Register.
 */
#pragma once

#include "platform/base/Object.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Where an install came from, as the attribution service answered: its data, or the error it gave instead.
struct AppsflyerConversionData {
    // The struct does not enforce that exactly one of the two fields is set, and a default-made
    // value has neither. Test a field before reading it, since dereferencing an empty optional is
    // undefined behaviour.
    std::optional<std::string> RawConversionData;
    std::optional<std::string> Error;

    bool IsError() const;
    std::string ToString() const;
};

using AttributionEventData = std::map<std::string, std::string>;

// The scene object that the attribution service calls back by method name; each call becomes a signal.
class AppsFlyerTrackerCallbacks : public Component {
public:
    // The one signal here without a matching service method below; the other eight pair up with
    // the eight methods.
    Signal<> TrackerBecameReady;
    Signal<const std::string&> ConversionDataReceived;
    Signal<const std::string&> ConversionDataReceiveError;
    Signal<const std::string&> DataValidationFinished;
    Signal<const std::string&> DataValidationFinishedWithError;
    Signal<const std::string&> AppOpenAttributionSucceeded;
    Signal<const std::string&> AppOpenAttributionFailed;
    Signal<> InAppBillingSucceeded;
    Signal<const std::string&> InAppBillingFailed;

    // The service finds these methods by name, so their spelling and lower-case start are part of
    // the contract and a rename would cut the connection.
    void didReceiveConversionData(const std::string& conversionData);
    void didReceiveConversionDataWithError(const std::string& error);
    void didFinishValidateReceipt(const std::string& validateResult);
    void didFinishValidateReceiptWithError(const std::string& error);
    void onAppOpenAttribution(const std::string& validateResult);
    void onAppOpenAttributionFailure(const std::string& error);
    void onInAppBillingSuccess();
    void onInAppBillingFailure(const std::string& error);

    // A call by name, as the service makes it; false for a name it does not know.
    bool Receive(const std::string& method, const std::string& argument);

protected:
    void OnStarted() override;
};

// The contract that the manager depends on. Listen to ResponseReceived before calling
// RequestConversionData: a provider may answer inside the call, as the mock does, and a listener
// added afterwards would miss it.
class IAppsFlyerProvider {
public:
    virtual ~IAppsFlyerProvider() = default;
    // Returned by reference so that listeners attach to the provider's own signal. The data is
    // passed by reference too, so a listener that wants to keep it has to take a copy.
    virtual Signal<const AppsflyerConversionData&>& ResponseReceived() = 0;
    // Takes a reference, so a callbacks object must exist before this call; Unregister is the
    // counterpart for the same object.
    virtual void Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) = 0;
    virtual void Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) = 0;
    // An empty optional means there is no id to give, which callers must handle apart from a real
    // id.
    virtual std::optional<std::string> GetAppsFlyerId() = 0;
    virtual void RequestConversionData() = 0;
    // AttributionEventData is a std::map, so a key occurs once and iteration runs in key order.
    // Being a pointer, the argument can also express an event without data.
    virtual void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) = 0;
    virtual void TrackEvent(const std::string& eventName, const std::string& eventValue) = 0;
};

// A provider over the attribution service of the platform's SDK layer.
class BaseAppsflyerProvider : public Object, public IAppsFlyerProvider {
public:
    // The name and the key are neighbouring strings, so swapping them still compiles; keep the
    // order in mind when calling.
    BaseAppsflyerProvider(bool isDebug, std::string appflyerAppName, std::string appsflyerDeveloperKey);

    Signal<const AppsflyerConversionData&>& ResponseReceived() override;
    void Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    void Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    std::optional<std::string> GetAppsFlyerId() override;
    void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) override;
    void TrackEvent(const std::string& eventName, const std::string& eventValue) override;

    std::string AppflyerAppName;
    std::string AppsflyerDeveloperKey;
    bool IsDebug = false;

private:
    // These two private handlers take the same argument types as the ConversionDataReceived and
    // ConversionDataReceiveError signals.
    void OnConversionData(const std::string& raw);
    void OnConversionError(const std::string& error);

    Signal<const AppsflyerConversionData&> responseReceived;
};

// BaseAppsflyerProvider leaves RequestConversionData unimplemented and is therefore abstract; a
// platform's provider has to supply it, as this one does.
class AndroidAppsflyerProvider : public BaseAppsflyerProvider {
public:
    using BaseAppsflyerProvider::BaseAppsflyerProvider;
    // Initialises and starts the service; the data comes later, through the callbacks object.
    void RequestConversionData() override;
};

// Answers at once with one of two canned records, and logs what it would have sent.
class MockAppsflyerProvider : public Object, public IAppsFlyerProvider {
public:
    static constexpr const char* FAKE_APPSFLYER_ID_PREFIX = "FakeAppsFlyerId:";
    static constexpr const char* LOGGER_PREFIX = "MockAppsflyerDataProvider";
    // Unlike the constexpr prefixes above, these two are only declared here and need a definition
    // in exactly one source file.
    static const char* const APPSFLYER_FULL_REFERRAL_EXAMPLE;
    static const char* const ORGANIC_APPSFLYER_RESPONSE;

    MockAppsflyerProvider();

    Signal<const AppsflyerConversionData&>& ResponseReceived() override;
    void Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    void Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    std::optional<std::string> GetAppsFlyerId() override;
    void RequestConversionData() override;
    void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) override;
    void TrackEvent(const std::string& eventName, const std::string& eventValue) override;

private:
    Signal<const AppsflyerConversionData&> responseReceived;
};

// Does nothing and never answers.
class DisabledAppsflyerProvider : public Object, public IAppsFlyerProvider {
public:
    // Has to return a reference to a living signal even though nothing is ever sent, which is why
    // this class still owns one.
    Signal<const AppsflyerConversionData&>& ResponseReceived() override;
    void Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    void Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) override;
    std::optional<std::string> GetAppsFlyerId() override;
    void RequestConversionData() override;
    void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) override;
    void TrackEvent(const std::string& eventName, const std::string& eventValue) override;

private:
    Signal<const AppsflyerConversionData&> responseReceived;
};

// Picks the provider. The developer key is a setting, empty by default.
struct AppsflyerConfiguration {
    // Disabled and Mock are independent flags, so both can be set at once; GetAppsFlyerProvider is
    // the place that decides between them.
    bool Disabled = false;
    std::string AppsflyerDeveloperKey;
    bool Debug = false;
    bool Mock = false;

    std::shared_ptr<IAppsFlyerProvider> GetAppsFlyerProvider(const std::string& appId) const;
};

class IAppsflyerManager {
public:
    virtual ~IAppsflyerManager() = default;
    virtual std::optional<std::string> AppsflyerId() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void SendConversionDataRequest() = 0;
    virtual void ProcessConversionData(Callback<void(const AppsflyerConversionData&)> callback) = 0;
    virtual void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) = 0;
    virtual void TrackEvent(const std::string& eventName, const std::string& eventValue) = 0;
};

// Asks the provider for the install's conversion data, keeps the answer and hands it to everyone who asked.
class AppsflyerManager : public Object, public IAppsflyerManager {
public:
    static constexpr const char* DEFAULT_LOGGER_PREFIX = "AppsflyerManager";
    static constexpr const char* APPSFLYER_TRACKER_CALLBACKS_COMPONENT_NAME = "AppsFlyerTrackerCallbacks";

    // The provider is shared, so it lives at least as long as the manager holds it.
    explicit AppsflyerManager(std::shared_ptr<IAppsFlyerProvider> appsflyerProvider);

    std::optional<std::string> AppsflyerId() override;
    bool IsInitialized() const override;
    // Throws std::logic_error without a provider.
    void Initialize() override;
    // These three throw std::logic_error ("Not initialized") before Initialize.
    void SendConversionDataRequest() override;
    void ProcessConversionData(Callback<void(const AppsflyerConversionData&)> callback) override;
    void TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) override;
    void TrackEvent(const std::string& eventName, const std::string& eventValue) override;

    Handle<AppsFlyerTrackerCallbacks> CallbacksComponent() const;

private:
    void CheckInitialized() const;
    void OnResponse(const AppsflyerConversionData& data);

    std::shared_ptr<IAppsFlyerProvider> provider;
    // Callbacks are kept by value, so a caller need not hold on to the one it passed in.
    std::vector<Callback<void(const AppsflyerConversionData&)>> waiting;
    Handle<AppsFlyerTrackerCallbacks> callbacks;
    std::optional<std::string> appsflyerId;
    // Empty means no answer has been kept yet, which is different from a kept answer that carries
    // an Error.
    std::optional<AppsflyerConversionData> conversionData;
    bool initialized = false;
};
