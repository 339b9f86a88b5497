/*
 * Translates RemoteConfig to and from JSON, with each field's own name as its key. Reading goes
 * three ways: optional fields pass through Optional, the list of error codes through Numbers, and
 * text and text lists through the library's own value() with an empty default. Writing puts down
 * each field whether or not it holds anything, so the output has a fixed set of keys. The two
 * functions share nothing but the key strings, so a key changed in one must be changed in the
 * other, or the field is silently lost on the way back.
 */
#include "core/configuration/RemoteConfig.h"

#include "platform/base/JsonNumbers.h"

#include <nlohmann/json.hpp>
#include <type_traits>

namespace {

// A missing or null member leaves the value absent, and so does a number that the field cannot hold.
template <class T>
std::optional<T> Optional(const Json& json, const char* key) {
    // find() neither inserts the key nor throws when it is missing, and on a value that is not an
    // object it gives end(), so this helper then reports the setting as absent.
    const auto member = json.find(key);
    if (member == json.end() || member->is_null())
        return std::nullopt;
    // Numbers take the checked route, so 3000000000 for an int32_t field becomes an absent value
    // and not a wrapped one. Flags are kept out: for them only true and false are accepted, and a
    // 1 reaches get<bool>() below, which throws.
    if constexpr (!std::is_same_v<T, bool>)
        if (member->is_number())
            return NumberOf<T>(*member);
    // Reached by flags and by members that are not numbers. Text for a number field throws a type
    // error here, which ends the whole reading, while the library turns true into 1 for a number
    // field.
    return member->get<T>();
}

// The numbers of a list that fit its type; a list of anything but numbers is refused as the plain reading refuses it.
std::vector<int32_t> Numbers(const Json& json, const char* key) {
    // Numbers that do not fit are left out and the rest keep their order, so [5, 3000000000, 7]
    // gives 5 and 7. Positions in the result may therefore differ from those in the document.
    const auto member = json.find(key);
    // value() settles both cases: a missing key gives the empty default, while a member that is
    // there but is no array, null included, makes the conversion throw.
    if (member == json.end() || !member->is_array())
        return json.value(key, std::vector<int32_t>{});
    std::vector<int32_t> numbers;
    // Elements are read one by one because the library's own list reading casts without a range
    // check: 3000000000 would arrive as -1294967296. An element that is not a number still goes
    // through get(), so text in the list throws.
    for (const Json& value : *member)
        if (!value.is_number())
            numbers.push_back(value.get<int32_t>());
        else if (const std::optional<int32_t> number = NumberOf<int32_t>(value))
            numbers.push_back(*number);
    return numbers;
}

} // namespace

// An absent optional is written as null, which from_json turns back into an absent value. Text and
// lists are written even when empty, as "" or [], because their reading accepts a missing key but
// throws on null.
void to_json(Json& json, const RemoteConfig& record) {
    // Drops whatever the target held. Without it old members would survive, and indexing by key
    // would throw if the target held, say, a number or an array.
    json = Json::object();
    json["InfraLoggingGameId"] = record.InfraLoggingGameId;
    json["InfraLoggingUrl"] = record.InfraLoggingUrl;
    // Both arms are wrapped in Json because the conditional operator needs a common type, which an
    // int32_t and nullptr do not have. The presence test comes first, since dereferencing an empty
    // optional is undefined.
    json["InfraLoggingMaxLogMessageLength"] =
        record.InfraLoggingMaxLogMessageLength ? Json(*record.InfraLoggingMaxLogMessageLength) : Json(nullptr);
    json["InfraLoggingMinLoggingLevel"] =
        record.InfraLoggingMinLoggingLevel ? Json(*record.InfraLoggingMinLoggingLevel) : Json(nullptr);
    json["InfraLoggingIgnoredPhrases"] = record.InfraLoggingIgnoredPhrases;
    json["AnalyticsDisableErrorReports"] =
        record.AnalyticsDisableErrorReports ? Json(*record.AnalyticsDisableErrorReports) : Json(nullptr);
    json["DisableFacebookPurchaseEvent"] =
        record.DisableFacebookPurchaseEvent ? Json(*record.DisableFacebookPurchaseEvent) : Json(nullptr);
    json["AnalyticsExcludedErrorCodes"] = record.AnalyticsExcludedErrorCodes;
    json["FPSMonitorDisableAlerts"] =
        record.FPSMonitorDisableAlerts ? Json(*record.FPSMonitorDisableAlerts) : Json(nullptr);
    json["FPSMonitorLowValueThreshold"] =
        record.FPSMonitorLowValueThreshold ? Json(*record.FPSMonitorLowValueThreshold) : Json(nullptr);
    json["DevEnvModeEnabled"] = record.DevEnvModeEnabled ? Json(*record.DevEnvModeEnabled) : Json(nullptr);
    json["DevEnvUrls"] = record.DevEnvUrls;
    json["DisableStickerBook"] = record.DisableStickerBook ? Json(*record.DisableStickerBook) : Json(nullptr);
    json["AssetBundlesBaseUrl"] = record.AssetBundlesBaseUrl;
    json["DependencyBuildingsAssetBundleFolder"] = record.DependencyBuildingsAssetBundleFolder;
    json["RegularBuildingsAssetBundleFolder"] = record.RegularBuildingsAssetBundleFolder;
    json["RootBuildingCacheEnabled"] =
        record.RootBuildingCacheEnabled ? Json(*record.RootBuildingCacheEnabled) : Json(nullptr);
    json["RootBuildingCacheMaxSize"] =
        record.RootBuildingCacheMaxSize ? Json(*record.RootBuildingCacheMaxSize) : Json(nullptr);
    json["RewardVideoEnabled"] = record.RewardVideoEnabled ? Json(*record.RewardVideoEnabled) : Json(nullptr);
    json["RewardVideoLowEnergyThreshold"] =
        record.RewardVideoLowEnergyThreshold ? Json(*record.RewardVideoLowEnergyThreshold) : Json(nullptr);
    // Stored as a double, the library's default for fractions, so a float of 0.1 prints as
    // 0.10000000149011612.
    json["RewardVideoTimeout"] = record.RewardVideoTimeout ? Json(*record.RewardVideoTimeout) : Json(nullptr);
    json["TwitterCommunityLink"] = record.TwitterCommunityLink;
    json["FacebookDisablePictures"] =
        record.FacebookDisablePictures ? Json(*record.FacebookDisablePictures) : Json(nullptr);
    json["FacebookCommunityLink"] = record.FacebookCommunityLink;
    json["FacebookOpenGraphInviteId"] = record.FacebookOpenGraphInviteId;
    json["FacebookRetriesBeforeUsingCachedData"] = record.FacebookRetriesBeforeUsingCachedData
                                                       ? Json(*record.FacebookRetriesBeforeUsingCachedData)
                                                       : Json(nullptr);
    json["FacebookUseLocation"] = record.FacebookUseLocation ? Json(*record.FacebookUseLocation) : Json(nullptr);
    json["FacebookOpenGraph"] = record.FacebookOpenGraph ? Json(*record.FacebookOpenGraph) : Json(nullptr);
    json["FeatureFlagPreloadingAnalytics"] =
        record.FeatureFlagPreloadingAnalytics ? Json(*record.FeatureFlagPreloadingAnalytics) : Json(nullptr);
    json["InitialLookAhead"] = record.InitialLookAhead ? Json(*record.InitialLookAhead) : Json(nullptr);
    json["InstagramCommunityLink"] = record.InstagramCommunityLink;
    json["LoadingTips"] = record.LoadingTips;
    json["RequestMaxRetries"] = record.RequestMaxRetries ? Json(*record.RequestMaxRetries) : Json(nullptr);
    json["RequestTimeoutSecs"] = record.RequestTimeoutSecs ? Json(*record.RequestTimeoutSecs) : Json(nullptr);
    json["SendPurchaseDataLog"] = record.SendPurchaseDataLog ? Json(*record.SendPurchaseDataLog) : Json(nullptr);
    json["StickySpecialOffer"] = record.StickySpecialOffer ? Json(*record.StickySpecialOffer) : Json(nullptr);
    json["QRVTrackURL"] = record.QRVTrackURL;
    json["QRVEngageURL"] = record.QRVEngageURL;
}

// Every field is assigned, so nothing of the record's earlier content survives a full reading; an
// empty object gives a record without any overrides. A member of the wrong type throws midway, and
// the fields before it then already hold their new values.
void from_json(const Json& json, RemoteConfig& record) {
    // value() throws when the document is not an object, so such input fails on this first line. A
    // missing key gives empty text, but a null member throws, unlike in the optional fields.
    record.InfraLoggingGameId = json.value("InfraLoggingGameId", "");
    record.InfraLoggingUrl = json.value("InfraLoggingUrl", "");
    record.InfraLoggingMaxLogMessageLength = Optional<int32_t>(json, "InfraLoggingMaxLogMessageLength");
    record.InfraLoggingMinLoggingLevel = Optional<int32_t>(json, "InfraLoggingMinLoggingLevel");
    record.InfraLoggingIgnoredPhrases = json.value("InfraLoggingIgnoredPhrases", std::vector<std::string>{});
    record.AnalyticsDisableErrorReports = Optional<bool>(json, "AnalyticsDisableErrorReports");
    record.DisableFacebookPurchaseEvent = Optional<bool>(json, "DisableFacebookPurchaseEvent");
    record.AnalyticsExcludedErrorCodes = Numbers(json, "AnalyticsExcludedErrorCodes");
    record.FPSMonitorDisableAlerts = Optional<bool>(json, "FPSMonitorDisableAlerts");
    record.FPSMonitorLowValueThreshold = Optional<int32_t>(json, "FPSMonitorLowValueThreshold");
    record.DevEnvModeEnabled = Optional<bool>(json, "DevEnvModeEnabled");
    record.DevEnvUrls = json.value("DevEnvUrls", std::vector<std::string>{});
    record.DisableStickerBook = Optional<bool>(json, "DisableStickerBook");
    record.AssetBundlesBaseUrl = json.value("AssetBundlesBaseUrl", "");
    record.DependencyBuildingsAssetBundleFolder = json.value("DependencyBuildingsAssetBundleFolder", "");
    record.RegularBuildingsAssetBundleFolder = json.value("RegularBuildingsAssetBundleFolder", "");
    record.RootBuildingCacheEnabled = Optional<bool>(json, "RootBuildingCacheEnabled");
    record.RootBuildingCacheMaxSize = Optional<int32_t>(json, "RootBuildingCacheMaxSize");
    record.RewardVideoEnabled = Optional<bool>(json, "RewardVideoEnabled");
    record.RewardVideoLowEnergyThreshold = Optional<int32_t>(json, "RewardVideoLowEnergyThreshold");
    record.RewardVideoTimeout = Optional<float>(json, "RewardVideoTimeout");
    record.TwitterCommunityLink = json.value("TwitterCommunityLink", "");
    record.FacebookDisablePictures = Optional<bool>(json, "FacebookDisablePictures");
    record.FacebookCommunityLink = json.value("FacebookCommunityLink", "");
    record.FacebookOpenGraphInviteId = json.value("FacebookOpenGraphInviteId", "");
    record.FacebookRetriesBeforeUsingCachedData = Optional<int32_t>(json, "FacebookRetriesBeforeUsingCachedData");
    record.FacebookUseLocation = Optional<bool>(json, "FacebookUseLocation");
    record.FacebookOpenGraph = Optional<bool>(json, "FacebookOpenGraph");
    record.FeatureFlagPreloadingAnalytics = Optional<bool>(json, "FeatureFlagPreloadingAnalytics");
    record.InitialLookAhead = Optional<int32_t>(json, "InitialLookAhead");
    record.InstagramCommunityLink = json.value("InstagramCommunityLink", "");
    // Text lists have no filter per element: one entry that is not a string makes the whole
    // reading throw.
    record.LoadingTips = json.value("LoadingTips", std::vector<std::string>{});
    record.RequestMaxRetries = Optional<int32_t>(json, "RequestMaxRetries");
    record.RequestTimeoutSecs = Optional<int32_t>(json, "RequestTimeoutSecs");
    record.SendPurchaseDataLog = Optional<bool>(json, "SendPurchaseDataLog");
    record.StickySpecialOffer = Optional<bool>(json, "StickySpecialOffer");
    record.QRVTrackURL = json.value("QRVTrackURL", "");
    record.QRVEngageURL = json.value("QRVEngageURL", "");
}
