/*
 * Creates the script environment on first use and feeds it module text through one loader, chosen
 * at creation: bundles or a source folder. `Hotfix` starts the scripts, and their `require` calls
 * come back into that loader.
 */
#include "app/startup/Lua.h"

#include "app/content/AssetManager.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

struct LuaSlot {
    Handle<Lua> instance;
};

} // namespace

Handle<Lua> Lua::Instance() {
    Handle<Lua>& instance = Service<LuaSlot>().instance;
    // The handle is also empty once the component has been destroyed, so a later call makes a
    // fresh one.
    if (!instance)
        instance = SceneObject::Create("Lua")->AddComponent<Lua>();
    return instance;
}

void Lua::OnCreated() {
    env = std::make_unique<script::Environment>();
    if (Service<ScriptSimulation>().folder.empty())
        env->AddLoader([this](std::string& module) { return RuntimeLoader(module); });
    else
        env->AddLoader([this](std::string& module) { return SimulationLoader(module); });
    GetObject()->KeepAcrossScenes();
}

void Lua::OnStarted() {
    GetObject()->KeepAcrossScenes();
}

void Lua::OnDestroyed() {
    // `Hotfix` tests for this null, so calling it after the component's end does nothing.
    env.reset();
}

void Lua::Setup() {}

void Lua::Hotfix() {
    if (!env)
        return;
    try {
        env->DoString("require 'hotfix'", "chunk");
    } catch (const script::ScriptError& error) {
        Log::Error(fmt::format("the start-up script failed: {}", error.what()));
    }
}

std::string Lua::AssetPath(std::string& filepath) {
    std::ranges::replace(filepath, '.', '/');
    // Works on a copy, since `format` is shared by every look-up. The 3 is the length of "{0}":
    // "ui.main" gives "Assets/Luas/ui/main.lua.txt".
    std::string path = format;
    path.replace(path.find("{0}"), 3, filepath);
    return path;
}

std::optional<std::string> Lua::RuntimeLoader(std::string& filepath) {
    const std::string path = AssetPath(filepath);
    const ContentLibrary::Group* group = Service<ContentLibrary>().GroupOf(AssetManager::BundleAddress(path));
    // The check comes before the text is read, so a script that fails it never reaches the
    // environment. A path that belongs to no group skips the check and goes on to the existence
    // test below.
    if (group && group->downloaded && !Service<ContentDownloads>().VerifyStored(group->name)) {
        Log::Error(
            fmt::format("{} comes from a download of {} that does not match its signed manifest; it does not run", path,
                        group->name));
        return std::nullopt;
    }
    const std::string address = AssetManager::BundleAddress(path);
    if (!Service<Assets>().Exists(typeid(TextAsset), address)) {
        Log::Error(path + " not found");
        return std::nullopt;
    }
    const Ref<TextAsset> text = AssetManager::Instance()->LoadMomentSync<TextAsset>(address, false);
    return text ? std::optional(text->text) : std::nullopt;
}

std::optional<std::string> Lua::SimulationLoader(std::string& filepath) {
    // Binary mode keeps the bytes as they are on disk. A missing file gives nothing, without a log
    // line; an empty file gives an empty string.
    std::ifstream file(Service<ScriptSimulation>().folder / AssetPath(filepath), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
