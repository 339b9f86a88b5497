// Feeds arbitrary text to the readers of the configuration: the config file given at launch, the player's settings
// file, the deployment configuration that the content carries and the settings that the server may send. The first
// byte picks the reader. The launch refuses a bad config file with its own error, the settings set a bad file aside and
// go on, and what the others read writes and reads back the same.

#include "app/LaunchOptions.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/configuration/RemoteConfig.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        // Files are synced before they replace others: a folder in memory keeps that quick.
        const std::filesystem::path memory = "/dev/shm";
        auto path = (std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path()) /
                    ("config-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void LaunchConfig(const std::string& text) {
    const std::filesystem::path file = Folder() / "config.json";
    Write(file, text);
    try {
        ReadServiceConfig(file);
    } catch (const LaunchError&) { // NOLINT(bugprone-empty-catch)
        // A clean refusal is what a bad file may get; an error of any other kind stops the run.
    }
}

void PlayerSettings(const std::string& text) {
    std::filesystem::remove_all(Folder() / "data");
    std::filesystem::create_directories(Folder() / "data");
    Write(Folder() / "data" / std::string(Settings::fileName), text);
    const DataFolder::Opened opened = DataFolder::Open(Folder() / "data");
    if (!opened.folder)
        std::abort();
    const DataFolder& folder = *opened.folder;
    Settings settings(folder);
    for (const std::string_view key : {"settings.lang", "last_user_id", "udid", "UserSetLanguage", ""}) {
        settings.GetString(key);
        settings.GetInt(key);
        settings.GetFloat(key);
    }
    settings.SetString("last_user_id", "fuzzed");
    if (!settings.Flush())
        std::abort();
    // What was flushed reads back.
    if (Settings(folder).GetString("last_user_id") != "fuzzed")
        std::abort();
    // Each settings store listens for the quit; the next input starts afresh.
    ResetServices();
}

void Deployment(const std::string& text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return;
    try {
        const std::shared_ptr<ConfigurationRoot> root = ConfigurationRoot::Load(json);
        if (root->master)
            ConfigurationSettingsObject::Merge(root->master, root->current);
    } catch (const Json::exception&) { // NOLINT(bugprone-empty-catch)
        // A clean refusal is what a bad document may get; an error of any other kind stops the run.
    }
    // Every root read is kept for the run; the next input starts afresh.
    ResetServices();
}

void ServerSettings(const std::string& text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return;
    RemoteConfig record;
    try {
        record = json.get<RemoteConfig>();
    } catch (const Json::exception&) {
        return;
    }
    const Json written = record;
    if (Json(written.get<RemoteConfig>()) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: LaunchConfig(text); break;
    case 1: PlayerSettings(text); break;
    case 2: Deployment(text); break;
    default: ServerSettings(text); break;
    }
    return 0;
}
