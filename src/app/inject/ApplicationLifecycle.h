#pragma once

#include "platform/base/Signal.h"
#include "platform/inject/Command.h"
#include "platform/inject/Mediation.h"

#include <optional>

class ApplicationFocusSignal : public Signal<bool> {};
class ApplicationPauseSignal : public Signal<bool> {};
class ApplicationQuitSignal : public Signal<> {};
class ApplicationBackSignal : public Signal<> {};
class ContextBeingDestroyedSignal : public Signal<> {};

// Turns the application's focus, pause, quit and back-key callbacks into signals of the view.
class ApplicationLifecycleView : public View {
public:
    Signal<bool> ApplicationFocus;
    Signal<> ApplicationQuit;
    Signal<bool> ApplicationPause;
    Signal<> ApplicationBack;

protected:
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;
};

// Hands the view's signals on to the game context, and announces the context's end when the view goes.
class ApplicationLifecycleMediator : public MediatorOf<ApplicationLifecycleView> {
public:
    static constexpr double SECONDS_PAUSED_BEFORE_RE_LOGIN = 300;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

private:
    void OnFocus(bool focus);
    void OnPause(bool paused);
    void OnQuit();
    void OnBack();
    void SaveSmartPreloadData();

    std::optional<double> _pausedTimestamp;
    Ref<ApplicationFocusSignal> focusSignal;
    Ref<ApplicationPauseSignal> pauseSignal;
    Ref<ApplicationQuitSignal> quitSignal;
    Ref<ApplicationBackSignal> backSignal;
    Ref<ContextBeingDestroyedSignal> destroyedSignal;
};

class ApplicationFocusCommand : public Command {
public:
    void Execute() override;
    void ReportAnalytics();
};

class ApplicationPauseCommand : public Command {
public:
    void Execute() override;
};

// Writes the settings store to storage.
class ApplicationQuitCommand : public Command {
public:
    void Execute() override;
};
