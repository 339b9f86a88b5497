/*
 * Stores build functions by name and switches from one scene to the next. Load resolves the name
 * first, then clears the old scene, dispatches `unloaded`, builds, and dispatches `loaded`; the
 * first load wraps this in the hooks.
 */
#include "platform/scene/Scenes.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/World.h"

#include <stdexcept>

void Scenes::Define(std::string name, std::function<void()> build) {
    for (Definition& definition : definitions)
        if (definition.name == name) {
            definition.build = std::move(build);
            return;
        }
    definitions.push_back({std::move(name), std::move(build)});
}

bool Scenes::IsDefined(std::string_view name) const {
    return std::any_of(definitions.begin(), definitions.end(), [&](const auto& d) { return d.name == name; });
}

void Scenes::Load(std::string_view name) {
    const auto found =
        std::find_if(definitions.begin(), definitions.end(), [&](const auto& d) { return d.name == name; });
    if (found == definitions.end())
        throw std::invalid_argument(fmt::format("there is no scene named \"{}\"", name));
    // Copied: building may define scenes.
    const std::function<void()> build = found->build;
    // Set after the lookup, so an unknown name does not use up the first load.
    const bool first = !std::exchange(firstLoaded, true);
    if (first)
        for (const Action& hook : std::exchange(beforeFirst, {}))
            Log::Guard(hook);
    if (!current.empty()) {
        Service<World>().ClearScene();
        // `current` is emptied before the dispatch, so listeners see no current scene.
        unloaded.Dispatch(std::exchange(current, {}));
    }
    // Set before the build, which can then ask Current for its own name.
    current = std::string(name);
    Log::Guard(build);
    Log::Info(fmt::format("the scene {} is loaded", current));
    loaded.Dispatch(current);
    if (first)
        for (const Action& hook : std::exchange(afterFirst, {}))
            Log::Guard(hook);
}

void Scenes::BeforeFirstScene(Action hook) {
    beforeFirst.push_back(std::move(hook));
}

void Scenes::AfterFirstScene(Action hook) {
    afterFirst.push_back(std::move(hook));
}
