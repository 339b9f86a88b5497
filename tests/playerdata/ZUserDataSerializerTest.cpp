/*
 * Checks the trip between C++ members and JSON, with Unlocks as a flat section and Story as one
 * that holds it by reference and in a map. Both list their key and member pairs in
 * ZUserDataFields, which the serializer uses for writing and reading. The first test writes good
 * data and reads it back; the second covers missing keys, unreadable text and a null reference.
 */
#include "playerdata/ZUserDataSerializer.h"

#include <gmock/gmock.h>

namespace {

struct Unlocks : IJsonUserData {
    static std::vector<ZUserDataField<Unlocks>> ZUserDataFields() {
        return {DataSerializer::Field("_furnitureGroupIds", &Unlocks::_furnitureGroupIds),
                DataSerializer::Field("_furnitureIds", &Unlocks::_furnitureIds)};
    }
    Json ToJson() const override { return ZUserDataSerializer<Unlocks>().ToJson(*this); }
    void FromJson(const Json& json) override { ZUserDataSerializer<Unlocks>().FromJson(*this, json); }

    std::vector<int> _furnitureGroupIds;
    std::vector<int> _furnitureIds;
};

// Has no IJsonUserData base, so the tests hand it to ZUserDataSerializer<Story> directly.
struct Story {
    static std::vector<ZUserDataField<Story>> ZUserDataFields() {
        return {DataSerializer::Field("_seen", &Story::_seen), DataSerializer::Field("_ratio", &Story::_ratio),
                DataSerializer::Field("_unlocks", &Story::_unlocks), DataSerializer::Field("_byRoom", &Story::_byRoom)};
    }

    bool _seen = false;
    float _ratio = 0;
    // Reading needs an object here already: FromJson throws std::logic_error when this is null and
    // the key is present.
    Ref<Unlocks> _unlocks = MakeRef<Unlocks>();
    OrderedMap<int, Ref<Unlocks>> _byRoom;
};

TEST(ZUserDataSerializer, WritesMarkedFieldsAsTextsObjectsAndArrays) {
    Unlocks unlocks;
    // An empty vector is written as an empty array under its key, not left out.
    EXPECT_EQ(unlocks.ToJson(), (Json{{"_furnitureGroupIds", Json::array()}, {"_furnitureIds", Json::array()}}));
    unlocks._furnitureGroupIds = {3, 8};
    unlocks._furnitureIds = {301};
    EXPECT_EQ(unlocks.ToJson(), (Json{{"_furnitureGroupIds", {"3", "8"}}, {"_furnitureIds", {"301"}}}));

    Story story;
    story._seen = true;
    // One half has an exact float value, so the text and the equality after reading hold without
    // rounding.
    story._ratio = 0.5f;
    story._unlocks->_furnitureIds = {7};
    story._byRoom[2] = MakeRef<Unlocks>();
    const Json json = ZUserDataSerializer<Story>().ToJson(story);
    EXPECT_EQ(json["_seen"], "True");
    EXPECT_EQ(json["_ratio"], "0.5");
    EXPECT_EQ(json["_unlocks"]["_furnitureIds"], Json({"7"}));
    EXPECT_TRUE(json["_byRoom"]["2"].is_object());

    Story read;
    ZUserDataSerializer<Story>().FromJson(read, json);
    EXPECT_TRUE(read._seen);
    EXPECT_EQ(read._ratio, 0.5f);
    EXPECT_THAT(read._unlocks->_furnitureIds, testing::ElementsAre(7));
    // The map in read began empty, so the text key "2" was turned back into the int 2 and given an
    // entry.
    EXPECT_TRUE(read._byRoom.contains(2));
}

TEST(ZUserDataSerializer, AbsentKeysKeepValuesAndBadTextsThrow) {
    Unlocks unlocks;
    unlocks._furnitureIds = {5};
    unlocks.FromJson(Json{{"_furnitureGroupIds", {"1"}}});
    EXPECT_THAT(unlocks._furnitureIds, testing::ElementsAre(5));
    EXPECT_THAT(unlocks._furnitureGroupIds, testing::ElementsAre(1));
    EXPECT_THROW(unlocks.FromJson(Json{{"_furnitureIds", {"five"}}}), std::invalid_argument);

    Story story;
    story._unlocks = nullptr;
    EXPECT_FALSE(ZUserDataSerializer<Story>().ToJson(story).contains("_unlocks"));
    EXPECT_THROW(ZUserDataSerializer<Story>().FromJson(story, Json{{"_unlocks", Json::object()}}), std::logic_error);
}

} // namespace
