/*
 * Covers saved settings, generated identifiers, JSON conversion, path helpers and web loading. The
 * save tests work on a temporary data folder that the fixture opens as the service, and the static
 * save functions then reach it. The JSON and web tests start coroutines on a yielder and step it
 * by hand until the background work has been handed on. Failures are expected to end in a default
 * value and a log line rather than an exception.
 */
#include "core/toolkit/JsonUtil.h"
#include "core/toolkit/PlimsaSaveManager.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "core/toolkit/WWWUtil.h"
#include "platform/content/DataFolder.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::Not;

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

// The JSON library finds this function and its counterpart by argument type, so both must stay in
// the namespace of Point.
void to_json(Json& json, const Point& point) {
    json = {{"x", point.x}, {"y", point.y}};
}

void from_json(const Json& json, Point& point) {
    // at throws when the key is missing, so an incomplete object counts as a failure instead of
    // being read as zero.
    point.x = json.at("x").get<int>();
    point.y = json.at("y").get<int>();
}

class SaveManagerTest : public testing::Test {
protected:
    // Runs before each test body, so every save test starts with its own folder. The member is
    // already constructed here, which makes its path usable.
    SaveManagerTest() { DataFolder::OpenAsService(folder.Path()); }

    TempFolder folder;
};

} // namespace

TEST_F(SaveManagerTest, StoresTypedValuesAndIgnoresEmptyKeysAndTexts) {
    PlimsaSaveManager::SaveString("name", "Ada", true);
    // An empty text is ignored and does not overwrite: the name stays "Ada".
    PlimsaSaveManager::SaveString("name", "", true);
    PlimsaSaveManager::SaveString("", "lost");
    PlimsaSaveManager::SaveBool("flag", true);
    PlimsaSaveManager::SaveFloat("ratio", 0.5f);
    EXPECT_EQ(PlimsaSaveManager::Load("name", "none"), "Ada");
    // A saved bool is read back through the int overload, with true as 1.
    EXPECT_EQ(PlimsaSaveManager::Load("flag", 0), 1);
    EXPECT_EQ(PlimsaSaveManager::Load("ratio", 0.0f), 0.5f);
    EXPECT_EQ(PlimsaSaveManager::Load("", "fallback"), "fallback");
    EXPECT_EQ(PlimsaSaveManager::Load("missing", 7), 7);
    PlimsaSaveManager::DeleteKey("name");
    EXPECT_EQ(PlimsaSaveManager::Load("name", "none"), "none");
}

TEST_F(SaveManagerTest, ObjectsGoThroughJsonAndABadTextGivesTheTypesDefault) {
    PlimsaSaveManager::SaveObject("point", Point{3, 4});
    EXPECT_EQ(PlimsaSaveManager::LoadObject("point", Point{}).y, 4);
    EXPECT_EQ(PlimsaSaveManager::LoadObject("missing", Point{9, 9}).x, 9);

    // Broken JSON of 19 characters. The error may tell its size but must not repeat the text,
    // since saved data can be private.
    PlimsaSaveManager::SaveString("point", "{secret player data");
    const LogCapture capture;
    // The fallback of 9 serves only a missing key. A text that cannot be read gives a default
    // Point, hence 0.
    EXPECT_EQ(PlimsaSaveManager::LoadObject("point", Point{9, 9}).x, 0);
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_THAT(capture.errors[0], HasSubstr("19 bytes"));
    EXPECT_THAT(capture.errors[0], Not(HasSubstr("secret")));
}

TEST_F(SaveManagerTest, TheGeneratedIdentifierIsOnDiskAtOnce) {
    const std::string identifier = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
    EXPECT_EQ(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier(), identifier);
    // What a process that crashed now would find when it starts again.
    const auto reopened = DataFolder::Open(folder.Path());
    // Read through a second opening of the folder while the service still holds the first, so the
    // value must already have been written out.
    EXPECT_EQ(Settings(*reopened.folder).GetString(PlimsaUniqueIdentifierUtil::GUID_KEY), identifier);

    PlimsaSaveManager::SaveString("other", "value");
    PlimsaUniqueIdentifierUtil::Clear_uniqueIdentifier();
    // Clearing the identifier drops the other saved values with it.
    EXPECT_EQ(PlimsaSaveManager::Load("other", ""), "");
    EXPECT_NE(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier(), identifier);
}

TEST_F(SaveManagerTest, ShortIdentifiersUseBase62) {
    std::array<uint8_t, 16> ones{};
    ones.fill(0xff);
    // The lengths fit a code that spends five bits on a z and six on a low digit: 25 * 5 + 3 = 128
    // for all ones, and 21 * 6 + 2 = 128 for all zeros. Texts therefore vary from 22 to 26
    // characters.
    EXPECT_EQ(PlimsaUniqueIdentifierUtil::ToBase62(ones), std::string(25, 'z') + "7");
    EXPECT_EQ(PlimsaUniqueIdentifierUtil::ToBase62({}), std::string(22, '0'));
    // Each identifier is new, so several rounds are needed to meet different lengths.
    for (int round = 0; round < 20; ++round) {
        const std::string id = PlimsaUniqueIdentifierUtil::ShortGUID();
        EXPECT_GE(id.size(), 22u);
        EXPECT_LE(id.size(), 26u);
        EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
                  std::string::npos);
    }
    EXPECT_EQ(PlimsaUniqueIdentifierUtil::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // An empty text gives an empty result, not the digest of zero bytes.
    EXPECT_EQ(PlimsaUniqueIdentifierUtil::GetMd5Hash(""), "");
}

TEST(JsonUtilTest, ConvertsOnAThreadAndHandsOnTheResult) {
    PDCoroutineYielder yielder;
    auto reading = yielder.StartCoroutine<Point>(JsonUtil::DeserializeAsync<Point>(R"({"x":1,"y":2})"));
    auto failing = yielder.StartCoroutine<Point>(JsonUtil::DeserializeAsync<Point>("not json"));
    const LogCapture capture;
    // The conversion runs on another thread, so real time has to pass between steps. The limit of
    // 1000 keeps a lost result from hanging the test.
    for (int step = 0; step < 1000 && yielder.Count() > 0; ++step) {
        yielder.ProcessCoroutines();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(reading->Value().y, 2);
    EXPECT_EQ(failing->Value().x, 0);
    // Only the unreadable text logs an error; its routine still finishes, with a default Point.
    EXPECT_EQ(capture.errors.size(), 1u);
    EXPECT_EQ(JsonUtil::Serialize(Point{1, 2}), R"({"x":1,"y":2})");
}

TEST(PathUtilTest, JoinsAndCutsExtensions) {
    EXPECT_EQ(PathUtil::Combine({"a", "b", "c"}), "a/b/c");
    // An empty list has no path at all, which differs from an empty path.
    EXPECT_EQ(PathUtil::Combine({}), std::nullopt);
    EXPECT_EQ(PathUtil::RemoveExtension("dir/file.txt"), "dir/file");
    EXPECT_EQ(PathUtil::RemoveExtension("dir/file"), "dir/file");
    EXPECT_EQ(TargetPlatformHelper::CurrentDeploymentPlatform(), TargetPlatformType::Android);
}

TEST(WWWUtilTest, LoadsATextAndGivesUpOnFailuresAndSlowAnswers) {
    TestServer server;
    server.server.Get("/text", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    server.server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        // Real time on the server's side, which stepping frames does not shorten.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        response.set_content("late", "text/plain");
    });
    server.Start();
    const ToolkitLog toolkit;
    const LogCapture capture;
    PDCoroutineYielder yielder;
    // A limit of 0 must not give up at once, as the text still arrives.
    auto text = yielder.StartCoroutine<std::string>(WWWUtil::LoadTextFromWeb(server.Url("/text"), 0));
    auto missing = yielder.StartCoroutine<std::string>(WWWUtil::LoadTextFromWeb(server.Url("/missing"), 0));
    // Game time runs far ahead of the slow answer, which has two seconds.
    auto slow = yielder.StartCoroutine<std::string>(WWWUtil::LoadTextFromWeb(server.Url("/slow"), 2));
    for (int step = 0; step < 180; ++step) {
        RunFrames();
        yielder.ProcessCoroutines();
        // Thirty pauses of 5 ms give the quick answers about 150 ms to arrive, well below the 400
        // ms of the slow one. The remaining steps run without pausing to carry game time past the
        // two-second limit.
        if (step < 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(yielder.Count(), 0);
    EXPECT_EQ(text->Value(), "hello");
    EXPECT_EQ(missing->Value(), "");
    EXPECT_EQ(slow->Value(), "");
    EXPECT_THAT(toolkit.All(), HasSubstr("Received error on " + server.Url("/missing") + "!"));
    EXPECT_THAT(capture.lines, testing::Contains("Timeout retrieving " + server.Url("/slow") + "."));
}
