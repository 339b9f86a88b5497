#pragma once

#include "app/login/StartupCommands.h"
#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "platform/inject/Command.h"
#include "platform/scene/Component.h"
#include "platform/sdk/SignIn.h"
#include "server/signin/FacebookSdkResults.h"

#include <exception>
#include <memory>
#include <string>

class IConfigurationManager;
class IConnectivityService;
class IKTFacebookService;
class LogoutToPreloaderSignal;
class ShowLoginPopupSignal;
struct FacebookLocation;

// The start-up sequence's sign-in steps. Each runs only for the session kind chosen in the preloader and otherwise
// reports itself complete at once; a failure holds the sequence behind a popup whose buttons lead back to the
// preloader, as a guest or for another try.

class ConnectToFacebookSignal : public Signal<> {};
class ConnectToAppleSignal : public Signal<> {};

class FacebookLoginCommand : public BaseStartupCommand {
public:
    static constexpr const char* LOGGER_PREFIX = "FacebookLoginCommand";

    void Inject(Injector& inject) override;
    void InternalExecute(bool forceFail) override;

    Ref<ShowLoginPopupSignal> ShowPopupSignal;
    Ref<LogoutToPreloaderSignal> logoutToPreloaderSignal;
    Ref<IKTFacebookService> KTFacebookService;
    Ref<IConnectivityService> ConnectivityService;
    // Optional: a deployment may preset the social-network login.
    Ref<IConfigurationManager> ConfigurationManager;

private:
    Promise<void> StartLoginProcess(bool forceFail);
    void OnFacebookLoggedIn();
    void OnFacebookLoginFailure(std::exception_ptr error);
    void ApplyToContext(const std::string& facebookId, const std::string& facebookAccessToken,
                        const FacebookLocation* userLocation, const std::string* facebookBusinessToken);
    void PerformRelease();
    void ShowPopup(const std::string& popup, const std::string& triggerName);
    // Hook points for reporting.
    void ReportStartToAnalytics();
    void ReportEndToAnalytics(bool didSucceed, FacebookSdkCallFailReason facebookFailReason, std::exception_ptr error);
    void Initialize();
};

class AppleLoginCommand : public BaseStartupCommand {
public:
    static constexpr const char* LOGGER_PREFIX = "AppleLoginCommand";
    // The stored Apple user id. It alone signs in to the server, so it stays in the settings store, whose file only
    // its owner may read, and is never logged.
    static constexpr const char* AppleKey = "AppleUserId";

    void Inject(Injector& inject) override;
    void InternalExecute(bool forceFail) override;

    Ref<ShowLoginPopupSignal> ShowPopupSignal;
    Ref<LogoutToPreloaderSignal> logoutToPreloaderSignal;
    Ref<IConnectivityService> ConnectivityService;

private:
    void StartAppleLogin(bool forceFail);
    void PumpSignIn();
    void OnAppleAnswer(AppleCredential credential);
    void OnAppleLoginFailure(const std::string& error, int errorCode);
    void ApplyToContext(const std::string& appleUser);
    void ShowPopup(const std::string& popup, const std::string& triggerName);
    void PerformRelease();
    // Hook points for reporting.
    void ReportStartToAnalytics();
    void ReportEndToAnalytics(bool didSucceed, const std::string& msg, const std::string& error);
    void Initialize();

    // The per-frame pump of Sign in with Apple while an answer is awaited.
    TimerHandle updateObserval;
};

// The authorization codes of a failed Apple sign-in.
NAMED_ENUM(AppleAuthorizationErrorCode, Unknown = 1000, Canceled = 1001, InvalidResponse = 1002, NotHandled = 1003,
           Failed = 1004);

// Nothing attaches it; its hooks are for scripts.
class AppleReloginCommand : public Component {
protected:
    void OnStarted() override;
    void OnFrame() override;
};

// Back to the preloader for another try with the social network or with Apple.
class ReconnectAsFacebookCommand : public Command {
public:
    void Inject(Injector& inject) override;
    void Execute() override;

    Ref<LogoutToPreloaderSignal> logoutToPreloaderSignal;
};

class ReconnectAsAppleCommand : public Command {
public:
    void Inject(Injector& inject) override;
    void Execute() override;

    Ref<LogoutToPreloaderSignal> logoutToPreloaderSignal;
};
