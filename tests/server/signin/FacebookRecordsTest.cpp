/*
 * Checks the data records around the Facebook sign-in, with no network and no SDK call. Graph
 * answers are read from JSON into collections, permission scopes filter and join their lists,
 * requests build queries and addresses, and result objects turn an answer, or the lack of one,
 * into valid, cancelled and error states. Each test builds its own values, so the tests do not
 * depend on one another.
 */
#include "server/signin/FacebookRecords.h"
#include "server/signin/FacebookSdkResults.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(FacebookRecords, GraphAnswersReadByTheirMemberNames) {
    // The two friends differ on purpose: the first has a picture, while the second lacks one and
    // brings a member that the record does not know. Reading has to accept both.
    const Json friends = Json::parse(R"({"data": [
        {"id": "7", "name": "Anna Maria", "picture": {"data": {"is_silhouette": true, "url": "http://p/7"}}},
        {"id": "8", "name": "Ben", "unknown": 1}]})");
    const auto collection = friends.get<FacebookFriendCollection>();
    ASSERT_TRUE(collection.Friends);
    ASSERT_EQ(collection.Friends->size(), 2u);
    // Only friend 7 came with a picture, so this chain may be followed for that id but not for 8.
    EXPECT_EQ(collection.GetFriendById("7")->PictureData->Data->Url, "http://p/7");
    EXPECT_TRUE(collection.GetFriendById("7")->PictureData->Data->IsSilhouette);
    EXPECT_TRUE(collection.ContainsFriendWithId("8"));
    EXPECT_FALSE(collection.ContainsFriendWithId("9"));
    // A collection that never read an answer still says no, so callers need not check for a list
    // first.
    EXPECT_FALSE(FacebookFriendCollection().ContainsFriendWithId("7"));

    const auto permissions = Json::parse(R"({"data": [{"permission": "email", "status": "declined"},
        {"permission": "", "status": "granted"}, {"permission": "Email", "status": "granted"}]})")
                                 .get<FacebookPermissionCollection>();
    // Entries whose names are not recognised are kept and counted; a caller has to ask
    // PermissionName() and look for Invalid.
    ASSERT_EQ(permissions.Permissions->size(), 3u);
    EXPECT_EQ((*permissions.Permissions)[0].PermissionName(), FacebookPermissionName::email);
    EXPECT_EQ((*permissions.Permissions)[0].Status, FacebookPermissionStatus::declined);
    // Empty and differently cased names are not permissions.
    EXPECT_EQ((*permissions.Permissions)[1].PermissionName(), FacebookPermissionName::Invalid);
    EXPECT_EQ((*permissions.Permissions)[2].PermissionName(), FacebookPermissionName::Invalid);
    EXPECT_EQ((*permissions.Permissions)[0].ToString(), "Name 'email', Status: declined");
}

TEST(FacebookRecords, ScopesSelectByActionAndPriority) {
    // Covers three mixes: email is a critical read permission, user_friends an optional read one
    // and publish_actions an optional publish one. The action is not passed in, as it follows from
    // the name.
    const FacebookRequestedPermissionScope scope(
        {FacebookRequestedPermission(FacebookPermissionName::email, FacebookPermissionPriority::Critical),
         FacebookRequestedPermission(FacebookPermissionName::user_friends, FacebookPermissionPriority::Optional),
         FacebookRequestedPermission(FacebookPermissionName::publish_actions, FacebookPermissionPriority::Optional)});
    // Reduces permissions to their names, so that a whole selection can be compared in order.
    const auto names = [](const std::vector<FacebookRequestedPermission>& permissions) {
        std::vector<std::string> result;
        for (const FacebookRequestedPermission& permission : permissions)
            result.push_back(permission.NameString());
        return result;
    };
    EXPECT_THAT(names(scope.GetReadPermissions()), ElementsAre("email", "user_friends"));
    EXPECT_THAT(names(scope.GetCriticalReadPermissionScope()), ElementsAre("email"));
    EXPECT_THAT(names(scope.GetPublishPermissions()), ElementsAre("publish_actions"));
    // Empty although GetPublishPermissions() has just found publish_actions: that one is optional,
    // and only critical permissions go into this array. The read string below leaves out
    // user_friends for the same reason.
    EXPECT_THAT(scope.GetPublishPermissionScopeAsStringArray(), IsEmpty());
    // The full string takes every priority and both actions, in the order in which the scope was
    // built.
    EXPECT_EQ(scope.GetFullPermissionScopeAsString(), "email,user_friends,publish_actions");
    EXPECT_EQ(scope.GetReadPermissionScopeAsString(), "email");

    // No trimming: the blank after the comma hides the second name.
    const auto parsed =
        FacebookRequestedPermissionScope::DeserializeFromCommaSeparatedString("email, user_friends", scope.Permissions);
    EXPECT_THAT(names(parsed.Permissions), ElementsAre("email"));

    const auto granted = FacebookGrantedPermissionScope::FromPermissionNames({"publish_actions", "email", "nonsense"});
    // The unknown name is dropped without an error; the other two keep their order, so the publish
    // permission comes first.
    ASSERT_EQ(granted.Permissions.size(), 2u);
    EXPECT_EQ(granted.Permissions[0].Action, FacebookPermissionAction::Publish);
    EXPECT_EQ(granted.Permissions[1].Action, FacebookPermissionAction::Read);
    // What the scope asks for, less what was granted: of the three, email and publish_actions are
    // taken away.
    EXPECT_THAT(names(granted.GetNonGrantedPermissions(&scope)), ElementsAre("user_friends"));
    // With nothing granted, all three requested permissions are missing; with no scope given, as
    // below, nothing was asked for and nothing is missing.
    EXPECT_EQ(FacebookGrantedPermissionScope().GetNonGrantedPermissions(&scope).size(), 3u);
    EXPECT_THAT(granted.GetNonGrantedPermissions(nullptr), IsEmpty());
}

TEST(FacebookRecords, RequestsBuildTheirQueriesAndAddresses) {
    // The first two arguments are joined by a colon behind "me/".
    EXPECT_EQ(FacebookPostOpenGraphRequest("dovecroft", "decorate", {}).QueryBase(), "me/dovecroft:decorate");
    FacebookPostToWallRequest post;
    EXPECT_FALSE(post.LinkUri());
    post.Link = "https://example.org/page";
    post.ImageUrl = "not an address";
    EXPECT_EQ(post.LinkUri(), "https://example.org/page");
    // Text that does not parse as an address gives no URI, just like a link that was never set. A
    // caller therefore cannot tell a bad address from a missing one here.
    EXPECT_FALSE(post.ImageUri());
}

TEST(FacebookSdkResults, MissingAnswersReadAsCancelledAndEmpty) {
    const FacebookSdkLoginResult empty;
    // Without an answer a login counts as cancelled, and IsValid() is false too, so a caller that
    // asks only one of the two is not misled.
    EXPECT_TRUE(empty.Canceled());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.HasDeclinedPermissions());

    // The declined names are turned into permission records in the order given. Declining some
    // permissions does not make the login invalid.
    const FacebookSdkLoginResult declined(SignInResult{
        .succeeded = true, .userId = "u", .accessToken = "t", .declinedPermissions = {"email", "user_friends"}});
    ASSERT_EQ(declined.DeclinedPermissions.size(), 2u);
    EXPECT_EQ(declined.DeclinedPermissions[1].PermissionName(), FacebookPermissionName::user_friends);
    EXPECT_TRUE(declined.IsValid());
    // Searches for the token with its quotation marks, since a bare t would also be found inside
    // other words.
    EXPECT_EQ(declined.RawResult().find("\"t\""), std::string::npos) << "the raw text is logged";
    EXPECT_FALSE(FacebookSdkLoginResult(SignInResult{.succeeded = true, .accessToken = "t"}).HasDeclinedPermissions());

    const FacebookSdkApiCallResult failed(GraphResult{.error = "denied"});
    EXPECT_FALSE(failed.IsValid());
    EXPECT_EQ(failed.ErrorMessage(), "denied");
    EXPECT_EQ(FacebookSdkApiCallResult(std::nullopt).ErrorMessage(), "Response is empty");

    // Being valid and having a session are separate questions: three false flags still make a
    // valid result, but one without a session.
    const FacebookSdkInitializedResult notReady(false, false, false);
    EXPECT_TRUE(notReady.IsValid());
    EXPECT_FALSE(notReady.HasValidSession());
}

TEST(FacebookSdkResults, SharesRequestsAndPaymentsTellValidFromFailedAndMissing) {
    struct Case {
        const char* name;
        // Refers to the common base type, so that one loop can check shares, requests and payments
        // alike. The results are locals declared ahead of the table and outlive it.
        const FacebookSdkResult& result;
        bool valid;
        bool cancelled;
        std::string errorMessage;
    };
    const FacebookSdkShareCallResult posted(ShareAnswer{.postId = "post-1"});
    // Carries an id and an error at once, to show that the error wins: the result is invalid and
    // PostId() holds the id back.
    const FacebookSdkShareCallResult refused(ShareAnswer{.postId = "post-2", .error = "blocked"});
    const FacebookSdkShareCallResult noShare(std::nullopt);
    const FacebookSdkAppRequestResult sent(AppRequestAnswer{.requestId = "r1", .recipients = {"f2", "f1"}});
    // Carries an error text as well, but a cancelled request reports no error message and stays
    // valid.
    const FacebookSdkAppRequestResult dismissed(AppRequestAnswer{.cancelled = true, .error = "dismissed"});
    const FacebookSdkAppRequestResult noRequest(std::nullopt);
    const FacebookSdkPayApiCallResult paid(PayAnswer{.data = {{"status", "completed"}}});
    const FacebookSdkPayApiCallResult noPayment(std::nullopt);
    // Valid and cancelled are independent columns: a dismissed request is both, a refused share is
    // neither, and a missing answer is cancelled but not valid. Code that handles these results
    // has to look at both.
    const Case cases[] = {
        {"posted", posted, true, false, ""},
        {"refused share", refused, false, false, "blocked"},
        {"no share", noShare, false, true, "Response is empty"},
        {"sent", sent, true, false, ""},
        {"dismissed request", dismissed, true, true, ""},
        {"no request", noRequest, false, true, "Response is empty"},
        {"paid", paid, true, false, ""},
        {"no payment", noPayment, false, true, "Response is empty"},
    };
    for (const Case& c : cases) {
        // The name is printed on failure, as the line number alone would not tell which row broke.
        EXPECT_EQ(c.result.IsValid(), c.valid) << c.name;
        EXPECT_EQ(c.result.Canceled(), c.cancelled) << c.name;
        EXPECT_EQ(c.result.ErrorMessage(), c.errorMessage) << c.name;
    }

    EXPECT_EQ(posted.PostId(), "post-1");
    EXPECT_EQ(refused.PostId(), "") << "an id is only given for a post that went out";
    EXPECT_EQ(sent.RequestId(), "r1");
    // The recipients keep the order of the answer and are not sorted.
    EXPECT_THAT(sent.Recepients(), ElementsAre("f2", "f1"));
    EXPECT_THAT(noRequest.Recepients(), IsEmpty());
    // The raw text is compact JSON, without blanks after the colon.
    EXPECT_EQ(paid.RawResult(), R"({"status":"completed"})");
}

TEST(FacebookSdkResults, ALoginRebuiltFromAStoredTokenKeepsItsUserExpiryAndPermissions) {
    const SignInResult stored{.succeeded = true,
                              .userId = "u7",
                              .accessToken = "token-7",
                              .expiresAt = 1'900'000'000,
                              .grantedPermissions = {"gaming_profile", "email"}};
    // The stored sign-in lists only granted permissions, so the declined ones come in separately,
    // by name. The checks below expect them as records with the status declined.
    const FacebookSdkLoginResult login(stored, {"user_friends"});
    ASSERT_TRUE(login.IsValid());
    EXPECT_FALSE(login.Canceled());
    EXPECT_EQ(login.AccessTokenString(), "token-7");
    EXPECT_EQ(login.AccessToken->userId, "u7");
    EXPECT_EQ(login.AccessToken->expiresAt, 1'900'000'000);
    EXPECT_TRUE(login.GrantedPermissions.IsPermissionGranted(FacebookPermissionName::email));
    ASSERT_EQ(login.DeclinedPermissions.size(), 1u);
    EXPECT_EQ(login.DeclinedPermissions[0].PermissionName(), FacebookPermissionName::user_friends);
    EXPECT_EQ(login.DeclinedPermissions[0].Status, FacebookPermissionStatus::declined);
}

} // namespace
