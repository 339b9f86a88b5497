#pragma once

#include "core/logs/ZLogger.h"
#include "core/toolkit/JsonUtil.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

#include <string>

// Typed single values in the player's settings store. Writes reach the disk only when flushed: with `commitSaves`,
// by CommitSaves, or when the program quits. An empty key is ignored by writes and read as the default.
namespace PlimsaSaveManager {

// An empty text is not stored.
void SaveString(const std::string& key, const std::string& toSave, bool commitSaves = false);
void SaveInt(const std::string& key, int toSave, bool commitSaves = false);
// Stored as the integer 1 or 0, and read back with the integer Load.
void SaveBool(const std::string& key, bool toSave, bool commitSaves = false);
void SaveFloat(const std::string& key, float toSave, bool commitSaves = false);
void DeleteKey(const std::string& key, bool commitSaves = false);
void CommitSaves();

std::string Load(const std::string& key, const std::string& defaultValue);
std::string Load(const std::string& key, const char* defaultValue);
int Load(const std::string& key, int defaultValue);
float Load(const std::string& key, float defaultValue);

// Stored as its JSON text; nothing is stored when it cannot be written.
template <class T>
void SaveObject(const std::string& key, const T& toSave, bool commitSaves = false) {
    if (key.empty())
        return;
    const std::optional<std::string> text = JsonUtil::Serialize(toSave);
    if (!text || text->empty()) {
        Logger::CustomFormat("SaveManager.Save(object): Failed to serialize object {0}.", LogLevel::Error,
                             {TypeName(typeid(T))});
        return;
    }
    SaveString(key, *text, commitSaves);
}

// The default for an empty key or an empty or missing text; the default of T for a text that does not read as T.
template <class T>
T LoadObject(const std::string& key, T defaultValue) {
    if (key.empty())
        return defaultValue;
    const std::string text = Service<Settings>().GetString(key);
    if (text.empty())
        return defaultValue;
    return JsonUtil::Deserialize<T>(text);
}

} // namespace PlimsaSaveManager
