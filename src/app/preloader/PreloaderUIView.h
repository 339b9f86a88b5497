#pragma once

#include "app/preloader/PreloaderUtils.h"
#include "platform/base/Random.h"
#include "platform/base/Signal.h"
#include "platform/inject/Mediation.h"
#include "platform/input/Colliders.h"

#include <optional>
#include <string>
#include <vector>

class KTPreloaderBootstrap;
class PreStartSignal;
class StagePanel;
class ZUIPanel;
namespace Login {
class UI_LoginMain;
}

// A button of the preloader screen that picks a session kind.
class PreloaderUISessionSelectButton : public Component, public PointerHandler {
public:
    using SessionSelectEvent = Signal<KTSessionType>;

    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void OnPointerClick(const Pointer& pointer) override;

    KTSessionType _sessionType = KTSessionType::Device;
    SessionSelectEvent _onClickEvent;
};

// The loading screen: rotating waiting messages, a bar that moves smoothly towards the reported progress, the
// version, and the choice of how to sign in. It fades out when loading is complete. The screen is the component
// "LoginMain" of the package "Login", shown by a panel on the view's object over everything else.
class PreloaderUIView : public View {
public:
    // The screen sits above the main scene's windows, so that they come into view only as the screen fades, and
    // under the popups (from 310), which must be answered while it stands.
    static constexpr int SORTING_ORDER = 300;
    static constexpr int POPUP_SORTING_ORDER = 310;

    // Puts the screen's panel on the view's object, and a popup layer into the current scene.
    void Build();
    // The bound screen, built on first use; null when its package is missing.
    Login::UI_LoginMain* LoadingView();

    void HideLoginSelectionControls();
    void ShowLoginSelectionControls();
    void SetProgressSliderValue(float value);
    void SetProgressSliderValueImmediate(float value);
    void SetProgressSliderVisibility(bool value);
    void UpdateMessage();
    void FadeOut(Action onEnd);
    void SelectSessionType(KTSessionType sessionType);

    float _fadeOutTime = 0.5f;
    float _tweenLerpCoefficient = 1;
    float _minMoveSpeedStart = 0.01f;
    float _minMoveSpeedEnd = 0;
    float _maxBehind = 0.1f;
    float _destinationValue = 0;
    float _barValue = 0;
    static constexpr float UPDATE_MESSAGE_DURATION = 1.2f;

    Signal<KTSessionType> OnSessionTypeSelect;

protected:
    void OnViewStarted() override;
    void OnFrame() override;
    void HandOverToTheStage();

private:
    void StepBar();
    void StepTitleDots();
    void SetBar(float value);
    void SetAlpha(float alpha);
    Routine Fade(Action onEnd);

    void BindButtons();
    void StepUserName();
    // Alone, the preloader scene has nothing that draws the widget toolkit's popups, and a window that asks the player
    // to try again must stand over the screen: this panel draws them, and goes with the scene, as the main scene has
    // a popup layer of its own.
    static void AddPopupLayer();

    Handle<ZUIPanel> panel;
    Handle<StagePanel> painter;
    int dots = 0;
    // The waiting messages draw from a source of their own, seeded once from the shared one, so that how long the
    // screen stands does not move the game's later random choices.
    RandomSource messageChoice{Random::Bits()};
};

// Sets the screen up, chooses the session kind (left by a logout, else the last used, else the player's), starts the
// preloader's steps and follows the loading progress.
class PreloaderUIMediator : public MediatorOf<PreloaderUIView> {
public:
    static constexpr float PAUSE_BEFORE_LOGIN_CONTROLS = 0.4f;

    void Inject(Injector& inject) override;
    void OnInjected() override;
    void OnRegister() override;
    void OnRemove() override;
    std::optional<KTSessionType> LoadLastUsedSessionType();
    KTSessionType GetAutomaticLoginSessionType();
    void SelectSessionType(KTSessionType sessionType);
    // Hooks for scripts that report the screen to analytics.
    void CacheStartAnalyticsEvent();
    void CacheButtonsAnalyticsEvent(KTSessionType sessionType);

private:
    Routine SetupRoutine();
    void ShowEmptyProgressBar();
    void OnSelectSessionType(KTSessionType sessionType);
    void OnProgressUpdated(float progress);
    void OnProgressComplete();
    void CompleteLoadingAndRevealGame();
    void OnFadeOutComplete();

    Ref<PreStartSignal> preStartSignal;
};

// The preloader's bootstrap that a screen keeps alive across the load of the main scene, so that a later run of
// the preloader can remove what an earlier one left.
struct PreloaderBootstrapKeeper {
    Handle<KTPreloaderBootstrap> _bootstrapContainer;
};
