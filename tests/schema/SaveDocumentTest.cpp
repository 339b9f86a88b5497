#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

namespace {

using namespace BackendSerializer;

TEST(SaveDocument, IsCreatedWhole) {
    const auto document = DeserializeRoot<Data::UserData>("");
    const Json json = ToJson(*document);
    ASSERT_EQ(document->Info().fields.size(), 32u);
    for (const FieldInfo& field : document->Info().fields)
        EXPECT_FALSE(json[std::string(field.name)].is_null()) << field.name;
    // Input without the houses still has them.
    EXPECT_TRUE(DeserializeRoot<Data::UserData>(Bytes("0A 00"))->ownedHouses);
}

TEST(SaveDocument, NumbersEachSectionByItsField) {
    Data::UserData document;
    const std::vector<std::pair<int, Ref<Config::BaseData>>> sections = {
        {1, document.userBase},
        {2, document.userInfo},
        {3, document.energy},
        {4, document.m3UserData},
        {5, document.iapData},
        {6, document.dailyTaskData},
        {7, document.monthlySignInData},
        {8, document.ownedHouses},
        {9, document.sevenDaysData},
        {10, document.userMailData},
        {11, document.shareData},
        {12, document.adShopData},
        {13, document.bonusGiftData},
        {14, document.discountDiamondData},
        {15, document.backpackData},
        {16, document.skinData},
        {17, document.mysteryGiftData},
        {18, document.dailyGiftData},
        {19, document.vipData},
        {20, document.dealCard},
        {21, document.balloonData},
        {22, document.dailPopRewardsData},
        {23, document.adsData},
        {24, document.activityExtraData},
        {25, document.letterData},
        {26, document.rouletteSuperData},
        {27, document.jumpGroupData},
        {28, document.rouletteData},
        {29, document.stageData},
        {30, document.winStreakData},
        {31, document.firebasePushData},
        {32, document.makeoverData},
    };
    // Each section written alone is exactly its payload inside the document, in the order of the numbers.
    std::string expected;
    Writer writer(expected);
    for (const auto& [number, section] : sections) {
        EXPECT_EQ(section->_order(), number) << section->Info().name;
        writer.Header(number, WireType::LengthDelimited);
        writer.String(SerializeRoot(*section));
    }
    const std::string written = SerializeRoot(document);
    EXPECT_EQ(Hex(written), Hex(expected));
    EXPECT_NE(written.find(Bytes("7A 00")), std::string::npos);
}

TEST(SaveDocument, ReadsSectionsIntoTheRecordsItHolds) {
    Data::UserData document;
    document.makeoverData = nullptr;
    document.energy->curValue = 5;
    const std::string written = SerializeRoot(document);
    const auto read = DeserializeRoot<Data::UserData>(written + Bytes("A8 02 01"));
    ASSERT_TRUE(read->makeoverData);
    EXPECT_EQ(read->energy->curValue, 5);
    // A field above 32 comes back after the sections.
    const std::string again = SerializeRoot(*read);
    EXPECT_EQ(Hex(again.substr(again.size() - 3)), "A8 02 01");

    // A section that occurs twice goes into the same record: scalars take the later value, lists add up.
    const auto twice =
        DeserializeRoot<Data::UserData>(Bytes("1A 02 08 01 1A 02 08 02 DA 01 03 2A 01 04 DA 01 03 2A 01 05"));
    EXPECT_EQ(twice->energy->curValue, 2);
    EXPECT_THAT(twice->jumpGroupData->playedLevelIds, testing::ElementsAre(4, 5));
}

TEST(SaveDocument, RoundTripsALateGame) {
    Data::UserData document;
    for (int h = 0; h < 3; ++h) {
        auto house = MakeRef<Data::HouseData>();
        house->houseId = h + 1;
        for (int r = 0; r < 4; ++r) {
            auto room = MakeRef<Data::RoomData>();
            room->roomId = h * 10 + r;
            auto group = MakeRef<Data::FurnitureGroupData>();
            group->furnitureGroupId = r;
            group->state = Data::FurnitureGroupData::State::decorated;
            room->furnitureGroups.push_back(group);
            // The operated group is the same record: it is written twice and read as two.
            room->operatedFurnitureGroupData = group;
            house->rooms.push_back(room);
        }
        document.ownedHouses->houses.push_back(house);
    }
    document.userInfo->passedStories["intro"] = 0;
    document.m3UserData->booster["auto_match"] = 0;
    document.m3UserData->boosterUnlock["auto_match"] = false;
    document.skinData->skin[2] = MakeRef<Data::SkinData::Skin>();
    const std::string written = SerializeRoot(document);
    const auto read = DeserializeRoot<Data::UserData>(written);
    EXPECT_EQ(SerializeRoot(*read), written);
    EXPECT_EQ(ToJson(*read), ToJson(document));
    const auto& room = read->ownedHouses->houses.at(2)->rooms.at(3);
    EXPECT_NE(room->operatedFurnitureGroupData, room->furnitureGroups.at(0));
    EXPECT_EQ(ToJson(*room->operatedFurnitureGroupData), ToJson(*room->furnitureGroups.at(0)));
    // A story passed with option 0 stays passed; a booster held 0 times stays listed.
    EXPECT_TRUE(read->userInfo->passedStories.contains("intro"));
    EXPECT_TRUE(read->m3UserData->booster.contains("auto_match"));
    EXPECT_TRUE(read->m3UserData->boosterUnlock.contains("auto_match"));
}

} // namespace
