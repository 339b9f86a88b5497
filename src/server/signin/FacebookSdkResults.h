#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/sdk/SignIn.h"
#include "server/signin/FacebookRecords.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The social network's answers as the sign-in reads them: valid, cancelled, error text and raw text, whatever the
// kind of call; and the one reason that names each refusal or failure.

NAMED_ENUM(FacebookSdkCallFailReason, None, QueryIsEmpty, RequestIsEmpty, SdkIsNotInitialized, ApiCallException,
           AlreadyInProcessOfLogin, AlreadyInProcessOfInit, FailToPurchaseItem, UserCanceledPurchase, LoginCanceled,
           LoginResultIsInvalid, ErrorParsingFacebookResponse, ResponseIsInvalid, CriticalPermissionNotGranted,
           AccessTokenIsEmpty);

// How a sign-in step failed; the reason travels with it.
class FacebookSdkCallFailException : public std::runtime_error {
public:
    explicit FacebookSdkCallFailException(FacebookSdkCallFailReason reason);
    FacebookSdkCallFailException(FacebookSdkCallFailReason reason, const std::string& message);

    FacebookSdkCallFailReason Reason;
};

class FacebookSdkResult {
public:
    static constexpr const char* EMPTY_RESPONSE_ERROR_STRING = "Response is empty";

    virtual ~FacebookSdkResult() = default;

    virtual bool IsValid() const = 0;
    virtual bool Canceled() const;
    virtual std::string GetErrorMessage() const;

    bool HasAnswer() const;
    const std::string& Error() const;
    const std::string& RawResult() const;
    std::string ErrorMessage() const;

protected:
    FacebookSdkResult() = default;
    FacebookSdkResult(std::string error, std::string rawResult, bool cancelled);

    bool hasAnswer = false;
    std::string error;
    std::string rawResult;
    bool cancelled = false;
};

// A graph answer.
class FacebookSdkApiCallResult : public FacebookSdkResult {
public:
    explicit FacebookSdkApiCallResult(std::optional<GraphResult> graphResult);

    bool IsValid() const override;

    std::optional<GraphResult> GraphResult_;
};

// A feed share's answer.
class FacebookSdkShareCallResult : public FacebookSdkResult {
public:
    explicit FacebookSdkShareCallResult(std::optional<ShareAnswer> shareResult);

    bool IsValid() const override;
    // Empty unless valid.
    std::string PostId() const;

    std::optional<ShareAnswer> ShareResult;
};

// An app request's answer: valid whenever there is one, cancelled or not.
class FacebookSdkAppRequestResult : public FacebookSdkResult {
public:
    explicit FacebookSdkAppRequestResult(std::optional<AppRequestAnswer> requestResult);

    bool IsValid() const override;
    // Empty unless valid.
    std::string RequestId() const;
    // In the answer's order; empty, never absent, unless valid.
    std::vector<std::string> Recepients() const;

    std::optional<AppRequestAnswer> RequestResult;
};

// A canvas payment's answer: valid whenever there is one.
class FacebookSdkPayApiCallResult : public FacebookSdkResult {
public:
    explicit FacebookSdkPayApiCallResult(std::optional<PayAnswer> payResult);

    bool IsValid() const override;

    std::optional<PayAnswer> PayResult;
};

// Made by the manager, not by the network: it is always valid.
class FacebookSdkInitializedResult : public FacebookSdkResult {
public:
    FacebookSdkInitializedResult(bool isInitialized, bool loggedIn, bool accessTokenExists);

    bool IsValid() const override;
    bool HasValidSession() const;

    bool IsInitialized;
    bool LoggedIn;
    bool AccessTokenExists;
};

class FacebookSdkLoginResult : public FacebookSdkResult {
public:
    static constexpr const char* DECLINED_PERMISIONS_KEY = "declined_permissions";
    static constexpr char DECLINED_PERMISSIONS_DEVIDER = ',';

    // An empty result: cancelled and not valid.
    FacebookSdkLoginResult();
    // From a login answer of the network.
    explicit FacebookSdkLoginResult(SignInResult loginResult);
    // From a token held or stored, with the names of the permissions the network says are declined.
    FacebookSdkLoginResult(const SignInResult& accessToken, const std::vector<std::string>& declinedPermissionNames);

    bool IsValid() const override;
    bool Canceled() const override;

    // The login answer the network would give for a token: its text form read back as an answer.
    static SignInResult BuildLoginResultFromAccessToken(const SignInResult& accessToken);

    std::string AccessTokenString() const;
    bool HasDeclinedPermissions() const;

    std::optional<SignInResult> _loginResult;
    std::shared_ptr<SignInResult> AccessToken;
    FacebookGrantedPermissionScope GrantedPermissions;
    std::vector<FacebookPermission> DeclinedPermissions;

private:
    // The declined permissions named in the answer's raw text.
    static std::vector<FacebookPermission> CreateDeclinedPermissions(const FacebookSdkLoginResult& record);
    // The raw text of a login answer; the token itself is left out.
    static std::string RawTextOf(const SignInResult& answer);
};
