/*
 * Runs ZUserDataLogic between real user data, the event bus, a save folder and a stubbed server. A
 * change marks its section in SaveOrders and rewrites the local file; once the player is logged in
 * and online, the marked sections are uploaded after a delay, and an OK answer clears the marks.
 * Grants, spends and level changes mostly enter as events. Their results are read from the data,
 * the file, the requests Server holds back, and the popups and labels that follow. Tests move time
 * with RunFrames, RunSeconds and TestClock.
 */
#include "playerdata/ZUserDataLogic.h"

#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/CommonData.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Clock.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/script/ScriptEnvironment.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserVersionMap.h"
#include "playerdata/labels/ZUserEnergyComp.h"
#include "playerdata/labels/ZUserLevelLabel.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Home.h"
#include "schema/tables/Store.h"
#include "schema/tables/Story.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/ServerStubs.h"
#include "support/TileTables.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "ui/popup/ShowPopupData.h"
#include "ui/prompts/ZCommonPromptLayer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testing::ElementsAre;

struct Network : StubConnectivityService {
    // Asked anew at each call, so a test can go offline and come back while an upload is waiting.
    bool IsInternetReachable() const override { return reachable; }
    bool reachable = true;
};

// Keeps every save request open until the test answers it.
struct Server : StubServerMediator {
    struct Request {
        std::vector<int> orders;
        Promise<Ref<proto::SaveUserDataRes>> answer;
    };

    // Returns a promise that nobody resolves, so a login through the server would not complete;
    // tests send the LoginFinished event instead.
    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData) override { return {}; }

    Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) override {
        // The entry keeps one copy of the promise and the caller gets another. Answer resolves the
        // kept copy, so the two have to share one state.
        Request& request = requests.emplace_back();
        for (const auto& data : datas)
            request.orders.push_back(data->order);
        return request.answer;
    }

    // Answers one request by its index, counted from 0 in the order of sending. at throws when no
    // such request was made, so a wrong index fails the test instead of touching foreign memory.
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
    // The user ID decides the name of the save file, so it goes to the world before the logic is
    // created. The derived fixtures below vary just this ID.
    explicit SyncLogic(std::string userId = "abc") : world(std::move(userId)) {
        // Assigned by hand, before the first frame is run and before an upload could need them.
        logic->ConnectivityService = network;
        logic->ServerMediator = server;
    }

    Ref<Data::UserData> ReadSave() const { return ZUserDataLogic::ReadLocalUserData(userData.GetUserId()); }
    // Has to follow ZUserDataLogic::SaveFileName, which puts the same prefix ahead of the ID.
    std::filesystem::path SavePath() const { return world.folder.Path() / ("userData" + userData.GetUserId()); }
    void LogIn() { events->Send(GameEvents::LoginFinished::Create()); }

    // Members are built in this order: the world before the reference into it, and the bus before
    // the logic that works with it.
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
    // Compared as JSON as a whole, so a section left out of the file would show here.
    EXPECT_EQ(ToJson(*saved), ToJson(*userData.GetData()));
    // Saving stamps this time into the document in memory as well; otherwise the comparison above
    // would fail.
    EXPECT_EQ(saved->userInfo->rencentLocalStableTime, ZTimeUtils::GetLocalStableTime());
    // Balances are marked under order 1, which is what coin and gem changes leave throughout these
    // tests.
    EXPECT_THAT(Orders(userData), ElementsAre(1));
    EXPECT_EQ(userData.versionMap->GetVersion(PlayerDataWorld::clientId), 1);
}

TEST(SyncLogicFiles, OnlyIdsThatNameOneFileInTheFolderGetASave) {
    // A dot inside the ID is allowed, while a separator of either kind, the parent folder, the
    // empty ID and an embedded NUL are refused. System calls end a path at the NUL, so a name made
    // from that ID would reach another file. Its length of 3 is given because a plain literal
    // would stop at the NUL too.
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
    // The mark does not depend on the file, so the change can still be uploaded.
    EXPECT_THAT(Orders(userData), ElementsAre(1));
}

class SyncLogicWithAPathForId : public SyncLogic {
protected:
    // Joined to the prefix this gives userDatax/../../escaped: the first .. cancels userDatax and
    // the second leaves the folder, ending at escaped beside it.
    SyncLogicWithAPathForId() : SyncLogic("x/../../escaped") {}
};

TEST_F(SyncLogicWithAPathForId, WritesNothingAnywhere) {
    const LogCapture log;
    userData.ModifyCoins(5, "level");
    EXPECT_TRUE(Service<DataFolder>().List("").empty());
    // This is where the path would lead if the ID were used as it is.
    EXPECT_FALSE(std::filesystem::exists(world.folder.Path().parent_path() / "escaped"));
    EXPECT_FALSE(ReadSave());
    EXPECT_THAT(Orders(userData), ElementsAre(1));
}

TEST_F(SyncLogic, AnEmptyOrDamagedSaveIsSetAsideAndReadsAsNone) {
    EXPECT_FALSE(ReadSave());
    // Two kinds of damage: a file of length zero, and bytes that cannot be decoded.
    for (const std::string& bytes : {std::string(), std::string("\xff\xff\xff\xff garbage")}) {
        // Makes the plain name free again for the second round; while it is taken, the next
        // damaged save is kept under another name and the checks below would look at the wrong
        // file.
        std::filesystem::remove(SavePath().string() + ".unreadable");
        std::ofstream(SavePath(), std::ios::binary) << bytes;
        const LogCapture log;
        EXPECT_FALSE(ReadSave()) << bytes.size();
        EXPECT_EQ(log.errors.size(), 1u) << bytes.size();
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        std::ifstream kept(SavePath().string() + ".unreadable", std::ios::binary);
        // The bytes are kept exactly as found, the empty file included.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
    }
    // The game goes on and its next change makes a good save again.
    userData.ModifyCoins(5, "level");
    ASSERT_TRUE(ReadSave());
    EXPECT_EQ(ReadSave()->userBase->coins, 5);
}

// Each damaged save is kept beside the ones kept before, whatever their kind, and the log says what was found and
// where it went.
TEST_F(SyncLogic, EveryDamagedSaveIsKeptAndNoneReplacesAnother) {
    const std::string save = "userData" + userData.GetUserId();
    const auto damage = [&](const std::string& bytes) { std::ofstream(SavePath(), std::ios::binary) << bytes; };
    // Turns the save path itself into a folder with something in it. The child shows at the end
    // that the folder was moved with its content.
    const auto blockWithAFolder = [&] { std::filesystem::create_directories(SavePath() / "inside"); };
    // The kinds are mixed and repeated, so a name has to be free of both files and folders kept
    // earlier, not just of the same kind.
    const std::pair<std::function<void()>, const char*> faults[] = {
        {[&] { damage("first progress"); }, "cannot be decoded"},
        {[&] { damage("second progress"); }, "cannot be decoded"},
        {blockWithAFolder, "is a folder"},
        {[&] { damage("third progress"); }, "cannot be decoded"},
        {blockWithAFolder, "is a folder"},
    };
    std::vector<std::string> keptNames;
    for (const auto& [makeFault, reported] : faults) {
        makeFault();
        // A new capture in each round, so the count of one belongs to this fault alone.
        const LogCapture log;
        EXPECT_FALSE(ReadSave()) << reported;
        EXPECT_FALSE(std::filesystem::exists(SavePath())) << reported;
        ASSERT_EQ(log.errors.size(), 1u) << reported;
        EXPECT_THAT(log.errors[0], testing::HasSubstr(save + " " + reported));
        const size_t kept = log.errors[0].find("kept as ");
        ASSERT_NE(kept, std::string::npos) << log.errors[0];
        // Skips the 8 characters of "kept as ", so the rest of the line has to be the bare file
        // name.
        keptNames.push_back(log.errors[0].substr(kept + 8));
        EXPECT_TRUE(std::filesystem::exists(world.folder.Path() / keptNames.back())) << keptNames.back();
    }
    EXPECT_EQ(keptNames[0], save + ".unreadable");
    // A set drops duplicates, so equal sizes mean that the five names differ.
    EXPECT_EQ(std::set<std::string>(keptNames.begin(), keptNames.end()).size(), keptNames.size());
    const auto contents = [&](const std::string& name) {
        std::ifstream file(world.folder.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    EXPECT_EQ(contents(keptNames[0]), "first progress");
    EXPECT_EQ(contents(keptNames[1]), "second progress");
    EXPECT_TRUE(std::filesystem::is_directory(world.folder.Path() / keptNames[2] / "inside"));
    EXPECT_EQ(contents(keptNames[3]), "third progress");
    EXPECT_TRUE(std::filesystem::is_directory(world.folder.Path() / keptNames[4] / "inside"));
}

TEST_F(SyncLogic, ASaveKilledMidWriteLeavesTheOldFileOrTheNew) {
    // A large document, so that a write takes long enough to be interrupted.
    for (int i = 0; i < 20000; ++i)
        userData.GetData()->userInfo->consumedTransactions.push_back("transaction-" + std::to_string(i));
    // Leaves a complete save behind, so there is something to read even if the first child is
    // killed before it finishes a write.
    logic->SaveBinaryToLocal();
    for (int attempt = 0; attempt < 6; ++attempt) {
        // The child works on its own copy of the memory but on the same folder. Its coins never
        // reach the parent's userData; the parent sees them only through the file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Has no end on purpose: the child must not leave the test body, or it would go on to
            // run the teardown and the remaining tests alongside the parent.
            for (int64_t coins = 1;; ++coins) {
                userData.GetData()->userBase->coins = coins % 2 == 0 ? 2000 : 1000;
                logic->SaveBinaryToLocal();
            }
        }
        // Real time, from 5 ms to 40 ms in steps of 7, so that the kills fall at different points
        // of a write.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + attempt * 7));
        kill(child, SIGKILL);
        // Waits until the child is gone, so nothing writes while the file is read or when the next
        // child starts.
        waitpid(child, nullptr, 0);
        const LogCapture log;
        const Ref<Data::UserData> saved = ReadSave();
        ASSERT_TRUE(saved) << attempt;
        // 0 is from the save made ahead of the loop, the other two from a child. Together with the
        // full list of transactions this shows one whole document and not parts of two.
        EXPECT_THAT(saved->userBase->coins, testing::AnyOf(0, 1000, 2000));
        EXPECT_EQ(saved->userInfo->consumedTransactions.size(), 20000u);
        EXPECT_TRUE(log.errors.empty());
    }
}

// A full disk: the save on disk stays as it was, one line names the file, play and uploads go on from memory, and
// the first change after space is free again writes the save.
TEST_F(SyncLogic, ASaveThatCannotBeWrittenIsLoggedOnceAndTriedAgainAtEachChange) {
    LogIn();
    userData.ModifyCoins(5, "level");
    RunSeconds(6);
    // This request stays unanswered to the end, which does not keep the next one from going out.
    ASSERT_EQ(server->requests.size(), 1u);
    {
        // The disk is full for this scope only; space is free again after its closing brace.
        const FullDisk full;
        const LogCapture log;
        userData.ModifyCoins(10, "level");
        userData.ModifyGems(3, "level");
        events->Send(GameEvents::FinishM3Level::Create(1));
        EXPECT_EQ(userData.GetCoins(), 15);
        EXPECT_EQ(userData.GetLevel(), 2) << "the level ends";
        // Three changes fail to reach the disk, but only the first failure is logged.
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_THAT(log.errors[0], testing::HasSubstr(SavePath().string()));
        RunSeconds(6);
        EXPECT_EQ(server->requests.size(), 2u) << "the server still gets the changes";
    }
    ASSERT_TRUE(ReadSave());
    EXPECT_EQ(ReadSave()->userBase->coins, 5) << "the old save is whole";
    // The failed writes leave no partial file beside the save.
    EXPECT_THAT(Service<DataFolder>().List(""), ElementsAre("userData" + userData.GetUserId()));

    const LogCapture log;
    userData.ModifyCoins(1, "level");
    // 5 + 10 + 1 = 16: the whole document is written each time, so what the full disk kept out
    // comes along with the next change, the level included.
    EXPECT_EQ(ReadSave()->userBase->coins, 16);
    EXPECT_EQ(ReadSave()->userBase->level, 2);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(SyncLogic, UploadsFiveSecondsAfterAChangeOnceLoggedIn) {
    // Without a login the change is saved and marked, but no upload follows however long it waits.
    userData.ModifyCoins(5, "level");
    RunSeconds(10);
    EXPECT_TRUE(server->requests.empty());

    LogIn();
    userData.ModifyGems(5, "level");
    // The two frame counts bracket the five seconds: nothing after 295 frames, one request after
    // 305.
    RunFrames(295);
    EXPECT_TRUE(server->requests.empty());
    RunFrames(10);
    ASSERT_EQ(server->requests.size(), 1u);
    // The coins from before the login and the gems from after it share one section, so a single
    // order goes out.
    EXPECT_THAT(server->requests[0].orders, ElementsAre(1));
    EXPECT_EQ(userData.processId(), 1);

    // Sections announced while the request is out keep their marks when it is acknowledged.
    userData.ZEnergyData->DecreaseEnergy(1);
    userData.ModifyCoins(1, "level");
    server->Answer(0, proto::ResultCode::OK);
    // Coins changed again after the request had left, so its answer may not clear order 1; energy
    // added order 3. Clearing them here would lose both changes for the server.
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
    // The five seconds run out long before the network returns, so the first frame online is
    // enough to send.
    RunSeconds(60);
    EXPECT_TRUE(server->requests.empty());
    network->reachable = true;
    RunFrames(1);
    ASSERT_EQ(server->requests.size(), 1u);

    const LogCapture log;
    server->Answer(0, proto::ResultCode::SessionExpired);
    EXPECT_THAT(log.errors, ElementsAre(testing::HasSubstr("-SaveUserData-error code:SessionExpired")));
    EXPECT_THAT(Orders(userData), ElementsAre(1));
    // A refusal is not tried again by itself. The mark stays, and only the next change starts
    // another wait that ends in an upload.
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
    // Order 2 and not 1: this count is kept in userInfo, the balances in userBase.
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
    // Subscribing and spending have already been counted, so the count starts over for what the
    // gap brings.
    energyNotices = 0;

    // Two hours and ten minutes give four whole points; the clock keeps the ten minutes towards the fifth.
    TestClock().Advance(2 * 3600 + 600);
    // The frames let the logic notice the jump, as advancing the clock alone does not run it.
    RunFrames(10);
    EXPECT_EQ(energy.curValue(), 4);
    EXPECT_EQ(energy.cdStart(), spent + int64_t{4} * PlayerDataWorld::secondsPerEnergy);
    // The four points arrive in one step with one notice, not one for each.
    EXPECT_EQ(energyNotices, 1);
    EXPECT_EQ(ReadSave()->energy->curValue, 4);

    // Five hours would be worth ten more points at 1800 s each; the total stops at the cap.
    TestClock().Advance(5 * 3600);
    RunFrames(10);
    EXPECT_EQ(energy.curValue(), PlayerDataWorld::maxEnergy);
}

TEST_F(SyncLogic, TheEndOfUnlimitedEnergyIsAnnounced) {
    userData.ZEnergyData->IncreaseUnlimitedTimeStamp(60);
    RunFrames(1);
    int energyNotices = 0;
    events->Listen<UserDataProps::Energy>({Unowned, [&] { ++energyNotices; }});
    // Listening to a property is answered at once with its current value, which must not count as
    // the notice of the end.
    energyNotices = 0;
    // One second past the 60 that were granted.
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
    // 0 answers the subscription, the first 50 is the change and the second the notify for coins.
    // The notify for unlimited energy leaves this property alone.
    EXPECT_THAT(coins, ElementsAre(0, 50, 50));
}

// Each booster change reaches the bus once, however often the data loaded, through the handler that a script may
// replace.
TEST_F(SyncLogic, BoosterChangesReachTheBusThroughTheirOwnHandler) {
    std::vector<std::string> heard;
    events->Listen<GameEvents::BoosterChange>({Unowned, [&](GameEvents::BoosterChange* change) {
                                                   heard.push_back(change->boosterId + " " +
                                                                   std::to_string(change->changeCount));
                                               }});
    userData.OnLoaded();
    userData.OnLoaded();
    userData.m3UserData->AddBoosterCount("hammer", 2);
    EXPECT_THAT(heard, ElementsAre("hammer 2"));

    script::Environment env;
    // The script puts an empty function in place of the handler, so the silence below shows that
    // the bus event is sent from there and nowhere else.
    env.DoString("game.hook('ZUserDataLogic', 'OnBoosterChange', function(self, id, count) end)", "=test");
    userData.m3UserData->AddBoosterCount("hammer", 1);
    EXPECT_THAT(heard, ElementsAre("hammer 2"));
}

// Spending coins or gems counts towards the day's quest of spending them; gaining counts nothing.
TEST_F(SyncLogic, SpendingCountsTowardsTheDaysSpendingQuests) {
    auto quests = MakeRef<Config::DailyQuestConfig>();
    // Type 10 counts coins spent and type 11 gems. Rows 5 and 7 share type 10 and only the first
    // of them, 5, gets progress; row 4 has a type that spending does not touch.
    for (const auto& [id, type] : std::vector<std::pair<int, int>>{{4, 2}, {5, 10}, {6, 11}, {7, 10}}) {
        auto row = MakeRef<Config::DailyQuestConfig::Row>();
        row->Id = id;
        row->Type = type;
        quests->rows.push_back(row);
    }
    Config::Table<Config::DailyQuestConfig>(quests).Init(false);
    std::vector<std::string> progress;
    events->Listen<GameEvents::DailyTaskProgressAdded>({Unowned, [&](GameEvents::DailyTaskProgressAdded* added) {
                                                            progress.push_back(std::to_string(added->taskId) + "+" +
                                                                               std::to_string(added->deltaProgress));
                                                        }});
    userData.SetCoins(100);
    userData.ModifyCoins(50, "level");
    userData.ModifyCoins(-30, "furniture");
    // Asks for more than there is: 100 + 50 - 30 leaves 120, so 120 is what gets taken and
    // counted.
    userData.ModifyCoins(-500, "furniture");
    userData.SetGems(10);
    userData.ModifyGems(-4, "booster");
    EXPECT_THAT(progress, ElementsAre("5+30", "5+120", "6+4")) << "a spend counts what left the balance";

    // Puts an empty table in place, so no row of type 11 can be found any more.
    Config::Table<Config::DailyQuestConfig>(MakeRef<Config::DailyQuestConfig>()).Init(false);
    userData.ModifyGems(-1, "booster");
    EXPECT_EQ(progress.size(), 3u) << "without such a quest there is nothing to count";
}

// While the room-complete sequence holds new-room notices back, only the last room unlocked is announced at its end.
TEST_F(SyncLogic, ARoomUnlockedWhileNoticesArePausedIsAnnouncedWhenTheyResume) {
    auto houses = MakeRef<Config::HouseConfig>();
    auto rooms = MakeRef<Config::RoomConfig>();
    // Two houses with one room each, where house, order and room share the same number.
    for (const int id : {1, 2}) {
        auto house = MakeRef<Config::HouseConfig::Row>();
        house->Id = id;
        house->Order = id;
        house->Room = {id};
        houses->rows.push_back(house);
        auto room = MakeRef<Config::RoomConfig::Row>();
        room->Id = id;
        rooms->rows.push_back(room);
    }
    Config::Table<Config::HouseConfig>(houses).Init(false);
    Config::Table<Config::RoomConfig>(rooms).Init(false);
    // Made anew once the tables are in place, so the home data works with these houses and rooms.
    userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
    ZOwnedHousesData& home = *userData.ownedHouses;
    // Only house 2 is added by hand; the assertion below shows that the room of house 1 is
    // unlocked without it.
    home.addHouse(houses->rows.back());
    const Ref<ZRoomData> first = home.getUnlockedRoom(rooms->rows.front());
    const Ref<ZRoomData> second = home.getUnlockedRoom(rooms->rows.back());
    ASSERT_TRUE(first && second);
    std::vector<std::string> heard;
    events->Listen<GameEvents::NewRoomUnlocked>(
        {Unowned, [&](GameEvents::NewRoomUnlocked* unlocked) {
             heard.push_back(std::to_string(unlocked->roomData->id()) + " after " +
                             std::to_string(unlocked->previousRoomData ? unlocked->previousRoomData->id() : 0));
         }});
    events->Send(GameEvents::UserPauseNewRoomNotify::Create(true));
    userData.NotifyNewRoomUnlocked(first, nullptr);
    userData.NotifyNewRoomUnlocked(second, first);
    EXPECT_TRUE(heard.empty());
    events->Send(GameEvents::UserPauseNewRoomNotify::Create(false));
    // The second resume finds nothing held back and must not repeat the notice.
    events->Send(GameEvents::UserPauseNewRoomNotify::Create(false));
    EXPECT_THAT(heard, ElementsAre("2 after 1")) << "once, with the home model's previous room";
    // With the pause over a notice goes out at once, and with no previous room when none is given.
    userData.NotifyNewRoomUnlocked(first, nullptr);
    EXPECT_THAT(heard, ElementsAre("2 after 1", "1 after 0"));
}

TEST_F(SyncLogic, LoadingMergesHeldGemsAndMovesPastAFinishedLevel) {
    // Gems held back for a later merge must not be lost between sessions; loading moves them into
    // the balance.
    userData.GetData()->userBase->gemsDelay = 4;
    userData.GetData()->userBase->level = 40;
    // The current level is already finished, so loading steps on to 41 and the player does not get
    // it again.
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
    // Winning the current level 12 leads to 13. 500 is the last level, so there the number stays.
    // Winning 12 while at 20 records the finish but does not pull the player back.
    const Case cases[] = {{12, 12, 12, 13}, {500, 500, 500, 500}, {20, 12, 12, 20}};
    for (const Case& c : cases) {
        userData.GetData()->userBase->level = c.current;
        // Reset in each round, because the 500 of the round before would otherwise stand above the
        // 12 expected next.
        userData.GetData()->userBase->finishedLevel = 0;
        logic->FinishM3Level(c.won);
        EXPECT_EQ(userData.GetFinishedLevel(), c.finished) << c.won;
        EXPECT_EQ(userData.GetLevel(), c.next) << c.won;
    }
}

TEST_F(SyncLogic, DebugLevelChangesStayInsideTheLevelTable) {
    userData.GetData()->userBase->level = 1;
    // The number is a difference, not a target. 1 - 1 would be level 0, so the level stays at 1
    // and the finished level at 0.
    events->Send(GameEvents::ChangeUserLevel::Create(-1, "tool"));
    EXPECT_EQ(userData.GetLevel(), 1);
    EXPECT_EQ(userData.GetFinishedLevel(), 0);
    events->Send(GameEvents::ChangeUserLevel::Create(1000, "tool"));
    EXPECT_EQ(userData.GetLevel(), PlayerDataWorld::highestLevel);
}

TEST_F(SyncLogic, GrantsAndSpendsBalances) {
    // Item 1 credits coins and item 2, further down, gems.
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
    // A delayed grant goes to a held balance that GetGems does not count; the merge moves it over.
    delayed->delayed = true;
    events->Send(std::move(delayed));
    EXPECT_EQ(userData.GetGems(), 0);
    userData.MergeGemsFromDelay("fly");
    EXPECT_EQ(userData.GetGems(), 30);

    std::vector<bool> answers;
    const Callback<void(bool)> answer{Unowned, [&](bool paid) { answers.push_back(paid); }};
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, 30, answer, "shop", true));
    // One more than the 50 there are: the answer is no and nothing is taken, not even a part.
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::coin, 51, answer, "shop", false));
    EXPECT_THAT(answers, ElementsAre(true, false));
    EXPECT_EQ(userData.GetGems(), 0);
    EXPECT_EQ(userData.GetCoins(), 50);

    const LogCapture log;
    // Energy is not paid through this event. The request is logged as an error and its callback is
    // not called, which is why the answers stay at two.
    events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::energy, 1, answer, "shop", false));
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("energy")));
}

TEST_F(SyncLogic, EnergyGrantsAreCappedAndUnlimitedTimeAddsUp) {
    userData.ZEnergyData->DecreaseEnergy(2);
    // Item 3 is energy. Two points are gone, so of the 5 granted only two find room.
    logic->ApplyAddResource(3, 5, "mail", false);
    EXPECT_EQ(userData.ZEnergyData->curValue(), PlayerDataWorld::maxEnergy);
    // Item 5 adds seconds of unlimited energy. The second grant extends the running period: 600 +
    // 600 = 1200 from now.
    logic->ApplyAddResource(5, 600, "shop", false);
    logic->ApplyAddResource(5, 600, "shop", false);
    EXPECT_EQ(userData.GetData()->energy->unlimitedTimeStamp, ZTimeUtils::GetLocalStableTime() + 1200);
    // An item ID that is not known here; the call just has to return.
    logic->ApplyAddResource(99, 5, "shop", false);
}

// A context that only takes popup requests, as the game context does.
class PopupRequests : public Context {
public:
    using Context::Context;

protected:
    // A singleton, so the signal that a request is sent through is the same object the fixture
    // listens to.
    void MapBindings() override { Injection().Bind<ShowPopupSignal>().ToSingleton(); }
};

class Spending : public SyncLogic {
protected:
    Spending() {
        // Only the hammer gets a row; the saw is left out so that a booster without one can be
        // tried.
        auto boosters = MakeRef<Config::BoosterConfig>();
        auto hammer = MakeRef<Config::BoosterConfig::Row>();
        hammer->Id = "hammer";
        boosters->rows.push_back(hammer);
        Config::Table<Config::BoosterConfig>(boosters).Init(false);
        auto items = MakeRef<Config::ItemConfig>();
        // Item 12 names a booster without a row and item 51 a skin whose parameter is not a
        // number. Both stand for errors in the tables that the logic has to survive.
        for (const auto& [id, type, param] :
             {std::tuple{1, Common::ItemType::coin, ""}, std::tuple{2, Common::ItemType::gem, ""},
              std::tuple{3, Common::ItemType::energy, ""}, std::tuple{4, Common::ItemType::beauty, ""},
              std::tuple{11, Common::ItemType::booster, "hammer"}, std::tuple{12, Common::ItemType::booster, "saw"},
              std::tuple{51, Common::ItemType::tile_skin, "one"}}) {
            auto row = MakeRef<Config::ItemConfig::Row>();
            row->Id = id;
            row->Type = type;
            row->TypeParam = param;
            items->rows.push_back(row);
        }
        Config::Table<Config::ItemConfig>(items).Init(false);
        const Handle<SceneObject> root = SceneObject::Create("GameRoot");
        root->AddComponent<ContextView>()->MakeContext<PopupRequests>().Start();
        // Listens on each context that binds the signal, so a popup is caught whichever of them it
        // is sent through. Handles that no longer lead to a context are skipped.
        for (const Handle<Context>& context : Context::All())
            if (context && context->Injection().IsBound<ShowPopupSignal>())
                context->Injection().Get<ShowPopupSignal>()->AddListener(
                    {Unowned, [this](Ref<ShowPopupData> data) { popups.push_back(data); }});
    }

    // Sends one cost request and returns what its callback was told; an empty result means that it
    // was not called. The vector is a local captured by reference, so this works only for an
    // answer given before Send returns.
    std::vector<bool> Spend(Common::ItemType type, std::string param, int count, bool showPopup) {
        std::vector<bool> answers;
        auto cost = GameEvents::UserCheckAndCostItem::Create(
            type, count, {Unowned, [&](bool paid) { answers.push_back(paid); }}, "buy props", showPopup);
        // Names the booster to spend; coins and gems leave it empty.
        cost->typeParam = std::move(param);
        events->Send(std::move(cost));
        return answers;
    }

    std::vector<Ref<ShowPopupData>> popups;
};

TEST_F(Spending, BoostersAreGrantedByTheirRowAndSpentOnlyInFull) {
    int used = 0;
    events->Listen<GameEvents::UseBoosterSuccessEvent>({Unowned, [&] { ++used; }});
    logic->ApplyAddResource(11, 2, "chest", false);
    logic->ApplyAddResource(12, 2, "chest", false);
    EXPECT_EQ(userData.m3UserData->GetBoosterCount("hammer"), 2);
    EXPECT_EQ(userData.m3UserData->GetBoosterCount("saw"), 0) << "a booster without its row is not granted";

    EXPECT_THAT(Spend(Common::ItemType::booster, "hammer", 2, false), ElementsAre(true));
    EXPECT_THAT(Spend(Common::ItemType::booster, "hammer", 1, false), ElementsAre(false));
    // Even a count of 0 is refused for a booster that is not known, though no stock would be
    // needed.
    EXPECT_THAT(Spend(Common::ItemType::booster, "saw", 0, false), ElementsAre(false));
    EXPECT_EQ(userData.m3UserData->GetBoosterCount("hammer"), 0);
    // One event for the spend, not one for each of the two boosters, and none for the refusals.
    EXPECT_EQ(used, 1);
    EXPECT_TRUE(popups.empty());

    // A skin named by something other than a number is an error in the item table; the bus logs it.
    const LogCapture log;
    // Sent through the bus and not by calling the logic directly, because it is the bus that
    // catches and logs the failure.
    auto add = GameEvents::UserAddItem::Create();
    add->itemId = 51;
    add->count = 1;
    events->Send(std::move(add));
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("\"one\"")));
}

TEST_F(Spending, AShortPlayerIsPointedToWhereMoreComesFrom) {
    // One coin short of the price, so the refusal is checked right at its edge.
    userData.SetCoins(1099);
    EXPECT_THAT(Spend(Common::ItemType::coin, "", 1100, true), ElementsAre(false));
    EXPECT_THAT(Spend(Common::ItemType::gem, "", 5, true), ElementsAre(false));
    EXPECT_THAT(Spend(Common::ItemType::booster, "hammer", 1, true), ElementsAre(false));
    // The same shortage without asking for a popup: four refusals below lead to three popups.
    EXPECT_THAT(Spend(Common::ItemType::gem, "", 5, false), ElementsAre(false));
    EXPECT_EQ(userData.GetCoins(), 1099);
    ASSERT_EQ(popups.size(), 3u);
    for (const Ref<ShowPopupData>& popup : popups) {
        EXPECT_EQ(popup->popupAction, PopupAction::Head);
        EXPECT_EQ(popup->PopupState, GameState::All);
    }
    EXPECT_EQ(popups[0]->popupType, PopupType::Common);
    // Short of gems, the discounted gem offer comes first while it wants to show; the shop otherwise.
    ASSERT_TRUE(ZStoreSections::Current().discountDiamond->NeedPop());
    EXPECT_EQ(popups[1]->popupType, PopupType::Discount_Diamond);
    EXPECT_EQ(popups[2]->popupType, PopupType::Shop);
    // any_cast throws unless the held type matches exactly, so the context has to be a std::string
    // and not a character pointer. The text is the slot that Spend passed in.
    EXPECT_EQ(std::any_cast<std::string>(popups[2]->Context), "buy props");

    // The get-coins window's button starts the player's current level.
    std::vector<int> prepared;
    events->Listen<GameEvents::Tile::TilePrepare>(
        {Unowned, [&](GameEvents::Tile::TilePrepare* prepare) { prepared.push_back(prepare->levelId); }});
    // Presses the first button by calling its callback. The coin window carries a CommonData,
    // unlike the shop above.
    std::any_cast<Ref<CommonData>>(popups[0]->Context)->btn1.callback();
    EXPECT_THAT(prepared, ElementsAre(userData.GetLevel()));
}

// A new board brings the free-booster offer from its opening level on, once per cool-down, while an advert can play
// within the day's cap.
TEST_F(Spending, ANewBoardBringsTheFreeBoosterOfferWhenItsRulesAllow) {
    auto countries = MakeRef<Config::AdsCountryConfig>();
    auto country = MakeRef<Config::AdsCountryConfig::Row>();
    // Leads to the strategy row with Id 100 below; the two numbers have to agree.
    country->NromalID = 100;
    countries->rows.push_back(country);
    Config::Table<Config::AdsCountryConfig>(countries).Init(false);
    auto strategies = MakeRef<Config::AdsItemConfig>();
    auto strategy = MakeRef<Config::AdsItemConfig::Row>();
    strategy->Id = 100;
    // Opens the offer in this strategy, which the level, cool-down and advert checks then still
    // have to allow.
    strategy->OpenFreeLevelBooster = 1;
    strategy->AdMax = 5;
    // Opens at level 3; cool-downs 600 s and 1800 s; 2 per offer; 30 gems; 10 s to choose.
    strategy->FreeBoosterInfo = {3, 600, 1800, 2, 30, 10};
    strategies->rows.push_back(strategy);
    Config::Table<Config::AdsItemConfig>(strategies).Init(false);
    ProvideAdvertManager(true);
    userData.userCreatTime(ZTimeUtils::GetLocalStableTime());
    // Picks the strategy, so both tables and the creation time of the user have to be in place by
    // now.
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
    const auto boardReady = [this] { events->Send(GameEvents::Tile::OnCreateLevelFinished::Create()); };

    boardReady();
    EXPECT_TRUE(popups.empty()) << "level 1 is below the offer's level";
    userData.GetData()->userBase->level = 3;
    Data::AdsData& adverts = *ZStoreSections::Current().ads->_data;
    adverts.currentDayAdsNumber = 5;
    boardReady();
    EXPECT_TRUE(popups.empty()) << "the day's adverts are used up";
    // Four of five used leaves one advert, which is enough for the offer.
    adverts.currentDayAdsNumber = 4;
    boardReady();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->popupType, PopupType::FreeBooster);
    EXPECT_EQ(popups[0]->PopupPriority, PopupPriorityType::Critical);
    // The offer asks for the end of the queue, unlike the popups for a short player, which ask for
    // its head.
    EXPECT_EQ(popups[0]->popupAction, PopupAction::Tail);
    EXPECT_EQ(popups[0]->PopupState, GameState::All);
    // The offer stamps its own time. That stamp is what turns away the second board, which follows
    // at the same moment.
    EXPECT_EQ(userData.GetData()->m3UserData->freeBoosterLastShowTime, ZTimeUtils::GetLocalStableTime());
    boardReady();
    EXPECT_EQ(popups.size(), 1u) << "the offer waits out its cool-down";
}

TEST_F(Spending, AnAnimatedGrantHoldsItsCountersBackUntilTheIconsLand) {
    // The label keeps a plain pointer, so the test owns the field and has to hold it while the
    // label is in use.
    auto field = std::make_unique<TextField>();
    const Handle<ZUserCoinLabelF> coins = SceneObject::Create("coins")->AddComponent<ZUserCoinLabelF>();
    coins->textField = field.get();
    std::vector<Action> landings;
    std::vector<Vec3> starts;
    events->Listen<GameEvents::FlyUserResourceAnim>({Unowned, [&](GameEvents::FlyUserResourceAnim* fly) {
                                                         starts.push_back(fly->fromPos);
                                                         // Kept and not called, so the test itself decides
                                                         // when the icons land.
                                                         landings.push_back(fly->onFinish);
                                                     }});
    RunFrames(1);
    EXPECT_EQ(field->Text(), "0");

    auto add = GameEvents::UserAddItemWithAnim::Create();
    add->itemId = 1;
    add->itemType = Common::ItemType::coin;
    add->count = 40;
    add->slot = "chest";
    add->startPos = Vec3(2, 1, 0);
    events->Send(std::move(add));
    EXPECT_EQ(userData.GetCoins(), 40) << "the balance changes at once";
    EXPECT_EQ(field->Text(), "0") << "the counter waits for the icons";
    // The flight is not asked for while the event is being sent but shortly after, within the 0.2
    // s below.
    EXPECT_TRUE(landings.empty());
    RunSeconds(0.2f);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_EQ(starts[0], Vec3(2, 1, 0));

    landings[0]();
    RunSeconds(0.5f);
    EXPECT_EQ(field->Text(), "40") << "and counts up once they land";
}

TEST_F(Spending, HudCountersEndRightAfterFlightsBothWays) {
    // The layer finds the icon by the name given in coinFlyPrefab, so the child has to be called
    // flyCoin as well.
    Service<TemplateLibrary>().Add(
        "Dialogs/Common_Prompt_Layer",
        {{"name", "Common_Prompt_Layer"},
         {"components", {{"ZCommonPromptLayer", {{"coinFlyPrefab", "flyCoin"}}}}},
         {"children", Json::array({{{"name", "flyCoin"}, {"components", {{"ZFlyResIcon", Json::object()}}}}})}});
    Service<TemplateLibrary>().Instantiate("Dialogs/Common_Prompt_Layer");
    Stage* const stage = &CurrentStage();
    // The stage owns the text and the anchor; the references stay good because both widgets remain
    // on it throughout the test.
    auto& label = static_cast<TextField&>(stage->Root().AddChild(std::make_unique<TextField>()));
    Widget& anchor = stage->Root().AddChild(std::make_unique<Graph>());
    // Placed on the anchor's own carrier, so the counter has a position on the stage from which
    // flights can start and where they can end.
    const Handle<ZUserCoinLabelF> coins = anchor.Carrier().AddComponent<ZUserCoinLabelF>();
    coins->textField = &label;
    coins->anchor = &anchor;
    RunFrames(1);
    ASSERT_EQ(label.Text(), "0");

    auto add = GameEvents::UserAddItemWithAnim::Create();
    add->itemId = 1;
    add->itemType = Common::ItemType::coin;
    add->count = 40;
    add->slot = "chest";
    events->Send(std::move(add));
    // After 1.2 s the coins have not arrived; at 2.7 s in all they have, and the count up is over
    // too.
    RunSeconds(1.2f);
    EXPECT_EQ(label.Text(), "0") << "the coins are still on their way";
    RunSeconds(1.5f);
    EXPECT_EQ(label.Text(), "40");

    // Buying pays first, then the coins fly from the counter to what was bought; the counter shows the rest.
    EXPECT_THAT(Spend(Common::ItemType::coin, "", 15, false), ElementsAre(true));
    bool arrived = false;
    events->Send(GameEvents::FlyUserResourceAnim::Create(1, Vec3(300, 200, 0), 15,
                                                         {Unowned, [&arrived] { arrived = true; }}, true));
    RunSeconds(2);
    EXPECT_TRUE(arrived);
    // 40 - 15 = 25. The payment was taken before the flight, so the end of the flight must not
    // subtract it again.
    EXPECT_EQ(label.Text(), "25");
    EXPECT_EQ(userData.GetCoins(), 25);
}

TEST_F(Spending, CountersSkipOneAnnouncementAfterAPauseAndKeepAnArmedAnimation) {
    auto field = std::make_unique<TextField>();
    const Handle<ZUserGemLabelF> gems = SceneObject::Create("gems")->AddComponent<ZUserGemLabelF>();
    gems->textField = field.get();
    gems->SetInitValue(7);
    RunFrames(1);
    EXPECT_EQ(field->Text(), "7") << "the start value follows the balance";

    events->Send(GameEvents::UserResSyncPause::Create(Common::ItemType::coin));
    userData.SetGems(150);
    EXPECT_EQ(field->Text(), "150") << "a pause of another kind changes nothing";
    // The pause swallows just one announcement: 160 is not shown when it is set, and the next
    // notify brings it.
    events->Send(GameEvents::UserResSyncPause::Create(Common::ItemType::gem));
    userData.SetGems(160);
    EXPECT_EQ(field->Text(), "150");
    events->Send(GameEvents::UserResNotify::Create(Common::ItemType::gem));
    EXPECT_EQ(field->Text(), "160");

    events->Send(GameEvents::UserResSyncAnim::Create(Common::ItemType::gem, MakeRef<LabelUpdateAnimCommon>(), false));
    // The amount is still 160, so there is nothing to count and the armed animation is kept for
    // the change to 200.
    events->Send(GameEvents::UserResNotify::Create(Common::ItemType::gem));
    userData.SetGems(200);
    EXPECT_EQ(field->Text(), "160") << "the armed count starts from the shown amount";
    // Lets the count up run to its end, so the field and DisplayCount agree on 200.
    RunSeconds(0.5f);
    EXPECT_EQ(field->Text(), "200");
    EXPECT_EQ(gems->DisplayCount(), 200);
}

TEST_F(Spending, EnergyCountersShowTheTimeToTheNextPointOrWhyNone) {
    auto count = std::make_unique<TextField>();
    auto timer = std::make_unique<TextField>();
    auto plus = std::make_unique<TextField>();
    const Handle<ZUserEnergyCompF> energy = SceneObject::Create("energy")->AddComponent<ZUserEnergyCompF>();
    energy->textNum = count.get();
    energy->textField = timer.get();
    energy->plus = plus.get();
    RunFrames(1);
    EXPECT_EQ(count->Text(), std::to_string(PlayerDataWorld::maxEnergy));
    EXPECT_EQ(timer->Text(), "TID_UI_ENERGY_FULL_RES");
    // The plus shows only while energy can be topped up: it is hidden at the cap and again during
    // an unlimited period.
    EXPECT_FALSE(plus->IsVisible());

    userData.ZEnergyData->DecreaseEnergy(1);
    // Gives the counter time to refresh its text before that is read.
    RunSeconds(0.6f);
    EXPECT_EQ(count->Text(), std::to_string(PlayerDataWorld::maxEnergy - 1));
    // Compared with the formatter at the same moment, so the test needs no fixed time.
    EXPECT_EQ(timer->Text(), ZEnergyTimeFormatUtils::UpdateHeartCdTime());
    EXPECT_TRUE(plus->IsVisible());

    userData.ZEnergyData->IncreaseUnlimitedTimeStamp(600);
    RunSeconds(0.6f);
    EXPECT_EQ(timer->Text(), ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime());
    EXPECT_FALSE(plus->IsVisible());
}

TEST_F(Spending, LevelLabelsShowTheNumberOrTheirTextWithIt) {
    auto table = MakeRef<Config::StringConfig>();
    auto level = MakeRef<Config::StringConfig::Row>();
    level->Id = "TID_LEVEL_SHORT";
    // {0} is the place where the level number goes.
    level->En = "Lv.{0}";
    table->rows = {level};
    Config::Table<Config::StringConfig>(table).Init(false);
    auto plain = std::make_unique<TextField>();
    auto worded = std::make_unique<TextField>();
    const Handle<ZUserLevelLabelF> first = SceneObject::Create("plain")->AddComponent<ZUserLevelLabelF>();
    first->_levelText = plain.get();
    const Handle<ZUserLevelLabelF> second = SceneObject::Create("worded")->AddComponent<ZUserLevelLabelF>();
    second->_levelText = worded.get();
    // Set before the first frame is run, so the first text is already the worded one; the other
    // label has no text ID and shows the bare number.
    second->usedTid = "TID_LEVEL_SHORT";
    userData.SetLevel(7);
    RunFrames(1);
    EXPECT_EQ(plain->Text(), "7");
    EXPECT_EQ(worded->Text(), "Lv.7");
    // Carries a difference again: 7 + 1 = 8. The label follows without another frame.
    events->Send(GameEvents::ChangeUserLevel::Create(1, "tool"));
    EXPECT_EQ(plain->Text(), "8");
}

} // namespace
