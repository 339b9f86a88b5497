#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Named scenes, one at a time. A service. Loading one destroys every root object not kept across scenes, then builds
// the new scene. The first load also runs the hooks before and after the first scene, once each.
class Scenes : public Object {
public:
    // Names how to build a scene. A later definition replaces an earlier one.
    void Define(std::string name, std::function<void()> build);
    bool IsDefined(std::string_view name) const;

    // Unloads the current scene and builds this one, at once. Throws std::invalid_argument for an unknown name,
    // leaving the current scene as it was.
    void Load(std::string_view name);
    // Empty before the first load.
    const std::string& Current() const { return current; }

    // Hooks that run once: before the first scene is built, and just after it.
    void BeforeFirstScene(Action hook);
    void AfterFirstScene(Action hook);

    // With the scene's name: `unloaded` after its objects are gone, `loaded` once the new one is built.
    Signal<std::string> unloaded;
    Signal<std::string> loaded;

private:
    struct Definition {
        std::string name;
        std::function<void()> build;
    };

    std::vector<Definition> definitions;
    std::vector<Action> beforeFirst;
    std::vector<Action> afterFirst;
    std::string current;
    bool firstLoaded = false;
};
