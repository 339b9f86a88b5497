/*
 * Declares a plain value type for a group of settings, together with the two functions that turn
 * it into JSON and back. Callers use the overloaded properties, while the conversion functions
 * reach the private members directly as friends. The record owns its strings and lists, so a copy
 * is independent of the original. A new setting needs a member with a default here and an entry in
 * both conversion functions, plus a property pair if code is to use it.
 */
#pragma once

#include "platform/base/Json.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A forward declaration is enough, since the class is named only inside a shared_ptr reference in
// one signature; including its header here would add a dependency for nothing.
class IConfigurationManager;

// Settings that may be read before the login, kept as a document whose keys are the field names. The three asset
// bundle addresses have no property and travel only with the document. Nothing in the game fills it yet.
class PreLoginData {
public:
    // Leaves the values as they are.
    void InitializePreconfiguredValues(const std::shared_ptr<IConfigurationManager>& configurationManager);

    // Each property is two overloads of one name: called without an argument it reads, with one it
    // writes. Url() gives the address and Url(x) replaces it. Because the name is overloaded,
    // taking a pointer to either function needs an explicit type.
    const std::string& Url() const;
    void Url(std::string value);
    const std::string& GameId() const;
    void GameId(std::string value);
    int32_t MaxLogMessageLength() const;
    void MaxLogMessageLength(int32_t value);
    // The list getters hand out const references, so the contents can be changed only through the
    // setter. Copy the list if it must outlive the record or stay unchanged.
    const std::vector<std::string>& IgnoredPhrases() const;
    void IgnoredPhrases(std::vector<std::string> value);
    bool AnalyticsDisableErrorReports() const;
    void AnalyticsDisableErrorReports(bool value);
    const std::vector<int32_t>& AnalyticsExcludedErrorCodes() const;
    void AnalyticsExcludedErrorCodes(std::vector<int32_t> value);
    bool DisableFPSAlerts() const;
    void DisableFPSAlerts(bool value);
    int32_t LowFPSAlertThreshold() const;
    void LowFPSAlertThreshold(int32_t value);
    bool BuildingAssetBundleFeatureEnabled() const;
    void BuildingAssetBundleFeatureEnabled(bool value);
    int32_t RootBuildingCacheMaxSize() const;
    void RootBuildingCacheMaxSize(int32_t value);
    bool RootBuildingCacheEnabled() const;
    void RootBuildingCacheEnabled(bool value);
    const std::vector<std::string>& LoadingTips() const;
    void LoadingTips(std::vector<std::string> value);
    bool PreloadingAnalyticsEnabled() const;
    void PreloadingAnalyticsEnabled(bool value);
    bool GoogleCloudAnalyticsEnabled() const;
    void GoogleCloudAnalyticsEnabled(bool value);
    bool FacebookRequestInvitableFriends() const;
    void FacebookRequestInvitableFriends(bool value);
    bool RewardVideoEnabled() const;
    void RewardVideoEnabled(bool value);
    int32_t RewardVideoLowEnergyThreshold() const;
    void RewardVideoLowEnergyThreshold(int32_t value);
    // The one floating-point property; the other numeric ones are 32-bit integers.
    float RewardVideoSupersonicRewardTimeout() const;
    void RewardVideoSupersonicRewardTimeout(float value);
    bool UseFacebookOpenGraph() const;
    void UseFacebookOpenGraph(bool value);
    const std::string& FacebookOpenGraphInviteId() const;
    void FacebookOpenGraphInviteId(std::string value);
    const std::string& FacebookCommunityLink() const;
    void FacebookCommunityLink(std::string value);
    const std::string& InstagramCommunityLink() const;
    void InstagramCommunityLink(std::string value);
    const std::string& TwitterCommunityLink() const;
    void TwitterCommunityLink(std::string value);
    bool FacebookLocationPermission() const;
    void FacebookLocationPermission(bool value);
    const std::string& TwitterShareText() const;
    void TwitterShareText(std::string value);
    const std::string& TwitterShareURL() const;
    void TwitterShareURL(std::string value);
    bool FullWaitTrainTravel() const;
    void FullWaitTrainTravel(bool value);
    bool LoadThemeImmediate() const;
    void LoadThemeImmediate(bool value);
    bool WaitForInitialBuildings() const;
    void WaitForInitialBuildings(bool value);
    bool SkipSmartPreload() const;
    void SkipSmartPreload(bool value);
    int32_t InitialLookAhead() const;
    void InitialLookAhead(int32_t value);
    bool SearchFeatureEnabled() const;
    void SearchFeatureEnabled(bool value);
    bool OldQuestPanelEnabled() const;
    void OldQuestPanelEnabled(bool value);

private:
    // Friendship lets the conversion functions read and write the members without the properties,
    // which the three bundle addresses depend on.
    friend void to_json(Json& json, const PreLoginData& record);
    friend void from_json(const Json& json, PreLoginData& record);

    // The member names are also the document keys, written out as strings in both conversion
    // functions. Renaming a member does not rename its key, and changing a key makes existing
    // documents fall back to the default for it.
    std::string infra_url;
    std::string game_id;
    // The initialisers of the numbers and flags match the defaults in from_json, so a new record
    // equals one read from an empty object. Change both together.
    int32_t max_log_message_length = 0;
    std::vector<std::string> ignored_phrases;
    bool analytics_disable_error_reports = false;
    std::vector<int32_t> analytics_excluded_error_codes;
    bool disable_fps_alerts = false;
    int32_t low_fps_alert_threshold = 0;
    std::string asset_bundles_base_url;
    std::string regular_buildings_asset_bundle_folder;
    std::string dependency_buildings_asset_bundle_folder;
    bool asset_bundles_feature_enabled = false;
    int32_t root_building_cache_max_size = 0;
    bool root_building_cache_enabled = false;
    std::vector<std::string> loading_tips;
    bool feature_flag_preloading_analytics = false;
    bool feature_flag_goolge_cloud_analytics = false;
    bool facebook_request_invitable_friends = false;
    bool reward_video_enabled = false;
    int32_t reward_video_low_energy_threshold = 0;
    float reward_video_supersonic_reward_timeout = 0.0f;
    bool use_facebook_open_graph = false;
    std::string facebook_open_graph_invite_id;
    std::string facebook_community_link;
    std::string instagram_community_link;
    std::string twitter_community_link;
    bool use_facebook_location = false;
    std::string twitter_share_text;
    std::string twitter_share_url;
    bool full_wait_train_travel = false;
    bool load_theme_immediate = false;
    bool wait_for_initial_buildings = false;
    bool skip_smart_preload = false;
    int32_t initial_look_ahead = 0;
    bool search_feature_enabled = false;
    bool old_quest_panel_enabled = false;
};

// The library finds these two by argument-dependent lookup, so they must stay in the same
// namespace as PreLoginData, here the global one. Their names and signatures are fixed by that
// convention.
void to_json(Json& json, const PreLoginData& record);
void from_json(const Json& json, PreLoginData& record);
