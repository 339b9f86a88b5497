#pragma once

#include "core/RoundRobinStorageArray.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/inject/Mediation.h"

#include <memory>
#include <string>

class IConfigurationManager;
class IDelayedDispatcher;
class FPSMonitorConfiguration;

// Averages the frame rate over a window of recent frames and says when it falls to the threshold or below, and when
// it rises above it again.
class FPSMonitorServiceView : public View {
public:
    void Initialize(int recordedFrameCount, int alertThreshold);
    // Ends an alert without announcing it.
    void Deinitialize();
    float GetAverageFrameTime() const;
    int GetAverageFPS() const;
    bool IsInitialized() const;

    Signal<int> FPSAlertStarted;
    Signal<> FPSAlertEnded;

protected:
    void OnFrame() override;

private:
    std::unique_ptr<RoundRobinStorageArray<float>> recordedFrameTimes;
    int alertThreshold = 0;
    bool inAlertMode = false;
    bool isInitialized = false;
};

// Starts its view five seconds after the start-up sequence ends, when the deployment enables monitoring, and logs the
// view's alerts as warnings. Its context binds the start-up signal under the name startupSignalName.
class FPSMonitorServiceMediator : public MediatorOf<FPSMonitorServiceView> {
public:
    static constexpr const char* startupSignalName = "StartupSequenceCompleteSignal";
    static constexpr float startDelaySeconds = 5;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    void Initialize();
    static bool CheckConfigurationIsValid(const FPSMonitorConfiguration& configuration);
    Handle<FPSMonitorServiceView> MediatedFPSMonitorServiceView() const;
    // Throws for an invalid configuration.
    void StartMonitoring();

    Ref<IConfigurationManager> ConfigurationManager;
    Handle<IDelayedDispatcher> DelayedDispatcher;
    Ref<Signal<>> StartupSequenceCompleteSignal;

private:
    void OnStartupSequenceFinished();
    void OnFPSAlertStarted(int averageFps);
    void OnFPSAlertEnded();

    bool didInitialize = false;
    std::string startToken;
};
