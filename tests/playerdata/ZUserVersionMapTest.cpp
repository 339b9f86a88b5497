#include "playerdata/ZUserVersionMap.h"

#include "playerdata/ZUserData.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using Result = ZUserVersionMap::RecordMergeResult;

class VersionMap : public testing::Test {
protected:
    ZUserVersionMap Make(const Json& versions) {
        ZUserVersionMap map(world.userData.get());
        map.FromJson(versions);
        return map;
    }

    PlayerDataWorld world;
};

TEST_F(VersionMap, CountsThisClientsChanges) {
    ZUserVersionMap& map = *world.userData->versionMap;
    for (int i = 0; i < 3; ++i)
        world.userData->IncreaseRecordVersion();
    EXPECT_EQ(map.GetVersion(PlayerDataWorld::clientId), 3);
    EXPECT_EQ(map.GetVersion("other"), 0);
    EXPECT_EQ(map.ToJson(), (Json{{PlayerDataWorld::clientId, 3}}));
}

TEST_F(VersionMap, DecidesWhichCopyIsNewer) {
    const std::string a = PlayerDataWorld::clientId;
    struct Case {
        Json local;
        Json server;
        Result expected;
    };
    const Case cases[] = {
        {{{a, 3}}, {{a, 3}}, Result::UseLocal},
        {{{a, 4}}, {{a, 3}, {"B", 1}}, Result::Conflict},
        {{{a, 3}}, {{a, 3}, {"B", 1}}, Result::UseServer},
        {{{a, 2}}, {{a, 3}}, Result::UseServer},
        {{{a, 3}, {"B", 5}}, {{a, 1}}, Result::UseLocal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(c.local).GetMergeResult(Make(c.server)), c.expected) << c.local << " vs " << c.server;
}

TEST_F(VersionMap, ResolvesAConflictAboveBothAndReadsNullAsEmpty) {
    ZUserVersionMap local = Make({{"A", 3}});
    const ZUserVersionMap server = Make({{"B", 7}});
    local.ResolveConflict(server);
    EXPECT_EQ(local.ToJson(), (Json{{"A", 8}, {"B", 8}}));
    EXPECT_EQ(server.ToJson(), (Json{{"B", 7}}));
    local.FromJson(nullptr);
    EXPECT_TRUE(local.Records().empty());
}

} // namespace
