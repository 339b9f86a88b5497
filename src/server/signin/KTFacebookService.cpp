/*
 * Signs the player in to Facebook and keeps the state of the one login that runs at a time.
 * Login() initialises the SDK if needed, asks for an access token, opens the permissions login
 * when there is none, and fetches the profile and friends before its promise resolves. Failures
 * meet in LoginFail(), which logs in once more, falls back to the stored token or rejects the
 * promise. The processors made in PostConstruction() carry out the steps, so injection must come
 * before a login. The token and the failure count live in shared services, not in this object.
 */
#include "server/signin/KTFacebookService.h"

#include "app/inject/ApplicationLifecycle.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"
#include "platform/inject/Binder.h"
#include "server/IConnectivityService.h"
#include "server/SessionModel.h"
#include "server/WebUtils.h"
#include "server/social/ProfileUtils.h"

#include <fmt/format.h>

namespace {

// An exception_ptr can be looked into only by throwing it again. A null pointer must not be
// rethrown, so it is tested first and gives None, as does an exception of another type.
FacebookSdkCallFailReason ReasonOf(std::exception_ptr exception) {
    try {
        if (exception)
            std::rethrow_exception(exception);
    } catch (const FacebookSdkCallFailException& failure) {
        return failure.Reason;
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // Any other failure has no reason of its own.
    }
    return FacebookSdkCallFailReason::None;
}

// A missing or null key leaves the field as it was. A value of the wrong type, such as a number
// for a string field, throws from get_to.
template <class T>
void ReadMember(const Json& json, const char* name, T& field) {
    const auto found = json.find(name);
    if (found != json.end() && !found->is_null())
        found->get_to(field);
}

// Anything but an object leaves the pointer as it was, null in a fresh record, so readers of these
// fields test them before use.
template <class T>
void ReadShared(const Json& json, const char* name, std::shared_ptr<T>& field) {
    const auto found = json.find(name);
    if (found != json.end() && found->is_object())
        field = std::make_shared<T>(found->get<T>());
}

// Held through Service so that permissions added later are seen by every reader of
// DefaultPermissions().
struct ConstsState {
    FacebookRequestedPermissionScope permissions{
        {FacebookRequestedPermission(FacebookPermissionName::gaming_profile, FacebookPermissionPriority::Critical)}};
};

} // namespace

std::string FacebookPlayingUserData::ToString() const {
    return fmt::format("ID: {0} Name: {1} Birthday: {2} Email: {3} FirstName: {4} LastName: {5} Gender: {6} "
                       "ThirdPartyId: {7} Picture: {8}",
                       ScopedId, Name, Birthday, Email, FirstName, LastName, Gender, ThirdPartyId,
                       PictureData ? PictureData->ToString() : "");
}

// Friends that were never fetched count as no friends, so false does not prove that the two are
// strangers.
bool FacebookFullUserData::IsFriendWith(const std::string& friendId) const {
    return PlayingFriends && PlayingFriends->ContainsFriendWithId(friendId);
}

bool FacebookFullUserData::CanInviteToPlay(const std::string& friendId) const {
    return InvitableFriends && InvitableFriends->ContainsFriendWithId(friendId);
}

void from_json(const Json& json, FacebookPlayingUserData& data) {
    ReadMember(json, "birthday", data.Birthday);
    ReadMember(json, "email", data.Email);
    ReadMember(json, "first_name", data.FirstName);
    ReadMember(json, "gender", data.Gender);
    ReadMember(json, "last_name", data.LastName);
    ReadShared(json, "location", data.Location);
    ReadShared(json, "age_range", data.AgeRangeData);
    ReadMember(json, "third_party_id", data.ThirdPartyId);
    ReadMember(json, "token_for_business", data.BusinessToken);
    ReadMember(json, "id", data.ScopedId);
    ReadMember(json, "name", data.Name);
    ReadShared(json, "picture", data.PictureData);
}

void from_json(const Json& json, FacebookFullUserData& data) {
    // The cast picks the overload for the base profile; without it this function would call itself
    // without end.
    from_json(json, static_cast<FacebookPlayingUserData&>(data));
    ReadShared(json, "permissions", data.UserPermissions);
    ReadShared(json, "friends", data.PlayingFriends);
    ReadShared(json, "invitable_friends", data.InvitableFriends);
}

namespace FacebookConsts {

const FacebookRequestedPermissionScope& DefaultPermissions() {
    return Service<ConstsState>().permissions;
}

void AddAdditionalPermission(FacebookPermissionName permission, FacebookPermissionPriority priority) {
    // Works on a copy and then replaces the whole scope. Nothing here looks for a permission that
    // is already in the list.
    std::vector<FacebookRequestedPermission> extended = DefaultPermissions().Permissions;
    extended.emplace_back(permission, priority);
    Service<ConstsState>().permissions = FacebookRequestedPermissionScope(std::move(extended));
}

} // namespace FacebookConsts

void KTFacebookService::Inject(Injector& inject) {
    inject(FacebookManager);
    // The deployment's configuration is optional here: without one nothing is preset.
    if (inject.GetBinder().IsBound<IConfigurationManager>())
        inject(ConfigurationManager);
    inject(ConnectivityService);
    inject(CacheFriendsPictures);
    // Also optional: OnInjected() adds its listener only if the signal was bound.
    if (inject.GetBinder().IsBound<ContextBeingDestroyedSignal>())
        inject(ContextBeingDestroyed);
}

void KTFacebookService::OnInjected() {
    PostConstruction();
    if (ContextBeingDestroyed)
        ContextBeingDestroyed->AddListener({this, &KTFacebookService::DeConstruction});
}

// The processors are handed the injected references, so this must run after Inject(). The login
// steps use them without a null test.
void KTFacebookService::PostConstruction() {
    _initializeFacebookProcessor = std::make_shared<DefaultInitializeProcessor>(FacebookManager, ConfigurationManager);
    _permissionsLoginProcessor = std::make_shared<PermissionsLoginProcessor>(FacebookManager);
    _retrieveFullUserDataProcessor = std::make_shared<DefaultGetFullUserDataProcessor>(FacebookManager, this);
    _logoutFacebookProcessor = std::make_shared<DefaultLogoutProcessor>(FacebookManager);
}

void KTFacebookService::DeConstruction() {
    Service<AccessTokenManager>().ClearRequestAccessToken();
}

// The body runs before the members are destroyed, so the mark is set while the object is still
// whole.
KTFacebookService::~KTFacebookService() {
    MarkDead();
}

bool KTFacebookService::IsInitialized() const {
    return FacebookManager && FacebookManager->IsInitialized();
}

// True for a live session and also when the last login fell back to the stored token;
// IsLoggedInUsingCachedData() tells the two apart.
bool KTFacebookService::IsLoggedIn() const {
    return (FacebookManager && FacebookManager->IsLoggedIn()) || isLoggedInUsingCachedData;
}

bool KTFacebookService::IsLoggedInUsingCachedData() const {
    return isLoggedInUsingCachedData;
}

bool KTFacebookService::FacebookLocationEnabled() const {
    // No configuration here carries the location permission, so the profile's location is never asked for.
    return false;
}

std::shared_ptr<FacebookFullUserData> KTFacebookService::UserData() const {
    return _retrieveFullUserDataProcessor ? _retrieveFullUserDataProcessor->LastFullUserData() : nullptr;
}

const std::optional<FacebookUserAccessData>& KTFacebookService::CachedUserData() const {
    return Service<AccessTokenManager>().AccessData();
}

std::string KTFacebookService::CurrentAccessToken() const {
    return Service<AccessTokenManager>().CurrentAccessToken();
}

const std::vector<FacebookPlayer>& KTFacebookService::PlayingFriends() const {
    return _playingFriends;
}

// Players are matched by id alone, so a changed name does not matter. A null player is no friend.
bool KTFacebookService::IsFacebookFriend(const FacebookPlayer* player) const {
    if (!player)
        return false;
    for (const FacebookPlayer& known : _playingFriends)
        if (known.FacebookId == player->FacebookId)
            return true;
    return false;
}

Promise<WebResponse<RawTexture>> KTFacebookService::LoadProfilePictureByFacebookId(const std::string& facebookId) {
    // The template is wrapped in fmt::runtime, so its placeholder is checked when the call is
    // made, not at compile time. The id "42" fills {0} and gives a path with /42/picture.
    return Kestrova::Utils::Web::WebUtils::Load<RawTexture>(
        fmt::format(fmt::runtime(ProfilePictureUrlTemplate), facebookId), SingleProfilePicLoadTimeout);
}

Promise<void> KTFacebookService::Login() {
    isLoggedInUsingCachedData = false;
    // A caller who comes while a login runs gets the same promise and starts no second one.
    if (_loginPromise)
        return *_loginPromise;
    // Kept here as well: a login that settles inside this call has cleared _loginPromise by the time it returns.
    const Promise<void> login;
    // Stored before the first step starts, because FinishLogin() and LoginFail() settle whatever
    // promise they find here.
    _loginPromise = login;
    if (IsInitialized())
        StartLogin();
    else
        Initialize().Then({this, &KTFacebookService::StartLogin}).FailWith({this, [this](std::exception_ptr error) {
                                                                                LoginFail(error);
                                                                            }});
    return login;
}

// Joins an initialisation that is already running instead of starting another.
Promise<void> KTFacebookService::Initialize() {
    Service<AccessTokenManager>().Initialize();
    if (!_initializeFacebookProcessor->IsProcessing())
        _initializeFacebookProcessor->Process();
    return _initializeFacebookProcessor->CurrentProcess();
}

void KTFacebookService::StartLogin() {
    if (ConnectivityService && !ConnectivityService->IsInternetReachable()) {
        ConnectivityService->ShowNoConnection(true, nullptr);
        return;
    }
    if (_isOverridenLogin)
        return;
    Service<AccessTokenManager>().RequestAccessToken({this, &KTFacebookService::OnAccessTokenResult});
}

// An empty token means that no login is held, so the player has to go through the permissions
// login. With a token that step is skipped.
void KTFacebookService::OnAccessTokenResult(std::string accessToken) {
    if (!accessToken.empty())
        return OnLoginSuccess();
    StartPermissionsLogin()
        .Then({this, &KTFacebookService::OnLoginSuccess})
        .FailWith({this, &KTFacebookService::OnLoginFailed});
}

Promise<void> KTFacebookService::StartPermissionsLogin() {
    // Set before the step starts, so that OnLoginFailed() finds it set and passes the error to
    // LoginFail() instead of logging in again itself.
    _isPermissionsLogin = true;
    _permissionsLoginProcessor->Process();
    return _permissionsLoginProcessor->CurrentProcess();
}

// Having a token does not end the login: the profile must arrive too, and a failed fetch goes to
// LoginFail(). CachePlayers is attached ahead of FinishLogin so that the friends are gathered
// before the login's promise resolves.
void KTFacebookService::OnLoginSuccess() {
    Service<AccessTokenManager>().UpdateAccessData();
    _retrieveFullUserDataProcessor->Process();
    const Promise<void> fetched = _retrieveFullUserDataProcessor->CurrentProcess();
    fetched.Then({this, &KTFacebookService::CachePlayers});
    fetched.Then({this, &KTFacebookService::FinishLogin});
    fetched.FailWith({this, &KTFacebookService::LoginFail});
}

void KTFacebookService::CachePlayers() {
    const std::shared_ptr<FacebookFullUserData> user = UserData();
    // The answer may lack the friends block or the list inside it, so each level is tested. With
    // no friends the pictures signal is not sent either.
    if (!user || !user->PlayingFriends || !user->PlayingFriends->Friends || user->PlayingFriends->Friends->empty())
        return;
    for (const FacebookFriend& friendRecord : *user->PlayingFriends->Friends)
        _playingFriends.push_back(
            {.Name = ProfileUtils::GetProfileName(friendRecord.Name), .FacebookId = friendRecord.ScopedId});
    if (CacheFriendsPictures)
        CacheFriendsPictures->Dispatch();
}

void KTFacebookService::OnLoginFailed(std::exception_ptr exception) {
    // A login without a critical permission is undone at the network and locally before the
    // failure is reported. Whether the revoke worked is ignored, and the first exception is
    // carried through to LoginFail().
    if (_permissionsLoginProcessor->LastFailReason() == FacebookSdkCallFailReason::CriticalPermissionNotGranted) {
        FacebookManager->RevokeLogin(
            {this, [this, exception](bool) { Logout().Finally({this, [this, exception] { LoginFail(exception); }}); }});
        return;
    }
    if (_isPermissionsLogin)
        return LoginFail(exception);
    Relogin();
}

// The reason comes from the permissions step's last record. The exception itself counts only for
// an overridden login, so an initialisation or profile error does not supply the reason otherwise.
void KTFacebookService::LoginFail(std::exception_ptr exception) {
    FacebookSdkCallFailReason reason = _permissionsLoginProcessor->LastFailReason();
    if (_isOverridenLogin && ReasonOf(exception) != FacebookSdkCallFailReason::None)
        reason = ReasonOf(exception);
    FacebookLoginFailures& failures = Service<FacebookLoginFailures>();
    // A player who cancelled is neither sent through another login nor signed in with the stored
    // token.
    if (reason != FacebookSdkCallFailReason::LoginCanceled) {
        // Allowed once per login: Relogin() sets the flag and ClearLogin() resets it.
        if (reason == FacebookSdkCallFailReason::None && !_hasTriedRelogin) {
            ZLogger::Warn("Login failed for no apparent reason, trying to relogin");
            return Relogin();
        }
        // With RetryCount at 2, the first two failures raise the count to 1 and 2 and are
        // rejected; the third finds 2 >= 2 and takes the stored token if it is valid. With the
        // default of 0 the first failure may already do so.
        if (failures._failCount >= RetryCount && Service<AccessTokenManager>().HasValidAccessData()) {
            isLoggedInUsingCachedData = true;
            return FinishLogin();
        }
    }
    failures._failCount++;
    // Copied because ClearLogin() drops the member. Clearing before the reject lets a handler that
    // calls Login() again start a new login rather than join the failed one.
    const std::optional<Promise<void>> login = _loginPromise;
    ClearLogin();
    if (login && login->IsPending())
        login->Reject(FacebookSdkCallFailException(reason));
}

// Goes on after the logout whether it succeeded or not, and straight to the permissions login
// without asking for a held token.
void KTFacebookService::Relogin() {
    _hasTriedRelogin = true;
    Logout().Finally({this, [this] {
                          StartPermissionsLogin()
                              .Then({this, &KTFacebookService::OnLoginSuccess})
                              .FailWith({this, &KTFacebookService::OnLoginFailed});
                      }});
}

// Also ends a login that fell back to the stored token, so that case resets the failure count too.
// As in LoginFail(), the state is cleared before the promise is settled.
void KTFacebookService::FinishLogin() {
    const std::optional<Promise<void>> login = _loginPromise;
    Service<FacebookLoginFailures>()._failCount = 0;
    ClearLogin();
    if (login && login->IsPending())
        login->Resolve();
}

// Settles nothing, so callers copy the promise first. isLoggedInUsingCachedData is left alone,
// because the fallback in LoginFail() sets it just before this runs.
void KTFacebookService::ClearLogin() {
    _hasTriedRelogin = false;
    _loginPromise.reset();
    _isPermissionsLogin = false;
}

Promise<void> KTFacebookService::Logout() {
    // The stored token is dropped before the network is asked, so it is gone even if that logout
    // fails.
    Service<AccessTokenManager>().ClearAccessData();
    // The token's expiry goes with it.
    LongLiveTokenUtility::Clear();
    // A second call during a logout shares the running one.
    if (!_logoutFacebookProcessor->IsProcessing())
        _logoutFacebookProcessor->Process();
    return _logoutFacebookProcessor->CurrentProcess();
}
