#pragma once

#include "app/inject/HostedCommand.h"
#include "platform/content/ContentDownloads.h"
#include "platform/widgets/Widget.h"

#include <string>

// The preloader's steps, run in sequence once the session kind is chosen. Each reports its share of the loading bar.

namespace Kestrova::Preloader::Commands {

// Holds the preloader on a "try again" window while the device is offline; each press looks again. Not a loading
// step. Runs only when the application context asks for the check.
class CheckConnectivityCommand : public HostedCommand {
public:
    void Execute() override;

private:
    Routine WaitForTheWindow(Handle<Widget> window);
};

} // namespace Kestrova::Preloader::Commands

// Loads nothing and reports itself complete.
class LoadServerGlobalConfigCommand : public Command {
public:
    void Execute() override;
};

// Waits briefly for the manifest update, downloads the groups "Base" and "Room1", then runs the start-up script. A
// failed download asks the player to try again.
class AssetUpdateCommand : public HostedCommand {
public:
    void Execute() override;
    void StartDownload();

private:
    Routine WaitForManifests();
    Routine _Execute();
    Routine AskToRetry();
    void ReportDownloads();
    void FinishWithScripts();

    Ref<ContentDownload> baseDownload;
    Ref<ContentDownload> roomDownload;
};

// Loads all config tables. A table that cannot be put into service holds the sequence with an error on screen.
class ConfigSetupCommand : public Command {
public:
    void Execute() override;

private:
    void ShowLoadError();
};

// Loads a scene in place of the loaded ones, with the main scene's UI packages.
class LoadSceneCommand : public Command {
public:
    explicit LoadSceneCommand(std::string sceneName);
    void Execute() override;

protected:
    virtual void OnSceneLoaded();
    virtual void ReportLoaded() = 0;

private:
    std::string sceneName;
};

class LoadMainSceneCommand : public LoadSceneCommand {
public:
    LoadMainSceneCommand();

protected:
    void OnSceneLoaded() override;
    void ReportLoaded() override;
};

// The level editor's scene with its board. No context binds it; it reports as the main scene's step, which the
// loading bar weighs.
class LoadLevelEditorSceneCommand : public LoadSceneCommand {
public:
    LoadLevelEditorSceneCommand();

protected:
    void OnSceneLoaded() override;
    void ReportLoaded() override;
};
