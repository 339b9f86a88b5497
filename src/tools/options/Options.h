#pragma once

#include "platform/render/OptionsPanel.h"

#include <map>
#include <string>

// Values of a tester's device that no feature of this build owns (the content host's base address, the bundle
// simulation, the engine log switch, the BI event state and the advert adapter's debug window); the options keep
// them here so that a tester's choice holds for the run.
struct TesterSwitches {
    std::string downloadUrl;
    bool simulationMode = false;
    bool logEnable = true;
    int biEventState = 0;
    bool adDebug = false;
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
