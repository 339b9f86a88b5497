/*
 * Declares two layers that share one calling style: state queries return at once, while operations
 * that reach the network report through callbacks passed by value. A caller talks to the manager
 * interface, the manager holds a mediator through a shared pointer, and the mediator's answers
 * come back as shared result objects. Initialize has to come first, since it is the call through
 * which a mediator can be supplied. Failures travel as a reason code, with an added text for calls
 * other than login and initialization. Both layers expose a visibility signal of their own, so a
 * subscriber depends on the layer it subscribed to.
 */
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
using FacebookShareSucceeded = Callback<void(std::shared_ptr<FacebookSdkShareCallResult>)>;
using FacebookAppRequestSucceeded = Callback<void(std::shared_ptr<FacebookSdkAppRequestResult>)>;
using FacebookPaySucceeded = Callback<void(std::shared_ptr<FacebookSdkPayApiCallResult>)>;
using FacebookEventParameters = std::map<std::string, std::string>;

// The seam between the manager and the network: Initialize accepts any implementation, so another
// one can take the place of the default without a change to the manager's callers. An
// implementation must report each outcome through the callbacks it was given, because the
// operations return void and the caller has no other way to learn that a call ended.
class IFacebookSdkMediator {
public:
    // Lets an implementation be destroyed correctly through a pointer to the interface.
    virtual ~IFacebookSdkMediator() = default;

    // Separate from IsLoggedIn: a login that was started but not yet answered is a state of its
    // own, and neither query alone describes it.
    virtual bool IsInLoginProcess() const = 0;
    virtual bool IsSdkInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    // Not succeeded while there is none.
    virtual SignInResult CurrentAccessToken() const = 0;
    // Hands out a reference, not a copy, so handlers must be attached to the returned object
    // itself; a copied signal would be a different one. The reference is good for as long as the
    // mediator lives.
    virtual Signal<bool>& VisibilityChanged() = 0;
    // Answers the names of the declined permissions, or true for an error.
    virtual void IsAccessTokenSynchronized(const SignInResult& accessToken,
                                           Callback<void(std::vector<std::string>, bool)> accessTokenSyncCallback) = 0;
    // The permission list is borrowed for the duration of the call. An implementation that needs
    // it after returning has to copy it, whereas the callbacks are passed by value and can be
    // moved into storage.
    virtual void LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& readPermissions,
                                          FacebookLoginSucceeded loginSuccessCallback,
                                          FacebookLoginFailed loginFailedCallback) = 0;
    // Kept apart from the read login so that one request never has to mix both kinds; the element
    // type is the same for both lists, so the compiler will not notice a list passed to the wrong
    // method.
    virtual void LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& publishPermissions,
                                             FacebookLoginSucceeded loginSuccessCallback,
                                             FacebookLoginFailed loginFailedCallback) = 0;
    // Success carries no data, so a plain action is enough; failure brings both the reason and a
    // text for the log.
    virtual void LogOut(Action successCallback, FacebookCallFailed failedCallback) = 0;
    // One callback serves both outcomes through its flag, so unlike LogOut there is no reason code
    // to tell one failure from another.
    virtual void RevokeLogin(Callback<void(bool)> callback) = 0;
    // Failure reuses the login failure type, which means a reason arrives without any text.
    virtual void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback) = 0;
    // Form data is optional as a whole: no map and an empty map are different values, and an
    // implementation can tell them apart. There is no default argument at this level, so a caller
    // must say which one it means.
    virtual void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                         FacebookCallFailed apiCallFailedCallback, FacebookFormData formData) = 0;
    // A missing request is refused.
    virtual void PostToWall(const FacebookPostToWallRequest* request, FacebookShareSucceeded resultCallback,
                            FacebookCallFailed apiCallFailedCallback) = 0;
    // Takes a reference where the manager takes a pointer, so a null request has to be refused
    // before the call gets here; dereferencing it to make this call would already be undefined
    // behaviour.
    virtual void SendAppInvite(const FacebookAppInviteRequest& request, FacebookAppRequestSucceeded resultCallback,
                               FacebookCallFailed apiCallFailedCallback) = 0;
    virtual void SendOGActionInvite(const FacebookOGActionInviteRequest& request,
                                    FacebookAppRequestSucceeded resultCallback,
                                    FacebookCallFailed apiCallFailedCallback) = 0;
    // The optional value keeps an event without a number distinct from one whose number is 0.
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> value,
                             const FacebookEventParameters& parameters, FacebookCallFailed apiCallFailedCallback) = 0;
    // The amount is a float with 24 significant bits, so large sums lose whole units: 16777217 is
    // stored as 16777216. Exact bookkeeping should not be based on this value.
    virtual void LogPurchaseEvent(float value, const std::string& currency, const FacebookEventParameters& parameters,
                                  FacebookCallFailed failedCallback) = 0;
    // The quantity limits stand before the request id here, but after it in
    // IFacebookWebInterface::Pay, so arguments must be reordered when one call is forwarded to the
    // other. The three trailing strings share a type, and swapping two of them compiles without
    // complaint. An absent limit is an empty optional, which differs from a limit of 0.
    virtual void CanvasPay(const std::string& productId, int quantity, std::optional<int> quantityMin,
                           std::optional<int> quantityMax, const std::string& requestId,
                           const std::string& pricepointId, const std::string& testCurrency,
                           FacebookPaySucceeded resultCallback, FacebookCallFailed failCallback) = 0;
};

// The mediator over the platform's social network.
class DefaultFacebookSdkMediator : public Object, public IFacebookSdkMediator {
public:
    // These texts are passed to failure callbacks that take a std::string, so the receiver gets
    // its own copy and need not care about the lifetime of the literal.
    static constexpr const char* QUERY_IS_EMPTY_ERROR_STRING = "API Query is empty";
    static constexpr const char* SHARE_REQUEST_IS_NULL_ERROR_STRING = "Share request is null";
    static constexpr const char* CANVAS_PAY_ACTION = "purchaseitem";
    // The placeholder takes the token: with a token of abc the query becomes
    // /me/permissions?access_token=abc. The finished query therefore contains the token and must
    // be kept out of logs just as the token is.
    static constexpr const char* ACCESS_TOKEN_SYNC_QUERY_FORMAT = "/me/permissions?access_token={0}";
    // Just the path. ApiCall takes the HTTP method as a separate argument, and that argument
    // decides what is done to the permissions.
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
    void PostToWall(const FacebookPostToWallRequest* request, FacebookShareSucceeded resultCallback,
                    FacebookCallFailed apiCallFailedCallback) override;
    void SendAppInvite(const FacebookAppInviteRequest& request, FacebookAppRequestSucceeded resultCallback,
                       FacebookCallFailed apiCallFailedCallback) override;
    void SendOGActionInvite(const FacebookOGActionInviteRequest& request, FacebookAppRequestSucceeded resultCallback,
                            FacebookCallFailed apiCallFailedCallback) override;
    void LogAppEvent(const std::string& eventName, std::optional<float> value,
                     const FacebookEventParameters& parameters, FacebookCallFailed apiCallFailedCallback) override;
    void LogPurchaseEvent(float value, const std::string& currency, const FacebookEventParameters& parameters,
                          FacebookCallFailed failedCallback) override;
    void CanvasPay(const std::string& productId, int quantity, std::optional<int> quantityMin,
                   std::optional<int> quantityMax, const std::string& requestId, const std::string& pricepointId,
                   const std::string& testCurrency, FacebookPaySucceeded resultCallback,
                   FacebookCallFailed failCallback) override;

    // The last answer of each kind; the same object that its caller got.
    std::shared_ptr<FacebookSdkLoginResult> CurrentLoginResult;
    // A null pointer means that no answer of this kind is held. Because ownership is shared with
    // the caller, a change made through either pointer is seen by both, and replacing this one
    // does not destroy a result that the caller still holds.
    std::shared_ptr<FacebookSdkApiCallResult> CurrentApiCallResult;
    std::shared_ptr<FacebookSdkShareCallResult> CurrentShareCallResult;
    std::shared_ptr<FacebookSdkAppRequestResult> CurrentAppRequestResult;
    bool IsInInitializationProcess = false;

private:
    // Has the same parameters as the two public logins but no mark for read or publish, so code in
    // here cannot tell which of them it serves.
    void Login(const std::vector<FacebookRequestedPermission>& permissions, FacebookLoginSucceeded success,
               FacebookLoginFailed failed);
    // Takes the request by value, so it can be altered or moved on without touching the caller's
    // object. Invites of both kinds share its callback types.
    void SendAppRequest(AppRequest request, FacebookAppRequestSucceeded resultCallback,
                        FacebookCallFailed apiCallFailedCallback);
    // Receives no arguments, so anything needed to report the end of initialization has to be kept
    // in fields beforehand.
    void OnSdkInitComplete();
    void OnSdkVisibilityChanged(bool visible);

    // Differs from the public initialization flag: the two processes are tracked separately, and
    // one being active says nothing about the other.
    bool isInLoginProcess = false;
    // The network here needs no set-up of its own: it is ready once asked.
    bool initialized = false;
    // A single slot: it remembers one waiting caller, and storing another callback replaces the
    // one before it.
    FacebookInitialized _initializedCallback;
    // Held by value, so subscriptions end with the mediator and a reference to this member must
    // not outlive it.
    Signal<bool> visibilityChanged;
};

// Payments through the network's own checkout.
class IFacebookWebInterface {
public:
    virtual ~IFacebookWebInterface() = default;

    // The request id comes before the optional limits, unlike in CanvasPay. Price point and test
    // currency are neighbouring strings, so their order needs care at each call.
    virtual void Pay(const std::string& productId, int quantity, const std::string& requestId,
                     std::optional<int> quantityMin, std::optional<int> quantityMax, const std::string& pricepointId,
                     const std::string& testCurrency, FacebookPaySucceeded resultCallback,
                     FacebookCallFailed failCallback) = 0;
};

// What the rest of the toolkit programs against. Requests come in as pointers and may be null,
// which makes the manager the place where a missing request is turned into a failure callback
// instead of a crash.
class IFacebookManager {
public:
    virtual ~IFacebookManager() = default;

    // Returns a reference into an object the manager owns or is, so it must not be kept longer
    // than the manager.
    virtual IFacebookWebInterface& Web() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual Signal<bool>& VisibilityChanged() = 0;
    // Logs in with a stored token once the network confirms which permissions it lacks.
    virtual void Login(const SignInResult* accessToken, FacebookLoginSucceeded loginSuccessCallback,
                       FacebookLoginFailed loginFailedCallback) = 0;
    // Both overloads take a pointer first, so a bare nullptr is ambiguous and does not compile.
    // Pass a typed pointer to choose one: a null SignInResult pointer selects the token login, a
    // null scope pointer this one.
    virtual void Login(const FacebookRequestedPermissionScope* permissions, FacebookLoginSucceeded loginSuccessCallback,
                       FacebookLoginFailed loginFailedCallback) = 0;
    virtual void RevokeLogin(Callback<void(bool)> callback) = 0;
    virtual void LogOut(Action successCallback, FacebookCallFailed failedCallback) = 0;
    // Only the callbacks and the mediator are used; the network's own settings hold the rest.
    virtual void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback,
                            const std::string& appId, bool cookie, bool logging, bool status, bool xfbml,
                            bool frictionlessRequests, const std::string& authResponse, const std::string& jsSdkLocale,
                            std::shared_ptr<IFacebookSdkMediator> sdkMediator = nullptr) = 0;
    // Default arguments of virtual methods are chosen by the static type of the object expression,
    // not by the override that runs. The implementing class repeats the same default, and the two
    // must be changed together.
    virtual void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                         FacebookCallFailed apiCallFailedCallback, FacebookFormData formData = std::nullopt) = 0;
    virtual void PostToWall(const FacebookPostToWallRequest* request, FacebookShareSucceeded resultCallback,
                            FacebookCallFailed apiCallFaildCallback) = 0;
    // Posted as a graph call of the request's query with its parameters.
    virtual void PostOpenGraph(const FacebookPostOpenGraphRequest* request, FacebookCallSucceeded resultCallback,
                               FacebookCallFailed apiCallFailedCallback) = 0;
    // The pointer may be null, while the mediator's method of the same name takes a reference, so
    // the check belongs between the two.
    virtual void SendAppInvite(const FacebookAppInviteRequest* request, FacebookAppRequestSucceeded resultCallback,
                               FacebookCallFailed apiCallFailedCallback) = 0;
    virtual void SendOGActionInvite(const FacebookOGActionInviteRequest* request,
                                    FacebookAppRequestSucceeded resultCallback,
                                    FacebookCallFailed apiCallFailedCallback) = 0;
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> value,
                             const FacebookEventParameters& parameters, FacebookCallFailed apiCallFailedCallback) = 0;
    virtual void LogPurchaseEvent(float value, const std::string& currency, const FacebookEventParameters& parameters,
                                  FacebookCallFailed failedCallback) = 0;
    // Nothing unless logged in.
    virtual std::shared_ptr<FacebookSdkLoginResult> GetLoginResultForCurrentState() const = 0;
};

// Implements the payment interface as well, which lets one object answer both roles with the same
// mediator and the same login state. No constructor is declared, so a new manager starts without a
// mediator, and nothing may be forwarded until Initialize has provided one.
class PlimsaFacebookManager : public Object, public IFacebookManager, public IFacebookWebInterface {
public:
    static constexpr const char* SDK_IS_NOT_INITIALIZED_ERROR_STRING = "Facebook SDK is not initialized";
    static constexpr const char* OPEN_GRAPH_REQUEST_IS_NULL = "Open graph request is null";

    // The manager itself.
    IFacebookWebInterface& Web() override;
    bool IsInitialized() const override;
    bool IsLoggedIn() const override;
    Signal<bool>& VisibilityChanged() override;
    void Login(const SignInResult* accessToken, FacebookLoginSucceeded loginSuccessCallback,
               FacebookLoginFailed loginFailedCallback) override;
    void Login(const FacebookRequestedPermissionScope* permissions, FacebookLoginSucceeded loginSuccessCallback,
               FacebookLoginFailed loginFailedCallback) override;
    // Not part of IFacebookManager, so code that holds the interface gets here through Login with
    // a permission scope.
    void LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                  FacebookLoginSucceeded success, FacebookLoginFailed failed);
    void LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                     FacebookLoginSucceeded success, FacebookLoginFailed failed);
    void RevokeLogin(Callback<void(bool)> callback) override;
    void LogOut(Action successCallback, FacebookCallFailed failedCallback) override;
    // Five flags in a row are matched by position alone, and swapping two of them still compiles.
    // The default mediator repeats the one in the interface and has to stay equal to it.
    void Initialize(FacebookInitialized initializedCallback, FacebookLoginFailed initializeFailedCallback,
                    const std::string& appId, bool cookie, bool logging, bool status, bool xfbml,
                    bool frictionlessRequests, const std::string& authResponse, const std::string& jsSdkLocale,
                    std::shared_ptr<IFacebookSdkMediator> sdkMediator = nullptr) override;
    void ApiCall(const std::string& query, const std::string& httpMethod, FacebookCallSucceeded resultCallback,
                 FacebookCallFailed apiCallFailedCallback, FacebookFormData formData = std::nullopt) override;
    void PostToWall(const FacebookPostToWallRequest* request, FacebookShareSucceeded resultCallback,
                    FacebookCallFailed apiCallFaildCallback) override;
    void PostOpenGraph(const FacebookPostOpenGraphRequest* request, FacebookCallSucceeded resultCallback,
                       FacebookCallFailed apiCallFailedCallback) override;
    void SendAppInvite(const FacebookAppInviteRequest* request, FacebookAppRequestSucceeded resultCallback,
                       FacebookCallFailed apiCallFailedCallback) override;
    void SendOGActionInvite(const FacebookOGActionInviteRequest* request, FacebookAppRequestSucceeded resultCallback,
                            FacebookCallFailed apiCallFailedCallback) override;
    void LogAppEvent(const std::string& eventName, std::optional<float> value,
                     const FacebookEventParameters& parameters, FacebookCallFailed apiCallFailedCallback) override;
    void LogPurchaseEvent(float value, const std::string& currency, const FacebookEventParameters& parameters,
                          FacebookCallFailed failedCallback) override;
    // The result may be null, so a caller must test it before use.
    std::shared_ptr<FacebookSdkLoginResult> GetLoginResultForCurrentState() const override;
    // Only while logged in.
    void Pay(const std::string& productId, int quantity, const std::string& requestId, std::optional<int> quantityMin,
             std::optional<int> quantityMax, const std::string& pricepointId, const std::string& testCurrency,
             FacebookPaySucceeded resultCallback, FacebookCallFailed failCallback) override;

private:
    void OnMediatorVisibilityChanged(bool visible);

    // Shared ownership lets whoever supplied the mediator keep using it. It is null in a new
    // manager, so each use depends on Initialize having run.
    std::shared_ptr<IFacebookSdkMediator> _sdkMediator;
    // Exists from construction, before there is a mediator, so it can be subscribed to earlier
    // than the mediator's own signal.
    Signal<bool> visibilityChanged;
};
