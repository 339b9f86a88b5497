/*
 * Runs the start-up of local and remote push notifications and schedules local ones. Initialize
 * asks the concrete service to register both kinds, each kind is settled through
 * FinalizeInitialize, and the caller's callback runs when none is left waiting. A coroutine fails
 * whatever is still open at the deadline. The Android service schedules through a notifications
 * plugin, while the editor service has empty hooks. A separate checker hands the payload of an
 * opened notification to its callback.
 */
#include "toolkit/push/PushNotifications.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "core/toolkit/WWWUtil.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/sdk/Messaging.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace PlimsaTools::PushNotifications {

InitializePushEventArgs::InitializePushEventArgs(bool localNotifiactionsSuccess, bool remoteNotifiactionsSuccess,
                                                 std::optional<std::string> deviceToken,
                                                 std::optional<std::string> failReason)
    : LocalNotifiactionsSuccess(localNotifiactionsSuccess),
      RemoteNotifiactionsSuccess(remoteNotifiactionsSuccess),
      DeviceToken(std::move(deviceToken)),
      FailReason(std::move(failReason)) {}

// Both kinds are needed: local alone working still counts as no success.
bool InitializePushEventArgs::Success() const {
    return LocalNotifiactionsSuccess && RemoteNotifiactionsSuccess;
}

AbstractPushNotificationsService::~AbstractPushNotificationsService() {
    // The routine runs on the shared helper object and works on this service's members, so it must
    // not go on after the service is gone.
    if (_timeoutDetector)
        _timeoutDetector->Stop();
}

bool AbstractPushNotificationsService::IsLocalEnabled() const {
    return _isLocalEnabled;
}

// Ignored until initialisation has finished and when the value is unchanged. Switching off also
// clears the notifications, so switching on again does not bring them back.
void AbstractPushNotificationsService::IsLocalEnabled(bool value) {
    if (!_isInitialized || value == _isLocalEnabled)
        return;
    _isLocalEnabled = value;
    if (!value)
        ClearLocalNotifications();
}

bool AbstractPushNotificationsService::IsRemoteEnabled() const {
    return _isRemoteEnabled;
}

void AbstractPushNotificationsService::IsRemoteEnabled(bool value) {
    if (!_isInitialized || value == _isRemoteEnabled)
        return;
    _isRemoteEnabled = value;
    if (!value)
        ClearRemoteNotifications();
}

std::optional<std::string> AbstractPushNotificationsService::DeviceToken() const {
    return _deviceToken;
}

void AbstractPushNotificationsService::SetDeviceToken(std::optional<std::string> token) {
    _deviceToken = std::move(token);
}

bool AbstractPushNotificationsService::IsInitialized() const {
    return _isInitialized;
}

void AbstractPushNotificationsService::Initialize(Callback<void(InitializePushEventArgs)> callback, float timeOutSecs) {
    Logger::CustomFormat("Starting Push Notifications Init", LogLevel::Trace);
    _initializationConfig.clear();
    _initializationDependency.clear();
    _initializationCallback = {};
    _lastFailReason.reset();
    // The setters ignore calls on an uninitialised service, so both must run before the flag is
    // reset below. On a repeated Initialize they clear what the earlier run left enabled.
    IsLocalEnabled(false);
    IsRemoteEnabled(false);
    _deviceToken.reset();
    if (_timeoutDetector) {
        _timeoutDetector->Stop();
        _timeoutDetector.reset();
    }
    _isInitialized = false;

    _initializationCallback = std::move(callback);
    _initializationConfig[PushNotificationType::Local] = true;
    _initializationConfig[PushNotificationType::Remote] = true;
    // The waiting list must be complete before the registrations start, because a service may
    // settle a kind inside its register call. Android does so for Local; with just that kind
    // listed, the start-up would end too early.
    for (const auto& [kind, requested] : _initializationConfig)
        if (requested)
            _initializationDependency.push_back(kind);

    RegisterLocalNotifications();
    RegisterRemoteNotifications();
    // If both kinds were settled during the calls above, there is nothing to time.
    if (!_isInitialized)
        _timeoutDetector = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine(DetectPossibleTimeOut(timeOutSecs));
}

Routine AbstractPushNotificationsService::DetectPossibleTimeOut(float timeOutSecs) {
    const Lifetime alive = GetLifetime();
    const double deadline = Time::Real() + timeOutSecs;
    // The lifetime is tested first, since after a frame the service may no longer exist and its
    // flag could not be read.
    while (alive.IsAlive() && !_isInitialized) {
        // Real time is compared, strictly: started at 100 with 30 seconds allowed, the wait goes
        // on at 130 and ends on the first frame after it.
        if (Time::Real() > deadline) {
            ServiceInitializationTimedOut();
            co_return;
        }
        // While no token is known, a missing and an empty one alike, the service is asked again
        // each frame.
        if (_initializationConfig[PushNotificationType::Remote] && _deviceToken.value_or("").empty())
            ReadDeviceToken();
        co_await NextFrame{};
    }
}

void AbstractPushNotificationsService::ServiceInitializationTimedOut() {
    if (_isInitialized)
        return;
    // Works on a copy because FinalizeInitialize erases from the member list during the loop.
    const std::vector<PushNotificationType> pending = _initializationDependency;
    for (const PushNotificationType kind : pending)
        FinalizeInitialize(kind, false, TIME_OUT_FAIL_REASON);
}

void AbstractPushNotificationsService::FinalizeInitialize(PushNotificationType finishedType, bool success,
                                                          std::optional<std::string> failReason) {
    Logger::CustomFormat("Finalizing initialization for " + EnumName(finishedType) + ": " +
                             (success ? "True" : "False") + " " + failReason.value_or(""),
                         LogLevel::Trace);
    std::erase(_initializationDependency, finishedType);
    // The last non-empty reason wins: if Local fails with "a" and Remote then with "b", the
    // callback gets "b". A success without a reason leaves an earlier one in place.
    if (failReason && !failReason->empty())
        _lastFailReason = failReason;
    (finishedType == PushNotificationType::Remote ? _isRemoteEnabled : _isLocalEnabled) = success;
    if (!_initializationDependency.empty())
        return;
    Logger::CustomFormat("Finished push notifications initialization process", LogLevel::Trace);
    // Set before the callback so that it finds the service initialised and can already use the
    // enable setters.
    _isInitialized = true;
    if (_initializationCallback)
        _initializationCallback(
            InitializePushEventArgs(_isLocalEnabled, _isRemoteEnabled, _deviceToken, _lastFailReason));
}

// While local notifications are disabled the call returns before any check, so bad arguments throw
// just when they are enabled. The title and message must not be empty, and the time must not be
// past.
void AbstractPushNotificationsService::ScheduleLocalNotification(std::string title, std::string message, DateTime when,
                                                                 std::optional<std::string> notificationPayload) {
    if (!_isLocalEnabled)
        return;
    if (title.empty() || message.empty())
        throw std::invalid_argument(INVALID_NOTIFICATION_TEXT);
    if (when < DateTime::Now())
        throw std::invalid_argument(INVALID_NOTIFICATION_TIME);
    Logger::CustomFormat("Scheduling notification", LogLevel::Trace);
    ScheduleLocalNotificationConcrete(title, message, when, notificationPayload);
}

// The other overload reads the clock again, so a negative span is refused and a zero span may be
// too.
void AbstractPushNotificationsService::ScheduleLocalNotification(std::string title, std::string message,
                                                                 TimeSpan fromNow,
                                                                 std::optional<std::string> notificationPayload) {
    ScheduleLocalNotification(std::move(title), std::move(message), DateTime::Now() + fromNow,
                              std::move(notificationPayload));
}

void AbstractPushNotificationsService::ClearAllNotifications() {
    ClearLocalNotifications();
    ClearRemoteNotifications();
}

AndroidPushNotificationsService::AndroidPushNotificationsService(Notifications* notifications)
    : notifications(notifications) {}

// An injected plugin is preferred and must stay valid as long as this service uses it. Otherwise
// the shared one is looked up on each call.
Notifications& AndroidPushNotificationsService::Plugin() const {
    return notifications ? *notifications : Service<Notifications>();
}

void AndroidPushNotificationsService::RegisterLocalNotifications() {
    FinalizeInitialize(PushNotificationType::Local, true);
}

// Configuration with a sender id must be set before Initialize, which lets this exception through.
// The kind is not settled here: OnRegistrationSucceeded, OnRegistrationFailed or the timeout does
// that.
void AndroidPushNotificationsService::RegisterRemoteNotifications() {
    if (!Configuration || Configuration->GcmSenderId.empty())
        throw std::logic_error(NO_SENDER_ID_ERROR);
}

// The token is stored first because settling the last kind runs the callback, which is given the
// token.
void AndroidPushNotificationsService::OnRegistrationSucceeded(std::string registrationId) {
    SetDeviceToken(std::move(registrationId));
    _didCheckForNotifications = true;
    FinalizeInitialize(PushNotificationType::Remote, true);
}

void AndroidPushNotificationsService::OnRegistrationFailed(std::string message) {
    // After a failure the token is an empty string, not the absent value it has after the reset in
    // Initialize.
    SetDeviceToken(std::string());
    FinalizeInitialize(PushNotificationType::Remote, false, std::move(message));
}

void AndroidPushNotificationsService::ScheduleLocalNotificationConcrete(
    const std::string& title, const std::string& message, DateTime when,
    const std::optional<std::string>& notificationPayload) {
    (void)notificationPayload; // The plugin gets empty custom data.
    // The wait is measured between two readings of the same clock and then added to UTC seconds,
    // so the zone of "when" drops out. It is rounded to whole seconds: 90.4 becomes 90 and 90.6
    // becomes 91.
    const double delay = (when - DateTime::Now()).TotalSeconds();
    LocalNotification notification;
    // A fresh id for each notification keeps a new one from sharing an id with one scheduled
    // earlier by this object.
    notification.id = nextNotificationId++;
    notification.title = title;
    notification.body = message;
    notification.fireAt = Time::UtcSeconds() + static_cast<int64_t>(std::llround(delay));
    Plugin().Schedule(notification);
}

void AndroidPushNotificationsService::ClearLocalNotifications() {
    Plugin().CancelAll();
}

void AndroidPushNotificationsService::ClearRemoteNotifications() {}

void AndroidPushNotificationsService::ReadDeviceToken() {}

std::shared_ptr<EditorPushNotificationsService> EditorPushNotificationsService::Create() {
    return std::make_shared<EditorPushNotificationsService>();
}

void EditorPushNotificationsService::ClearLocalNotifications() {}

void EditorPushNotificationsService::ClearRemoteNotifications() {}

void EditorPushNotificationsService::ReadDeviceToken() {}

void EditorPushNotificationsService::ScheduleLocalNotificationConcrete(
    const std::string& title, const std::string& message, DateTime when,
    const std::optional<std::string>& notificationPayload) {
    (void)title;
    (void)message;
    (void)when;
    (void)notificationPayload;
}

// Neither this hook nor the remote one calls FinalizeInitialize, so a start-up that relies on them
// is left to the timeout.
void EditorPushNotificationsService::RegisterLocalNotifications() {}

void EditorPushNotificationsService::RegisterRemoteNotifications() {}

DisabledPushNotificationsService::DisabledPushNotificationsService() {
    Log::Warning("Push notification service is disabled");
}

namespace PushNotificationsServiceFactory {

std::shared_ptr<IPushNotificationsService> CreatePushNotificationsService() {
    return std::make_shared<AndroidPushNotificationsService>();
}

// Must name the class that CreatePushNotificationsService makes; change both together.
const std::type_info& GetPushNotificationsType() {
    return typeid(AndroidPushNotificationsService);
}

} // namespace PushNotificationsServiceFactory

PushNotificationDeepLinkChecker::PushNotificationDeepLinkChecker(Callback<void(std::optional<std::string>)> callback)
    : _callback(std::move(callback)) {
    // In the editor the callback gets an empty string at once, during construction, so it must not
    // rely on the pointer that Create has yet to return.
    if (TargetPlatformHelper::CurrentDeploymentPlatform() == TargetPlatformType::Editor && _callback)
        _callback(std::string());
}

std::shared_ptr<PushNotificationDeepLinkChecker>
PushNotificationDeepLinkChecker::Create(Callback<void(std::optional<std::string>)> callback) {
    return std::make_shared<PushNotificationDeepLinkChecker>(std::move(callback));
}

// The callback gets no value if the dictionary or key is missing or the entry is not a
// std::string; the pointer form of any_cast yields null then instead of throwing. Disable follows,
// so a second call reports nothing.
void PushNotificationDeepLinkChecker::PassNativeDictionariesToCallback(
    const std::optional<std::map<std::string, std::any>>& dictionary) {
    std::optional<std::string> payload;
    if (dictionary)
        if (const auto found = dictionary->find(PushNotificationsConsts::PUSH_NOTIFICATION_PAYLOAD_KEY);
            found != dictionary->end())
            if (const std::string* text = std::any_cast<std::string>(&found->second))
                payload = *text;
    if (_callback)
        _callback(payload);
    Disable();
}

void PushNotificationDeepLinkChecker::Disable() {
    if (_disabled)
        return;
    _disabled = true;
    // Dropping the callback also releases whatever it captured.
    _callback = {};
}

} // namespace PlimsaTools::PushNotifications
