/*
 * Watches the average frame rate over a full window of frames and logs when it drops to a
 * threshold or recovers. The mediator waits for the start-up signal and then a delay, reads the
 * configuration and initializes the view. From then on the view's OnFrame stores frame times and
 * dispatches the two alert signals the mediator listens to. OnRemove cancels a start that is still
 * pending and detaches from the view if monitoring had begun.
 */
#include "core/performance/FPSMonitorService.h"

#include "core/DelayedDispatcher.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Time.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Description.h"

#include <limits>
#include <stdexcept>

namespace {

// The smallest window a configuration may ask for, in frames: 10 passes, 9 makes StartMonitoring
// throw.
constexpr int minimumWindow = 10;

} // namespace

// Begins with an empty window and no alert, so calling it again discards the recorded frames.
// OnFrame does nothing until isInitialized is set here.
void FPSMonitorServiceView::Initialize(int recordedFrameCount, int alertThreshold) {
    recordedFrameTimes = std::make_unique<RoundRobinStorageArray<float>>(recordedFrameCount);
    this->alertThreshold = alertThreshold;
    inAlertMode = false;
    isInitialized = true;
}

void FPSMonitorServiceView::Deinitialize() {
    recordedFrameTimes.reset();
    alertThreshold = -1;
    inAlertMode = false;
    isInitialized = false;
}

// Needs an initialized view with at least one stored frame, since it dereferences the window and
// divides by the stored count.
float FPSMonitorServiceView::GetAverageFrameTime() const {
    float sum = 0;
    const int count = recordedFrameTimes->StoredItemCount();
    for (int index = 0; index < count; ++index)
        sum += (*recordedFrameTimes)[index];
    return sum / static_cast<float>(count);
}

int FPSMonitorServiceView::GetAverageFPS() const {
    // The check that follows is a negated comparison so that NaN is caught along with infinity;
    // neither can be cast to int. Ordinary rates are truncated, not rounded: an average of 0.0168
    // s gives about 59.5 and returns 59.
    const float rate = 1.0f / GetAverageFrameTime();
    // A standing clock makes the rate infinite, which counts as the lowest rate of all.
    if (!(rate < static_cast<float>(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rate);
}

void FPSMonitorServiceView::OnFrame() {
    if (!isInitialized)
        return;
    recordedFrameTimes->Store(Time::Delta());
    // There is no verdict until the window is full, so a few slow frames right after the start
    // cannot raise an alert on their own.
    if (recordedFrameTimes->StoredItemCount() < recordedFrameTimes->StorageSize())
        return;
    const int average = GetAverageFPS();
    // inAlertMode makes each signal go out once per crossing instead of on each frame. With a
    // threshold of 30, an average of 30 starts the alert and 31 ends it.
    if (average > alertThreshold) {
        if (inAlertMode) {
            inAlertMode = false;
            FPSAlertEnded.Dispatch();
        }
    } else if (!inAlertMode) {
        inAlertMode = true;
        FPSAlertStarted.Dispatch(average);
    }
}

void FPSMonitorServiceMediator::Inject(Injector& inject) {
    inject(ConfigurationManager);
    inject(DelayedDispatcher);
    inject(StartupSequenceCompleteSignal, startupSignalName);
}

void FPSMonitorServiceMediator::OnRegister() {
    if (StartupSequenceCompleteSignal)
        StartupSequenceCompleteSignal->AddListener({this, &FPSMonitorServiceMediator::OnStartupSequenceFinished});
}

void FPSMonitorServiceMediator::Initialize() {}

Handle<FPSMonitorServiceView> FPSMonitorServiceMediator::MediatedFPSMonitorServiceView() const {
    return MediatedView();
}

bool FPSMonitorServiceMediator::CheckConfigurationIsValid(const FPSMonitorConfiguration& configuration) {
    return configuration.FPSAverageFrameCount >= minimumWindow;
}

// The token is kept so that OnRemove can cancel the start while it is still waiting.
void FPSMonitorServiceMediator::OnStartupSequenceFinished() {
    if (DelayedDispatcher)
        startToken =
            DelayedDispatcher->Dispatch({this, &FPSMonitorServiceMediator::StartMonitoring}, startDelaySeconds);
}

void FPSMonitorServiceMediator::StartMonitoring() {
    // The delayed call has now fired, so its token is spent; an empty token tells OnRemove that
    // there is nothing to cancel.
    startToken.clear();
    const auto configuration =
        ConfigurationManager ? ConfigurationManager->GetConfiguration<FPSMonitorConfiguration>() : nullptr;
    if (!configuration || !configuration->Enabled)
        return;
    if (!CheckConfigurationIsValid(*configuration))
        throw std::invalid_argument("Invalid FPS monitor configuration");
    ZLogger::CustomFormat("Starting FPS monitoring", LogLevel::Trace);
    const Handle<FPSMonitorServiceView> view = MediatedFPSMonitorServiceView();
    // The listeners are attached before the view starts measuring, so no alert can pass unheard.
    view->FPSAlertStarted.AddListener({this, &FPSMonitorServiceMediator::OnFPSAlertStarted});
    view->FPSAlertEnded.AddListener({this, &FPSMonitorServiceMediator::OnFPSAlertEnded});
    view->Initialize(configuration->FPSAverageFrameCount, configuration->FPSAlertThreshold);
    // Set last, because OnRemove uses it to decide whether there are listeners to detach and a
    // view to shut down.
    didInitialize = true;
}

void FPSMonitorServiceMediator::OnFPSAlertStarted(int averageFps) {
    ZLogger::Warn("FPS alert started: " + std::to_string(averageFps));
}

void FPSMonitorServiceMediator::OnFPSAlertEnded() {
    ZLogger::Warn("FPS alert ended");
}

void FPSMonitorServiceMediator::OnRemove() {
    if (StartupSequenceCompleteSignal)
        StartupSequenceCompleteSignal->RemoveListener({this, &FPSMonitorServiceMediator::OnStartupSequenceFinished});
    // A start still waiting would otherwise run on a mediator and view that are gone.
    if (!startToken.empty() && DelayedDispatcher)
        DelayedDispatcher->Cancel(startToken);
    startToken.clear();
    if (didInitialize) {
        if (const Handle<FPSMonitorServiceView> view = MediatedFPSMonitorServiceView()) {
            view->FPSAlertStarted.RemoveListener({this, &FPSMonitorServiceMediator::OnFPSAlertStarted});
            view->FPSAlertEnded.RemoveListener({this, &FPSMonitorServiceMediator::OnFPSAlertEnded});
            view->Deinitialize();
        }
        didInitialize = false;
    }
}

REGISTER_COMPONENT(FPSMonitorServiceView);

bool FPSMonitorServiceView::IsInitialized() const {
    return isInitialized;
}
