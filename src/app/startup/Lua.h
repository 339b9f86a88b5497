#pragma once

#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A script environment of the scripting bridge: what the game asks of it.
class ScriptEnvironment {
public:
    // Finds a module's bytes by name; the name may be rewritten.
    using Loader = std::function<std::optional<std::string>(std::string& module)>;

    virtual ~ScriptEnvironment() = default;
    virtual void AddLoader(Loader loader) = 0;
    // Throws on a script error.
    virtual void DoString(const std::string& chunk, const std::string& chunkName) = 0;
};

// Where the scripting bridge plugs in. Without a bridge no environment is made and scripts do not run. A service.
struct ScriptBridge {
    std::function<std::unique_ptr<ScriptEnvironment>()> createEnvironment;
};

// Owns the script environment, finds script modules in the content and runs the start-up script once the base
// content is current. A singleton on an object of its own that survives scene loads.
class Lua : public Component {
public:
    static Handle<Lua> Instance();

    // A hook point, called before the preloader loads.
    void Setup();
    // Runs "require 'hotfix'". Without a bridge it says so and returns. Throws what the script throws.
    void Hotfix();
    // "a.b.c" becomes "a/b/c" in `filepath`; the bytes of "Assets/Luas/a/b/c.lua.txt", or nothing.
    std::optional<std::string> RuntimeLoader(std::string& filepath);

    static inline const std::string format = "Assets/Luas/{0}.lua.txt";

    std::unique_ptr<ScriptEnvironment> env;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;
};
