/*
 * Runs the loading screen from the sign-in choice to the final fade. The view shows the packaged
 * screen, eases its bar every frame and raises a signal when a sign-in button is pressed. The
 * mediator turns that choice, or an automatic one, into a stored session kind and dispatches the
 * start signal. Progress then comes from KTLoadingService through the mediator into the view,
 * which holds a destination from 0 to 1 beside a bar value from 0 to 100. On completion the view
 * waits for the bar, fades, and calls back so that the mediator can destroy the kept bootstrap.
 */
#include "app/preloader/PreloaderUIView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/loading/KTLoadingService.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/performance/BuildSettings.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Assets.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/StagePanel.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "ui/components/ZUIPanel.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Login.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

constexpr const char* packageName = "Login";
constexpr const char* componentName = "LoginMain";
constexpr float barFull = 100;
// Below barFull because the easing in StepBar closes only a fraction of the remaining gap each
// frame and so approaches 100 without a fixed moment of arrival; Fade would wait far longer for
// the exact value.
constexpr float fadeStartBar = 99;
constexpr float titleDotInterval = 0.1f;
constexpr int titleDotCount = 4;
constexpr int messageKeyCount = 4;
constexpr int chinesePage = 1;

// These lists serve until the localization is ready. They must all keep the same length, since
// UpdateMessage binds one of them to a single array reference.
const std::array<const char*, 2> messagesEN = {"Wait a moment. We are moving the furniture.",
                                               "Wait a moment. We are contacting the decorator."};
const std::array<const char*, 2> messagesES = {"Espera un momento. Estamos contactando con el decorador.",
                                               "Espera un momento. Estamos moviendo los muebles."};
const std::array<const char*, 2> messagesPT = {"Espere um momento. Estamos a contactar o decorador.",
                                               "Aguarde um momento. Estamos a mudar o mobiliário de sítio."};
const std::array<const char*, 2> messagesTR = {"Biraz bekle. Dekoratörle iletişime geçiyoruz.",
                                               "Biraz bekle. Mobilyaları taşıyoruz."};
const std::array<const char*, 2> messagesChs = {"请稍等.我们正在打扫房间", "请稍等，我们正在装修家具"};
const std::array<const char*, 2> messagesKR = {"잠시만요. 우리는 방을 청소합니다.",
                                               "잠시만요. 우리는 물건을 계산하고 있습니다."};

std::string LowerCase(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // the bytes of non-ASCII text can be where char is signed.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The language the player chose, else the device's.
std::string StoredLanguage() {
    return Service<Settings>().GetString("UserSetLanguage", ZPlatformUtils::EngineSystemLanguage());
}

template <class T>
void Show(const Handle<T>& widget, bool visible) {
    if (widget)
        widget->SetVisible(visible);
}

} // namespace

// Press and release change only the look; the choice itself goes out in OnPointerClick. Both set
// absolute scales, so the button's object is expected to have a resting scale of 1.
void PreloaderUISessionSelectButton::OnPointerDown(const Pointer& pointer) {
    GetObject()->localScale = Vec3(0.94f, 0.94f, 1);
}

void PreloaderUISessionSelectButton::OnPointerUp(const Pointer& pointer) {
    GetObject()->localScale = Vec3(1);
}

void PreloaderUISessionSelectButton::OnPointerClick(const Pointer& pointer) {
    _onClickEvent.Dispatch(_sessionType);
}

// Has to run before OnViewStarted: LoadingView finds the screen through the panel added here, and
// without it the start only logs an error. The painter shares the panel's sorting order.
void PreloaderUIView::Build() {
    panel = GetObject()->AddComponent<ZUIPanel>();
    panel->packageName = packageName;
    panel->componentName = componentName;
    panel->SetSortingOrder(SORTING_ORDER);
    painter = GetObject()->AddComponent<StagePanel>();
    painter->sortingLayer = SortingLayer::UI;
    painter->sortingOrder = SORTING_ORDER;
    AddPopupLayer();
}

void PreloaderUIView::AddPopupLayer() {
    const Handle<StagePanel> layer = SceneObject::Create("PreloaderPopupLayer")->AddComponent<StagePanel>();
    layer->sortingLayer = SortingLayer::UI;
    layer->sortingOrder = POPUP_SORTING_ORDER;
    layer->popupLayer = true;
}

// The methods here ask for the screen afresh instead of storing the pointer, and most of them
// quietly do nothing when it is null.
Login::UI_LoginMain* PreloaderUIView::LoadingView() {
    Container* root = panel ? panel->ui() : nullptr;
    return root ? root->As<Login::UI_LoginMain>() : nullptr;
}

// Dereferences the screen unchecked, so it may be called only after a null test, as OnViewStarted
// does. The Apple button is bound too, although the code here keeps it hidden.
void PreloaderUIView::BindButtons() {
    Login::UI_LoginMain& screen = *LoadingView();
    screen.m_fbButton->AddClick({this, [this](ClickEvent&) { SelectSessionType(KTSessionType::Facebook); }});
    screen.m_guestButton->AddClick({this, [this](ClickEvent&) { SelectSessionType(KTSessionType::Device); }});
    screen.m_Apple->AddClick({this, [this](ClickEvent&) { SelectSessionType(KTSessionType::Apple); }});
}

void PreloaderUIView::OnViewStarted() {
    Login::UI_LoginMain* screen = LoadingView();
    if (!screen) {
        Log::Error("The loading screen cannot be shown: the package Login has no LoginMain");
        return;
    }
    // The painter draws the screen until HandOverToTheStage passes that work to the main scene.
    if (painter)
        painter->Show(screen);
    BindButtons();
    Show(screen->m_loadingNode, false);
    Show(screen->m_message, false);
    SetBar(0);
    screen->m_userName->SetText("");
    screen->m_version->SetText(fmt::format("V{0}.{1}", GameVersion(), BuildSettings::Current()->svnversion));
    if (LowerCase(StoredLanguage()) == "chs")
        screen->m_ctrl_language->SetSelectedIndex(chinesePage);
    Show(screen->m_Apple, false);
    if (screen->m_t1)
        screen->m_t1->Play(Action(), 0);
    // The title starts with all its dots, then counts them up from one.
    screen->m_loadingNode->m_title->SetVar("etc", std::string(size_t(titleDotCount), '.'));
    dots = 0;
    Repeat(titleDotInterval, &PreloaderUIView::StepTitleDots);
}

void PreloaderUIView::StepTitleDots() {
    // Cycles 1, 2, 3, 4, 1: from the starting 0 the first step gives 0 % 4 + 1 = 1, and after 4 it
    // gives 4 % 4 + 1 = 1 again.
    dots = dots % titleDotCount + 1;
    if (Login::UI_LoginMain* screen = LoadingView())
        screen->m_loadingNode->m_title->SetVar("etc", std::string(size_t(dots), '.'));
}

void PreloaderUIView::HideLoginSelectionControls() {
    if (Login::UI_LoginMain* screen = LoadingView()) {
        Show(screen->m_fbButton, false);
        Show(screen->m_guestButton, false);
        Show(screen->m_Apple, false);
        Show(screen->m_message, true);
    }
    // The direct call puts a text up at once, without leaving the first one to the repeat.
    UpdateMessage();
    Repeat(UPDATE_MESSAGE_DURATION, &PreloaderUIView::UpdateMessage);
}

// The waiting message is left as it is, so it goes on changing while the player chooses.
void PreloaderUIView::ShowLoginSelectionControls() {
    Login::UI_LoginMain* screen = LoadingView();
    if (!screen)
        return;
    Show(screen->m_guestButton, true);
    Show(screen->m_fbButton, true);
    Show(screen->m_Apple, false);
}

void PreloaderUIView::UpdateMessage() {
    Login::UI_LoginMain* screen = LoadingView();
    if (!screen)
        return;
    TextField& text = *screen->m_message->m_message;
    // Checked on each call, so the texts switch from the built-in lists to the translated keys as
    // soon as the localization is ready. The upper bound of Range is taken as exclusive, which
    // gives TID_LOADING_1 to TID_LOADING_4.
    if (ZLocalizationManager::IsInited()) {
        text.SetText(
            LocalizationUtil::Translate(fmt::format("TID_LOADING_{0}", messageChoice.Range(1, messageKeyCount + 1))));
        return;
    }
    std::string language = LowerCase(StoredLanguage());
    // The application context overrides the stored language here. A language without a list of its
    // own falls through to English.
    if (ApplicationContext::Instance().IsChinese())
        language = "chs";
    const std::array<const char*, 2>& messages = language == "es"    ? messagesES
                                                 : language == "pt"  ? messagesPT
                                                 : language == "tr"  ? messagesTR
                                                 : language == "chs" ? messagesChs
                                                 : language == "kr"  ? messagesKR
                                                                     : messagesEN;
    text.SetText(messages.at(size_t(messageChoice.Range(0, int(messages.size())))));
}

// Forwards unchanged, so both setters behave alike: values below 1 are eased by StepBar, and only
// a full value makes the bar jump.
void PreloaderUIView::SetProgressSliderValue(float value) {
    SetProgressSliderValueImmediate(value);
}

void PreloaderUIView::SetProgressSliderValueImmediate(float value) {
    if (value > 0)
        SetProgressSliderVisibility(true);
    if (value >= 1)
        SetBar(barFull);
    // The destination never goes down, so a late or smaller report cannot pull the bar back: after
    // 0.6, a report of 0.4 leaves it at 0.6.
    _destinationValue = std::max(value, _destinationValue);
    StepBar();
}

void PreloaderUIView::SetProgressSliderVisibility(bool value) {
    if (Login::UI_LoginMain* screen = LoadingView())
        Show(screen->m_loadingNode, value);
}

void PreloaderUIView::OnFrame() {
    HandOverToTheStage();
    StepBar();
    StepUserName();
}

// Works one way and once: after the painter is disabled, the IsEnabled test fails on every later
// frame.
void PreloaderUIView::HandOverToTheStage() {
    // Alone, the preloader scene has nothing that draws the widget toolkit, so the screen has its own panel. Once the
    // main scene draws the whole stage, the screen is drawn there in its place among the windows: over the main
    // scene's dialogs and under the popups, which must be seen and answered while the screen still stands.
    if (painter && painter->IsEnabled() && StagePanel::WholeStageDrawnBesides(painter)) {
        painter->Show(nullptr);
        painter->SetEnabled(false);
    }
}

// Takes the furthest of three candidates on a 0 to 1 scale: easing towards the destination, a
// minimum creep, and the point _maxBehind short of the destination. With the bar at 20, a
// destination of 0.5 and a frame of 0.1 s they are 0.23, 0.2008 and 0.4, so the bar goes to 40.
// The creep can carry the bar past the destination, about 1% a second near the start and slowing
// to nothing at full; it also keeps the easing from drawing the bar back.
void PreloaderUIView::StepBar() {
    const float a = _barValue / barFull;
    const float dt = Time::Delta();
    const float t = std::clamp(_tweenLerpCoefficient * dt, 0.0f, 1.0f);
    const float c1 = a + (_destinationValue - a) * t;
    const float speed = _minMoveSpeedStart + (_minMoveSpeedEnd - _minMoveSpeedStart) * std::clamp(a, 0.0f, 1.0f);
    const float c2 = a + speed * dt;
    const float c3 = _destinationValue - _maxBehind;
    SetBar(std::max({c1, c2, c3}) * barFull);
}

// Polled each frame because the user data may be missing at first and is filled in at a moment
// this view is not told of. The field shows the user id, and is written only when it differs.
void PreloaderUIView::StepUserName() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    Login::UI_LoginMain* screen = LoadingView();
    if (!screen || !userData || !userData->GetData() || !userData->GetData()->userBase)
        return;
    const std::string& id = userData->GetData()->userBase->userId;
    if (screen->m_userName->Text() != id)
        screen->m_userName->SetText(id);
}

// All changes to _barValue made here pass through this clamp. The value is kept even when there is
// no screen, so the wait in Fade can still end and loading can finish.
void PreloaderUIView::SetBar(float value) {
    _barValue = std::clamp(value, 0.0f, barFull);
    if (Login::UI_LoginMain* screen = LoadingView())
        screen->m_loadingNode->m_progressBar->SetValue(_barValue);
}

void PreloaderUIView::SetAlpha(float alpha) {
    if (Login::UI_LoginMain* screen = LoadingView())
        screen->SetAlpha(alpha);
}

void PreloaderUIView::FadeOut(Action onEnd) {
    // Lifts the bar towards full even if the last report was lower. From 60, the next step brings
    // it to 90 through _maxBehind, and easing then needs about 2.3 seconds to reach 99.
    _destinationValue = 1;
    StartRoutine(Fade(std::move(onEnd)));
}

Routine PreloaderUIView::Fade(Action onEnd) {
    co_await Until([this] { return _barValue >= fadeStartBar; });
    SetProgressSliderVisibility(false);
    const double began = Time::Real();
    while (true) {
        // Capped so that the last pass lands on an alpha of exactly 0. With the default 0.5 s, 0.2
        // s into the fade gives 1 - 0.4 = 0.6. _fadeOutTime is a divisor and must stay above zero.
        const float elapsed = std::min(_fadeOutTime, float(Time::Real() - began));
        SetAlpha(1 - elapsed / _fadeOutTime);
        if (elapsed >= _fadeOutTime) {
            // The mediator's callback destroys the bootstrap that holds the screen, so nothing
            // after this call may touch the view's members.
            onEnd();
            Service<Assets>().UnloadUnused();
            co_return;
        }
        co_await NextFrame();
    }
}

// Only passes the choice on; the mediator, listening since OnRegister, stores it and starts the
// steps.
void PreloaderUIView::SelectSessionType(KTSessionType sessionType) {
    OnSessionTypeSelect.Dispatch(sessionType);
}

void PreloaderUIMediator::Inject(Injector& inject) {
    inject(preStartSignal);
}

// Must run before OnRegister, which puts the current bootstrap into the same keeper; in the
// opposite order the clean-up below would destroy the screen that has just come up.
void PreloaderUIMediator::OnInjected() {
    MediatedView()->HideLoginSelectionControls();
    StartRoutine(SetupRoutine());
    CacheStartAnalyticsEvent();
    Service<KTLoadingService>().Reset();
    // A run that comes back before the last one faded out takes its screen away.
    Handle<KTPreloaderBootstrap>& kept = Service<PreloaderBootstrapKeeper>()._bootstrapContainer;
    if (kept && kept->GetObject())
        kept->GetObject()->DestroyImmediately();
    // kept is a reference into the keeper service, so this clears the shared handle and not a
    // local copy.
    kept = nullptr;
}

void PreloaderUIMediator::OnRegister() {
    KTLoadingService& loading = Service<KTLoadingService>();
    loading.ProgressUpdated.AddListener({this, &PreloaderUIMediator::OnProgressUpdated});
    loading.ProgressComplete.AddListener({this, &PreloaderUIMediator::OnProgressComplete});
    MediatedView()->OnSessionTypeSelect.AddListener({this, &PreloaderUIMediator::OnSelectSessionType});
    // The screen stays through the load of the main scene, so that its bar follows the login.
    if (const Handle<KTPreloaderBootstrap> bootstrap = FindComponent<KTPreloaderBootstrap>()) {
        Service<PreloaderBootstrapKeeper>()._bootstrapContainer = bootstrap;
        bootstrap->GetObject()->KeepAcrossScenes();
    }
}

void PreloaderUIMediator::OnRemove() {}

std::optional<KTSessionType> PreloaderUIMediator::LoadLastUsedSessionType() {
    return PreloaderUtils::LoadLastUsedSessionType();
}

// A kind left by a logout wins over the stored one: with Device left and Facebook last used, the
// result is Device.
KTSessionType PreloaderUIMediator::GetAutomaticLoginSessionType() {
    if (const std::optional<KTSessionType> left = KTLogoutContext::AutoUseSessionType())
        return *left;
    return LoadLastUsedSessionType().value_or(KTSessionType::ManualLoginSelection);
}

// The automatic path ends in the same SelectSessionType that a button press reaches through the
// view's signal. On the manual path the routine simply ends, and the press carries on from there.
Routine PreloaderUIMediator::SetupRoutine() {
    co_await Seconds(PAUSE_BEFORE_LOGIN_CONTROLS);
    const KTSessionType kind = GetAutomaticLoginSessionType();
    if (kind == KTSessionType::ManualLoginSelection) {
        Log::Info("Displaying login selection options");
        MediatedView()->ShowLoginSelectionControls();
        co_return;
    }
    Log::Info("Auto-connecting to to session: " + EnumName(kind));
    SelectSessionType(kind);
}

void PreloaderUIMediator::CacheStartAnalyticsEvent() {}

void PreloaderUIMediator::CacheButtonsAnalyticsEvent(KTSessionType sessionType) {}

void PreloaderUIMediator::OnSelectSessionType(KTSessionType sessionType) {
    SelectSessionType(sessionType);
}

// The session kind is set and saved before the dispatch, so that whatever the signal starts can
// already read it, and the buttons are hidden by then as well.
void PreloaderUIMediator::SelectSessionType(KTSessionType sessionType) {
    CacheButtonsAnalyticsEvent(sessionType);
    KTLoadingContext::SetSessionType(sessionType);
    PreloaderUtils::SaveLastUsedSessionType(sessionType);
    MediatedView()->HideLoginSelectionControls();
    preStartSignal->Dispatch();
    ShowEmptyProgressBar();
}

// A value of 0 does not reveal the bar by itself, hence the separate visibility call. Nor does it
// undo progress reported during the dispatch, because the view keeps the higher destination.
void PreloaderUIMediator::ShowEmptyProgressBar() {
    MediatedView()->SetProgressSliderValue(0);
    MediatedView()->SetProgressSliderVisibility(true);
    TAUtil::Track("loading", Json::object());
}

void PreloaderUIMediator::OnProgressUpdated(float progress) {
    MediatedView()->SetProgressSliderValue(progress);
}

void PreloaderUIMediator::OnProgressComplete() {
    CompleteLoadingAndRevealGame();
}

void PreloaderUIMediator::CompleteLoadingAndRevealGame() {
    MediatedView()->FadeOut({this, &PreloaderUIMediator::OnFadeOutComplete});
}

// Clearing the keeper tells the next run's OnInjected that no earlier screen is left to remove.
void PreloaderUIMediator::OnFadeOutComplete() {
    Handle<KTPreloaderBootstrap>& kept = Service<PreloaderBootstrapKeeper>()._bootstrapContainer;
    if (kept && kept->GetObject())
        kept->GetObject()->Destroy();
    kept = nullptr;
}
