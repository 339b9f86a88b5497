#include "tools/devtest/ZLocalTest.h"

#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"
#include "toolkit/http/ZHttpManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using testing::Contains;
using testing::HasSubstr;

// The test screen's first button posts its test body as a toolkit request, which is listed while in flight, and logs
// the answer; without a host it logs the failure.
TEST(DeveloperTestScreen, TheFirstButtonPostsTheTestBodyAndLogsTheAnswer) {
    TestServer server;
    std::mutex lock;
    std::string body;
    server.server.Post("/v1/iap/verify_iap", [&](const httplib::Request& request, httplib::Response& response) {
        const std::scoped_lock guard(lock);
        body = request.body;
        response.set_content("verified", "text/plain");
    });
    server.Start();
    Service<Settings>().SetString(ZLocalTest::verifyHostKey, server.Url());
    const Handle<ZLocalTest> screen = SceneObject::Create("LocalTest")->AddComponent<ZLocalTest>();
    LogCapture log;
    screen->onClick(1);
    EXPECT_THAT(ZNetworkHttpRequest::InFlight(), testing::ElementsAre(server.Url("/v1/iap/verify_iap")));
    const std::string answered = "server set user properties return :True with message: verified";
    for (int i = 0; i < 400 && !testing::Value(log.lines, Contains(HasSubstr(answered))); ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_THAT(log.lines, Contains(HasSubstr(answered)));
    {
        const std::scoped_lock guard(lock);
        EXPECT_EQ(body, "tttest");
    }

    Service<Settings>().SetString(ZLocalTest::verifyHostKey, "");
    screen->onClick(1);
    for (int i = 0; i < 10; ++i)
        RunFrames();
    EXPECT_THAT(log.lines, Contains(HasSubstr("server set user properties return :False with message: ")));
    // The other buttons only log their number.
    screen->onClick(7);
    EXPECT_EQ(log.lines.back(), "7");
}

} // namespace
