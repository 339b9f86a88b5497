/*
 * Logs through InfraLogging to a local test server and checks the form it posts, the JSON report
 * inside, the cutting of long texts and the filtering by level. The handler stores requests under
 * a mutex on the server's threads, while WaitFor runs frames on the test thread until enough have
 * come in. Two tests write straight to a target; another goes through the global ZLogManager and
 * has to remove its target again. The last test checks level conversion and needs no server.
 */
#include "toolkit/infra/InfraLogging.h"

#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Json.h"
#include "support/Frames.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace PlimsaTools::InfraClient;
using testing::HasSubstr;

// Keeps the raw form beside two of its decoded fields: the raw text shows the order of the fields,
// the decoded ones show that escaping survived the trip.
struct Received {
    std::string path;
    std::string body;
    std::string messageBody;
    std::string messageType;
};

class RemoteLog : public testing::Test {
protected:
    RemoteLog() {
        // Accepts a post to any path, so a wrong path shows up in a check instead of as a missing
        // report.
        server.server.Post(R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex);
            received.push_back({request.path, request.body, request.get_param_value("MessageBody"),
                                request.get_param_value("MessageAttribute.1.Value.StringValue")});
            // The queue's answers are never read: the first one fails.
            response.status = received.size() == 1 ? 500 : 200;
        });
        server.Start();
    }

    // Returns a copy as soon as at least count reports are in, or whatever has arrived after 400
    // rounds of at least 5 ms, about two seconds. Callers check the size to tell the two apart.
    std::vector<Received> WaitFor(size_t count) {
        for (int i = 0; i < 400; ++i) {
            {
                // The inner block releases the mutex before the pause; holding it there would keep
                // the handler from storing anything.
                const std::lock_guard lock(mutex);
                if (received.size() >= count)
                    return received;
            }
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const std::lock_guard lock(mutex);
        return received;
    }

    // Wraps the texts in an entry and hands it to the target directly, with no ZLogManager in
    // between.
    static void Write(InfraLogging& target, LogLevel level, std::string message, std::string stackTrace) {
        DefaultFormatter formatter(LogEntry(level, std::nullopt, std::move(message), std::move(stackTrace), "", {}));
        target.Log(formatter);
    }

    TestServer server;
    std::mutex mutex;
    std::vector<Received> received;
};

TEST_F(RemoteLog, EachEntryIsPostedAsAnErrorReportWithTheDeviceFactsCutToTheMaximumLengthDespiteAFailedAnswer) {
    // Short enough for the test server, which takes forms of 8 KB at most.
    InfraLogging source(LogLevel::Trace, server.Url(), "kt", 1000);
    // Set before Clone, because the test expects the copy to carry the player's id into its
    // reports.
    source.PlayerId = "player-9";
    const std::shared_ptr<ILogTarget> target = source.Clone(LogLevel::Trace);
    // The plus sign and the spaces test the escaping: an unescaped plus would be decoded as a
    // space.
    Write(static_cast<InfraLogging&>(*target), LogLevel::Info, "first + second", "");
    Write(static_cast<InfraLogging&>(*target), LogLevel::Error, std::string(1200, 'm'), "at Game.Update()");

    std::vector<Received> reports = WaitFor(2);
    ASSERT_EQ(reports.size(), 2u);
    // Both requests run at once, so either may arrive first.
    if (reports[0].body.size() > reports[1].body.size())
        std::swap(reports[0], reports[1]);
    EXPECT_EQ(reports[0].path, "//");
    EXPECT_THAT(reports[0].body, testing::StartsWith("Action=SendMessage&Version=2012-11-05&MessageBody="));
    // The message type follows the report in the form, so the beginning and end of the raw body
    // are fixed and just the middle varies.
    EXPECT_THAT(reports[0].body,
                testing::EndsWith("&MessageAttribute.1.Value.StringValue=ErrorReport"
                                  "&MessageAttribute.1.Value.DataType=String&MessageAttribute.1.Name=MessageType"));
    EXPECT_EQ(reports[0].messageType, "ErrorReport");

    const Json first = Json::parse(reports[0].messageBody);
    std::vector<std::string> names;
    for (const auto& [name, value] : first.items())
        names.push_back(name);
    // The keys are expected in this order, which is not alphabetical, so the report has to keep
    // the order in which they were added.
    EXPECT_THAT(names, testing::ElementsAre("GameId", "AppVersion", "ErrorHint", "ErrorName", "Platform",
                                            "PlatformVersion", "RawData", "ExtraData", "PlayerId", "LogLevel"));
    EXPECT_EQ(first["ErrorName"], "first + second");
    EXPECT_EQ(first["RawData"], "");
    // An Info entry is reported as DEBUG, as the conversion test at the end also shows.
    EXPECT_EQ(first["LogLevel"], "DEBUG");
    EXPECT_EQ(first["PlayerId"], "player-9");
    EXPECT_EQ(first["GameId"], "kt");
    // The values depend on the device, so only their presence is checked.
    EXPECT_TRUE(first["ExtraData"].contains("UDID"));
    EXPECT_TRUE(first["ExtraData"].contains("DeviceModel"));

    const Json second = Json::parse(reports[1].messageBody);
    // 1200 characters went in and the limit of 1000 cut them.
    EXPECT_EQ(second["ErrorName"].get<std::string>().size(), 1000u);
    EXPECT_EQ(second["RawData"], "at Game.Update()");
    EXPECT_EQ(second["LogLevel"], "ERROR");
}

TEST_F(RemoteLog, TheMaximumLengthCountsCharactersSoThatACutNeverBreaksOneAndTheReportStillGoes) {
    InfraLogging target(LogLevel::Trace, server.Url(), "kt", 300);
    // The leading characters shift the rest so that a cut at 300 bytes would split a character.
    // The accented letter takes two bytes in UTF-8, leaving 299 bytes for it; the Chinese one
    // takes three, leaving 298.
    std::string message = "x";
    std::string stackTrace = "a ";
    for (int i = 0; i < 400; ++i) {
        message += "\u00e9";
        stackTrace += "\u4e2d";
    }
    Write(target, LogLevel::Error, message, stackTrace);

    const std::vector<Received> reports = WaitFor(1);
    ASSERT_EQ(reports.size(), 1u);
    const Json report = Json::parse(reports[0].messageBody);
    // One leading character and 299 accented ones make 300; the trace has two leading characters
    // and room for 298.
    std::string expectedName = "x";
    for (int i = 0; i < 299; ++i)
        expectedName += "\u00e9";
    EXPECT_EQ(report["ErrorName"], expectedName);
    std::string expectedTrace = "a ";
    for (int i = 0; i < 298; ++i)
        expectedTrace += "\u4e2d";
    EXPECT_EQ(report["RawData"], expectedTrace);
}

TEST_F(RemoteLog, TheLogChannelDeliversOnlyEntriesAtTheTargetsLevelAndNoAddressSendsNothing) {
    EXPECT_EQ(LoggerConfiguration().InfraLoggingUrl(), "");
    EXPECT_EQ(LoggerConfiguration().InfraLoggingMaxLogMessageLength(), 10000);
    EXPECT_EQ(LoggerConfiguration().InfraLoggingMinLevel(), LogLevel::Error);
    InfraLogging offline(LogLevel::Trace, LoggerConfiguration().InfraLoggingUrl(), "kt", 10000);
    // Logging with the default address must pass without an exception.
    Write(offline, LogLevel::Error, "nowhere", "");

    // The channel itself lets everything through, so it is the target's Warn level that holds back
    // the Info entry.
    ZLogManager::Init(LogLevel::Trace);
    const auto target = std::make_shared<InfraLogging>(LogLevel::Warn, server.Url(), "kt", 10000);
    ZLogManager::AddTarget(target);
    ZLogger::Info("quiet");
    ZLogger::Error("loud");
    // The manager is global, so a target left in it would go on posting to this test's server. The
    // report already handed over still arrives.
    ZLogManager::RemoveTarget(target);
    const std::vector<Received> reports = WaitFor(1);
    ASSERT_EQ(reports.size(), 1u);
    // Compared as a part of the name, which leaves room for text that the channel's formatting may
    // add.
    EXPECT_THAT(Json::parse(reports[0].messageBody)["ErrorName"].get<std::string>(), HasSubstr("loud"));
}

// The two directions are not inverses: Trace becomes Debug, and Debug turns back into Info.
TEST(RemoteLogLevels, LevelsConvertBothWays) {
    using L = LoggingLevelType;
    EXPECT_EQ(LoggingLevelTypeEx::ToInfraLogLevel(LogLevel::Trace), L::Debug);
    EXPECT_EQ(LoggingLevelTypeEx::ToInfraLogLevelString(LogLevel::Info), "DEBUG");
    EXPECT_EQ(LoggingLevelTypeEx::ToInfraLogLevelString(LogLevel::Warn), "WARN");
    EXPECT_EQ(LoggingLevelTypeEx::ToInfraLogLevelString(LogLevel::Fatal), "FATAL");
    // A number outside the known levels falls back to DEBUG instead of failing.
    EXPECT_EQ(LoggingLevelTypeEx::ToInfraLogLevelString(static_cast<LogLevel>(9)), "DEBUG");
    EXPECT_EQ(LoggingLevelTypeEx::ToLogLevel(L::Debug), LogLevel::Info);
    EXPECT_EQ(LoggingLevelTypeEx::ToLogLevel(L::Error), LogLevel::Error);
    EXPECT_EQ(LoggingLevelTypeEx::ToLogLevel(L::None), LogLevel::Trace);
}

} // namespace
