/*
 * Builds the store page address by filling the app's id into a format made afresh on each call, so
 * changed settings show in the next address.
 */
#include "toolkit/utils/StoreUrlUtility.h"

#include "core/toolkit/WWWUtil.h"
#include "platform/base/TextFormat.h"

std::string StoreUrlUtility::GOOGLE_PLAY_URL_FORMAT() {
    return "https://" + Settings().googlePlayHost + "/store/apps/details?id={0}";
}

std::string StoreUrlUtility::APP_STORE_URL_FORMAT() {
    return "https://" + Settings().appStoreHost + "/app/id{0}";
}

StoreUrlSettings& StoreUrlUtility::Settings() {
    // Created on the first call and shared by every caller afterwards.
    static StoreUrlSettings settings;
    return settings;
}

std::string StoreUrlUtility::GetPlatformStoreUrl() const {
    if (TargetPlatformHelper::CurrentDeploymentPlatform() == TargetPlatformType::iOS)
        return FormatInvariant(APP_STORE_URL_FORMAT(), Settings().AppleID);
    return FormatInvariant(GOOGLE_PLAY_URL_FORMAT(), Settings().packName);
}
