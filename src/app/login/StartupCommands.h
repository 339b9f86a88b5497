#pragma once

#include "app/inject/HostedCommand.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"

class ISessionModel;
struct LoginContext;

// The main scene's start-up sequence: start, pre-login, the social-network and Apple sign-ins, login, post-login and
// completion. The loading steps report their share of the loading bar.

// Announces the end of the start-up sequence.
class StartupSequenceCompleteSignal : public Signal<> {};

// The base of the sequence's steps: they share the login state.
class BaseStartupCommand : public HostedCommand {
public:
    static constexpr const char* FORCE_FAIL_MESSAGE = "Failed startup command manually";
    static constexpr const char* WILL_FAIL_FORMAT = "Will fail {0}";

    void Inject(Injector& inject) override;
    // Runs the step; nothing asks a step to fail on purpose.
    void Execute() override;
    // forceFail: report a failure at once instead of doing the step's work.
    virtual void InternalExecute(bool forceFail) = 0;

    Ref<LoginContext> loginContext;
    // Who the player is toward the game server; the steps that sign in fill it. Absent where no game context binds
    // one.
    Ref<ISessionModel> SessionModel;
};

// Loads the prompt layers, starts localization and the game settings and applies the player's language.
class StartCommand : public BaseStartupCommand {
public:
    void InternalExecute(bool forceFail) override;
};

class PreLoginCommand : public BaseStartupCommand {
public:
    void InternalExecute(bool forceFail) override;
};

// The social-network and Apple sign-ins are in SignInCommands.h.

// Sets the game clock from the login answer and activates the runtime root, which makes the game's logics.
class PostLoginCommand : public BaseStartupCommand {
public:
    void InternalExecute(bool forceFail) override;
    // Hook point.
    void InitializeLoginSettingsModel();
    // Downloads the content of the player's current room, asking again after each failure. The sequence does not
    // call it.
    void ExecuteCoro();

private:
    Routine _Execute();
    void ShowDownloadFailure();
};

class StartupSequenceCompleteCommand : public BaseStartupCommand {
public:
    void Inject(Injector& inject) override;
    void InternalExecute(bool forceFail) override;
    // Hook points.
    void ReportToAnalytics();
    void SendStartGameEvent();

    Ref<StartupSequenceCompleteSignal> startupSequenceCompleteSignal;
};
