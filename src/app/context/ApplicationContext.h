#pragma once

#include "platform/base/Color.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "ui/popup/GameState.h"

#include <array>
#include <string>

class ChangeMaskColorSignal;
class ChangeMaskVisibleSignal;
class IGameServerMediatorService;
class ISessionModel;
class ShowPopupData;
class ShowPopupSignal;
struct LoginSettingsModel;

NAMED_ENUM(GameMode, Main = 0, LevelEditor = 1);
// How content manifests are updated at start-up: not at all, from the content host, or with their version files
// fetched through the game server.
NAMED_ENUM(OTAMode, LOCAL = 0, CDN = 1, SERVER = 2);
NAMED_ENUM(ServerName, Dev = 0, DevLan = 1, Prod = 2, Pre = 3);
NAMED_ENUM(ConfigSource, Server = 0, Local = 1);
// State of the background manifest update.
NAMED_ENUM(OperationStatus, Idle = 0, Processing = 1, Success = 2, Failed = 3);

// The process-wide switches of the game: which server, how content is updated, the tester flag, offline play, the
// game mode and state, and how far the manifest update has got. A service, made on first use.
//
// It is also how code that talks through the event bus reaches the game context's popups and mask: the game context
// fills the signals below while it maps its bindings, and until then a request is logged and dropped.
class ApplicationContext {
public:
    ApplicationContext();

    static ApplicationContext& Instance();
    static bool IsLevelEditorMode();
    static bool IsMainMode();

    // Queues a popup of the game context.
    static void ShowPopup(Ref<ShowPopupData> showPopupData);
    // Shows or hides the full-screen mask, then gives it its colour; `normalColor` restores the scene's own colour.
    static void SetMaskVisible(bool show, Color color, bool normalColor);

    // The game server's base address: the entry of Servers that the server name picks.
    std::string ServerUrl() const;
    std::string HeartUrl() const;
    GameState State() const;
    // Stores only a different value.
    void SetState(GameState state);
    bool IsChinese() const;

    // Identifies this run of the process: a short GUID, drawn as the application context is made.
    std::string StartupId;
    GameMode Mode = GameMode::Main;
    OTAMode OtaMode = OTAMode::SERVER;
    // Base addresses by ServerName. They come from the launch options; all empty means offline.
    std::array<std::string, 4> Servers;
    bool IsWhite = false;
    ServerName _serverName = ServerName::Prod;
    int configGroup = -1;
    ConfigSource configSource = ConfigSource::Server;
    bool UseJsonConfig = false;
    bool CheckConnectivity = false;
    bool OfflineGames = true;
    OperationStatus UpdateManifestsStatus = OperationStatus::Idle;

    // Injected by the game context; empty before it has mapped.
    Ref<::ShowPopupSignal> ShowPopupSignal;
    Ref<ISessionModel> SessionModel;
    Ref<::LoginSettingsModel> LoginSettingsModel;
    Ref<IGameServerMediatorService> GameServerMediator;
    Ref<ChangeMaskVisibleSignal> ChangeMaskVisible;
    Ref<::ChangeMaskColorSignal> ChangeMaskColorSignal;

private:
    GameState _state = GameState::Room;
};
