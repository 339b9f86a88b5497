#pragma once

#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <string>
#include <string_view>

// Keeps plain records in the settings store as compact JSON text. The store's file is readable by its owner only,
// and nothing stored through here is ever written to the log: some of it is sign-in data.
class PrefsExt {
public:
    // Stores `obj` under `key` and returns the text; with `save` the store is written at once. Nothing is stored
    // for a missing object, and the result is then empty, as it is after a failure.
    template <class T>
    static std::string SetObjectViaJsonUtility(std::string_view key, const T* obj, bool save) {
        if (!obj)
            return {};
        try {
            const std::string text = Json(*obj).dump();
            Service<Settings>().SetString(key, text);
            if (save)
                Service<Settings>().Flush();
            return text;
        } catch (const std::exception& error) {
            LogFailure(error, key);
            return {};
        }
    }

    // The record stored under `key`; nothing when the key is missing or empty, or its text is not such a record.
    template <class T>
    static std::optional<T> GetObjectViaJsonUtility(std::string_view key) {
        if (key.empty() || !Service<Settings>().HasKey(key))
            return std::nullopt;
        const std::string text = Service<Settings>().GetString(key);
        if (text.empty())
            return std::nullopt;
        try {
            const Json json = Json::parse(text);
            if (json.is_null())
                return std::nullopt;
            return json.get<T>();
        } catch (const std::exception& error) {
            LogFailure(error, key);
            return std::nullopt;
        }
    }

private:
    // Logs what kind of failure it was and the key, never the text that failed.
    static void LogFailure(const std::exception& error, std::string_view key);
};
