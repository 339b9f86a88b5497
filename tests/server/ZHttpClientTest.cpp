/*
 * Sends posts through ZHttpClient to a local route and checks both sides of the exchange, and
 * tries PayloadCipher on its own. The route notes what arrived and answers with the fixture's
 * status and reply, so a test sets those before it posts. Answers reach Reply while frames run,
 * which is why a test awaits them before it reads the results.
 */
#include "server/ZHttpClient.h"

#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/TestServer.h"

#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

class JsonPosts : public testing::Test {
protected:
    JsonPosts() {
        server.server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            // Runs on a thread of the server; the lock keeps the notes apart from a test that
            // reads them at the same time.
            const std::lock_guard guard(lock);
            ++posts;
            contentType = request.get_header_value("Content-Type");
            body = request.body;
            response.status = status;
            response.set_content(reply, "text/plain");
        });
        server.Start();
    }

    struct Reply : Object {
        void Take(int64_t code, const std::string& text) {
            codes.push_back(code);
            texts.push_back(text);
        }
        std::vector<int64_t> codes;
        std::vector<std::string> texts;
    };

    // Waits until count answers have come in total, not count more. It gives up silently after 500
    // rounds, so callers check the size themselves.
    void Await(size_t count) {
        for (int i = 0; i < 500 && replies.codes.size() < count; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TestServer server;
    // Posts are tied to this component; destroying its scene object is how a test cuts a pending
    // post off from its callback.
    Handle<Component> owner = SceneObject::Create("owner")->AddComponent<Component>();
    Reply replies;
    std::mutex lock;
    int posts = 0;
    int status = 200;
    std::string reply = "{}";
    std::string contentType;
    std::string body;
};

TEST(PayloadCipher, ScramblesBothWaysWithTheSameKey) {
    const std::string text = R"({"udid":"abc"})";
    const std::string scrambled = Cipher::PayloadCipher::Encrypt(text, "key-1");
    EXPECT_NE(scrambled, text);
    EXPECT_EQ(Cipher::PayloadCipher::Decrypt(scrambled, "key-1"), text);
    // A wrong key does not bring the text back.
    EXPECT_NE(Cipher::PayloadCipher::Decrypt(scrambled, "key-2"), text);
    EXPECT_EQ(Cipher::PayloadCipher::Decrypt("not scrambled!", "key-1"), "");
}

TEST_F(JsonPosts, SendsPlainJsonAndHandsBackTheStatusAndText) {
    reply = R"({"group":"a"})";
    // The final false turns scrambling off, so the body arrives as written and is declared as
    // JSON.
    ZHttpClient::HttpPost(owner.Get(), server.Url("/echo"), R"({"uid":"p1"})", {&replies, &Reply::Take}, false);
    Await(1);
    ASSERT_EQ(replies.codes.size(), 1u);
    EXPECT_EQ(replies.codes[0], 200);
    EXPECT_EQ(replies.texts[0], reply);
    EXPECT_EQ(contentType, "application/json");
    EXPECT_EQ(body, R"({"uid":"p1"})");
}

TEST_F(JsonPosts, ScramblesWithTheKeySettingAndUnscramblesEvenAnErrorReply) {
    status = 500;
    // Scrambled with the key that the client itself uses, so reading "broken" below proves that
    // the client unscrambled the reply despite the status 500.
    reply = Cipher::PayloadCipher::Encrypt("broken", ZHttpClient::PayloadKey());
    ZHttpClient::HttpPost(owner.Get(), server.Url("/echo"), "", {&replies, &Reply::Take}, true);
    Await(1);
    ASSERT_EQ(replies.codes.size(), 1u);
    EXPECT_EQ(replies.codes[0], 500);
    EXPECT_EQ(replies.texts[0], "broken");
    EXPECT_EQ(contentType, "application/octet-stream; charset=UTF-8");
    EXPECT_EQ(body, "");
}

TEST_F(JsonPosts, SendsNothingWithoutACallbackAndCallsNothingOnceTheOwnerIsGone) {
    ZHttpClient::HttpPost(owner.Get(), server.Url("/echo"), "{}", {}, false);
    ZHttpClient::HttpPost(owner.Get(), server.Url("/echo"), "{}", {&replies, &Reply::Take}, false);
    // No frame has run since the post, so its answer cannot have been delivered before the owner
    // goes.
    owner->GetObject()->Destroy();
    // There is no event to wait for, so a fixed 40 rounds, at least 200 ms of pauses, give a stray
    // answer time to show up.
    for (int i = 0; i < 40; ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(replies.codes.empty());
    const std::lock_guard guard(lock);
    // The post without a callback must not arrive. The other may or may not have got through
    // before its owner went, so the count can be 0 or 1.
    EXPECT_LE(posts, 1);
}

TEST_F(JsonPosts, ReportsNoAnswerAsStatusZero) {
    // Nothing is expected to listen on port 1, so the connection fails. Zero is not an HTTP
    // status, so it cannot be mistaken for a server's answer.
    ZHttpClient::HttpPost(owner.Get(), "http://127.0.0.1:1/none", "{}", {&replies, &Reply::Take}, false);
    Await(1);
    EXPECT_EQ(replies.codes, (std::vector<int64_t>{0}));
}

} // namespace
