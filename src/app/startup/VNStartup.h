#pragma once

#include "app/context/ApplicationContext.h"
#include "platform/base/Routine.h"
#include "platform/scene/Component.h"

#include <optional>
#include <string>
#include <vector>

// What runs before the first scene: logging and the UI packages' classes.
namespace EntryPoint {

void BeforeSceneLoad();
// A hook point for scripts.
void AfterSceneLoad();

} // namespace EntryPoint

// The road from launch to the preloader: it chooses the language, checks the installed content, then loads the
// start-up content, keeps the content manifests up to date in the background and loads the preloader scene. It lives
// for the whole process. On a tester's device start-up waits for the tester's start.
class VNStartup : public Component {
public:
    enum class LoadMode { LoadByName = 0, LoadByNameWithoutExtension = 1 };

    void StartLoad();
    // Reads the first packages' descriptions ahead of their use.
    void PreloadPackages();
    void AddFirstPackages();
    // Updates the manifests, trying again every 30 s while that fails. Offline, or without `autoUpdate`, it ends at
    // once and leaves the status as it was.
    Routine UpdateManifests(std::vector<std::string> manifests);
    // In the server's content mode, the manifests and their signatures come through the game server's download path,
    // with this device's id; other files, and all of them without a game server, from the content host.
    void InstallDownloadUrlMapper();
    std::optional<std::string> DownloadUrl(const std::string& file) const;
    // Asks the game server whether this device is a tester's; a yes opens the options panel's gesture. Any other
    // answer, and no answer, leaves the device an ordinary one.
    void IsWhiteReq();
    std::string InitLanguage();
    // Has the assets whose path holds one of `loadKeys` looked up by their bare name, as `loadMode` forms it.
    void SetupCustomLoad();
    std::optional<std::string> LoadByName(const std::string& assetPath) const;
    std::optional<std::string> LoadByNameWithoutExtension(const std::string& assetPath) const;

    // What opening the installed content found: why it could not be opened (empty when it was) and the names of the
    // groups' manifests, which the background update keeps current.
    struct ContentInitialization {
        std::string error;
        std::vector<std::string> manifests;
    };
    ContentInitialization _initializeVersions;
    // On a tester's device, the start that the tester chose at launch, standing in for the start buttons of the
    // options panel; without one, start-up waits.
    std::optional<GameMode> testerStart;

    bool autoUpdate = true;
    std::vector<std::string> loadKeys{"1.Scenes"};
    LoadMode loadMode = LoadMode::LoadByNameWithoutExtension;
    std::vector<std::string> LanguageList{"EN", "ES", "PT", "TR", "KR", "CHS", "JP"};

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    Routine StartupRoutine();
    void OnWhiteListAnswer(int64_t responseCode, const std::string& text);
    void ShowInitializeError();

    bool failed = false;
};
