#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"
#include "server/signin/FacebookSdkResults.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The toolkit's front to the social network: the manager checks that the network is ready, splits a permission
// list into a read and a publish login and names every refusal with a reason; the mediator below it is the only
// class that calls the network, keeps its last answers and turns whatever the network throws into a failure.

using FacebookFormData = std::optional<std::map<std::string, std::string>>;
using FacebookLoginSucceeded = Callback<void(std::shared_ptr<FacebookSdkLoginResult>)>;
using FacebookLoginFailed = Callback<void(FacebookSdkCallFailReason)>;
using FacebookCallSucceeded = Callback<void(std::shared_ptr<FacebookSdkApiCallResult>)>;
using FacebookCallFailed = Callback<void(FacebookSdkCallFailReason, std::string)>;
using FacebookInitialized = Callback<void(FacebookSdkInitializedResult)>;

class IFacebookSdkMediator {
public:
    virtual ~IFacebookSdkMediator() = default;

    virtual bool IsInLoginProcess() const = 0;
    virtual bool IsSdkInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // Not succeeded while there is none.
    virtual SignInResult CurrentAccessToken() const = 0;
    virtual Signal<bool>& VisibilityChanged() = 0;
    // Answers the names of the declined permissions, or true for an error.
    virtual void IsAccessTokenSynchronized(const SignInResult& accessToken,
                                           Callback<void(std::vector<std::string>, bool)> accessTokenSyncCallback) = 0;
    virtual void LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& readPermissions,
                                          FacebookLoginSucceeded loginSuccessCallback,
                                          FacebookLoginFailed loginFailedCallback) = 0;
    virtual void LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& publishPermissions,
                                             FacebookLoginSucceeded loginSuccessCallback,
                                             FacebookLoginFailed loginFailedCallback) = 0;
    virtual void LogOut(Action successCallback, FacebookCallFailed failedCallback) = 0;
    virtual void RevokeLogin(Callback<void(bool)> callback) = 0;
    virtual void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback) = 0;
    virtual void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                         FacebookCallFailed apiCallFailedCallback, FacebookFormData formData) = 0;
};

// The mediator over the platform's social network.
class DefaultFacebookSdkMediator : public Object, public IFacebookSdkMediator {
public:
    static constexpr const char* QUERY_IS_EMPTY_ERROR_STRING = "API Query is empty";
    static constexpr const char* ACCESS_TOKEN_SYNC_QUERY_FORMAT = "/me/permissions?access_token={0}";
    static constexpr const char* REVOKE_LOGIN_QUERY = "/me/permissions";

    DefaultFacebookSdkMediator();

    bool IsInLoginProcess() const override;
    bool IsSdkInitialized() const override;
    bool IsLoggedIn() const override;
    SignInResult CurrentAccessToken() const override;
    Signal<bool>& VisibilityChanged() override;
    void IsAccessTokenSynchronized(const SignInResult& accessToken,
                                   Callback<void(std::vector<std::string>, bool)> accessTokenSyncCallback) override;
    void LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& readPermissions,
                                  FacebookLoginSucceeded loginSuccessCallback,
                                  FacebookLoginFailed loginFailedCallback) override;
    void LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& publishPermissions,
                                     FacebookLoginSucceeded loginSuccessCallback,
                                     FacebookLoginFailed loginFailedCallback) override;
    void LogOut(Action successCallback, FacebookCallFailed failedCallback) override;
    void RevokeLogin(Callback<void(bool)> callback) override;
    void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback) override;
    void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                 FacebookCallFailed apiCallFailedCallback, FacebookFormData formData) override;

    std::shared_ptr<FacebookSdkLoginResult> CurrentLoginResult;
    std::shared_ptr<FacebookSdkApiCallResult> CurrentApiCallResult;
    bool IsInInitializationProcess = false;

private:
    void Login(const std::vector<FacebookRequestedPermission>& permissions, FacebookLoginSucceeded success,
               FacebookLoginFailed failed);
    void OnSdkInitComplete();

    bool isInLoginProcess = false;
    // The network here needs no set-up of its own: it is ready once asked.
    bool initialized = false;
    FacebookInitialized _initializedCallback;
    Signal<bool> visibilityChanged;
};

class IFacebookManager {
public:
    virtual ~IFacebookManager() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual Signal<bool>& VisibilityChanged() = 0;
    // Logs in with a stored token once the network confirms which permissions it lacks.
    virtual void Login(const SignInResult* accessToken, FacebookLoginSucceeded loginSuccessCallback,
                       FacebookLoginFailed loginFailedCallback) = 0;
    virtual void Login(const FacebookRequestedPermissionScope* permissions, FacebookLoginSucceeded loginSuccessCallback,
                       FacebookLoginFailed loginFailedCallback) = 0;
    virtual void RevokeLogin(Callback<void(bool)> callback) = 0;
    virtual void LogOut(Action successCallback, FacebookCallFailed failedCallback) = 0;
    // Only the callbacks and the mediator are used; the network's own settings hold the rest.
    virtual void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback,
                            std::shared_ptr<IFacebookSdkMediator> sdkMediator = nullptr) = 0;
    virtual void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                         FacebookCallFailed apiCallFailedCallback, FacebookFormData formData = std::nullopt) = 0;
    // Nothing unless logged in.
    virtual std::shared_ptr<FacebookSdkLoginResult> GetLoginResultForCurrentState() const = 0;
};

class PlimsaFacebookManager : public Object, public IFacebookManager {
public:
    static constexpr const char* SDK_IS_NOT_INITIALIZED_ERROR_STRING = "Facebook SDK is not initialized";

    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    Signal<bool>& VisibilityChanged() override;
    void Login(const SignInResult* accessToken, FacebookLoginSucceeded loginSuccessCallback,
               FacebookLoginFailed loginFailedCallback) override;
    void Login(const FacebookRequestedPermissionScope* permissions, FacebookLoginSucceeded loginSuccessCallback,
               FacebookLoginFailed loginFailedCallback) override;
    void LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                  FacebookLoginSucceeded success, FacebookLoginFailed failed);
    void LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                     FacebookLoginSucceeded success, FacebookLoginFailed failed);
    void RevokeLogin(Callback<void(bool)> callback) override;
    void LogOut(Action successCallback, FacebookCallFailed failedCallback) override;
    void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback,
                    std::shared_ptr<IFacebookSdkMediator> sdkMediator = nullptr) override;
    void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                 FacebookCallFailed apiCallFailedCallback, FacebookFormData formData = std::nullopt) override;
    std::shared_ptr<FacebookSdkLoginResult> GetLoginResultForCurrentState() const override;

private:
    void OnMediatorVisibilityChanged(bool visible);

    std::shared_ptr<IFacebookSdkMediator> _sdkMediator;
    Signal<bool> visibilityChanged;
};
