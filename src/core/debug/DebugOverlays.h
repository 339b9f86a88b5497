#pragma once

#include "core/ZSingleton.h"
#include "core/logs/LogEntry.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <deque>
#include <mutex>
#include <string>

class UiText;

// Flat boxes for debug panels, drawn with the immediate-mode GUI inside a panel pass.
namespace EditorGUITools {

// In screen points, y down from the top.
void DrawRect(Rect position, Color color, const std::string& content = {});
// Takes its place in the panel's layout.
void LayoutBox(Color color, const std::string& content = {});

} // namespace EditorGUITools

// The test buttons of the logging panels. Each provokes a failure or a log line of a kind, so that the way it is
// reported can be watched; several fail on purpose.
namespace LogTestPanel {

void NullReference();
void ThrowException();
// These start a worker thread whose failure nothing catches; it is reported as uncaught and the game goes on.
void ThreadNullReference();
void ThrowExceptionThread();
void DebugException();
void ThreadDebugException();
void DebugError();

// Lays out the buttons; a button whose action fails ends the pass there, and the failure is reported as uncaught.
// False when that happened.
bool Draw();

} // namespace LogTestPanel

// A smoothed frame time in the top-left corner.
class FPSDisplay : public Component {
public:
    void Toggle();
    // "16.7 ms (60 fps)"
    std::string Text() const;

    float deltaTime = 0;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void Build();
};

// A red square at a screen point measured from the bottom-left, and the logging test panel when `debug` is set.
class DebugComponent : public ZSingleton<DebugComponent> {
public:
    static void Describe(Description<DebugComponent>& type);

    // Starts TestRoutine at depth 0.
    void 测试协程();
    // An integer signal whose listener removes itself through a cancel signal: only the first value is logged.
    void 测试信号();
    static Routine TestRoutine(int depth);

    bool debug = false;
    Vec3 sp{0};

protected:
    void OnCreated() override;

private:
    void Build();
};

// The logging library's sample target: it keeps every message it hears and shows them below the test buttons.
class LoggingSample : public Component, public ILogTarget, public ILogTargetThreaded {
public:
    void Log(IFormatter& formatter) override;
    void LogThreaded(IFormatter& formatter) override;
    LogLevel MinLogLevel() const override;
    std::shared_ptr<ILogTarget> Clone(LogLevel minLogLevel) override;

    std::deque<std::string> Messages() const;

    LogLevel MinLogLevel_ = LogLevel::Trace;

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    void Build();

    mutable std::mutex lock;
    std::deque<std::string> _logArgs;
    std::shared_ptr<ILogTarget> registration;
};

// Logs, at Trace, when a component of its kind is made and destroyed.
class TraceComponent : public Component {
protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

// An on-screen log of the last sixty lines.
class ZDebugLogger : public ZSingleton<ZDebugLogger> {
public:
    static constexpr size_t maximumLines = 60;

    void Init();
    // Shows or hides `o` and makes it the output; the new state.
    bool Switch(UiText* o);
    void Print();
    void HandleLog(const std::string& logString, const std::string& stackTrace, int type);

    bool open = false;
    Handle<UiText> output;
    std::deque<std::string> log;
};
