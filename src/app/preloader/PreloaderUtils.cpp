#include "app/preloader/PreloaderUtils.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserDataLogic.h"

#include <fmt/format.h>

namespace {

constexpr int noSessionType = -1;

struct CurrentSession {
    KTSessionType kind = KTSessionType::ManualLoginSelection;
};

} // namespace

KTSessionType KTLoadingContext::SessionType() {
    return Service<CurrentSession>().kind;
}

void KTLoadingContext::SetSessionType(KTSessionType kind) {
    Service<CurrentSession>().kind = kind;
}

void PreloaderUtils::SaveLastUsedSessionType(std::optional<KTSessionType> sessionType) {
    Service<Settings>().SetInt(PREFS_LAST_USED_SESSION_TYPE, sessionType ? int(*sessionType) : noSessionType);
}

std::optional<KTSessionType> PreloaderUtils::LoadLastUsedSessionType() {
    const int stored = Service<Settings>().GetInt(PREFS_LAST_USED_SESSION_TYPE, noSessionType);
    if (stored < 0 || stored > int(KTSessionType::ManualLoginSelection))
        return std::nullopt;
    return KTSessionType(stored);
}

void PreloaderUtils::SaveLastUserId(const std::string& userId) {
    Settings& settings = Service<Settings>();
    settings.SetString(PREFS_LAST_USER_ID, userId);
    if (!settings.Flush())
        Log::Error("the last user id could not be written to storage");
}

std::string PreloaderUtils::GetLastUserId() {
    Settings& settings = Service<Settings>();
    const std::string stored = settings.GetString(PREFS_LAST_USER_ID);
    if (!stored.empty())
        return stored;
    // Settings that were lost, damaged or hold the id as another kind of value must not turn the player into a new
    // guest while the save is right there: the save written last is the player's.
    const std::optional<std::string> newest = ZUserDataLogic::NewestLocalUserId();
    if (!newest)
        return stored;
    Log::Warning(fmt::format("the settings do not name the last player{}; continuing with the newest save, of the "
                             "player \"{}\"",
                             settings.HasKey(PREFS_LAST_USER_ID) ? " (what is stored is not a player id)" : "",
                             *newest));
    SaveLastUserId(*newest);
    return *newest;
}
