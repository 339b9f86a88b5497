/*
 * Checks how ResponseHandlingService judges an answer and which error numbers go with it, without
 * any network. The fixture joins the service to a stub connectivity service and to two signals,
 * and its listeners note each popup, its number and each reconnect. A test builds an answer with
 * Answer, passes it to ValidateResponse, and then looks at both the returned verdict and these
 * notes, because the two are decided separately. The last test calls the number functions
 * directly.
 */
#include "server/ResponseHandlingService.h"
#include "app/login/ReconnectCommands.h"
#include "ui/popup/PopupView.h"

#include "core/logs/ZLogManager.h"
#include "schema/protocol/Messages.h"
#include "support/LogCapture.h"
#include "support/ServerStubs.h"
#include "ui/popup/ShowPopupData.h"

#include <algorithm>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Counts the reports of a working connection, which have no other visible effect in these tests.
struct Connectivity : StubConnectivityService {
    void SuccessfulConnectionResponse() override { ++successes; }
    int successes = 0;
};

class Validation : public testing::Test, public Object {
protected:
    Validation() {
        ZLogManager::Init(LogLevel::Error);
        // The members are declared further down but are built before this body runs, so the
        // references are already set. The service must get the same objects that the listeners are
        // added to below, or the notes would stay empty.
        service.ConnectivityService = connectivity;
        service.ShowPopupSignal_ = popups;
        service.ReconnectSignal_ = reconnect;
        popups->AddListener({this, [this](const Ref<ShowPopupData>& request) {
                                 shown.push_back(request->popupType);
                                 // Throws if a popup is requested with anything but an int as its
                                 // context.
                                 numbers.push_back(std::any_cast<int>(request->Context));
                             }});
        reconnect->AddListener({this, [this] { ++reconnects; }});
    }

    static Response<Message> Answer(ResponseStatusType status, proto::ResultCode code) {
        auto record = MakeRef<ServerResponse>();
        record->ResponseStatus = status;
        record->ErrorMessage = status == ResponseStatusType::Ok ? "" : "transport said no";
        auto message = MakeRef<proto::SaveUserDataRes>();
        message->_resultCode = code;
        // The braces show that server text is logged as it stands and not read as a format
        // pattern.
        message->_msg = "server text {with braces}";
        Response<Message> response(record, message);
        // 18 bytes long. The log test looks for that number and for the absence of the text.
        response.SerializedRequest = "secret-token-bytes";
        return response;
    }

    ResponseHandlingService service;
    Ref<Connectivity> connectivity = MakeRef<Connectivity>();
    Ref<ShowPopupSignal> popups = MakeRef<ShowPopupSignal>();
    Ref<ReconnectSignal> reconnect = MakeRef<ReconnectSignal>();
    std::vector<PopupType> shown;
    std::vector<int> numbers;
    int reconnects = 0;
};

using Status = ResponseStatusType;
using Code = proto::ResultCode;
using Level = ResponseValidationType;
using Recovery = FailedResponseRecoveryType;

TEST_F(Validation, DecidesEachAnswerAndItsPopupByLevelAndRecoveryKind) {
    // valid is the verdict given back to the caller; popups and reconnects are side effects. An
    // answer can be valid and still ask for a reconnect.
    struct Case {
        Status status;
        Code code;
        Level level;
        Recovery recovery;
        bool valid;
        std::vector<PopupType> popups;
        int reconnects;
    };
    // Level All also judges the result code, CommunicationOnly asks just for status Ok, and None
    // accepts even a time-out. An expired session asks for a reconnect at both levels tried, but
    // maintenance shows its popup at All alone. A failed transport shows a popup when a recovery
    // kind is given: ConnectionTimeOut for Timeout, SomethingWrong for Fail.
    const Case cases[] = {
        {Status::Ok, Code::OK, Level::All, Recovery::None, true, {}, 0},
        {Status::Ok, Code::SessionExpired, Level::All, Recovery::None, false, {}, 1},
        {Status::Ok, Code::SessionExpired, Level::CommunicationOnly, Recovery::FullStateOrReconnect, true, {}, 1},
        {Status::Ok, Code::MaintenanceMode, Level::All, Recovery::None, false, {PopupType::MaintenanceMode}, 0},
        {Status::Ok, Code::MaintenanceMode, Level::CommunicationOnly, Recovery::FullStateOrReconnect, true, {}, 0},
        {Status::Ok, Code::UnknownError, Level::All, Recovery::None, false, {}, 0},
        {Status::Ok, Code::None, Level::CommunicationOnly, Recovery::None, true, {}, 0},
        {Status::Timeout, Code::None, Level::All, Recovery::None, false, {}, 0},
        {Status::Timeout,
         Code::None,
         Level::CommunicationOnly,
         Recovery::FullStateOrReconnect,
         false,
         {PopupType::ConnectionTimeOut},
         0},
        {Status::Fail,
         Code::None,
         Level::CommunicationOnly,
         Recovery::FullStateOrReconnect,
         false,
         {PopupType::SomethingWrong},
         0},
        {Status::Fail,
         Code::None,
         Level::CommunicationOnly,
         Recovery::Reconnect,
         false,
         {PopupType::SomethingWrong},
         0},
        {Status::Fail, Code::None, Level::CommunicationOnly, Recovery::None, false, {}, 0},
        {Status::Timeout, Code::None, Level::None, Recovery::FullStateOrReconnect, true, {}, 0},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(EnumName(given.status) + " " + ProtoName(given.code) + " " + EnumName(given.level) + " " +
                     EnumName(given.recovery));
        // The notes of the previous case would otherwise count for this one. The error numbers are
        // not cleared, as this test does not read them.
        shown.clear();
        reconnects = 0;
        const Response<Message> response = Answer(given.status, given.code);
        EXPECT_EQ(
            service.ValidateResponse(&response, proto::MessageType::FURNITURE_DECORATE, given.level, given.recovery),
            given.valid);
        EXPECT_EQ(shown, given.popups);
        EXPECT_EQ(reconnects, given.reconnects);
    }
}

// A server that answers every save with an expired session sends the game back to sign in a few times, then lets it
// play on offline and says so once; a save that is taken starts the count again.
TEST_F(Validation, BoundsTheReconnectsThatExpiredSessionsAskForInARow) {
    const LogCapture log;
    const Response<Message> expired = Answer(Status::Ok, Code::SessionExpired);
    const Response<Message> taken = Answer(Status::Ok, Code::OK);
    const auto answer = [&](const Response<Message>& response, proto::MessageType endpoint) {
        return service.ValidateResponse(&response, endpoint, Level::CommunicationOnly, Recovery::None);
    };
    for (int i = 0; i < 20; ++i) {
        // Each reconnect signs in afresh, which the server takes, and the first save is refused again.
        answer(taken, proto::MessageType::LOGIN_MSG);
        // Still valid, since the level is CommunicationOnly: the caller goes on while the
        // reconnect is asked for on the side.
        EXPECT_TRUE(answer(expired, proto::MessageType::SAVE_USER_DATA));
    }
    // Twenty refusals stop at the limit even though a login was taken before each one, so a taken
    // login does not restart the count.
    EXPECT_EQ(reconnects, ResponseHandlingService::MAX_RECONNECTS_IN_A_ROW);
    // Asked of the class and not of the fixture's service, so the state is shared and not tied to
    // one object.
    EXPECT_TRUE(ResponseHandlingService::IsPlayingOffline());
    // A taken login ends offline play and the next refused save starts it again, round after
    // round, yet the line is written once.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("plays on offline") != std::string::npos; }),
              1);

    answer(taken, proto::MessageType::LOGIN_MSG);
    EXPECT_FALSE(ResponseHandlingService::IsPlayingOffline());
    // This is the step that restarts the count. Without it the next refusal would still be over
    // the limit and would ask for no reconnect.
    answer(taken, proto::MessageType::SAVE_USER_DATA);
    answer(expired, proto::MessageType::SAVE_USER_DATA);
    EXPECT_EQ(reconnects, ResponseHandlingService::MAX_RECONNECTS_IN_A_ROW + 1);
    EXPECT_FALSE(ResponseHandlingService::IsPlayingOffline());
}

TEST_F(Validation, GivesThePopupTheServerErrorNumber) {
    const Response<Message> maintenance = Answer(Status::Ok, Code::MaintenanceMode);
    service.ValidateResponse(&maintenance, proto::MessageType::LOGIN_MSG, Level::All, Recovery::None);
    const Response<Message> timedOut = Answer(Status::Timeout, Code::None);
    service.ValidateResponse(&timedOut, proto::MessageType::FURNITURE_DECORATE, Level::CommunicationOnly,
                             Recovery::FullStateOrReconnect);
    // 11603 is a login met by maintenance. 16000 is FURNITURE_DECORATE timing out: its message
    // decoded to None, so the number ends in 000.
    EXPECT_EQ(numbers, (std::vector{11603, 16000}));
}

TEST_F(Validation, CountsEveryAnswerButATimeOutAsAConnection) {
    // Starts above zero so that a reset can be told from a count that was left alone.
    connectivity->ConnectionRetryCount(4);
    const Response<Message> timedOut = Answer(Status::Timeout, Code::None);
    service.ValidateResponse(&timedOut, proto::MessageType::LOGIN_MSG, Level::All, Recovery::None);
    EXPECT_EQ(connectivity->successes, 0);
    EXPECT_EQ(connectivity->ConnectionRetryCount(), 4);

    const Response<Message> failed = Answer(Status::Fail, Code::None);
    service.ValidateResponse(&failed, proto::MessageType::LOGIN_MSG, Level::All, Recovery::None);
    // A missing response is accepted as input and counts as a connection too, which makes two
    // together with the failed one.
    service.ValidateResponse(nullptr, proto::MessageType::LOGIN_MSG, Level::All, Recovery::None);
    EXPECT_EQ(connectivity->successes, 2);
    EXPECT_EQ(connectivity->ConnectionRetryCount(), 0);
}

TEST_F(Validation, LogsADisputeWithTheRequestSizeNotItsBytes) {
    const LogCapture log;
    const Response<Message> empty = Answer(Status::Ok, Code::None);
    // The verdict is true because the transport was Ok, but the code is None and not OK, so the
    // dispute is logged all the same.
    EXPECT_TRUE(
        service.ValidateResponse(&empty, proto::MessageType::SAVE_USER_DATA, Level::CommunicationOnly, Recovery::None));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("Server disputed: endpoint: SAVE_USER_DATA status: None request: 18 bytes "
                                         "retries: 0 time: 0 message: server text {with braces}"));
    EXPECT_THAT(log.errors[0], testing::Not(HasSubstr("secret-token")));
}

TEST(ErrorNumbers, JoinPrefixKindAndThreeDigitCode) {
    auto record = MakeRef<ServerResponse>();
    record->ResponseStatus = ResponseStatusType::Timeout;
    // Has a transport record but no decoded message. Its number ends in 999, which tells it from
    // an empty message that did decode and ends in 000.
    const Response<Message> undecoded(record, nullptr);
    auto login = MakeRef<proto::LoginRes>();
    login->_resultCode = proto::ResultCode::ServerOutdated;
    const Response<Message> outdated(record, login);

    EXPECT_EQ(ErrorCodeUtils::GetServerResponseErrorCode(proto::MessageType::LOGIN_MSG, &outdated), 11505);
    EXPECT_EQ(ErrorCodeUtils::GetServerResponseErrorCode(proto::MessageType::FURNITURE_DECORATE, &undecoded), 16999);
    // Without a response there is nothing to build a number from, so the result is 0 and not the
    // login's 11 with some ending.
    EXPECT_EQ(ErrorCodeUtils::GetServerResponseErrorCode(proto::MessageType::LOGIN_MSG, nullptr), 0);
    EXPECT_EQ(ErrorCodeUtils::GetClientErrorCode(ClientReportableEventType::CommunicatorHasReturnedNull, 0), 2109000);
    EXPECT_EQ(ErrorCodeUtils::GetStatusCode(ResponseStatusType::Fail), 0);
    // One stray letter refuses the whole text; the leading 12 is not used.
    EXPECT_EQ(ErrorCodeUtils::ParseErrorIntFromString("12a"), 0);
    // Eleven digits are more than a 32-bit int can hold, whose largest value is 2147483647. The
    // result is 0, not a wrapped number or an exception.
    EXPECT_EQ(ErrorCodeUtils::ParseErrorIntFromString("99999999999"), 0);
}

} // namespace
