#include "app/preloader/PreloaderUtils.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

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
    return Service<Settings>().GetString(PREFS_LAST_USER_ID);
}
