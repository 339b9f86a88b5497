#pragma once

#include "platform/content/ContentFiles.h"
#include "platform/render/OptionsPanel.h"

#include <filesystem>
#include <vector>

#include <map>
#include <string>

// Values of a tester's device that no feature of this build owns (the bundle simulation and the advert adapter's debug
// window), and the log switch, which the options apply to the log's output; the options keep them here so that a
// tester's choice holds for the run.
struct TesterSwitches {
    bool simulationMode = false;
    bool logEnable = true;
    bool adDebug = false;
};

// Turns the log's output on or off for the rest of the run, as the switch "打印日志" does; entries still reach the
// log's observers.
void SetLogEnabled(bool enabled);

// A content bundle of the install, where its file lies and what its manifest says of it.
struct InstalledBundle {
    std::filesystem::path path;
    ContentManifest::Bundle bundle;
};

// The option shared by every container below: the reachability override of the network status.
class OptionsBase : public OptionContainer {
public:
    OptionsBase();
};

// Before the game starts: content source, server, mode, and the start buttons.
class OptionsInit : public OptionsBase {
public:
    OptionsInit();

    void LocalHost();
    void LoadBundle();
    void LoadBundleFromTemp();
    void DataBin2TempDir();
    void StartGame();
    void StartLevelEditor();
    void DeleteBuilds();
    void TestPB();

    // The bundles of the installed content groups, and the data folder's cache that the copy button fills.
    static constexpr const char* tempFolderName = "cache";
    static std::vector<InstalledBundle> InstalledBundles();
    static std::filesystem::path TempFolder();
    // Reads one bundle chosen at random, from its install or from the given folder, and logs how long it took and
    // whether it is whole; true when it is.
    static bool LoadBundleFrom(const std::filesystem::path& folder);
};

// While the preloader scene is loaded.
class OptionsPreloader : public OptionsBase {};

// While the main scene is loaded: player, popups, overlays, the tile level and the home.
class OptionsMain : public OptionsBase {
public:
    OptionsMain();

    void LevelTest();
    void GameVictory();
    void CopyUserId();
    void RemoveBinding();
    void CompleteRoom();
    void TakePhoto();
    // The transparent overlay over the whole screen for three seconds.
    void ShowOverlay();

    static constexpr float overlaySeconds = 3;
};

// After loading has finished: payments, the player's groups and the adverts.
class OptionsAfterLoad : public OptionContainer {
public:
    OptionsAfterLoad();
};

// The test recharge record of `打印`.
void SendTestRecharge();

// Which container belongs to which scene, for the start-up component.
std::map<std::string, Ref<OptionContainer>> MakeSceneOptions();
