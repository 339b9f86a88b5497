#include "toolkit/mixpanel/MixPanel.h"
#include "core/extensions/ObjectExtensions.h"
#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace PlimsaTools::Analytics;
using testing::HasSubstr;
using testing::Not;

struct LevelStart : AbstractAnalyticsEvent {
    std::string EventName() const override { return "level_start"; }
    Json Members() const override {
        Json members = AbstractAnalyticsEvent::Members();
        members["level"] = level;
        members["platform"] = platform;
        return members;
    }
    int level = 3;
    std::string platform = "desktop";
};

struct Profile : MixpanelPlayerDataEvent {
    Json Members() const override {
        Json members = MixpanelPlayerDataEvent::Members();
        members["username"] = "ada";
        members["level"] = 12;
        return members;
    }
};

struct Purchase : MixpanelPlayerTransactionEvent {
    Json Members() const override {
        Json members = MixpanelPlayerTransactionEvent::Members();
        members["sku"] = "gems_100";
        return members;
    }
};

// Collects what the toolkit's logger writes.
class Recording : public ILogTarget {
public:
    void Log(IFormatter& formatter) override { messages.push_back(formatter.Message()); }
    LogLevel MinLogLevel() const override { return LogLevel::Trace; }
    std::shared_ptr<ILogTarget> Clone(LogLevel) override { return nullptr; }
    std::vector<std::string> messages;
};

template <class Event>
std::shared_ptr<Event> At1504() {
    auto event = std::make_shared<Event>();
    event->EventTime = DateTime(2021, 3, 7, 15, 4, 5, DateTimeKind::Local);
    return event;
}

Json Decoded(const std::string& base64) {
    return Json::parse(StringExtentions::DecodeFrom64(base64));
}

class MixPanel : public testing::Test {
protected:
    MixPanel() {
        ZLogManager::Init(LogLevel::Trace);
        ZLogManager::AddTarget(log);
        auto toolkit = std::make_shared<Logger>(std::nullopt, ZLogManager::Default(), true, LogLevel::Trace);
        toolkit->SetAsDefault();
        serializer.SetSettings("player-7", "secret-token");
        serializer.OnSendSerializedEvent.AddListener(
            {Unowned, [this](const SerializedEventToSend& sent) { singles.push_back(sent); }});
        serializer.OnSendSerializedEventBatch.AddListener(
            {Unowned, [this](const SerializedEventToSend& sent) { batches.push_back(sent); }});
    }

    ~MixPanel() override { ZLogManager::RemoveTarget(log); }

    void StartServer() {
        const auto keep = [this](const httplib::Request& request, httplib::Response& response) {
            const std::scoped_lock guard(lock);
            received.push_back(request);
            response.set_content("1", "text/plain");
        };
        server.server.Get("/track/", keep);
        server.server.Post("/track/", keep);
        server.server.Post("/engage/", keep);
        server.server.Get("/broken/",
                          [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        server.Start();
    }

    size_t Received() {
        const std::scoped_lock guard(lock);
        return received.size();
    }

    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::shared_ptr<Recording> log = std::make_shared<Recording>();
    MixPanelAnalyticsSerializer serializer{""};
    std::vector<SerializedEventToSend> singles;
    std::vector<SerializedEventToSend> batches;
    TestServer server;
    std::mutex lock;
    std::vector<httplib::Request> received;
};

TEST_F(MixPanel, AGameEventBecomesATrackRecordWithTheSessionAndTheLocalClockTime) {
    const Json session = {{"platform", "session-platform"}, {"build", 42}};
    serializer.LogEvent(At1504<LevelStart>(), session);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0].SendToUrl, "/track/?data={0}&ip=1");
    // The event's own member wins over the session's; the time is the local reading counted as if it were UTC.
    EXPECT_EQ(StringExtentions::DecodeFrom64(*singles[0].SerializedEvent),
              R"({"event":"level_start","properties":{"distinct_id":"player-7","token":"secret-token",)"
              R"("platform":"desktop","build":42,"level":3,"time":1615129445}})");
}

TEST_F(MixPanel, ProfileAndPurchaseRecordsGoToEngage) {
    auto profile = At1504<Profile>();
    profile->SetEngageOption(PlayerDataActionType::set_Once);
    serializer.LogEvent(profile, {});
    auto purchase = At1504<Purchase>();
    purchase->price = 9.99f;
    serializer.LogEvent(purchase, {});
    ASSERT_EQ(singles.size(), 2u);
    EXPECT_EQ(singles[0].SendToUrl, "/engage/?data={0}");
    EXPECT_EQ(StringExtentions::DecodeFrom64(*singles[0].SerializedEvent),
              R"({"$set_Once":{"$username":"ada","level":12},"$token":"secret-token",)"
              R"("$distinct_id":"player-7","$time":"2021-03-07T15:04:05"})");
    EXPECT_EQ(StringExtentions::DecodeFrom64(*singles[1].SerializedEvent),
              R"({"$distinct_id":"player-7","$token":"secret-token",)"
              R"("$append":{"$transactions":{"sku":"gems_100","$amount":9.99,"$time":"2021-03-07T15:04:05"}}})");
}

TEST_F(MixPanel, ABatchIsPostedAsOneEngageAndOneTrackFormWithTheExactPayload) {
    StartServer();
    MixPanelAnalyticsSerializer online(server.Url());
    online.SetSettings("player-7", "secret-token");
    MixPanelAnalyticsSender sender;
    online.OnSendSerializedEventBatch.AddListener(
        {Unowned, [&sender](const SerializedEventToSend& sent) { sender.SubmitBatchedEvent(sent); }});
    auto second = At1504<LevelStart>();
    second->level = 4;
    online.LogEventBatch({At1504<LevelStart>(), At1504<Profile>(), second}, {});
    RunUntil([this] { return Received() >= 2; });

    RunFrames(3);
    for (const std::string& message : log->messages)
        EXPECT_THAT(message, Not(HasSubstr("Failed to send")));
    const std::scoped_lock guard(lock);
    ASSERT_EQ(received.size(), 2u);
    // Both posts run at once, so they may arrive in either order.
    if (received[0].path != "/engage/")
        std::swap(received[0], received[1]);
    EXPECT_EQ(received[0].path, "/engage/");
    EXPECT_EQ(received[0].method, "POST");
    const Json engage = Decoded(received[0].get_param_value("data"));
    ASSERT_EQ(engage.size(), 1u);
    EXPECT_EQ(engage[0].dump(), R"({"$set":{"$username":"ada","level":12},"$token":"secret-token",)"
                                R"("$distinct_id":"player-7","$time":"2021-03-07T15:04:05"})");
    EXPECT_EQ(received[1].path, "/track/");
    EXPECT_EQ(Decoded(received[1].get_param_value("data")).dump(),
              R"([{"event":"level_start","properties":{"distinct_id":"player-7","token":"secret-token",)"
              R"("level":3,"platform":"desktop","time":1615129445}},)"
              R"({"event":"level_start","properties":{"distinct_id":"player-7","token":"secret-token",)"
              R"("level":4,"platform":"desktop","time":1615129445}}])");
}

TEST_F(MixPanel, ASingleEventArrivesWholeAlsoWhenItsBase64CarriesAPlus) {
    StartServer();
    MixPanelAnalyticsSerializer online(server.Url());
    // This distinct id makes the Base64 text carry "+", "/" and "=".
    online.SetSettings("~~~>>>??", "secret-token");
    MixPanelAnalyticsSender sender;
    online.OnSendSerializedEvent.AddListener({Unowned, [&sender, this](const SerializedEventToSend& sent) {
                                                  singles.push_back(sent);
                                                  sender.SubmitSingleEvent(sent);
                                              }});
    online.LogEvent(At1504<LevelStart>(), {});
    ASSERT_EQ(singles.size(), 1u);
    ASSERT_THAT(*singles[0].SerializedEvent, HasSubstr("+"));
    RunUntil([this] { return Received() >= 1; });
    RunFrames(3);

    for (const std::string& message : log->messages)
        EXPECT_THAT(message, Not(HasSubstr("Failed to send")));
    const std::scoped_lock guard(lock);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].get_param_value("ip"), "1");
    EXPECT_EQ(received[0].get_param_value("data"), *singles[0].SerializedEvent);
}

TEST_F(MixPanel, AFailureIsLoggedWithoutTheTokenAndTheNextRequestStillGoes) {
    StartServer();
    MixPanelAnalyticsSender sender;
    LogCapture capture;
    sender.SubmitSingleEvent({"payload", server.Url("/broken/?data={0}")});
    serializer.LogEvent(At1504<LevelStart>(), {});
    sender.SubmitSingleEvent({singles[0].SerializedEvent, server.Url("/track/?data={0}&ip=1")});
    RunUntil([this] { return Received() >= 1; });
    RunFrames(3);

    EXPECT_EQ(Received(), 1u);
    const auto failed = std::find_if(log->messages.begin(), log->messages.end(), [](const std::string& message) {
        return message.find("Failed to send event to") != std::string::npos;
    });
    ASSERT_NE(failed, log->messages.end());
    EXPECT_THAT(*failed, Not(HasSubstr("payload")));
    for (const std::string& message : log->messages)
        EXPECT_THAT(message, Not(HasSubstr("secret-token")));
    EXPECT_THAT(log->messages, testing::Contains(HasSubstr("Json Serialized: ")));
}

TEST_F(MixPanel, TheInitialiserMakesTheRealPartsForAMixpanelProviderAndABatchGoesOutThroughThem) {
    StartServer();
    Service<MixPanelSettings>().ApiBase = server.Url();
    AnalyticsProviderSettings provider;
    provider.batcherConfig = BatcherConfig(2, 0);
    provider.Keys = {{"Token", "secret-token"}};
    const auto manager = AnalyticsManagerInitialiser::InstantiateAnalyticsManager({{provider}});
    EXPECT_THAT(log->messages, testing::Contains(HasSubstr(" serializer:MixPanelAnalyticsSerializer"
                                                           " sender:MixPanelAnalyticsSender")));
    auto second = At1504<LevelStart>();
    second->level = 4;
    manager->LogEvent(At1504<LevelStart>());
    manager->LogEvent(second);
    RunUntil([this] { return Received() >= 1; });
    RunFrames(3);

    for (const std::string& message : log->messages)
        EXPECT_THAT(message, Not(HasSubstr("Failed to send")));
    const std::scoped_lock guard(lock);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/track/");
    const std::string device = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
    EXPECT_EQ(Decoded(received[0].get_param_value("data")).dump(),
              R"([{"event":"level_start","properties":{"distinct_id":")" + device +
                  R"(","token":"secret-token",)"
                  R"("level":3,"platform":"desktop","time":1615129445}},)"
                  R"({"event":"level_start","properties":{"distinct_id":")" +
                  device +
                  R"(","token":"secret-token",)"
                  R"("level":4,"platform":"desktop","time":1615129445}}])");
}

} // namespace
