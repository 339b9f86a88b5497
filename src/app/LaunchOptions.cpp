/*
 * Builds the launch options from the command line and an optional JSON config file.
 * AddLaunchOptions binds the options to the caller's struct, which must outlive the parsing;
 * CompleteLaunchOptions runs after the parsing, because it needs the config path and the data
 * folder given there. Bad values on the command line are reported through the parser, while config
 * and data folder failures are thrown as LaunchError. Values absent from the config keep the
 * defaults of their structs.
 */
#include "app/LaunchOptions.h"

#include "app/context/ApplicationContext.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/DataFolder.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

// Both limits are inclusive and hold for each side on its own: 320x7680 passes, 319x720 does not.
constexpr int smallestSide = 320;
constexpr int largestSide = 7680;

std::string Readable(const std::filesystem::path& path) {
    return path.string();
}

// An http or https address without spaces or control characters, which would change what the request names.
bool IsWebAddress(const std::string& address) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // refused as control characters.
    const bool plain = std::ranges::none_of(address, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte == 0x7f;
    });
    return plain && (address.starts_with("http://") || address.starts_with("https://"));
}

// The config's name for the key that content manifests are signed with: an Ed25519 public key in hexadecimal.
constexpr const char* contentKeyName = "contentPublicKey";
constexpr size_t publicKeyDigits = 64;

// Checks the form only: the right length, and text that FromHex can decode.
bool IsPublicKey(const std::string& text) {
    return text.size() == publicKeyDigits && ContentFiles::FromHex(text).has_value();
}

// An empty text is accepted and means no address; only a text with content has to be a web
// address.
std::string ReadAddress(const std::filesystem::path& file, const Json& value, const std::string& name) {
    if (!value.is_string())
        throw LaunchError(fmt::format("the config file {}: \"{}\" must be a text", Readable(file), name));
    std::string address = value.get<std::string>();
    if (!address.empty() && !IsWebAddress(address))
        throw LaunchError(
            fmt::format("the config file {}: \"{}\" is not an http or https address", Readable(file), name));
    return address;
}

// A host name, or an id in a store: letters, digits, dots, hyphens and underscores, so that it stays one part of
// the address it is put into.
bool IsAddressPart(const std::string& text) {
    // The parameter is unsigned char because isalnum is undefined for negative values. A slash or
    // a colon fails, so "host:80" is refused.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == '_';
    });
}

StoreUrlSettings ReadStoreSettings(const Json& document, const std::filesystem::path& file) {
    StoreUrlSettings store;
    if (!document.contains("store"))
        return store;
    const Json& given = document.at("store");
    if (!given.is_object())
        throw LaunchError(fmt::format("the config file {}: \"store\" must be an object", Readable(file)));
    // Pairs each config name with the member it fills, so one loop checks and stores them all. An
    // absent name leaves its member at the default.
    const std::pair<const char*, std::string*> fields[] = {{"packName", &store.packName},
                                                           {"appleId", &store.AppleID},
                                                           {"googlePlayHost", &store.googlePlayHost},
                                                           {"appStoreHost", &store.appStoreHost}};
    for (const auto& [name, field] : fields) {
        if (!given.contains(name))
            continue;
        const Json& value = given.at(name);
        // The type is tested first, since get on anything but a text would throw a Json exception
        // instead of a LaunchError. An empty text is refused here, unlike for the addresses.
        if (!value.is_string() || !IsAddressPart(value.get<std::string>()))
            throw LaunchError(
                fmt::format("the config file {}: \"store.{}\" must be a host name or an id", Readable(file), name));
        *field = value.get<std::string>();
    }
    return store;
}

IntVec2 ParseSize(const std::string& text) {
    int width = 0;
    int height = 0;
    char separator = 0;
    char rest = 0;
    // Exactly three conversions must succeed. "1280x720" gives 1280, x and 720; "1280x" stops at
    // two, and "1280x720p" reaches four because the last %c catches the trailing character.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 ||
        (separator != 'x' && separator != 'X'))
        throw CLI::ValidationError("--size", fmt::format("\"{}\" is not WIDTHxHEIGHT", text));
    if (width < smallestSide || height < smallestSide || width > largestSide || height > largestSide)
        throw CLI::ValidationError("--size",
                                   fmt::format("each side must be from {} to {} pixels", smallestSide, largestSide));
    return {width, height};
}

} // namespace

void AddLaunchOptions(CLI::App& app, LaunchOptions& options) {
    // Set before the option is added, because capture_default_str records the value the field
    // holds at that moment for the help text.
    options.dataDir = DataFolder::DefaultRoot();
    app.add_option("--data-dir", options.dataDir, "Folder for saves and settings")->capture_default_str();
    app.add_option("--config", options.configFile, "JSON file with service addresses and keys");
    app.add_option("--server", options.server, "Game server address (http or https)")
        ->check([](const std::string& text) {
            // The parser takes an empty result as valid and any other text as the error message.
            return IsWebAddress(text) ? std::string() : fmt::format("\"{}\" is not an http or https address", text);
        });
    // default_str only fills in the help text and does not run the function, so without --size the
    // struct's own size stays.
    app.add_option_function<std::string>(
           "--size", [&options](const std::string& text) { options.size = ParseSize(text); }, "Window size, WxH")
        ->default_str("1280x720");
    app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    app.add_flag("--tester", options.tester, "Treat this device as white-listed");
    // The each callback runs only for a value that was really given, so startChosen tells an
    // explicit "--start game" from the same value left as the default.
    app.add_option("--start", options.start, "Where to begin")
        ->check(CLI::IsMember({"game", "classic", "tile-editor", "classic-editor"}))
        ->each([&options](const std::string&) { options.startChosen = true; })
        ->capture_default_str();
}

ServiceConfig ReadServiceConfig(const std::filesystem::path& file) {
    std::error_code failure;
    // Opening a folder as a stream succeeds on some platforms and would then look like a damaged
    // file. If the query itself fails it answers false, and the opening below reports the problem.
    if (std::filesystem::is_directory(file, failure))
        throw LaunchError(fmt::format("cannot read the config file {}: it is a folder", Readable(file)));
    std::ifstream stream(file);
    if (!stream)
        throw LaunchError(fmt::format("cannot read the config file {}", Readable(file)));
    Json document;
    // Json::exception derives from std::exception, so its handler has to come first to tell
    // damaged content from a failed read.
    try {
        document = Json::parse(stream);
    } catch (const Json::exception& error) {
        // A syntax error, or a number too large for any type.
        throw LaunchError(fmt::format("the config file {} is damaged: {}", Readable(file), error.what()));
    } catch (const std::exception& error) {
        throw LaunchError(fmt::format("cannot read the config file {}: {}", Readable(file), error.what()));
    }
    // Needed before the lookups: contains answers false on an array or a number, which would then
    // pass as an empty config.
    if (!document.is_object())
        throw LaunchError(fmt::format("the config file {} must hold a JSON object", Readable(file)));
    ServiceConfig config;
    const std::pair<const char*, std::string*> addresses[] = {{"server", &config.server},
                                                              {"collector", &config.collector},
                                                              {"content", &config.content},
                                                              {"whitelist", &config.whitelist}};
    for (const auto& [name, field] : addresses)
        if (document.contains(name))
            *field = ReadAddress(file, document.at(name), name);
    if (document.contains("servers")) {
        const Json& servers = document.at("servers");
        if (!servers.is_object())
            throw LaunchError(
                fmt::format("the config file {}: \"servers\" must map server names to addresses", Readable(file)));
        for (const auto& [name, value] : servers.items()) {
            const std::optional<ServerName> server = ParseEnum<ServerName>(name);
            if (!server)
                throw LaunchError(fmt::format("the config file {}: \"servers\" names no server \"{}\" (Dev, DevLan, "
                                              "Prod or Pre)",
                                              Readable(file), name));
            // The parsed enum value is the index into servers, the same indexing StartGame uses to
            // pick the server in use.
            config.servers.at(static_cast<size_t>(*server)) = ReadAddress(file, value, "servers." + name);
        }
    }
    if (document.contains("keys")) {
        const Json& keys = document.at("keys");
        // is_object is tested first so that a list of texts does not pass. All values must be
        // texts because reading one later with a text default throws on any other type.
        const bool allText =
            keys.is_object() && std::all_of(keys.begin(), keys.end(), [](const Json& key) { return key.is_string(); });
        if (!allText)
            throw LaunchError(fmt::format("the config file {}: \"keys\" must map names to texts", Readable(file)));
        config.keys = keys;
        const std::string contentKey = keys.value(contentKeyName, std::string());
        if (!contentKey.empty() && !IsPublicKey(contentKey))
            throw LaunchError(fmt::format("the config file {}: \"{}\" is not a public key of {} hexadecimal digits",
                                          Readable(file), contentKeyName, publicKeyDigits));
    } else {
        // An empty object and not null, because value() throws on null and the keys are read that
        // way at the start of the game.
        config.keys = Json::object();
    }
    config.store = ReadStoreSettings(document, file);
    return config;
}

void OpenDataDir(const std::filesystem::path& folder) {
    if (std::string error = DataFolder::OpenAsService(folder); !error.empty())
        throw LaunchError(error);
}

// The --server option wins over the config's "server". The data folder is opened last, so a bad
// config file ends the launch before the folder is touched.
void CompleteLaunchOptions(LaunchOptions& options) {
    if (!options.configFile.empty())
        options.services = ReadServiceConfig(options.configFile);
    else
        options.services.keys = Json::object();
    if (!options.server.empty())
        options.services.server = options.server;
    OpenDataDir(options.dataDir);
}
