/*
 * Gives dialogs their shared life cycle: appearing and disappearing with optional animations,
 * sounds, banner requests and the back key. OnPush registers the clips and leads to Appear; OnPop
 * leads to Disappear, which destroys the object at the end. Each transition returns its length in
 * time and reports its end through a callback, which runs before the return when there is nothing
 * to play. CloseDialog does not call OnPop itself but asks ZUIManager to pop the dialog.
 */
#include "ui/dialogs/ZGameDialogBase.h"

#include "core/scene/GameObjectUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Framework.h"
#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/animation/Animation.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/TutorialGate.h"

// The sounds are held as plain integers and cast to ButtonSound when played, so these values must
// stay equal to the enum's.
static_assert(ZGameDialogBase::ButtonSound_Open == static_cast<int>(ButtonSound::Open));
static_assert(ZGameDialogBase::ButtonSound_Close == static_cast<int>(ButtonSound::Close));

void ZGameDialogBase::Describe(Description<ZGameDialogBase>& type) {
    type.Field("openAnim", &ZGameDialogBase::openAnim)
        .Field("closeAnim", &ZGameDialogBase::closeAnim)
        .Field("openSound", &ZGameDialogBase::openSound)
        .Field("closeSound", &ZGameDialogBase::closeSound)
        .Field("isIgnoreMask", &ZGameDialogBase::_isIgnoreMask)
        .Handler("OnClose", &ZGameDialogBase::OnClose);
}
REGISTER_COMPONENT(ZGameDialogBase);

void ZGameDialogBase::SetIgnoreMask(bool value) {
    // An unchanged value returns early and spares the manager a reorder.
    if (_isIgnoreMask == value)
        return;
    _isIgnoreMask = value;
    if (const Handle<ZUIManager> manager = ZUIManager::Instance())
        manager->ResetOrder();
}

std::string ZGameDialogBase::InitAnimClip(const std::optional<AnimationClip>& clip) {
    // An empty name is how Appear and Disappear know that there is no clip to play.
    if (!clip)
        return {};
    const Handle<Animation> animation = GetObject()->GetOrAddComponent<Animation>();
    // OnPush runs this each time, so a clip whose name is already present is not added again.
    if (!animation->FindClip(clip->name))
        animation->AddClip(*clip);
    return clip->name;
}

void ZGameDialogBase::InitAnimation() {
    openAnimName = InitAnimClip(openAnim);
    closeAnimName = InitAnimClip(closeAnim);
}

void ZGameDialogBase::PlayTableSound(int soundId) {
    // -1 means that the dialog has no sound for this step.
    if (soundId == -1)
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create(static_cast<ButtonSound>(soundId), 1.0f, nullptr, false));
}

float ZGameDialogBase::OnPush(Action callback) {
    // The clip names have to be filled before Appear, which picks its path by whether openAnimName
    // is empty.
    InitAnimation();
    _isPushed = true;
    _isClosing = false;
    PlayTableSound(openSound);
    // The end runs in a fixed order: the caller's callback, the banner request, then
    // OnAppearFinished from Appear.
    return Appear({this, [this, callback] {
                       callback();
                       TryShowBanner();
                   }});
}

float ZGameDialogBase::Appear(Action callback) {
    // The object is activated before the opening clip is started on it.
    SetVisible(true);
    // Without a clip the callback runs inside this call, so a caller has to be ready for it before
    // OnPush returns.
    if (openAnimName.empty()) {
        callback();
        OnAppearFinished();
        return 0;
    }
    return PlayAnimation(openAnimName, {this, [this, callback] {
                                            callback();
                                            OnAppearFinished();
                                        }});
}

float ZGameDialogBase::OnPop(Action callback) {
    _isPushed = false;
    PlayTableSound(closeSound);
    // The banner goes when closing starts, without waiting for the animation.
    TryHideBanner();
    return Disappear(std::move(callback), true);
}

float ZGameDialogBase::Disappear(Action callback, bool needDestroy) {
    // An inactive dialog skips its closing clip and takes the immediate path below, as does one
    // without a clip.
    if (!closeAnimName.empty() && GetObject()->IsActiveInHierarchy()) {
        _isClosing = true;
        const Handle<Animation> animation = GetObject()->GetComponent<Animation>();
        // With no Animation component the length is 0, yet the end still goes through the timer.
        const float length = animation ? animation->Length(closeAnimName) : 0;
        if (animation) {
            animation->Stop();
            animation->Play(closeAnimName);
        }
        // The manager's timers carry the end, since the dialog's own timers end when it is destroyed.
        const Handle<ZGameDialogBase> self = this;
        const auto finish = [self, callback, needDestroy] {
            // If the dialog was destroyed before the timer fired, the caller's callback still
            // runs, so whoever waits for the close is not left hanging.
            if (!self)
                return callback();
            // The steps after this still use the dialog, so they rely on Destroy not tearing it
            // down within the call.
            if (needDestroy)
                self->GetObject()->Destroy();
            self->_isClosing = false;
            self->OnDisappearFinished();
            callback();
            self->ClosedEvent.Dispatch();
        };
        // Without a manager the dialog's own timer has to do, and the end is then lost if the
        // dialog goes first.
        if (dialogManager)
            ComponentExt::Delay(*dialogManager, length, {dialogManager.Get(), finish});
        else
            ComponentExt::Delay(*this, length, {this, finish});
        return length;
    }
    // Nothing to play: the close is complete when this returns, and the 0 tells the caller that
    // there is no time to wait.
    if (needDestroy)
        GetObject()->Destroy();
    callback();
    ClosedEvent.Dispatch();
    return 0;
}

void ZGameDialogBase::OnLoseTop() {}

void ZGameDialogBase::OnBecomeTop() {
    // The banner is requested again whenever the dialog regains the top, not just after its
    // opening.
    TryShowBanner();
}

void ZGameDialogBase::OnBackKey() {
    // The back key does nothing while the tutorial intro is running.
    if (Service<TutorialGate>().IsIntroRunning())
        return;
    const Handle<ZBackButton> back = GameUtils::FindChildTypeRecursive<ZBackButton>(*GetObject());
    // The key acts by firing the back button's own click event, so it does whatever that button's
    // listeners do. A dialog without a valid ZBackButton, or one without a UiButton beside it,
    // ignores the key.
    if (back && back->IsValid())
        if (const Handle<UiButton> button = back->GetObject()->GetComponent<UiButton>())
            button->onClick.Dispatch();
}

void ZGameDialogBase::SetVisible(bool b) {
    GetObject()->SetActive(b);
    OnVisible(b);
}

void ZGameDialogBase::OnVisible(bool isVisible) {}

void ZGameDialogBase::OnClose() {
    CloseDialog();
}

void ZGameDialogBase::CloseDialog() {
    if (const Handle<ZUIManager> manager = ZUIManager::Instance())
        manager->PopDialog(Handle<ZGameDialogBase>(this));
}

void ZGameDialogBase::InitForFTE(const std::string& storyId) {}

void ZGameDialogBase::InitForDailyTask(int dailyTaskId) {}

void ZGameDialogBase::OnAppearFinished() {}

void ZGameDialogBase::OnDisappearFinished() {}

void ZGameDialogBase::TryShowBanner() {
    Log::Info("[ZGameDialogBase.TryShowBanner] is called");
    // The flag is set by whoever handles the event, through the callback. Until that happens the
    // dialog does not regard a banner as shown.
    GetEventComp().Send(GameEvents::ZGA_TryShowBanner::Create(_dialogName, {this, [this] { m_bannerShowing = true; }}));
}

void ZGameDialogBase::TryHideBanner() {
    Log::Info(FormatText("[ZGameDialogBase.TryHideBanner] is called. m_bannerShowing is {0}.",
                         m_bannerShowing ? "true" : "false"));
    // Only a dialog whose banner was confirmed sends the hide event, so closing another dialog
    // does not take a banner away.
    if (!m_bannerShowing)
        return;
    // Cleared before sending, so a repeated call sends nothing.
    m_bannerShowing = false;
    GetEventComp().Send(GameEvents::ZGA_HideBanner::Create());
}

void ZGameDialogBase::PlaySound(const std::string& name) {
    GetEventComp().Send(GameEvents::PlaySound::Create(name, 1.0f, nullptr, false));
}

void ZGameDialogBase::CallCloseEvent() {
    // Notifies the listeners only; the dialog itself stays open.
    ClosedEvent.Dispatch();
}

// ZBackButton

void ZBackButton::Describe(Description<ZBackButton>& type) {
    type.Field("onlyWhenVisible", &ZBackButton::onlyWhenVisible);
}
REGISTER_COMPONENT(ZBackButton);

bool ZBackButton::IsValid() const {
    // With onlyWhenVisible off, even a hidden button answers the back key; with it on, the object
    // must be active in the hierarchy.
    return !onlyWhenVisible || GetObject()->IsActiveInHierarchy();
}

bool ZGameDialogBase::isClosing() const {
    return _isClosing;
}

bool ZGameDialogBase::isIgnoreMask() const {
    return _isIgnoreMask;
}

auto ZGameDialogBase::resolutionType() const -> UIResolutionType {
    return _resolutionType;
}

void ZGameDialogBase::SetResolutionType(UIResolutionType type) {
    _resolutionType = type;
}

const std::string& ZGameDialogBase::dialogName() const {
    return _dialogName;
}

void ZGameDialogBase::SetDialogName(std::string name) {
    _dialogName = std::move(name);
}
