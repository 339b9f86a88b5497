/*
 * Carries one set of server overrides as plain data and declares its JSON conversions. Nothing
 * here checks the values or links one field to another.
 */
#pragma once

#include "platform/base/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Settings the server may send to override the deployment's. A field without a value keeps the configured value; in
// the document such a field is null or missing.
struct RemoteConfig {
    // Text has no separate absent state: a missing key and an empty string both end up as "", so
    // an override cannot ask for empty text. The lists behave the same way.
    std::string InfraLoggingGameId;
    std::string InfraLoggingUrl;
    // Zero is a value like any other here and differs from absent.
    std::optional<int32_t> InfraLoggingMaxLogMessageLength;
    std::optional<int32_t> InfraLoggingMinLoggingLevel;
    std::vector<std::string> InfraLoggingIgnoredPhrases;
    // Testing the optional itself asks whether the flag was sent, not whether it is on; a sent
    // false passes that test and must be dereferenced to be seen.
    std::optional<bool> AnalyticsDisableErrorReports;
    std::optional<bool> DisableFacebookPurchaseEvent;
    std::vector<int32_t> AnalyticsExcludedErrorCodes;
    std::optional<bool> FPSMonitorDisableAlerts;
    std::optional<int32_t> FPSMonitorLowValueThreshold;
    std::optional<bool> DevEnvModeEnabled;
    std::vector<std::string> DevEnvUrls;
    std::optional<bool> DisableStickerBook;
    std::string AssetBundlesBaseUrl;
    std::string DependencyBuildingsAssetBundleFolder;
    std::string RegularBuildingsAssetBundleFolder;
    std::optional<bool> RootBuildingCacheEnabled;
    std::optional<int32_t> RootBuildingCacheMaxSize;
    std::optional<bool> RewardVideoEnabled;
    std::optional<int32_t> RewardVideoLowEnergyThreshold;
    std::optional<float> RewardVideoTimeout;
    std::string TwitterCommunityLink;
    std::optional<bool> FacebookDisablePictures;
    std::string FacebookCommunityLink;
    std::string FacebookOpenGraphInviteId;
    std::optional<int32_t> FacebookRetriesBeforeUsingCachedData;
    std::optional<bool> FacebookUseLocation;
    std::optional<bool> FacebookOpenGraph;
    std::optional<bool> FeatureFlagPreloadingAnalytics;
    std::optional<int32_t> InitialLookAhead;
    std::string InstagramCommunityLink;
    std::vector<std::string> LoadingTips;
    std::optional<int32_t> RequestMaxRetries;
    std::optional<int32_t> RequestTimeoutSecs;
    std::optional<bool> SendPurchaseDataLog;
    std::optional<bool> StickySpecialOffer;
    std::string QRVTrackURL;
    std::string QRVEngageURL;
};

// The JSON library finds this pair by argument-dependent lookup, so both must stay in
// RemoteConfig's namespace with these names.
void to_json(Json& json, const RemoteConfig& record);
void from_json(const Json& json, RemoteConfig& record);
