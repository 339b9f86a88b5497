/*
 * Checks what TAUtil and TALogTarget hand to the analytics service. Each test installs a recording
 * Analytics through ProvideService, calls the code under test, and reads the recorded names and
 * JSON back in the order they were sent. Where player values are expected, a PlayerDataWorld
 * supplies the loaded player, so it has to exist before the call that reads from it. The JSON
 * keeps its keys in insertion order, and some expectations depend on that.
 */
#include "analytics/TAUtil.h"

#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Service.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

// Stores each call in memory in the order it arrives, so an index into events is the position of
// the call that sent it.
struct Recorded : Analytics {
    bool IsSending() const override { return true; }
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    void SetUserProperties(const Json& properties, int64_t utcMilliseconds) override {
        userSets.emplace_back(properties, utcMilliseconds);
    }
    void SetUserId(const std::string& id) override { userId = id; }

    std::vector<std::pair<std::string, Json>> events;
    // Each call's properties and moment.
    std::vector<std::pair<Json, int64_t>> userSets;
    std::string userId;
};

// The getters hand out references to the object's own fields, so a test can change message or
// stack and log the same object again.
struct Record : IFormatter {
    const std::string& Message() override { return message; }
    const std::string& StackTrace() override { return stack; }
    LogLevel Level() const override { return level; }
    LogEntry Entry() const override { return LogEntry(level, std::nullopt, message, {}); }
    std::string message;
    std::string stack;
    LogLevel level = LogLevel::Error;
};

TEST(TAUtil, TrackLeavesTheCallersMapAloneSoThatItCanBeSentAgain) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    Json properties = {{"num", 3}, {"line_number", "stale"}};
    TAUtil::Track("coin_gain", properties);
    TAUtil::Track("coin_gain", properties);
    EXPECT_EQ(properties, (Json{{"num", 3}, {"line_number", "stale"}}));
    ASSERT_EQ(analytics.events.size(), 2u);
    // Refers into the events vector, which may reallocate when another event is recorded, so it is
    // read before the next Track call.
    const Json& sent = analytics.events[1].second;
    EXPECT_EQ(sent["num"], 3);
    // The sent event carries the line of the call as an integer in place of the caller's string,
    // while the caller's own map still holds "stale".
    EXPECT_TRUE(sent["line_number"].is_number_integer());
    EXPECT_NE(sent["file_path"].get<std::string>().find("TAUtilTest"), std::string::npos);
    // Null properties count as none: the event still goes out with the three fields that locate
    // the call.
    TAUtil::Track("bare", nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : analytics.events[2].second.items())
        keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("member_name", "file_path", "line_number"));
}

TEST(TAUtil, DynamicPropertiesRideOnEveryEventOnceInstalled) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    TAUtil::Init();
    // No player is loaded yet, so app_level is left out instead of being sent with a default,
    // while the other dynamic fields are already there.
    TAUtil::LightTrack("before_login", Json::object());
    const Json& early = analytics.events.at(0).second;
    for (const char* key :
         {"internet_reachable", "realtime_since_startup", "startup_id", "udid", "svnversion", "server_time"})
        EXPECT_TRUE(early.contains(key)) << key;
    EXPECT_FALSE(early.contains("app_level"));
    PlayerDataWorld world;
    world.userData->SetLevel(7);
    TAUtil::LightTrack("after_login", Json::object());
    EXPECT_EQ(analytics.events.at(1).second["app_level"], 7);
    EXPECT_EQ(analytics.events.at(1).second["current_play_level"], 0);
}

TEST(TAUtil, LogTargetCutsLongMessagesAtWholeCharactersAndNamesTheLevel) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    TALogTarget target(LogLevel::Error, 500);
    target.UserId = "1234";
    Record record;
    record.message = std::string(600, 'm');
    target.Log(record);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "log_Error");
    EXPECT_EQ(analytics.events[0].second["log_message"].get<std::string>().size(), 500u);
    // An empty stack trace is sent as an empty string and not dropped.
    EXPECT_EQ(analytics.events[0].second["log_stacktrace"], "");
    EXPECT_EQ(analytics.events[0].second["user_id"], "1234");

    // Three bytes to a character: a byte count would keep 166 of them and split the 167th.
    std::string chinese;
    for (int i = 0; i < 600; ++i)
        chinese += "错";
    record.message = chinese;
    record.stack = "at " + chinese;
    target.Log(record);
    ASSERT_EQ(analytics.events.size(), 2u);
    std::string kept;
    for (int i = 0; i < 500; ++i)
        kept += "错";
    EXPECT_EQ(analytics.events[1].second["log_message"], kept);
    // The cut covers the whole trace: "at " uses three of the 500 characters, which leaves 497 of
    // the repeated one, or 1491 of the 1500 bytes in kept.
    EXPECT_EQ(analytics.events[1].second["log_stacktrace"], "at " + kept.substr(0, kept.size() - 3 * 3));
    const auto clone = std::dynamic_pointer_cast<TALogTarget>(target.Clone(LogLevel::Fatal));
    EXPECT_EQ(clone->MinLogLevel(), LogLevel::Fatal);
    EXPECT_EQ(clone->UserId, "1234");
}

TEST(TAUtil, AdvertEventsAndSignInProperties) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    PlayerDataWorld world;
    TAUtil::TrackAdsBtn("DiscountDiamond");
    TAUtil::TrackAdsReward("Roulette", Json::array({{{"id", 2}, {"count", 5}}}));
    EXPECT_EQ(analytics.events.at(0).first, "ads_btn");
    EXPECT_EQ(analytics.events.at(0).second["ads_type"], "Reward");
    EXPECT_EQ(analytics.events.at(0).second["ads_space"], "DiscountDiamond");
    // The rewards travel as JSON text inside a string property, so the comparison depends on id
    // staying ahead of count.
    EXPECT_EQ(analytics.events.at(1).second["reward_details"], "[{\"id\":2,\"count\":5}]");
    world.userData->m3UserData->AddBoosterCount("auto_match", 3);
    constexpr int64_t noonOn31January2022 = 1643630400;
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(noonOn31January2022);
    world.userData->iapData->data().totalPayAmount = 4.99f;
    // Drops anything recorded during the setup above, so that the count and index 0 below belong
    // to UserSet_Login.
    analytics.userSets.clear();
    TAUtil::UserSet_Login();
    // One call with every property in its own type, stamped with the game clock.
    ASSERT_EQ(analytics.userSets.size(), 1u);
    const auto& [properties, at] = analytics.userSets[0];
    EXPECT_EQ(properties["device_id"], PlayerDataWorld::clientId);
    EXPECT_EQ(properties["auto_match"], 3);
    EXPECT_EQ(properties["level"], 1);
    EXPECT_TRUE(properties["total_pay_amount"].is_number_float());
    // As a double, 4.99f is 4.989999771118164, so a plain widening would not dump as 4.99.
    EXPECT_EQ(properties["total_pay_amount"].dump(), "4.99") << "the amount the save holds, not its widened double";
    EXPECT_EQ(properties["last_login_time"], "2022-01-31 12:00:00");
    EXPECT_EQ(properties.size(), 21u);
    // The stamp is in milliseconds and the clock may run on after it is set, so anything within
    // that one second is accepted.
    EXPECT_GE(at, noonOn31January2022 * 1000);
    EXPECT_LT(at, (noonOn31January2022 + 1) * 1000);
}

} // namespace
