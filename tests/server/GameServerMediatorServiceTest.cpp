#include "server/GameServerMediatorService.h"

#include "app/Version.h"
#include "playerdata/LocalDataMgr.h"
#include "schema/protocol/Map.h"
#include "server/ConnectivityService.h"
#include "server/ServerWorld.h"
#include "server/SessionModel.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Mode = GameServerStandIn::Mode;
using LoginError = GameServerCommunicationException<proto::LoginRes>;

// Notes how one promise settled. The starting values mean that nothing has happened yet, so a test
// can tell a pending promise from a settled one. The handlers capture this object's address, so it
// must neither move nor die before the promise settles.
struct Outcome : Object {
    template <class T>
    void Watch(const Promise<Ref<T>>& promise) {
        promise.Then({this, [this](const Ref<T>& answer) { resolved = answer; }});
        // Runs for a failed login. Another kind of failure leaves errorCode at -1 and shows in
        // rejected.
        promise.template Fail<LoginError>({this, [this](const LoginError& error) {
                                               errorCode = error.ErrorCode;
                                               // An error can come without any response, for
                                               // instance when there is no network. Pending then
                                               // stands for "no response", and the null checks keep
                                               // the handler from reading through an empty
                                               // reference.
                                               status = error.Response && error.Response->ServerResponse
                                                            ? error.Response->ServerResponse->ResponseStatus
                                                            : ResponseStatusType::Pending;
                                           }});
        // Takes whatever exception the promise failed with, in addition to the typed handler
        // above: a failed login sets both rejected and errorCode.
        promise.FailWith({this, [this](std::exception_ptr) { rejected = true; }});
    }
    Ref<Message> resolved;
    bool rejected = false;
    // Differs from 0, which is a real result: the number of a login that failed without a
    // response.
    int errorCode = -1;
    ResponseStatusType status = ResponseStatusType::Pending;
};

class Mediator : public testing::Test {
protected:
    RequestLoginData Device(const std::string& udid = "device-1") {
        RequestLoginData data;
        data.UDID = udid;
        return data;
    }

    // Logs in and waits for the answer.
    std::unique_ptr<Outcome> LogIn(const std::string& udid = "device-1") {
        // Kept on the heap because the handlers hold its address, which stays the same when the
        // pointer is returned.
        auto outcome = std::make_unique<Outcome>();
        const auto promise = world.Mediator().RequestLogin(Device(udid));
        outcome->Watch(promise);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns
        // one. A login that does not settle is reported here and the test goes on.
        EXPECT_TRUE(world.Await([&] { return !promise.IsPending(); }));
        return outcome;
    }

    static std::vector<Ref<proto::SaveUserDataReq::Data>> Section(int order, std::string bytes) {
        auto data = MakeRef<proto::SaveUserDataReq::Data>();
        data->order = order;
        data->data = std::move(bytes);
        return {data};
    }

    Tobrin::DataStore::LocalPlayerMsgDataStore& Offline() {
        return Tobrin::DataStore::LocalDataMgr::Instance().localMsgDataStore;
    }

    size_t QueuedOffline() { return GameServerMediatorService::GetSendMsgList().size(); }

    ServerWorld world;
};

TEST_F(Mediator, HoldsSessionRequestsUntilALoginGivesATokenAndThenSendsItWithThem) {
    Outcome early;
    // There is no token yet. The save is neither queued nor rejected, and its promise just stays
    // pending.
    early.Watch(world.Mediator().RequestSaveUserData(Section(1, "a")));
    RunFrames(5);
    EXPECT_FALSE(world.Mediator().HasRequestsInQueue());

    const auto login = LogIn();
    ASSERT_TRUE(login->resolved);
    EXPECT_EQ(login->resolved->Info().name, "LoginRes");

    Outcome save;
    const auto promise = world.Mediator().RequestSaveUserData(Section(3, "energy"));
    save.Watch(promise);
    EXPECT_TRUE(world.Mediator().HasRequestsInQueue());
    ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    EXPECT_FALSE(world.Mediator().HasRequestsInQueue());
    EXPECT_TRUE(save.resolved);
    // The login does not revive the earlier save: its promise is still open, and the server sees
    // one save, not two.
    EXPECT_FALSE(early.resolved || early.rejected);

    const auto saves = world.server.RequestsOf(proto::MessageType::SAVE_USER_DATA);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].userId, "p1");
    EXPECT_EQ(saves[0].sessionToken, world.server.FindPlayer("p1")->sessionToken);
    EXPECT_THAT(saves[0].sections, ElementsAre(3));
    EXPECT_EQ(world.server.FindPlayer("p1")->sections.at(3), "energy");
}

// A server that refuses every save with an expired session is asked again only as often as the game may reconnect;
// after that the saves stay on this device until a login is taken again.
TEST_F(Mediator, KeepsSavesOnTheDeviceOnceExpiredSessionsHaveAskedForEveryReconnect) {
    ASSERT_TRUE(LogIn()->resolved);
    world.server.Misbehave({.mode = Mode::ResultCode,
                            .resultCode = proto::ResultCode::SessionExpired,
                            .onlyType = proto::MessageType::SAVE_USER_DATA});
    // One more than the limit. With a limit of 3, the first three refusals would each ask for a
    // reconnect and the fourth would ask for none, which is what stops further saves from being
    // sent.
    constexpr int refusals = ResponseHandlingService::MAX_RECONNECTS_IN_A_ROW + 1;
    for (int i = 0; i < refusals; ++i) {
        const auto promise = world.Mediator().RequestSaveUserData(Section(1, "a"));
        ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    }
    EXPECT_EQ(world.reconnects, ResponseHandlingService::MAX_RECONNECTS_IN_A_ROW);
    // This save gets no further than the mediator: nothing is queued, and the server's count stays
    // at the number of refusals.
    world.Mediator().RequestSaveUserData(Section(1, "a"));
    RunFrames(5);
    EXPECT_FALSE(world.Mediator().HasRequestsInQueue());
    EXPECT_EQ(world.server.RequestsOf(proto::MessageType::SAVE_USER_DATA).size(), size_t(refusals));

    world.server.Behave();
    // The login is what lets saves out again. A server that behaves is not enough, since no save
    // would reach it.
    ASSERT_TRUE(LogIn()->resolved);
    const auto promise = world.Mediator().RequestSaveUserData(Section(1, "a"));
    ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    EXPECT_EQ(world.server.RequestsOf(proto::MessageType::SAVE_USER_DATA).size(), size_t(refusals + 1));
}

TEST_F(Mediator, PostsProtocolBuffersToTheCommandPathOfEachMessageType) {
    LogIn();
    world.Mediator().RequestSaveUserData(Section(1, "a"));
    // Waits for the server's count instead of a promise, as the test looks at what was sent and
    // not at the answers.
    ASSERT_TRUE(world.Await([&] { return world.server.Requests().size() == 2; }));
    const auto seen = world.server.Requests();
    EXPECT_EQ(seen[0].path, "/command/LOGIN_MSG/");
    EXPECT_EQ(seen[0].contentType, "application/x-protobuf");
    // The user id is unknown before the login, so uid has no value here. After the login the same
    // field carries p1.
    EXPECT_THAT(seen[0].query, HasSubstr("endPoint=1;uid;v=" + GameVersion() + ";"));
    EXPECT_EQ(seen[1].path, "/command/SAVE_USER_DATA/");
    EXPECT_THAT(seen[1].query, HasSubstr("endPoint=2;uid=p1;"));
    EXPECT_THAT(seen[1].query, testing::Not(HasSubstr("v=")));
}

// What each kind of bad answer to a login gives: the error number, and the popup or the restart it asks for.
TEST_F(Mediator, RefusesBadLoginAnswersWithTheirErrorNumbers) {
    struct Case {
        GameServerStandIn::Misbehaviour misbehaviour;
        // Login numbers start with 11 and end in three digits that follow the result code, such as
        // 505 for ServerOutdated. An answer that gave no usable code ends in 000.
        int errorCode;
        // Tells how the transport went, not whether the login was accepted: a refusal that arrives
        // and decodes properly is still Ok.
        ResponseStatusType status;
        std::vector<PopupType> popups;
        int reconnects;
    };
    const Case cases[] = {
        {{.mode = Mode::ResultCode, .resultCode = proto::ResultCode::ServerOutdated},
         11505,
         ResponseStatusType::Ok,
         {},
         0},
        {{.mode = Mode::ResultCode, .resultCode = proto::ResultCode::ClientOutdated},
         11506,
         ResponseStatusType::Ok,
         {},
         0},
        {{.mode = Mode::ResultCode, .resultCode = proto::ResultCode::MaintenanceMode},
         11603,
         ResponseStatusType::Ok,
         {PopupType::MaintenanceMode},
         0},
        {{.mode = Mode::ResultCode, .resultCode = proto::ResultCode::SessionExpired},
         11502,
         ResponseStatusType::Ok,
         {},
         1},
        {{.mode = Mode::HttpError}, 11000, ResponseStatusType::Fail, {}, 0},
        {{.mode = Mode::Garbage}, 11000, ResponseStatusType::Fail, {}, 0},
        {{.mode = Mode::Cut}, 11000, ResponseStatusType::Fail, {}, 0},
        {{.mode = Mode::Huge}, 11000, ResponseStatusType::Fail, {}, 0},
        {{.mode = Mode::WrongType}, 11000, ResponseStatusType::Fail, {}, 0},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.errorCode);
        // Both counters add up over the life of the world, so each case has to start from nothing.
        world.popups.clear();
        world.reconnects = 0;
        world.server.Misbehave(given.misbehaviour);
        const auto outcome = LogIn();
        EXPECT_FALSE(outcome->resolved);
        EXPECT_EQ(outcome->errorCode, given.errorCode);
        EXPECT_EQ(outcome->status, given.status);
        EXPECT_EQ(world.PopupTypes(), given.popups);
        EXPECT_EQ(world.reconnects, given.reconnects);
    }
}

TEST_F(Mediator, ASilentServerTimesTheLoginOutAfterTwentySeconds) {
    world.server.Misbehave({.mode = Mode::Silence});
    Outcome outcome;
    const auto promise = world.Mediator().RequestLogin(Device());
    outcome.Watch(promise);
    RunSeconds(19);
    EXPECT_TRUE(promise.IsPending());
    // 19 and 1.5 make 20.5 seconds, so the two checks bracket the limit: still pending before it,
    // settled after it.
    RunSeconds(1.5);
    ASSERT_FALSE(promise.IsPending());
    EXPECT_EQ(outcome.status, ResponseStatusType::Timeout);
    // A timed-out answer still decodes to an empty message, so its number ends in 000.
    EXPECT_EQ(outcome.errorCode, 11000);
    EXPECT_TRUE(world.popups.empty());
}

TEST_F(Mediator, ARefusedConnectionFailsTheLogin) {
    // With nobody listening the connection is refused, which counts as Fail and not as Timeout,
    // although the error number is the same as for a silent server.
    world.server.Stop();
    const auto outcome = LogIn();
    EXPECT_EQ(outcome->status, ResponseStatusType::Fail);
    EXPECT_EQ(outcome->errorCode, 11000);
}

TEST_F(Mediator, WithoutNetworkAnswersAtOnceWithNoResponseAndMayShowTheNoConnectionPopup) {
    Tobrin::NetworkStatusManager::Instance().reachableStatus =
        Tobrin::NetworkStatusManager::ReachableStatus::ForceFalse;
    Outcome quiet;
    // The promise has already failed when Watch sees it. Handlers added late still run at once, so
    // the results can be read without running a frame.
    quiet.Watch(world.Mediator().RequestLogin(Device()));
    EXPECT_EQ(quiet.errorCode, 0);
    EXPECT_EQ(quiet.status, ResponseStatusType::Pending);
    EXPECT_TRUE(world.popups.empty());

    // With this set, a request made without network brings up the popup. The login above was made
    // before it was set and stayed quiet.
    ApplicationContext::Instance().CheckConnectivity = true;
    Outcome shown;
    shown.Watch(world.Mediator().CheckPurchaseResult(proto::PurchaseCallBackReq()));
    EXPECT_TRUE(shown.rejected);
    EXPECT_EQ(world.PopupTypes(), std::vector{PopupType::NoConnection});
    EXPECT_FALSE(world.Mediator().HasRequestsInQueue());
    // Gives a request that was queued by mistake the chance to go out before the server's list is
    // checked.
    RunFrames(3);
    EXPECT_TRUE(world.server.Requests().empty());
}

TEST_F(Mediator, WithoutAServerAddressTheLoginFailsQuietlyWithoutSendingOrAskingToConnect) {
    const LogCapture log;
    // A copy, because the addresses belong to the application context that other tests use too.
    // They are put back right after the request, before any check.
    const auto servers = ApplicationContext::Instance().Servers;
    ApplicationContext::Instance().Servers.fill("");
    // Switched on so that the missing popup is due to the missing address and not to a disabled
    // check.
    ApplicationContext::Instance().CheckConnectivity = true;
    Outcome outcome;
    outcome.Watch(world.Mediator().RequestLogin(Device()));
    ApplicationContext::Instance().Servers = servers;
    ApplicationContext::Instance().CheckConnectivity = false;
    EXPECT_TRUE(outcome.rejected);
    EXPECT_EQ(outcome.errorCode, 0);
    EXPECT_TRUE(world.popups.empty());
    EXPECT_FALSE(world.Mediator().HasRequestsInQueue());
    RunFrames(3);
    EXPECT_TRUE(world.server.Requests().empty());
    EXPECT_THAT(log.lines, testing::Not(testing::Contains(HasSubstr("Missing a response"))));
}

TEST_F(Mediator, WithoutACommunicatorShowsSomethingWrongAndNeverSettles) {
    world.Mediator().SetCommunicator(GameCommunicationType::Main, nullptr, {});
    Outcome outcome;
    const auto promise = world.Mediator().RequestLogin(Device());
    outcome.Watch(promise);
    ASSERT_EQ(world.popups.size(), 1u);
    EXPECT_EQ(world.popups[0].type, PopupType::SomethingWrong);
    // The same number that GetClientErrorCode gives for CommunicatorHasReturnedNull with code 0.
    // The cast throws if the context holds anything but an int.
    EXPECT_EQ(std::any_cast<int>(world.popups[0].context), 2109000);
    RunFrames(3);
    // Neither handler runs in this case, so code that waits for this promise would wait without
    // end.
    EXPECT_TRUE(promise.IsPending());
}

TEST_F(Mediator, ClearsOnlyTheOfflineMessagesThatAnAcceptedAnswerCarried) {
    auto& manager = Tobrin::DataStore::LocalDataMgr::Instance();
    manager.OnPreLogin("p1");
    Offline().SetPlayerMsgData(1, proto::MessageType::SAVE_USER_DATA, std::string("first"));
    Offline().SetPlayerMsgData(2, proto::MessageType::SAVE_USER_DATA, std::string("second"));

    Outcome outcome;
    const auto promise = world.Mediator().RequestLogin(Device());
    outcome.Watch(promise);
    // Queued while the login is under way: not part of it, so it must survive its answer.
    Offline().SetPlayerMsgData(3, proto::MessageType::SAVE_USER_DATA, std::string("third"));
    ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    EXPECT_EQ(world.server.Requests().at(0).offlineMessages, 2u);
    const auto left = GameServerMediatorService::GetSendMsgList();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->data, "third");

    // The store on disk agrees.
    Offline().localPlayerMsgList.clear();
    Offline().LoadDataBin();
    ASSERT_EQ(QueuedOffline(), 1u);
    EXPECT_EQ(GameServerMediatorService::GetSendMsgList()[0]->data, "third");

    // A sync failure of the server also takes them, and the save still resolves.
    world.server.Misbehave({.mode = Mode::ResultCode,
                            .resultCode = proto::ResultCode::OfflineMessageSyncFail,
                            .onlyType = proto::MessageType::SAVE_USER_DATA});
    Outcome save;
    // "third" is still queued when this save is made, and it is gone once the answer is in.
    const auto saved = world.Mediator().RequestSaveUserData(Section(1, "b"));
    save.Watch(saved);
    ASSERT_TRUE(world.Await([&] { return !saved.IsPending(); }));
    EXPECT_TRUE(save.resolved);
    EXPECT_EQ(QueuedOffline(), 0u);
}

TEST_F(Mediator, KeepsOfflineMessagesWhenTheAnswerIsRefused) {
    Tobrin::DataStore::LocalDataMgr::Instance().OnPreLogin("p1");
    Offline().SetPlayerMsgData(1, proto::MessageType::SAVE_USER_DATA, std::string("kept"));
    // Refuses the login with a code other than OfflineMessageSyncFail, so the server has not taken
    // the queued message and it must stay for a later try.
    world.server.Misbehave({.mode = Mode::ResultCode, .resultCode = proto::ResultCode::UnknownError});
    LogIn();
    EXPECT_EQ(QueuedOffline(), 1u);
}

TEST_F(Mediator, AnswersAPurchaseCheckWhateverCameBack) {
    LogIn();
    // Set after the login, which would otherwise fail on the same garbage.
    world.server.Misbehave({.mode = Mode::Garbage});
    Outcome outcome;
    const auto promise = world.Mediator().CheckPurchaseResult(proto::PurchaseCallBackReq());
    outcome.Watch(promise);
    ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    ASSERT_TRUE(outcome.resolved);
    // An answer that cannot be decoded is replaced by an empty message, so the caller gets None as
    // the code and not a rejection.
    EXPECT_EQ(outcome.resolved.As<proto::PurchaseCallBackRes>()->_resultCode, proto::ResultCode::None);
}

TEST_F(Mediator, FailsStageRequestsWhileBuildingThem) {
    LogIn();
    // The exception comes out of the call itself. No promise is returned, so a caller cannot
    // handle this with a failure handler.
    EXPECT_THROW(world.Mediator().RequestStageStart(3, {1, 2}), Backend::MissingKeyError);
    EXPECT_THROW(world.Mediator().RequestStageEnd(12, 900, 3, 5), Backend::MissingKeyError);
}

TEST_F(Mediator, DispatchesEveryAnswerToTheBaseHandlersOnly) {
    struct Seen : Object {
        void Take(const Ref<proto::BaseServerResponse>& response) {
            // -1 marks a handler called with a null answer, which no real code in this test could
            // be mistaken for.
            codes.push_back(response ? int(response->_resultCode) : -1);
        }
        std::vector<int> codes;
    } seen;
    const auto dispatcher = world.binder.Get<GameServerResponseDispatcher>();
    dispatcher->Add<proto::LoginRes>({&seen, &Seen::Take});
    // A handler for one message type is kept apart from the default handlers.
    EXPECT_TRUE(dispatcher->DefaultHandlers.empty());
    dispatcher->Add<proto::BaseServerResponse>({&seen, &Seen::Take});
    LogIn();
    // A single entry, although two handlers were added: the one for LoginRes was not called, and
    // the base handler got the code 200 of the accepted login.
    EXPECT_THAT(seen.codes, ElementsAre(200));
}

TEST_F(Mediator, WritesNoTokenOrIdIntoTheLog) {
    // Starts before the login, so that the lines written while the token is handed out are
    // captured too.
    const LogCapture log;
    LogIn();
    world.server.Misbehave({.mode = Mode::ResultCode, .resultCode = proto::ResultCode::UnknownError});
    const auto promise = world.Mediator().RequestSaveUserData(Section(1, "a"));
    ASSERT_TRUE(world.Await([&] { return !promise.IsPending(); }));
    const std::string token = world.server.FindPlayer("p1")->sessionToken;
    // Must hold before the loop means anything: with no captured lines the loop would pass without
    // checking a thing.
    ASSERT_THAT(log.lines,
                testing::Contains(HasSubstr("Server disputed: endpoint: SAVE_USER_DATA status: UnknownError")));
    for (const std::string& line : log.lines) {
        EXPECT_THAT(line, testing::Not(HasSubstr(token)));
        EXPECT_THAT(line, testing::Not(HasSubstr("device-1")));
    }
}

} // namespace
