#pragma once

#include <string>

// Where the game's page in the platform's app store is.
class IStoreUrlUtility {
public:
    virtual ~IStoreUrlUtility() = default;
    virtual std::string GetPlatformStoreUrl() const = 0;
};

// The Apple store page on iOS builds, the Google Play page everywhere else.
class StoreUrlUtility : public IStoreUrlUtility {
public:
    static constexpr const char* APPLE_STORE_URL = "https://apps.apple.com/app/id6450212817";
    static constexpr const char* GOOGLE_STORE_URL = "https://play.google.com/store/apps/details?id=com.dovecroft.game";

    std::string GetPlatformStoreUrl() const override;
};
