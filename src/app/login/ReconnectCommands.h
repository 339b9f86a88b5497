#pragma once

#include "app/preloader/PreloaderUtils.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/inject/Command.h"

#include <optional>

class IDelayedDispatcher;
class IKTFacebookService;
struct LoginContext;

namespace proto {
struct BaseServerResponse;
}

// The sign-in settings of the game context. Nothing fills them yet.
struct LoginSettingsModel {
    Signal<> LoginSettingsReadySignal;
    bool IsInitialized = false;
};

// How to come back from the preloader: the session kind it will use without asking (none: ask), and whether to
// sign out of the social network first.
struct LogoutToPreloaderData {
    std::optional<KTSessionType> SessionType;
    bool LogOutFacebook = false;
};

class LogoutToPreloaderSignal : public Signal<LogoutToPreloaderData> {};
class ReconnectSignal : public Signal<> {};
class FullStateUpdateSignal : public Signal<Ref<proto::BaseServerResponse>> {};

// Signs in again: with the current session kind once the start-up sequence has finished, else by the player's choice.
class ReconnectCommand : public Command {
public:
    void Inject(Injector& inject) override;
    void Execute() override;

    Ref<LogoutToPreloaderSignal> logoutToPreloaderSignal;
    Ref<LoginContext> loginContext;
};

// Goes back to the preloader scene half a second later, leaving the session kind for its next run, and signs the
// player out of the social network first when asked to.
class LogoutToPreloaderCommand : public Command {
public:
    static constexpr const char* PRELOADER_SCENE_NAME = "preloader_scene";
    static constexpr float DELAY_BEFORE_RELOGOUT = 0.5f;

    void Inject(Injector& inject) override;
    void Execute() override;
    // Signs out first when the payload asks for it and the social network has a signed-in player; the scene loads
    // once the sign-out has ended, however it ended. The command has finished by then, so the service comes along.
    static void ProcessReload(LogoutToPreloaderData data, Ref<IKTFacebookService> facebook);
    static void PerfromReload(LogoutToPreloaderData data);

    LogoutToPreloaderData ParamLogoutToPreloaderData;
    Ref<IDelayedDispatcher> DelayedDispatcher;
    // The social-network service; absent where no context binds one, as in the preloader.
    Ref<IKTFacebookService> KTFacebookService;
};

// Server answers never carry a full-state update; this only notes one.
class FullStateUpdateCommand : public Command {
public:
    void Execute() override;
};
