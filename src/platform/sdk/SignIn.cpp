/*
 * Supplies the sign-in services for a device that has none, and the base behaviour a social
 * network gets for calls it does not override. Requests that cannot be served go through an Answer
 * with an error text and succeed at nothing; the caller hears back in the next frame, never inside
 * its own call. Initialize is the exception and calls back at once.
 */
#include "platform/sdk/SignIn.h"

#include "platform/sdk/Answer.h"

namespace {

constexpr const char* socialUnavailable = "the social network is not available on this device";
constexpr const char* appleUnavailable = "Sign in with Apple is not available on this device";
constexpr const char* notSupported = "this call is not supported here";
constexpr const char* gamesUnavailable = "game services are not available on this device";

} // namespace

std::unique_ptr<SocialNetwork> SocialNetwork::MakeDefault() {
    return std::make_unique<UnavailableSocialNetwork>();
}

std::unique_ptr<AppleSignIn> AppleSignIn::MakeDefault() {
    return std::make_unique<UnavailableAppleSignIn>();
}

std::unique_ptr<GameServices> GameServices::MakeDefault() {
    return std::make_unique<UnavailableGameServices>();
}

// Built from IsLoggedIn and AccessToken alone, so the user id, expiry and permission lists keep
// their defaults. A network that knows them has to override this.
SignInResult SocialNetwork::CurrentAccess() const {
    if (!IsLoggedIn())
        return {};
    return {.succeeded = true, .accessToken = AccessToken()};
}

void SocialNetwork::Initialize(Action done, Callback<void(bool)>) {
    done();
}

void SocialNetwork::SetCurrentAccess(SignInResult) {}

// Fetches no new token: the access held at the time of this call is what arrives in the next
// frame.
void SocialNetwork::RefreshAccess(Callback<void(SignInResult)> done) {
    Answer<SignInResult>(std::move(done), {}).GiveLater(CurrentAccess());
}

void SocialNetwork::GraphCall(std::string path, std::string method,
                              std::vector<std::pair<std::string, std::string>> form, Callback<void(GraphResult)> done) {
    // A plain read goes to the network's own GraphRequest, so that works without overriding this.
    // The match is exact: "GET" with one form field, or "POST" without any, gets the notSupported
    // error.
    if (method == "GET" && form.empty())
        return GraphRequest(std::move(path), std::move(done));
    Answer<GraphResult>(std::move(done), {}).GiveLater({.error = notSupported});
}

void SocialNetwork::Share(FeedShare, Callback<void(ShareAnswer)> done) {
    Answer<ShareAnswer>(std::move(done), {}).GiveLater({.error = notSupported});
}

void SocialNetwork::SendAppRequest(AppRequest, Callback<void(AppRequestAnswer)> done) {
    Answer<AppRequestAnswer>(std::move(done), {}).GiveLater({.error = notSupported});
}

void SocialNetwork::Pay(CanvasPayment, Callback<void(PayAnswer)> done) {
    Answer<PayAnswer>(std::move(done), {}).GiveLater({.error = notSupported});
}

void SocialNetwork::LogAppEvent(std::string, std::optional<float>, SocialEventParameters) {}

void SocialNetwork::LogPurchase(float, std::string, SocialEventParameters) {}

void UnavailableSocialNetwork::Login(std::vector<std::string>, Callback<void(SignInResult)> done) {
    Answer<SignInResult>(std::move(done), {}).GiveLater({.error = socialUnavailable});
}

void UnavailableSocialNetwork::GraphRequest(std::string, Callback<void(GraphResult)> done) {
    Answer<GraphResult>(std::move(done), {}).GiveLater({.error = socialUnavailable});
}

void UnavailableAppleSignIn::SignIn(AppleLoginOptions, Callback<void(AppleCredential)> done) {
    Answer<AppleCredential>(std::move(done), {}).GiveLater({.errorCode = unavailableCode, .error = appleUnavailable});
}

void UnavailableGameServices::SignIn(Callback<void(SignInResult)> done) {
    Answer<SignInResult>(std::move(done), {}).GiveLater({.error = gamesUnavailable});
}
