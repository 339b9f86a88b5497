#pragma once

#include "app/preloader/PreloaderUtils.h"
#include "platform/inject/Context.h"
#include "platform/scene/World.h"

#include <optional>

// Starts the preloader's steps once the session kind is chosen.
class PreStartSignal : public Signal<> {};
// Starts the main scene's start-up sequence.
class StartSignal : public Signal<> {};

// What every context of the game needs.
class KTCommonContext : public Context {
public:
    using Context::Context;

protected:
    void MapBindings() override;

private:
    // What the first context makes for all that follow: the deployment's configuration, the delayed dispatcher and
    // the loading tips' signal. Later contexts receive them.
    void MapSharedBindings();
    // The deployment's configuration, which the server client, the sign-in steps and the frame-rate monitor read.
    // Without settings the game goes on without presets; the settings have said why.
    void BindConfigurationManager();
    // Crashes of this installation are told apart by its device id, until the player signs in.
    void SetCrashReporterUserId();
};

// The preloader scene's context: its screen and its sequence.
class KTPreloaderContext : public KTCommonContext {
public:
    using KTCommonContext::KTCommonContext;

protected:
    void MapBindings() override;
};

// The main scene's context: the lifecycle, and the start-up sequence that it starts at once.
class KTGameContext : public KTCommonContext {
public:
    using KTCommonContext::KTCommonContext;
    void Start() override;

protected:
    void MapBindings() override;
    // The social network's manager and sign-in service, one each for the context.
    void SetupFacebook();
    void SetupSocialGameServices();
    // Binds the push-notification service of the factory; nothing calls it, the game schedules its own.
    void SetupPushNotifications();

private:
    // The popup queue, its signals and the back key.
    void MapPopupBindings();
    // The top dialog and the popup on screen, for the driver's state line.
    void ReportWindows();
};

// The preloader scene's context view; the preloader screen keeps it across the load of the main scene.
class KTPreloaderBootstrap : public ContextView {
protected:
    void OnCreated() override;
};

// The main scene's context view, through which game code reaches the game context.
class KTGameRoot : public ContextView {
public:
    // What the game context gives for the key. Throws InjectionError when it is not bound.
    template <class T>
    static Ref<T> GetInstance() {
        return FindComponent<KTGameRoot>()->GetContext()->Injection().template Get<T>();
    }

protected:
    void OnCreated() override;
};

// The session kind that a logout hands to the next preloader run.
class KTLogoutContext {
public:
    static void SetNextSessionType(std::optional<KTSessionType> nextSessionType);
    static std::optional<KTSessionType> AutoUseSessionType();
};
