#include "app/Game.h"

#include "app/context/LaunchIntent.h"

#include "analytics/SorvellBI.h"
#include "app/LaunchOptions.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/ApplicationLifecycle.h"
#include "app/inject/GameContexts.h"
#include "app/preloader/PreloaderUIView.h"
#include "app/runtime/ZGameRuntime.h"
#include "app/startup/VNStartup.h"
#include "core/ZEventManager.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "ui/framework/UiTemplates.h"

#include <optional>

namespace {

// The config's name for the key that content manifests are signed with.
constexpr const char* contentKeyName = "contentPublicKey";
// The config's name for the BI collector's key.
constexpr const char* collectorKeyName = "collectorKey";
constexpr const char* startupSceneName = "startup";
constexpr const char* preloaderSceneName = "preloader_scene";
constexpr const char* mainSceneName = "main_scene";
// The main scene's interface: both dialog stacks, the popup manager, the overlays and the wait spinner.
constexpr const char* mainInterfaceTemplate = "scenes/Main_UI";
constexpr float viewHalfHeight = 3.6f;
const Color cream = Color::FromBytes(0xf7, 0xef, 0xdc);

struct StartupSettings {
    VNStartup::ContentInitialization content;
    // The start chosen at launch; without one a tester's device waits for the tester.
    std::optional<GameMode> testerStart;
};

void OpenContent(const ServiceConfig& services) {
    ContentLibrary& library = Service<ContentLibrary>();
    VNStartup::ContentInitialization& found = Service<StartupSettings>().content;
    if (!library.OpenForGame())
        found.error = "the game's content was not found beside the program";
    for (const ContentLibrary::Group& group : library.Groups())
        found.manifests.push_back(group.name);
    const std::string key = services.keys.value(contentKeyName, std::string());
    Service<ContentDownloads>().Configure(services.content, key);
}

void AddCamera() {
    const Handle<SceneObject> eye = SceneObject::Create("Camera");
    eye->localPosition = {0, 0, -10};
    const Handle<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographicSize = viewHalfHeight;
    camera->clearColor = cream;
}

void BuildStartupScene() {
    AddCamera();
    const Handle<SceneObject> object = SceneObject::Create("VNStartup");
    // The settings go in before the component first runs.
    object->SetActive(false);
    const Handle<VNStartup> startup = object->AddComponent<VNStartup>();
    startup->_initializeVersions = Service<StartupSettings>().content;
    startup->testerStart = Service<StartupSettings>().testerStart;
    object->SetActive(true);
}

void BuildPreloaderScene() {
    AddCamera();
    const Handle<SceneObject> bootstrap = SceneObject::Create("KTPreloaderBootstrap");
    bootstrap->AddComponent<KTPreloaderBootstrap>();
    const Handle<SceneObject> screen = SceneObject::Create("LoginMain", bootstrap.Get());
    screen->AddComponent<PreloaderUIView>()->Build();
}

void BuildMainScene() {
    SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
    AddCamera();
    if (!UiTemplates::Instantiate(mainInterfaceTemplate))
        Log::Error(std::string("The main scene has no interface: ") + mainInterfaceTemplate);
    SceneObject::Create("ApplicationLifecycleView")->AddComponent<ApplicationLifecycleView>();
    SceneObject::Create("ZGameRuntime")->AddComponent<ZGameRuntime>();
    SceneObject::Create("KTGameRoot")->AddComponent<KTGameRoot>();
}

} // namespace

void StartGame(const LaunchOptions& options) {
    OpenContent(options.services);
    ApplicationContext& context = Service<ApplicationContext>();
    // A tester's device is told so at launch rather than by the white-list answer.
    context.IsWhite = options.tester;
    Service<LaunchIntent>().classicStart = options.start == "classic";
    // The tile editor has a mode of its own; the classic editor needs the game's classic logics, so it runs in the
    // main mode and opens once loading has finished.
    if (options.startChosen)
        Service<StartupSettings>().testerStart =
            options.start == "tile-editor" ? GameMode::LevelEditor : GameMode::Main;
    Service<LaunchIntent>().classicEditorStart = options.start == "classic-editor";
    context.Servers = options.services.servers;
    // The one address given on its own is that of the server in use.
    if (!options.services.server.empty())
        context.Servers.at(static_cast<size_t>(context._serverName)) = options.services.server;
    SorvellBI::Configure(options.services.collector, options.services.keys.value(collectorKeyName, std::string()));
    StoreUrlUtility::Settings() = options.services.store;
    Service<WorldPointer>();
    Scenes& scenes = Service<Scenes>();
    scenes.BeforeFirstScene({Unowned, &EntryPoint::BeforeSceneLoad});
    scenes.AfterFirstScene({Unowned, &EntryPoint::AfterSceneLoad});
    scenes.Define(startupSceneName, &BuildStartupScene);
    scenes.Define(preloaderSceneName, &BuildPreloaderScene);
    scenes.Define(mainSceneName, &BuildMainScene);
    scenes.Load(startupSceneName);
}
