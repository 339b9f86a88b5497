#pragma once

#include "core/configuration/Configurable.h"
#include "core/toolkit/WWWUtil.h"
#include "platform/base/Callback.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GameServices;
class IConfigurationManager;

namespace PlimsaTools::SocialGameServices {

// The engine's social platform: the local player, scores, achievements and their screens, over the device's game
// services (the sdk GameServices service unless another is given).
class SocialPlatform : public Object {
public:
    explicit SocialPlatform(GameServices* services = nullptr);

    // The platform that the engine talks to now; the device's default until a plugin is activated.
    static std::shared_ptr<SocialPlatform> Active();
    static void Activate(std::shared_ptr<SocialPlatform> platform);

    virtual bool LocalUserAuthenticated() const;
    virtual void AuthenticateLocalUser(Callback<void(bool)> done);
    // The device's game services draw no screens of their own here, so both only log that they were asked.
    virtual void ShowLeaderboardUI();
    virtual void ShowAchievementsUI();
    virtual void ReportScore(int64_t score, std::string board, Callback<void(bool)> done);
    // Progress in percent; 100 or more unlocks the achievement.
    virtual void ReportProgress(std::string achievementId, double progress, Callback<void(bool)> done);

    bool debugLog = false;

private:
    GameServices& Services() const;

    GameServices* services;
};

// The Android game-services plugin.
namespace PlayGamesPlatform {
void DebugLogEnabled(bool enabled);
// Makes the plugin the engine's social platform.
void Activate();
} // namespace PlayGamesPlatform

class SocialGameServiceAbstract : public Object {
public:
    virtual void SetupPlatform() = 0;

    std::shared_ptr<SocialPlatform> Active;
};

class SocialGameServiceAndroid : public SocialGameServiceAbstract {
public:
    void SetupPlatform() override;
};

class SocialGameServiceiOS : public SocialGameServiceAbstract {
public:
    void SetupPlatform() override;
};

class SocialGameServiceEditor : public SocialGameServiceAbstract {
public:
    void SetupPlatform() override;
};

// The platform ids of the game's leaderboard and achievement keys, per platform; a deployment record.
class SocialGameServicesSettings : public IConfigurable {
public:
    static constexpr const char* APPID_KEY = "appId";

    virtual std::optional<std::string> GetPlatformKey(const std::string& gameKey) const;
    std::optional<std::string> GetAppId() const;

    std::map<std::string, std::map<TargetPlatformType, std::string>> _socialGameServicesSettings;
};

class ISocialGamePlatform {
public:
    virtual ~ISocialGamePlatform() = default;
    virtual std::shared_ptr<SocialGameServicesSettings> Settings() const = 0;
    virtual void Settings(std::shared_ptr<SocialGameServicesSettings> value) = 0;
    virtual void TryToAuthenticate(Callback<void(bool)> callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ReportScore(float score, std::string boardId, Callback<void(bool)> callback) = 0;
    virtual void ReportProgress(std::string achievementId, float progress, Callback<void(bool)> callback) = 0;
};

class ISocialGameServicesManager {
public:
    virtual ~ISocialGameServicesManager() = default;
    virtual std::shared_ptr<SocialPlatform> Active() const = 0;
};

// Signs the player in on demand (once only for background reports) and reports scores and achievement progress
// under the platform ids of the game's keys.
class SocialGameServicesManager : public Object, public ISocialGamePlatform, public ISocialGameServicesManager {
public:
    explicit SocialGameServicesManager(IConfigurationManager* configurationManager,
                                       std::shared_ptr<SocialGameServiceAbstract> socialGamePlatform = nullptr);
    // For scripts: without a configuration manager there are no settings.
    static std::shared_ptr<SocialGameServicesManager> Create();

    std::shared_ptr<SocialGameServicesSettings> Settings() const override;
    void Settings(std::shared_ptr<SocialGameServicesSettings> value) override;
    void TryToAuthenticate(Callback<void(bool)> callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void ReportScore(float score, std::string boardId, Callback<void(bool)> callback) override;
    void ReportProgress(std::string achievementId, float progress, Callback<void(bool)> callback) override;
    std::shared_ptr<SocialPlatform> Active() const override;

private:
    void SingleTryToAuthenticate(Callback<void(bool)> callback);
    std::optional<std::string> PlatformId(const std::string& gameKey) const;

    std::shared_ptr<SocialGameServicesSettings> _settings;
    std::shared_ptr<SocialGameServiceAbstract> _socialGamePlatfom;
    bool _triedToSingleAuthenticate = false;
};

} // namespace PlimsaTools::SocialGameServices
