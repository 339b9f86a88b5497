#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sign-in through outside accounts. On the desktop each of these says it is unavailable and answers every request
// with that, in the next frame.

struct SignInResult {
    bool succeeded = false;
    bool cancelled = false;
    std::string userId;
    std::string accessToken;
    std::string error;
    // When the token stops being valid, in Unix seconds; 0 when unknown.
    int64_t expiresAt = 0;
    std::vector<std::string> grantedPermissions;
    std::vector<std::string> declinedPermissions;
};

struct GraphResult {
    bool succeeded = false;
    Json data;
    std::string error;
};

// A post to a player's feed, or to a friend's with `toId`.
struct FeedShare {
    std::string toId;
    std::string link;
    std::string linkName;
    std::string linkCaption;
    std::string linkDescription;
    std::string picture;
    std::string mediaSource;
};

struct ShareAnswer {
    bool cancelled = false;
    std::string postId;
    std::string error;
};

// An invitation or gift request sent to friends; with an action type and an object it is an open-graph request.
struct AppRequest {
    std::string message;
    std::string actionType;
    std::string objectId;
    std::vector<std::string> recipients;
    std::string data;
    std::string title;
};

struct AppRequestAnswer {
    bool cancelled = false;
    std::string requestId;
    std::vector<std::string> recipients;
    std::string error;
};

// A payment through the network's own checkout.
struct CanvasPayment {
    std::string productId;
    std::string action;
    int quantity = 1;
    std::optional<int> quantityMin;
    std::optional<int> quantityMax;
    std::string requestId;
    std::string pricepointId;
    std::string testCurrency;
};

struct PayAnswer {
    bool cancelled = false;
    Json data;
    std::string error;
};

using SocialEventParameters = std::map<std::string, std::string>;

// The social network: login with permissions, and graph queries while logged in. A service.
class SocialNetwork {
public:
    static std::unique_ptr<SocialNetwork> MakeDefault();
    virtual ~SocialNetwork() = default;

    virtual bool IsAvailable() const = 0;
    // Readies the network's library: `done` once it has finished, whether or not it is available then, and
    // `visibilityChanged` whenever the network's own windows show over the game (true) or leave it (false). By default
    // it is done at once and has no windows of its own.
    virtual void Initialize(Action done, Callback<void(bool)> visibilityChanged);
    // The app id in the network's own settings; empty where it has none.
    virtual std::string AppId() const { return {}; }
    virtual void Login(std::vector<std::string> permissions, Callback<void(SignInResult)> done) = 0;
    virtual void Logout() = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string AccessToken() const = 0;
    virtual void GraphRequest(std::string path, Callback<void(GraphResult)> done) = 0;

    // The token held now, with its user, expiry and permissions; not succeeded while logged out.
    virtual SignInResult CurrentAccess() const;
    // Replaces the token held now, as a login with a stored token does.
    virtual void SetCurrentAccess(SignInResult access);
    // Asks for a fresh token; the answer carries it, or an error.
    virtual void RefreshAccess(Callback<void(SignInResult)> done);
    // A graph call with a method ("GET", "POST" or "DELETE") and form fields. Only GET without fields by default.
    virtual void GraphCall(std::string path, std::string method, std::vector<std::pair<std::string, std::string>> form,
                           Callback<void(GraphResult)> done);

    // Sharing, requests and payments answer with an error where the network offers none; events are dropped.
    virtual void Share(FeedShare share, Callback<void(ShareAnswer)> done);
    virtual void SendAppRequest(AppRequest request, Callback<void(AppRequestAnswer)> done);
    virtual void Pay(CanvasPayment payment, Callback<void(PayAnswer)> done);
    virtual void LogAppEvent(std::string name, std::optional<float> value, SocialEventParameters parameters);
    virtual void LogPurchase(float amount, std::string currency, SocialEventParameters parameters);
};

struct AppleCredential {
    bool succeeded = false;
    std::string userId;
    std::string fullName;
    std::string email;
    // The authorization error code when it failed.
    int errorCode = 0;
    std::string error;
};

// What a Sign in with Apple asks to share besides the user id; flags.
enum class AppleLoginOptions { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

constexpr AppleLoginOptions operator|(AppleLoginOptions a, AppleLoginOptions b) {
    return static_cast<AppleLoginOptions>(static_cast<int>(a) | static_cast<int>(b));
}

// Sign in with Apple. A service.
class AppleSignIn {
public:
    static constexpr int unavailableCode = 1000;

    static std::unique_ptr<AppleSignIn> MakeDefault();
    virtual ~AppleSignIn() = default;

    virtual bool IsAvailable() const = 0;
    virtual void SignIn(AppleLoginOptions options, Callback<void(AppleCredential)> done) = 0;
    // Delivers the answers that have come; called once a frame while one is awaited.
    virtual void Update() {}
};

// The platform's game services: sign-in, scores and achievements. A service.
class GameServices {
public:
    static std::unique_ptr<GameServices> MakeDefault();
    virtual ~GameServices() = default;

    virtual bool IsAvailable() const = 0;
    virtual void SignIn(Callback<void(SignInResult)> done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void ReportScore(const std::string& board, int64_t score) = 0;
    virtual void UnlockAchievement(const std::string& id) = 0;
};

class UnavailableSocialNetwork : public SocialNetwork {
public:
    bool IsAvailable() const override { return false; }
    void Login(std::vector<std::string> permissions, Callback<void(SignInResult)> done) override;
    void Logout() override {}
    bool IsLoggedIn() const override { return false; }
    std::string AccessToken() const override { return {}; }
    void GraphRequest(std::string path, Callback<void(GraphResult)> done) override;
};

class UnavailableAppleSignIn : public AppleSignIn {
public:
    bool IsAvailable() const override { return false; }
    void SignIn(AppleLoginOptions options, Callback<void(AppleCredential)> done) override;
};

class UnavailableGameServices : public GameServices {
public:
    bool IsAvailable() const override { return false; }
    void SignIn(Callback<void(SignInResult)> done) override;
    bool IsSignedIn() const override { return false; }
    void ReportScore(const std::string&, int64_t) override {}
    void UnlockAchievement(const std::string&) override {}
};
