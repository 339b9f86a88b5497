#pragma once

#include "app/context/ApplicationContext.h"
#include "platform/base/Signal.h"
#include "platform/base/TypeName.h"

#include <functional>
#include <map>
#include <string>
#include <typeindex>

// The one loading bar of start-up. Each loading step reports its own progress, 0 to 1, under its command type; the
// service weights the steps into one overall value. A service.
class KTLoadingService {
public:
    KTLoadingService();

    bool IsLoaded() const;

    template <class Step>
    void RegisterProgressUpdater(int weight) {
        RegisterProgressUpdater(typeid(Step), weight);
    }
    // Throws std::logic_error for a step that is not registered.
    template <class Step>
    void ReportProgress(float percentage01) {
        ReportProgress(percentage01, typeid(Step));
    }
    void ReportProgress(float percentage, const std::type_info& step);
    // Sends the overall progress, and the completion when it is exactly 1.
    float RefreshProgress();
    float GetCurrentProgress(std::type_index step) const;
    // Forgets every report, registration and subscriber, then registers the steps of the current mode again.
    void Reset();

    Signal<float> ProgressUpdated;
    Signal<> ProgressComplete;

private:
    void Setup();
    void SetupMain();
    void SetupCommon();
    void RegisterProgressUpdater(const std::type_info& step, int weight);

    // The registration that each game mode runs.
    std::map<GameMode, void (KTLoadingService::*)()> _setups;
    std::map<std::type_index, float> _progressUpdaterProgress;
    // Registration order is kept for a sum that always adds up the same way.
    std::vector<std::pair<std::type_index, int>> _progressUpdaterWeights;
    int _totalWeight = 0;
    bool isLoaded = false;
};
