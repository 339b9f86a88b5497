/*
 * Passes install attribution answers to waiting callers and sends events the other way.
 * AppsflyerConfiguration picks a provider, and AppsflyerManager drives it through the shared
 * interface. With the Android provider, an answer goes from the platform service through
 * AppsFlyerTrackerCallbacks to the base provider, which turns the data and error signals into one
 * response signal; the manager stores that response and runs the queued callbacks. The mock raises
 * the response signal itself, and the disabled provider never does. Initialize must come before
 * conversion requests, ProcessConversionData and rich events, which throw otherwise.
 */
#include "toolkit/attribution/Appsflyer.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/WWWUtil.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/Reporting.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// A random identifier in the 36-character hyphenated lower-case form.
std::string NewGuid() {
    const uint64_t high = Random::Bits();
    const uint64_t low = Random::Bits();
    // Zero padding to 16 digits a half keeps the text at 32 digits, which the fixed offsets below
    // depend on. A high half of 1, for example, yields 00000000-0000-0001 as the first three
    // groups.
    const std::string hex = fmt::format("{:016x}{:016x}", high, low);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// A null map gives an empty JSON object rather than a JSON null, so events without values still
// carry an object.
Json ToJson(const AttributionEventData* eventData) {
    Json values = Json::object();
    if (eventData)
        for (const auto& [key, value] : *eventData)
            values[key] = value;
    return values;
}

} // namespace

// The adjacent literals join into a single JSON object, so each piece but the last has to end with
// its comma.
const char* const MockAppsflyerProvider::APPSFLYER_FULL_REFERRAL_EXAMPLE =
    R"({"af_message":"test referral of a sample install","af_tranid":"org.example.sample_2f1c9d3e-8a47-4b65-9e0d-6c1f27a8b354",)"
    R"("media_source":"sample_ad_network","campaign":"sample_spring_campaign","clickid":"click-0000-sample",)"
    R"("advertising_id":"7d9e4a12-3b5c-4f68-a0e1-92c3d4b5f607","app-id":"org.example.sample",)"
    R"("install_time":"2020-01-01 12:00:00","af_status":"Non-organic"})";
const char* const MockAppsflyerProvider::ORGANIC_APPSFLYER_RESPONSE =
    R"({"af_message":"organic install","af_status":"Organic"})";

bool AppsflyerConversionData::IsError() const {
    return Error.has_value();
}

// An error hides any raw data in the text. With neither present, the raw part prints as empty.
std::string AppsflyerConversionData::ToString() const {
    if (IsError())
        return "[AppsflyerConversionData: Error=" + *Error + "]";
    return "[AppsflyerConversionData: RawConversionData=" + RawConversionData.value_or("") + "]";
}

void AppsFlyerTrackerCallbacks::didReceiveConversionData(const std::string& conversionData) {
    ConversionDataReceived.Dispatch(conversionData);
}

void AppsFlyerTrackerCallbacks::didReceiveConversionDataWithError(const std::string& error) {
    ConversionDataReceiveError.Dispatch(error);
}

void AppsFlyerTrackerCallbacks::didFinishValidateReceipt(const std::string& validateResult) {
    DataValidationFinished.Dispatch(validateResult);
}

void AppsFlyerTrackerCallbacks::didFinishValidateReceiptWithError(const std::string& error) {
    DataValidationFinishedWithError.Dispatch(error);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttribution(const std::string& validateResult) {
    AppOpenAttributionSucceeded.Dispatch(validateResult);
}

void AppsFlyerTrackerCallbacks::onAppOpenAttributionFailure(const std::string& error) {
    AppOpenAttributionFailed.Dispatch(error);
}

void AppsFlyerTrackerCallbacks::onInAppBillingSuccess() {
    InAppBillingSucceeded.Dispatch();
}

void AppsFlyerTrackerCallbacks::onInAppBillingFailure(const std::string& error) {
    InAppBillingFailed.Dispatch(error);
}

// Maps the service's method name to the handler of the same name by exact, case-sensitive
// comparison. An unknown name raises no signal and returns false; the argument is dropped for
// onInAppBillingSuccess, which takes none.
bool AppsFlyerTrackerCallbacks::Receive(const std::string& method, const std::string& argument) {
    if (method == "didReceiveConversionData")
        didReceiveConversionData(argument);
    else if (method == "didReceiveConversionDataWithError")
        didReceiveConversionDataWithError(argument);
    else if (method == "didFinishValidateReceipt")
        didFinishValidateReceipt(argument);
    else if (method == "didFinishValidateReceiptWithError")
        didFinishValidateReceiptWithError(argument);
    else if (method == "onAppOpenAttribution")
        onAppOpenAttribution(argument);
    else if (method == "onAppOpenAttributionFailure")
        onAppOpenAttributionFailure(argument);
    else if (method == "onInAppBillingSuccess")
        onInAppBillingSuccess();
    else if (method == "onInAppBillingFailure")
        onInAppBillingFailure(argument);
    else
        return false;
    return true;
}

void AppsFlyerTrackerCallbacks::OnStarted() {
    // Initialize makes the same call on the object it creates; repeating it here also covers a
    // component that was put on an object in some other way.
    GetObject()->KeepAcrossScenes();
    TrackerBecameReady.Dispatch();
}

BaseAppsflyerProvider::BaseAppsflyerProvider(bool isDebug, std::string appflyerAppName,
                                             std::string appsflyerDeveloperKey)
    : AppflyerAppName(std::move(appflyerAppName)),
      AppsflyerDeveloperKey(std::move(appsflyerDeveloperKey)),
      IsDebug(isDebug) {}

Signal<const AppsflyerConversionData&>& BaseAppsflyerProvider::ResponseReceived() {
    return responseReceived;
}

// Must run before RequestConversionData, since it sets up both halves of the answer's path: the
// service calls Receive on the callbacks object, and that object's signals reach this provider.
// Only the two conversion signals are listened to here.
void BaseAppsflyerProvider::Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    appsflyerTrackerCallbacks.ConversionDataReceived.AddListener({this, &BaseAppsflyerProvider::OnConversionData});
    appsflyerTrackerCallbacks.ConversionDataReceiveError.AddListener({this, &BaseAppsflyerProvider::OnConversionError});
    // The service answers by method name on the callbacks object.
    const Handle<AppsFlyerTrackerCallbacks> target(&appsflyerTrackerCallbacks);
    // The result of Receive is ignored, so answers with unknown method names are dropped silently.
    Service<Attribution>().onAnswer = {target, [target](const std::string& method, const std::string& argument) {
                                           target->Receive(method, argument);
                                       }};
}

void BaseAppsflyerProvider::Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    appsflyerTrackerCallbacks.ConversionDataReceived.RemoveListener({this, &BaseAppsflyerProvider::OnConversionData});
    appsflyerTrackerCallbacks.ConversionDataReceiveError.RemoveListener(
        {this, &BaseAppsflyerProvider::OnConversionError});
}

// An empty id from the service becomes nullopt, which makes AppsflyerManager ask again on its next
// call instead of keeping an empty id.
std::optional<std::string> BaseAppsflyerProvider::GetAppsFlyerId() {
    std::string id = Service<Attribution>().InstallId();
    if (id.empty())
        return std::nullopt;
    return id;
}

void BaseAppsflyerProvider::TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) {
    Service<Attribution>().LogEvent(eventName, ToJson(eventData));
}

// Plain events are dropped by this provider; only rich events reach the service.
void BaseAppsflyerProvider::TrackEvent(const std::string& eventName, const std::string& eventValue) {
    (void)eventName;
    (void)eventValue;
}

// Fills the raw data and leaves the error unset, while OnConversionError does the reverse, so
// IsError tells the two kinds of response apart.
void BaseAppsflyerProvider::OnConversionData(const std::string& raw) {
    if (responseReceived.HasListeners())
        responseReceived.Dispatch(AppsflyerConversionData{raw, std::nullopt});
}

void BaseAppsflyerProvider::OnConversionError(const std::string& error) {
    if (responseReceived.HasListeners())
        responseReceived.Dispatch(AppsflyerConversionData{std::nullopt, error});
}

void AndroidAppsflyerProvider::RequestConversionData() {
    Attribution& service = Service<Attribution>();
    // The app name passed here is the appId that was given to GetAppsFlyerProvider.
    service.Configure(AppsflyerDeveloperKey, AppflyerAppName);
    service.Start();
    service.SetDebug(IsDebug);
}

MockAppsflyerProvider::MockAppsflyerProvider() = default;

Signal<const AppsflyerConversionData&>& MockAppsflyerProvider::ResponseReceived() {
    return responseReceived;
}

// Nothing to connect: the mock's answers go straight to its own response signal from
// RequestConversionData, without passing through the callbacks object.
void MockAppsflyerProvider::Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    (void)appsflyerTrackerCallbacks;
}

void MockAppsflyerProvider::Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    (void)appsflyerTrackerCallbacks;
}

// Makes a new id on each call; it stays the same for users of AppsflyerManager because the manager
// keeps the first one.
std::optional<std::string> MockAppsflyerProvider::GetAppsFlyerId() {
    return FAKE_APPSFLYER_ID_PREFIX + NewGuid();
}

// Picks one of the two canned answers, a referred or an organic install, and dispatches it from
// within this call. Without listeners nothing is sent or kept for later.
void MockAppsflyerProvider::RequestConversionData() {
    const char* const responses[] = {APPSFLYER_FULL_REFERRAL_EXAMPLE, ORGANIC_APPSFLYER_RESPONSE};
    if (responseReceived.HasListeners())
        responseReceived.Dispatch(AppsflyerConversionData{responses[Random::Range(0, 2)], std::nullopt});
}

void MockAppsflyerProvider::TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) {
    std::string text = std::string(LOGGER_PREFIX) + " Would have sent appsflyer rich event: " + eventName;
    if (eventData)
        for (const auto& [key, value] : *eventData)
            text += "\n\t" + key + ": " + value;
    Logger::CustomFormat(text, LogLevel::Info);
}

void MockAppsflyerProvider::TrackEvent(const std::string& eventName, const std::string& eventValue) {
    Logger::CustomFormat(std::string(LOGGER_PREFIX) + " Would have sent appsflyer event: {0}, value: {1}",
                         LogLevel::Info, {eventName, eventValue});
}

Signal<const AppsflyerConversionData&>& DisabledAppsflyerProvider::ResponseReceived() {
    return responseReceived;
}

void DisabledAppsflyerProvider::Register(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    (void)appsflyerTrackerCallbacks;
}

void DisabledAppsflyerProvider::Unregister(AppsFlyerTrackerCallbacks& appsflyerTrackerCallbacks) {
    (void)appsflyerTrackerCallbacks;
}

std::optional<std::string> DisabledAppsflyerProvider::GetAppsFlyerId() {
    return std::nullopt;
}

void DisabledAppsflyerProvider::RequestConversionData() {}

void DisabledAppsflyerProvider::TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) {
    (void)eventName;
    (void)eventData;
}

void DisabledAppsflyerProvider::TrackEvent(const std::string& eventName, const std::string& eventValue) {
    (void)eventName;
    (void)eventValue;
}

// The order of the checks sets the priority: Disabled wins over Mock, and Mock wins over the
// platform. With both flags set the result is the disabled provider; with neither set, a platform
// other than Android still gets the mock. Each call makes a separate provider with its own
// response signal.
std::shared_ptr<IAppsFlyerProvider> AppsflyerConfiguration::GetAppsFlyerProvider(const std::string& appId) const {
    if (Disabled)
        return std::make_shared<DisabledAppsflyerProvider>();
    if (Mock || TargetPlatformHelper::CurrentDeploymentPlatform() != TargetPlatformType::Android)
        return std::make_shared<MockAppsflyerProvider>();
    return std::make_shared<AndroidAppsflyerProvider>(Debug, appId, AppsflyerDeveloperKey);
}

AppsflyerManager::AppsflyerManager(std::shared_ptr<IAppsFlyerProvider> appsflyerProvider)
    : provider(std::move(appsflyerProvider)) {}

// Caches only a real id. While the provider returns nullopt, as the disabled one does every time,
// each call asks it again; without a provider the result is nullopt.
std::optional<std::string> AppsflyerManager::AppsflyerId() {
    if (!appsflyerId && provider)
        appsflyerId = provider->GetAppsFlyerId();
    return appsflyerId;
}

bool AppsflyerManager::IsInitialized() const {
    return provider && initialized;
}

// A null provider throws before anything is changed. Otherwise callbacks still queued are
// discarded without being called, and existing callbacks objects are destroyed so that a new one
// takes their place.
void AppsflyerManager::Initialize() {
    if (!provider)
        throw std::logic_error("Cannot initialize with a null provider");
    waiting.clear();
    for (const Handle<AppsFlyerTrackerCallbacks>& existing : FindComponents<AppsFlyerTrackerCallbacks>())
        existing->GetObject()->Destroy();
    callbacks = nullptr;
    const Handle<SceneObject> object = SceneObject::Create(APPSFLYER_TRACKER_CALLBACKS_COMPONENT_NAME);
    object->KeepAcrossScenes();
    callbacks = object->AddComponent<AppsFlyerTrackerCallbacks>();
    // Listening starts before the provider is connected, so no response can arrive while the
    // manager is not yet listening.
    provider->ResponseReceived().AddListener({this, [this](const AppsflyerConversionData& data) { OnResponse(data); }});
    provider->Register(*callbacks);
    // Set last, so that on a first run an exception in the steps above leaves the manager
    // uninitialized.
    initialized = true;
}

void AppsflyerManager::SendConversionDataRequest() {
    CheckInitialized();
    Logger::CustomFormat("Requesting conversion data from appsflyer", LogLevel::Info);
    // The old answer has to go before the request, because the mock dispatches its answer inside
    // RequestConversionData; a reset afterwards would erase the new one.
    conversionData.reset();
    provider->RequestConversionData();
}

// Answers at once from the stored response, or queues the callback for the next one. Queuing does
// not itself start a request, so SendConversionDataRequest has to be called for the wait to end.
// An empty callback is accepted and skipped when its turn comes.
void AppsflyerManager::ProcessConversionData(Callback<void(const AppsflyerConversionData&)> callback) {
    CheckInitialized();
    if (conversionData) {
        if (callback)
            callback(*conversionData);
        return;
    }
    waiting.push_back(std::move(callback));
}

void AppsflyerManager::TrackRichEvent(const std::string& eventName, const AttributionEventData* eventData) {
    CheckInitialized();
    // Replaces a null map with an empty one, so providers called through the manager get a valid
    // pointer. It points to a local, so it holds only for the length of the call.
    const AttributionEventData empty;
    provider->TrackRichEvent(eventName, eventData ? eventData : &empty);
}

// Unlike TrackRichEvent, this works before Initialize and does nothing without a provider instead
// of throwing.
void AppsflyerManager::TrackEvent(const std::string& eventName, const std::string& eventValue) {
    if (provider)
        provider->TrackEvent(eventName, eventValue);
}

Handle<AppsFlyerTrackerCallbacks> AppsflyerManager::CallbacksComponent() const {
    return callbacks;
}

void AppsflyerManager::CheckInitialized() const {
    if (!IsInitialized())
        throw std::logic_error("Not initialized");
}

// Handles data and errors alike: either one is stored and ends the wait, so callbacks need to
// check IsError.
void AppsflyerManager::OnResponse(const AppsflyerConversionData& data) {
    Logger::CustomFormat("Got conversion data response from appsflyer: {0}", LogLevel::Info, {data.ToString()});
    // Stored before the callbacks run, so one that calls ProcessConversionData again is answered
    // at once instead of being queued.
    conversionData = data;
    // Moving the queue to a local lets callbacks add to waiting without disturbing this loop, and
    // means each queued callback runs for one response only.
    const std::vector<Callback<void(const AppsflyerConversionData&)>> calls = std::move(waiting);
    waiting.clear();
    for (const auto& callback : calls)
        if (callback)
            callback(data);
}
