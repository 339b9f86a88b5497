/*
 * Runs a widget window through opening and closing, and builds a loading screen on top of that.
 * OnViewStarted fetches the "open" and "close" transitions; OnPush and OnPop play them through
 * Appear and Disappear, which return the clip's duration, or 0 after finishing within the call.
 * The loading screen adds its own Show and Hide, driven by an effect's animator and timed
 * routines, and keeps its shown state in a service that its instances share.
 */
#include "ui/dialogs/ZViewDialog.h"

#include "analytics/ZPlatformUtils.h"
#include "events/Framework.h"
#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/WidgetPanel.h"
#include "tables/Table.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/framework/UiTemplates.h"
#include "uibindings/Loading.h"

Container* ViewRoot(WidgetPanel& panel) {
    return panel.ui();
}

// ZViewDialog

void ZViewDialog::Describe(Description<ZViewDialog>& type) {
    type.Field("view", &ZViewDialog::view);
}
REGISTER_COMPONENT(ZViewDialog);

void ZViewDialog::OnCreated() {
    ZViewBase::OnCreated();
    if (!view)
        view = GetObject()->GetComponent<WidgetPanel>();
}

void ZViewDialog::OnViewStarted() {
    ZViewBase::OnViewStarted();
    if (!view)
        return;
    if (Container* root = view->ui()) {
        openAnim = root->GetTransition("open");
        closeAnim = root->GetTransition("close");
    }
    // An order of 0 or less counts as not set and gets the default; a positive one from the panel
    // is kept.
    if (view->SortingOrder() <= 0)
        view->SetSortingOrder(SORTING_ORDER);
}

float ZViewDialog::OnPush(Action callback) {
    _isClosing = false;
    _isPushed = true;
    // When the opening ends, the caller's callback runs first, then the banner request, then
    // OnAppearFinished. Without an open clip all three have happened before this returns 0.
    return Appear({this, [this, callback] {
                       callback();
                       TryShowBanner();
                   }});
}

float ZViewDialog::Appear(Action callback) {
    SetVisible(true);
    if (openAnim) {
        openAnim->Play({this, [this, callback] {
                            callback();
                            OnAppearFinished();
                        }});
        return openAnim->Duration();
    }
    callback();
    OnAppearFinished();
    return 0;
}

float ZViewDialog::OnPop(Action callback) {
    _isPushed = false;
    TryHideBanner();
    return Disappear(std::move(callback), true);
}

float ZViewDialog::Disappear(Action callback, bool needDestroy) {
    // Without a close clip, or on an inactive object, the closing completes within this call and
    // _isClosing is not set.
    if (closeAnim && GetObject()->IsActiveInHierarchy()) {
        _isClosing = true;
        // The dialog may be destroyed at the end; its own timers end with it, so the steps are owned by nobody.
        const Handle<ZViewDialog> self = this;
        closeAnim->Play({Unowned, [self, callback, needDestroy] {
                             // If the dialog was destroyed while its clip played, the caller still
                             // gets its callback, but ClosedEvent is not sent.
                             if (!self)
                                 return callback();
                             // The lines after Destroy still reach through self, so they rely on
                             // the object outliving that call. The closing flag is cleared before
                             // the callback and the event, so listeners find the closing finished.
                             if (needDestroy)
                                 self->GetObject()->Destroy();
                             self->_isClosing = false;
                             self->OnDisappearFinished();
                             callback();
                             self->ClosedEvent.Dispatch();
                         }});
        return closeAnim->Duration();
    }
    if (needDestroy)
        GetObject()->Destroy();
    callback();
    ClosedEvent.Dispatch();
    return 0;
}

void ZViewDialog::SetVisible(bool b) {
    GetObject()->SetActive(b);
    OnVisible(b);
}

void ZViewDialog::OnVisible(bool isVisible) {}

void ZViewDialog::OnLoseTop() {}

void ZViewDialog::OnBecomeTop() {
    TryShowBanner();
}

void ZViewDialog::OnAppearFinished() {}

void ZViewDialog::OnDisappearFinished() {}

void ZViewDialog::TryShowBanner() {
    Log::Info("[ZGameDialogBase.TryShowBanner] is called");
    // The flag is set when the receiver runs the action, not by the request itself, so
    // TryHideBanner sends a hide only for a banner reported as shown. The name goes along, so it
    // should be set beforehand.
    GetEventComp().Send(GameEvents::ZGA_TryShowBanner::Create(_dialogName, {this, [this] { m_bannerShowing = true; }}));
}

void ZViewDialog::TryHideBanner() {
    Log::Info(FormatText("[ZGameDialogBase.TryHideBanner] is called. m_bannerShowing is {0}.",
                         m_bannerShowing ? "true" : "false"));
    if (!m_bannerShowing)
        return;
    m_bannerShowing = false;
    GetEventComp().Send(GameEvents::ZGA_HideBanner::Create());
}

// ZViewDialogLoading

namespace {

// Whether a loading screen shows, shared by every instance.
struct LoadingShown {
    bool showing = false;
};

constexpr const char* loadingEffectFolder = "Assets/Arts/prefabs/effects/fx/";
constexpr const char* coverState = "Sfx_WC_UI_Common_Transition_01";
constexpr const char* uncoverState = "Sfx_WC_UI_Common_Transition_02";
constexpr const char* languageSetting = "UserSetLanguage";
// The effect skin of the Chinese loading screen.
constexpr size_t chineseSkin = 2;

} // namespace

void ZViewDialogLoading::Describe(Description<ZViewDialogLoading>& type) {
    type.Base<ZViewDialog>()
        .Field("effectRoot", &ZViewDialogLoading::effectRoot)
        .Field("skins", &ZViewDialogLoading::skins);
}
REGISTER_COMPONENT(ZViewDialogLoading);

bool ZViewDialogLoading::IsShowing() {
    return Service<LoadingShown>().showing;
}

void ZViewDialogLoading::OnCreated() {
    ZViewDialog::OnCreated();
    PanelDecorate();
}

void ZViewDialogLoading::OnViewStarted() {
    ZViewDialog::OnViewStarted();
    // The base has just filled in its own default where none was set; this replaces that and any
    // other order.
    if (view && view->SortingOrder() != LOADING_SORTING_ORDER)
        view->SetSortingOrder(LOADING_SORTING_ORDER);
}

void ZViewDialogLoading::PanelDecorate() {
    // Without skins no effect is loaded and the animator stays empty; Show and Hide then skip the
    // animation but keep their timing.
    if (skins.empty())
        return;
    // Without its start-up row the window takes the first skin, as it does for a theme out of range.
    const Ref<Config::StartupConfig::Row> row = Config::Table<Config::StartupConfig>::FindBy_Id(1);
    const int decorate = row ? row->PanelDecorate : 0;
    // With three skins, a value of 2 is used as it is, while 3 or -1 falls back to 0.
    size_t index = decorate >= 0 && static_cast<size_t>(decorate) < skins.size() ? static_cast<size_t>(decorate) : 0;
    // The language the player chose, else the device's.
    const std::string language =
        Service<Settings>().GetString(languageSetting, ZPlatformUtils::Instance()->GetSystemLanguage());
    // The language overrides the table's choice. Index 2 is the third entry, so a setup used with
    // this language needs at least three skins.
    if (language == "CHS")
        index = chineseSkin;
    const Handle<SceneObject> effect =
        UiTemplates::Instantiate(loadingEffectFolder + skins.at(index), effectRoot ? effectRoot.Get() : GetObject());
    if (!effect)
        return;
    effect->localPosition = Vec3(0);
    animator = effect->GetComponentInChildren<Animator>(Search::IncludeInactive);
}

void ZViewDialogLoading::Show(Action callback) {
    bool& showing = Service<LoadingShown>().showing;
    // A show soon after a hide keeps the screen: the pending switch-off would end the cover before it is done.
    hiding.Stop();
    if (showing) {
        callback();
        return;
    }
    // The object has to be active before the cover starts, because its routine ends when the
    // object is switched off.
    GetObject()->SetActive(true);
    showing = true;
    if (animator)
        animator->Play(coverState);
    StartRoutine(Cover(std::move(callback)));
}

Routine ZViewDialogLoading::Cover(Action callback) {
    co_await Seconds(SOUND_DELAY);
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_close", 1.0f, nullptr, false));
    // The second wait is the remainder, so the callback comes COVER_SECONDS after the start; that
    // needs SOUND_DELAY to be no longer than COVER_SECONDS.
    co_await Seconds(COVER_SECONDS - SOUND_DELAY);
    callback();
}

void ZViewDialogLoading::Hide() {
    // Cleared at once, while the uncovering still plays: IsShowing is false from here on, and a
    // Show during that time starts a full new cover.
    Service<LoadingShown>().showing = false;
    if (animator)
        animator->Play(uncoverState);
    // One switch-off pending at a time: a second hide starts it again, so that a show soon after stops it. Left
    // running, the first would switch the screen off in the middle of the next cover and drop its callback.
    hiding.Stop();
    if (GetObject()->IsActiveInHierarchy())
        hiding = StartRoutine(DeactivateLater());
}

Routine ZViewDialogLoading::DeactivateLater() {
    co_await Seconds(HIDE_SECONDS);
    GetObject()->SetActive(false);
}

void ZViewDialogLoading::AddListen() {}

bool ZViewDialog::isClosing() const {
    return _isClosing;
}

bool ZViewDialog::isPushed() const {
    // True from the start of OnPush, so already during the opening clip, until OnPop begins.
    return _isPushed;
}

const std::string& ZViewDialog::dialogName() const {
    return _dialogName;
}

void ZViewDialog::SetDialogName(std::string name) {
    _dialogName = std::move(name);
}
