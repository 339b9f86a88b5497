// The login step's choice of the save document, online and offline, and what it refuses.

#include "app/login/LoginCommand.h"
#include "app/context/ApplicationContext.h"
#include "app/login/LoginContext.h"
#include "app/preloader/PreloaderUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/configuration/Configurable.h"
#include "core/toolkit/PlimsaSaveManager.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Game.h"
#include "server/IGameServerMediatorService.h"
#include "server/SessionModel.h"
#include "server/ZHttpClient.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "tables/Table.h"

#include "support/ServerStubs.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Answers each login request with the promise the test prepared and keeps the request data for
// checks.
struct Server : StubServerMediator {
    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData loginData) override {
        requested.push_back(std::move(loginData));
        return answer;
    }
    // A promise settles once, so a test that runs the step again puts a fresh one here first.
    Promise<Ref<proto::LoginRes>> answer;
    std::vector<RequestLoginData> requested;
};

// A deployment that holds only its server settings.
struct ServerOnly : IConfigurationManager {
    // Returns null for any other settings type, so code under test finds the server settings and
    // nothing else.
    std::shared_ptr<IConfigurable> GetConfiguration(const std::type_info& type) override {
        return type == typeid(KTServerConfiguration) ? server : nullptr;
    }
    std::shared_ptr<KTServerConfiguration> server = std::make_shared<KTServerConfiguration>();
};

// An answer that arrived with the message given.
Response<proto::LoginRes> Answered(Ref<proto::LoginRes> message) {
    auto record = MakeRef<ServerResponse>();
    record->ResponseStatus = ResponseStatusType::Ok;
    return Response<proto::LoginRes>(record, std::move(message));
}

// Builds a save with chosen coins and level, so a test can tell by the numbers which copy was
// used.
Ref<Data::UserData> Document(int64_t coins, int32_t level) {
    auto document = MakeRef<Data::UserData>();
    document->userBase->coins = coins;
    document->userBase->level = level;
    return document;
}

class Login : public testing::Test {
protected:
    void SetUp() override {
        // The starting coins come from the first row, whatever its key.
        auto game = MakeRef<Config::GameConfig>();
        // Row 7 goes in ahead of row 1. A lookup by key 1 would miss its 150 coins and 9 gems, so
        // those numbers in a new save prove that the first row was read.
        auto row = MakeRef<Config::GameConfig::Row>();
        row->Id = 7;
        row->InitCoin = 150;
        row->InitGem = 9;
        game->rows.push_back(row);
        // Row 1 is fetched from the table in use before the new one is initialised, and so stays
        // available to code that looks it up by key.
        game->rows.push_back(Config::Table<Config::GameConfig>::FindBy_Id(1));
        Config::Table<Config::GameConfig>(game).Init(false);
        server = MakeRef<Server>();
        ApplicationContext::Instance().OfflineGames = true;
    }

    // Runs the step with the server's answer given, or refused with no answer when null.
    Ref<LoginCommand> Run(Ref<proto::LoginRes> answer) {
        // The promise is settled before Execute, so the step has its answer at once and callers
        // can check the outcome as soon as Run returns.
        if (answer)
            server->answer.Resolve(answer);
        else
            server->answer.Reject(GameServerCommunicationException<proto::LoginRes>("no answer", 0));
        // No injector is involved: the members are set by hand and must all be in place before
        // Execute. The session may be null, which one test uses on purpose.
        auto command = std::make_shared<LoginCommand>();
        command->loginContext = MakeRef<LoginContext>();
        command->GameServerMediatorService = server;
        command->SessionModel = session;
        command->responseLoginSuccessSignal = loginSucceeded;
        command->ShowPopupSignal = MakeRef<ShowLoginPopupSignal>();
        command->ShowPopupSignal->AddListener({Unowned, [this](LoginPopup popup) { popups.push_back(popup.popup); }});
        command->Execute();
        return Ref<LoginCommand>(command);
    }

    static Ref<proto::LoginRes> Answer(std::string userId, Ref<Data::UserData> serverCopy = nullptr) {
        auto answer = MakeRef<proto::LoginRes>();
        answer->userId = std::move(userId);
        answer->userData = std::move(serverCopy);
        // Milliseconds before the epoch, chosen to show the rounding: -1999 / 1000 gives -1 when
        // truncated, where rounding down would give -2.
        answer->createTime = -1999;
        answer->country = "";
        return answer;
    }

    // A failed assertion leaves only this helper, not the test that called it, so the test would
    // go on without the file.
    static void SaveLocally(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(Service<DataFolder>().WriteAtomically(name, bytes, true));
    }

    // Declared first, so it is built before the members below and torn down after them.
    PlayerDataWorld world{"nobody"};
    Ref<Server> server;
    Ref<SessionModel> session = MakeRef<SessionModel>();
    Ref<ResponseLoginSuccessSignal> loginSucceeded = MakeRef<ResponseLoginSuccessSignal>();
    std::vector<std::string> popups;
};

TEST_F(Login, ALocalSaveWinsOverTheServersCopyAndIsMarkedForUpload) {
    // The file name is "userData" followed by the player id, so this save belongs to the player
    // the server names in its answer.
    SaveLocally("userDataP1", BackendSerializer::SerializeRoot(*Document(500, 40)));
    const auto command = Run(Answer("P1", Document(10, 2)));
    const auto userData = ZGameRuntime::UserData();
    EXPECT_TRUE(command->IsReleased());
    EXPECT_EQ(userData->GetUserId(), "P1");
    EXPECT_EQ(userData->GetCoins(), 500);
    EXPECT_EQ(userData->GetLevel(), 40);
    // As many save orders as there are sections in the document means that the whole local save is
    // queued for the server, not just changed parts.
    EXPECT_EQ(userData->SaveOrders.Size(), userData->DataMap().size());
    EXPECT_EQ(userData->userCreatTime(), -1) << "milliseconds to seconds truncate toward zero";
    EXPECT_EQ(PreloaderUtils::GetLastUserId(), "P1");
}

TEST_F(Login, TheSessionHoldsTheAnswerAndItsTimeBeforeTheLoginIsAnnounced) {
    // Set from inside the listener, because a check after Run could not tell whether the session
    // was filled before or after the announcement.
    bool sessionHeldIt = false;
    loginSucceeded->AddListener(
        {Unowned, [&](const Ref<proto::LoginRes>&) { sessionHeldIt = session->IsInitialized(); }});
    const auto answer = Answer("P1");
    answer->_serverTimestamp = 1767225600123;
    answer->sessionCode = "code-1";
    Run(answer);
    EXPECT_TRUE(sessionHeldIt);
    EXPECT_EQ(session->LastLoginResponse(), answer);
    EXPECT_EQ(session->UserId(), "P1");
    EXPECT_EQ(session->SessionCode(), "code-1");
    // The server's timestamp is stored as decimal text, in milliseconds and unchanged.
    EXPECT_EQ(PlimsaSaveManager::Load(SessionModel::LAST_LOGIN_TIME_KEY, std::string()), "1767225600123");

    // Offline there is no session to hold.
    session = MakeRef<SessionModel>();
    server->answer = {};
    Run(nullptr);
    EXPECT_FALSE(session->IsInitialized());
}

// The login names the device as the session does, so that a deployment's preset id signs in as that device, and
// the device otherwise carries the same id as its other requests to the game server.
TEST_F(Login, TheRequestCarriesTheSessionsDeviceId) {
    // Read up front as the value to expect wherever no preset applies.
    const std::string ownId = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
    const auto preset = MakeRef<ServerOnly>();
    preset->server->LoginDeviceId = "preset-device";
    // Each entry makes its session only when its turn comes. The third gives none at all, and the
    // request must then still carry the device's own id.
    const std::pair<const char*, std::function<Ref<SessionModel>()>> sessions[] = {
        {"preset",
         [&] {
             auto model = MakeRef<SessionModel>();
             model->ConfigurationManager = preset;
             model->Initialize();
             return model;
         }},
        {"not preset",
         [] {
             auto model = MakeRef<SessionModel>();
             model->ConfigurationManager = MakeRef<ServerOnly>();
             model->Initialize();
             return model;
         }},
        {"no session", [] { return Ref<SessionModel>(); }},
    };
    // Matched to the sessions by position, so the two lists must keep the same order.
    const std::string expected[] = {"preset-device", ownId, ownId};
    for (size_t index = 0; index < std::size(sessions); ++index) {
        session = sessions[index].second();
        // Requests from the round before are dropped, so the count of one below is for this round
        // alone.
        server->requested.clear();
        server->answer = {};
        Run(Answer("P1"));
        // Stops the test when nothing was requested, since front() on an empty vector is
        // undefined.
        ASSERT_EQ(server->requested.size(), 1u) << sessions[index].first;
        EXPECT_EQ(server->requested.front().UDID, expected[index]) << sessions[index].first;
    }
}

TEST_F(Login, AnUndecodableSaveIsSetAsideAndTheServersCopyUsed) {
    LogCapture logs;
    // A section that claims more bytes than the file holds.
    const std::string damaged = "\x0a\x7f"
                                "ab";
    SaveLocally("userDataP1", damaged);
    Run(Answer("P1", Document(10, 2)));
    const auto userData = ZGameRuntime::UserData();
    EXPECT_EQ(userData->GetCoins(), 10);
    // The server's own copy has nothing to send back, in contrast to a local save, which is queued
    // whole.
    EXPECT_TRUE(userData->SaveOrders.Empty());
    // The save's usual name must be free again, or the next login would run into the same damaged
    // bytes.
    EXPECT_FALSE(Service<DataFolder>().Exists("userDataP1"));
    EXPECT_EQ(Service<DataFolder>().Read(ZUserDataLogic::SetAsideName("userDataP1")), damaged)
        << "the damaged save is kept for recovery";
}

TEST_F(Login, ANewPlayerWithoutAnyCopyStartsWithTheFirstRowsCoinsAndGems) {
    Run(Answer("P2"));
    const auto userData = ZGameRuntime::UserData();
    EXPECT_EQ(userData->GetCoins(), 150);
    EXPECT_EQ(userData->GetGems(), 9);
    // The server has no copy of this new document, so it must be queued for saving from the start.
    EXPECT_FALSE(userData->SaveOrders.Empty());
}

TEST_F(Login, AnAnswerWithoutTablesStillSignsIn) {
    // Tables are expected from the server here, but the answer brings none; the step must still
    // finish and release.
    ApplicationContext::Instance().configSource = ConfigSource::Server;
    const auto command = Run(Answer("P3"));
    EXPECT_TRUE(command->IsReleased());
}

TEST_F(Login, APlayerIdThatLeadsOutOfTheDataFolderIsAFailedLogin) {
    LogCapture logs;
    // The id becomes part of a file name, so separators and a zero byte are refused. The last id
    // is built with an explicit length of 3, because a plain C string would end at the zero and
    // leave just "a".
    for (const std::string& id : std::vector<std::string>{"../evil", "a/b", std::string("a\0b", 3)}) {
        // Each round makes the game remember a player, so the remembered id is blanked before the
        // next refused one is tried.
        PreloaderUtils::SaveLastUserId("");
        const auto command = Run(Answer(id));
        EXPECT_TRUE(command->IsReleased()) << "the game goes on offline";
        // The refused id must not be taken over; the game goes on under some other id that is not
        // empty.
        EXPECT_NE(ZGameRuntime::UserData()->GetUserId(), id);
        EXPECT_FALSE(ZGameRuntime::UserData()->GetUserId().empty());
        server->answer = {};
    }
}

TEST_F(Login, WithoutAnAnswerTheLastPlayerGoesOnOfflineWithTheirSave) {
    // The remembered id leads to the save: "P4" gives the file "userDataP4", whose 77 coins show
    // that it was read.
    PreloaderUtils::SaveLastUserId("P4");
    SaveLocally("userDataP4", BackendSerializer::SerializeRoot(*Document(77, 12)));
    const auto command = Run(nullptr);
    const auto userData = ZGameRuntime::UserData();
    EXPECT_TRUE(command->IsReleased());
    EXPECT_EQ(userData->GetUserId(), "P4");
    EXPECT_EQ(userData->GetCoins(), 77);
    // A player whose save was found is not treated as new, even though no server confirmed them.
    EXPECT_FALSE(userData->NewUser);
}

TEST_F(Login, AFreshInstallOfflineGetsANewIdAndDocument) {
    PreloaderUtils::SaveLastUserId("");
    Run(nullptr);
    const auto userData = ZGameRuntime::UserData();
    EXPECT_FALSE(userData->GetUserId().empty());
    // The id made up offline is remembered, so the next start finds the same player again.
    EXPECT_EQ(PreloaderUtils::GetLastUserId(), userData->GetUserId());
    EXPECT_TRUE(userData->NewUser);
    EXPECT_EQ(userData->GetCoins(), 150);

    // After a reconnect the same player, now with a save, is no longer new.
    userData->ModifyCoins(1, "level");
    // Writes the save directly under the player's name, so that the second run finds a file there.
    ASSERT_TRUE(Service<DataFolder>().WriteAtomically("userData" + userData->GetUserId(),
                                                      BackendSerializer::SerializeRoot(*userData->GetData()), true));
    server->answer = {};
    Run(nullptr);
    // Compares the objects themselves: the second run for the same player keeps the user data in
    // place, so those who hold it stay up to date.
    EXPECT_EQ(ZGameRuntime::UserData(), userData);
    EXPECT_FALSE(userData->NewUser);
    EXPECT_EQ(userData->GetCoins(), 151);
}

// Settings that were damaged, hold the id as a number or cannot be read: the player whose save was written last goes
// on, and nothing kept aside or half written counts as a save.
TEST_F(Login, SettingsThatCannotNameTheLastPlayerGoOnWithTheNewestSave) {
    // Three ways for the settings to fail: text cut off in the middle, an id of the wrong type,
    // and a folder where the file should be, so that it cannot be read as one.
    const std::pair<const char*, std::function<void()>> settingsFiles[] = {
        {"damaged", [] { SaveLocally(std::string(Settings::fileName), "{\"last_user_id\": \"P"); }},
        {"wrong kind", [] { SaveLocally(std::string(Settings::fileName), "{\"last_user_id\": 5}"); }},
        {"unreadable", [] { ASSERT_TRUE(Service<DataFolder>().MakeFolder(std::string(Settings::fileName) + "/x")); }},
    };
    for (const auto& [fault, writeSettings] : settingsFiles) {
        // A new folder for each fault, so saves and settings from the round before cannot decide
        // this one.
        TempFolder temp;
        ASSERT_EQ(DataFolder::OpenAsService(temp.Path()), "");
        // Sets the file times by hand, because files written in quick succession may get equal
        // ones. Older is dated an hour back and Newer a minute later.
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        SaveLocally("userDataOlder", BackendSerializer::SerializeRoot(*Document(5, 3)));
        std::filesystem::last_write_time(temp.Path() / "userDataOlder", past);
        SaveLocally("userDataNewer", BackendSerializer::SerializeRoot(*Document(640, 38)));
        std::filesystem::last_write_time(temp.Path() / "userDataNewer", past + std::chrono::minutes(1));
        // This file and the next keep their current time and are therefore later than both saves.
        // Choosing by time alone would pick one of them, so the search must also go by name.
        SaveLocally("userDataNewer.unreadable", "kept");
        SaveLocally("userDataNewer.4242.tmp", "half");
        writeSettings();
        const LogCapture log;
        // Made only after the faulty file is in place, so that the step does not get values held
        // by an earlier object.
        ProvideService<Settings>(std::make_unique<Settings>());
        server->answer = {};
        Run(nullptr);
        const auto userData = ZGameRuntime::UserData();
        EXPECT_EQ(userData->GetUserId(), "Newer") << fault;
        EXPECT_EQ(userData->GetCoins(), 640) << fault;
        EXPECT_FALSE(userData->NewUser) << fault;
        // The id found by the search is written back to the settings, so the last player is known
        // by name again.
        EXPECT_EQ(Service<Settings>().GetString(PreloaderUtils::PREFS_LAST_USER_ID), "Newer") << fault;
        EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("newest save"))) << fault;
    }
}

// The refusal carries a code and a decoded answer, which Run cannot give, so the command is put
// together here. Session and success signal stay unset: this path must stop before it needs them.
TEST_F(Login, AMustUpdateAnswerHoldsTheStartUpBehindItsPopup) {
    auto outdated = MakeRef<proto::LoginRes>();
    outdated->_resultCode = proto::ResultCode::ClientOutdated;
    server->answer.Reject(GameServerCommunicationException<proto::LoginRes>("outdated", 11506, Answered(outdated)));
    auto command = std::make_shared<LoginCommand>();
    command->loginContext = MakeRef<LoginContext>();
    command->GameServerMediatorService = server;
    command->ShowPopupSignal = MakeRef<ShowLoginPopupSignal>();
    command->ShowPopupSignal->AddListener({Unowned, [this](LoginPopup popup) { popups.push_back(popup.popup); }});
    command->Execute();
    // The command stays retained, so the sequence it belongs to cannot go on past the popup.
    EXPECT_FALSE(command->IsReleased());
    EXPECT_EQ(popups, std::vector<std::string>{"BreakingChanges"});
}

// The country service speaks scrambled text both ways; its first answer has no country, so the game asks again.
TEST_F(Login, AnOfflinePlayerWithoutACountryAsksTheServerUntilItNamesOne) {
    const std::string key = ZHttpClient::PayloadKey();
    // Requests are handled on the server's thread while the test reads the list on its own, so
    // both take this lock.
    std::mutex lock;
    // Declared before the server, like the key and the lock, because the handler refers to all
    // three and locals are destroyed in reverse order.
    std::vector<Json> asked;
    TestServer countries;
    countries.server.Post("/api/country_code", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard guard(lock);
        // Parsing without exceptions turns unreadable text into a discarded value, so nothing is
        // thrown on the server's thread.
        asked.push_back(Json::parse(Cipher::PayloadCipher::Decrypt(request.body, key), nullptr, false));
        // The request is already in the list when the answer is chosen: size 1 gives the empty
        // country, size 2 and above gives "NZ".
        const Json answer = {{"country_code", asked.size() == 1 ? "" : "NZ"}};
        response.set_content(Cipher::PayloadCipher::Encrypt(answer.dump(), key), "application/octet-stream");
    });
    countries.Start();
    // Every server entry points at the local one, so whichever the game picks, the request arrives
    // here. This has to happen before the step runs.
    ApplicationContext::Instance().Servers.fill(countries.Url());
    PreloaderUtils::SaveLastUserId("P5");
    Run(nullptr);
    const auto userData = ZGameRuntime::UserData();
    ASSERT_EQ(userData->GetUserId(), "P5");
    // The game's side advances only with frames, while the sleep gives the server's thread time to
    // answer. The limit of 1200 rounds at 2 ms or more, at least 2.4 seconds in all, ends the wait
    // if no country ever comes.
    for (int frame = 0; frame < 1200 && userData->GetData()->userInfo->country != "NZ"; ++frame) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(userData->GetData()->userInfo->country, "NZ");
    const std::lock_guard guard(lock);
    // Checked before front() is used below, which needs at least one request.
    ASSERT_EQ(asked.size(), 2u) << "asked again after the empty answer, and no more once answered";
    EXPECT_EQ(asked.front().value("uid", ""), "P5");
    // The addresses belong to the shared application context, so they are cleared before the local
    // server goes away.
    ApplicationContext::Instance().Servers.fill("");
}

} // namespace
