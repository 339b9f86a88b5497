#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "toolkit/utils/StoreUrlUtility.h"

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
}

// A launch that cannot go ahead: a bad option, a damaged config file, an unwritable data folder. Its text is the
// one line shown to the user; the program then ends with status 2.
class LaunchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the outside services are. All addresses are empty by default, which means offline.
struct ServiceConfig {
    // The game servers that a tester may choose between, by ServerName (Dev, DevLan, Prod, Pre).
    std::array<std::string, 4> servers;
    // The game server in use, over its entry of `servers`.
    std::string server;
    std::string collector;
    std::string content;
    std::string whitelist;
    // Named keys, such as the public key that bundle manifests are signed with.
    Json keys;
    // The game's ids in the app stores and the hosts of their pages, for the must-update popup's link.
    StoreUrlSettings store;
};

// What the command line chose. A device, a server or a designer's workstation would otherwise decide these.
struct LaunchOptions {
    std::filesystem::path dataDir;
    std::filesystem::path configFile;
    std::string server;
    IntVec2 size{1280, 720};
    bool fullscreen = false;
    bool tester = false;
    std::string start = "game";
    // Whether --start was given: a tester's device otherwise waits in the options panel for the tester's choice.
    bool startChosen = false;

    ServiceConfig services;
};

// Adds the game's options to a command line; the driver adds its own beside them.
void AddLaunchOptions(CLI::App& app, LaunchOptions& options);
// After parsing: reads the config file, applies --server, and opens the data folder.
// Throws LaunchError.
void CompleteLaunchOptions(LaunchOptions& options);

// Reads a config file. Throws LaunchError naming the file and what is wrong.
ServiceConfig ReadServiceConfig(const std::filesystem::path& file);
// Opens the data folder, creating it if needed, and makes it the DataFolder service. Throws LaunchError when it cannot
// be written.
void OpenDataDir(const std::filesystem::path& folder);
