/*
 * Sets out how an app schedules local notifications and registers for remote ones, with an Android
 * service and services that do nothing. A caller gets the interface from the factory and calls
 * Initialize, whose result reaches the callback as an InitializePushEventArgs. The abstract class
 * holds the shared state and reaches the platform through protected hooks that its subclasses fill
 * in. The deep link checker works apart from the services, on the notification that opened the
 * app.
 */
#pragma once

#include "core/time/DateTime.h"
#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/Callback.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Must stay at global scope: inside the namespace below it would name a different class. Pointers
// and references are enough here, so the full type is not needed.
class Notifications;

namespace PlimsaTools::PushNotifications {

NAMED_ENUM(PushNotificationType, Local, Remote);

namespace PushNotificationsConsts {
inline constexpr const char* PUSH_NOTIFICATION_PAYLOAD_KEY = "notificationData";
}

// One result carries both kinds, so a partial success stays visible: with local true and remote
// false, Success() is false although local notifications were set up.
struct InitializePushEventArgs {
    InitializePushEventArgs(bool localNotifiactionsSuccess, bool remoteNotifiactionsSuccess,
                            std::optional<std::string> deviceToken = std::nullopt,
                            std::optional<std::string> failReason = std::nullopt);
    // Both kinds succeeded.
    bool Success() const;

    bool LocalNotifiactionsSuccess;
    bool RemoteNotifiactionsSuccess;
    std::optional<std::string> DeviceToken;
    std::optional<std::string> FailReason;
};

class IPushNotificationsService : public Object {
public:
    virtual bool IsLocalEnabled() const = 0;
    // Shares its name with the getter above; the bool argument selects it. A subclass that
    // overrides just one of the pair hides the other from calls made through that subclass.
    virtual void IsLocalEnabled(bool value) = 0;
    virtual bool IsRemoteEnabled() const = 0;
    virtual void IsRemoteEnabled(bool value) = 0;
    virtual std::optional<std::string> DeviceToken() const = 0;
    virtual bool IsInitialized() const = 0;
    // Default arguments follow the static type of the call, so the 5 seconds here and in the
    // abstract class have to stay equal, or the time-out would depend on the pointer type used.
    virtual void Initialize(Callback<void(InitializePushEventArgs)> callback, float timeOutSecs = 5) = 0;
    virtual void ScheduleLocalNotification(std::string title, std::string message, DateTime when,
                                           std::optional<std::string> notificationPayload = std::nullopt) = 0;
    virtual void ScheduleLocalNotification(std::string title, std::string message, TimeSpan fromNow,
                                           std::optional<std::string> notificationPayload = std::nullopt) = 0;
    virtual void ClearAllNotifications() = 0;
    virtual void ClearLocalNotifications() = 0;
    virtual void ClearRemoteNotifications() = 0;
};

// Initializes local and remote notifications under one time-out and checks what is scheduled; the kinds answer
// through FinalizeInitialize.
class AbstractPushNotificationsService : public IPushNotificationsService {
public:
    static constexpr const char* TIME_OUT_FAIL_REASON = "Service timed out";
    static constexpr const char* INVALID_NOTIFICATION_TEXT = "Unable to send an empty title or message notification";
    static constexpr const char* INVALID_NOTIFICATION_TIME = "Unable to send a notification in the past";

    ~AbstractPushNotificationsService() override;

    bool IsLocalEnabled() const override;
    // Ignored until initialization has finished; turning a kind off clears its notifications.
    void IsLocalEnabled(bool value) override;
    bool IsRemoteEnabled() const override;
    void IsRemoteEnabled(bool value) override;
    std::optional<std::string> DeviceToken() const override;
    bool IsInitialized() const override;
    void Initialize(Callback<void(InitializePushEventArgs)> callback, float timeOutSecs = 5) override;
    // Throws std::invalid_argument for an empty text or a time in the past, while local notifications are on.
    void ScheduleLocalNotification(std::string title, std::string message, DateTime when,
                                   std::optional<std::string> notificationPayload = std::nullopt) override;
    void ScheduleLocalNotification(std::string title, std::string message, TimeSpan fromNow,
                                   std::optional<std::string> notificationPayload = std::nullopt) override;
    void ClearAllNotifications() override;

protected:
    virtual Routine DetectPossibleTimeOut(float timeOutSecs);
    virtual void ServiceInitializationTimedOut();
    // A registration hook has to lead here with its own kind, at once or later from a platform
    // answer. A kind that does not report is left to the time-out, as in the editor service.
    void FinalizeInitialize(PushNotificationType finishedType, bool success,
                            std::optional<std::string> failReason = std::nullopt);
    void SetDeviceToken(std::optional<std::string> token);

    virtual void ReadDeviceToken() = 0;
    // Takes an absolute time only, so a span counted from now has to become a DateTime before it
    // reaches this hook.
    virtual void ScheduleLocalNotificationConcrete(const std::string& title, const std::string& message, DateTime when,
                                                   const std::optional<std::string>& notificationPayload) = 0;
    virtual void RegisterLocalNotifications() = 0;
    virtual void RegisterRemoteNotifications() = 0;

private:
    // Both flags begin false, so until local notifications are turned on,
    // ScheduleLocalNotification does not throw even for an empty title.
    bool _isLocalEnabled = false;
    bool _isRemoteEnabled = false;
    std::map<PushNotificationType, bool> _initializationConfig;
    std::vector<PushNotificationType> _initializationDependency;
    Callback<void(InitializePushEventArgs)> _initializationCallback;
    std::optional<std::string> _lastFailReason;
    std::shared_ptr<PlimsaCoroutine<>> _timeoutDetector;
    std::optional<std::string> _deviceToken;
    bool _isInitialized = false;
};

struct PushNotificationsConfiguration {
    // The sender id for remote notifications.
    std::string GcmSenderId;
};

// Schedules through the device's notifications (the sdk Notifications service unless another is given); remote
// registration needs a sender id and finishes only through the two registration answers.
class AndroidPushNotificationsService : public AbstractPushNotificationsService {
public:
    static constexpr const char* NO_SENDER_ID_ERROR = "You must set the Gcm Sender Id before initializing";

    // A given pointer is not owned: the class declares no destructor that frees it, so the object
    // must outlive this service.
    explicit AndroidPushNotificationsService(Notifications* notifications = nullptr);

    // Starts empty; fill it in with a GcmSenderId before calling Initialize, because registering
    // for remote notifications throws without one.
    std::optional<PushNotificationsConfiguration> Configuration;

    // The receiver of the device's registration answer must call one of these two. If neither is
    // called, remote registration stays open until the time-out.
    void OnRegistrationSucceeded(std::string registrationId);
    void OnRegistrationFailed(std::string message);
    void ClearLocalNotifications() override;
    void ClearRemoteNotifications() override;

protected:
    void ReadDeviceToken() override;
    void ScheduleLocalNotificationConcrete(const std::string& title, const std::string& message, DateTime when,
                                           const std::optional<std::string>& notificationPayload) override;
    void RegisterLocalNotifications() override;
    // Throws std::logic_error without a sender id.
    void RegisterRemoteNotifications() override;

private:
    Notifications& Plugin() const;

    Notifications* notifications;
    bool _didCheckForNotifications = false;
    int nextNotificationId = 1;
};

// Does nothing: initialization ends by the time-out with both kinds off.
class EditorPushNotificationsService : public AbstractPushNotificationsService {
public:
    // Static and tied to one return type, so calling it through DisabledPushNotificationsService
    // still gives an EditorPushNotificationsService pointer.
    static std::shared_ptr<EditorPushNotificationsService> Create();
    void ClearLocalNotifications() override;
    void ClearRemoteNotifications() override;

protected:
    void ReadDeviceToken() override;
    void ScheduleLocalNotificationConcrete(const std::string& title, const std::string& message, DateTime when,
                                           const std::optional<std::string>& notificationPayload) override;
    void RegisterLocalNotifications() override;
    void RegisterRemoteNotifications() override;
};

// Overrides none of the hooks, so it registers and schedules as little as its base; a constructor
// is all it adds.
class DisabledPushNotificationsService : public EditorPushNotificationsService {
public:
    DisabledPushNotificationsService();
};

namespace PushNotificationsServiceFactory {

std::shared_ptr<IPushNotificationsService> CreatePushNotificationsService();
// The class that a container binds to the service interface.
const std::type_info& GetPushNotificationsType();

} // namespace PushNotificationsServiceFactory

// Hands a notification's payload to a callback once, when the app was opened from one.
class PushNotificationDeepLinkChecker : public Object {
public:
    explicit PushNotificationDeepLinkChecker(Callback<void(std::optional<std::string>)> callback);
    static std::shared_ptr<PushNotificationDeepLinkChecker> Create(Callback<void(std::optional<std::string>)> callback);

    // A nullopt is distinct from an empty map. A std::any value can be read only as the exact type
    // that was stored in it.
    void PassNativeDictionariesToCallback(const std::optional<std::map<std::string, std::any>>& dictionary);
    void Disable();

private:
    Callback<void(std::optional<std::string>)> _callback;
    bool _disabled = false;
};

} // namespace PlimsaTools::PushNotifications
