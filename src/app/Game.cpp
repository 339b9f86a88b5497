#include "app/Game.h"

#include "app/LaunchOptions.h"
#include "app/WelcomeScene.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Colliders.h"
#include "platform/scene/Scenes.h"

namespace {

// The config's name for the key that content manifests are signed with.
constexpr const char* contentKeyName = "contentPublicKey";

void OpenContent(const ServiceConfig& services) {
    if (!Service<ContentLibrary>().OpenForGame())
        Log::Error("the game's content was not found beside the program");
    const std::string key = services.keys.value(contentKeyName, std::string());
    Service<ContentDownloads>().Configure(services.content, key);
}

} // namespace

void StartGame(const LaunchOptions& options) {
    OpenContent(options.services);
    Service<WorldPointer>();
    Scenes& scenes = Service<Scenes>();
    scenes.Define(WelcomeScene::name, &WelcomeScene::Build);
    scenes.Load(WelcomeScene::name);
}
