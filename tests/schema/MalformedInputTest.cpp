#include "schema/protocol/Messages.h"
#include "schema/records/Common.h"
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using namespace BackendSerializer;

struct BadInput {
    const char* what;
    const std::type_info& type;
    std::string bytes;
};

std::string DeepGroups(int depth) {
    std::string bytes;
    for (int i = 0; i < depth; ++i)
        bytes = Bytes("53") + bytes + Bytes("54");
    return bytes;
}

TEST(MalformedInput, IsRefusedWithAnError) {
    const BadInput cases[] = {
        {"a truncated varint", typeid(Common::Item), Bytes("08 FF")},
        {"a varint longer than ten bytes", typeid(Common::Item), Bytes("08 FF FF FF FF FF FF FF FF FF FF 01")},
        {"a truncated float", typeid(Data::M3UserData), Bytes("45 00 00")},
        {"a length past the end", typeid(Common::FacebookLink), Bytes("12 05 61")},
        {"a huge length", typeid(Common::FacebookLink), Bytes("12 FF FF FF FF 07 61")},
        {"a sub-record past its parent", typeid(Common::ItemList), Bytes("0A 02 08 01 08")},
        {"a sub-record longer than its parent", typeid(Data::BalloonData), Bytes("22 03 12 05 61 62 63 64 65")},
        {"a known field with the wrong wire type", typeid(Common::Item), Bytes("0A 00")},
        {"a text sent as a varint", typeid(Common::FacebookLink), Bytes("10 01")},
        {"a record sent as a varint", typeid(Data::UserData), Bytes("08 01")},
        {"field number 0", typeid(Common::Item), Bytes("00 01")},
        {"wire type 7", typeid(Common::Item), Bytes("0F")},
        {"a group end without a start", typeid(Common::Item), Bytes("0C")},
        {"an unclosed unknown group", typeid(Common::Item), Bytes("53 08 01")},
        {"a packed list ending inside an element", typeid(Common::DailyTrading), Bytes("22 01 FF")},
        {"a truncated map entry", typeid(Data::DailyTaskData), Bytes("12 04 08 03 10")},
        {"unknown groups nested without end", typeid(Common::Item), DeepGroups(1000)},
    };
    for (const BadInput& input : cases)
        EXPECT_THROW(DeserializeRoot(input.type, input.bytes), MalformedInputError) << input.what;
    // Groups nested within reason are kept.
    EXPECT_EQ(DeserializeRoot<Common::Item>(DeepGroups(20))->unknownFields, DeepGroups(20));
}

TEST(MalformedInput, NeverCrashesOnMutatedSaves) {
    Data::UserData document;
    document.userBase->userName = "player";
    document.ownedHouses->houses.push_back(MakeRef<Data::HouseData>());
    document.ownedHouses->houses[0]->rooms.push_back(MakeRef<Data::RoomData>());
    document.jumpGroupData->levelPlayCount[12] = 3;
    document.letterData->letters[1] = MakeRef<Data::LetterData::Letter>();
    const std::string good = SerializeRoot(document);

    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        bytes.resize(random() % (bytes.size() + 1));
        try {
            const auto read = DeserializeRoot<Data::UserData>(bytes);
            // Whatever was accepted writes and reads back the same.
            const std::string again = SerializeRoot(*read);
            EXPECT_EQ(SerializeRoot(*DeserializeRoot<Data::UserData>(again)), again);
        } catch (const MalformedInputError&) { // NOLINT(bugprone-empty-catch)
            // A clean refusal is the other outcome allowed; an error of any other kind fails the test.
        }
    }
}

} // namespace
