/*
 * Turns the sign-in SDK's answers into result objects that tell valid, cancelled and failed calls
 * apart in one common way. A constructor given an optional answer copies its error and a JSON text
 * into the base fields, then moves the answer itself into a public field. What counts as valid
 * differs by kind of call, and the base's error message and the getters rest on that choice. Login
 * results go further: their raw text is built without the token, and the declined permissions are
 * read back out of it.
 */
#include "server/signin/FacebookSdkResults.h"

#include <fmt/format.h>

FacebookSdkCallFailException::FacebookSdkCallFailException(FacebookSdkCallFailReason reason)
    : FacebookSdkCallFailException(reason, EnumName(reason)) {}

FacebookSdkCallFailException::FacebookSdkCallFailException(FacebookSdkCallFailReason reason, const std::string& message)
    : std::runtime_error(message), Reason(reason) {}

// Using this constructor marks the result as answered; the default one leaves hasAnswer false. In
// the initialisers the name in brackets is the parameter, not the member it hides.
FacebookSdkResult::FacebookSdkResult(std::string error, std::string rawResult, bool cancelled)
    : hasAnswer(true), error(std::move(error)), rawResult(std::move(rawResult)), cancelled(cancelled) {}

// No answer at all counts as cancelled, so false means that an answer came and was not flagged as
// cancelled.
bool FacebookSdkResult::Canceled() const {
    return !hasAnswer || cancelled;
}

// Rests on the derived IsValid(). App requests and payments are valid even with an error inside,
// so for them this text is empty and Error() has to be read instead.
std::string FacebookSdkResult::GetErrorMessage() const {
    if (IsValid())
        return {};
    return hasAnswer ? error : EMPTY_RESPONSE_ERROR_STRING;
}

bool FacebookSdkResult::HasAnswer() const {
    return hasAnswer;
}

const std::string& FacebookSdkResult::Error() const {
    return error;
}

const std::string& FacebookSdkResult::RawResult() const {
    return rawResult;
}

std::string FacebookSdkResult::ErrorMessage() const {
    return GetErrorMessage();
}

FacebookSdkApiCallResult::FacebookSdkApiCallResult(std::optional<GraphResult> graphResult) {
    if (graphResult) {
        hasAnswer = true;
        // A null JSON value would dump as the word null, so it is turned into empty text first.
        rawResult = graphResult->data.is_null() ? std::string() : graphResult->data.dump();
        error = graphResult->error;
        // IsValid() looks at the error text alone, so a failed call that brought no text must be
        // given one or it would pass as valid. GraphResult_ keeps the answer as it came.
        if (!graphResult->succeeded && error.empty())
            error = "the graph call failed";
    }
    // Moved last, since the lines above still read from the answer.
    GraphResult_ = std::move(graphResult);
}

bool FacebookSdkApiCallResult::IsValid() const {
    return hasAnswer && error.empty();
}

namespace {

// The raw text of a call's answer, as the network writes it.
std::string RawText(const Json& fields) {
    return fields.dump();
}

} // namespace

FacebookSdkShareCallResult::FacebookSdkShareCallResult(std::optional<ShareAnswer> shareResult) {
    if (shareResult) {
        hasAnswer = true;
        error = shareResult->error;
        cancelled = shareResult->cancelled;
        // The nested braces make a JSON object: each inner pair is a key and its value.
        rawResult = RawText({{"id", shareResult->postId}, {"cancelled", shareResult->cancelled}});
    }
    ShareResult = std::move(shareResult);
}

// A cancelled share without an error text is still valid, so callers who care must ask Canceled()
// too.
bool FacebookSdkShareCallResult::IsValid() const {
    return hasAnswer && error.empty();
}

// The answer can be dereferenced because IsValid() needs hasAnswer, which the constructor sets
// only when it was given an answer.
std::string FacebookSdkShareCallResult::PostId() const {
    return IsValid() ? ShareResult->postId : std::string();
}

FacebookSdkAppRequestResult::FacebookSdkAppRequestResult(std::optional<AppRequestAnswer> requestResult) {
    if (requestResult) {
        hasAnswer = true;
        error = requestResult->error;
        cancelled = requestResult->cancelled;
        rawResult = RawText({{"request", requestResult->requestId},
                             {"to", requestResult->recipients},
                             {"cancelled", requestResult->cancelled}});
    }
    RequestResult = std::move(requestResult);
}

// Neither an error nor a cancellation makes the request invalid; only a missing answer does.
bool FacebookSdkAppRequestResult::IsValid() const {
    return hasAnswer;
}

std::string FacebookSdkAppRequestResult::RequestId() const {
    return IsValid() ? RequestResult->requestId : std::string();
}

std::vector<std::string> FacebookSdkAppRequestResult::Recepients() const {
    return IsValid() ? RequestResult->recipients : std::vector<std::string>();
}

FacebookSdkPayApiCallResult::FacebookSdkPayApiCallResult(std::optional<PayAnswer> payResult) {
    if (payResult) {
        hasAnswer = true;
        error = payResult->error;
        cancelled = payResult->cancelled;
        rawResult = payResult->data.is_null() ? std::string() : RawText(payResult->data);
    }
    PayResult = std::move(payResult);
}

bool FacebookSdkPayApiCallResult::IsValid() const {
    return hasAnswer;
}

// The base fields keep their defaults, so HasAnswer() is false and the inherited Canceled() is
// true although IsValid() is true.
FacebookSdkInitializedResult::FacebookSdkInitializedResult(bool isInitialized, bool loggedIn, bool accessTokenExists)
    : IsInitialized(isInitialized), LoggedIn(loggedIn), AccessTokenExists(accessTokenExists) {}

bool FacebookSdkInitializedResult::IsValid() const {
    return true;
}

bool FacebookSdkInitializedResult::HasValidSession() const {
    return IsInitialized && LoggedIn && AccessTokenExists;
}

FacebookSdkLoginResult::FacebookSdkLoginResult() {
    GrantedPermissions = FacebookGrantedPermissionScope::FromFacebookLoginResult(this);
}

// The base takes its copies first, while loginResult is whole; the move into _loginResult comes
// after the last use of it. AccessToken is set only for a success with a token that is not empty,
// and IsValid() depends on that pointer alone.
FacebookSdkLoginResult::FacebookSdkLoginResult(SignInResult loginResult)
    : FacebookSdkResult(loginResult.error, RawTextOf(loginResult), loginResult.cancelled) {
    if (loginResult.succeeded && !loginResult.accessToken.empty())
        AccessToken = std::make_shared<SignInResult>(loginResult);
    _loginResult = std::move(loginResult);
    // Needs the raw text that the base constructor has already stored.
    DeclinedPermissions = CreateDeclinedPermissions(*this);
    GrantedPermissions = FacebookGrantedPermissionScope::FromFacebookLoginResult(this);
}

// The base is default-built here, with no raw text to parse, so the declined names are taken
// straight from the argument. AccessToken is set in every case, which makes the result valid
// although HasAnswer() is false.
FacebookSdkLoginResult::FacebookSdkLoginResult(const SignInResult& accessToken,
                                               const std::vector<std::string>& declinedPermissionNames) {
    // The login answer is made again from the token alone, as if the network had just given it.
    SignInResult rebuilt = BuildLoginResultFromAccessToken(accessToken);
    rebuilt.declinedPermissions = declinedPermissionNames;
    _loginResult = rebuilt;
    AccessToken = std::make_shared<SignInResult>(rebuilt);
    for (const std::string& name : declinedPermissionNames)
        DeclinedPermissions.push_back({.PermissionNameString = name, .Status = FacebookPermissionStatus::declined});
    GrantedPermissions = FacebookGrantedPermissionScope::FromFacebookLoginResult(this);
}

// Carries over only the four fields written to the text. The at() lookups find their keys because
// the same statement block has just written them.
SignInResult FacebookSdkLoginResult::BuildLoginResultFromAccessToken(const SignInResult& accessToken) {
    const Json text = Json::parse(Json{{"user_id", accessToken.userId},
                                       {"access_token", accessToken.accessToken},
                                       {"expiration_timestamp", accessToken.expiresAt},
                                       {"permissions", accessToken.grantedPermissions}}
                                      .dump());
    return {.succeeded = true,
            .userId = text.at("user_id").get<std::string>(),
            .accessToken = text.at("access_token").get<std::string>(),
            .expiresAt = text.at("expiration_timestamp").get<int64_t>(),
            .grantedPermissions = text.at("permissions").get<std::vector<std::string>>()};
}

bool FacebookSdkLoginResult::IsValid() const {
    return AccessToken != nullptr;
}

// Asks the login answer rather than hasAnswer: a result made from a token has no base answer, and
// the inherited version would call it cancelled.
bool FacebookSdkLoginResult::Canceled() const {
    return !_loginResult || _loginResult->cancelled;
}

std::string FacebookSdkLoginResult::AccessTokenString() const {
    return AccessToken ? AccessToken->accessToken : std::string();
}

bool FacebookSdkLoginResult::HasDeclinedPermissions() const {
    return !DeclinedPermissions.empty();
}

std::vector<FacebookPermission>
FacebookSdkLoginResult::CreateDeclinedPermissions(const FacebookSdkLoginResult& record) {
    std::vector<FacebookPermission> declined;
    if (record.RawResult().empty())
        return declined;
    // With exceptions turned off, text that does not parse gives a discarded value, which the
    // object test below turns away.
    const Json json = Json::parse(record.RawResult(), nullptr, false);
    if (!json.is_object())
        return declined;
    const auto found = json.find(DECLINED_PERMISIONS_KEY);
    if (found == json.end() || !found->is_string() || found->get<std::string>().empty())
        return declined;
    const std::string names = found->get<std::string>();
    size_t start = 0;
    while (true) {
        // For "email,user_birthday" the first divider is at 5, giving "email", and start becomes
        // 6. The next search finds none, so substr runs to the end, giving "user_birthday", and
        // the loop stops. A trailing comma would add an empty name.
        const size_t divider = names.find(DECLINED_PERMISSIONS_DEVIDER, start);
        declined.push_back({.PermissionNameString = names.substr(start, divider - start),
                            .Status = FacebookPermissionStatus::declined});
        if (divider == std::string::npos)
            break;
        start = divider + 1;
    }
    return declined;
}

std::string FacebookSdkLoginResult::RawTextOf(const SignInResult& answer) {
    // Neither the token nor the user id: the text is logged.
    Json raw = {{"cancelled", answer.cancelled},
                {"granted_permissions", fmt::format("{}", fmt::join(answer.grantedPermissions, ","))}};
    // Written only when there are names, joined with the same comma that
    // CreateDeclinedPermissions() splits on; the two must change together.
    if (!answer.declinedPermissions.empty())
        raw[DECLINED_PERMISIONS_KEY] = fmt::format("{}", fmt::join(answer.declinedPermissions, ","));
    if (!answer.error.empty())
        raw["error"] = answer.error;
    return raw.dump();
}
