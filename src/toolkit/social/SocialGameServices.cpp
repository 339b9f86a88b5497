/*
 * Signs the local player in and sends scores and achievement progress to the device's game
 * services. A manager picks a service for the deployment platform, whose setup stores the
 * SocialPlatform that the manager then talks to. A report first turns the game's key into a
 * platform id through the settings, then makes sure that the player is signed in, and last reaches
 * GameServices through that SocialPlatform. The active platform and the plugin's debug flag are
 * shared by the whole process, while the settings and the record of a sign-in attempt belong to
 * one manager.
 */
#include "toolkit/social/SocialGameServices.h"

#include "core/configuration/ConfigurationSettings.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/sdk/SignIn.h"

#include <cmath>
#include <fmt/format.h>

namespace PlimsaTools::SocialGameServices {

namespace {

// The slot is a function-local static, so it is built on first use and does not depend on the
// initialization order of other globals.
std::shared_ptr<SocialPlatform>& ActivePlatform() {
    static std::shared_ptr<SocialPlatform> active;
    return active;
}

// Read when the plugin is activated and copied into the new platform; changing it later leaves
// existing platforms as they are.
bool playGamesDebugLog = false;

} // namespace

SocialPlatform::SocialPlatform(GameServices* services) : services(services) {}

// The reference lets the lazily made default be stored in the shared slot, so later calls return
// the same object. Activating a null platform empties the slot, and the next call here makes a
// fresh default.
std::shared_ptr<SocialPlatform> SocialPlatform::Active() {
    std::shared_ptr<SocialPlatform>& active = ActivePlatform();
    if (!active)
        active = std::make_shared<SocialPlatform>();
    return active;
}

// Replaces the shared slot and nothing else: a service that copied the former pointer into its own
// Active field keeps using that one.
void SocialPlatform::Activate(std::shared_ptr<SocialPlatform> platform) {
    ActivePlatform() = std::move(platform);
}

// An explicitly given service is held by raw pointer and not owned, so it must outlive this
// platform. Without one, the registered service is looked up at each call instead of being cached.
GameServices& SocialPlatform::Services() const {
    return services ? *services : Service<GameServices>();
}

bool SocialPlatform::LocalUserAuthenticated() const {
    return Services().IsSignedIn();
}

// The sign-in result itself is ignored; done receives the signed-in state as it stands when the
// sign-in answers, the same state that LocalUserAuthenticated reads.
void SocialPlatform::AuthenticateLocalUser(Callback<void(bool)> done) {
    Services().SignIn({this, [this, done](SignInResult result) {
                           (void)result;
                           if (done)
                               done(Services().IsSignedIn());
                       }});
}

void SocialPlatform::ShowLeaderboardUI() {
    if (debugLog)
        Log::Info("Game services: leaderboard screen requested");
}

void SocialPlatform::ShowAchievementsUI() {
    if (debugLog)
        Log::Info("Game services: achievements screen requested");
}

// True passed to done means that the score was handed to the game services, not that they
// confirmed it. Without an available service or a signed-in player, nothing is sent and done gets
// false before this method returns.
void SocialPlatform::ReportScore(int64_t score, std::string board, Callback<void(bool)> done) {
    const bool reported = Services().IsAvailable() && Services().IsSignedIn();
    if (reported)
        Services().ReportScore(board, score);
    if (done)
        done(reported);
}

void SocialPlatform::ReportProgress(std::string achievementId, double progress, Callback<void(bool)> done) {
    const bool reported = Services().IsAvailable() && Services().IsSignedIn();
    // Partial progress is not forwarded. For a signed-in player, 40 unlocks nothing and done still
    // gets true, while 100 unlocks the achievement.
    if (reported && progress >= 100)
        Services().UnlockAchievement(achievementId);
    if (done)
        done(reported);
}

namespace PlayGamesPlatform {

void DebugLogEnabled(bool enabled) {
    playGamesDebugLog = enabled;
}

// The debug flag is copied at this moment, so DebugLogEnabled has to be called before.
void Activate() {
    auto platform = std::make_shared<SocialPlatform>();
    platform->debugLog = playGamesDebugLog;
    SocialPlatform::Activate(std::move(platform));
}

} // namespace PlayGamesPlatform

// The order matters: the flag must be set before activation copies it, and Active must be read
// after activation, or this service would keep the previous platform.
void SocialGameServiceAndroid::SetupPlatform() {
    PlayGamesPlatform::DebugLogEnabled(true);
    PlayGamesPlatform::Activate();
    Active = SocialPlatform::Active();
}

void SocialGameServiceiOS::SetupPlatform() {
    Active = SocialPlatform::Active();
}

void SocialGameServiceEditor::SetupPlatform() {
    Active = SocialPlatform::Active();
}

// Looks up the game key first and the deployment platform second, with a separate error message
// for each way to fail. With {"board": {Android: "x"}}, "board" gives "x" on Android; on iOS it
// logs the missing platform and returns nothing. An id stored as an empty string is returned as it
// is.
std::optional<std::string> SocialGameServicesSettings::GetPlatformKey(const std::string& gameKey) const {
    if (_socialGameServicesSettings.empty()) {
        Logger::CustomFormat("SocialGameServicesSettings: No Settings Defined", LogLevel::Error);
        return std::nullopt;
    }
    const TargetPlatformType platform = TargetPlatformHelper::CurrentDeploymentPlatform();
    const auto found = _socialGameServicesSettings.find(gameKey);
    if (found == _socialGameServicesSettings.end()) {
        Logger::CustomFormat("SocialGameServicesSettings: No ID Defined for key: " + gameKey, LogLevel::Error);
        return std::nullopt;
    }
    if (const auto id = found->second.find(platform); id != found->second.end())
        return id->second;
    Logger::CustomFormat("SocialGameServicesSettings: No ID Defined @" + EnumName(platform) + " for key: " + gameKey,
                         LogLevel::Error);
    return std::nullopt;
}

// The app id lives in the same map under a reserved key, so a game key must not use that name, and
// a missing app id logs the same errors.
std::optional<std::string> SocialGameServicesSettings::GetAppId() const {
    return GetPlatformKey(APPID_KEY);
}

SocialGameServicesManager::SocialGameServicesManager(IConfigurationManager* configurationManager,
                                                     std::shared_ptr<SocialGameServiceAbstract> socialGamePlatform) {
    // Without a configuration manager _settings stays null, and reports end at PlatformId until
    // settings are assigned.
    if (configurationManager)
        _settings = configurationManager->GetConfiguration<SocialGameServicesSettings>();
    _socialGamePlatfom = std::move(socialGamePlatform);
    if (!_socialGamePlatfom) {
        // A service passed in by the caller takes precedence over this choice. The default case
        // covers the remaining platforms, so the pointer is set before it is used below.
        switch (TargetPlatformHelper::CurrentDeploymentPlatform()) {
        case TargetPlatformType::iOS: _socialGamePlatfom = std::make_shared<SocialGameServiceiOS>(); break;
        case TargetPlatformType::Android: _socialGamePlatfom = std::make_shared<SocialGameServiceAndroid>(); break;
        default: _socialGamePlatfom = std::make_shared<SocialGameServiceEditor>(); break;
        }
    }
    // Setup fills the service's Active field, which the manager's other methods dereference; it
    // runs for a passed-in service too.
    _socialGamePlatfom->SetupPlatform();
}

std::shared_ptr<SocialGameServicesManager> SocialGameServicesManager::Create() {
    return std::make_shared<SocialGameServicesManager>(nullptr);
}

std::shared_ptr<SocialGameServicesSettings> SocialGameServicesManager::Settings() const {
    return _settings;
}

void SocialGameServicesManager::Settings(std::shared_ptr<SocialGameServicesSettings> value) {
    _settings = std::move(value);
}

// Returns the platform captured during setup, not the current global one. A platform activated
// after this manager was built is therefore not picked up here.
std::shared_ptr<SocialPlatform> SocialGameServicesManager::Active() const {
    return _socialGamePlatfom->Active;
}

void SocialGameServicesManager::TryToAuthenticate(Callback<void(bool)> callback) {
    // Set before the outcome is known, so a background report that arrives while sign-in is
    // pending, or after it failed, does not start another one.
    _triedToSingleAuthenticate = true;
    if (Active()->LocalUserAuthenticated()) {
        if (callback)
            callback(true);
        return;
    }
    Active()->AuthenticateLocalUser({this, [callback](bool success) {
                                         Logger::CustomFormat(success ? "Social Authentication succeeded"
                                                                      : "Social Authentication failed",
                                                              LogLevel::Trace);
                                         if (callback)
                                             callback(success);
                                     }});
}

// Once an attempt has been made and the player is still not signed in, neither branch runs and
// callback is not called. Callers must not rely on an answer.
void SocialGameServicesManager::SingleTryToAuthenticate(Callback<void(bool)> callback) {
    if (Active()->LocalUserAuthenticated()) {
        if (callback)
            callback(true);
    } else if (!_triedToSingleAuthenticate) {
        TryToAuthenticate(std::move(callback));
    }
}

// Goes through TryToAuthenticate and not the single-try variant, so a player who asks for the
// screen can be offered sign-in again after an earlier failure.
void SocialGameServicesManager::ShowLeaderboardUI() {
    TryToAuthenticate({this, [this](bool success) {
                           if (success)
                               Active()->ShowLeaderboardUI();
                       }});
}

void SocialGameServicesManager::ShowAchievementsUI() {
    TryToAuthenticate({this, [this](bool success) {
                           if (success)
                               Active()->ShowAchievementsUI();
                       }});
}

std::optional<std::string> SocialGameServicesManager::PlatformId(const std::string& gameKey) const {
    if (!_settings) {
        Logger::CustomFormat("SocialGameServicesSettings: No Settings Defined", LogLevel::Error);
        return std::nullopt;
    }
    std::optional<std::string> id = _settings->GetPlatformKey(gameKey);
    // An empty id counts as no id, which leaves the report methods one condition to check.
    if (id && id->empty())
        return std::nullopt;
    return id;
}

// boardId is the game's key, not the platform's id. The callback hears nothing when the key has no
// id or sign-in does not succeed; otherwise it gets the platform's answer. The lambdas copy the
// strings because they may run after this method has returned.
void SocialGameServicesManager::ReportScore(float score, std::string boardId, Callback<void(bool)> callback) {
    const std::optional<std::string> platformId = PlatformId(boardId);
    if (!platformId)
        return;
    SingleTryToAuthenticate({this, [this, score, boardId, platformId, callback](bool signedIn) {
                                 if (!signedIn)
                                     return;
                                 // The fraction is cut toward zero: 12.9 is sent as 12 and -12.9
                                 // as -12. The log message below shows the score before the cut.
                                 Active()->ReportScore(static_cast<int64_t>(std::trunc(score)), *platformId,
                                                       {this, [score, boardId, platformId, callback](bool success) {
                                                            Logger::CustomFormat(
                                                                fmt::format("Social.ReportScore for {}/{} of {} {}",
                                                                            boardId, *platformId, score,
                                                                            success ? "succeeded" : "failed"),
                                                                LogLevel::Trace);
                                                            if (callback)
                                                                callback(success);
                                                        }});
                             }});
}

// Follows the same path as ReportScore, with the same cases in which callback stays silent.
// Progress is in percent, and 100 survives the widening to double exactly, so it still meets the
// platform's unlock threshold.
void SocialGameServicesManager::ReportProgress(std::string achievementId, float progress,
                                               Callback<void(bool)> callback) {
    const std::optional<std::string> platformId = PlatformId(achievementId);
    if (!platformId)
        return;
    SingleTryToAuthenticate({this, [this, progress, achievementId, platformId, callback](bool signedIn) {
                                 if (!signedIn)
                                     return;
                                 Active()->ReportProgress(
                                     *platformId, static_cast<double>(progress),
                                     {this, [progress, achievementId, platformId, callback](bool success) {
                                          Logger::CustomFormat(fmt::format("Social.ReportProgress for {}/{} of {} {}",
                                                                           achievementId, *platformId, progress,
                                                                           success ? "succeeded" : "failed"),
                                                               LogLevel::Trace);
                                          if (callback)
                                              callback(success);
                                      }});
                             }});
}

} // namespace PlimsaTools::SocialGameServices
