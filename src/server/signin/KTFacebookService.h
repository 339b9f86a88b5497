#pragma once

#include "core/web/WebRequestExtension.h"
#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "server/signin/AccessTokenManager.h"
#include "server/signin/FacebookProcessors.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class IConfigurationManager;
class IConnectivityService;
class Injector;

// The player's profile as the social network answers it.
struct FacebookPlayingUserData {
    virtual ~FacebookPlayingUserData() = default;

    std::string ToString() const;

    std::string Birthday;
    std::string Email;
    std::string FirstName;
    std::string Gender;
    std::string LastName;
    std::shared_ptr<FacebookLocation> Location;
    std::shared_ptr<FacebookAgeRange> AgeRangeData;
    std::string ThirdPartyId;
    std::string BusinessToken;
    std::string ScopedId;
    std::string Name;
    std::shared_ptr<FacebookPicture> PictureData;
};

struct FacebookFullUserData : FacebookPlayingUserData {
    bool IsFriendWith(const std::string& friendId) const;
    bool CanInviteToPlay(const std::string& friendId) const;

    std::shared_ptr<FacebookPermissionCollection> UserPermissions;
    std::shared_ptr<FacebookFriendCollection> PlayingFriends;
    std::shared_ptr<FacebookFriendCollection> InvitableFriends;
};

void from_json(const Json& json, FacebookPlayingUserData& data);
void from_json(const Json& json, FacebookFullUserData& data);

// A friend who also plays.
struct FacebookPlayer {
    std::string Name;
    std::string FacebookId;
};

// What the game asks of the social network.
namespace FacebookConsts {

inline constexpr const char* ME_FULL_USER_DATA_API_REQUEST = "me?fields=name,picture";
inline constexpr const char* ME_PLAYING_USER_DATA_API_REQUEST =
    "me?fields=id,name,email,age_range,picture,first_name,last_name,gender,birthday,third_party_id,token_for_business";
inline constexpr const char* FACEBOOK_INVITABLE_FRIENDS_PERMISSION = "invitable_friends.limit(5000)";
inline constexpr const char* FACEBOOK_LOCATION_PERMISSION =
    "location{location{country_code,country,city,state,region}}";

// The permissions asked at login: gaming_profile, critical, unless more were added.
const FacebookRequestedPermissionScope& DefaultPermissions();
void AddAdditionalPermission(FacebookPermissionName permission, FacebookPermissionPriority priority);

} // namespace FacebookConsts

// Run after a login that found friends who play, so that their pictures can be fetched. Its command does nothing
// of itself.
class CacheFriendsPicturesSignal : public Signal<> {};
// The ids invited; nothing sends it.
class FacebookInviteFinishedSignal : public Signal<std::vector<std::string>> {};

class IKTFacebookService {
public:
    virtual ~IKTFacebookService() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoggedInUsingCachedData() const = 0;
    virtual bool FacebookLocationEnabled() const = 0;
    virtual std::shared_ptr<FacebookFullUserData> UserData() const = 0;
    virtual const std::optional<FacebookUserAccessData>& CachedUserData() const = 0;
    virtual std::string CurrentAccessToken() const = 0;
    virtual Promise<WebResponse<RawTexture>> LoadProfilePictureByFacebookId(const std::string& facebookId) = 0;
    virtual Promise<void> Login() = 0;
    virtual Promise<void> Logout() = 0;
};

// The game's one way to the social network: signs the player in, silently with the login the network holds or with
// the permissions dialog, and falls back to the stored token when the live login fails; fetches the profile and the
// friends who play, and logs out. A login asked for while one runs joins it.
class ContextBeingDestroyedSignal;

class KTFacebookService : public Object, public IKTFacebookService {
public:
    static constexpr const char* ProfilePictureUrlTemplate =
        "https://graph.facebook.com/v2.12/{0}/picture?type=normal&width=128&heigth=128";
    static constexpr int SingleProfilePicLoadTimeout = 5;

    void Inject(Injector& inject);
    // Makes the processors once the injections are in.
    void PostConstruction();
    void OnInjected();
    // Runs as the game context is taken down: a token request still waiting has nobody to answer.
    void DeConstruction();
    ~KTFacebookService() override;

    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    bool IsLoggedInUsingCachedData() const override;
    bool FacebookLocationEnabled() const override;
    std::shared_ptr<FacebookFullUserData> UserData() const override;
    const std::optional<FacebookUserAccessData>& CachedUserData() const override;
    std::string CurrentAccessToken() const override;
    const std::vector<FacebookPlayer>& PlayingFriends() const;
    bool IsFacebookFriend(const FacebookPlayer* player) const;

    Promise<WebResponse<RawTexture>> LoadProfilePictureByFacebookId(const std::string& facebookId) override;
    Promise<void> Login() override;
    Promise<void> Logout() override;

    // Failed logins needed before a valid stored token is taken in place of a live login.
    int RetryCount = 0;
    bool _isOverridenLogin = false;

    Ref<IFacebookManager> FacebookManager;
    Ref<IConfigurationManager> ConfigurationManager;
    Ref<IConnectivityService> ConnectivityService;
    Ref<CacheFriendsPicturesSignal> CacheFriendsPictures;
    Ref<ContextBeingDestroyedSignal> ContextBeingDestroyed;

private:
    Promise<void> Initialize();
    void StartLogin();
    void OnAccessTokenResult(std::string accessToken);
    Promise<void> StartPermissionsLogin();
    void OnLoginSuccess();
    void CachePlayers();
    void OnLoginFailed(std::exception_ptr exception);
    void LoginFail(std::exception_ptr exception);
    void Relogin();
    void FinishLogin();
    void ClearLogin();

    std::vector<FacebookPlayer> _playingFriends;
    bool _hasTriedRelogin = false;
    bool _isPermissionsLogin = false;
    bool isLoggedInUsingCachedData = false;
    std::optional<Promise<void>> _loginPromise;

    std::shared_ptr<DefaultInitializeProcessor> _initializeFacebookProcessor;
    std::shared_ptr<PermissionsLoginProcessor> _permissionsLoginProcessor;
    std::shared_ptr<DefaultGetFullUserDataProcessor> _retrieveFullUserDataProcessor;
    std::shared_ptr<DefaultLogoutProcessor> _logoutFacebookProcessor;
};

// Failed logins since the last one that succeeded, shared by every service of the process. A service.
struct FacebookLoginFailures {
    int _failCount = 0;
};
