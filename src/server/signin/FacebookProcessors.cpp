/*
 * Runs initialization, logout, login and the player data request as processors that each expose
 * their current run as a promise. Process opens a new run and hands over to the subclass's
 * InternalProcess, which calls the Facebook manager with success and failure callbacks. Those
 * callbacks check the answer, store the result or the reason, and settle the promise through
 * Succeed or Fail. Settling also clears the busy flag, after which Process can be called again.
 */
#include "server/signin/FacebookProcessors.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/JsonUtil.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"
#include "server/signin/KTFacebookService.h"

#include <fmt/format.h>

BaseFacebookProcessor::BaseFacebookProcessor(Ref<IFacebookManager> facebookManager)
    : FacebookManager(std::move(facebookManager)) {}

// Take the promise after calling Process: StartProcess replaces it, so one fetched earlier belongs
// to the previous run.
Promise<void> BaseFacebookProcessor::CurrentProcess() const {
    return currentProcess;
}

bool BaseFacebookProcessor::IsProcessing() const {
    return isProcessing;
}

// None does not prove success. A missing app id or an uninitialized manager also rejects with
// None, so the outcome has to be read from the promise.
FacebookSdkCallFailReason BaseFacebookProcessor::LastFailReason() const {
    return lastFailReason;
}

// A call during a run is ignored, and the promise of that run stays current, so a second caller
// can still wait on it.
void BaseFacebookProcessor::Process() {
    if (isProcessing) {
        ZLogger::Warn("Processor {0} is already processing", {TypeName(typeid(*this))});
        return;
    }
    // The run must be opened first, because InternalProcess may settle it before returning, as
    // initialization does when the manager is already initialized. In the opposite order that
    // would touch the old promise and leave the new one pending.
    StartProcess();
    InternalProcess();
}

void BaseFacebookProcessor::StartProcess() {
    currentProcess = Promise<void>();
    // Attached to the new promise before any work starts, so the flag drops on success and failure
    // alike.
    currentProcess.Finally({this, [this] { isProcessing = false; }});
    lastFailReason = FacebookSdkCallFailReason::None;
    isProcessing = true;
}

// The pending check lets the first outcome win: a further success or failure for a settled run
// changes nothing.
void BaseFacebookProcessor::Succeed() {
    if (currentProcess.IsPending())
        currentProcess.Resolve();
}

// Rejects with the reason but does not store it; the handlers set lastFailReason themselves before
// calling this.
void BaseFacebookProcessor::Fail(FacebookSdkCallFailReason reason) {
    if (currentProcess.IsPending())
        currentProcess.Reject(FacebookSdkCallFailException(reason));
}

DefaultInitializeProcessor::DefaultInitializeProcessor(Ref<IFacebookManager> facebookManager,
                                                       Ref<IConfigurationManager> configurationManager)
    : BaseFacebookProcessor(std::move(facebookManager)), configurationManager(std::move(configurationManager)) {}

void DefaultInitializeProcessor::InternalProcess() {
    if (FacebookManager->IsInitialized())
        return Succeed();
    // The network's own settings carry the app id; a network that is not available on this device has none.
    const std::string appId = Service<SocialNetwork>().AppId();
    if (appId.empty()) {
        ZLogger::Error("miss facebook id");
        return Fail(FacebookSdkCallFailReason::None);
    }
    // The five flags are cookie, logging, status, xfbml and frictionlessRequests, followed by an
    // empty auth response and the locale. The mediator argument is left at its null default.
    FacebookManager->Initialize({this, &DefaultInitializeProcessor::OnInitializeSucceeded},
                                {this, &DefaultInitializeProcessor::OnInitializeFailed}, appId, true, true, true, true,
                                true, {}, "en_US");
}

// The result's content is not examined; being called on the success path is enough.
void DefaultInitializeProcessor::OnInitializeSucceeded(FacebookSdkInitializedResult) {
    ZLogger::Info("Initialization succeeded");
    Succeed();
}

void DefaultInitializeProcessor::OnInitializeFailed(FacebookSdkCallFailReason failReason) {
    ZLogger::Error("Unable to initialize: {0}", {EnumName(failReason)});
    // Stored before the rejection, so code reacting to the promise already reads the right reason.
    lastFailReason = failReason;
    Fail(failReason);
}

void DefaultLogoutProcessor::InternalProcess() {
    lastFailReason = FacebookSdkCallFailReason::None;
    FacebookManager->LogOut({this,
                             [this] {
                                 ZLogger::Info("Facebook logout successful");
                                 Succeed();
                             }},
                            {this, &DefaultLogoutProcessor::OnLogoutFailed});
}

// The text goes to the log alone, while the promise carries just the reason.
void DefaultLogoutProcessor::OnLogoutFailed(FacebookSdkCallFailReason failReason, std::string errorMessage) {
    ZLogger::Error("Facebook logout failed {0}: {1}", {EnumName(failReason), errorMessage});
    lastFailReason = failReason;
    Fail(failReason);
}

DefaultGetFullUserDataProcessor::DefaultGetFullUserDataProcessor(Ref<IFacebookManager> facebookManager,
                                                                 KTFacebookService* service)
    : BaseFacebookProcessor(std::move(facebookManager)), service(service) {}

std::shared_ptr<FacebookFullUserData> DefaultGetFullUserDataProcessor::LastFullUserData() const {
    return lastFullUserData;
}

void DefaultGetFullUserDataProcessor::InternalProcess() {
    // Cleared up front, so a failed request cannot leave an earlier player's data behind.
    lastFullUserData = nullptr;
    FacebookManager->ApiCall(FacebookConsts::ME_FULL_USER_DATA_API_REQUEST, "GET",
                             {this, &DefaultGetFullUserDataProcessor::OnFullUserDataResponseSuccess},
                             {this, &DefaultGetFullUserDataProcessor::OnFullUserDataResponseFailed});
}

// Checks run from cheap to deep: null, validity, JSON shape, then conversion. Each failure goes
// through the failure handler, so reason, log and promise agree.
void DefaultGetFullUserDataProcessor::OnFullUserDataResponseSuccess(
    std::shared_ptr<FacebookSdkApiCallResult> fullUserResponseResult) {
    if (!fullUserResponseResult)
        return OnFullUserDataResponseFailed(FacebookSdkCallFailReason::ErrorParsingFacebookResponse,
                                            "Facebook SDK call result is null");
    if (!fullUserResponseResult->IsValid())
        return OnFullUserDataResponseFailed(FacebookSdkCallFailReason::ResponseIsInvalid,
                                            fullUserResponseResult->ErrorMessage());
    const std::string& raw = fullUserResponseResult->RawResult();
    try {
        // With exceptions turned off, broken text gives a discarded value that fails the object
        // test below. Valid JSON of another shape, such as [1], is refused there too. The try
        // block is still needed for the conversion, which throws on fields of the wrong type.
        const Json json = Json::parse(raw, nullptr, false);
        if (!json.is_object())
            return OnFullUserDataResponseFailed(
                FacebookSdkCallFailReason::ErrorParsingFacebookResponse,
                fmt::format("{0} : {1} bytes", "Can't parse Facebook response", raw.size()));
        // The conversion finishes before the assignment, so an exception leaves the field null.
        lastFullUserData = std::make_shared<FacebookFullUserData>(json.get<FacebookFullUserData>());
    } catch (const std::exception& error) {
        return OnFullUserDataResponseFailed(FacebookSdkCallFailReason::ErrorParsingFacebookResponse, error.what());
    }
    // The answer carries the player's id, which signs in to the game server, so only its size is logged.
    ZLogger::Info("Full user received: {0} bytes", {raw.size()});
    Succeed();
}

void DefaultGetFullUserDataProcessor::OnFullUserDataResponseFailed(FacebookSdkCallFailReason failReason,
                                                                   std::string errorMessage) {
    lastFailReason = failReason;
    ZLogger::Error("Full user failed: {0} {1}", {EnumName(failReason), errorMessage});
    Fail(failReason);
}

std::shared_ptr<FacebookSdkLoginResult> BaseLoginProcessor::LastLoginResult() const {
    return lastLoginResult;
}

// Fixed frame for both logins: the subclass chooses how to log in and how to judge permissions,
// while the checks and bookkeeping stay here.
void BaseLoginProcessor::InternalProcess() {
    if (!FacebookManager->IsInitialized())
        return Fail(FacebookSdkCallFailReason::None);
    lastLoginResult = nullptr;
    lastFailReason = FacebookSdkCallFailReason::None;
    PerformLogin({this, &BaseLoginProcessor::OnLoginSucceeded}, {this, &BaseLoginProcessor::OnLoginFailed});
}

// Null is tested first because the rest dereferences the result. An empty token counts as a
// cancelled login, even if the result would also be invalid. The result is stored after the last
// check, so a refused login is never published.
void BaseLoginProcessor::OnLoginSucceeded(std::shared_ptr<FacebookSdkLoginResult> loginResult) {
    if (!loginResult || loginResult->Canceled() || loginResult->AccessTokenString().empty())
        return OnLoginFailed(FacebookSdkCallFailReason::LoginCanceled);
    if (!loginResult->IsValid())
        return OnLoginFailed(FacebookSdkCallFailReason::LoginResultIsInvalid);
    if (!AreCriticalPermissionsApproved(*loginResult))
        return OnLoginFailed(FacebookSdkCallFailReason::CriticalPermissionNotGranted);
    lastLoginResult = loginResult;
    // The raw text never holds the token itself.
    ZLogger::Info("Facbook login successful {0}: {1}", {TypeName(typeid(*this)), loginResult->RawResult()});
    Succeed();
}

void BaseLoginProcessor::OnLoginFailed(FacebookSdkCallFailReason failReason) {
    ZLogger::Error("Facebook login failed. Reason: {0}", {EnumName(failReason)});
    lastFailReason = failReason;
    Fail(failReason);
}

void PermissionsLoginProcessor::PerformLogin(FacebookLoginSucceeded success, FacebookLoginFailed fail) {
    FacebookManager->Login(&FacebookConsts::DefaultPermissions(), std::move(success), std::move(fail));
}

// Looks for each critical read permission among the granted ones and stops at the first gap. With
// A and B critical and only A granted, it logs B and returns false; with no critical permissions
// it returns true.
bool PermissionsLoginProcessor::AreCriticalPermissionsApproved(const FacebookSdkLoginResult& loginResult) const {
    const FacebookRequestedPermissionScope readScope(FacebookConsts::DefaultPermissions().GetReadPermissions());
    for (const FacebookRequestedPermission& critical : readScope.GetCriticalReadPermissionScope())
        if (!loginResult.GrantedPermissions.IsPermissionGranted(critical.Name)) {
            ZLogger::Error("Critical permission declined: {0}", {critical.NameString()});
            return false;
        }
    return true;
}

void AccessTokenLoginProcessor::PerformLogin(FacebookLoginSucceeded success, FacebookLoginFailed fail) {
    const SignInResult current = Service<SocialNetwork>().CurrentAccess();
    // The conditional has type SignInResult pointer even when null, which selects the token
    // overload. It points to a local, so it is valid only until this method returns, and a later
    // callback must not rely on it.
    FacebookManager->Login(current.succeeded ? &current : nullptr, std::move(success), std::move(fail));
}

// Judges by what was declined, not by what was granted: a critical permission found in neither
// list passes here but fails in PermissionsLoginProcessor.
bool AccessTokenLoginProcessor::AreCriticalPermissionsApproved(const FacebookSdkLoginResult& loginResult) const {
    return !IsOneOfCriticalPermissionDeclined(loginResult);
}

bool AccessTokenLoginProcessor::IsOneOfCriticalPermissionDeclined(const FacebookSdkLoginResult& loginResult) const {
    const std::vector<std::string> declined = GetCriticalDeclinedPermissions(loginResult);
    if (declined.empty())
        return false;
    ZLogger::Info("Critical permissions declined: {0}", {fmt::format("{}", fmt::join(declined, ","))});
    return true;
}

// Returns the overlap in the order of the declined list, by exact text match. Declined x and y
// against critical y and z gives just y.
std::vector<std::string>
AccessTokenLoginProcessor::GetCriticalDeclinedPermissions(const FacebookSdkLoginResult& loginResult) const {
    std::vector<std::string> names;
    // Nothing declined means nothing to compare, so the permission scope is not built.
    if (!loginResult.HasDeclinedPermissions())
        return names;
    const FacebookRequestedPermissionScope readScope(FacebookConsts::DefaultPermissions().GetReadPermissions());
    const std::vector<std::string> critical = readScope.GetCriticalReadPermissionScopeAsStringArray();
    for (const FacebookPermission& permission : loginResult.DeclinedPermissions)
        if (std::find(critical.begin(), critical.end(), permission.PermissionNameString) != critical.end())
            names.push_back(permission.PermissionNameString);
    return names;
}
