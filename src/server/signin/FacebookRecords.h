#pragma once

#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/sdk/SignIn.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the social network's graph answers are read into, and the permission model: which permissions the game
// knows, whether each reads or publishes, what a login asks for and what the player granted. The JSON member names
// are the graph's own.

NAMED_ENUM(FacebookPermissionAction, Read, Publish);
NAMED_ENUM(FacebookPermissionPriority, Critical, Optional);
NAMED_ENUM(FacebookPermissionStatus, granted, declined);
NAMED_ENUM(FacebookPermissionName, Invalid, public_profile, email, contact_email, user_friends, user_hometown,
           user_about_me, user_birthday, user_education_history, user_events, user_games_activity, user_likes,
           user_location, user_managed_groups, user_photos, user_posts, user_relationships, user_relationship_details,
           user_religion_politics, user_tagged_places, user_videos, user_website, user_work_history,
           read_custom_friendlists, read_insights, read_audience_network_insights, read_mailbox, read_page_mailboxes,
           read_stream, manage_notifications, manage_pages, rsvp_event, pages_show_list, pages_manage_cta,
           pages_manage_instant_articles, pages_messaging, pages_messaging_phone_number, ads_read, ads_management,
           publish_pages, publish_actions, gaming_profile);

struct FacebookAuth {
    std::string AccessToken;
    std::string UserId;
    int32_t ExpiresIn = 0;
    std::string SignedRequest;
};

struct FacebookAgeRange {
    std::string Min;
    std::string Max;
};

struct FacebookPictureData {
    bool IsSilhouette = false;
    std::string Url;
};

struct FacebookPicture {
    std::shared_ptr<FacebookPictureData> Data;

    std::string ToString() const;
};

struct FacebookFriend {
    std::string Name;
    std::string ScopedId;
    std::shared_ptr<FacebookPicture> PictureData;

    std::string ToString() const;
};

struct FacebookFriendCollection {
    std::optional<std::vector<FacebookFriend>> Friends;

    // The first friend with that id, in the answer's order.
    const FacebookFriend* GetFriendById(const std::string& id) const;
    bool ContainsFriendWithId(const std::string& id) const;
};

struct FacebookLocationData {
    std::string City;
    std::string Country;
    std::string CountryCode;
    std::string State;
    std::string Region;
};

struct FacebookLocation {
    std::shared_ptr<FacebookLocationData> LocationData;
};

struct FacebookPermission {
    std::string PermissionNameString;
    FacebookPermissionStatus Status = FacebookPermissionStatus::granted;

    // Invalid unless the text is exactly a known name.
    FacebookPermissionName PermissionName() const;
    std::string ToString() const;
};

struct FacebookPermissionCollection {
    std::optional<std::vector<FacebookPermission>> Permissions;

    std::string ToString() const;
};

void from_json(const Json& json, FacebookAuth& auth);
void from_json(const Json& json, FacebookAgeRange& range);
void from_json(const Json& json, FacebookPictureData& data);
void from_json(const Json& json, FacebookPicture& picture);
void from_json(const Json& json, FacebookFriend& friendRecord);
void from_json(const Json& json, FacebookFriendCollection& collection);
void from_json(const Json& json, FacebookLocationData& data);
void from_json(const Json& json, FacebookLocation& location);
void from_json(const Json& json, FacebookPermission& permission);
void from_json(const Json& json, FacebookPermissionCollection& collection);

// The lookups between permission names, their texts and their actions. Invalid is in none of them.
namespace FacebookPermissions {

const std::map<FacebookPermissionName, FacebookPermissionAction>& PermissionToAction();
const std::map<std::string, FacebookPermissionName>& PermissionStringNamesToEnum();
const std::map<FacebookPermissionName, std::string>& PermissionNameToPermissionNameString();
FacebookPermissionAction ActionOf(FacebookPermissionName name);

} // namespace FacebookPermissions

struct FacebookRequestedPermission {
    FacebookRequestedPermission(FacebookPermissionName name, FacebookPermissionPriority priority);

    std::string NameString() const;
    std::string PriorityString() const;
    std::string ActionString() const;

    FacebookPermissionName Name;
    FacebookPermissionPriority Priority;
    FacebookPermissionAction Action;
};

// The permissions a login asks for, in the order given.
class FacebookRequestedPermissionScope {
public:
    FacebookRequestedPermissionScope() = default;
    explicit FacebookRequestedPermissionScope(std::vector<FacebookRequestedPermission> permissions);

    // Critical ones only unless `includeOptional`.
    std::vector<FacebookRequestedPermission> GetPermissionScope(FacebookPermissionAction actionType,
                                                                bool includeOptional) const;
    std::vector<FacebookRequestedPermission> GetReadPermissions() const;
    std::vector<FacebookRequestedPermission> GetCriticalReadPermissionScope() const;
    std::vector<FacebookRequestedPermission> GetPublishPermissions() const;

    std::vector<std::string> GetPermissionScopeAsStringArray(FacebookPermissionAction actionType,
                                                             bool includeOptional) const;
    std::vector<std::string> GetReadPermissionScopeAsStringArray(bool includeOptional) const;
    std::vector<std::string> GetCriticalReadPermissionScopeAsStringArray() const;
    // Critical ones only.
    std::vector<std::string> GetPublishPermissionScopeAsStringArray() const;
    std::vector<std::string> GetPermissionScopeAsStringArray() const;

    // Critical ones only, joined with ",".
    std::string GetFullPermissionScopeAsString(FacebookPermissionAction actionType) const;
    std::string GetReadPermissionScopeAsString() const;
    std::string GetPublishPermissionScopeAsString() const;
    std::string GetFullPermissionScopeAsString() const;

    // Every available permission whose name is one of the comma-separated items, item by item; no trimming.
    static FacebookRequestedPermissionScope
    DeserializeFromCommaSeparatedString(const std::string& serializedScopeString,
                                        const std::vector<FacebookRequestedPermission>& availablePermissions);

    std::vector<FacebookRequestedPermission> Permissions;
};

struct FacebookGrantedPermission {
    explicit FacebookGrantedPermission(FacebookPermissionName name);

    FacebookPermissionName Name;
    FacebookPermissionAction Action;
};

class FacebookSdkLoginResult;

// What the player granted: the known names among a token's permissions, in the token's order.
class FacebookGrantedPermissionScope {
public:
    FacebookGrantedPermissionScope() = default;

    static FacebookGrantedPermissionScope FromFacebookLoginResult(const FacebookSdkLoginResult* loginResult);
    static FacebookGrantedPermissionScope FromPermissionNames(const std::vector<std::string>& names);
    // Nothing for no token.
    static FacebookGrantedPermissionScope FromAccessToken(const SignInResult* accessToken);

    bool IsPermissionGranted(FacebookPermissionName name) const;
    std::vector<FacebookRequestedPermission>
    GetNonGrantedPermissions(const FacebookRequestedPermissionScope* requestedScope) const;

    std::vector<FacebookGrantedPermission> Permissions;
};

// The arguments of the invites and posts that the toolkit could send; nothing in the game sends them.

struct FacebookAppInviteRequest {
    FacebookAppInviteRequest(std::string message, std::vector<std::string> targetIds, std::string title,
                             std::string data);
    virtual ~FacebookAppInviteRequest() = default;

    std::string Message;
    std::vector<std::string> TargetIds;
    std::string Title;
    std::string Data;
};

NAMED_ENUM(FacebookOGActionType, Send, AskFor, Turn);

struct FacebookOGActionInviteRequest : FacebookAppInviteRequest {
    FacebookOGActionInviteRequest(FacebookOGActionType ogActionType, std::string objectId, std::string message,
                                  std::vector<std::string> targetIds, std::string title, std::string data);

    FacebookOGActionType OGActionType;
    std::string ObjectId;
};

struct FacebookPostOpenGraphRequest {
    FacebookPostOpenGraphRequest(std::string graphNamespace, std::string action,
                                 std::map<std::string, std::string> parameters);

    // "me/" + namespace + ":" + action.
    std::string QueryBase() const;

    std::string Namespace;
    std::string Action;
    std::map<std::string, std::string> Parameters;
};

struct FacebookPostToWallRequest {
    // Nothing for an empty text or one that is no absolute address.
    std::optional<std::string> LinkUri() const;
    std::optional<std::string> ImageUri() const;

    std::string FriendId;
    std::string Link;
    std::string LinkName;
    std::string LinkCaption;
    std::string LinkDescription;
    std::string ImageUrl;
    std::string MediaSource;
    std::string ActionName;
    std::string ActionUrl;
    std::string Reference;
};
