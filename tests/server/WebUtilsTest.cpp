/*
 * Loads pages from a local HTTP server through WebUtils and checks what reaches callbacks and
 * promises. The fixture offers a quick, a slow and a missing page; a test starts its loads, runs
 * frames until the answers are in, and then looks at the collected responses. Failures are part of
 * the contract here: callbacks get them as ordinary responses, while promises are rejected.
 */
#include "server/WebUtils.h"

#include "support/Frames.h"
#include "support/TestServer.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

using Kestrova::Utils::Web::WebUtils;
using testing::MatchesRegex;

// Also an Object, because the tests pass this as the owner of their callbacks.
class WebLoads : public testing::Test, public Object {
protected:
    WebLoads() {
        server.server.Get("/text", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a thread of the server, while the test reads targets on its own,
            // so both take the lock.
            const std::lock_guard guard(lock);
            targets.push_back(request.target);
            response.set_content("hello", "text/plain");
        });
        server.server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // Three times the 0.1 second limit that a test below gives this page.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content("late", "text/plain");
        });
        server.server.Get("/missing",
                          [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        // Comes after the routes are added, so no request can arrive while they are still being
        // registered.
        server.Start();
    }

    // Gives up after 500 rounds, at least 2.5 seconds of pauses, and does not say so; callers
    // therefore assert the condition again afterwards.
    void Await(const std::function<bool()>& done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TestServer server;
    std::mutex lock;
    std::vector<std::string> targets;
};

TEST_F(WebLoads, AddsASecondQuestionMarkAndARandomNumberToKnownKinds) {
    std::optional<WebResponse<RawTexture>> raw;
    WebUtils::Load<RawTexture>(server.Url("/text"), 5,
                               {this, [&raw](const WebResponse<RawTexture>& response) { raw = response; }});
    Await([&] { return raw.has_value(); });
    ASSERT_TRUE(raw);
    ASSERT_TRUE(raw->IsSuccess) << raw->ErrorMessage << " " << raw->ResponseCode;
    EXPECT_EQ(raw->Result.Data, "hello");
    EXPECT_EQ(raw->DownloadedBytes, 5u);
    const std::lock_guard guard(lock);
    // The target holds the path with its query, so a request for "/text?0.73" would match.
    EXPECT_THAT(targets.at(0), MatchesRegex(R"(/text\?[0-9.]+)"));
    // Even after a query of its own.
    EXPECT_THAT(WebUtils::CreateRequest<RawTexture>("http://host/a?b=1").url,
                MatchesRegex(R"(http://host/a\?b=1\?[0-9.]+)"));
    // No number is added for int, which is not one of the known kinds.
    EXPECT_EQ(WebUtils::CreateRequest<int>("http://host/a").url, "http://host/a");
}

TEST_F(WebLoads, AnswersFailuresAsResponsesNeverAsErrors) {
    std::vector<WebResponse<int>> unknown;
    std::vector<WebResponse<std::string>> texts;
    // The page itself is fine, but it cannot be loaded as an int, and the message names that type.
    WebUtils::Load<int>(server.Url("/text"), 5, {this, [&](const WebResponse<int>& r) { unknown.push_back(r); }});
    WebUtils::Load<std::string>(server.Url("/missing"), 5,
                                {this, [&](const WebResponse<std::string>& r) { texts.push_back(r); }});
    WebUtils::Load<std::string>(server.Url("/slow"), 0.1f,
                                {this, [&](const WebResponse<std::string>& r) { texts.push_back(r); }});
    // Leaves out the slow page: its limit must not have run out during these frames, as the size
    // check of 1 below demands. RunSeconds(0.2) then goes past the 0.1 seconds, which also fixes
    // the order in texts.
    Await([&] { return unknown.size() == 1 && texts.size() == 1; });
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_FALSE(unknown[0].IsSuccess);
    EXPECT_THAT(unknown[0].ErrorMessage, testing::StartsWith("ErrorMessage=int"));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].ResponseCode, 404);
    EXPECT_EQ(texts[0].ErrorMessage, "isHttpError 404");
    RunSeconds(0.2);
    ASSERT_EQ(texts.size(), 2u);
    // No HTTP status had arrived when the limit ran out, and -1 stands in its place.
    EXPECT_EQ(texts[1].ResponseCode, -1);
    EXPECT_EQ(texts[1].ErrorMessage, "Request timeout");
}

TEST_F(WebLoads, RejectsPromisesWithOneSharedError) {
    std::vector<std::exception_ptr> errors;
    const auto collect =
        Callback<void(std::exception_ptr)>(this, [&errors](std::exception_ptr e) { errors.push_back(e); });
    WebUtils::Load<std::string>("", 5).FailWith(collect);
    const auto missing = WebUtils::Load<std::string>(server.Url("/missing"), 5);
    missing.FailWith(collect);
    Await([&] { return !missing.IsPending(); });
    ASSERT_EQ(errors.size(), 2u);
    // Two exception pointers are equal only when they refer to the same exception object, so these
    // lines compare identity and not just text. Even the 404 is rejected with the object that
    // ExceptionNullUrl() returns, so a caller cannot tell the two causes apart by the error.
    EXPECT_EQ(errors[0], WebUtils::ExceptionNullUrl());
    EXPECT_EQ(errors[1], WebUtils::ExceptionNullUrl());
}

TEST(PlatformName, IsTheNameOfTheDeploymentPlatform) {
    EXPECT_EQ(KTPlatformUtils::ToServerPlatformType(TargetPlatformType::Android), "Android");
    EXPECT_EQ(KTPlatformUtils::ToServerPlatformType(TargetPlatformType::Editor), "Editor");
}

} // namespace
