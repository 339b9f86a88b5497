#pragma once

#include "platform/base/NamedEnum.h"

#include <optional>
#include <string>

// How the player signs in.
NAMED_ENUM(KTSessionType, Facebook = 0, Device = 1, Apple = 2, ManualLoginSelection = 3);

// The session kind of the current run.
struct KTLoadingContext {
    static KTSessionType SessionType();
    static void SetSessionType(KTSessionType kind);
};

// The last session kind and the last signed-in user, kept in the settings store.
namespace PreloaderUtils {

inline constexpr const char* PREFS_LAST_USED_SESSION_TYPE = "last_used_session_type";
inline constexpr const char* PREFS_LAST_USER_ID = "last_user_id";

void SaveLastUsedSessionType(std::optional<KTSessionType> sessionType);
std::optional<KTSessionType> LoadLastUsedSessionType();
// Written to storage at once: a run that is killed must not forget whose save file is on the device.
void SaveLastUserId(const std::string& userId);
// When the settings do not name one (lost, damaged, or not a text), the player of the newest save in the data
// folder, which is then stored as the last user; empty when there is no save either.
std::string GetLastUserId();

} // namespace PreloaderUtils
