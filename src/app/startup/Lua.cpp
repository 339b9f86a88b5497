#include "app/startup/Lua.h"

#include "app/content/AssetManager.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace {

struct LuaSlot {
    Handle<Lua> instance;
};

} // namespace

Handle<Lua> Lua::Instance() {
    Handle<Lua>& instance = Service<LuaSlot>().instance;
    if (!instance)
        instance = SceneObject::Create("Lua")->AddComponent<Lua>();
    return instance;
}

void Lua::OnCreated() {
    if (const auto& create = Service<ScriptBridge>().createEnvironment)
        env = create();
    if (env)
        env->AddLoader([this](std::string& module) { return RuntimeLoader(module); });
    GetObject()->KeepAcrossScenes();
}

void Lua::OnStarted() {
    GetObject()->KeepAcrossScenes();
}

void Lua::OnDestroyed() {
    env.reset();
}

void Lua::Setup() {}

void Lua::Hotfix() {
    if (!env) {
        Log::Info("no script bridge is installed; the start-up script does not run");
        return;
    }
    env->DoString("require 'hotfix'", "chunk");
}

std::optional<std::string> Lua::RuntimeLoader(std::string& filepath) {
    std::ranges::replace(filepath, '.', '/');
    std::string path = format;
    path.replace(path.find("{0}"), 3, filepath);
    return AssetManager::LoadMomentSync(path);
}
