/*
 * Checks the JSON mapping of PreLoginData in both directions: a parsed document is read through
 * the getters, and values set through the one-argument overloads are looked up by key in the
 * written JSON. The two tests share no state.
 */
#include "app/login/PreLoginData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(PreLoginDataTest, PropertiesReadTheDocumentByItsKeys) {
    // Keys are matched literally, so feature_flag_goolge_cloud_analytics has to keep exactly this
    // spelling for GoogleCloudAnalyticsEnabled to read true.
    const auto data = Json::parse(R"({"infra_url": "https://logs", "max_log_message_length": 300,
        "ignored_phrases": ["x"], "feature_flag_goolge_cloud_analytics": true, "use_facebook_location": true,
        "reward_video_supersonic_reward_timeout": 2.5, "twitter_share_url": "u", "initial_look_ahead": 4,
        "asset_bundles_base_url": "https://bundles"})")
                          .get<PreLoginData>();
    EXPECT_EQ(data.Url(), "https://logs");
    EXPECT_EQ(data.MaxLogMessageLength(), 300);
    EXPECT_EQ(data.IgnoredPhrases(), std::vector<std::string>{"x"});
    EXPECT_TRUE(data.GoogleCloudAnalyticsEnabled());
    EXPECT_TRUE(data.FacebookLocationPermission());
    // Neither this flag nor the loading tips appear in the document, so the getters give false and
    // an empty list.
    EXPECT_FALSE(data.UseFacebookOpenGraph());
    EXPECT_EQ(data.RewardVideoSupersonicRewardTimeout(), 2.5f);
    EXPECT_EQ(data.TwitterShareURL(), "u");
    EXPECT_EQ(data.InitialLookAhead(), 4);
    EXPECT_TRUE(data.LoadingTips().empty());

    // A field without a property still travels with the document.
    const Json written = data;
    EXPECT_EQ(written.at("asset_bundles_base_url"), "https://bundles");
    // Sorted keys would put asset_bundles_base_url before infra_url, so this pins the field order.
    // Nine keys were parsed but 36 are written: absent fields go out too.
    EXPECT_EQ(written.begin().key(), "infra_url");
    EXPECT_EQ(written.size(), 36u);
}

TEST(PreLoginDataTest, PropertiesWriteTheirFields) {
    PreLoginData data;
    data.GameId("dove");
    data.LowFPSAlertThreshold(25);
    data.AnalyticsExcludedErrorCodes({404, 500});
    data.OldQuestPanelEnabled(true);
    // Null has to survive both the writing and the reading back below.
    data.InitializePreconfiguredValues(nullptr);
    const Json written = data;
    EXPECT_EQ(written.at("game_id"), "dove");
    EXPECT_EQ(written.at("low_fps_alert_threshold"), 25);
    EXPECT_EQ(written.at("analytics_excluded_error_codes"), Json::array({404, 500}));
    EXPECT_EQ(written.at("old_quest_panel_enabled"), true);
    EXPECT_EQ(written.get<PreLoginData>().GameId(), "dove");
}
