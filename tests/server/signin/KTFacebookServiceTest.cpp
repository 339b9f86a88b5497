#include "server/signin/KTFacebookService.h"

#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "server/IConnectivityService.h"
#include "server/SessionModel.h"
#include "support/LogCapture.h"
#include "support/ScriptedSdk.h"
#include "support/TempFolder.h"

#include "support/ServerStubs.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

constexpr const char* profileQuery = "me?fields=name,picture";

struct Network : StubConnectivityService {
    bool IsInternetReachable() const override { return reachable; }
    void ShowNoConnection(bool relogin, Action) override { noConnectionShown += relogin ? 1 : 0; }

    bool reachable = true;
    int noConnectionShown = 0;
};

GraphResult Profile(const std::string& id, Json friends = nullptr) {
    Json data = {{"id", id}, {"name", "Player One"}};
    if (!friends.is_null())
        data["friends"] = {{"data", friends}};
    return {.succeeded = true, .data = data};
}

// The outcome of one login.
struct Outcome {
    bool resolved = false;
    std::optional<FacebookSdkCallFailReason> failure;
};

class SignIn : public testing::Test {
protected:
    SignIn() : network(ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>())) {
        DataFolder::OpenAsService(folder.Path());
        service.FacebookManager = MakeRef<PlimsaFacebookManager>();
        service.ConnectivityService = connectivity;
        service.CacheFriendsPictures = MakeRef<CacheFriendsPicturesSignal>();
        service.CacheFriendsPictures->AddListener({Unowned, [this] { picturesAsked++; }});
        service.PostConstruction();
    }

    Outcome Login() {
        Outcome outcome;
        const Promise<void> login = service.Login();
        login.Then({Unowned, [&outcome] { outcome.resolved = true; }});
        login.Fail<FacebookSdkCallFailException>(
            {Unowned, [&outcome](const FacebookSdkCallFailException& error) { outcome.failure = error.Reason; }});
        return outcome;
    }

    void StoreToken(const std::string& user, const std::string& token) {
        Service<AccessTokenManager>().UpdateAccessData(
            std::make_unique<SignInResult>(ScriptedSocialNetwork::Token(user, token)).get());
    }

    TempFolder folder;
    ScriptedSocialNetwork& network;
    Ref<Network> connectivity = MakeRef<Network>();
    KTFacebookService service;
    int picturesAsked = 0;
};

TEST_F(SignIn, AnInteractiveLoginStoresTheTokenAndKeepsTheFriendsWhoPlay) {
    network.logins.push_back(ScriptedSocialNetwork::Token("u1", "secret-token"));
    network.graph[profileQuery].push_back(
        Profile("u1", Json::array({{{"id", "f1"}, {"name", "Anna Maria Lopez"}}, {{"id", "f2"}, {"name", "Bo"}}})));

    const Outcome outcome = Login();

    EXPECT_TRUE(outcome.resolved);
    EXPECT_THAT(network.loginRequests, ElementsAre(ElementsAre("gaming_profile")));
    EXPECT_EQ(service.CurrentAccessToken(), "secret-token");
    EXPECT_EQ(service.UserData()->ScopedId, "u1");
    ASSERT_EQ(service.PlayingFriends().size(), 2u);
    EXPECT_EQ(service.PlayingFriends()[0].Name, "Anna M");
    EXPECT_EQ(service.PlayingFriends()[1].FacebookId, "f2");
    const FacebookPlayer friendOne{.FacebookId = "f1"};
    EXPECT_TRUE(service.IsFacebookFriend(&friendOne));
    EXPECT_FALSE(service.IsFacebookFriend(nullptr));
    EXPECT_EQ(picturesAsked, 1);

    const Json stored =
        Json::parse(Service<Settings>().GetString(AccessTokenManager::KeyFacebookAccessTokenDataClient));
    EXPECT_EQ(stored["FacebookId"], "u1");
    EXPECT_EQ(stored["AccessToken"], "secret-token");
    EXPECT_NE(stored["_expires"], 0);
}

TEST_F(SignIn, AValidStoredTokenForTheSameUserSignsInWithoutADialog) {
    network.current = ScriptedSocialNetwork::Token("u1", "live-token");
    StoreToken("u1", "live-token");
    network.graph[profileQuery].push_back(Profile("u1"));

    EXPECT_TRUE(Login().resolved);
    EXPECT_TRUE(network.loginRequests.empty());
    EXPECT_EQ(service.CurrentAccessToken(), "live-token");
    EXPECT_EQ(picturesAsked, 0);
}

TEST_F(SignIn, ACancelledLoginFailsEvenWithAValidStoredToken) {
    network.logins.push_back({.cancelled = true});
    StoreToken("u1", "old-token");

    const Outcome outcome = Login();
    EXPECT_EQ(outcome.failure, FacebookSdkCallFailReason::LoginCanceled);
    EXPECT_FALSE(service.IsLoggedInUsingCachedData());
    EXPECT_EQ(network.loginRequests.size(), 1u) << "a cancelled login is not retried";
}

TEST_F(SignIn, ARefusedCriticalPermissionRevokesLogsOutAndFails) {
    network.logins.push_back(ScriptedSocialNetwork::Token("u1", "t", 3600, {"email"}));
    network.graph["/me/permissions"].push_back({.succeeded = true});

    EXPECT_EQ(Login().failure, FacebookSdkCallFailReason::CriticalPermissionNotGranted);
    ASSERT_FALSE(network.graphCalls.empty());
    EXPECT_EQ(network.graphCalls[0].method, "DELETE");
    EXPECT_EQ(network.logouts, 1);
    EXPECT_FALSE(Service<Settings>().HasKey(AccessTokenManager::KeyFacebookAccessTokenDataClient));
}

TEST_F(SignIn, AProfileThatNeverComesFallsBackToTheTokenJustStored) {
    network.logins.push_back(ScriptedSocialNetwork::Token("u1", "first"));
    network.logins.push_back(ScriptedSocialNetwork::Token("u1", "second"));

    const Outcome outcome = Login();

    // The first failure has no reason, so the service logs out and logs in once more before it falls back.
    EXPECT_TRUE(outcome.resolved);
    EXPECT_EQ(network.loginRequests.size(), 2u);
    EXPECT_TRUE(service.IsLoggedInUsingCachedData());
    EXPECT_TRUE(service.IsLoggedIn());
    EXPECT_EQ(service.CachedUserData()->AccessToken, "second");
}

TEST_F(SignIn, ALoginAskedForWhileOneRunsJoinsIt) {
    connectivity->reachable = false;
    const Promise<void> first = service.Login();
    const Promise<void> second = service.Login();
    EXPECT_TRUE(first.IsPending());
    EXPECT_EQ(connectivity->noConnectionShown, 1);

    bool joined = false;
    second.Then({Unowned, [&joined] { joined = true; }});
    EXPECT_FALSE(joined);
}

TEST_F(SignIn, WithoutTheNetworkOnThisDeviceTheLoginFailsAndCanBeTriedAgain) {
    network.available = false;
    LogCapture log;

    // The failure comes inside the call: the promise must still be handed back.
    const Outcome first = Login();
    EXPECT_EQ(first.failure, FacebookSdkCallFailReason::None);
    EXPECT_EQ(Login().failure, FacebookSdkCallFailReason::None);
    EXPECT_FALSE(service.IsLoggedIn());
    EXPECT_FALSE(service.FacebookLocationEnabled());
}

TEST_F(SignIn, NeitherTheTokenNorTheUserIdReachesTheLog) {
    LogCapture log;
    network.logins.push_back(ScriptedSocialNetwork::Token("user-4711", "token-0815"));
    network.graph[profileQuery].push_back(Profile("user-4711"));
    ASSERT_TRUE(Login().resolved);
    ASSERT_TRUE(service.Logout().IsResolved());
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("token-0815"), std::string::npos) << line;
        EXPECT_EQ(line.find("user-4711"), std::string::npos) << line;
    }
    EXPECT_TRUE(service.CurrentAccessToken().empty());
}

TEST_F(SignIn, ALogoutForgetsWhenTheTokenRunsOutAndKeepsThatAtOnce) {
    LongLiveTokenUtility().WillExpiresIn(60 * 24 * 30);
    service.Logout();
    // Read back from the file, as the next start would.
    const Settings stored(Service<DataFolder>());
    EXPECT_FALSE(stored.HasKey(LongLiveTokenUtility::FACEBOOK_TOKEN_EXPIRATION_KEY));
}

TEST(AccessTokens, AStoredTokenIsUsedOnlyForItsUserAndWhileFresh) {
    const TempFolder folder;
    DataFolder::OpenAsService(folder.Path());
    auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
    AccessTokenManager& tokens = Service<AccessTokenManager>();
    std::vector<std::string> answers;
    const Callback<void(std::string)> answer{Unowned, [&answers](std::string token) { answers.push_back(token); }};

    const SignInResult fresh = ScriptedSocialNetwork::Token("a", "ta");
    tokens.UpdateAccessData(&fresh);
    network.current = ScriptedSocialNetwork::Token("b", "tb");
    tokens.RequestAccessToken(answer);

    // A token issued an hour ago is past its 55 minutes here, so it is refreshed.
    network.current = ScriptedSocialNetwork::Token("a", "ta", 60 * 24 * 3600 - 3600);
    const SignInResult stale = network.current;
    tokens.ClearAccessData();
    tokens.UpdateAccessData(&stale);
    const std::optional<int64_t> staleExpiry = tokens.AccessData()->Expires;
    network.refreshed = ScriptedSocialNetwork::Token("a", "ta");
    tokens.RequestAccessToken(answer);
    EXPECT_EQ(tokens.AccessData()->Expires, staleExpiry) << "the same token keeps its expiry";

    network.refreshed = ScriptedSocialNetwork::Token("a", "new");
    tokens.RequestAccessToken(answer);
    EXPECT_TRUE(tokens.HasValidAccessData());

    EXPECT_THAT(answers, ElementsAre("", "ta", "new"));
    EXPECT_EQ(network.refreshes, 2);
}

TEST(AccessTokens, StoredFormReadsBackAndDamageCountsAsAbsent) {
    const TempFolder folder;
    DataFolder::OpenAsService(folder.Path());
    const SignInResult token = ScriptedSocialNetwork::Token("a", "ta");
    Service<AccessTokenManager>().UpdateAccessData(&token);

    AccessTokenManager nextStart;
    nextStart.Initialize();
    EXPECT_TRUE(nextStart.HasValidAccessData());
    EXPECT_EQ(nextStart.AccessData()->Expires, token.expiresAt - AccessTokenManager::ExpiredPeriod);

    Service<Settings>().SetString(AccessTokenManager::KeyFacebookAccessTokenDataClient, "{not json");
    AccessTokenManager damaged;
    damaged.Initialize();
    EXPECT_FALSE(damaged.AccessData());
}

TEST(FacebookManager, LoginsAndCallsReachTheNetworkAsAsked) {
    auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
    PlimsaFacebookManager manager;
    std::vector<std::string> seen;
    manager.Initialize({Unowned, [&seen](FacebookSdkInitializedResult) { seen.push_back("ready"); }}, nullptr,
                       "scripted-app", true, true, true, true, true, {}, "en_US");
    const FacebookLoginSucceeded succeeded{Unowned, [&seen](std::shared_ptr<FacebookSdkLoginResult> result) {
                                               seen.push_back(result->Canceled() ? "cancelled" : "in");
                                           }};

    const FacebookRequestedPermissionScope readOnly(
        {FacebookRequestedPermission(FacebookPermissionName::email, FacebookPermissionPriority::Critical)});
    network.logins.push_back(ScriptedSocialNetwork::Token("u", "t"));
    manager.Login(&readOnly, succeeded, nullptr);

    const FacebookRequestedPermissionScope withPublish(
        {FacebookRequestedPermission(FacebookPermissionName::email, FacebookPermissionPriority::Critical),
         FacebookRequestedPermission(FacebookPermissionName::publish_actions, FacebookPermissionPriority::Optional)});
    manager.Login(&withPublish, succeeded, nullptr);
    EXPECT_EQ(network.loginRequests.size(), 2u) << "a cancelled read login asks for no publishing";

    network.graph["/me/permissions"].push_back({.error = "nope"});
    manager.RevokeLogin({Unowned, [&seen](bool revoked) { seen.push_back(revoked ? "revoked" : "kept"); }});
    manager.ApiCall("me/feed", "POST", nullptr, nullptr, std::map<std::string, std::string>{{"the key", "a b c"}});
    manager.ApiCall("", "GET", nullptr, {Unowned, [&seen](FacebookSdkCallFailReason reason, std::string message) {
                                             seen.push_back(message);
                                         }});

    EXPECT_THAT(seen, ElementsAre("ready", "in", "cancelled", "revoked", "API Query is empty"));
    ASSERT_EQ(network.graphCalls.size(), 2u);
    EXPECT_THAT(network.graphCalls[1].form, ElementsAre(std::pair<std::string, std::string>("the%20key", "a%20b%20c")));
}

} // namespace

TEST(FacebookManager, SharesInvitesAndPaymentsReachTheNetworkOrAreRefusedWithAReason) {
    auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
    PlimsaFacebookManager manager;
    std::vector<std::string> refusals;
    const FacebookCallFailed refused{Unowned, [&refusals](FacebookSdkCallFailReason reason, std::string message) {
                                         refusals.push_back(EnumName(reason) + ": " + message);
                                     }};
    std::vector<std::string> answers;
    const FacebookShareSucceeded shared{Unowned, [&answers](std::shared_ptr<FacebookSdkShareCallResult> result) {
                                            answers.push_back("post " + result->PostId());
                                        }};
    const FacebookAppRequestSucceeded requested{
        Unowned, [&answers](std::shared_ptr<FacebookSdkAppRequestResult> result) {
            answers.push_back("request " + result->RequestId() + " to " +
                              fmt::format("{}", fmt::join(result->Recepients(), ",")));
        }};
    const FacebookPaySucceeded paid{Unowned, [&answers](std::shared_ptr<FacebookSdkPayApiCallResult> result) {
                                        answers.push_back("paid " + result->RawResult());
                                    }};
    FacebookPostToWallRequest post{
        .FriendId = "f1", .Link = "https://dovecroft.example/house", .ImageUrl = "house.png"};
    const FacebookOGActionInviteRequest askForLives(FacebookOGActionType::AskFor, "lives-object", "Help me",
                                                    {"f1", "f2"}, "Lives", "data-1");
    const FacebookPostOpenGraphRequest decorated("dovecroft", "decorate", {{"room", "the hall"}});

    manager.PostToWall(&post, shared, refused);
    manager.Web().Pay("gems", 1, "r", std::nullopt, std::nullopt, "", "", paid, refused);
    manager.LogPurchaseEvent(1.99f, "EUR", {}, refused);

    const auto mediator = std::make_shared<DefaultFacebookSdkMediator>();
    manager.Initialize(nullptr, nullptr, "scripted-app", true, true, true, true, true, {}, "en_US", mediator);
    manager.PostToWall(nullptr, shared, refused);
    manager.SendAppInvite(nullptr, requested, refused);
    manager.PostOpenGraph(nullptr, nullptr, refused);
    network.shareAnswers.push_back({.postId = "p9"});
    manager.PostToWall(&post, shared, refused);
    const std::shared_ptr<FacebookSdkShareCallResult> lastShare = mediator->CurrentShareCallResult;
    network.requestAnswers.push_back({.requestId = "r5", .recipients = {"f2"}});
    manager.SendOGActionInvite(&askForLives, requested, refused);
    network.graph["me/dovecroft:decorate"].push_back({.succeeded = true, .data = {{"id", "og-1"}}});
    manager.PostOpenGraph(&decorated, nullptr, refused);
    manager.Web().Pay("gems", 1, "r", std::nullopt, std::nullopt, "", "", paid, refused);

    network.current = ScriptedSocialNetwork::Token("u1", "t1");
    network.payAnswers.push_back({.data = {{"status", "completed"}}});
    network.payAnswers.push_back({.error = "card declined"});
    manager.Web().Pay("gems", 2, "r2", 1, 5, "pp", "", paid, refused);
    manager.Web().Pay("gems", 1, "r3", std::nullopt, std::nullopt, "", "", paid, refused);
    manager.LogAppEvent("level_won", 3.0f, {}, refused);
    manager.LogPurchaseEvent(1.99f, "EUR", {}, refused);
    network.throws = true;
    manager.PostToWall(&post, shared, refused);
    manager.LogAppEvent("level_won", std::nullopt, {}, refused);

    EXPECT_THAT(refusals,
                ElementsAre("SdkIsNotInitialized: Facebook SDK is not initialized",
                            "SdkIsNotInitialized: Facebook SDK is not initialized",
                            "SdkIsNotInitialized: Facebook SDK is not initialized",
                            "RequestIsEmpty: Share request is null", "QueryIsEmpty: Open graph request is null",
                            "QueryIsEmpty: Open graph request is null",
                            "SdkIsNotInitialized: Facebook SDK is not initialized", "FailToPurchaseItem: card declined",
                            "ApiCallException: the network's library failed",
                            "ApiCallException: the network's library failed"));
    EXPECT_THAT(answers, ElementsAre("post p9", "request r5 to f2", R"(paid {"status":"completed"})"));

    ASSERT_EQ(network.shares.size(), 1u);
    EXPECT_EQ(network.shares[0].toId, "f1");
    EXPECT_EQ(network.shares[0].link, "https://dovecroft.example/house");
    EXPECT_EQ(network.shares[0].picture, "") << "a picture that is no address is left out";
    EXPECT_EQ(lastShare->PostId(), "p9");
    EXPECT_FALSE(mediator->CurrentShareCallResult->IsValid()) << "a call that threw leaves an empty answer";
    ASSERT_EQ(network.requests.size(), 1u);
    EXPECT_EQ(network.requests[0].actionType, "AskFor");
    EXPECT_EQ(network.requests[0].objectId, "lives-object");
    EXPECT_THAT(network.requests[0].recipients, ElementsAre("f1", "f2"));
    ASSERT_EQ(network.graphCalls.size(), 1u);
    EXPECT_EQ(network.graphCalls[0].method, "POST");
    EXPECT_THAT(network.graphCalls[0].form, ElementsAre(std::pair<std::string, std::string>("room", "the%20hall")));
    ASSERT_EQ(network.payments.size(), 2u);
    EXPECT_EQ(network.payments[0].action, "purchaseitem");
    EXPECT_EQ(network.payments[0].quantityMax, 5);
    EXPECT_THAT(network.events, ElementsAre("level_won", "purchase EUR"));
}

TEST(FacebookManager, TheNetworkReadiesOnceAtATimeAndItsWindowsReachTheGame) {
    auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
    network.initializesLater = true;
    PlimsaFacebookManager manager;
    std::vector<std::string> seen;
    manager.VisibilityChanged().AddListener(
        {Unowned, [&seen](bool visible) { seen.push_back(visible ? "shown" : "hidden"); }});
    const FacebookInitialized ready{Unowned, [&seen](FacebookSdkInitializedResult result) {
                                        seen.push_back(result.IsInitialized ? "ready" : "unready");
                                    }};
    const FacebookLoginFailed refused{Unowned,
                                      [&seen](FacebookSdkCallFailReason reason) { seen.push_back(EnumName(reason)); }};

    const auto mediator = std::make_shared<DefaultFacebookSdkMediator>();
    manager.Initialize(ready, refused, "scripted-app", true, true, true, true, true, {}, "en_US", mediator);
    mediator->Initialize(ready, refused);
    EXPECT_FALSE(manager.IsInitialized()) << "the network has not finished readying";
    network.visibility(true);
    network.pendingInitialization();
    network.visibility(false);

    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_THAT(seen, ElementsAre("AlreadyInProcessOfInit", "shown", "ready", "hidden"));
}
