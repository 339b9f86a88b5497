/*
 * Checks the debugging aids: the frame time display, the marker, the trace components and the
 * on-screen log. Tests place a component, run some frames, and compare its text, captured pixels
 * or logged messages. Where drawing is involved, the small screen and the DebugPanels service are
 * set up before the component exists.
 */
#include "core/debug/DebugOverlays.h"
#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"
#include "platform/canvas/Graphics.h"
#include "platform/render/DebugPanels.h"
#include "support/Drawing.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Recorder : public ILogTarget {
public:
    void Log(IFormatter& formatter) override { messages.push_back(formatter.Message()); }
    // The lowest level is asked for so that trace messages are recorded too.
    LogLevel MinLogLevel() const override { return LogLevel::Trace; }
    std::shared_ptr<ILogTarget> Clone(LogLevel) override { return nullptr; }
    std::vector<std::string> messages;
};

} // namespace

TEST(DebugOverlaysTest, TheFrameTimeSettlesOnASteadyRate) {
    const SmallScreen screen;
    Service<DebugPanels>();
    const Handle<FPSDisplay> display = SceneObject::Create("fps")->AddComponent<FPSDisplay>();
    // The reading needs many frames to settle; at 60 frames a second it ends at 1000 / 60, or
    // about 16.7 ms.
    RunFrames(120);
    EXPECT_EQ(display->Text(), "16.7 ms (60 fps)");
    display->Toggle();
    // The second toggle undoes the first, so the object must be active again.
    display->Toggle();
    EXPECT_TRUE(display->GetObject()->IsActiveSelf());
}

TEST(DebugOverlaysTest, TheMarkerAndPanelDrawWithoutDisturbingTheFrame) {
    const SmallScreen screen;
    Service<DebugPanels>();
    const Handle<DebugComponent> marker = SceneObject::Create("debug")->AddComponent<DebugComponent>();
    marker->sp = {20, 20, 0};
    RunFrames(2);
    const Image image = screen.Capture();
    // Two points ten apart pin down the place of the marker: the one at 45 is red and the one at
    // 35 is not.
    EXPECT_TRUE(Near(image.Pixel(25, 45), Color{1, 0, 0, 1}));
    EXPECT_FALSE(Near(image.Pixel(25, 35), Color{1, 0, 0, 1}));
    // Turns on the extra panel. The two frames merely have to run, and no picture is compared.
    marker->debug = true;
    RunFrames(2);
}

TEST(DebugOverlaysTest, TheTestRoutineAndSignalLogWhatTheySay) {
    const LogCapture capture;
    const Handle<DebugComponent> debug = SceneObject::Create("debug")->AddComponent<DebugComponent>();
    debug->测试协程();
    RunFrames(3);
    EXPECT_EQ(std::count(capture.lines.begin(), capture.lines.end(), "执行协程序"), 11);
    debug->测试信号();
    EXPECT_EQ(std::count(capture.lines.begin(), capture.lines.end(), "1"), 1);
    EXPECT_EQ(std::count(capture.lines.begin(), capture.lines.end(), "2"), 0);
}

TEST(DebugOverlaysTest, TracesAndTheSampleTargetHearTheirChannels) {
    ZLogManager::Init(LogLevel::Trace);
    auto recorder = std::make_shared<Recorder>();
    // Added before the component exists, because its first message is written as it awakes.
    ZLogManager::AddTarget(recorder);
    const Handle<SceneObject> object = SceneObject::Create("traced");
    object->AddComponent<TraceComponent>();
    object->Destroy();
    RunFrames(1);
    // One message comes from waking and one from destruction, which needs the frame above to
    // happen.
    ASSERT_EQ(recorder->messages.size(), 2u);
    EXPECT_THAT(recorder->messages[0], testing::HasSubstr("]: [Awake]Instance Id: "));
    EXPECT_THAT(recorder->messages[1], testing::HasSubstr("type: TraceComponent"));

    const Handle<LoggingSample> sample = SceneObject::Create("sample")->AddComponent<LoggingSample>();
    RunFrames(1);
    LogManager::Default()->Write(LogEntry(LogLevel::Info, std::nullopt, "first", {}));
    LogManager::Default()->Write(LogEntry(LogLevel::Info, std::nullopt, "second", {}));
    EXPECT_THAT(sample->Messages(), ElementsAre("first", "second"));
    sample->GetObject()->Destroy();
    RunFrames(1);
    // The sample takes its target away with it, so nothing is left listening on the default
    // manager.
    EXPECT_TRUE(LogManager::Default()->Targets().empty());
}

TEST(DebugOverlaysTest, TheOnScreenLogKeepsSixtyLines) {
    const Handle<ZDebugLogger> logger = ZDebugLogger::Instance();
    const Handle<UiText> text = SceneObject::Create("log")->AddComponent<UiText>();
    EXPECT_TRUE(logger->Switch(text));
    for (int line = 0; line < 61; ++line)
        logger->HandleLog("line " + std::to_string(line), "", 3);
    EXPECT_EQ(logger->log.size(), 60u);
    EXPECT_EQ(logger->log.front(), "line 1");
    EXPECT_THAT(text->text, testing::EndsWith("line 60\n"));
    // Switching again with the same text turns the log off, returns false and hides the text
    // object.
    EXPECT_FALSE(logger->Switch(text));
    EXPECT_FALSE(text->GetObject()->IsActiveSelf());
}
