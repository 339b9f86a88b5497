/*
 * Signs the player in with Facebook or Apple during start-up, or sends them back to the preloader
 * to try again. Both sign-in steps retain themselves first, obtain an identity, write it to the
 * shared login context, then report progress and release. A step whose session kind was not chosen
 * releases without signing in, though a configured Facebook login is applied before that check.
 * Failures do not release: they lead to the no-connection notice, a popup or, where nothing
 * listens for popups, a logout to a guest session. The reconnect commands dispatch that same
 * logout signal with their own session kind.
 */
#include "app/login/SignInCommands.h"

#include "app/context/ApplicationContext.h"
#include "app/loading/KTLoadingService.h"
#include "app/login/LoginCommand.h"
#include "app/login/LoginContext.h"
#include "app/login/ReconnectCommands.h"
#include "app/preloader/PreloaderUtils.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/inject/Binder.h"
#include "server/IConnectivityService.h"
#include "server/SessionModel.h"
#include "server/signin/KTFacebookService.h"

namespace {

// Both steps use this window, Apple's as well. ShowLoginPopupCommand turns such names into
// PopupType values, so a spelling that the enum lacks would open nothing.
constexpr const char* cantConnectPopup = "CantConnectFacebook";
constexpr const char* permissionNeededPopup = "PermissionNeeded";
constexpr const char* appleForceFailMessage = "force login fail";
constexpr const char* unknownError = "Unknown error";

// Whether a failed sign-in is not taken for a lost connection. Without a game server there is nothing to connect to
// again, and the no-connection window would send the player back to the choice unseen: the failure is told instead.
bool IsReachable(const Ref<IConnectivityService>& connectivity) {
    // A missing service counts as reachable. The callers rely on this: after a false answer they
    // call ConnectivityService without a null check of their own.
    return !connectivity || connectivity->IsInternetReachable() || ApplicationContext::Instance().ServerUrl().empty();
}

// Queues the failure window. Where no window can be shown, the player takes its guest way at once, so that a
// sign-in that cannot succeed here never holds the start-up for good, nor at the next launch.
void QueueOrGoOnAsGuest(const Ref<ShowLoginPopupSignal>& popups, const Ref<LogoutToPreloaderSignal>& logout,
                        const std::string& popup, const std::string& triggerName) {
    if (popups && popups->HasListeners())
        return popups->Dispatch(LoginPopup{.popup = popup, .triggerName = triggerName});
    ZLogger::Warn("No window shows {0} here; going back to the preloader as a guest", {popup});
    if (logout)
        logout->Dispatch(LogoutToPreloaderData{.SessionType = KTSessionType::Device});
}

} // namespace

void FacebookLoginCommand::Inject(Injector& inject) {
    BaseStartupCommand::Inject(inject);
    inject(ShowPopupSignal);
    inject(logoutToPreloaderSignal);
    inject(KTFacebookService);
    inject(ConnectivityService);
    // The deployment's configuration is optional here: without one nothing is preset.
    if (inject.GetBinder().IsBound<IConfigurationManager>())
        inject(ConfigurationManager);
}

void FacebookLoginCommand::InternalExecute(bool forceFail) {
    // Retained before any other work, because the login answers later through the promise. From
    // here every successful or skipped path has to end in PerformRelease, or the step stays held.
    Retain();
    const std::shared_ptr<KTServerConfiguration> server =
        ConfigurationManager ? ConfigurationManager->GetConfiguration<KTServerConfiguration>() : nullptr;
    // A configured id wins over the session kind, since this test comes first: the preset login is
    // applied even when the player chose a guest session, and the Facebook service is not called.
    if (server && !server->LoginFacebookId.empty()) {
        ApplyToContext(server->LoginFacebookId, server->LoginFacebookAccessToken, nullptr, nullptr);
        return PerformRelease();
    }
    if (KTLoadingContext::SessionType() != KTSessionType::Facebook)
        return PerformRelease();
    ReportStartToAnalytics();
    StartLoginProcess(forceFail)
        .Then({this, &FacebookLoginCommand::OnFacebookLoggedIn})
        .FailWith({this, &FacebookLoginCommand::OnFacebookLoginFailure});
}

Promise<void> FacebookLoginCommand::StartLoginProcess(bool forceFail) {
    // A forced failure and a missing service become a rejected promise, so they take the same
    // route as a real one. For example, forceFail ends in OnFacebookLoginFailure with the reason
    // None and the text of FORCE_FAIL_MESSAGE.
    if (forceFail || !KTFacebookService)
        return Promise<void>::Rejected(
            std::runtime_error(forceFail ? FORCE_FAIL_MESSAGE : "no social-network service"));
    return KTFacebookService->Login();
}

void FacebookLoginCommand::OnFacebookLoggedIn() {
    // The service is not null here, because StartLoginProcess rejects without one. A cached login
    // supplies only the id and the token, so no country or business token is passed on. If the
    // user data is absent, the id becomes an empty string and the step still completes.
    if (KTFacebookService->IsLoggedInUsingCachedData()) {
        ZLogger::Error("Logging in with cached FB token");
        const std::optional<FacebookUserAccessData>& cached = KTFacebookService->CachedUserData();
        ApplyToContext(cached ? cached->FacebookId : std::string(), cached ? cached->AccessToken : std::string(),
                       nullptr, nullptr);
    } else {
        const std::shared_ptr<FacebookFullUserData> user = KTFacebookService->UserData();
        const std::string businessToken = user ? user->BusinessToken : std::string();
        ApplyToContext(user ? user->ScopedId : std::string(), KTFacebookService->CurrentAccessToken(),
                       user ? user->Location.get() : nullptr, businessToken.empty() ? nullptr : &businessToken);
    }
    ReportEndToAnalytics(true, FacebookSdkCallFailReason::None, nullptr);
    PerformRelease();
}

void FacebookLoginCommand::OnFacebookLoginFailure(std::exception_ptr error) {
    FacebookSdkCallFailReason reason = FacebookSdkCallFailReason::None;
    std::string message = unknownError;
    // Rethrowing is the way to read what an exception_ptr holds. Only the SDK's own exception
    // carries a reason, so its handler stands first; other failures keep None, and a null pointer
    // keeps the unknown error's message too.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const FacebookSdkCallFailException& failure) {
        reason = failure.Reason;
        message = failure.what();
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // Anything else keeps the unknown error's message.
    }
    ZLogger::Error("Failed connecting to facebook: reason {0} - {1}", {EnumName(reason), message});
    ReportEndToAnalytics(false, reason, error);
    // Tested before the connection, so a refused permission is reported as such even while the
    // device is offline. The reason's name travels along as the popup's trigger name.
    if (reason == FacebookSdkCallFailReason::CriticalPermissionNotGranted)
        return ShowPopup(permissionNeededPopup, EnumName(reason));
    if (!IsReachable(ConnectivityService))
        return ConnectivityService->ShowNoConnection(true, nullptr);
    // The step stays held: the popup's buttons lead back to the preloader.
    ShowPopup(cantConnectPopup, EnumName(reason));
}

void FacebookLoginCommand::ApplyToContext(const std::string& facebookId, const std::string& facebookAccessToken,
                                          const FacebookLocation* userLocation,
                                          const std::string* facebookBusinessToken) {
    // The two targets are filled independently, as the session model may be unbound. It receives
    // the id alone, while the login context also gets the tokens.
    if (SessionModel)
        SessionModel->PlayerIdentifier().FacebookId = facebookId;
    if (!loginContext)
        return;
    loginContext->FacebookId = facebookId;
    loginContext->FacebookAccessToken = facebookAccessToken;
    // A null business token clears the one from an earlier attempt, whereas a missing location
    // leaves the country code as it was.
    loginContext->FacebookBusinessToken = facebookBusinessToken ? *facebookBusinessToken : std::string();
    if (userLocation && userLocation->LocationData)
        loginContext->CountryCode = userLocation->LocationData->CountryCode;
}

void FacebookLoginCommand::ShowPopup(const std::string& popup, const std::string& triggerName) {
    QueueOrGoOnAsGuest(ShowPopupSignal, logoutToPreloaderSignal, popup, triggerName);
}

void FacebookLoginCommand::PerformRelease() {
    Service<KTLoadingService>().ReportProgress<FacebookLoginCommand>(1.0f);
    Release();
}

void FacebookLoginCommand::ReportStartToAnalytics() {}

void FacebookLoginCommand::ReportEndToAnalytics(bool, FacebookSdkCallFailReason, std::exception_ptr) {}

void FacebookLoginCommand::Initialize() {}

void AppleLoginCommand::Inject(Injector& inject) {
    BaseStartupCommand::Inject(inject);
    inject(ShowPopupSignal);
    inject(logoutToPreloaderSignal);
    inject(ConnectivityService);
}

void AppleLoginCommand::InternalExecute(bool forceFail) {
    Retain();
    // Any other session kind leaves before the pump is started, so Apple is not contacted for it.
    if (KTLoadingContext::SessionType() != KTSessionType::Apple)
        return PerformRelease();
    ReportStartToAnalytics();
    StartAppleLogin(forceFail);
}

void AppleLoginCommand::StartAppleLogin(bool forceFail) {
    // Fails before the pump starts. The code Failed (1004) differs from Canceled (1001), so with a
    // connection this ends in the cantConnectPopup window, with the fixed message as its trigger
    // name.
    if (forceFail)
        return OnAppleLoginFailure(appleForceFailMessage, int(AppleAuthorizationErrorCode::Failed));
    // Apple delivers its answers only while it is pumped, once a frame, until this step is released.
    updateObserval.Stop();
    updateObserval = Scheduler::Repeat(0, {this, &AppleLoginCommand::PumpSignIn}, TimeBase::Real);
    const AppleLoginOptions options = AppleLoginOptions::IncludeFullName | AppleLoginOptions::IncludeEmail;
    // The stored id is taken without asking Apple again: the login protocol carries no proof to check it with.
    const std::string stored = Service<Settings>().GetString(AppleKey);
    // With a stored id the step finishes within this call: PerformRelease stops the pump that was
    // started just above, and SignIn is not reached.
    if (!stored.empty()) {
        ApplyToContext(stored);
        ReportEndToAnalytics(true, {}, {});
        return PerformRelease();
    }
    ZLogger::Info("Start apple login...");
    Service<AppleSignIn>().SignIn(options, {this, &AppleLoginCommand::OnAppleAnswer});
}

void AppleLoginCommand::PumpSignIn() {
    Service<AppleSignIn>().Update();
}

void AppleLoginCommand::OnAppleAnswer(AppleCredential credential) {
    // A success without a user id is handled as a failure, because an empty id could not identify
    // the player and would read as nothing stored on the next run.
    if (credential.succeeded && !credential.userId.empty()) {
        // The id alone signs in to the game server, so it is stored for its owner only and never logged.
        ZLogger::Info("Login with apple>>");
        // Once stored, the id lets the next run of StartAppleLogin skip the request to Apple.
        Service<Settings>().SetString(AppleKey, credential.userId);
        Service<Settings>().Flush();
        ApplyToContext(credential.userId);
        ReportEndToAnalytics(true, {}, {});
        return PerformRelease();
    }
    const auto code = static_cast<AppleAuthorizationErrorCode>(credential.errorCode);
    const std::string message = "Sign in with Apple failed " + EnumName(code) + " " + credential.error;
    ZLogger::Warn(message);
    OnAppleLoginFailure(message, credential.errorCode);
}

void AppleLoginCommand::OnAppleLoginFailure(const std::string& error, int errorCode) {
    ReportEndToAnalytics(false, error, error);
    // Canceling is the player's own choice, not a connection problem, so it is tested first. Code
    // 1001 gives the permission window even when offline; 1004 goes on to the connection test.
    if (errorCode == int(AppleAuthorizationErrorCode::Canceled))
        return ShowPopup(permissionNeededPopup, error);
    if (!IsReachable(ConnectivityService))
        return ConnectivityService->ShowNoConnection(true, nullptr);
    ShowPopup(cantConnectPopup, error);
}

// Unlike the Facebook step, this writes to the login context only and leaves the session model
// alone.
void AppleLoginCommand::ApplyToContext(const std::string& appleUser) {
    if (loginContext)
        loginContext->AppleId = appleUser;
}

void AppleLoginCommand::ShowPopup(const std::string& popup, const std::string& triggerName) {
    QueueOrGoOnAsGuest(ShowPopupSignal, logoutToPreloaderSignal, popup, triggerName);
}

void AppleLoginCommand::PerformRelease() {
    // The pump repeats until stopped, so it must end before the step is let go. A failure does not
    // come through here, and the pump keeps running while the step is held.
    updateObserval.Stop();
    Service<KTLoadingService>().ReportProgress<AppleLoginCommand>(1.0f);
    Release();
}

void AppleLoginCommand::ReportStartToAnalytics() {}

void AppleLoginCommand::ReportEndToAnalytics(bool, const std::string&, const std::string&) {}

void AppleLoginCommand::Initialize() {}

void AppleReloginCommand::OnStarted() {}

void AppleReloginCommand::OnFrame() {}

void ReconnectAsFacebookCommand::Inject(Injector& inject) {
    inject(logoutToPreloaderSignal);
}

void ReconnectAsFacebookCommand::Execute() {
    // Only the session kind is handed over. The sign-in itself is left to FacebookLoginCommand,
    // which compares that kind when it runs.
    if (logoutToPreloaderSignal)
        logoutToPreloaderSignal->Dispatch(LogoutToPreloaderData{.SessionType = KTSessionType::Facebook});
}

void ReconnectAsAppleCommand::Inject(Injector& inject) {
    inject(logoutToPreloaderSignal);
}

void ReconnectAsAppleCommand::Execute() {
    if (logoutToPreloaderSignal)
        logoutToPreloaderSignal->Dispatch(LogoutToPreloaderData{.SessionType = KTSessionType::Apple});
}
