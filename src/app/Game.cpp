#include "app/Game.h"

#include "app/LaunchOptions.h"
#include "app/WelcomeScene.h"
#include "platform/base/Service.h"
#include "platform/input/Colliders.h"
#include "platform/scene/Scenes.h"

void StartGame(const LaunchOptions& options) {
    Service<WorldPointer>();
    Scenes& scenes = Service<Scenes>();
    scenes.Define(WelcomeScene::name, &WelcomeScene::Build);
    scenes.Load(WelcomeScene::name);
}
