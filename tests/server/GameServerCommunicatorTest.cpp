/*
 * Sends requests through the typed and the virtual communicator and checks the address that goes
 * out and the answer that comes back. The fixture runs a local HTTP server whose handler notes
 * what it was asked under a lock, since it runs on the server's thread. Answers reach a collector
 * by callback while Await runs frames, so a test sends, awaits and then reads the collector. A
 * request refused on the spot needs no Await.
 */
#include "server/GameServerCommunicator.h"

#include "schema/protocol/Messages.h"
#include "server/VirtualServer.h"
#include "support/Frames.h"
#include "support/TestServer.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Callbacks are given this object's address, so a collector has to stay alive until its answers
// are in.
struct Answers : Object {
    void Take(const Response<Message>& response) { responses.push_back(response); }
    std::vector<Response<Message>> responses;
};

class Communicator : public testing::Test {
protected:
    Communicator() {
        server.server.Post(R"(/command/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard guard(lock);
            // One entry per request: path?endPoint|uid|v. The values are already decoded, and the
            // last field tells whether v was present at all, not what it held.
            paths.push_back(request.path + "?" + request.get_param_value("endPoint") + "|" +
                            request.get_param_value("uid") + "|" + (request.has_param("v") ? "v" : "-"));
            // Zero bytes are a valid protocol buffer with no field set, so this counts as a proper
            // answer.
            response.set_content("", "application/x-protobuf");
        });
        server.Start();
    }

    // Gives up after 500 rounds of 5 ms sleep, about 2.5 seconds plus the frames, without
    // reporting it. Callers must check the count before they index the responses.
    void Await(size_t count) {
        for (int i = 0; i < 500 && answers.responses.size() < count; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    ResponseCallback Callback() { return {&answers, &Answers::Take}; }

    TestServer server;
    std::mutex lock;
    std::vector<std::string> paths;
    Answers answers;
};

TEST_F(Communicator, DecodesAnEmptyBodyAsAnEmptyMessage) {
    const auto communicator = MakeRef<TypedGameServerCommunicator>(server.Url("/command"));
    auto request = MakeRef<proto::SaveUserDataReq>();
    // Unescaped, this id would break the query: the & would end uid after "p 7" and start a
    // parameter x.
    request->_userId = "p 7&x=1";
    communicator->SendRequest(proto::MessageType::SAVE_USER_DATA, request, proto::SaveUserDataRes::Schema(),
                              Callback());
    Await(1);
    ASSERT_EQ(answers.responses.size(), 1u);
    const Response<Message>& answer = answers.responses[0];
    EXPECT_EQ(answer.ServerResponse->ResponseStatus, ResponseStatusType::Ok);
    ASSERT_TRUE(answer.ResponseData);
    EXPECT_EQ(answer.ResponseData.As<proto::SaveUserDataRes>()->_resultCode, proto::ResultCode::None);
    // An id from elsewhere stays one query value.
    EXPECT_EQ(paths.at(0), "/command/SAVE_USER_DATA/?2|p 7&x=1|-");
}

TEST_F(Communicator, FailsAtOnceAfterReset) {
    const auto communicator = MakeRef<TypedGameServerCommunicator>(server.Url("/command"));
    communicator->Reset();
    communicator->SendRequest(proto::MessageType::LOGIN_MSG, MakeRef<proto::LoginReq>(), proto::LoginRes::Schema(),
                              Callback());
    // No frame has run since the send, so the callback was called from inside SendRequest.
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].ServerResponse->ResponseStatus, ResponseStatusType::Fail);
    EXPECT_THAT(answers.responses[0].ServerResponse->ErrorMessage,
                StartsWith("Unable to send request LoginReq to end point LOGIN_MSG"));
}

// The configured server's redirect to another address is a failed request: the login goes nowhere else.
TEST_F(Communicator, TakesARedirectAsAFailedRequest) {
    TestServer redirecting;
    redirecting.server.Post(R"(/command/.*)", [this](const httplib::Request& request, httplib::Response& response) {
        // A 307 keeps the method and the body, so a client that followed it would post the login
        // to the fixture's server, and paths would show it.
        response.status = 307;
        response.set_header("Location", server.Url(request.path));
    });
    redirecting.Start();
    const auto communicator = MakeRef<TypedGameServerCommunicator>(redirecting.Url("/command"));
    communicator->SendRequest(proto::MessageType::LOGIN_MSG, MakeRef<proto::LoginReq>(), proto::LoginRes::Schema(),
                              Callback());
    Await(1);
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].ServerResponse->ResponseStatus, ResponseStatusType::Fail);
    EXPECT_THAT(answers.responses[0].ServerResponse->ErrorMessage, HasSubstr("not followed"));
    const std::lock_guard guard(lock);
    EXPECT_TRUE(paths.empty());
}

TEST_F(Communicator, BuildsAddressesWithTheVersionOnlyForALogin) {
    const auto communicator = MakeRef<TypedGameServerCommunicator>("http://host/command");
    proto::LoginReq login;
    login._userId = "p1";
    const std::string url = communicator->BuildUrl(proto::MessageType::LOGIN_MSG, &login, "http://host/command", {});
    EXPECT_THAT(url, StartsWith("http://host/command/LOGIN_MSG/?endPoint=1&uid=p1&v=&"));
    proto::RemoveBindingReq other;
    // Path parts go between the type and the query, and an empty one is dropped: {"a", ""} gives
    // /a/, not /a//. Without a user id, uid stays in the query with no value.
    const std::string plain =
        communicator->BuildUrl(proto::MessageType::REMOVE_BINDING, &other, "http://host/command", {"a", ""});
    EXPECT_THAT(plain, StartsWith("http://host/command/REMOVE_BINDING/a/?endPoint=7&uid=&"));
    EXPECT_THAT(plain, testing::Not(HasSubstr("v=")));
}

TEST_F(Communicator, LeavesTheSessionTokenOutOfAnAnswersText) {
    auto record = MakeRef<ServerResponse>();
    record->ResponseStatus = ResponseStatusType::Ok;
    record->ResponseData = "bytes";
    auto login = MakeRef<proto::LoginRes>();
    login->sessionToken = "very-secret";
    login->userId = "p1";
    const std::string text = Response<Message>(record, login).ToString();
    // The raw data appears as its length, here the 5 characters of "bytes", not as its content.
    EXPECT_THAT(text, StartsWith("\n[Response]\n\n[ServerResponse]\nResponseStatus: Ok\nResponseData: 5 bytes"));
    EXPECT_THAT(text, HasSubstr("\"userId\":\"p1\""));
    EXPECT_THAT(text, testing::Not(HasSubstr("very-secret")));
}

TEST_F(Communicator, SendsOnlyStageRequestsToTheInProcessServer) {
    const auto communicator = MakeRef<VirtualGameServerCommunicator>(server.Url("/command"));
    communicator->DefaultRequestParameters(RequestParameters{.TimeoutSecs = 2, .MaxRetries = 1});
    // Each request answers its own listener: the save's answer comes over a real socket and may arrive
    // before or after the stage request's virtual time-out.
    Answers stage;
    communicator->SendRequest(proto::MessageType::STAGE_END, MakeRef<proto::StageEndReq>(),
                              proto::StageEndRes::Schema(), {&stage, &Answers::Take});
    communicator->SendRequest(proto::MessageType::SAVE_USER_DATA, MakeRef<proto::SaveUserDataReq>(),
                              proto::SaveUserDataRes::Schema(), Callback());
    // Just past the 2 second time-out set above, so the stage request must have its answer by now.
    RunSeconds(2.1);
    ASSERT_EQ(stage.responses.size(), 1u);
    // Nothing in the game answers stage requests, so they time out.
    EXPECT_EQ(stage.responses[0].ServerResponse->ResponseStatus, ResponseStatusType::Timeout);
    Await(1);
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.responses[0].ServerResponse->ResponseStatus, ResponseStatusType::Ok);
    // Checked again after the real wait: a second answer to the stage request would show here.
    EXPECT_EQ(stage.responses.size(), 1u);
    const std::lock_guard guard(lock);
    // Two requests were sent and one reached the HTTP server, so the stage request did not go over
    // the network.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_THAT(paths[0], StartsWith("/command/SAVE_USER_DATA/"));
}

} // namespace
