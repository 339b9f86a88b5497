#pragma once

#include "platform/base/Json.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class DataFolder;

// The player's small settings: named texts, integers and floats, kept in one file in the data folder that only the
// owner can read. A service. Changes are kept in memory until Flush, which the program also calls when it quits.
//
// A file that cannot be read, or not as settings, is set aside under another name, logged, and the game starts from
// defaults. Settings set aside before are never replaced.
class Settings {
public:
    static constexpr std::string_view fileName = "settings.json";

    Settings();
    explicit Settings(const DataFolder& folder);

    bool HasKey(std::string_view key) const;
    // A key that holds another kind of value reads as the fallback, as if missing.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file if anything changed since the last flush; false when that failed.
    bool Flush();

private:
    void Load();

    const DataFolder& folder;
    Json values = Json::object();
    bool changed = false;
};
