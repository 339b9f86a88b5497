#include "analytics/TAUtil.h"

#include "platform/base/Service.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

struct Recorded : Analytics {
    bool IsSending() const override { return true; }
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    void SetUserProperty(const std::string& name, const std::string& value) override { properties[name] = value; }
    void SetUserId(const std::string& id) override { userId = id; }

    std::vector<std::pair<std::string, Json>> events;
    std::map<std::string, std::string> properties;
    std::string userId;
};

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
    const Json& sent = analytics.events[1].second;
    EXPECT_EQ(sent["num"], 3);
    EXPECT_TRUE(sent["line_number"].is_number_integer());
    EXPECT_NE(sent["file_path"].get<std::string>().find("TAUtilTest"), std::string::npos);
    TAUtil::Track("bare", nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : analytics.events[2].second.items())
        keys.push_back(key);
    EXPECT_THAT(keys, testing::ElementsAre("member_name", "file_path", "line_number"));
}

TEST(TAUtil, DynamicPropertiesRideOnEveryEventOnceInstalled) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    TAUtil::Init();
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

TEST(TAUtil, LogTargetCutsLongMessagesAndNamesTheLevel) {
    auto& analytics = ProvideService<Analytics>(std::make_unique<Recorded>());
    TALogTarget target(LogLevel::Error, 500);
    target.UserId = "1234";
    Record record;
    record.message = std::string(600, 'm');
    target.Log(record);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "log_Error");
    EXPECT_EQ(analytics.events[0].second["log_message"].get<std::string>().size(), 500u);
    EXPECT_EQ(analytics.events[0].second["log_stacktrace"], "");
    EXPECT_EQ(analytics.events[0].second["user_id"], "1234");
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
    EXPECT_EQ(analytics.events.at(1).second["reward_details"], "[{\"id\":2,\"count\":5}]");
    world.userData->m3UserData->AddBoosterCount("auto_match", 3);
    TAUtil::UserSet_Login();
    EXPECT_EQ(analytics.properties.at("device_id"), PlayerDataWorld::clientId);
    EXPECT_EQ(analytics.properties.at("auto_match"), "3");
    EXPECT_EQ(analytics.properties.at("level"), "1");
    EXPECT_EQ(analytics.properties.size(), 21u);
}

} // namespace
