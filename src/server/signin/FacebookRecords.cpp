/*
 * Turns the graph's JSON answers into records and works out which permissions to request and which
 * were granted. The from_json overloads read tolerantly through two helpers, so a partial answer
 * gives a partly filled record. Permission texts, enum values and actions are linked by one set of
 * lookup maps built on first use, and both the requested and the granted scopes depend on it. A
 * requested scope is filtered by action and priority and then turned into names or a
 * comma-separated string; a granted scope is built from a token's names and compared with the
 * requested one to find what is missing. The request types at the end only carry arguments and
 * check addresses.
 */
#include "server/signin/FacebookRecords.h"

#include "server/signin/FacebookSdkResults.h"

#include <cctype>
#include <fmt/format.h>

namespace {

// A member that is missing or null leaves the field as it was.
template <class T>
void ReadMember(const Json& json, const char* name, T& field) {
    const auto found = json.find(name);
    if (found != json.end() && !found->is_null())
        found->get_to(field);
}

// For nested records held by pointer. Anything but a JSON object, including null or a missing
// member, leaves the pointer as it was, so on a fresh record null means the answer had no such
// part. An object always gets a new allocation and never overwrites a record that another holder
// shares.
template <class T>
void ReadShared(const Json& json, const char* name, std::shared_ptr<T>& field) {
    const auto found = json.find(name);
    if (found != json.end() && found->is_object())
        field = std::make_shared<T>(found->get<T>());
}

// No names give an empty string and a single name gets no comma. The names aren't escaped, which
// works because permission names contain no commas.
std::string Join(const std::vector<std::string>& names) {
    return fmt::format("{}", fmt::join(names, ","));
}

// Keeps order and duplicates, so the names match the permissions position by position.
std::vector<std::string> NamesOf(const std::vector<FacebookRequestedPermission>& permissions) {
    std::vector<std::string> names;
    for (const FacebookRequestedPermission& permission : permissions)
        names.push_back(permission.NameString());
    return names;
}

} // namespace

// Empty when the picture came without its data part, so callers can print it without checking Data
// first.
std::string FacebookPicture::ToString() const {
    if (!Data)
        return {};
    return fmt::format("Is Silhouette: {0} Url: {1}", Data->IsSilhouette ? "True" : "False", Data->Url);
}

std::string FacebookFriend::ToString() const {
    return fmt::format("Name: {0} ScopedID: {1} PictureData: {2}", Name, ScopedId,
                       PictureData ? PictureData->ToString() : "");
}

// Compares ids exactly and scans the list in order. The pointer returned points into Friends, so
// it must not be used after that vector is changed or the collection destroyed. Null means either
// that no list was read or that no friend has the id.
const FacebookFriend* FacebookFriendCollection::GetFriendById(const std::string& id) const {
    if (!Friends)
        return nullptr;
    for (const FacebookFriend& candidate : *Friends)
        if (candidate.ScopedId == id)
            return &candidate;
    return nullptr;
}

bool FacebookFriendCollection::ContainsFriendWithId(const std::string& id) const {
    return GetFriendById(id) != nullptr;
}

FacebookPermissionName FacebookPermission::PermissionName() const {
    // The map's keys are the enum names themselves, so the match is case-sensitive: "email" gives
    // email, while "Email" gives Invalid.
    const auto& names = FacebookPermissions::PermissionStringNamesToEnum();
    const auto found = names.find(PermissionNameString);
    return found == names.end() ? FacebookPermissionName::Invalid : found->second;
}

// Prints the parsed name and not the raw text, so an unknown permission appears as Invalid; look
// at PermissionNameString to see what was sent.
std::string FacebookPermission::ToString() const {
    return fmt::format("Name '{0}', Status: {1}", EnumName(PermissionName()), EnumName(Status));
}

std::string FacebookPermissionCollection::ToString() const {
    if (!Permissions)
        return {};
    std::string text;
    // Each permission ends with a line break, the last one included.
    for (const FacebookPermission& permission : *Permissions)
        text += fmt::format("{0}{1}", permission.ToString(), "\n");
    return text;
}

void from_json(const Json& json, FacebookAuth& auth) {
    ReadMember(json, "accessToken", auth.AccessToken);
    ReadMember(json, "userID", auth.UserId);
    ReadMember(json, "expiresIn", auth.ExpiresIn);
    ReadMember(json, "signedRequest", auth.SignedRequest);
}

void from_json(const Json& json, FacebookAgeRange& range) {
    ReadMember(json, "min", range.Min);
    ReadMember(json, "max", range.Max);
}

void from_json(const Json& json, FacebookPictureData& data) {
    ReadMember(json, "is_silhouette", data.IsSilhouette);
    ReadMember(json, "url", data.Url);
}

void from_json(const Json& json, FacebookPicture& picture) {
    ReadShared(json, "data", picture.Data);
}

// The graph calls the id just "id"; it is stored as ScopedId, the value that GetFriendById
// compares.
void from_json(const Json& json, FacebookFriend& friendRecord) {
    ReadMember(json, "name", friendRecord.Name);
    ReadMember(json, "id", friendRecord.ScopedId);
    ReadShared(json, "picture", friendRecord.PictureData);
}

// Friends stays unset when "data" is missing or is no array, but becomes an empty list for an
// empty array. That lets a caller tell an answer without a list from a player with no friends.
void from_json(const Json& json, FacebookFriendCollection& collection) {
    const auto found = json.find("data");
    if (found != json.end() && found->is_array())
        collection.Friends = found->get<std::vector<FacebookFriend>>();
}

void from_json(const Json& json, FacebookLocationData& data) {
    ReadMember(json, "city", data.City);
    ReadMember(json, "country", data.Country);
    ReadMember(json, "country_code", data.CountryCode);
    ReadMember(json, "state", data.State);
    ReadMember(json, "region", data.Region);
}

void from_json(const Json& json, FacebookLocation& location) {
    ReadShared(json, "location", location.LocationData);
}

// Unlike the other records, this one can reject its input: a status text that names no
// FacebookPermissionStatus throws. An unknown permission name is accepted and kept as text.
void from_json(const Json& json, FacebookPermission& permission) {
    ReadMember(json, "permission", permission.PermissionNameString);
    // A status that is missing or isn't text leaves Status as it was, which is granted on a fresh
    // record.
    const auto status = json.find("status");
    if (status != json.end() && status->is_string()) {
        const auto parsed = ParseEnum<FacebookPermissionStatus>(status->get<std::string>());
        if (!parsed)
            throw std::invalid_argument("unknown permission status");
        permission.Status = *parsed;
    }
}

// An entry with an unknown status throws before the assignment, so one such entry stops the whole
// list from being read and leaves Permissions unchanged.
void from_json(const Json& json, FacebookPermissionCollection& collection) {
    const auto found = json.find("data");
    if (found != json.end() && found->is_array())
        collection.Permissions = found->get<std::vector<FacebookPermission>>();
}

namespace FacebookPermissions {

namespace {

// Builds all three lookups in one pass over the enum, so they can't disagree. A value added to
// FacebookPermissionName is picked up here without further edits, but counts as Read unless it is
// also added to the publish test.
struct Maps {
    Maps() {
        for (const FacebookPermissionName name : EnumValues<FacebookPermissionName>()) {
            // Leaving Invalid out means the text "Invalid" in a token's list is dropped like any
            // unknown name instead of becoming a granted permission.
            if (name == FacebookPermissionName::Invalid)
                continue;
            const std::string text = EnumName(name);
            toString[name] = text;
            toEnum[text] = name;
            // Only these two values publish; all others read, including those with "manage" in
            // their name, such as manage_pages.
            const bool publishes =
                name == FacebookPermissionName::publish_pages || name == FacebookPermissionName::publish_actions;
            toAction[name] = publishes ? FacebookPermissionAction::Publish : FacebookPermissionAction::Read;
        }
    }

    std::map<FacebookPermissionName, FacebookPermissionAction> toAction;
    std::map<std::string, FacebookPermissionName> toEnum;
    std::map<FacebookPermissionName, std::string> toString;
};

// Immutable once built, so it needs no service.
const Maps& TheMaps() {
    // A function-local static is built on the first call, and only once even if several threads
    // arrive together. The references handed out by the functions below therefore stay valid until
    // the program's statics are destroyed.
    static const Maps maps;
    return maps;
}

} // namespace

const std::map<FacebookPermissionName, FacebookPermissionAction>& PermissionToAction() {
    return TheMaps().toAction;
}

const std::map<std::string, FacebookPermissionName>& PermissionStringNamesToEnum() {
    return TheMaps().toEnum;
}

const std::map<FacebookPermissionName, std::string>& PermissionNameToPermissionNameString() {
    return TheMaps().toString;
}

// Falls back to Read for a name that isn't in the map, such as Invalid, so it never fails.
FacebookPermissionAction ActionOf(FacebookPermissionName name) {
    const auto found = PermissionToAction().find(name);
    return found == PermissionToAction().end() ? FacebookPermissionAction::Read : found->second;
}

} // namespace FacebookPermissions

// Action is worked out once, here. Changing Name afterwards doesn't update it, so build a new
// object instead.
FacebookRequestedPermission::FacebookRequestedPermission(FacebookPermissionName name,
                                                         FacebookPermissionPriority priority)
    : Name(name), Priority(priority), Action(FacebookPermissions::ActionOf(name)) {}

std::string FacebookRequestedPermission::NameString() const {
    return EnumName(Name);
}

std::string FacebookRequestedPermission::PriorityString() const {
    return EnumName(Priority);
}

std::string FacebookRequestedPermission::ActionString() const {
    return EnumName(Action);
}

FacebookRequestedPermissionScope::FacebookRequestedPermissionScope(std::vector<FacebookRequestedPermission> permissions)
    : Permissions(std::move(permissions)) {}

// Filters by action and priority, keeping the order of Permissions. With critical email, optional
// user_friends and critical publish_actions, Read without optional ones gives email, Read with
// them gives email and user_friends, and Publish gives publish_actions either way. The action is
// looked up from Name and not taken from the stored Action field.
std::vector<FacebookRequestedPermission>
FacebookRequestedPermissionScope::GetPermissionScope(FacebookPermissionAction actionType, bool includeOptional) const {
    std::vector<FacebookRequestedPermission> chosen;
    for (const FacebookRequestedPermission& permission : Permissions)
        if (FacebookPermissions::ActionOf(permission.Name) == actionType &&
            (includeOptional || permission.Priority == FacebookPermissionPriority::Critical))
            chosen.push_back(permission);
    return chosen;
}

std::vector<FacebookRequestedPermission> FacebookRequestedPermissionScope::GetReadPermissions() const {
    return GetPermissionScope(FacebookPermissionAction::Read, true);
}

std::vector<FacebookRequestedPermission> FacebookRequestedPermissionScope::GetCriticalReadPermissionScope() const {
    return GetPermissionScope(FacebookPermissionAction::Read, false);
}

// Includes optional permissions, whereas GetPublishPermissionScopeAsStringArray returns the
// critical ones alone; the two lists can differ in length.
std::vector<FacebookRequestedPermission> FacebookRequestedPermissionScope::GetPublishPermissions() const {
    return GetPermissionScope(FacebookPermissionAction::Publish, true);
}

std::vector<std::string>
FacebookRequestedPermissionScope::GetPermissionScopeAsStringArray(FacebookPermissionAction actionType,
                                                                  bool includeOptional) const {
    return NamesOf(GetPermissionScope(actionType, includeOptional));
}

std::vector<std::string>
FacebookRequestedPermissionScope::GetReadPermissionScopeAsStringArray(bool includeOptional) const {
    return GetPermissionScopeAsStringArray(FacebookPermissionAction::Read, includeOptional);
}

std::vector<std::string> FacebookRequestedPermissionScope::GetCriticalReadPermissionScopeAsStringArray() const {
    return GetPermissionScopeAsStringArray(FacebookPermissionAction::Read, false);
}

std::vector<std::string> FacebookRequestedPermissionScope::GetPublishPermissionScopeAsStringArray() const {
    return GetPermissionScopeAsStringArray(FacebookPermissionAction::Publish, false);
}

// Applies no filter: both actions and both priorities, in the stored order.
std::vector<std::string> FacebookRequestedPermissionScope::GetPermissionScopeAsStringArray() const {
    return NamesOf(Permissions);
}

// Passes false for the optional ones, so despite "Full" in its name this overload leaves them out.
// The overload without arguments includes everything.
std::string
FacebookRequestedPermissionScope::GetFullPermissionScopeAsString(FacebookPermissionAction actionType) const {
    return Join(GetPermissionScopeAsStringArray(actionType, false));
}

std::string FacebookRequestedPermissionScope::GetReadPermissionScopeAsString() const {
    return GetFullPermissionScopeAsString(FacebookPermissionAction::Read);
}

std::string FacebookRequestedPermissionScope::GetPublishPermissionScopeAsString() const {
    return GetFullPermissionScopeAsString(FacebookPermissionAction::Publish);
}

std::string FacebookRequestedPermissionScope::GetFullPermissionScopeAsString() const {
    return Join(GetPermissionScopeAsStringArray());
}

// Unknown items are skipped without an error, and an item given twice adds its permission twice.
// Since nothing is trimmed, "email, user_friends" finds only email: the second item starts with a
// space. Priority comes from the available list, because the string carries names alone.
FacebookRequestedPermissionScope FacebookRequestedPermissionScope::DeserializeFromCommaSeparatedString(
    const std::string& serializedScopeString, const std::vector<FacebookRequestedPermission>& availablePermissions) {
    FacebookRequestedPermissionScope scope;
    size_t start = 0;
    while (true) {
        const size_t comma = serializedScopeString.find(',', start);
        // For "email,user_friends" the first comma is at 5, so the first item is the 5 characters
        // from 0 and the next search starts at 6. On the last item comma is npos, and the huge
        // count that results is cut by substr to the rest of the string.
        const std::string item = serializedScopeString.substr(start, comma - start);
        for (const FacebookRequestedPermission& available : availablePermissions)
            if (available.NameString() == item)
                scope.Permissions.push_back(available);
        if (comma == std::string::npos)
            break;
        // At most the string's length, which substr still accepts, so a trailing comma just yields
        // an empty last item.
        start = comma + 1;
    }
    return scope;
}

FacebookGrantedPermission::FacebookGrantedPermission(FacebookPermissionName name)
    : Name(name), Action(FacebookPermissions::ActionOf(name)) {}

// A null or invalid login result counts as nothing granted, so callers needn't check it before
// asking what is missing.
FacebookGrantedPermissionScope
FacebookGrantedPermissionScope::FromFacebookLoginResult(const FacebookSdkLoginResult* loginResult) {
    if (!loginResult || !loginResult->IsValid())
        return {};
    return FromAccessToken(loginResult->AccessToken.get());
}

// Names the game doesn't know are dropped, so the scope can be shorter than the token's list.
// Repeated names stay repeated, which doesn't affect IsPermissionGranted.
FacebookGrantedPermissionScope
FacebookGrantedPermissionScope::FromPermissionNames(const std::vector<std::string>& names) {
    FacebookGrantedPermissionScope scope;
    const auto& known = FacebookPermissions::PermissionStringNamesToEnum();
    for (const std::string& name : names)
        if (const auto found = known.find(name); found != known.end())
            scope.Permissions.emplace_back(found->second);
    return scope;
}

FacebookGrantedPermissionScope FacebookGrantedPermissionScope::FromAccessToken(const SignInResult* accessToken) {
    return accessToken ? FromPermissionNames(accessToken->grantedPermissions) : FacebookGrantedPermissionScope();
}

bool FacebookGrantedPermissionScope::IsPermissionGranted(FacebookPermissionName name) const {
    for (const FacebookGrantedPermission& permission : Permissions)
        if (permission.Name == name)
            return true;
    return false;
}

// Returns the requested permissions that weren't granted, optional ones included, in the requested
// order and with their priority, so a caller can pick out the critical ones. If email and
// user_friends were requested and email was granted, the result is user_friends. No requested
// scope means nothing is missing.
std::vector<FacebookRequestedPermission>
FacebookGrantedPermissionScope::GetNonGrantedPermissions(const FacebookRequestedPermissionScope* requestedScope) const {
    if (!requestedScope)
        return {};
    // A shortcut with the same outcome as the loop: with nothing granted, everything requested is
    // missing.
    if (Permissions.empty())
        return requestedScope->Permissions;
    std::vector<FacebookRequestedPermission> missing;
    for (const FacebookRequestedPermission& requested : requestedScope->Permissions)
        if (!IsPermissionGranted(requested.Name))
            missing.push_back(requested);
    return missing;
}

namespace {

// A scheme of a letter and then letters, digits, "+", "-" or ".", then a colon and something after it.
std::optional<std::string> AbsoluteUri(const std::string& text) {
    const size_t colon = text.find(':');
    if (text.empty() || colon == std::string::npos || colon == 0 || colon + 1 >= text.size() ||
        !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::nullopt;
    // Starts at 1 because the first character has already been checked under the stricter rule of
    // letters only.
    for (size_t i = 1; i < colon; ++i) {
        // The cast matters: isalnum has undefined behaviour for a negative char, which bytes of
        // non-ASCII text can be.
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    return text;
}

} // namespace

FacebookAppInviteRequest::FacebookAppInviteRequest(std::string message, std::vector<std::string> targetIds,
                                                   std::string title, std::string data)
    : Message(std::move(message)), TargetIds(std::move(targetIds)), Title(std::move(title)), Data(std::move(data)) {}

// Passes the common arguments to the base and keeps for itself only the action type and the object
// it concerns.
FacebookOGActionInviteRequest::FacebookOGActionInviteRequest(FacebookOGActionType ogActionType, std::string objectId,
                                                             std::string message, std::vector<std::string> targetIds,
                                                             std::string title, std::string data)
    : FacebookAppInviteRequest(std::move(message), std::move(targetIds), std::move(title), std::move(data)),
      OGActionType(ogActionType),
      ObjectId(std::move(objectId)) {}

FacebookPostOpenGraphRequest::FacebookPostOpenGraphRequest(std::string graphNamespace, std::string action,
                                                           std::map<std::string, std::string> parameters)
    : Namespace(std::move(graphNamespace)), Action(std::move(action)), Parameters(std::move(parameters)) {}

// With namespace "game" and action "win" this gives "me/game:win". Parameters aren't part of it
// and nothing is escaped, so both parts must already be fit for a path.
std::string FacebookPostOpenGraphRequest::QueryBase() const {
    return "me/" + Namespace + ":" + Action;
}

// Link itself is kept as given; only this accessor checks it, so code that reads the field
// directly gets unchecked text.
std::optional<std::string> FacebookPostToWallRequest::LinkUri() const {
    return AbsoluteUri(Link);
}

std::optional<std::string> FacebookPostToWallRequest::ImageUri() const {
    return AbsoluteUri(ImageUrl);
}
