#pragma once

#include <memory>
#include <string>

class IConfigurationManager;

// Where the game's page in the platform's app store is.
class IStoreUrlUtility {
public:
    virtual ~IStoreUrlUtility() = default;
    virtual std::string GetPlatformStoreUrl() const = 0;
};

// The Apple store page on iOS builds, the Google Play page everywhere else, the editor included.
class StoreUrlUtility : public IStoreUrlUtility {
public:
    static constexpr const char* packName = "com.dovecroft.game";
    static constexpr const char* AppleID = "6450212817";
    static constexpr const char* GOOGLE_PLAY_URL_FORMAT = "https://play.google.com/store/apps/details?id={0}";
    static constexpr const char* APP_STORE_URL_FORMAT = "https://apps.apple.com/app/id{0}";

    std::string GetPlatformStoreUrl() const override;

    // Injected with the toolkit's configuration; nothing reads it.
    std::shared_ptr<IConfigurationManager> ConfigurationManager;
};
