#include "server/signin/FacebookManager.h"

#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"

#include <fmt/format.h>

namespace {

std::vector<std::string> NamesOf(const std::vector<FacebookRequestedPermission>& permissions) {
    std::vector<std::string> names;
    for (const FacebookRequestedPermission& permission : permissions)
        names.push_back(permission.NameString());
    return names;
}

std::string WithEncodedSpaces(std::string text) {
    for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 3))
        text.replace(at, 1, "%20");
    return text;
}

} // namespace

DefaultFacebookSdkMediator::DefaultFacebookSdkMediator()
    : CurrentLoginResult(std::make_shared<FacebookSdkLoginResult>()),
      CurrentShareCallResult(std::make_shared<FacebookSdkShareCallResult>(std::nullopt)),
      CurrentAppRequestResult(std::make_shared<FacebookSdkAppRequestResult>(std::nullopt)) {}

bool DefaultFacebookSdkMediator::IsInLoginProcess() const {
    return isInLoginProcess;
}

bool DefaultFacebookSdkMediator::IsSdkInitialized() const {
    return initialized && Service<SocialNetwork>().IsAvailable();
}

bool DefaultFacebookSdkMediator::IsLoggedIn() const {
    return IsSdkInitialized() && Service<SocialNetwork>().IsLoggedIn();
}

SignInResult DefaultFacebookSdkMediator::CurrentAccessToken() const {
    return Service<SocialNetwork>().CurrentAccess();
}

Signal<bool>& DefaultFacebookSdkMediator::VisibilityChanged() {
    return visibilityChanged;
}

void DefaultFacebookSdkMediator::Initialize(FacebookInitialized initializedCallback,
                                            FacebookLoginFailed initializeFailedCallback) {
    if (IsInInitializationProcess)
        return initializeFailedCallback(FacebookSdkCallFailReason::AlreadyInProcessOfInit);
    IsInInitializationProcess = true;
    _initializedCallback = std::move(initializedCallback);
    Service<SocialNetwork>().Initialize({this, &DefaultFacebookSdkMediator::OnSdkInitComplete},
                                        {this, &DefaultFacebookSdkMediator::OnSdkVisibilityChanged});
}

void DefaultFacebookSdkMediator::OnSdkInitComplete() {
    IsInInitializationProcess = false;
    initialized = Service<SocialNetwork>().IsAvailable();
    const FacebookInitialized answer = std::exchange(_initializedCallback, nullptr);
    answer(FacebookSdkInitializedResult(IsSdkInitialized(), IsLoggedIn(), CurrentAccessToken().succeeded));
}

void DefaultFacebookSdkMediator::OnSdkVisibilityChanged(bool visible) {
    visibilityChanged.Dispatch(visible);
}

void DefaultFacebookSdkMediator::LoginWithReadPermissions(
    const std::vector<FacebookRequestedPermission>& readPermissions, FacebookLoginSucceeded loginSuccessCallback,
    FacebookLoginFailed loginFailedCallback) {
    Login(readPermissions, std::move(loginSuccessCallback), std::move(loginFailedCallback));
}

void DefaultFacebookSdkMediator::LoginWithPublishPermissions(
    const std::vector<FacebookRequestedPermission>& publishPermissions, FacebookLoginSucceeded loginSuccessCallback,
    FacebookLoginFailed loginFailedCallback) {
    Login(publishPermissions, std::move(loginSuccessCallback), std::move(loginFailedCallback));
}

void DefaultFacebookSdkMediator::Login(const std::vector<FacebookRequestedPermission>& permissions,
                                       FacebookLoginSucceeded success, FacebookLoginFailed failed) {
    if (isInLoginProcess)
        return failed(FacebookSdkCallFailReason::AlreadyInProcessOfLogin);
    isInLoginProcess = true;
    try {
        Service<SocialNetwork>().Login(NamesOf(permissions), {this, [this, success](SignInResult answer) {
                                                                  isInLoginProcess = false;
                                                                  CurrentLoginResult =
                                                                      std::make_shared<FacebookSdkLoginResult>(answer);
                                                                  success(CurrentLoginResult);
                                                              }});
    } catch (const std::exception& error) {
        isInLoginProcess = false;
        CurrentLoginResult = std::make_shared<FacebookSdkLoginResult>();
        ZLogger::Error("The social network failed to log in: {0}", {error.what()});
        failed(FacebookSdkCallFailReason::ApiCallException);
    }
}

void DefaultFacebookSdkMediator::LogOut(Action successCallback, FacebookCallFailed failedCallback) {
    try {
        Service<SocialNetwork>().Logout();
    } catch (const std::exception& error) {
        return failedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
    successCallback();
}

void DefaultFacebookSdkMediator::RevokeLogin(Callback<void(bool)> callback) {
    ApiCall(REVOKE_LOGIN_QUERY, "DELETE",
            {this, [callback](std::shared_ptr<FacebookSdkApiCallResult>) { callback(true); }},
            {this, [callback](FacebookSdkCallFailReason, std::string) { callback(false); }}, std::nullopt);
}

void DefaultFacebookSdkMediator::ApiCall(const std::string& query, const std::string& httpMethod,
                                         FacebookCallSucceeded resultCallback, FacebookCallFailed apiCallFailedCallback,
                                         FacebookFormData formData) {
    if (query.empty())
        return apiCallFailedCallback(FacebookSdkCallFailReason::QueryIsEmpty, QUERY_IS_EMPTY_ERROR_STRING);
    std::vector<std::pair<std::string, std::string>> form;
    if (formData)
        for (const auto& [key, value] : *formData)
            form.emplace_back(WithEncodedSpaces(key), WithEncodedSpaces(value));
    try {
        Service<SocialNetwork>().GraphCall(query, httpMethod, std::move(form),
                                           {this, [this, resultCallback](GraphResult answer) {
                                                CurrentApiCallResult =
                                                    std::make_shared<FacebookSdkApiCallResult>(std::move(answer));
                                                resultCallback(CurrentApiCallResult);
                                            }});
    } catch (const std::exception& error) {
        CurrentApiCallResult = std::make_shared<FacebookSdkApiCallResult>(std::nullopt);
        apiCallFailedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::PostToWall(const FacebookPostToWallRequest* request,
                                            FacebookShareSucceeded resultCallback,
                                            FacebookCallFailed apiCallFailedCallback) {
    if (!request)
        return apiCallFailedCallback(FacebookSdkCallFailReason::RequestIsEmpty, SHARE_REQUEST_IS_NULL_ERROR_STRING);
    FeedShare share{.toId = request->FriendId,
                    .link = request->LinkUri().value_or(""),
                    .linkName = request->LinkName,
                    .linkCaption = request->LinkCaption,
                    .linkDescription = request->LinkDescription,
                    .picture = request->ImageUri().value_or(""),
                    .mediaSource = request->MediaSource};
    try {
        Service<SocialNetwork>().Share(std::move(share),
                                       {this, [this, resultCallback](ShareAnswer answer) {
                                            CurrentShareCallResult =
                                                std::make_shared<FacebookSdkShareCallResult>(std::move(answer));
                                            resultCallback(CurrentShareCallResult);
                                        }});
    } catch (const std::exception& error) {
        CurrentShareCallResult = std::make_shared<FacebookSdkShareCallResult>(std::nullopt);
        apiCallFailedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::SendAppInvite(const FacebookAppInviteRequest& request,
                                               FacebookAppRequestSucceeded resultCallback,
                                               FacebookCallFailed apiCallFailedCallback) {
    SendAppRequest(
        {.message = request.Message, .recipients = request.TargetIds, .data = request.Data, .title = request.Title},
        std::move(resultCallback), std::move(apiCallFailedCallback));
}

void DefaultFacebookSdkMediator::SendOGActionInvite(const FacebookOGActionInviteRequest& request,
                                                    FacebookAppRequestSucceeded resultCallback,
                                                    FacebookCallFailed apiCallFailedCallback) {
    SendAppRequest({.message = request.Message,
                    .actionType = EnumName(request.OGActionType),
                    .objectId = request.ObjectId,
                    .recipients = request.TargetIds,
                    .data = request.Data,
                    .title = request.Title},
                   std::move(resultCallback), std::move(apiCallFailedCallback));
}

void DefaultFacebookSdkMediator::SendAppRequest(AppRequest request, FacebookAppRequestSucceeded resultCallback,
                                                FacebookCallFailed apiCallFailedCallback) {
    try {
        Service<SocialNetwork>().SendAppRequest(
            std::move(request), {this, [this, resultCallback](AppRequestAnswer answer) {
                                     CurrentAppRequestResult =
                                         std::make_shared<FacebookSdkAppRequestResult>(std::move(answer));
                                     resultCallback(CurrentAppRequestResult);
                                 }});
    } catch (const std::exception& error) {
        CurrentAppRequestResult = std::make_shared<FacebookSdkAppRequestResult>(std::nullopt);
        apiCallFailedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::LogAppEvent(const std::string& eventName, std::optional<float> value,
                                             const FacebookEventParameters& parameters,
                                             FacebookCallFailed apiCallFailedCallback) {
    try {
        Service<SocialNetwork>().LogAppEvent(eventName, value, parameters);
    } catch (const std::exception& error) {
        apiCallFailedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::LogPurchaseEvent(float value, const std::string& currency,
                                                  const FacebookEventParameters& parameters,
                                                  FacebookCallFailed failedCallback) {
    try {
        Service<SocialNetwork>().LogPurchase(value, currency, parameters);
    } catch (const std::exception& error) {
        failedCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::CanvasPay(const std::string& productId, int quantity, std::optional<int> quantityMin,
                                           std::optional<int> quantityMax, const std::string& requestId,
                                           const std::string& pricepointId, const std::string& testCurrency,
                                           FacebookPaySucceeded resultCallback, FacebookCallFailed failCallback) {
    CanvasPayment payment{.productId = productId,
                          .action = CANVAS_PAY_ACTION,
                          .quantity = quantity,
                          .quantityMin = quantityMin,
                          .quantityMax = quantityMax,
                          .requestId = requestId,
                          .pricepointId = pricepointId,
                          .testCurrency = testCurrency};
    try {
        Service<SocialNetwork>().Pay(
            std::move(payment), {this, [resultCallback, failCallback](PayAnswer answer) {
                                     if (!answer.error.empty())
                                         return failCallback(FacebookSdkCallFailReason::FailToPurchaseItem,
                                                             answer.error);
                                     resultCallback(std::make_shared<FacebookSdkPayApiCallResult>(std::move(answer)));
                                 }});
    } catch (const std::exception& error) {
        failCallback(FacebookSdkCallFailReason::ApiCallException, error.what());
    }
}

void DefaultFacebookSdkMediator::IsAccessTokenSynchronized(
    const SignInResult& accessToken, Callback<void(std::vector<std::string>, bool)> accessTokenSyncCallback) {
    // The token goes into the query, which is never logged.
    ApiCall(fmt::format(fmt::runtime(ACCESS_TOKEN_SYNC_QUERY_FORMAT), accessToken.accessToken), "GET",
            {this,
             [accessTokenSyncCallback](std::shared_ptr<FacebookSdkApiCallResult> result) {
                 if (!result || !result->IsValid() || !result->Error().empty() || !result->GraphResult_)
                     return accessTokenSyncCallback({}, true);
                 std::vector<std::string> declined;
                 try {
                     const auto collection = result->GraphResult_->data.get<FacebookPermissionCollection>();
                     if (collection.Permissions)
                         for (const FacebookPermission& permission : *collection.Permissions)
                             if (permission.Status == FacebookPermissionStatus::declined)
                                 declined.push_back(permission.PermissionNameString);
                 } catch (const std::exception&) {
                     return accessTokenSyncCallback({}, true);
                 }
                 accessTokenSyncCallback(std::move(declined), false);
             }},
            {this,
             [accessTokenSyncCallback](FacebookSdkCallFailReason, std::string) { accessTokenSyncCallback({}, true); }},
            std::nullopt);
}

IFacebookWebInterface& PlimsaFacebookManager::Web() {
    return *this;
}

bool PlimsaFacebookManager::IsInitialized() const {
    return _sdkMediator && _sdkMediator->IsSdkInitialized();
}

bool PlimsaFacebookManager::IsLoggedIn() const {
    return _sdkMediator && _sdkMediator->IsLoggedIn();
}

Signal<bool>& PlimsaFacebookManager::VisibilityChanged() {
    return visibilityChanged;
}

void PlimsaFacebookManager::OnMediatorVisibilityChanged(bool visible) {
    visibilityChanged.Dispatch(visible);
}

void PlimsaFacebookManager::Initialize(FacebookInitialized initializedCallback,
                                       FacebookLoginFailed initializeFailedCallback, const std::string& /*appId*/,
                                       bool /*cookie*/, bool /*logging*/, bool /*status*/, bool /*xfbml*/,
                                       bool /*frictionlessRequests*/, const std::string& /*authResponse*/,
                                       const std::string& /*jsSdkLocale*/,
                                       std::shared_ptr<IFacebookSdkMediator> sdkMediator) {
    // The network reads its app id and web options from its own settings; they are taken here for its web form.
    _sdkMediator = sdkMediator ? std::move(sdkMediator) : std::make_shared<DefaultFacebookSdkMediator>();
    const Callback<void(bool)> relay{this, &PlimsaFacebookManager::OnMediatorVisibilityChanged};
    _sdkMediator->VisibilityChanged().RemoveListener(relay);
    _sdkMediator->VisibilityChanged().AddListener(relay);
    if (!_sdkMediator->IsSdkInitialized())
        return _sdkMediator->Initialize(std::move(initializedCallback), std::move(initializeFailedCallback));
    initializedCallback(
        FacebookSdkInitializedResult(true, _sdkMediator->IsLoggedIn(), _sdkMediator->CurrentAccessToken().succeeded));
}

void PlimsaFacebookManager::Login(const SignInResult* accessToken, FacebookLoginSucceeded loginSuccessCallback,
                                  FacebookLoginFailed loginFailedCallback) {
    if (!accessToken || accessToken->accessToken.empty())
        return loginFailedCallback(FacebookSdkCallFailReason::AccessTokenIsEmpty);
    if (!IsInitialized())
        return loginFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized);
    const SignInResult token = *accessToken;
    _sdkMediator->IsAccessTokenSynchronized(
        token,
        {this, [token, loginSuccessCallback, loginFailedCallback](std::vector<std::string> declined, bool error) {
             if (error) {
                 Service<SocialNetwork>().SetCurrentAccess({});
                 return loginFailedCallback(FacebookSdkCallFailReason::ApiCallException);
             }
             Service<SocialNetwork>().SetCurrentAccess(token);
             loginSuccessCallback(std::make_shared<FacebookSdkLoginResult>(token, declined));
         }});
}

void PlimsaFacebookManager::Login(const FacebookRequestedPermissionScope* permissions,
                                  FacebookLoginSucceeded loginSuccessCallback,
                                  FacebookLoginFailed loginFailedCallback) {
    const FacebookRequestedPermissionScope scope = permissions ? *permissions : FacebookRequestedPermissionScope();
    const std::vector<FacebookRequestedPermission> publish = scope.GetPublishPermissions();
    LoginWithReadPermissions(
        scope.GetReadPermissions(),
        {this,
         [this, publish, loginSuccessCallback, loginFailedCallback](std::shared_ptr<FacebookSdkLoginResult> read) {
             if (read->Canceled() || publish.empty())
                 return loginSuccessCallback(read);
             LoginWithPublishPermissions(
                 publish,
                 {this,
                  [read, loginSuccessCallback](std::shared_ptr<FacebookSdkLoginResult> published) {
                      loginSuccessCallback(published->IsValid() && !published->Canceled() ? published : read);
                  }},
                 loginFailedCallback);
         }},
        loginFailedCallback);
}

void PlimsaFacebookManager::LoginWithReadPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                                     FacebookLoginSucceeded success, FacebookLoginFailed failed) {
    if (!IsInitialized())
        return failed(FacebookSdkCallFailReason::SdkIsNotInitialized);
    _sdkMediator->LoginWithReadPermissions(permissions, std::move(success), std::move(failed));
}

void PlimsaFacebookManager::LoginWithPublishPermissions(const std::vector<FacebookRequestedPermission>& permissions,
                                                        FacebookLoginSucceeded success, FacebookLoginFailed failed) {
    if (!IsInitialized())
        return failed(FacebookSdkCallFailReason::SdkIsNotInitialized);
    _sdkMediator->LoginWithPublishPermissions(permissions, std::move(success), std::move(failed));
}

void PlimsaFacebookManager::RevokeLogin(Callback<void(bool)> callback) {
    if (!_sdkMediator)
        return callback(false);
    _sdkMediator->RevokeLogin(std::move(callback));
}

void PlimsaFacebookManager::LogOut(Action successCallback, FacebookCallFailed failedCallback) {
    if (!IsInitialized())
        return failedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized, SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->LogOut(std::move(successCallback), std::move(failedCallback));
}

void PlimsaFacebookManager::ApiCall(const std::string& query, const std::string& httpMethod,
                                    FacebookCallSucceeded resultCallback, FacebookCallFailed apiCallFailedCallback,
                                    FacebookFormData formData) {
    if (!IsInitialized())
        return apiCallFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                     SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->ApiCall(query, httpMethod, std::move(resultCallback), std::move(apiCallFailedCallback),
                          std::move(formData));
}

std::shared_ptr<FacebookSdkLoginResult> PlimsaFacebookManager::GetLoginResultForCurrentState() const {
    if (!IsInitialized() || !IsLoggedIn())
        return nullptr;
    return std::make_shared<FacebookSdkLoginResult>(_sdkMediator->CurrentAccessToken(), std::vector<std::string>());
}

void PlimsaFacebookManager::PostToWall(const FacebookPostToWallRequest* request, FacebookShareSucceeded resultCallback,
                                       FacebookCallFailed apiCallFaildCallback) {
    if (!IsInitialized())
        return apiCallFaildCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                    SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->PostToWall(request, std::move(resultCallback), std::move(apiCallFaildCallback));
}

void PlimsaFacebookManager::PostOpenGraph(const FacebookPostOpenGraphRequest* request,
                                          FacebookCallSucceeded resultCallback,
                                          FacebookCallFailed apiCallFailedCallback) {
    if (!IsInitialized())
        return apiCallFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                     SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    if (!request)
        return apiCallFailedCallback(FacebookSdkCallFailReason::QueryIsEmpty, OPEN_GRAPH_REQUEST_IS_NULL);
    ApiCall(request->QueryBase(), "POST", std::move(resultCallback), std::move(apiCallFailedCallback),
            request->Parameters);
}

void PlimsaFacebookManager::SendAppInvite(const FacebookAppInviteRequest* request,
                                          FacebookAppRequestSucceeded resultCallback,
                                          FacebookCallFailed apiCallFailedCallback) {
    if (!request)
        return apiCallFailedCallback(FacebookSdkCallFailReason::QueryIsEmpty, OPEN_GRAPH_REQUEST_IS_NULL);
    if (!IsInitialized())
        return apiCallFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                     SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->SendAppInvite(*request, std::move(resultCallback), std::move(apiCallFailedCallback));
}

void PlimsaFacebookManager::SendOGActionInvite(const FacebookOGActionInviteRequest* request,
                                               FacebookAppRequestSucceeded resultCallback,
                                               FacebookCallFailed apiCallFailedCallback) {
    if (!request)
        return apiCallFailedCallback(FacebookSdkCallFailReason::QueryIsEmpty, OPEN_GRAPH_REQUEST_IS_NULL);
    if (!IsInitialized())
        return apiCallFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                     SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->SendOGActionInvite(*request, std::move(resultCallback), std::move(apiCallFailedCallback));
}

void PlimsaFacebookManager::LogAppEvent(const std::string& eventName, std::optional<float> value,
                                        const FacebookEventParameters& parameters,
                                        FacebookCallFailed apiCallFailedCallback) {
    if (!IsInitialized())
        return apiCallFailedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized,
                                     SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->LogAppEvent(eventName, value, parameters, std::move(apiCallFailedCallback));
}

void PlimsaFacebookManager::LogPurchaseEvent(float value, const std::string& currency,
                                             const FacebookEventParameters& parameters,
                                             FacebookCallFailed failedCallback) {
    if (!_sdkMediator)
        return failedCallback(FacebookSdkCallFailReason::SdkIsNotInitialized, SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->LogPurchaseEvent(value, currency, parameters, std::move(failedCallback));
}

void PlimsaFacebookManager::Pay(const std::string& productId, int quantity, const std::string& requestId,
                                std::optional<int> quantityMin, std::optional<int> quantityMax,
                                const std::string& pricepointId, const std::string& testCurrency,
                                FacebookPaySucceeded resultCallback, FacebookCallFailed failCallback) {
    if (!IsInitialized() || !IsLoggedIn())
        return failCallback(FacebookSdkCallFailReason::SdkIsNotInitialized, SDK_IS_NOT_INITIALIZED_ERROR_STRING);
    _sdkMediator->CanvasPay(productId, quantity, quantityMin, quantityMax, requestId, pricepointId, testCurrency,
                            std::move(resultCallback), std::move(failCallback));
}
