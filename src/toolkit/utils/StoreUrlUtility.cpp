#include "core/toolkit/StoreUrlUtility.h"

std::string StoreUrlUtility::GetPlatformStoreUrl() const {
#if defined(__APPLE__)
    return APPLE_STORE_URL;
#else
    return GOOGLE_STORE_URL;
#endif
}
