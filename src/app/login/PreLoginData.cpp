/*
 * Backs a settings record with plain getters and setters and converts it to and from a JSON
 * document. Each property is an overloaded pair over one private member, with no checking,
 * clamping or notification, so the value set is the value the next getter and the next to_json
 * give. from_json fills the whole record in one pass and puts a default where a key is absent.
 * Setters and from_json may run in any order, and the last write wins. The key strings in the two
 * conversion functions must stay alike, or a value written under one name is read back as its
 * default.
 */
#include "app/login/PreLoginData.h"

#include <nlohmann/json.hpp>
#include <utility>

// The argument is never looked at, so a null pointer is accepted too. The cast to void only keeps
// the unused parameter from raising a compiler warning.
void PreLoginData::InitializePreconfiguredValues(const std::shared_ptr<IConfigurationManager>& configurationManager) {
    (void)configurationManager;
}

// Returns a reference to the member, not a copy: it holds only as long as the record lives, and it
// shows later changes made by the setter or from_json. The property and its document key differ in
// name here, Url against infra_url.
const std::string& PreLoginData::Url() const {
    return infra_url;
}

// Takes the string by value and moves it in. A caller that passes a named string keeps its own and
// pays one copy, while a temporary is moved without copying. The other string and vector setters
// work the same way.
void PreLoginData::Url(std::string value) {
    infra_url = std::move(value);
}

const std::string& PreLoginData::GameId() const {
    return game_id;
}

void PreLoginData::GameId(std::string value) {
    game_id = std::move(value);
}

// Gives the stored number as it is. Zero, the starting value, and negative numbers are not
// filtered, so code that applies the limit has to decide what they mean.
int32_t PreLoginData::MaxLogMessageLength() const {
    return max_log_message_length;
}

void PreLoginData::MaxLogMessageLength(int32_t value) {
    max_log_message_length = value;
}

// The reference is to the live list. Iterators and element references taken from it must not be
// kept across a call of the setter or from_json, which both replace the contents.
const std::vector<std::string>& PreLoginData::IgnoredPhrases() const {
    return ignored_phrases;
}

// Replaces the whole list and does not append: with two phrases stored, setting a list of one
// leaves one. To add a phrase, copy the list from the getter, extend the copy and set it.
void PreLoginData::IgnoredPhrases(std::vector<std::string> value) {
    ignored_phrases = std::move(value);
}

// The sense is negative: the default false means that error reports are not disabled. An absent
// key reads as false as well.
bool PreLoginData::AnalyticsDisableErrorReports() const {
    return analytics_disable_error_reports;
}

void PreLoginData::AnalyticsDisableErrorReports(bool value) {
    analytics_disable_error_reports = value;
}

const std::vector<int32_t>& PreLoginData::AnalyticsExcludedErrorCodes() const {
    return analytics_excluded_error_codes;
}

// Codes are kept in the given order with duplicates, so 5, 5, 3 stays three entries. Code that
// looks a code up must not assume a sorted list.
void PreLoginData::AnalyticsExcludedErrorCodes(std::vector<int32_t> value) {
    analytics_excluded_error_codes = std::move(value);
}

bool PreLoginData::DisableFPSAlerts() const {
    return disable_fps_alerts;
}

void PreLoginData::DisableFPSAlerts(bool value) {
    disable_fps_alerts = value;
}

int32_t PreLoginData::LowFPSAlertThreshold() const {
    return low_fps_alert_threshold;
}

void PreLoginData::LowFPSAlertThreshold(int32_t value) {
    low_fps_alert_threshold = value;
}

// Reads the member stored under asset_bundles_feature_enabled. The switch is independent of the
// bundle addresses: neither is checked or changed when the other is set.
bool PreLoginData::BuildingAssetBundleFeatureEnabled() const {
    return asset_bundles_feature_enabled;
}

void PreLoginData::BuildingAssetBundleFeatureEnabled(bool value) {
    asset_bundles_feature_enabled = value;
}

int32_t PreLoginData::RootBuildingCacheMaxSize() const {
    return root_building_cache_max_size;
}

// Changes the size only. Setting 0 does not turn RootBuildingCacheEnabled off, and turning that
// off keeps the size, so a reader has to look at both.
void PreLoginData::RootBuildingCacheMaxSize(int32_t value) {
    root_building_cache_max_size = value;
}

bool PreLoginData::RootBuildingCacheEnabled() const {
    return root_building_cache_enabled;
}

void PreLoginData::RootBuildingCacheEnabled(bool value) {
    root_building_cache_enabled = value;
}

const std::vector<std::string>& PreLoginData::LoadingTips() const {
    return loading_tips;
}

void PreLoginData::LoadingTips(std::vector<std::string> value) {
    loading_tips = std::move(value);
}

bool PreLoginData::PreloadingAnalyticsEnabled() const {
    return feature_flag_preloading_analytics;
}

void PreLoginData::PreloadingAnalyticsEnabled(bool value) {
    feature_flag_preloading_analytics = value;
}

// The member and its document key both carry the spelling goolge. The key in to_json, the key in
// from_json and any stored document have to agree on it; a change in one place alone would make
// the flag read back as false.
bool PreLoginData::GoogleCloudAnalyticsEnabled() const {
    return feature_flag_goolge_cloud_analytics;
}

void PreLoginData::GoogleCloudAnalyticsEnabled(bool value) {
    feature_flag_goolge_cloud_analytics = value;
}

bool PreLoginData::FacebookRequestInvitableFriends() const {
    return facebook_request_invitable_friends;
}

void PreLoginData::FacebookRequestInvitableFriends(bool value) {
    facebook_request_invitable_friends = value;
}

bool PreLoginData::RewardVideoEnabled() const {
    return reward_video_enabled;
}

void PreLoginData::RewardVideoEnabled(bool value) {
    reward_video_enabled = value;
}

int32_t PreLoginData::RewardVideoLowEnergyThreshold() const {
    return reward_video_low_energy_threshold;
}

void PreLoginData::RewardVideoLowEnergyThreshold(int32_t value) {
    reward_video_low_energy_threshold = value;
}

float PreLoginData::RewardVideoSupersonicRewardTimeout() const {
    return reward_video_supersonic_reward_timeout;
}

// Kept as a float, so a fraction such as 2.5 survives. Negative values are stored as given.
void PreLoginData::RewardVideoSupersonicRewardTimeout(float value) {
    reward_video_supersonic_reward_timeout = value;
}

bool PreLoginData::UseFacebookOpenGraph() const {
    return use_facebook_open_graph;
}

void PreLoginData::UseFacebookOpenGraph(bool value) {
    use_facebook_open_graph = value;
}

const std::string& PreLoginData::FacebookOpenGraphInviteId() const {
    return facebook_open_graph_invite_id;
}

void PreLoginData::FacebookOpenGraphInviteId(std::string value) {
    facebook_open_graph_invite_id = std::move(value);
}

const std::string& PreLoginData::FacebookCommunityLink() const {
    return facebook_community_link;
}

void PreLoginData::FacebookCommunityLink(std::string value) {
    facebook_community_link = std::move(value);
}

const std::string& PreLoginData::InstagramCommunityLink() const {
    return instagram_community_link;
}

void PreLoginData::InstagramCommunityLink(std::string value) {
    instagram_community_link = std::move(value);
}

const std::string& PreLoginData::TwitterCommunityLink() const {
    return twitter_community_link;
}

void PreLoginData::TwitterCommunityLink(std::string value) {
    twitter_community_link = std::move(value);
}

// The property is called a permission, but it returns just the stored use_facebook_location
// setting; no permission is requested or queried here.
bool PreLoginData::FacebookLocationPermission() const {
    return use_facebook_location;
}

void PreLoginData::FacebookLocationPermission(bool value) {
    use_facebook_location = value;
}

const std::string& PreLoginData::TwitterShareText() const {
    return twitter_share_text;
}

void PreLoginData::TwitterShareText(std::string value) {
    twitter_share_text = std::move(value);
}

const std::string& PreLoginData::TwitterShareURL() const {
    return twitter_share_url;
}

void PreLoginData::TwitterShareURL(std::string value) {
    twitter_share_url = std::move(value);
}

bool PreLoginData::FullWaitTrainTravel() const {
    return full_wait_train_travel;
}

void PreLoginData::FullWaitTrainTravel(bool value) {
    full_wait_train_travel = value;
}

bool PreLoginData::LoadThemeImmediate() const {
    return load_theme_immediate;
}

void PreLoginData::LoadThemeImmediate(bool value) {
    load_theme_immediate = value;
}

bool PreLoginData::WaitForInitialBuildings() const {
    return wait_for_initial_buildings;
}

void PreLoginData::WaitForInitialBuildings(bool value) {
    wait_for_initial_buildings = value;
}

// Another negative switch: true means skip, so the default false leaves the preload unskipped.
bool PreLoginData::SkipSmartPreload() const {
    return skip_smart_preload;
}

void PreLoginData::SkipSmartPreload(bool value) {
    skip_smart_preload = value;
}

int32_t PreLoginData::InitialLookAhead() const {
    return initial_look_ahead;
}

void PreLoginData::InitialLookAhead(int32_t value) {
    initial_look_ahead = value;
}

bool PreLoginData::SearchFeatureEnabled() const {
    return search_feature_enabled;
}

void PreLoginData::SearchFeatureEnabled(bool value) {
    search_feature_enabled = value;
}

bool PreLoginData::OldQuestPanelEnabled() const {
    return old_quest_panel_enabled;
}

void PreLoginData::OldQuestPanelEnabled(bool value) {
    old_quest_panel_enabled = value;
}

// Writes every field, including those still at their defaults, so the document shows the complete
// state and from_json can restore it. A field added to the class needs an entry here and one in
// from_json; with only one of them it is lost on a round trip.
void to_json(Json& json, const PreLoginData& record) {
    // The assignment discards whatever the target held before. The library turns the braces into
    // an object, not an array, because each inner element is a pair that starts with a string; one
    // element of another shape would change the whole result to an array.
    json = {{"infra_url", record.infra_url},
            {"game_id", record.game_id},
            {"max_log_message_length", record.max_log_message_length},
            {"ignored_phrases", record.ignored_phrases},
            {"analytics_disable_error_reports", record.analytics_disable_error_reports},
            {"analytics_excluded_error_codes", record.analytics_excluded_error_codes},
            {"disable_fps_alerts", record.disable_fps_alerts},
            {"low_fps_alert_threshold", record.low_fps_alert_threshold},
            {"asset_bundles_base_url", record.asset_bundles_base_url},
            {"regular_buildings_asset_bundle_folder", record.regular_buildings_asset_bundle_folder},
            {"dependency_buildings_asset_bundle_folder", record.dependency_buildings_asset_bundle_folder},
            {"asset_bundles_feature_enabled", record.asset_bundles_feature_enabled},
            {"root_building_cache_max_size", record.root_building_cache_max_size},
            {"root_building_cache_enabled", record.root_building_cache_enabled},
            {"loading_tips", record.loading_tips},
            {"feature_flag_preloading_analytics", record.feature_flag_preloading_analytics},
            {"feature_flag_goolge_cloud_analytics", record.feature_flag_goolge_cloud_analytics},
            {"facebook_request_invitable_friends", record.facebook_request_invitable_friends},
            {"reward_video_enabled", record.reward_video_enabled},
            {"reward_video_low_energy_threshold", record.reward_video_low_energy_threshold},
            {"reward_video_supersonic_reward_timeout", record.reward_video_supersonic_reward_timeout},
            {"use_facebook_open_graph", record.use_facebook_open_graph},
            {"facebook_open_graph_invite_id", record.facebook_open_graph_invite_id},
            {"facebook_community_link", record.facebook_community_link},
            {"instagram_community_link", record.instagram_community_link},
            {"twitter_community_link", record.twitter_community_link},
            {"use_facebook_location", record.use_facebook_location},
            {"twitter_share_text", record.twitter_share_text},
            {"twitter_share_url", record.twitter_share_url},
            {"full_wait_train_travel", record.full_wait_train_travel},
            {"load_theme_immediate", record.load_theme_immediate},
            {"wait_for_initial_buildings", record.wait_for_initial_buildings},
            {"skip_smart_preload", record.skip_smart_preload},
            {"initial_look_ahead", record.initial_look_ahead},
            {"search_feature_enabled", record.search_feature_enabled},
            {"old_quest_panel_enabled", record.old_quest_panel_enabled}};
}

// Replaces the record and does not merge into it: an absent key resets its field, so an empty
// object brings back all the defaults. The library throws when the document is not an object or a
// present key has an unsuitable type, null included. Fields are assigned from top to bottom, so if
// loading_tips throws, infra_url is already new while search_feature_enabled still has its old
// value. Read into a fresh record where a half-updated one would matter.
void from_json(const Json& json, PreLoginData& record) {
    // With a string literal as the default, value returns a std::string, so nothing points into
    // the document afterwards.
    record.infra_url = json.value("infra_url", "");
    record.game_id = json.value("game_id", "");
    // The int default makes the library convert the number to int: 3.7 in the document becomes 3.
    record.max_log_message_length = json.value("max_log_message_length", 0);
    // The typed empty vector sets the result type as well as the default. One element that is not
    // a string makes the read throw; it is not skipped.
    record.ignored_phrases = json.value("ignored_phrases", std::vector<std::string>{});
    // Only a JSON true or false is accepted for a bool field. The number 1 throws instead of
    // counting as true.
    record.analytics_disable_error_reports = json.value("analytics_disable_error_reports", false);
    record.analytics_excluded_error_codes = json.value("analytics_excluded_error_codes", std::vector<int32_t>{});
    record.disable_fps_alerts = json.value("disable_fps_alerts", false);
    record.low_fps_alert_threshold = json.value("low_fps_alert_threshold", 0);
    // This is the one place that sets the three bundle addresses, and a document without their
    // keys empties them.
    record.asset_bundles_base_url = json.value("asset_bundles_base_url", "");
    record.regular_buildings_asset_bundle_folder = json.value("regular_buildings_asset_bundle_folder", "");
    record.dependency_buildings_asset_bundle_folder = json.value("dependency_buildings_asset_bundle_folder", "");
    record.asset_bundles_feature_enabled = json.value("asset_bundles_feature_enabled", false);
    record.root_building_cache_max_size = json.value("root_building_cache_max_size", 0);
    record.root_building_cache_enabled = json.value("root_building_cache_enabled", false);
    record.loading_tips = json.value("loading_tips", std::vector<std::string>{});
    record.feature_flag_preloading_analytics = json.value("feature_flag_preloading_analytics", false);
    record.feature_flag_goolge_cloud_analytics = json.value("feature_flag_goolge_cloud_analytics", false);
    record.facebook_request_invitable_friends = json.value("facebook_request_invitable_friends", false);
    record.reward_video_enabled = json.value("reward_video_enabled", false);
    record.reward_video_low_energy_threshold = json.value("reward_video_low_energy_threshold", 0);
    // The f suffix matters, because the default's type decides the result type. With a plain 0 the
    // value would be read as an int, and 2.5 would arrive as 2.
    record.reward_video_supersonic_reward_timeout = json.value("reward_video_supersonic_reward_timeout", 0.0f);
    record.use_facebook_open_graph = json.value("use_facebook_open_graph", false);
    record.facebook_open_graph_invite_id = json.value("facebook_open_graph_invite_id", "");
    record.facebook_community_link = json.value("facebook_community_link", "");
    record.instagram_community_link = json.value("instagram_community_link", "");
    record.twitter_community_link = json.value("twitter_community_link", "");
    record.use_facebook_location = json.value("use_facebook_location", false);
    record.twitter_share_text = json.value("twitter_share_text", "");
    record.twitter_share_url = json.value("twitter_share_url", "");
    record.full_wait_train_travel = json.value("full_wait_train_travel", false);
    record.load_theme_immediate = json.value("load_theme_immediate", false);
    record.wait_for_initial_buildings = json.value("wait_for_initial_buildings", false);
    record.skip_smart_preload = json.value("skip_smart_preload", false);
    record.initial_look_ahead = json.value("initial_look_ahead", 0);
    record.search_feature_enabled = json.value("search_feature_enabled", false);
    record.old_quest_panel_enabled = json.value("old_quest_panel_enabled", false);
}
