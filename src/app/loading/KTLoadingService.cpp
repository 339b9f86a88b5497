/*
 * Combines the weighted progress of the loading steps into one value from 0 to 1 and sends it to
 * listeners. The constructor runs the registration of the current game mode, which fills the
 * weight list and its total. A report then stores one step's progress and recomputes the whole,
 * sending the completion when the result is exactly 1.
 */
#include "app/loading/KTLoadingService.h"

#include "app/context/ApplicationContext.h"
#include "app/login/LoginCommand.h"
#include "app/login/SignInCommands.h"
#include "app/login/StartupCommands.h"
#include "app/preloader/PreloaderCommands.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The steps' shares of the bar, 640 in all.
constexpr int serverConfigWeight = 50;
constexpr int assetUpdateWeight = 100;
constexpr int configSetupWeight = 10;
constexpr int mainSceneWeight = 20;
constexpr int preLoginWeight = 10;
constexpr int postLoginWeight = 100;
constexpr int loginWeight = 100;
constexpr int facebookLoginWeight = 100;
constexpr int appleLoginWeight = 100;
constexpr int sequenceCompleteWeight = 50;

} // namespace

KTLoadingService::KTLoadingService() {
    // Both game modes load the same way.
    _setups = {{GameMode::Main, &KTLoadingService::SetupMain}, {GameMode::LevelEditor, &KTLoadingService::SetupMain}};
    // The map has to be filled first, as Setup looks the mode up with at(), which throws for a
    // missing entry.
    Setup();
}

void KTLoadingService::Setup() {
    (this->*_setups.at(ApplicationContext::Instance().Mode))();
}

void KTLoadingService::SetupCommon() {
    RegisterProgressUpdater<LoadServerGlobalConfigCommand>(serverConfigWeight);
    RegisterProgressUpdater<AssetUpdateCommand>(assetUpdateWeight);
    RegisterProgressUpdater<ConfigSetupCommand>(configSetupWeight);
}

void KTLoadingService::SetupMain() {
    SetupCommon();
    RegisterProgressUpdater<LoadMainSceneCommand>(mainSceneWeight);
    RegisterProgressUpdater<PreLoginCommand>(preLoginWeight);
    RegisterProgressUpdater<PostLoginCommand>(postLoginWeight);
    RegisterProgressUpdater<LoginCommand>(loginWeight);
    RegisterProgressUpdater<FacebookLoginCommand>(facebookLoginWeight);
    RegisterProgressUpdater<AppleLoginCommand>(appleLoginWeight);
    RegisterProgressUpdater<StartupSequenceCompleteCommand>(sequenceCompleteWeight);
}

void KTLoadingService::RegisterProgressUpdater(const std::type_info& step, int weight) {
    // A second entry would count the step's weight twice, so it is refused before anything
    // changes.
    for (const auto& [registered, unused] : _progressUpdaterWeights)
        if (registered == std::type_index(step))
            throw std::logic_error("Cannot register progress updater twice: " + ShortTypeName(step));
    _progressUpdaterWeights.emplace_back(step, weight);
    _totalWeight += weight;
}

void KTLoadingService::ReportProgress(float percentage, const std::type_info& step) {
    Log::Info("ReportProgress: " + ShortTypeName(step));
    const bool registered = std::ranges::any_of(
        _progressUpdaterWeights, [&](const auto& entry) { return entry.first == std::type_index(step); });
    if (!registered)
        throw std::logic_error("Not a registered progress updater: " + ShortTypeName(step));
    // The latest report replaces the earlier one, even when it is lower.
    _progressUpdaterProgress[std::type_index(step)] = std::clamp(percentage, 0.0f, 1.0f);
    RefreshProgress();
}

float KTLoadingService::RefreshProgress() {
    float sum = 0;
    // A step without a report counts as 0. With LoginCommand at 0.5 and nothing else reported, the
    // sum is 50 and the result 50 / 640, about 0.078.
    for (const auto& [step, weight] : _progressUpdaterWeights)
        sum += GetCurrentProgress(step) * float(weight);
    const float progress = _totalWeight > 0 ? sum / float(_totalWeight) : 0.0f;
    ProgressUpdated.Dispatch(progress);
    // Whole weights add up exactly in float, so with every step at 1 this is 640 / 640. A further
    // refresh at 1 sends the completion again.
    if (progress == 1.0f) {
        // Set before the dispatch, so that a completion listener already finds IsLoaded true.
        isLoaded = true;
        ProgressComplete.Dispatch();
    }
    return progress;
}

float KTLoadingService::GetCurrentProgress(std::type_index step) const {
    const auto found = _progressUpdaterProgress.find(step);
    return found == _progressUpdaterProgress.end() ? 0.0f : found->second;
}

void KTLoadingService::Reset() {
    _totalWeight = 0;
    ProgressUpdated.RemoveAllListeners();
    ProgressComplete.RemoveAllListeners();
    isLoaded = false;
    _progressUpdaterProgress.clear();
    _progressUpdaterWeights.clear();
    // Needs the emptied weight list, or the first registration would throw as a duplicate.
    Setup();
}

bool KTLoadingService::IsLoaded() const {
    return isLoaded;
}
