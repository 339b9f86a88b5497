#include "server/social/ZSocial.h"
#include "server/social/ProfileUtils.h"

#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>

namespace {

TEST(ProfileNames, FirstNameAndTheInitialOfTheSecond) {
    const std::pair<std::string, std::string> cases[] = {
        {"Anna Maria Lopez", "Anna M"}, {"Anna M", "Anna"}, {"Anna  Lopez", "Anna"}, {"Anna", "Anna"}, {"", ""},
        {"Zoë Élise", "Zoë É"},
    };
    for (const auto& [full, shown] : cases)
        EXPECT_EQ(ProfileUtils::GetProfileName(full), shown) << full;
}

TEST(FriendsCache, StoredPerUserAndReadBackWhole) {
    const PlayerDataWorld world("user-9");
    ZSocial::Friends friends(true);
    auto anna = MakeRef<ZSocial::FriendInfo>("f1", "Anna", "http://p/1");
    anna->gameUserName("Annie");
    anna->gameUserId("g1");
    anna->level(12);
    anna->newestRoomBeautyValue(300);
    anna->newestHouseId(2);
    anna->newestRoomId(201);
    anna->shouldSendMeHeart(true);
    friends.populateFriends({anna});
    EXPECT_FALSE(Service<Settings>().HasKey(friends.getLocalStorageKey())) << "populating does not save";

    // An equal friend that is not the one in the list saves nothing.
    friends.updateFriendInfo(MakeRef<ZSocial::FriendInfo>("f1", "Anna", "http://p/1"));
    EXPECT_FALSE(Service<Settings>().HasKey(friends.getLocalStorageKey()));
    friends.updateFriendInfo(anna);
    ASSERT_TRUE(Service<Settings>().HasKey(friends.getLocalStorageKey()));
    EXPECT_EQ(friends.getLocalStorageKey(), "zsl.ls.friends_user-9");

    ZSocial::Friends loaded(true);
    loaded.load();
    ASSERT_EQ(loaded.friends().size(), 1u);
    const Ref<ZSocial::FriendInfo> back = loaded.getFriend("f1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), anna->toJson());
    EXPECT_FALSE(back->shouldSendMeHeart());

    Service<Settings>().SetString(friends.getLocalStorageKey(), R"({"friends": {"f1": {}}})");
    loaded.load();
    EXPECT_EQ(loaded.friends().size(), 1u) << "a stored list that is no array changes nothing";

    ZSocial::Friends unsaved(false);
    unsaved.copyFrom(loaded);
    Service<Settings>().DeleteKey(friends.getLocalStorageKey());
    unsaved.save();
    unsaved.load();
    EXPECT_FALSE(Service<Settings>().HasKey(friends.getLocalStorageKey()));
    EXPECT_EQ(unsaved.friends().size(), 1u);
}

TEST(SocialUser, SettersOtherThanTheNameKeepTheirTextWhenGivenNothing) {
    ZSocial::UserInfo user;
    user.id("1");
    user.id(std::nullopt);
    user.picture(std::nullopt);
    user.name("Anna Lopez");
    EXPECT_EQ(user.id(), "1");
    EXPECT_EQ(user.picture(), "");
    EXPECT_EQ(user.GetLimitedLengthName(3), "Anna Lopez");
    EXPECT_EQ(user.originalName(), "Anna Lopez");
}

} // namespace
