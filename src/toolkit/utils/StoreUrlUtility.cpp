#include "toolkit/utils/StoreUrlUtility.h"

#include "core/toolkit/WWWUtil.h"
#include "platform/base/TextFormat.h"

std::string StoreUrlUtility::GetPlatformStoreUrl() const {
    if (TargetPlatformHelper::CurrentDeploymentPlatform() == TargetPlatformType::iOS)
        return FormatInvariant(APP_STORE_URL_FORMAT, std::string(AppleID));
    return FormatInvariant(GOOGLE_PLAY_URL_FORMAT, std::string(packName));
}
