/*
 * Holds a JSON object of named values in memory and mirrors it to a file. Load fills it once, on
 * construction; after that the getters read memory alone, while setters and deletions change it
 * and raise the changed flag. Flush writes while that flag is up and lowers it after a successful
 * write. The lookups and assignments by key rely on values staying a JSON object.
 */
#include "platform/content/Settings.h"

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"

#include <fmt/format.h>

Settings::Settings() : Settings(Service<DataFolder>()) {}

Settings::Settings(const DataFolder& folder) : folder(folder) {
    Load();
    // The settings service is made after the application, so it is gone before the application is.
    Service<Application>().quitting.AddListener({Unowned, [] {
                                                     // The listener holds no pointer to this object; it
                                                     // asks for the service when the program quits and
                                                     // does nothing if there is none.
                                                     if (Settings* settings = ExistingService<Settings>())
                                                         settings->Flush();
                                                 }});
}

void Settings::Load() {
    if (!folder.Exists(fileName))
        return;
    const std::optional<std::string> text = folder.Read(fileName);
    if (text) {
        // Without exceptions, text that is not JSON parses to a discarded value, which is no
        // object. Valid JSON of another kind, such as [1, 2], is set aside too.
        Json read = Json::parse(*text, nullptr, false);
        if (read.is_object()) {
            values = std::move(read);
            return;
        }
    }
    // Set aside rather than left to the next flush, which would replace it without a word.
    const char* fault = text ? "was damaged" : "could not be read";
    if (const std::optional<std::string> kept =
            folder.KeepAside(fileName, fmt::format(".damaged-{}", Time::UtcSeconds())))
        Log::Warning(fmt::format("the settings file {}; it was set aside as {}", fault, *kept));
    else
        Log::Warning(fmt::format("the settings file {}; starting from defaults", fault));
}

bool Settings::HasKey(std::string_view key) const {
    return values.contains(key);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values.find(key);
    return found != values.end() && found->is_string() ? found->get<std::string>() : std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto found = values.find(key);
    if (found == values.end() || !found->is_number_integer())
        return fallback;
    const auto value = found->get<int64_t>();
    // The file may hold more than an int can: 3000000000 gives the fallback, not a wrapped number.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    const auto found = values.find(key);
    // A 2 in the file is an integer and gives the fallback; SetFloat stores a double, which is
    // written as 2.0 and reads back.
    return found != values.end() && found->is_number_float() ? found->get<float>() : fallback;
}

void Settings::SetString(std::string_view key, std::string_view value) {
    values[std::string(key)] = value;
    changed = true;
}

void Settings::SetInt(std::string_view key, int value) {
    values[std::string(key)] = value;
    changed = true;
}

void Settings::SetFloat(std::string_view key, float value) {
    values[std::string(key)] = static_cast<double>(value);
    changed = true;
}

void Settings::DeleteKey(std::string_view key) {
    // Erasing a missing key leaves the flag as it was, so it causes no write.
    changed |= values.erase(std::string(key)) > 0;
}

void Settings::DeleteAll() {
    changed |= !values.empty();
    values = Json::object();
}

bool Settings::Flush() {
    if (!changed)
        return true;
    // After a failure the flag stays up, so the next Flush tries again.
    if (!folder.WriteAtomically(fileName, values.dump(1), true))
        return false;
    changed = false;
    return true;
}
