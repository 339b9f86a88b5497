/*
 * Times the writing and reading of one large player save, with BackendSerializer and with
 * protobuf's dynamic messages built from the same schema, so that the two can be compared. Each
 * benchmark prepares its save or bytes before its timed loop. The dynamic pair gets its input from
 * BackendSerializer too, so both sides handle the same content.
 */
#include "schema/records/UserData.h"
#include "schema/serializer/BackendSerializer.h"

#include <benchmark/benchmark.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

namespace {

namespace pb = google::protobuf;

// A save after many months of play: every house furnished, thousands of levels, hundreds of stories and letters.
Ref<Data::UserData> LateGameSave() {
    auto save = MakeRef<Data::UserData>();
    save->userBase->userName = "Marigold";
    save->userBase->coins = 1234567;
    for (int h = 0; h < 5; ++h) {
        auto house = MakeRef<Data::HouseData>();
        house->houseId = h + 1;
        for (int r = 0; r < 10; ++r) {
            auto room = MakeRef<Data::RoomData>();
            // Ids nest so that they stay unique: house 1 has rooms 100 to 109, and room 109 has
            // groups 10900 to 10911.
            room->roomId = (h + 1) * 100 + r;
            for (int g = 0; g < 12; ++g) {
                auto group = MakeRef<Data::FurnitureGroupData>();
                group->furnitureGroupId = room->roomId * 100 + g;
                group->state = Data::FurnitureGroupData::State::decorated;
                group->selectShowId = 2;
                group->ownedSelectShowIds = {1, 2, 3};
                room->furnitureGroups.push_back(group);
            }
            // Refers to the group already in the list, not to a new one, and relies on the loop
            // above having filled that list.
            room->operatedFurnitureGroupData = room->furnitureGroups.back();
            house->rooms.push_back(room);
        }
        save->ownedHouses->houses.push_back(house);
    }
    for (int level = 1; level <= 3000; ++level) {
        save->jumpGroupData->playedLevelIds.push_back(level);
        // Counts cycle through 0 to 6, so level 7 is stored with 0: the map also holds entries
        // whose value is zero.
        save->jumpGroupData->levelPlayCount[level] = level % 7;
    }
    for (int group = 1; group <= 200; ++group)
        save->jumpGroupData->levelGroupIndex[group] = group % 5;
    for (int story = 0; story < 400; ++story)
        save->userInfo->passedStories["story_" + std::to_string(story)] = story % 3;
    for (int id = 0; id < 300; ++id)
        save->userInfo->consumedTransactions.push_back("GPA.3342-1187-" + std::to_string(100000 + id));
    for (int letter = 1; letter <= 150; ++letter) {
        auto entry = MakeRef<Data::LetterData::Letter>();
        entry->letterId = letter;
        entry->rewardState = Data::LetterData::Letter::RewardState::received;
        auto reward = MakeRef<Common::Item>();
        reward->ItemId = 1;
        reward->Num = 50;
        entry->rewards.push_back(reward);
        save->letterData->letters[letter] = entry;
    }
    for (int product = 1; product <= 120; ++product) {
        auto data = MakeRef<Data::UserIAPData::ProductData>();
        data->id = product;
        data->purchaseCount = product % 4;
        save->iapData->products.push_back(data);
    }
    for (int skin = 1; skin <= 30; ++skin)
        save->skinData->skin[skin] = MakeRef<Data::SkinData::Skin>();
    return save;
}

// Builds the save's message type at run time from the schema descriptors. Messages made from the
// prototype depend on the pool and factory here, so they must be destroyed before this object; the
// benchmarks ensure that by declaring it first.
class Dynamic {
public:
    Dynamic() {
        pb::FileDescriptorSet files;
        files.ParseFromString(std::string(BackendSerializer::SchemaDescriptors()));
        // BuildFile resolves imports against what the pool already holds, so the set must list a
        // file after those it imports.
        for (const pb::FileDescriptorProto& file : files.file())
            pool.BuildFile(file);
        prototype = factory.GetPrototype(pool.FindMessageTypeByName("Data.UserData"));
    }

    // Must stay declared before the factory, which uses it: members are destroyed in reverse
    // order, so the pool outlives the factory.
    pb::DescriptorPool pool;
    pb::DynamicMessageFactory factory{&pool};
    // Owned by the factory, so it is not deleted here.
    const pb::Message* prototype;
};

void WriteSave(benchmark::State& state) {
    const Ref<Data::UserData> save = LateGameSave();
    for (auto _ : state)
        benchmark::DoNotOptimize(BackendSerializer::SerializeRoot(*save));
}
BENCHMARK(WriteSave);

void ReadSave(benchmark::State& state) {
    const std::string bytes = BackendSerializer::SerializeRoot(*LateGameSave());
    for (auto _ : state)
        benchmark::DoNotOptimize(BackendSerializer::DeserializeRoot<Data::UserData>(bytes));
    // Bytes over all iterations, from which the library derives throughput: 1000 reads of a
    // 50,000-byte save count as 50,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadSave);

void WriteSaveWithDynamicMessages(benchmark::State& state) {
    const Dynamic dynamic;
    const std::unique_ptr<pb::Message> save(dynamic.prototype->New());
    save->ParseFromString(BackendSerializer::SerializeRoot(*LateGameSave()));
    for (auto _ : state)
        benchmark::DoNotOptimize(save->SerializeAsString());
}
BENCHMARK(WriteSaveWithDynamicMessages);

void ReadSaveWithDynamicMessages(benchmark::State& state) {
    const Dynamic dynamic;
    const std::string bytes = BackendSerializer::SerializeRoot(*LateGameSave());
    for (auto _ : state) {
        // A fresh message per iteration, so its allocation and destruction are timed along with
        // the parsing.
        const std::unique_ptr<pb::Message> save(dynamic.prototype->New());
        benchmark::DoNotOptimize(save->ParseFromString(bytes));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadSaveWithDynamicMessages);

} // namespace
