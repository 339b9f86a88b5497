#include "analytics/SorvellBI.h"
#include "core/ZEventManager.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/UserAdGroup.h"
#include "store/AdsLogic.h"
#include "support/CollectorStandIn.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr const char* apiKey = "collector-key-0042";

// Four rows; "shared" names two of them, the later of which wins.
void PutGroups() {
    // The tests that never get an answer expect to end on id 1, and the failing answers start from
    // 13, so both ids are relied on below.
    const std::vector<std::pair<int, std::string>> rows = {
        {1, "group_default"}, {7, "shared"}, {13, "group_low_ads"}, {9, "shared"}};
    auto table = MakeRef<Config::UserAdGroupConfig>();
    for (const auto& [id, publishId] : rows) {
        auto row = MakeRef<Config::UserAdGroupConfig::Row>();
        row->Id = id;
        row->PublishId = publishId;
        table->rows.push_back(row);
    }
    Config::Table<Config::UserAdGroupConfig>(table).Init(false);
}

class UserGroups : public testing::Test {
protected:
    // The body runs once all members exist, so the collector already has its address. No AdsLogic
    // is made here, which lets a test choose the answer before Start.
    explicit UserGroups(bool silent = false) : collector(silent) {
        PutGroups();
        SorvellBI::Configure(collector.Url(), apiKey);
    }

    // Overwrites the handle without destroying an earlier component, so a test that starts
    // repeatedly must destroy the old object itself.
    void Start() { logic = SceneObject::Create("adverts")->AddComponent<AdsLogic>(); }
    // Runs frames until the collector has heard `queries` queries and no transfer is left.
    void Settle(size_t queries) {
        // Gives up quietly after 400 rounds, at least 2 s of sleeping, so callers must check the
        // query count themselves.
        for (int i = 0; i < 400; ++i) {
            RunFrames();
            // The collector can have heard a query whose answer is still on its way, so the count
            // alone would stop too early.
            if (collector.GroupQueries().size() >= queries && Service<Http>().RunningCount() == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        RunFrames(2);
    }
    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        for (const std::string& query : collector.GroupQueries())
            types.push_back(Json::parse(query).value("type", ""));
        return types;
    }

    // Members are built in this order: userData refers into world and must follow it.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    CollectorStandIn collector;
    LogCapture log;
    Handle<AdsLogic> logic;
};

TEST_F(UserGroups, BothKindsAreAskedAndTheLastMatchingRowBecomesTheAdvertGroup) {
    collector.AnswerGroups(200, CollectorStandIn::GroupAnswer({"unknown", "group_low_ads", "shared"}));
    Start();
    Settle(2);
    EXPECT_THAT(Types(), testing::ElementsAre(AdsLogic::thresholdLabel, AdsLogic::mediaSources));
    const Json first = Json::parse(collector.GroupQueries().at(0));
    EXPECT_EQ(first.dump(),
              Json({{"apiKey", apiKey}, {"uid", userData.GetUserId()}, {"type", "Threshold_Label"}}).dump());
    // "unknown" matches no row, "group_low_ads" is 13 and "shared" is 7 and 9, so 9 is what
    // remains.
    EXPECT_EQ(userData.UserAdGroup(), 9);
    EXPECT_THAT(log.errors, IsEmpty());
    EXPECT_THAT(log.lines, Each(Not(HasSubstr(apiKey))));
}

// Answers that name no group, or none that can be read, leave the group; only a good first answer asks again.
TEST_F(UserGroups, AnAnswerWithoutAKnownGroupOrAFailedOneLeavesTheGroup) {
    // `queries` is how many queries this case adds: 2 when the first answer lets the second kind
    // be asked, 1 when it fails.
    struct Case {
        int status;
        std::string body;
        size_t queries;
        bool logged;
    };
    // The 500 answer names a group the table knows, so its status alone must keep 13 from turning
    // into 9.
    const std::vector<Case> cases = {
        {200, CollectorStandIn::GroupAnswer({"nobody"}), 2, false},
        {200, R"({"code":0,"data":{"groupIds":"shared"}})", 2, false},
        {200, R"({"code":0})", 2, false},
        {500, CollectorStandIn::GroupAnswer({"shared"}), 1, true},
        {200, "<html>not json", 1, true},
    };
    for (const Case& given : cases) {
        userData.UserAdGroup(13);
        log.errors.clear();
        collector.AnswerGroups(given.status, given.body);
        // The collector keeps the queries of earlier cases, so each case counts from here.
        const size_t before = collector.GroupQueries().size();
        Start();
        Settle(before + given.queries);
        EXPECT_EQ(collector.GroupQueries().size(), before + given.queries) << given.body;
        EXPECT_EQ(userData.UserAdGroup(), 13) << given.body;
        EXPECT_EQ(log.errors.size(), given.logged ? 1u : 0u) << given.body;
        for (const std::string& error : log.errors) {
            EXPECT_THAT(error, HasSubstr(AdsLogic::userGroupFailure));
            EXPECT_THAT(error, Not(HasSubstr(apiKey)));
        }
        // Without this the old component would live on beside the one the next case starts.
        logic->GetObject()->DestroyImmediately();
    }
}

TEST(UserGroupsOffline, WithoutACollectorNothingIsSentAndAGoneOneIsLogged) {
    PlayerDataWorld world;
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    PutGroups();
    LogCapture log;
    SceneObject::Create("adverts")->AddComponent<AdsLogic>();
    EXPECT_EQ(Service<Http>().RunningCount(), 0);

    // Nothing is expected to listen on this port, so the connection fails without an HTTP status
    // and is logged as status 0.
    SorvellBI::Configure("http://127.0.0.1:1", apiKey);
    SceneObject::Create("adverts")->AddComponent<AdsLogic>();
    for (int i = 0; i < 200 && log.errors.empty(); ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("status 0"));
    EXPECT_EQ(world.userData->UserAdGroup(), 1);
}

class SilentUserGroups : public UserGroups {
protected:
    SilentUserGroups() : UserGroups(true) {}
};

TEST_F(SilentUserGroups, ACollectorThatNeverAnswersHoldsNothingUp) {
    Start();
    // Settle would be no use here: the unanswered transfer stays running, so its loop would go on
    // to its limit.
    for (int i = 0; i < 40; ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The second kind is asked only after a good first answer, so one query is all there can be.
    EXPECT_EQ(collector.GroupQueries().size(), 1u);
    EXPECT_EQ(userData.UserAdGroup(), 1);
    EXPECT_THAT(log.errors, IsEmpty());
    // The query ends with its owner, before the collector stops.
    logic->GetObject()->DestroyImmediately();
    RunFrames(2);
}

} // namespace
