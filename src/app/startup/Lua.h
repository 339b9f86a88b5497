#pragma once

#include "platform/scene/Component.h"
#include "platform/script/ScriptEnvironment.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// Where scripts are read from when the content runs in simulation mode, as authored rather than bundled; empty for the
// bundles. A service, read when the Lua component is made.
struct ScriptSimulation {
    std::filesystem::path folder;
};

// Owns the script environment, finds script modules in the content and runs the start-up script once the base
// content is current. A singleton on an object of its own that survives scene loads.
//
// A module from a downloaded group runs only while that group still matches the manifest that the content host
// signed; the installed groups came with the game and run as they are.
class Lua : public Component {
public:
    static Handle<Lua> Instance();

    // A hook point, called before the preloader loads.
    void Setup();
    // Runs "require 'hotfix'". A script error is logged with its traceback and the game goes on.
    void Hotfix();
    // "a.b.c" becomes "a/b/c" in `filepath`; the bytes of "Assets/Luas/a/b/c.lua.txt", or nothing.
    std::optional<std::string> RuntimeLoader(std::string& filepath);
    // The same module read from the content sources in the ScriptSimulation folder instead of the bundles.
    std::optional<std::string> SimulationLoader(std::string& filepath);

    static inline const std::string format = "Assets/Luas/{0}.lua.txt";

    std::unique_ptr<script::Environment> env;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    // The asset path of a module, with dots turned into folders in `filepath`.
    std::string AssetPath(std::string& filepath);
};
