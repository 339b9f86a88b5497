/*
 * Draws debugging aids over the game with Dear ImGui and offers buttons that provoke log messages
 * and failures. The panel components add their Build method to the signal of DebugPanels and
 * submit their widgets anew on each call, after checking that they are active. LogTestPanel is
 * shared by two of them, and its failures either come back to Draw or end in the worker wrapper.
 * LoggingSample is itself a log target, so its message list is filled by logging calls and read by
 * drawing, under one lock. ZDebugLogger stands apart and writes its recent lines into a UiText.
 */
#include "core/debug/DebugOverlays.h"

#include "core/logs/LogEngineSource.h"
#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/canvas/Graphics.h"
#include "platform/render/DebugPanels.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"

#include <imgui.h>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Channels run from 0 to 1 and are clamped by ImGui; with its default packing, opaque red {1, 0,
// 0, 1} becomes 0xFF0000FF.
ImU32 ToImGui(Color color) {
    return ImGui::ColorConvertFloat4ToU32({color.r, color.g, color.b, color.a});
}

// A thread id can be printed only through a stream, and its text differs between platforms.
std::string ThreadId() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    return id.str();
}

// What the engine does with a failure that nothing caught on a worker thread: it reports it and goes on.
void ReportUncaught(std::exception_ptr failure) {
    if (const auto source = ZLogManager::GetFirstOrDefaultTarget<LogEngineSource>())
        source->UnhandledException(std::move(failure));
    else
        Log::Error("Unhandled failure: " + FailureMessage(failure));
}

// An exception that leaves a thread's function ends the process through std::terminate, so
// everything is caught here. The thread is detached and may outlive the caller; the work is
// therefore copied in and should hold no references to the caller's locals.
template <class Work>
void OnWorker(Work work) {
    std::thread([work] {
        try {
            work();
        } catch (...) {
            ReportUncaught(std::current_exception());
        }
    }).detach();
}

// A plain function pointer, so an action is a free function or a lambda without captures.
struct TestButton {
    const char* label;
    void (*action)();
};

// Buttons appear in this order. ImGui also derives a button's identity from its label, so labels
// must differ within the table.
const TestButton testButtons[] = {
    {"StackOverflow", [] {}},
    // A worker that overflows its stack would take the whole game with it; the button is kept but does nothing.
    {"StackOverflow Thread", [] {}},
    {"Debug.Assert", [] {}},
    {"Unhandled NullReference", LogTestPanel::NullReference},
    {"Unhandled ThrowNewException", LogTestPanel::ThrowException},
    {"Unhandled NullReference Thread", LogTestPanel::ThreadNullReference},
    {"ThrowNewException Thread", LogTestPanel::ThrowExceptionThread},
    {"Debug Exception", LogTestPanel::DebugException},
    {"ZLogger.Exception(new Exception", [] { ZLogger::Fatal(std::runtime_error("Custom Exception")); }},
    {"Debug Exception Thread", LogTestPanel::ThreadDebugException},
    {"Debug Error", LogTestPanel::DebugError},
    {"Debug.Log", [] { Log::Info("Sample Debug Log"); }},
    {"Debug.LogFormat", [] { Log::Info(FormatInvariant("Sample Debug LogFormat {0}", "Lalalla")); }},
    {"ZLogger.Custom", [] {}},
    {"ZLogger.TRACE wrong format ", [] {}},
    {"Logger custom format Fatal", [] { ZLogger::CustomFormat("Custom fail", LogLevel::Fatal); }},
    {"Logger trace concat", [] {}},
};

float ScreenHeight() {
    return static_cast<float>(Service<Screen>().Size().y);
}

} // namespace

namespace EditorGUITools {

// Takes screen coordinates and paints above all windows, so it needs no open window. A rect at 10,
// 20 sized 30 by 40 spans the corners 10, 20 and 40, 60. The text starts at the top left and is
// not clipped to the rect.
void DrawRect(Rect position, Color color, const std::string& content) {
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImVec2 min{position.x, position.y};
    const ImVec2 max{position.x + position.width, position.y + position.height};
    draw->AddRectFilled(min, max, ToImGui(color));
    if (!content.empty())
        draw->AddText(min, ToImGui(Color::Black()), content.c_str());
}

// Without content the box takes the remaining width and the height of one framed widget; with
// content it is just as large as the text.
void LayoutBox(Color color, const std::string& content) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = content.empty() ? ImVec2(ImGui::GetContentRegionAvail().x, ImGui::GetFrameHeight())
                                        : ImGui::CalcTextSize(content.c_str());
    ImGui::GetWindowDrawList()->AddRectFilled(at, {at.x + size.x, at.y + size.y}, ToImGui(color));
    if (!content.empty())
        ImGui::GetWindowDrawList()->AddText(at, ToImGui(Color::Black()), content.c_str());
    // Draw list calls do not move the layout cursor. This reserves the space, or the next widget
    // would land on top of the box.
    ImGui::Dummy(size);
}

} // namespace EditorGUITools

namespace LogTestPanel {

// Throws where a real null dereference would be undefined behaviour, so that the catch in OnWorker
// can see the failure.
void NullReference() {
    throw MissingObjectError("Test");
}

void ThrowException() {
    throw std::runtime_error("0 ThrowException");
}

void ThreadNullReference() {
    OnWorker(NullReference);
}

void ThrowExceptionThread() {
    // The id is taken inside the lambda and so names the worker, not the thread that pressed the
    // button.
    OnWorker([] { throw std::runtime_error("0 ThrowExceptionThread=" + ThreadId()); });
}

void DebugException() {
    Log::Exception(std::runtime_error("Sample Debug Exception"));
}

// Logs from several threads at once. Messages 1 to 3 keep their order, and 4 starts after them; 0
// runs on its own and may turn up anywhere, even last.
void ThreadDebugException() {
    OnWorker([] { Log::Exception(std::runtime_error("0 ThreadDebugException=" + ThreadId())); });
    Log::Exception(std::runtime_error("1 ThreadDebugException"));
    Log::Exception(std::runtime_error("2 ThreadDebugException"));
    ZLogger::Fatal(std::runtime_error("3 ThreadDebugException"));
    OnWorker([] { Log::Exception(std::runtime_error("4 ThreadDebugException+" + ThreadId())); });
}

void DebugError() {
    Log::Error("Sample Debug Log Error");
}

// Gives false when a pressed button's action threw. The exception is logged and stops here, so
// callers still reach their ImGui::End; the buttons after it are left out of that pass.
bool Draw() {
    for (const TestButton& button : testButtons) {
        if (!ImGui::Button(button.label))
            continue;
        try {
            button.action();
        } catch (const std::exception& error) {
            Log::Exception(error);
            return false;
        }
    }
    return true;
}

} // namespace LogTestPanel

void FPSDisplay::OnCreated() {
    Service<DebugPanels>().build.AddListener({this, &FPSDisplay::Build});
}

void FPSDisplay::OnFrame() {
    // Moves a tenth of the way towards the newest frame time, which steadies the readout: at 0.016
    // s, one frame of 0.036 s raises it only to 0.018. Unscaled time keeps slow motion or a pause
    // from distorting it.
    deltaTime += (Time::UnscaledDelta() - deltaTime) * 0.1f;
}

void FPSDisplay::Toggle() {
    GetObject()->SetActive(!GetObject()->IsActiveSelf());
}

std::string FPSDisplay::Text() const {
    // The rate comes from the smoothed frame time: 0.02 s reads as 20.0 ms and 50 fps.
    return FormatInvariant("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
}

void FPSDisplay::Build() {
    // Toggle changes only the object's active flag and leaves the listener in place, so the check
    // belongs here.
    if (!IsActiveAndEnabled())
        return;
    const int height = static_cast<int>(ScreenHeight());
    // In whole pixels.
    const int labelPixels = height * 2 / 100;
    // Multiplying first matters in whole numbers, as 2 / 50 alone would be 0. A height of 1080
    // gives 2160 / 50 = 43 here and 21 for the label.
    const int fontPixels = height * 2 / 50;
    const float labelHeight = static_cast<float>(labelPixels);
    const float fontSize = static_cast<float>(fontPixels);
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowBgAlpha(0);
    ImGui::Begin("FPSDisplay", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::SetWindowFontScale(fontSize / ImGui::GetFontSize());
    ImGui::Dummy({0, 0});
    ImGui::SameLine();
    ImGui::TextColored({0, 1, 0, 1}, "%s", Text().c_str());
    // Clamped because the font is larger than the label: 21 - 43 would be a negative height.
    ImGui::Dummy({0, std::max(0.0f, labelHeight - fontSize)});
    ImGui::End();
}

void DebugComponent::Describe(Description<DebugComponent>& type) {
    type.Field("debug", &DebugComponent::debug).Field("sp", &DebugComponent::sp);
}

void DebugComponent::OnCreated() {
    // The override replaces the base method, so the singleton's own creation step runs only
    // through this call.
    ZSingleton<DebugComponent>::OnCreated();
    Service<DebugPanels>().build.AddListener({this, &DebugComponent::Build});
}

void DebugComponent::Build() {
    if (!IsActiveAndEnabled())
        return;
    // ImGui counts y downwards while sp.y counts from the bottom: with a height of 1080, 100 lands
    // at 980. The marker is drawn even when debug is off.
    EditorGUITools::DrawRect({sp.x, ScreenHeight() - sp.y, 10, 10}, {1, 0, 0, 1});
    if (!debug)
        return;
    ImGui::Begin("DebugComponent");
    LogTestPanel::Draw();
    ImGui::End();
}

void DebugComponent::测试协程() {
    StartRoutine(TestRoutine(0));
}

// Each level logs and then waits for the next one. Depths 0 to 10 log, eleven lines in all, and
// depth 11 returns at once.
Routine DebugComponent::TestRoutine(int depth) {
    if (depth > 10)
        co_return;
    Log::Info("执行协程序");
    co_await TestRoutine(depth + 1);
}

// Checks removing a listener while its own signal is dispatching: 1 is logged and triggers cancel,
// which removes the listener, so 2 should log nothing. The captured references hold because all
// dispatching ends before the locals go.
void DebugComponent::测试信号() {
    Signal<int> signal;
    Signal<> cancel;
    const Callback<void(int)> listener = {this, [&cancel](int value) {
                                              Log::Info(std::to_string(value));
                                              cancel.Dispatch();
                                          }};
    signal.AddListener(listener);
    cancel.AddListener({this, [&signal, listener] { signal.RemoveListener(listener); }});
    signal.Dispatch(1);
    signal.Dispatch(2);
}

void LoggingSample::OnStarted() {
    // The aliasing constructor with an empty owner gives a pointer that owns nothing, so the log
    // manager cannot delete or keep alive this component. OnDestroyed must therefore take the
    // target out again.
    registration = std::shared_ptr<ILogTarget>(std::shared_ptr<ILogTarget>(), this);
    LogManager::AddTarget(registration);
    Service<DebugPanels>().build.AddListener({this, &LoggingSample::Build});
}

void LoggingSample::OnDestroyed() {
    // Empty when OnStarted never ran.
    if (registration)
        LogManager::RemoveTarget(registration);
    registration.reset();
}

void LoggingSample::Log(IFormatter& formatter) {
    LogThreaded(formatter);
}

// May be called from any logging thread; the lock guards the list against Messages, which copies
// it for drawing.
void LoggingSample::LogThreaded(IFormatter& formatter) {
    const std::string& message = formatter.Message();
    const std::scoped_lock guard(lock);
    _logArgs.push_back(message);
}

LogLevel LoggingSample::MinLogLevel() const {
    return MinLogLevel_;
}

// Makes no copy: it changes this target's own level and hands back the same registration, which is
// null before OnStarted.
std::shared_ptr<ILogTarget> LoggingSample::Clone(LogLevel minLogLevel) {
    MinLogLevel_ = minLogLevel;
    return registration;
}

// Returns a copy, so drawing walks a snapshot and does not hold up threads that log meanwhile.
std::deque<std::string> LoggingSample::Messages() const {
    const std::scoped_lock guard(lock);
    return _logArgs;
}

void LoggingSample::Build() {
    if (!IsActiveAndEnabled())
        return;
    ImGui::Begin("LoggingSample");
    // Messages are fetched after the buttons have run, and are left out of a pass in which a test
    // threw. TextUnformatted prints percent signs as they are.
    if (LogTestPanel::Draw())
        for (const std::string& message : Messages())
            ImGui::TextUnformatted(message.c_str());
    ImGui::End();
}

namespace {

// The id is the object's address in decimal, which pairs an Awake line with its Destroy line; an
// address can be used again after that. typeid on the reference yields the actual derived class.
std::string TraceText(const char* step, const Component& component) {
    return FormatInvariant("[{0}]Instance Id: {1} type: {2}", step,
                           static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&component)),
                           ShortTypeName(typeid(component)));
}

} // namespace

void TraceComponent::OnCreated() {
    ZLogger::CustomFormat(TraceText("Awake", *this), LogLevel::Trace);
}

void TraceComponent::OnDestroyed() {
    ZLogger::CustomFormat(TraceText("Destroy", *this), LogLevel::Trace);
}

void ZDebugLogger::Init() {}

// Flips the open state on each call, even with a null output, which detaches the text. Lines
// collected while detached appear once an output is given.
bool ZDebugLogger::Switch(UiText* o) {
    output = o;
    open = !open;
    if (o)
        o->GetObject()->SetActive(open);
    Print();
    return open;
}

void ZDebugLogger::HandleLog(const std::string& logString, const std::string& stackTrace, int type) {
    log.push_back(logString);
    // One line is added per call, so dropping one is enough to hold the limit; with a limit of 3,
    // the fourth line pushes out the first.
    if (log.size() > maximumLines)
        log.pop_front();
    Print();
}

// Rebuilds the whole text, oldest line first, whether or not the output is shown.
void ZDebugLogger::Print() {
    if (!output)
        return;
    output->text.clear();
    for (const std::string& line : log)
        output->text += line + "\n";
}

REGISTER_COMPONENT(FPSDisplay);
REGISTER_COMPONENT(DebugComponent);
REGISTER_COMPONENT(LoggingSample);
REGISTER_COMPONENT(TraceComponent);
