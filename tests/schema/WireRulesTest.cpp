/*
 * Checks the wire format of records, requests, responses and tables from both sides, with expected
 * bytes written out as hex. An array of cases fixes what the writer puts out, and each case is
 * also read back and written again. The reading tests then feed bytes the writer would not produce
 * itself, such as repeated keys, mixed list forms, unknown fields and unusual orders. The
 * remaining tests cover JSON, refused records and framing with a length. A field header in the hex
 * is the field number times 8 plus the wire type, so 08 is number field 1 and 12 is
 * length-delimited field 2.
 */
#include "schema/protocol/Envelope.h"
#include "schema/protocol/Messages.h"
#include "schema/records/Common.h"
#include "schema/records/Daily.h"
#include "schema/records/Home.h"
#include "schema/records/Profile.h"
#include "schema/records/Purchase.h"
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/UserAdGroup.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace BackendSerializer;

// Holds a recipe for a record and its bytes in hex. The recipe runs inside the test, so an
// exception while building fails that case instead of the program's start.
struct WriteCase {
    const char* what;
    std::function<Ref<Message>()> build;
    const char* bytes;
};

// A count of -1 is widened to 64 bits before it is written as a varint. That takes nine bytes of
// FF and a final 01, while 2 takes a single byte.
Ref<Common::Item> MakeItem(int32_t id, int32_t num, int32_t time = 0) {
    auto item = MakeRef<Common::Item>();
    item->ItemId = id;
    item->Num = num;
    item->Time = time;
    return item;
}

// Lets a case set only the members it is about; all others keep what the constructor gave them and
// still show in the expected bytes when they are scalars.
template <class T, class Fill>
std::function<Ref<Message>()> With(Fill fill) {
    return [fill] {
        auto record = MakeRef<T>();
        fill(*record);
        return Ref<Message>(record);
    };
}

// Shows the constructor's work: a balloon gets its gift and a room its operated group without any
// case setting them.
template <class T>
std::function<Ref<Message>()> Fresh() {
    return [] { return Ref<Message>(MakeRef<T>()); };
}

// Zero scalars and present empty packed lists are written; empty text, absent records and default map keys and
// values are not.
const WriteCase writeCases[] = {
    {"an item writes its zero time", [] { return Ref<Message>(MakeItem(1, 2)); }, "08 01 10 02 18 00"},
    {"a list of items", With<Common::ItemList>([](auto& list) { list.awards.push_back(MakeItem(1, 2)); }),
     "0A 06 08 01 10 02 18 00"},
    {"a negative count takes ten bytes", [] { return Ref<Message>(MakeItem(0, -1)); },
     "08 00 10 FF FF FF FF FF FF FF FF FF 01 18 00"},
    {"an empty packed list is written", Fresh<Common::DailyTrading>(), "08 00 10 00 18 00 22 00"},
    {"every scalar of a fresh record", Fresh<Common::AvoidAdvertising>(), "08 00 10 00 18 00 20 00 28 00"},
    {"empty text and an empty list of records are left out",
     With<Common::FacebookLink>([](auto& link) { link.openLevel = 5; }), "08 05"},
    {"a packed list and a flag", With<Common::WinStreakInfo>([](auto& info) {
         // 1A 03 is field 3 with three bytes of packed numbers, each small enough for one byte.
         info.OpenLevel = 10;
         info.MaxRound = 3;
         info.RewardNums = {1, 2, 3};
         info.isOpen = true;
     }),
     "08 0A 10 03 1A 03 01 02 03 20 01"},
    {"the one unpacked list", With<Common::LocalPlayerMsgInfo>([](auto& info) {
         // The same header 20 is repeated before each element here. Packing this list would change
         // the bytes to 22 02 03 04.
         info.msgMaxCountByOneFile = 50;
         info.msgInfexList = {3, 4};
     }),
     "08 00 10 00 18 32 20 03 20 04"},
    {"a list of local data entries", With<Common::LocalDataListInfo>([](auto& list) {
         // The nested entry takes four bytes, 08 01 10 01, hence 0A 04 before it.
         // LocalData_MsgInfo is written as 1.
         auto entry = MakeRef<Common::LocalDataInfo>();
         entry->fileType = Common::LocalDataType::LocalData_MsgInfo;
         entry->fileExist = 1;
         list.fileList.push_back(entry);
     }),
     "0A 04 08 01 10 01"},
    {"a float as four bytes", With<Data::M3UserData>([](auto& data) { data.ability = 1.5f; }),
     "18 00 20 00 28 00 30 00 38 00 45 00 00 C0 3F 48 00 50 00"},
    {"map entries leave default keys and values out", With<Data::DailyTaskData>([](auto& data) {
         // Key 3 goes in first and comes out first, so entries are not sorted by key. The entry 0
         // to 0 has nothing to write inside but still appears as 12 00, otherwise the key would be
         // lost.
         data.progress[3] = 7;
         data.progress[0] = 0;
         data.openedDailyChests.clear();
     }),
     "08 00 12 04 08 03 10 07 12 00 18 00 20 00 2A 00 32 00 3A 00"},
    {"a new balloon carries a zero gift", Fresh<Data::BalloonData>(),
     "08 00 10 00 18 00 22 06 08 00 10 00 18 00 2A 00 30 00 38 00 40 00 4A 00 50 00"},
    {"packed flags", With<Data::MonthlySignInData>([](auto& data) { data.claimedFlags = {true, false, true}; }),
     "08 00 12 03 01 00 01 18 00"},
    {"a new room writes its default operated group", Fresh<Data::RoomData>(),
     "08 00 1A 10 08 00 10 00 18 00 22 00 28 00 30 00 38 00 42 00 20 00"},
    {"the empty inventory section", Fresh<Data::BackpackData>(), ""},
    {"a response without own fields",
     With<proto::SaveUserDataRes>([](auto& res) { res._resultCode = proto::ResultCode::OK; }), "A8 06 C8 01 B8 06 00"},
    {"a request without own fields", With<proto::RemoveBindingReq>([](auto& req) {
         // The envelope uses high numbers: A8 06 is field 101 with the message type 7, BA 06 is
         // field 103 with the user id, and C0 06 is field 104 at zero. In a response, field 103 is
         // a number instead, with header B8 06.
         req._type = proto::MessageType::REMOVE_BINDING;
         req._userId = "42";
     }),
     "A8 06 07 BA 06 02 34 32 C0 06 00"},
    {"an offline message", With<proto::OfflineMessage>([](auto& message) {
         message.seq = 1;
         message.type = proto::MessageType::SAVE_USER_DATA;
         message.data = "\xAB";
     }),
     "08 01 10 02 1A 01 AB"},
    {"an offline message without data", With<proto::OfflineMessage>([](auto& message) {
         // Byte data has three states, unlike text. Here it is absent and writes nothing; set but
         // empty, as in the next case, it writes 1A 00.
         message.seq = 1;
         message.type = proto::MessageType::SAVE_USER_DATA;
     }),
     "08 01 10 02"},
    {"an offline message with empty data", With<proto::OfflineMessage>([](auto& message) {
         message.seq = 1;
         message.type = proto::MessageType::SAVE_USER_DATA;
         message.data = "";
     }),
     "08 01 10 02 1A 00"},
    {"offline messages inside a request, after the envelope scalars", With<proto::RemoveBindingReq>([](auto& req) {
         // The messages use field 200, header C2 0C, and so follow 101 and 104. The 07 is the
         // length of the one message.
         auto message = MakeRef<proto::OfflineMessage>();
         message->seq = 1;
         message->type = proto::MessageType::SAVE_USER_DATA;
         message->data = "\xAB";
         req._offlineMessages.push_back(message);
     }),
     "A8 06 00 C0 06 00 C2 0C 07 08 01 10 02 1A 01 AB"},
    {"a file of the offline queue", With<proto::MsgList>([](auto& list) {
         // The final 10 00 belongs to the list itself, not to the message: the message ends after
         // its seven bytes.
         auto message = MakeRef<proto::OfflineMessage>();
         message->seq = 1;
         message->type = proto::MessageType::SAVE_USER_DATA;
         message->data = "\xAB";
         list.msg_list.push_back(message);
     }),
     "0A 07 08 01 10 02 1A 01 AB 10 00"},
    {"a purchase report: own type, then the message type", With<proto::PurchaseCallBackReq>([](auto& req) {
         // Field 1 is the request's own type and stays 0, while the message type 8 goes into field
         // 101. Setting one does not set the other.
         req.itemId = 5;
         req._type = proto::MessageType::PURCHASE_CALL_BACK;
     }),
     "08 00 18 05 A8 06 08 C0 06 00"},
    {"field 99 comes before the envelope", With<proto::LoginRes>([](auto& res) { res.extendJson = "x"; }),
     "20 00 50 00 58 00 60 00 68 00 70 00 80 01 00 88 01 00 9A 06 01 78 A8 06 00 B8 06 00"},
    {"an uploaded section with empty bytes", With<proto::SaveUserDataReq::Data>([](auto& data) { data.data = ""; }),
     "08 00 12 00"},
    {"an uploaded section without bytes", Fresh<proto::SaveUserDataReq::Data>(), "08 00"},
    {"an item map entry under key 0, and one with an absent value", With<proto::PlayerData>([](auto& data) {
         // In the first entry key 0 is left out and only the value under 12 is written. In the
         // second the value is absent, so the key 08 04 is all there is.
         data.items[0] = MakeItem(1, 2);
         data.items[4] = nullptr;
     }),
     "08 00 10 00 18 00 22 08 12 06 08 01 10 02 18 00 22 02 08 04"},
    {"a table row with empty text", With<Config::UserAdGroupConfig::Row>([](auto& row) { row.Id = 3; }), "08 03"},
    {"a table row with text", With<Config::UserAdGroupConfig::Row>([](auto& row) {
         row.Id = 2;
         row.PublishId = "ab";
     }),
     "08 02 12 02 61 62"},
    {"a table: column names, then rows", With<Config::UserAdGroupConfig>([](auto& table) {
         // Names go out under field 1 before the rows under field 2. The reader accepts other
         // orders, but a rewritten table comes out in this one.
         table.server_use = {"PublishId"};
         auto row = MakeRef<Config::UserAdGroupConfig::Row>();
         row->Id = 1;
         row->PublishId = "g1";
         table.rows.push_back(row);
     }),
     "0A 09 50 75 62 6C 69 73 68 49 64 12 06 08 01 12 02 67 31"},
    {"an empty column name", With<Config::UserAdGroupConfig>([](auto& table) { table.server_use = {""}; }), "0A 00"},
    {"an empty table in the bundle",
     With<Config::TableConfigs>([](auto& bundle) { bundle.UserAdGroup = MakeRef<Config::UserAdGroupConfig>(); }),
     "EA 03 00"},
};

class WritesBytes : public testing::TestWithParam<WriteCase> {};

TEST_P(WritesBytes, AsTheWireRulesSay) {
    // Keeps the record alive for the whole test. Binding the reference below to a dereferenced
    // temporary could leave it pointing at a destroyed record.
    const Ref<Message> built = GetParam().build();
    const Message& record = *built;
    const std::string written = SerializeRoot(record);
    EXPECT_EQ(Hex(written), Hex(Bytes(GetParam().bytes)));
    // What is read back writes the same bytes again.
    EXPECT_EQ(Hex(SerializeRoot(*DeserializeRoot(typeid(record), written))), Hex(written));
}

INSTANTIATE_TEST_SUITE_P(Records, WritesBytes, testing::ValuesIn(writeCases));

TEST(ReadingRecords, TakesBothFormsOfAListOfScalars) {
    // The three inputs are one header per number, one packed block, and a packed block followed by
    // a single number. All must give 5 and 6.
    for (const char* bytes : {"20 05 20 06", "22 02 05 06", "22 01 05 20 06"})
        EXPECT_THAT(DeserializeRoot<Common::DailyTrading>(Bytes(bytes))->iapConfigId, testing::ElementsAre(5, 6))
            << bytes;
    EXPECT_THAT(DeserializeRoot<Common::LocalPlayerMsgInfo>(Bytes("22 02 03 04"))->msgInfexList,
                testing::ElementsAre(3, 4));
    // The writer packs these flags, so this form with a header before each flag occurs only in
    // input.
    EXPECT_THAT(DeserializeRoot<Data::MonthlySignInData>(Bytes("10 01 10 00 10 01"))->claimedFlags,
                testing::ElementsAre(true, false, true));
}

TEST(ReadingRecords, KeepsUnknownFieldsAndWritesThemAfterTheKnownOnes) {
    // 50 07 is field 10, which an item does not have. It is kept and comes back behind the zero
    // fields that the writer adds.
    const auto item = DeserializeRoot<Common::Item>(Bytes("08 01 50 07"));
    EXPECT_EQ(item->ItemId, 1);
    EXPECT_EQ(item->Num, 0);
    EXPECT_EQ(Hex(SerializeRoot(*item)), "08 01 10 00 18 00 50 07");

    // Every kind of wire value, a group among them, survives as it came.
    const std::string unknown = Bytes("F8 07 96 01 81 08 01 02 03 04 05 06 07 08 8A 08 02 AA BB 93 08 08 01 94 08 "
                                      "9D 08 01 02 03 04");
    // An empty backpack writes no bytes of its own, so the output must equal the input exactly.
    // The input holds a varint, eight fixed bytes, a length-delimited value, a group with its
    // start and end marks, and four fixed bytes.
    const auto backpack = DeserializeRoot<Data::BackpackData>(unknown);
    EXPECT_EQ(Hex(SerializeRoot(*backpack)), Hex(unknown));

    // Field 2 is unknown to this request although 1 and 3 are its own. It is not sorted in between
    // them but follows even the envelope fields.
    const auto request = DeserializeRoot<proto::StageEndReq>(Bytes("10 09"));
    EXPECT_EQ(Hex(SerializeRoot(*request)), "08 00 18 00 A8 06 00 C0 06 00 10 09");
    // The stored form is the raw bytes, headers included, which lets them be written back without
    // knowing their meaning.
    const auto response = DeserializeRoot<proto::RemoveBindingRes>(Bytes("08 01 12 01 41"));
    EXPECT_EQ(response->unknownFields, Bytes("08 01 12 01 41"));
}

TEST(ReadingRecords, StartsFromTheConstructorAndFillsFurther) {
    // Zero bytes give a fresh record, not nothing.
    const auto room = DeserializeRoot<Data::RoomData>("");
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->operatedFurnitureGroupData);
    // A field in the input does not switch off the constructor's defaults: the operated group is
    // there although the bytes never mention it.
    EXPECT_TRUE(DeserializeRoot<Data::RoomData>(Bytes("08 05"))->operatedFurnitureGroupData);
    EXPECT_TRUE(DeserializeRoot<Data::BalloonData>("")->award);
    const auto table = DeserializeRoot<Config::UserAdGroupConfig>("");
    EXPECT_TRUE(table->rows.empty());

    // Reading into a record that holds elements adds after them; bytes that occur twice are joined.
    auto trading = MakeRef<Common::DailyTrading>();
    // The list starts with 1 and the bytes carry a packed 2. Clearing the list before reading
    // would leave only the 2.
    trading->iapConfigId = {1};
    const std::string more = Bytes("22 01 02");
    Reader reader(more);
    ReadDailyTrading(trading, reader);
    EXPECT_THAT(trading->iapConfigId, testing::ElementsAre(1, 2));
    EXPECT_EQ(DeserializeRoot<proto::OfflineMessage>(Bytes("1A 01 AB 1A 01 CD"))->data, "\xAB\xCD");

    // The later value wins, for scalars and for map keys; a missing key or value is the default.
    EXPECT_EQ(DeserializeRoot<Common::Item>(Bytes("08 01 08 02"))->ItemId, 2);
    const auto info = DeserializeRoot<Data::UserInfoData>(Bytes("3A 05 0A 01 61 10 01 3A 05 0A 01 61 10 02 3A 02 10 "
                                                                "04 9A 01 00"));
    // Four entries of input give three keys in two maps. "a" occurs twice and keeps 2, the entry
    // 3A 02 10 04 has no key and lands under the empty text, and 9A 01 00 is an empty entry that
    // becomes 0 to 0 in field 19.
    EXPECT_EQ(info->passedStories.size(), 2u);
    EXPECT_EQ(info->passedStories.at("a"), 2);
    EXPECT_EQ(info->passedStories.at(""), 4);
    EXPECT_EQ(info->passLevelGroupCount.at(0), 0);
    const auto house = DeserializeRoot<proto::House>(Bytes("12 06 08 01 12 02 08 01 12 06 08 01 12 02 08 02"));
    // Both entries have key 1, with room ids 1 and 2, so one room remains and it is the later one.
    ASSERT_EQ(house->rooms.size(), 1u);
    EXPECT_EQ(house->rooms.at(1)->id, 2);
    // A second value field inside one entry fills the same record; other fields of an entry are dropped.
    const auto letters = DeserializeRoot<Data::LetterData>(Bytes("0A 0C 08 03 12 02 08 03 12 02 20 05 18 01"));
    // The twelve bytes of the entry are key 3, a value with letterId 3, a second value with
    // showTimes 5, and 18 01. Replacing the record at the second value would lose letterId.
    ASSERT_TRUE(letters->letters.at(3));
    EXPECT_EQ(letters->letters.at(3)->letterId, 3);
    EXPECT_EQ(letters->letters.at(3)->showTimes, 5);
    // Both parts are written as one value of six bytes. The extra 18 01 is gone, so entries do not
    // preserve unknown fields the way records do.
    EXPECT_EQ(Hex(SerializeRoot(*letters)), "0A 0A 08 03 12 06 08 03 10 00 20 05");
    // An absent record value stays absent.
    EXPECT_FALSE(DeserializeRoot<proto::PlayerData>(Bytes("22 02 08 04"))->items.at(4));
}

// A response differs from a room or a balloon: its sub-records are not created by the constructor.
// Code that handles a login answer must check each for null before using it.
TEST(ReadingRecords, LeavesAbsentSubRecordsOfAResponseNull) {
    const auto login = DeserializeRoot<proto::LoginRes>(Bytes("0A 01 75 A8 06 C8 01"));
    EXPECT_EQ(login->userId, "u");
    EXPECT_EQ(login->_resultCode, proto::ResultCode::OK);
    EXPECT_FALSE(login->playerData);
    EXPECT_FALSE(login->config);
    EXPECT_FALSE(login->userData);
}

// Enum members become their names and byte data becomes lowercase hex, two digits a byte. Unknown
// names raise an error instead of being skipped, so a misspelled field cannot pass unnoticed.
TEST(RecordJson, NamesFieldsAndMembersAndRefusesUnknownNames) {
    proto::OfflineMessage message;
    message.seq = 3;
    message.type = proto::MessageType::SAVE_USER_DATA;
    message.data = "\x01\xAB";
    const Json json = ToJson(message);
    EXPECT_EQ(json.dump(), R"({"seq":3,"type":"SAVE_USER_DATA","data":"01ab"})");
    proto::OfflineMessage copy;
    FromJson(copy, json);
    // Comparing the written bytes checks every field at once, with no need to list the members.
    EXPECT_EQ(SerializeRoot(copy), SerializeRoot(message));
    EXPECT_THROW(FromJson(copy, Json::parse(R"({"sequence":1})")), InvalidRecordError);
    EXPECT_THROW(FromJson(copy, Json::parse(R"({"type":"NO_SUCH_TYPE"})")), InvalidRecordError);

    // A column taken over from another row by its name.
    Config::UserAdGroupConfig::Row row;
    Config::UserAdGroupConfig::Row received;
    received.Id = 9;
    received.PublishId = "g9";
    // The target comes first and the source second. Just the named column is copied, so the Id of
    // 9 stays behind.
    row.Info().FindField("PublishId")->copy(row, received);
    EXPECT_EQ(row.PublishId, "g9");
    EXPECT_EQ(row.Id, 0);
}

// An enum value without a member is carried as its number, so data with a newer value can be read
// and written without loss.
TEST(ReadingRecords, KeepsNumbersWithoutMembers) {
    const auto item = DeserializeRoot<Data::FurnitureGroupData>(Bytes("10 07"));
    EXPECT_EQ(static_cast<int>(item->state), 7);
    // Eleven characters are the first four bytes in hex with the three spaces between them; the
    // rest of the record does not matter here.
    EXPECT_EQ(Hex(SerializeRoot(*item)).substr(0, 11), "08 00 10 07");
    std::string bytes;
    Writer writer(bytes);
    // An enum has no fields of its own, so at the root it is wrapped as field 1: header 08, then
    // 07.
    SerializeEnum(GetKeyImpl(typeid(Common::ItemType)), 7, writer);
    EXPECT_EQ(Hex(bytes), "08 07");
    Reader reader(bytes);
    EXPECT_EQ(DeserializeEnum(GetKeyImpl(typeid(Common::ItemType)), reader), 7);
}

TEST(ReadingRecords, TakesTableFieldsInAnyOrderAndKeepsEveryRow) {
    // Rows and names alternate in this input, and both rows hold the same Id.
    const auto table = DeserializeRoot<Config::UserAdGroupConfig>(Bytes("12 02 08 01 0A 01 41 12 02 08 01 0A 00"));
    EXPECT_THAT(table->server_use, testing::ElementsAre("A", ""));
    ASSERT_EQ(table->rows.size(), 2u);
    // Compares the references: equal rows are still two separate objects and are not merged.
    EXPECT_NE(table->rows[0], table->rows[1]);
    EXPECT_EQ(table->rows[1]->Id, 1);
}

// Writing by a fixed type must not quietly drop what a derived class adds, so a record of another
// class is refused with an error. The check at the end that no bytes were written also covers the
// two refused calls that share this writer.
TEST(WritingRecords, RefusesRecordsOfAnotherClassAndAbsentElements) {
    proto::LoginReq login;
    std::string bytes;
    Writer writer(bytes);
    // The matcher needs something it can call in order to catch the exception, hence the lambda.
    EXPECT_THAT([&] { WriteBaseServerRequest(login, writer); },
                testing::ThrowsMessage<InvalidRecordError>(testing::StrEq("Unexpected sub-type: proto.LoginReq")));
    EXPECT_THROW(Serialize(GetKeyImpl(typeid(Common::Item)), login, writer), InvalidRecordError);

    Common::ItemList list;
    // A list has no way to write a null element, so it raises an error. This differs from a map
    // value, which may be absent.
    list.awards.push_back(nullptr);
    EXPECT_THROW(SerializeRoot(list), InvalidRecordError);

    // Keys outside the table do nothing.
    Serialize(9999, login, writer);
    EXPECT_TRUE(bytes.empty());
    Reader reader(bytes);
    // An unknown key yields an empty result instead of an exception, so the caller has to look at
    // what comes back.
    EXPECT_FALSE(Deserialize(-1, nullptr, reader));
}

TEST(LengthPrefix, FramesARecordAsField1) {
    Common::LocalDataListInfo list;
    auto entry = MakeRef<Common::LocalDataInfo>();
    entry->fileType = Common::LocalDataType::LocalData_MsgInfo;
    list.fileList.push_back(entry);
    // Adds an outer header and length: 0A 06 surrounds the six bytes of the list, which itself
    // begins with 0A 04 for its entry.
    const std::string framed = SerializeWithLengthPrefix(list, 1);
    EXPECT_EQ(Hex(framed), "0A 06 0A 04 08 01 10 00");
    const std::string stream = framed + Bytes("FF");
    // The view does not own its bytes, so the joined text needs a name of its own; a view of a
    // temporary would dangle.
    std::string_view input = stream;
    const auto read = DeserializeWithLengthPrefix<Common::LocalDataListInfo>(input, 1);
    EXPECT_EQ(read->fileList.at(0)->fileType, Common::LocalDataType::LocalData_MsgInfo);
    // Reading moves the view past the frame and no further. The single byte FF is left, which is
    // how several frames can be read in turn from one stream.
    EXPECT_EQ(input.size(), 1u);
}

} // namespace
