#include "playerdata/ZUserDataLogic.h"

#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "platform/base/Clock.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserVersionMap.h"
#include "schema/serializer/BackendSerializer.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/ServerStubs.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing::ElementsAre;

struct Network : StubConnectivityService {
    bool IsInternetReachable() const override { return reachable; }
    bool reachable = true;
};

// Keeps every save request open until the test answers it.
struct Server : StubServerMediator {
    struct Request {
        std::vector<int> orders;
        Promise<Ref<proto::SaveUserDataRes>> answer;
    };

    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData) override { return {}; }

    Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) override {
        Request& request = requests.emplace_back();
        for (const auto& data : datas)
            request.orders.push_back(data->order);
        return request.answer;
    }

    void Answer(size_t index, proto::ResultCode code) {
        auto response = MakeRef<proto::SaveUserDataRes>();
        response->_resultCode = code;
        requests.at(index).answer.Resolve(response);
    }

    std::vector<Request> requests;
};

std::vector<int> Orders(const ZUserData& userData) {
    return {userData.SaveOrders.begin(), userData.SaveOrders.end()};
}

class SyncLogic : public testing::Test {
protected:
    explicit SyncLogic(std::string userId = "abc") : world(std::move(userId)) {
        logic->ConnectivityService = network;
        logic->ServerMediator = server;
    }

    Ref<Data::UserData> ReadSave() const { return ZUserDataLogic::ReadLocalUserData(userData.GetUserId()); }
    std::filesystem::path SavePath() const { return world.folder.Path() / ("userData" + userData.GetUserId()); }
    void LogIn() { events->Send(GameEvents::LoginFinished::Create()); }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZUserDataLogic> logic = SceneObject::Create("logic")->AddComponent<ZUserDataLogic>();
    std::shared_ptr<Network> network = std::make_shared<Network>();
    std::shared_ptr<Server> server = std::make_shared<Server>();
};

TEST_F(SyncLogic, EveryChangeRewritesThePlayersFileWithTheWholeDocument) {
    userData.ModifyCoins(50, "level");
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    const Ref<Data::UserData> saved = ReadSave();
    ASSERT_TRUE(saved);
    EXPECT_EQ(ToJson(*saved), ToJson(*userData.GetData()));
    EXPECT_EQ(saved->userInfo->rencentLocalStableTime, ZTimeUtils::GetLocalStableTime());
    EXPECT_THAT(Orders(userData), ElementsAre(1));
    EXPECT_EQ(userData.versionMap->GetVersion(PlayerDataWorld::clientId), 1);
}

TEST(SyncLogicFiles, OnlyIdsThatNameOneFileInTheFolderGetASave) {
    const std::pair<std::string, bool> ids[] = {
        {"1234", true},  {"abc-DEF_9", true}, {"a.b", true},
        {"", false},     {"../x", false},     {"a/b", false},
        {"a\\b", false}, {"..", false},       {std::string("a\0b", 3), false},
    };
    for (const auto& [id, accepted] : ids) {
        const auto name = ZUserDataLogic::SaveFileName(id);
        EXPECT_EQ(name.has_value(), accepted) << id;
        if (name)
            EXPECT_EQ(*name, "userData" + id);
    }
}

class SyncLogicWithoutId : public SyncLogic {
protected:
    SyncLogicWithoutId() : SyncLogic("") {}
};

TEST_F(SyncLogicWithoutId, AChangeIsMarkedButNoFileIsWritten) {
    userData.ModifyCoins(5, "level");
    EXPECT_TRUE(Service<DataFolder>().List("").empty());
    EXPECT_THAT(Orders(userData), ElementsAre(1));
}

class SyncLogicWithAPathForId : public SyncLogic {
protected:
    SyncLogicWithAPathForId() : SyncLogic("x/../../escaped") {}
};

TEST_F(SyncLogicWithAPathForId, WritesNothingAnywhere) {
    const LogCapture log;
    userData.ModifyCoins(5, "level");
    EXPECT_TRUE(Service<DataFolder>().List("").empty());
    EXPECT_FALSE(std::filesystem::exists(world.folder.Path().parent_path() / "escaped"));
    EXPECT_FALSE(ReadSave());
    EXPECT_THAT(Orders(userData), ElementsAre(1));
}

TEST_F(SyncLogic, AnEmptyOrDamagedSaveIsSetAsideAndReadsAsNone) {
    EXPECT_FALSE(ReadSave());
    for (const std::string& bytes : {std::string(), std::string("\xff\xff\xff\xff garbage")}) {
        std::ofstream(SavePath(), std::ios::binary) << bytes;
        const LogCapture log;
        EXPECT_FALSE(ReadSave()) << bytes.size();
        EXPECT_EQ(log.errors.size(), 1u) << bytes.size();
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        std::ifstream kept(SavePath().string() + ".unreadable", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    }
    // The game goes on and its next change makes a good save again.
    userData.ModifyCoins(5, "level");
    ASSERT_TRUE(ReadSave());
    EXPECT_EQ(ReadSave()->userBase->coins, 5);
}

TEST_F(SyncLogic, ASaveKilledMidWriteLeavesTheOldFileOrTheNew) {
    // A large document, so that a write takes long enough to be interrupted.
    for (int i = 0; i < 20000; ++i)
        userData.GetData()->userInfo->consumedTransactions.push_back("transaction-" + std::to_string(i));
    logic->SaveBinaryToLocal();
    for (int attempt = 0; attempt < 6; ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int64_t coins = 1;; ++coins) {
                userData.GetData()->userBase->coins = coins % 2 == 0 ? 2000 : 1000;
                logic->SaveBinaryToLocal();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + attempt * 7));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const LogCapture log;
        const Ref<Data::UserData> saved = ReadSave();
        ASSERT_TRUE(saved) << attempt;
        EXPECT_THAT(saved->userBase->coins, testing::AnyOf(0, 1000, 2000));
        EXPECT_EQ(saved->userInfo->consumedTransactions.size(), 20000u);
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST_F(SyncLogic, ASaveThatCannotBeWrittenFailsTheChangeAndIsNotOfferedForUpload) {
    LogIn();
    // A folder where the file belongs cannot be replaced by it.
    std::filesystem::create_directories(SavePath() / "blocked");
    const LogCapture log;
    EXPECT_THROW(userData.ModifyCoins(5, "level"), std::runtime_error);
    EXPECT_THAT(Orders(userData), ElementsAre(1));
    RunSeconds(6);
    EXPECT_TRUE(server->requests.empty());
    EXPECT_TRUE(std::filesystem::is_directory(SavePath() / "blocked"));
}

TEST_F(SyncLogic, UploadsFiveSecondsAfterAChangeOnceLoggedIn) {
    userData.ModifyCoins(5, "level");
    RunSeconds(10);
    EXPECT_TRUE(server->requests.empty());

    LogIn();
    userData.ModifyGems(5, "level");
    RunFrames(295);
    EXPECT_TRUE(server->requests.empty());
    RunFrames(10);
    ASSERT_EQ(server->requests.size(), 1u);
    EXPECT_THAT(server->requests[0].orders, ElementsAre(1));
    EXPECT_EQ(userData.processId(), 1);

    // Sections announced while the request is out keep their marks when it is acknowledged.
    userData.ZEnergyData->DecreaseEnergy(1);
    userData.ModifyCoins(1, "level");
    server->Answer(0, proto::ResultCode::OK);
    EXPECT_THAT(Orders(userData), ElementsAre(1, 3));
    RunSeconds(5.1);
    ASSERT_EQ(server->requests.size(), 2u);
    EXPECT_THAT(server->requests[1].orders, ElementsAre(1, 3));
    server->Answer(1, proto::ResultCode::OK);
    EXPECT_TRUE(Orders(userData).empty());
}

TEST_F(SyncLogic, WaitsForTheNetworkAndKeepsMarksOfARefusedUpload) {
    LogIn();
    network->reachable = false;
    userData.ModifyCoins(5, "level");
    RunSeconds(60);
    EXPECT_TRUE(server->requests.empty());
    network->reachable = true;
    RunFrames(1);
    ASSERT_EQ(server->requests.size(), 1u);

    const LogCapture log;
    server->Answer(0, proto::ResultCode::SessionExpired);
    EXPECT_THAT(log.errors, ElementsAre(testing::HasSubstr("-SaveUserData-error code:SessionExpired")));
    EXPECT_THAT(Orders(userData), ElementsAre(1));
    RunSeconds(10);
    EXPECT_EQ(server->requests.size(), 1u);
    userData.ModifyCoins(5, "level");
    RunSeconds(5.1);
    EXPECT_EQ(server->requests.size(), 2u);
}

TEST_F(SyncLogic, ANewDayClearsTheAdvertFurnitureCount) {
    userData.GetData()->userInfo->currentAdFurnitrueBuyNumber = 3;
    events->Send(UserFirstLoginDay::Create());
    EXPECT_EQ(userData.CurrentAdFurnitrueBuyNumber(), 0);
    EXPECT_THAT(Orders(userData), ElementsAre(2));
    EXPECT_EQ(ReadSave()->userInfo->currentAdFurnitrueBuyNumber, 0);
}

TEST_F(SyncLogic, EnergyComesBackOverAGapOfHours) {
    int energyNotices = 0;
    events->Listen<UserDataProps::Energy>({Unowned, [&] { ++energyNotices; }});
    RunFrames(1);
    ZEnergyData& energy = *userData.ZEnergyData;
    energy.DecreaseEnergy(PlayerDataWorld::maxEnergy);
    const int64_t spent = energy.cdStart();
    energyNotices = 0;

    // Two hours and ten minutes give four whole points; the clock keeps the ten minutes towards the fifth.
    TestClock().Advance(2 * 3600 + 600);
    RunFrames(10);
    EXPECT_EQ(energy.curValue(), 4);
    EXPECT_EQ(energy.cdStart(), spent + 4 * PlayerDataWorld::secondsPerEnergy);
    EXPECT_EQ(energyNotices, 1);
    EXPECT_EQ(ReadSave()->energy->curValue, 4);

    TestClock().Advance(5 * 3600);
    RunFrames(10);
    EXPECT_EQ(energy.curValue(), PlayerDataWorld::maxEnergy);
}

TEST_F(SyncLogic, TheEndOfUnlimitedEnergyIsAnnounced) {
    userData.ZEnergyData->IncreaseUnlimitedTimeStamp(60);
    RunFrames(1);
    int energyNotices = 0;
    events->Listen<UserDataProps::Energy>({Unowned, [&] { ++energyNotices; }});
    energyNotices = 0;
    TestClock().Advance(61);
    RunFrames(10);
    EXPECT_EQ(energyNotices, 1);
}

TEST_F(SyncLogic, PropertiesFollowTheFacade) {
    std::vector<int64_t> coins;
    events->Listen<UserDataProps::Coin>({Unowned, [&](UserDataProps::Coin* coin) { coins.push_back(coin->count); }});
    userData.ModifyCoins(50, "level");
    events->Send(GameEvents::UserResNotify::Create(Common::ItemType::coin));
    events->Send(GameEvents::UserResNotify::Create(Common::ItemType::unlimited_energy));
    EXPECT_THAT(coins, ElementsAre(0, 50, 50));
}

TEST_F(SyncLogic, LoadingMergesHeldGemsAndMovesPastAFinishedLevel) {
    userData.GetData()->userBase->gemsDelay = 4;
    userData.GetData()->userBase->level = 40;
    userData.GetData()->userBase->finishedLevel = 40;
    int loadedNotices = 0;
    events->Listen<GameEvents::UserDataLoaded>({Unowned, [&] { ++loadedNotices; }});
    userData.OnLoaded();
    EXPECT_EQ(userData.GetGems(), 4);
    EXPECT_EQ(userData.GetLevel(), 41);
    EXPECT_EQ(loadedNotices, 1);
}

TEST_F(SyncLogic, AWonLevelMovesTheLevelOnButNeverPastTheLast) {
    struct Case {
        int current;
        int won;
        int finished;
        int next;
    };
    const Case cases[] = {{12, 12, 12, 13}, {500, 500, 500, 500}, {20, 12, 12, 20}};
    for (const Case& c : cases) {
        userData.GetData()->userBase->level = c.current;
        userData.GetData()->userBase->finishedLevel = 0;
        logic->FinishM3Level(c.won);
        EXPECT_EQ(userData.GetFinishedLevel(), c.finished) << c.won;
        EXPECT_EQ(userData.GetLevel(), c.next) << c.won;
    }
}

TEST_F(SyncLogic, DebugLevelChangesStayInsideTheLevelTable) {
    userData.GetData()->userBase->level = 1;
    events->Send(GameEvents::ChangeUserLevel::Create(-1, "tool"));
    EXPECT_EQ(userData.GetLevel(), 1);
    EXPECT_EQ(userData.GetFinishedLevel(), 0);
    events->Send(GameEvents::ChangeUserLevel::Create(1000, "tool"));
    EXPECT_EQ(userData.GetLevel(), PlayerDataWorld::highestLevel);
}

TEST_F(SyncLogic, GrantsAndSpendsBalances) {
    auto add = GameEvents::UserAddItem::Create();
    add->itemId = 1;
    add->count = 50;
    add->slot = "level";
    events->Send(std::move(add));
    EXPECT_EQ(userData.GetCoins(), 50);
    EXPECT_EQ(ReadSave()->userBase->coins, 50);

    auto delayed = GameEvents::UserAddItem::Create();
    delayed->itemId = 2;
    delayed->count = 30;
    delayed->delayed = true;
    events->Send(std::move(delayed));
    EXPECT_EQ(userData.GetGems(), 0);
    userData.MergeGemsFromDelay("fly");
    EXPECT_EQ(userData.GetGems(), 30);

    std::vector<bool> answers;
    const Callback<void(bool)> answer{Unowned, [&](bool paid) { answers.push_back(paid); }};
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, 30, answer, "shop", true));
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::coin, 51, answer, "shop", false));
    EXPECT_THAT(answers, ElementsAre(true, false));
    EXPECT_EQ(userData.GetGems(), 0);
    EXPECT_EQ(userData.GetCoins(), 50);

    const LogCapture log;
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::energy, 1, answer, "shop", false));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("energy")));
}

TEST_F(SyncLogic, EnergyGrantsAreCappedAndUnlimitedTimeAddsUp) {
    userData.ZEnergyData->DecreaseEnergy(2);
    logic->ApplyAddResource(3, 5, "mail", false);
    EXPECT_EQ(userData.ZEnergyData->curValue(), PlayerDataWorld::maxEnergy);
    logic->ApplyAddResource(5, 600, "shop", false);
    logic->ApplyAddResource(5, 600, "shop", false);
    EXPECT_EQ(userData.GetData()->energy->unlimitedTimeStamp, ZTimeUtils::GetLocalStableTime() + 1200);
    logic->ApplyAddResource(99, 5, "shop", false);
}

} // namespace
