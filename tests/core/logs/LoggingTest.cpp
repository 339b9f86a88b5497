/*
 * Follows log lines from the static loggers and the platform's log through the channel to its
 * targets. The usual order is ZLogManager::Init, then AddTarget, then logging, and a line logged
 * without a channel is lost. RecordingTarget shows what reaches the channel's targets, while
 * LogCapture shows what passes through the platform's log. Comparing the two reveals lines that
 * were dropped or printed twice.
 */
#include "core/logs/LogEngineSource.h"
#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// A plain target, which hears only what the main thread writes.
class RecordingTarget : public ILogTarget {
public:
    void Log(IFormatter& formatter) override {
        // Throwing before anything is recorded leaves the lists of a failing target empty.
        if (fails)
            throw std::runtime_error("target failed");
        messages.push_back(formatter.Message());
        levels.push_back(formatter.Level());
    }
    LogLevel MinLogLevel() const override { return level; }
    std::shared_ptr<ILogTarget> Clone(LogLevel) override { return nullptr; }

    // The lowest level by default, so that filtering seen in a test comes from the channel and not
    // from this target.
    LogLevel level = LogLevel::Trace;
    bool fails = false;
    std::vector<std::string> messages;
    std::vector<LogLevel> levels;
};

// Formats one untagged entry directly, without a channel or a target.
std::string Message(std::optional<std::string> format, LogArgs args) {
    DefaultFormatter formatter(LogEntry(LogLevel::Info, std::nullopt, std::move(format), std::move(args)));
    return formatter.Message();
}

} // namespace

TEST(LoggingTest, FormatsMessagesWithoutEverFailing) {
    EXPECT_EQ(Message("a {0} b", {7}), "a 7 b");
    // An index with no matching argument stays in the text, and the unused argument is appended
    // after a comma.
    EXPECT_EQ(Message("x {2}", {7}), "x {2}, 7");
    // A missing format and a null argument together leave a single placeholder, followed by the
    // remaining argument.
    EXPECT_EQ(Message(std::nullopt, {nullptr, "b"}), "[-], b");
    EXPECT_EQ(Message("{braces} stay", {}), "{braces} stay");
    EXPECT_EQ(Message("", {}), "[-]");
    DefaultFormatter tagged(LogEntry(LogLevel::Info, "Net", "m", {}));
    EXPECT_EQ(tagged.Message(), "[Net] m");
}

TEST(LoggingTest, DropsEverythingBeforeTheChannelIsSetUp) {
    // Nothing in this test calls Init, so it relies on no channel being left over from an earlier
    // test.
    const LogCapture capture;
    ZLogger::Error("lost");
    EXPECT_THAT(capture.lines, IsEmpty());
}

TEST(LoggingTest, PrefixesTheCallerAndFiltersByTheStartUpLevel) {
    ZLogManager::Init(LogLevel::Error);
    auto target = std::make_shared<RecordingTarget>();
    ZLogManager::AddTarget(target);
    const LogCapture capture;

    ZLogger::Warn("not shown");
    ZLogger::Info("not shown");
    // The logging call must stay on the line directly below, because its line number is part of
    // the expected text.
    const int line = __LINE__ + 1;
    ZLogger::Error("went {0}", {"wrong"});

    // The prefix holds the path of this source file, the function and the line. TestBody is the
    // method that GoogleTest generates for the test, so moving this file changes the expected text
    // but renaming the test does not.
    const std::string expected =
        "[tests/core/logs/LoggingTest.cpp][TestBody][" + std::to_string(line) + "]: went wrong";
    EXPECT_THAT(target->messages, ElementsAre(expected));
    // Printed once, through the platform's log.
    EXPECT_THAT(capture.errors, ElementsAre(expected));
}

TEST(LoggingTest, FatalWritesTheFailureAndThenThePrefixedMessage) {
    ZLogManager::Init(LogLevel::Error);
    auto target = std::make_shared<RecordingTarget>();
    ZLogManager::AddTarget(target);
    ZLogger::Fatal(std::runtime_error("Custom Exception"));
    ZLogger::CustomFormat("Custom fail", LogLevel::Fatal);
    // Two calls make three entries: Fatal writes the exception's own text at level Fatal and then
    // a prefixed message at level Error, and CustomFormat adds the third.
    ASSERT_EQ(target->messages.size(), 3u);
    EXPECT_EQ(target->messages[0], "Custom Exception");
    EXPECT_THAT(target->levels, ElementsAre(LogLevel::Fatal, LogLevel::Error, LogLevel::Fatal));
    EXPECT_THAT(target->messages[1], HasSubstr("][TestBody]["));
}

TEST(LoggingTest, PlatformLinesBecomeEntriesAndFailuresArePrintedOnce) {
    ZLogManager::Init(LogLevel::Error);
    auto target = std::make_shared<RecordingTarget>();
    ZLogManager::AddTarget(target);
    const LogCapture capture;

    Log::Warning("below the level");
    Log::Exception(std::runtime_error("boom"));
    // The warning lies below the Error level given to Init, so the exception is the only entry so
    // far.
    EXPECT_EQ(target->messages.size(), 1u);
    EXPECT_THAT(target->messages[0], HasSubstr("boom"));
    // The platform's observers see the caller's line once, not again when the engine source prints it.
    EXPECT_EQ(capture.errors.size(), 1u);
    Log::Error("plain");
    EXPECT_EQ(capture.errors.size(), 2u);

    // Reported by the engine itself: the other targets hear it, nothing prints it again.
    auto source = ZLogManager::GetFirstOrDefaultTarget<LogEngineSource>();
    ASSERT_TRUE(source);
    // Calls the source's receiving method directly. The target goes from two entries to three,
    // while the platform's error count stays at two.
    source->LogMessageReceived("native", "", LogEngineSource::EngineLogKind::Exception);
    EXPECT_EQ(target->messages.size(), 3u);
    EXPECT_EQ(capture.errors.size(), 2u);
}

TEST(LoggingTest, AfterSetUpOnlyErrorsReachTheConsoleWhileObserversSeeEveryPlatformLine) {
    std::vector<std::string> console;
    // This handler takes the place of the console, while the capture below listens as an observer.
    // The same six calls give two lines here and four there.
    Log::SetHandler([&console](const Log::Entry& entry) { console.push_back(entry.text); });
    ZLogManager::Init(LogLevel::Error);
    auto target = std::make_shared<RecordingTarget>();
    ZLogManager::AddTarget(target);
    const LogCapture capture;

    ZLogger::Info("game info");
    ZLogger::Warn("game warning");
    ZLogger::Error("game error");
    Log::Info("the screen is now 10x10");
    Log::Warning("platform warning");
    Log::Error("platform error");

    // Information and warnings from both loggers fall below Error, so one error from each is left.
    ASSERT_EQ(console.size(), 2u);
    EXPECT_THAT(console[0], HasSubstr("game error"));
    EXPECT_EQ(console[1], "platform error");
    EXPECT_EQ(target->messages.size(), 2u);
    // The game's source drops what lies below its level; every line of the platform's log is seen.
    ASSERT_EQ(capture.lines.size(), 4u);
    EXPECT_THAT(capture.lines[0], HasSubstr("game error"));
    // The first line is skipped because it carries the caller prefix and cannot be compared as a
    // whole.
    EXPECT_THAT(std::vector(capture.lines.begin() + 1, capture.lines.end()),
                ElementsAre("the screen is now 10x10", "platform warning", "platform error"));
}

TEST(LoggingTest, AFailingTargetDoesNotStopTheOthersAndWorkerEntriesSkipPlainTargets) {
    ZLogManager::Init(LogLevel::Error);
    auto failing = std::make_shared<RecordingTarget>();
    failing->fails = true;
    auto target = std::make_shared<RecordingTarget>();
    // Registered ahead of the healthy target, so that an exception escaping from it could cut the
    // other one off.
    ZLogManager::AddTarget(failing);
    ZLogManager::AddTarget(target);
    const LogCapture capture;

    ZLogger::Error("main");
    // The join finishes the worker's entry before the checks run, so the lists can be read without
    // a lock.
    std::thread([] { ZLogger::Error("worker"); }).join();

    ASSERT_EQ(target->messages.size(), 1u);
    EXPECT_THAT(target->messages[0], HasSubstr("main"));
    ASSERT_EQ(capture.errors.size(), 2u);
    EXPECT_THAT(capture.errors[1], HasSubstr("worker"));
}

TEST(LoggingTest, TheToolkitLoggerStaysSilentUnlessConfigured) {
    ZLogManager::Init(LogLevel::Trace);
    auto target = std::make_shared<RecordingTarget>();
    ZLogManager::AddTarget(target);
    // The channel accepts Trace, so the silence comes from the toolkit logger having no configured
    // default and not from the level.
    Logger::Error("quiet");
    EXPECT_THAT(target->messages, IsEmpty());

    // The toolkit logger is handed the channel explicitly and takes effect through SetAsDefault.
    // Its text arrives without the caller prefix that ZLogger adds.
    auto toolkit = std::make_shared<Logger>(std::nullopt, ZLogManager::Default(), true, LogLevel::Trace);
    toolkit->SetAsDefault();
    Logger::CustomFormat("now {0}", LogLevel::Info, {"heard"});
    EXPECT_THAT(target->messages, ElementsAre("now heard"));
}

TEST(LoggingTest, TheChannelAndItsSourcesAreFreedWhenTheServicesAreReset) {
    ZLogManager::Init(LogLevel::Trace);
    ZLogManager::AddTarget(std::make_shared<RecordingTarget>());
    // Weak pointers do not keep their objects alive, so they can show whether the reset frees
    // them. A cycle of shared pointers between the channel and its sources would leave them
    // unexpired.
    const std::weak_ptr<ZLogManager> channel = ZLogManager::Default();
    const std::weak_ptr<LogEngineSource> source = ZLogManager::GetFirstOrDefaultTarget<LogEngineSource>();
    const std::weak_ptr<ZLogger> logger = ZLogger::DefaultLogger();
    // Without this check a source that was never found would pass the last expectations for the
    // wrong reason.
    ASSERT_FALSE(source.expired());
    ResetServices();
    EXPECT_TRUE(channel.expired());
    EXPECT_TRUE(source.expired());
    EXPECT_TRUE(logger.expired());
}
