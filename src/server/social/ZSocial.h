#pragma once

#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"

#include <optional>
#include <string>
#include <vector>

// The game's own small social layer: friends with their progress, kept per game user in the settings store, and
// the signed-in social user's profile.
namespace ZSocial {

NAMED_ENUM(ActionResult, Success, Fail, Cancel);

class FriendInfoBase {
public:
    static constexpr const char* KEY_ID = "id";
    static constexpr const char* KEY_NAME = "name";
    static constexpr const char* KEY_PICTURE = "picture";

    FriendInfoBase(std::optional<std::string> theId, std::optional<std::string> theName,
                   std::optional<std::string> thePicture);
    virtual ~FriendInfoBase() = default;

    const std::optional<std::string>& id() const;
    // A missing value keeps the text.
    void id(std::optional<std::string> value);
    const std::optional<std::string>& name() const;
    void name(std::optional<std::string> value);
    const std::optional<std::string>& picture() const;
    void picture(std::optional<std::string> value);

    virtual Json toJson() const;
    // Keys that are missing leave their fields as they were.
    virtual void fromJson(const Json* json);

protected:
    std::optional<std::string> _id;
    std::optional<std::string> _name;
    std::optional<std::string> _picture;
};

class FriendInfo : public FriendInfoBase {
public:
    static constexpr const char* KEY_GAME_USER_NAME = "gameUserName";
    static constexpr const char* KEY_GAME_USER_ID = "gameUserId";
    static constexpr const char* KEY_LEVAL = "level";
    static constexpr const char* KEY_NEWEST_ROOM_BEAUTY_VALUE = "newestRoomBeautyValue";
    static constexpr const char* KEY_NEWEST_HOUSE_ID = "newestHouseId";
    static constexpr const char* KEY_NEWEST_ROOM_ID = "newestRoomId";

    FriendInfo();
    FriendInfo(std::optional<std::string> theId, std::optional<std::string> theName,
               std::optional<std::string> thePicture);

    Json toJson() const override;
    void fromJson(const Json* json) override;

    const std::optional<std::string>& gameUserName() const;
    void gameUserName(std::optional<std::string> value);
    const std::optional<std::string>& gameUserId() const;
    void gameUserId(std::optional<std::string> value);
    int32_t level() const;
    void level(int32_t value);
    int32_t newestRoomBeautyValue() const;
    void newestRoomBeautyValue(int32_t value);
    int32_t newestHouseId() const;
    void newestHouseId(int32_t value);
    int32_t newestRoomId() const;
    void newestRoomId(int32_t value);
    bool shouldSendMeHeart() const;
    void shouldSendMeHeart(bool value);

private:
    std::optional<std::string> m_gameUserName;
    std::optional<std::string> m_gameUserId;
    int32_t m_level = -1;
    int32_t m_newestRoomBeautyValue = -1;
    int32_t m_newestHouseId = -1;
    int32_t m_newestRoomId = -1;
    // Not stored.
    bool m_shouldSendMeHeart = false;
};

// The friends of the player, stored under a key of the game user's own.
class Friends {
public:
    static constexpr const char* KEY_LS_FRIENDS = "zsl.ls.friends";
    static constexpr const char* KEY_FRIENDS = "friends";

    // Without `needSerialize` the settings store is never touched.
    explicit Friends(bool needSerialize);

    const std::vector<Ref<FriendInfo>>& friends() const;
    bool fetched() const;

    void copyFrom(const Friends& theFriends);
    void populateFriends(std::vector<Ref<FriendInfo>> friendList);
    Ref<FriendInfo> getFriend(const std::string& fbId) const;
    void fetch();
    // Saves when this very friend is in the list.
    void updateFriendInfo(const Ref<FriendInfo>& friendInfo);
    void save() const;
    // Leaves the list as it was unless a stored list is found.
    void load();
    std::string getLocalStorageKey() const;

private:
    std::vector<Ref<FriendInfo>> m_friends;
    bool m_fetched = false;
    bool m_needSerialize;
};

// The signed-in social user.
class UserInfo {
public:
    const std::string& id() const;
    // The setters other than name's keep the text when given nothing.
    void id(std::optional<std::string> value);
    const std::string& name() const;
    void name(std::string value);
    const std::string& originalName() const;
    const std::string& link() const;
    void link(std::optional<std::string> value);
    const std::string& gender() const;
    void gender(std::optional<std::string> value);
    const std::string& locale() const;
    void locale(std::optional<std::string> value);
    const std::string& email() const;
    void email(std::optional<std::string> value);
    const std::string& picture() const;
    void picture(std::optional<std::string> value);

    // The whole name: the length is not applied.
    std::string GetLimitedLengthName(int len) const;

private:
    std::string _id;
    std::string _name;
    std::string _link;
    std::string _gender;
    std::string _locale;
    std::string _email;
    std::string _picture;
};

} // namespace ZSocial
