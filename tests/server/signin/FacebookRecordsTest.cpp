#include "server/signin/FacebookRecords.h"
#include "server/signin/FacebookSdkResults.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(FacebookRecords, GraphAnswersReadByTheirMemberNames) {
    const Json friends = Json::parse(R"({"data": [
        {"id": "7", "name": "Anna Maria", "picture": {"data": {"is_silhouette": true, "url": "http://p/7"}}},
        {"id": "8", "name": "Ben", "unknown": 1}]})");
    const auto collection = friends.get<FacebookFriendCollection>();
    ASSERT_TRUE(collection.Friends);
    ASSERT_EQ(collection.Friends->size(), 2u);
    EXPECT_EQ(collection.GetFriendById("7")->PictureData->Data->Url, "http://p/7");
    EXPECT_TRUE(collection.GetFriendById("7")->PictureData->Data->IsSilhouette);
    EXPECT_TRUE(collection.ContainsFriendWithId("8"));
    EXPECT_FALSE(collection.ContainsFriendWithId("9"));
    EXPECT_FALSE(FacebookFriendCollection().ContainsFriendWithId("7"));

    const auto permissions = Json::parse(R"({"data": [{"permission": "email", "status": "declined"},
        {"permission": "", "status": "granted"}, {"permission": "Email", "status": "granted"}]})")
                                 .get<FacebookPermissionCollection>();
    ASSERT_EQ(permissions.Permissions->size(), 3u);
    EXPECT_EQ((*permissions.Permissions)[0].PermissionName(), FacebookPermissionName::email);
    EXPECT_EQ((*permissions.Permissions)[0].Status, FacebookPermissionStatus::declined);
    // Empty and differently cased names are not permissions.
    EXPECT_EQ((*permissions.Permissions)[1].PermissionName(), FacebookPermissionName::Invalid);
    EXPECT_EQ((*permissions.Permissions)[2].PermissionName(), FacebookPermissionName::Invalid);
    EXPECT_EQ((*permissions.Permissions)[0].ToString(), "Name 'email', Status: declined");
}

TEST(FacebookRecords, ScopesSelectByActionAndPriority) {
    const FacebookRequestedPermissionScope scope(
        {FacebookRequestedPermission(FacebookPermissionName::email, FacebookPermissionPriority::Critical),
         FacebookRequestedPermission(FacebookPermissionName::user_friends, FacebookPermissionPriority::Optional),
         FacebookRequestedPermission(FacebookPermissionName::publish_actions, FacebookPermissionPriority::Optional)});
    const auto names = [](const std::vector<FacebookRequestedPermission>& permissions) {
        std::vector<std::string> result;
        for (const FacebookRequestedPermission& permission : permissions)
            result.push_back(permission.NameString());
        return result;
    };
    EXPECT_THAT(names(scope.GetReadPermissions()), ElementsAre("email", "user_friends"));
    EXPECT_THAT(names(scope.GetCriticalReadPermissionScope()), ElementsAre("email"));
    EXPECT_THAT(names(scope.GetPublishPermissions()), ElementsAre("publish_actions"));
    EXPECT_THAT(scope.GetPublishPermissionScopeAsStringArray(), IsEmpty());
    EXPECT_EQ(scope.GetFullPermissionScopeAsString(), "email,user_friends,publish_actions");
    EXPECT_EQ(scope.GetReadPermissionScopeAsString(), "email");

    // No trimming: the blank after the comma hides the second name.
    const auto parsed =
        FacebookRequestedPermissionScope::DeserializeFromCommaSeparatedString("email, user_friends", scope.Permissions);
    EXPECT_THAT(names(parsed.Permissions), ElementsAre("email"));

    const auto granted = FacebookGrantedPermissionScope::FromPermissionNames({"publish_actions", "email", "nonsense"});
    ASSERT_EQ(granted.Permissions.size(), 2u);
    EXPECT_EQ(granted.Permissions[0].Action, FacebookPermissionAction::Publish);
    EXPECT_EQ(granted.Permissions[1].Action, FacebookPermissionAction::Read);
    EXPECT_THAT(names(granted.GetNonGrantedPermissions(&scope)), ElementsAre("user_friends"));
    EXPECT_EQ(FacebookGrantedPermissionScope().GetNonGrantedPermissions(&scope).size(), 3u);
    EXPECT_THAT(granted.GetNonGrantedPermissions(nullptr), IsEmpty());
}

TEST(FacebookRecords, RequestsBuildTheirQueriesAndAddresses) {
    EXPECT_EQ(FacebookPostOpenGraphRequest("dovecroft", "decorate", {}).QueryBase(), "me/dovecroft:decorate");
    FacebookPostToWallRequest post;
    EXPECT_FALSE(post.LinkUri());
    post.Link = "https://example.org/page";
    post.ImageUrl = "not an address";
    EXPECT_EQ(post.LinkUri(), "https://example.org/page");
    EXPECT_FALSE(post.ImageUri());
}

TEST(FacebookSdkResults, MissingAnswersReadAsCancelledAndEmpty) {
    const FacebookSdkLoginResult empty;
    EXPECT_TRUE(empty.Canceled());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.HasDeclinedPermissions());

    const FacebookSdkLoginResult declined(SignInResult{
        .succeeded = true, .userId = "u", .accessToken = "t", .declinedPermissions = {"email", "user_friends"}});
    ASSERT_EQ(declined.DeclinedPermissions.size(), 2u);
    EXPECT_EQ(declined.DeclinedPermissions[1].PermissionName(), FacebookPermissionName::user_friends);
    EXPECT_TRUE(declined.IsValid());
    EXPECT_EQ(declined.RawResult().find("\"t\""), std::string::npos) << "the raw text is logged";
    EXPECT_FALSE(FacebookSdkLoginResult(SignInResult{.succeeded = true, .accessToken = "t"}).HasDeclinedPermissions());

    const FacebookSdkApiCallResult failed(GraphResult{.error = "denied"});
    EXPECT_FALSE(failed.IsValid());
    EXPECT_EQ(failed.ErrorMessage(), "denied");
    EXPECT_EQ(FacebookSdkApiCallResult(std::nullopt).ErrorMessage(), "Response is empty");

    const FacebookSdkInitializedResult notReady(false, false, false);
    EXPECT_TRUE(notReady.IsValid());
    EXPECT_FALSE(notReady.HasValidSession());
}

} // namespace
