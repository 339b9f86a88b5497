/*
 * Turns friends into JSON and back, keeps their list in the settings store and holds the profile
 * fields of the signed-in user. On the way out each FriendInfo goes through toJson into one array
 * that Friends::save writes as text; load takes the same way back through fromJson. Friends holds
 * its entries by Ref, so an edit to a friend is seen by each holder at once but reaches the store
 * only when the list is saved. The storage key follows the current game user, so save and load
 * meet the same list only under the same user.
 */
#include "server/social/ZSocial.h"

#include "app/runtime/ZGameRuntime.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserData.h"

#include <fmt/format.h>

namespace ZSocial {

namespace {

// An unset text is written as an explicit null, so the key is still there and ReadText empties the
// field when it is read back.
Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// Has three outcomes: a missing key keeps the field, a string replaces it, and a value of another
// type, null included, empties it. With "Ann" in the name field, {"name":null} leaves it unset
// while {} leaves "Ann".
void ReadText(const Json& json, const char* key, std::optional<std::string>& field) {
    const auto found = json.find(key);
    if (found == json.end())
        return;
    field = found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

// Unlike ReadText, a value of the wrong type keeps the field. With -1 in the field, {"level":7}
// gives 7, while {"level":"7"}, {"level":7.5} and {"level":null} all leave -1.
void ReadNumber(const Json& json, const char* key, int32_t& field) {
    const auto found = json.find(key);
    if (found != json.end() && found->is_number_integer())
        field = found->get<int32_t>();
}

} // namespace

FriendInfoBase::FriendInfoBase(std::optional<std::string> theId, std::optional<std::string> theName,
                               std::optional<std::string> thePicture)
    : _id(std::move(theId)), _name(std::move(theName)), _picture(std::move(thePicture)) {}

const std::optional<std::string>& FriendInfoBase::id() const {
    return _id;
}

void FriendInfoBase::id(std::optional<std::string> value) {
    if (value)
        _id = std::move(value);
}

const std::optional<std::string>& FriendInfoBase::name() const {
    return _name;
}

// Unlike the setters of id and picture, this one takes a missing value as a wish to clear the
// name.
void FriendInfoBase::name(std::optional<std::string> value) {
    _name = std::move(value);
}

const std::optional<std::string>& FriendInfoBase::picture() const {
    return _picture;
}

// A missing value keeps the old picture, so this setter cannot clear it; fromJson can, when it
// meets a null.
void FriendInfoBase::picture(std::optional<std::string> value) {
    if (value)
        _picture = std::move(value);
}

Json FriendInfoBase::toJson() const {
    Json json = Json::object();
    json[KEY_ID] = TextOrNull(_id);
    json[KEY_NAME] = TextOrNull(_name);
    json[KEY_PICTURE] = TextOrNull(_picture);
    return json;
}

// Writes the fields directly and not through the setters, so a null under "id" or "picture" does
// clear the field here. A null pointer or a value that is not an object changes nothing.
void FriendInfoBase::fromJson(const Json* json) {
    if (!json || !json->is_object())
        return;
    ReadText(*json, KEY_ID, _id);
    ReadText(*json, KEY_NAME, _name);
    ReadText(*json, KEY_PICTURE, _picture);
}

FriendInfo::FriendInfo() : FriendInfoBase(std::nullopt, std::nullopt, std::nullopt) {}

FriendInfo::FriendInfo(std::optional<std::string> theId, std::optional<std::string> theName,
                       std::optional<std::string> thePicture)
    : FriendInfoBase(std::move(theId), std::move(theName), std::move(thePicture)) {}

// Adds to the object the base class made, so the keys of both classes lie side by side in one flat
// object. Numbers that were never set go out as their default, -1.
Json FriendInfo::toJson() const {
    Json json = FriendInfoBase::toJson();
    json[KEY_GAME_USER_NAME] = TextOrNull(m_gameUserName);
    json[KEY_GAME_USER_ID] = TextOrNull(m_gameUserId);
    json[KEY_LEVAL] = m_level;
    json[KEY_NEWEST_ROOM_BEAUTY_VALUE] = m_newestRoomBeautyValue;
    json[KEY_NEWEST_HOUSE_ID] = m_newestHouseId;
    json[KEY_NEWEST_ROOM_ID] = m_newestRoomId;
    return json;
}

// The base call would return on such input by itself, but the reads after it dereference json, so
// the check is needed here as well.
void FriendInfo::fromJson(const Json* json) {
    if (!json || !json->is_object())
        return;
    FriendInfoBase::fromJson(json);
    ReadText(*json, KEY_GAME_USER_NAME, m_gameUserName);
    ReadText(*json, KEY_GAME_USER_ID, m_gameUserId);
    ReadNumber(*json, KEY_LEVAL, m_level);
    ReadNumber(*json, KEY_NEWEST_ROOM_BEAUTY_VALUE, m_newestRoomBeautyValue);
    ReadNumber(*json, KEY_NEWEST_HOUSE_ID, m_newestHouseId);
    ReadNumber(*json, KEY_NEWEST_ROOM_ID, m_newestRoomId);
}

const std::optional<std::string>& FriendInfo::gameUserName() const {
    return m_gameUserName;
}

void FriendInfo::gameUserName(std::optional<std::string> value) {
    m_gameUserName = std::move(value);
}

const std::optional<std::string>& FriendInfo::gameUserId() const {
    return m_gameUserId;
}

void FriendInfo::gameUserId(std::optional<std::string> value) {
    m_gameUserId = std::move(value);
}

int32_t FriendInfo::level() const {
    return m_level;
}

void FriendInfo::level(int32_t value) {
    m_level = value;
}

int32_t FriendInfo::newestRoomBeautyValue() const {
    return m_newestRoomBeautyValue;
}

void FriendInfo::newestRoomBeautyValue(int32_t value) {
    m_newestRoomBeautyValue = value;
}

int32_t FriendInfo::newestHouseId() const {
    return m_newestHouseId;
}

void FriendInfo::newestHouseId(int32_t value) {
    m_newestHouseId = value;
}

int32_t FriendInfo::newestRoomId() const {
    return m_newestRoomId;
}

void FriendInfo::newestRoomId(int32_t value) {
    m_newestRoomId = value;
}

bool FriendInfo::shouldSendMeHeart() const {
    return m_shouldSendMeHeart;
}

void FriendInfo::shouldSendMeHeart(bool value) {
    m_shouldSendMeHeart = value;
}

Friends::Friends(bool needSerialize) : m_needSerialize(needSerialize) {}

const std::vector<Ref<FriendInfo>>& Friends::friends() const {
    return m_friends;
}

bool Friends::fetched() const {
    return m_fetched;
}

// Copies the Refs and not the friends: afterwards both lists point to the same FriendInfo objects.
// The fetched flag is not taken over, and whether anything is stored depends on this object's own
// m_needSerialize.
void Friends::copyFrom(const Friends& theFriends) {
    m_friends = theFriends.m_friends;
    save();
}

// Replaces the list in memory only; save must follow if it is to be stored.
void Friends::populateFriends(std::vector<Ref<FriendInfo>> friendList) {
    m_friends = std::move(friendList);
}

// Searches in list order and gives the first match, or null. A friend without an id matches no
// text, not even an empty one, because an unset optional never equals a string.
Ref<FriendInfo> Friends::getFriend(const std::string& fbId) const {
    for (const Ref<FriendInfo>& candidate : m_friends)
        if (candidate && candidate->id() == fbId)
            return candidate;
    return nullptr;
}

// Only raises the flag, and nothing in this class lowers it again; the list itself comes in
// through populateFriends, copyFrom or load.
void Friends::fetch() {
    m_fetched = true;
}

// Compares object identity, not ids: another FriendInfo with the same id does not lead to a save.
// The caller edits the object it got from friends() or getFriend and then passes that same one;
// null does nothing.
void Friends::updateFriendInfo(const Ref<FriendInfo>& friendInfo) {
    for (const Ref<FriendInfo>& candidate : m_friends)
        if (candidate.get() == friendInfo.get() && friendInfo)
            return save();
}

// Rewrites the whole list each time, as {"friends":[...]}. Null entries are skipped, so a list
// loaded back can be shorter than the one in memory.
void Friends::save() const {
    if (!m_needSerialize)
        return;
    Json list = Json::array();
    for (const Ref<FriendInfo>& friendInfo : m_friends)
        if (friendInfo)
            list.push_back(friendInfo->toJson());
    Service<Settings>().SetString(getLocalStorageKey(), Json{{KEY_FRIENDS, list}}.dump());
}

void Friends::load() {
    if (!m_needSerialize)
        return;
    const std::string key = getLocalStorageKey();
    if (!Service<Settings>().HasKey(key))
        return;
    const std::string text = Service<Settings>().GetString(key);
    if (text.empty())
        return;
    // Parsing with exceptions turned off yields a discarded value for broken text. That value is
    // not an object, so the next check catches it and the list stays as it was.
    const Json stored = Json::parse(text, nullptr, false);
    if (!stored.is_object() || !stored.contains(KEY_FRIENDS) || !stored[KEY_FRIENDS].is_array())
        return;
    // Cleared only now, after all the checks, so that unusable stored data cannot wipe the list. A
    // stored empty array does empty it.
    m_friends.clear();
    for (const Json& element : stored[KEY_FRIENDS]) {
        // New objects are made on each load, so Refs handed out earlier no longer belong to the
        // list and updateFriendInfo ignores them. An element that is not an object still becomes
        // an entry, with unset texts and numbers of -1.
        auto friendInfo = MakeRef<FriendInfo>();
        friendInfo->fromJson(&element);
        m_friends.push_back(friendInfo);
    }
}

// For user id "42" the key is "zsl.ls.friends_42"; with no user data it ends at the underscore. It
// is worked out on each call, so a change of user takes effect at the next save or load.
std::string Friends::getLocalStorageKey() const {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return fmt::format("{0}_{1}", KEY_LS_FRIENDS, user ? user->GetUserId() : std::string());
}

const std::string& UserInfo::id() const {
    return _id;
}

// Only an absent value keeps the old text: an empty string counts as given and overwrites it. The
// other optional setters of this class do the same.
void UserInfo::id(std::optional<std::string> value) {
    if (value)
        _id = std::move(*value);
}

const std::string& UserInfo::name() const {
    return _name;
}

void UserInfo::name(std::string value) {
    _name = std::move(value);
}

// Gives the same text as name(), so a call to the name setter changes this result too.
const std::string& UserInfo::originalName() const {
    return _name;
}

const std::string& UserInfo::link() const {
    return _link;
}

void UserInfo::link(std::optional<std::string> value) {
    if (value)
        _link = std::move(*value);
}

const std::string& UserInfo::gender() const {
    return _gender;
}

void UserInfo::gender(std::optional<std::string> value) {
    if (value)
        _gender = std::move(*value);
}

const std::string& UserInfo::locale() const {
    return _locale;
}

void UserInfo::locale(std::optional<std::string> value) {
    if (value)
        _locale = std::move(*value);
}

const std::string& UserInfo::email() const {
    return _email;
}

void UserInfo::email(std::optional<std::string> value) {
    if (value)
        _email = std::move(*value);
}

const std::string& UserInfo::picture() const {
    return _picture;
}

void UserInfo::picture(std::optional<std::string> value) {
    if (value)
        _picture = std::move(*value);
}

std::string UserInfo::GetLimitedLengthName(int) const {
    return _name;
}

} // namespace ZSocial
