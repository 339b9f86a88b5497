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

// The game's ids in the two stores and the hosts of their pages. A deployment's config may name others; these are
// the game's own.
struct StoreUrlSettings {
    std::string packName = "com.dovecroft.game";
    std::string AppleID = "6450212817";
    std::string googlePlayHost = "play.google.com";
    std::string appStoreHost = "apps.apple.com";
};

// The Apple store page on iOS builds, the Google Play page everywhere else, the editor included.
class StoreUrlUtility : public IStoreUrlUtility {
public:
    // The store pages with the app's id in place of "{0}", on the hosts of the settings.
    static std::string GOOGLE_PLAY_URL_FORMAT();
    static std::string APP_STORE_URL_FORMAT();

    // The settings that every store address is made from; the launch sets them from the config.
    static StoreUrlSettings& Settings();

    std::string GetPlatformStoreUrl() const override;

    // Injected with the toolkit's configuration; nothing reads it.
    std::shared_ptr<IConfigurationManager> ConfigurationManager;
};
