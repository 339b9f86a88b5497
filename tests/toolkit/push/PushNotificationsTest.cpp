#include "toolkit/push/PushNotifications.h"

#include "platform/sdk/Messaging.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using namespace PlimsaTools::PushNotifications;
using testing::ElementsAre;

class PushServices : public testing::Test {
protected:
    Callback<void(InitializePushEventArgs)> Record() {
        return {Unowned, [this](InitializePushEventArgs args) { answers.push_back(args); }};
    }

    ListedNotifications plugin;
    std::vector<InitializePushEventArgs> answers;
};

TEST_F(PushServices, AnAndroidServiceTimesOutItsRemoteKindAndTakesALateRegistration) {
    AndroidPushNotificationsService service(&plugin);
    service.Configuration = PushNotificationsConfiguration{"sender-1"};
    service.Initialize(Record(), 5);
    RunSeconds(4.9);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(service.IsInitialized());
    RunSeconds(0.3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].LocalNotifiactionsSuccess);
    EXPECT_FALSE(answers[0].RemoteNotifiactionsSuccess);
    EXPECT_FALSE(answers[0].Success());
    EXPECT_EQ(answers[0].FailReason, "Service timed out");
    EXPECT_EQ(answers[0].DeviceToken, std::nullopt);

    service.OnRegistrationSucceeded("token-7");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].Success());
    EXPECT_EQ(answers[1].DeviceToken, "token-7");
}

TEST_F(PushServices, SchedulingChecksItsInputOnlyWhileLocalNotificationsAreOn) {
    AndroidPushNotificationsService service(&plugin);
    // Without a sender id the remote kind cannot start; the local kind is already on.
    EXPECT_THROW(service.Initialize(Record(), 5), std::logic_error);
    RunSeconds(10);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(service.IsInitialized());
    service.ScheduleLocalNotification("Title", "Text", TimeSpan::FromSeconds(60));
    ASSERT_EQ(plugin.Scheduled().size(), 1u);
    EXPECT_EQ(plugin.Scheduled()[0].fireAt, testStartTime + 10 + 60);

    EXPECT_THROW(service.ScheduleLocalNotification("Title", "Text", TimeSpan::FromSeconds(-1)), std::invalid_argument);
    EXPECT_THROW(service.ScheduleLocalNotification("", "Text", TimeSpan::FromSeconds(60)), std::invalid_argument);
    EXPECT_EQ(plugin.Scheduled().size(), 1u);

    // A finished initialization lets the switch turn local notifications off, which clears them.
    service.Configuration = PushNotificationsConfiguration{"sender-1"};
    service.Initialize(Record(), 1);
    service.OnRegistrationFailed("no network");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].FailReason, "no network");
    service.IsLocalEnabled(false);
    EXPECT_TRUE(plugin.Scheduled().empty());
    service.ScheduleLocalNotification("", "", TimeSpan::FromSeconds(-5));
    EXPECT_TRUE(plugin.Scheduled().empty());
}

TEST_F(PushServices, EditorAndDisabledServicesEndByTheTimeOutWithBothKindsOff) {
    const LogCapture capture;
    DisabledPushNotificationsService disabled;
    EXPECT_THAT(capture.lines, testing::Contains(testing::HasSubstr("Push notification service is disabled")));
    disabled.IsLocalEnabled(true);
    disabled.Initialize(Record());
    RunSeconds(5.2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].LocalNotifiactionsSuccess);
    EXPECT_FALSE(answers[0].RemoteNotifiactionsSuccess);
    EXPECT_EQ(answers[0].FailReason, "Service timed out");
    EXPECT_FALSE(disabled.IsLocalEnabled());
}

TEST(PushDeepLinks, TheCheckerPassesTheTextPayloadOnceAndNothingForOtherValues) {
    std::vector<std::optional<std::string>> payloads;
    PushNotificationDeepLinkChecker first(
        {Unowned, [&payloads](std::optional<std::string> payload) { payloads.push_back(payload); }});
    first.PassNativeDictionariesToCallback(std::map<std::string, std::any>{{"notificationData", std::string("gift")}});
    first.PassNativeDictionariesToCallback(std::map<std::string, std::any>{{"notificationData", std::string("again")}});
    PushNotificationDeepLinkChecker second(
        {Unowned, [&payloads](std::optional<std::string> payload) { payloads.push_back(payload); }});
    second.PassNativeDictionariesToCallback(std::map<std::string, std::any>{{"notificationData", 5}});
    EXPECT_THAT(payloads, ElementsAre(std::optional<std::string>("gift"), std::nullopt));
}

} // namespace
