/*
 * Sends real HTTP requests through ZHttpManager to a local test server and checks what arrived,
 * what the callbacks received and what was logged. Route handlers run on the server's threads and
 * store requests under a lock, while the test thread runs frames until the expected number of
 * results is in. Several requests are out at once and may finish in any order, so results are
 * compared without regard to order.
 */
#include "toolkit/http/ZHttpManager.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class HttpHelpers : public testing::Test {
protected:
    HttpHelpers() {
        // Returns the body it was sent, which lets a test match an answer to its request.
        server.server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            Keep(request);
            response.set_content("got " + request.body, "text/plain");
        });
        server.server.Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            Keep(request);
            response.set_content("fetched", "text/plain");
        });
        server.server.Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
            Keep(request);
            response.set_content("stored", "text/plain");
        });
        // Fails with a body, so a test can see that the text still reaches the callback. It does
        // not keep the request, so calls to this route are missing from received.
        server.server.Get("/gone", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such page", "text/plain");
        });
        server.Start();
    }

    // Called on the server's threads, hence the lock; tests take the same lock before reading
    // received.
    void Keep(const httplib::Request& request) {
        const std::scoped_lock guard(lock);
        received.push_back(request);
    }

    // Gives up silently after 400 rounds of at least 5 ms, about two seconds, so callers must
    // check the result count afterwards. The pause gives the server's threads time to answer
    // between frames.
    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The callback writes into the fixture, so a test should wait for its requests to finish
    // before it ends.
    HttpResultCallback Record() {
        return {Unowned, [this](bool success, const std::string& text) { results.emplace_back(success, text); }};
    }

    TestServer server;
    std::mutex lock;
    std::vector<httplib::Request> received;
    // Has no lock: this relies on callbacks arriving on the thread that runs the frames.
    std::vector<std::pair<bool, std::string>> results;
};

TEST_F(HttpHelpers, AJsonRequestCarriesItsHeadersAndListsItsAddressWhileInFlight) {
    LogCapture capture;
    const std::string url = server.Url("/echo");
    const Handle<ZHttpManager> manager = ZHttpManager::Instance();
    manager->MakeHTTPRequest(url, R"({"a":1})",
                             {Unowned,
                              [](ZNetworkHttpRequest& request) {
                                  // The setup callback gets the request before it is sent, the
                                  // last chance to add headers.
                                  EXPECT_TRUE(request.NeedToken());
                                  request.SetHeader("X-Game", "dovecroft");
                                  // A header can be set once. The second attempt throws and the
                                  // first value stays, as the check on the server's side confirms.
                                  EXPECT_THROW(request.SetHeader("X-Game", "again"), std::invalid_argument);
                              }},
                             Record(), 60);
    // The form without a setup callback. Its empty body and final 0 must not keep it from
    // succeeding.
    manager->MakeHTTPRequest(url, "", Record(), 0);
    // No frame has run yet, so both requests are still out. The list keeps duplicates: the same
    // address appears twice.
    EXPECT_THAT(ZNetworkHttpRequest::InFlight(), ElementsAre(url, url));
    RunUntil([this] { return results.size() == 2; });

    ASSERT_EQ(results.size(), 2u);
    EXPECT_THAT(results, testing::UnorderedElementsAre(std::pair(true, std::string(R"(got {"a":1})")),
                                                       std::pair(true, std::string("got "))));
    EXPECT_TRUE(ZNetworkHttpRequest::InFlight().empty());
    const std::scoped_lock guard(lock);
    ASSERT_EQ(received.size(), 2u);
    for (const httplib::Request& request : received) {
        // Arrival order is not fixed, so the body tells which request this is. The header set on
        // one must not turn up on the other.
        if (request.body.empty()) {
            // No body, no content type.
            EXPECT_FALSE(request.has_header("Content-Type"));
            EXPECT_FALSE(request.has_header("X-Game"));
        } else {
            EXPECT_EQ(request.get_header_value("Content-Type"), "application/json; charset=UTF-8");
            EXPECT_EQ(request.get_header_value("X-Game"), "dovecroft");
        }
    }
    // The log counts the addresses in flight: 2 while both were out, and 1 at a moment when just
    // one was.
    EXPECT_THAT(capture.lines, testing::Contains(HasSubstr("sending url:2\nsending url 1. " + url)));
    EXPECT_THAT(capture.lines, testing::Contains(HasSubstr("sending url:1\n")));
}

TEST_F(HttpHelpers, StaticCallsSendTheBearerTokenOnlyWhenGivenAndPassTheBodyOnFailure) {
    LogCapture capture;
    // An empty token means that no authorization header is sent at all, rather than one with an
    // empty value.
    ZHttpManager::Get(server.Url("/echo"), "", Record());
    ZHttpManager::Post(server.Url("/echo"), R"({"b":2})", "abc", Record());
    ZHttpManager::Upload(server.Url("/upload"), "room.png", "PNGDATA", Record());
    ZHttpManager::Get(server.Url("/gone"), "", Record());
    RunUntil([this] { return results.size() == 4; });

    EXPECT_THAT(results, testing::UnorderedElementsAre(
                             std::pair(true, std::string("fetched")), std::pair(true, std::string(R"(got {"b":2})")),
                             std::pair(true, std::string("stored")), std::pair(false, std::string("no such page"))));
    // A failed answer is logged with its status and text as well as being handed to the callback.
    EXPECT_THAT(capture.errors, testing::Contains(HasSubstr("code=404,text=no such page")));
    const std::scoped_lock guard(lock);
    // Three requests are looked at here, because the failing route keeps none.
    for (const httplib::Request& request : received) {
        if (request.method == "GET")
            EXPECT_FALSE(request.has_header("authorization"));
        else if (request.path == "/echo")
            EXPECT_EQ(request.get_header_value("authorization"), "bearer abc");
        else {
            // The upload arrives as a multipart form whose part is named file. This stops the test
            // if the part is missing, since the checks below read it.
            ASSERT_TRUE(request.has_file("file"));
            EXPECT_EQ(request.get_file_value("file").filename, "room.png");
            EXPECT_EQ(request.get_file_value("file").content_type, "image/png");
            EXPECT_EQ(request.get_file_value("file").content, "PNGDATA");
        }
    }
}

TEST_F(HttpHelpers, ARefusedRequestHandsTheErrorTextToItsCallback) {
    LogCapture capture;
    // With no address the request cannot reach the server, yet the callback must still run, once,
    // with false and a text that says why.
    ZHttpManager::Instance()->MakeHTTPRequest("", "{}", Record(), 5);
    RunUntil([this] { return !results.empty(); });
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].first);
    EXPECT_FALSE(results[0].second.empty());
    EXPECT_THAT(capture.errors, testing::Contains(HasSubstr("WWW  err: ")));
}

} // namespace
