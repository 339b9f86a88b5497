/*
 * Sends requests to small servers started by the tests and checks the status, body, headers and
 * error that come back. A call returns a transfer at once, while the answer reaches Answers::Take
 * in a later frame, so each test runs frames until the count changes. The fixture sets up its
 * routes and a fresh Answers for every test. A separate test at the end checks which addresses may
 * be opened outside the program.
 */
#include "platform/net/Http.h"
#include "platform/base/Service.h"
#include "platform/net/OpenUrl.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

struct Answers : Object {
    void Take(const HttpTransfer& transfer) {
        ++count;
        status = transfer.Status();
        body = transfer.Body();
        error = transfer.Error();
    }
    // Counts calls rather than noting that one came, so that a second answer to the same request
    // shows up.
    int count = 0;
    // Starts at -1 because 0 is a real result: the status of a request that got no usable
    // response.
    int status = -1;
    std::string body;
    std::string error;
};

// Runs frames until the transfer is answered, at most a few real seconds.
void AwaitAnswer(const Answers& answers) {
    // Gives up after 500 rounds of 10 ms without a word, so the caller's own expectations must
    // notice a missing answer. It returns at once if the count is already above zero, so every
    // request needs an Answers of its own.
    for (int i = 0; i < 500 && answers.count == 0; ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Echo", request.get_header_value("X-Token"));
            response.set_content("hello world", "text/plain");
        });
        // The handler offers all 1500 bytes and leaves it to httplib to cut out the range that was
        // asked for.
        server.server.Get("/range", [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Range", request.get_header_value("Range"));
            response.set_content(std::string(1000, 'a') + std::string(500, 'b'), "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("gone", "text/plain");
        });
        server.server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            // Longer than the 0.3 s timeout of the failure test, and long enough for the abort
            // test to catch the request still running.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            response.set_content("late", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(10000, 'x'), "text/plain");
        });
        server.server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // Keeps at most 19 characters of the type. "application/json" has 16 and survives
            // whole, while a long type is cut.
            std::string seen = request.get_header_value("Content-Type").substr(0, 19) + "|" + request.body;
            // Multipart parts and form fields are parsed by httplib, so these two kinds are
            // answered from the parsed values instead of the raw body.
            if (request.is_multipart_form_data())
                seen = request.get_file_value("name").content + "+" + request.get_file_value("photo").filename;
            else if (request.has_param("b"))
                seen = request.get_param_value("a") + "," + request.get_param_value("b");
            response.set_content(seen, "text/plain");
        });
        // Comes after the routes, so that no request can arrive before its handler is there.
        server.Start();
    }

    TestServer server;
    Answers answers;
};

TEST_F(HttpTest, GetsHeadersAndBodyInALaterFrame) {
    const auto transfer = Service<Http>().Get(server.Url("/hello"), {&answers, &Answers::Take}, {{"X-Token", "abc"}});
    // However quick the server is, the transfer cannot be done before a frame has run.
    EXPECT_FALSE(transfer->IsDone());
    AwaitAnswer(answers);
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.status, 200);
    EXPECT_EQ(answers.body, "hello world");
    // Sent as "X-Echo" and found as "x-echo": header names are looked up without regard to case.
    EXPECT_EQ(transfer->Header("x-echo"), "abc");
    EXPECT_FLOAT_EQ(transfer->Progress(), 1);

    // A second Answers is needed here, as the first already has a count of 1 and would end the
    // wait at once.
    Answers head;
    Service<Http>().Head(server.Url("/hello"), {&head, &Answers::Take});
    AwaitAnswer(head);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
}

TEST_F(HttpTest, PostsRawFormAndMultipartBodies) {
    struct Case {
        std::function<void(Answers&)> send;
        std::string expected;
    };
    Http& http = Service<Http>();
    const std::string url = server.Url("/echo");
    // The form value "x y&z" comes back whole only if its space and ampersand are escaped. A bare
    // & would end the field after "x y".
    const std::vector<Case> cases = {
        {[&](Answers& a) { http.Post(url, "{\"k\":1}", "application/json", {&a, &Answers::Take}); },
         "application/json|{\"k\":1}"},
        {[&](Answers& a) { http.PostForm(url, {{"a", "x y&z"}, {"b", "2"}}, {&a, &Answers::Take}); }, "x y&z,2"},
        {[&](Answers& a) {
             // The first part has just a name and a value. The second adds a file name and a type,
             // which makes it a file, and the server answers with that file name.
             http.PostMultipart(url, {{"name", "Ada"}, {"photo", "\x89PNG", "p_1.jpg", "image/jpeg"}},
                                {&a, &Answers::Take});
         },
         "Ada+p_1.jpg"},
    };
    for (const Case& test : cases) {
        Answers each;
        test.send(each);
        AwaitAnswer(each);
        EXPECT_EQ(each.status, 200);
        EXPECT_EQ(each.body, test.expected);
    }
}

TEST_F(HttpTest, AsksForARange) {
    // A start without an end asks for the rest: "bytes=1000-" of 1500 bytes leaves the 500 letters
    // b.
    HttpRequest request{.url = server.Url("/range"), .rangeStart = 1000};
    const auto transfer = Service<Http>().Send(request, {&answers, &Answers::Take});
    AwaitAnswer(answers);
    EXPECT_EQ(transfer->Header("x-range"), "bytes=1000-");
    EXPECT_EQ(answers.body, std::string(500, 'b'));
}

TEST_F(HttpTest, FailuresAreAnsweredOnceWithTheirCause) {
    struct Case {
        HttpRequest request;
        int status;
        std::string error;
    };
    // A 404 keeps the server's status yet still counts as a failure with an error text. The other
    // three end without a usable response and report 0. "onnect" leaves out the first letter so
    // that either case of it matches.
    const std::vector<Case> cases = {
        {{.url = server.Url("/missing")}, 404, "the server answered 404"},
        {{.url = server.Url("/slow"), .timeout = 0.3f}, 0, "Timeout"},
        {{.url = server.Url("/big"), .maxBytes = 100}, 0, "larger than 100 bytes"},
        {{.url = "http://127.0.0.1:1/"}, 0, "onnect"},
    };
    for (const Case& test : cases) {
        Answers each;
        Service<Http>().Send(test.request, {&each, &Answers::Take});
        AwaitAnswer(each);
        // Three more frames give a wrongly repeated answer the time to arrive before the count is
        // checked.
        RunFrames(3);
        EXPECT_EQ(each.count, 1) << test.request.url;
        EXPECT_EQ(each.status, test.status) << test.request.url;
        EXPECT_THAT(each.error, testing::HasSubstr(test.error)) << test.request.url;
        // What had arrived before a timeout or the size limit is not handed on. The 404 is left
        // out, since it came with a body.
        if (test.status == 0)
            EXPECT_EQ(each.body, "");
    }
}

// A request that does not follow redirects fails on one, with a log line, and never reaches the other address.
TEST_F(HttpTest, ARedirectThatIsNotFollowedFails) {
    TestServer elsewhere;
    // Atomic because the handler runs on a server thread while the test reads it on its own.
    std::atomic<int> reached = 0;
    elsewhere.server.Post("/command/1", [&](const httplib::Request&, httplib::Response& response) {
        ++reached;
        response.set_content("signed in elsewhere", "text/plain");
    });
    elsewhere.Start();
    TestServer origin;
    origin.server.Post("/temporary", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 307;
        response.set_header("Location", elsewhere.Url("/command/1"));
    });
    origin.server.Post("/found", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", elsewhere.Url("/command/1"));
    });
    origin.Start();
    for (const std::string path : {"/temporary", "/found"}) {
        // A new capture for each path, so a line logged for the first cannot satisfy the check for
        // the second.
        LogCapture log;
        Answers each;
        Service<Http>().Send(
            {.method = "POST", .url = origin.Url(path) + "?uid=1", .body = "login", .followRedirects = false},
            {&each, &Answers::Take});
        AwaitAnswer(each);
        EXPECT_EQ(each.count, 1) << path;
        EXPECT_THAT(each.status, testing::AnyOf(302, 307)) << path;
        EXPECT_THAT(each.error, testing::HasSubstr("not followed")) << path;
        // The log line has to tell of the redirect without the query, which may carry data that
        // does not belong in a log.
        EXPECT_THAT(log.lines, testing::Contains(testing::AllOf(testing::HasSubstr("not followed"),
                                                                testing::Not(testing::HasSubstr("uid=1")))));
    }
    EXPECT_EQ(reached, 0);

    // Where redirects are followed, the same answer leads on.
    Answers followed;
    // Takes the 307 route on purpose: a 307 keeps the method and body, and the other server
    // answers POST alone. After a 302 clients commonly go on with GET.
    Service<Http>().Send({.method = "POST", .url = origin.Url("/temporary"), .body = "login"},
                         {&followed, &Answers::Take});
    AwaitAnswer(followed);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(reached, 1);
}

TEST_F(HttpTest, RefusesEmptyAndForeignAddressesAtOnce) {
    for (const std::string& url :
         {Http::JoinUrl("", "/api/is_white"), std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/x")}) {
        Answers each;
        const auto transfer = Service<Http>().Get(url, {&each, &Answers::Take});
        // The transfer is done within the call, but its callback waits for a frame. Callers can
        // rely on never being answered before they hold the transfer.
        EXPECT_TRUE(transfer->IsDone()) << url;
        EXPECT_EQ(transfer->Status(), 0);
        EXPECT_EQ(each.count, 0) << "answered inside the call";
        RunFrames(2);
        EXPECT_EQ(each.count, 1) << url;
    }
    // The slash that ends the base and the one that starts the path become one.
    EXPECT_EQ(Http::JoinUrl("http://host/", "/api/x"), "http://host/api/x");

    // A header value cannot carry a second header.
    const auto smuggled = Service<Http>().Get(server.Url("/hello"), {}, {{"X-Token", "a\r\nX-Admin: 1"}});
    // No callback is given here, so the error is read from the transfer, which was refused before
    // anything was sent.
    EXPECT_TRUE(smuggled->IsDone());
    EXPECT_THAT(smuggled->Error(), testing::HasSubstr("malformed"));
}

TEST_F(HttpTest, AnAbortedRequestIsAnsweredWithStatusZero) {
    const auto transfer = Service<Http>().Get(server.Url("/slow"), {&answers, &Answers::Take});
    // One frame lets the request get under way, so the abort hits a running transfer and not a
    // waiting one.
    RunFrames();
    transfer->Abort();
    RunFrames();
    EXPECT_EQ(answers.count, 1);
    EXPECT_EQ(answers.status, 0);
    EXPECT_EQ(answers.error, "aborted");
    // The transfer no longer counts as running, although the server's handler may still be asleep.
    EXPECT_EQ(Service<Http>().RunningCount(), 0);
}

} // namespace

namespace {

TEST(OpenUrl, AcceptsOnlyWebAndMailAddressesAsOneArgument) {
    // The scheme is matched in either case, and a mail address needs no slashes.
    for (const char* url : {"https://dovecroft.example/help", "HTTP://host/x?a=1&b=2", "mailto:help@example.com"})
        EXPECT_TRUE(IsOpenableUrl(url)) << url;
    // Refused are other schemes, a leading dash that a command could read as an option, an address
    // without a host, spaces, line breaks and the empty string.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "-help", "https://", "https://a b",
                            "https://host/\n--option", "", "sh -c reboot"})
        EXPECT_FALSE(IsOpenableUrl(url)) << url;
}

} // namespace
