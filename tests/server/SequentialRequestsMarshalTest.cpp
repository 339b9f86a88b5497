/*
 * Drives a SequentialRequestsMarshal without any network: HandRequest hands out HandBus objects, a
 * test sets their done, data and error fields, and the frames that run afterwards let the queue
 * notice the change. The fixture's Finished object collects what the callbacks receive, so most
 * checks compare its lists. Order matters within a test: a request has no bus until its transfer
 * has been started, so Bus() may only be used after that point.
 */
#include "server/SequentialRequestsMarshal.h"

#include "core/logs/ZLogManager.h"
#include "platform/base/Time.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A transfer that the test finishes by hand.
struct HandBus : IRequestResponseBus {
    std::string Text() const override { return data; }
    // An error that is set early stays hidden until done is set as well.
    std::string Error() const override { return done ? error : ""; }
    bool IsDone() const override { return done; }
    std::string Data() const override { return data; }
    void Dispose() override { disposed = true; }

    bool done = false;
    bool disposed = false;
    std::string data;
    std::string error;
};

// A request whose transfers are HandBuses, kept so that the test can finish them.
class HandRequest : public GameServerRequest {
public:
    // The address is never contacted, because CreateRequestBus below ignores its arguments. The
    // name is also what the tests read back through SerializedRequest().
    explicit HandRequest(std::string name, RequestParameters parameters = RequestParameters::DefaultParameters())
        : GameServerRequest("http://127.0.0.1:1/" + name, {}, name, &parameters) {}

    // The bus of the latest attempt, so after a retry this is the new transfer. At least one
    // transfer must have started, since back() on an empty vector is undefined.
    HandBus& Bus() { return *buses.back(); }
    // Counts attempts rather than answers: a request that is retried once gives 2.
    int Started() const { return static_cast<int>(buses.size()); }

protected:
    std::unique_ptr<IRequestResponseBus> CreateRequestBus(const std::string&, const std::string&,
                                                          const ServerHeaders&) override {
        auto bus = std::make_unique<HandBus>();
        // The pointer is noted before ownership leaves with the return value. It does not keep the
        // bus alive, so Bus() is usable only while the receiver still holds it.
        buses.push_back(bus.get());
        return bus;
    }

private:
    std::vector<HandBus*> buses;
};

struct Finished : Object {
    // The three lists grow together, so one index describes the same finished request in each of
    // them.
    void Take(IServerRequest& request) {
        names.push_back(request.SerializedRequest());
        statuses.push_back(request.GetResponse()->ResponseStatus);
        left.push_back(request.ExecutionTime());
    }
    std::vector<std::string> names;
    std::vector<ResponseStatusType> statuses;
    std::vector<float> left;
};

class RequestQueue : public testing::Test {
protected:
    RequestCallback Callback() { return {&finished, &Finished::Take}; }

    Ref<SequentialRequestsMarshal> queue = MakeRef<SequentialRequestsMarshal>();
    Finished finished;
};

TEST_F(RequestQueue, RunsOneRequestAtATimeAndStartsEachDeadlineWhenItsTurnComes) {
    const auto first = MakeRef<HandRequest>("first");
    const auto second = MakeRef<HandRequest>("second");
    queue->SendRequest(first, Callback());
    queue->SendRequest(second, Callback());
    // Repeats a request that is already queued. The checks below see it started once before its
    // answer and reported once by the end.
    queue->SendRequest(first, Callback());
    RunFrames();
    ASSERT_EQ(first->Started(), 1);
    EXPECT_EQ(second->Started(), 0);

    // Uses up 15 of the 20 seconds, so about 5 are left when the answer comes, which is what
    // finished.left is checked against.
    RunSeconds(15);
    first->Bus().done = true;
    first->Bus().data = "answer";
    RunFrames();
    EXPECT_THAT(finished.names, ElementsAre("first"));
    RunFrames();
    ASSERT_EQ(second->Started(), 1);
    // The second request's 20 s run from its own start, so 15 s later it is still waiting.
    RunSeconds(15);
    EXPECT_THAT(finished.names, ElementsAre("first"));
    // Makes 15 + 6 = 21 seconds since the second request started, just past its limit of 20. Its
    // bus is never marked done, so only the deadline can finish it.
    RunSeconds(6);
    EXPECT_THAT(finished.names, ElementsAre("first", "second"));
    EXPECT_THAT(finished.statuses, ElementsAre(ResponseStatusType::Ok, ResponseStatusType::Timeout));
    EXPECT_EQ(second->GetResponse()->ErrorMessage, "Request timed out after 20 seconds.");
    // What the request reports as its execution time is the time that was left before the deadline.
    EXPECT_NEAR(finished.left[0], 5, 0.1);
    EXPECT_EQ(first->GetResponse()->ResponseData, "answer");
}

TEST_F(RequestQueue, RecordsTransferErrorsAsFailuresWithoutTheirBodies) {
    const auto request = MakeRef<HandRequest>("failing");
    queue->SendRequest(request, Callback());
    RunFrames();
    request->Bus().done = true;
    request->Bus().data = "error page";
    request->Bus().error = "HTTP/1.1 500";
    RunFrames();
    ASSERT_THAT(finished.statuses, ElementsAre(ResponseStatusType::Fail));
    EXPECT_EQ(request->GetResponse()->ErrorMessage, "HTTP/1.1 500");
    EXPECT_EQ(request->GetResponse()->ResponseData, "");
    // The default parameters grant no second attempt, so the first error is final.
    EXPECT_EQ(request->RetryCount(), 0);
}

TEST_F(RequestQueue, RetriesOnlyWhenMoreThanOneAttemptIsAllowed) {
    const auto request = MakeRef<HandRequest>("twice", RequestParameters{.TimeoutSecs = 20, .MaxRetries = 2});
    queue->SendRequest(request, Callback());
    RunFrames();
    request->Bus().done = true;
    request->Bus().error = "refused";
    RunFrames();
    // The first error is not reported, because another attempt is allowed; the callback has to
    // wait for the outcome of that one.
    EXPECT_TRUE(finished.names.empty());
    ASSERT_EQ(request->Started(), 2);
    // Bus() now means the second HandBus, whose fields are back at their defaults, so the result
    // has to be set afresh.
    request->Bus().done = true;
    request->Bus().data = "second try";
    RunFrames();
    EXPECT_THAT(finished.statuses, ElementsAre(ResponseStatusType::Ok));
    EXPECT_EQ(request->GetResponse()->RetryCount, 1);
}

TEST_F(RequestQueue, StartsFireAndForgetRequestsAtOnceAndNeverAnswersThem) {
    const auto request = MakeRef<HandRequest>("forgotten");
    request->DontNeedResult(true);
    queue->SendRequest(request, Callback());
    // No frame has run yet: the transfer starts inside SendRequest itself instead of waiting for a
    // turn in the queue.
    EXPECT_EQ(request->Started(), 1);
    request->Bus().done = true;
    RunFrames(3);
    EXPECT_TRUE(finished.names.empty());
}

TEST_F(RequestQueue, LeavesQueuedRequestsAloneAfterReset) {
    const auto request = MakeRef<HandRequest>("late");
    queue->SendRequest(request, Callback());
    // Comes before any frame has run, so the request is still waiting and has no transfer to cut
    // short.
    queue->Reset();
    RunFrames(3);
    EXPECT_EQ(request->Started(), 0);
    EXPECT_TRUE(finished.names.empty());
}

TEST_F(RequestQueue, LogsACallbackThatThrowsAndGoesOn) {
    struct Throwing : Object {
        void Take(IServerRequest&) { throw std::runtime_error("listener broke"); }
    } throwing;
    ZLogManager::Init(LogLevel::Error);
    const LogCapture log;
    const auto first = MakeRef<HandRequest>("first");
    const auto second = MakeRef<HandRequest>("second");
    queue->SendRequest(first, {&throwing, &Throwing::Take});
    queue->SendRequest(second, Callback());
    RunFrames();
    first->Bus().done = true;
    // The extra frame gives the second request time to start after the throw; without a started
    // transfer the next line would have no bus to finish.
    RunFrames(2);
    second->Bus().done = true;
    RunFrames();
    EXPECT_THAT(finished.names, ElementsAre("second"));
    EXPECT_THAT(log.errors, testing::Contains(HasSubstr("Failed while calling callback: listener broke")));
}

TEST_F(RequestQueue, RefusesMissingRequestsAndCallbacks) {
    EXPECT_THROW(queue->SendRequest(nullptr, Callback()), std::invalid_argument);
    EXPECT_THROW(queue->SendRequest(MakeRef<HandRequest>("x"), {}), std::invalid_argument);
}

} // namespace
