// Feeds arbitrary text to the readers of the layouts that bundles carry: tile level layouts, object templates and UI
// packages. The first byte picks the reader. What a reader refuses is refused with an exception that the game catches;
// what it takes is built, lives one frame and is destroyed.

#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/widgets/Packages.h"
#include "tile/M3LevelLayout.h"
#include "ui/framework/UiTemplates.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

void RunFrame() {
    dynamic_cast<VirtualClock&>(Service<Clock>()).Advance(1.0 / 60);
    FrameLoop::RunFrame();
}

void TileLayout(const std::string& text) {
    const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(text, "fuzzed");
    if (!layout)
        return;
    layout->Problems();
    layout->TileCount();
    // What the level editor writes reads back the same.
    const Json written = layout->ToJson();
    const Ref<M3LevelLayout> again = M3LevelLayout::FromJson(written, "fuzzed");
    if (!again || again->ToJson() != written)
        std::abort();
}

// As a template from a bundle is loaded and built; its bases come from the shipped bundles.
void Template(const std::string& text) {
    TemplateAsset asset;
    asset.tree = Json::parse(text, nullptr, false);
    if (asset.tree.is_discarded())
        return;
    try {
        TreeBuilder::Check(asset.tree);
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch)
        // A refused tree is still handed to the builder, which must take it without harm.
    }
    const Handle<SceneObject> made = UiTemplates::Build(asset, nullptr);
    RunFrame();
    if (made)
        made->Destroy();
    RunFrame();
}

void Package(const std::string& text) {
    const Json description = Json::parse(text, nullptr, false);
    if (description.is_discarded())
        return;
    Packages& packages = Service<Packages>();
    packages.AddPackage("Fuzzed", description);
    try {
        if (description.is_object() && description.contains("components") && description.at("components").is_object())
            for (const auto& [name, component] : description.at("components").items()) {
                std::unique_ptr<Container> made = packages.Create("Fuzzed", name);
                RunFrame();
            }
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch)
        // A refused component is the other outcome allowed; a crash or a leak is what the run looks for.
    }
    packages.RemovePackage("Fuzzed");
    RunFrame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ProvideService<Clock>(std::make_unique<VirtualClock>(1768392000));
    if (!Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())) {
        std::fputs("the built content is missing\n", stderr);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: TileLayout(text); break;
    case 1: Template(text); break;
    default: Package(text); break;
    }
    return 0;
}
