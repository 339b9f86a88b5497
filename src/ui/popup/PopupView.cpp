/*
 * Runs a popup window from its first frame to its destruction, and connects it to its mediator. A
 * starting window either shows itself or, if marked as queued, deactivates and waits for a later
 * ShowPopup call. Showing and closing each take one of two paths, a code fade or an animation hook
 * that subclasses override. Both close paths run the registered close steps before the window's
 * object is destroyed. Back presses travel as a signal to the mediator, which calls Close.
 */
#include "ui/popup/PopupView.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/WidgetPanel.h"
#include "ui/popup/PopupConfig.h"
#include "uibindings/Common.h"

#include <stdexcept>

// PopupView

void PopupView::Describe(Description<PopupView>& type) {
    type.Field("backForExit", &PopupView::_backForExit)
        .Field("IsOpenWithFadeIn", &PopupView::IsOpenWithFadeIn)
        .Field("IsCloseWithFadeOut", &PopupView::IsCloseWithFadeOut);
}
REGISTER_COMPONENT(PopupView);

void PopupView::SetActive(bool value) {
    GetObject()->SetActive(value);
}

void PopupView::OnViewStarted() {
    if (IsQueued)
        SetActive(false);
    else
        ShowPopup();
}

void PopupView::ShowPopup() {
    SetActive(true);
    // Cleared before the dispatch, so OnShow listeners already see a window that no longer waits.
    IsQueued = false;
    OnShow.Dispatch(this);
    if (IsOpenWithFadeIn) {
        // Canvas windows go transparent here, before the fade routine is started; a window without
        // a canvas group skips this.
        if (const Handle<CanvasGroup> group = GetObject()->GetComponent<CanvasGroup>())
            group->alpha = 0;
        StartRoutine(FadePopup(true));
    } else {
        DoShowAnimation();
    }
}

void PopupView::PressedBack() {
    BackClickedSignal.Dispatch();
}

void PopupView::RegisterOnClose(Action onClose) {
    _onClose.push_back(std::move(onClose));
}

// The _isClosing guard makes repeated calls harmless, such as a second back press while the
// disappear transition plays, so the close steps are not started twice.
void PopupView::Close() {
    if (_isClosing)
        return;
    if (IsCloseWithFadeOut)
        StartRoutine(FadingClose());
    else
        DoCloseAnimation();
}

// Not a coroutine, since it contains no co_await: the exception leaves the call itself, before
// StartRoutine gets anything. A subclass whose windows set either fade flag must therefore
// override it.
Routine PopupView::FadePopup(bool fadeIn) {
    throw std::logic_error(ShortTypeName(typeid(*this)) + " has no fade of its own");
}

void PopupView::DoShowAnimation() {}

void PopupView::OnShowAnimComplete() {}

void PopupView::DoCloseAnimation() {
    _isClosing = true;
}

void PopupView::RunCloseSteps() {
    // A step may register further steps or close other windows; this list runs once.
    const std::vector<Action> steps = std::move(_onClose);
    // Leaves an empty list for steps that register others while running; those are kept in
    // _onClose and not run by this pass.
    _onClose.clear();
    for (const Action& step : steps)
        step();
}

void PopupView::OnCloseAnimComplete() {
    // The steps come before the destruction, so they can still reach the window and its object.
    RunCloseSteps();
    GetObject()->DestroyImmediately();
    _isClosing = false;
}

Routine PopupView::FadingClose() {
    _isClosing = true;
    StartRoutine(FadePopup(false));
    // Waits a fixed 0.25 seconds alongside the fade rather than for the fade's own end, so the
    // close steps run on time however the subclass implements FadePopup.
    co_await Seconds(FADE_OUT_TIME);
    RunCloseSteps();
    GetObject()->Destroy();
    _isClosing = false;
}

// Element lookup

void PopupView::ForceCacheElements() {
    _elementById.clear();
    _elementsCached = true;
    for (const Handle<PopupElementView>& element : GetObject()->GetComponentsInChildren<PopupElementView>()) {
        const std::string name = element->ElementName();
        if (_elementById.contains(name))
            throw std::logic_error("Popup already contains element named " + name);
        _elementById.emplace(name, element);
    }
}

void PopupView::CacheElementsIfUncached() {
    if (!_elementsCached)
        ForceCacheElements();
}

Handle<PopupElementView> PopupView::GetElement(const std::string& name) {
    CacheElementsIfUncached();
    if (!_elementById.contains(name))
        throw std::out_of_range("The popup has no element named " + name);
    return _elementById.at(name);
}

// The lenient counterpart of GetElement: an unknown name gives null instead of an exception.
Handle<PopupElementView> PopupView::TryGetElement(const std::string& name) {
    CacheElementsIfUncached();
    return _elementById.ValueOr(name, nullptr);
}

std::vector<Handle<PopupElementView>> PopupView::GetElements() {
    CacheElementsIfUncached();
    std::vector<Handle<PopupElementView>> elements;
    for (const auto& [name, element] : _elementById)
        elements.push_back(element);
    return elements;
}

// FPopupView

void FPopupView::Describe(Description<FPopupView>& type) {
    type.Base<PopupView>().Field("windowOpenSound", &FPopupView::windowOpenSound);
}
REGISTER_COMPONENT(FPopupView);

void FPopupView::OnCreated() {
    PopupView::OnCreated();
    uiPanel = GetObject()->GetComponent<WidgetPanel>();
    if (!uiPanel)
        return;
    uiNode = uiPanel->ui();
    if (uiNode) {
        m_WindowOpen = uiNode->GetTransition("appear");
        m_WindowClose = uiNode->GetTransition("disappear");
    }
}

// Looks up again only the transitions that OnCreated did not find. The base call comes first and
// shows a window that is not queued, so that showing uses what OnCreated found.
void FPopupView::OnViewStarted() {
    PopupView::OnViewStarted();
    if (uiNode) {
        if (!m_WindowOpen)
            m_WindowOpen = uiNode->GetTransition("appear");
        if (!m_WindowClose)
            m_WindowClose = uiNode->GetTransition("disappear");
    }
    PlaySound(windowOpenSound);
}

void FPopupView::Close() {
    PopupView::Close();
}

Routine FPopupView::FadePopup(bool fadeIn) {
    float elapsed = 0;
    if (fadeIn) {
        SetActive(true);
        if (uiNode)
            uiNode->SetAlpha(0);
    }
    while (elapsed < FADE_OUT_TIME) {
        elapsed += Time::Delta();
        // The factor 4 is 1 / FADE_OUT_TIME and must change with it: after 0.125 seconds the alpha
        // is 0.5 in either direction.
        if (uiNode)
            uiNode->SetAlpha(fadeIn ? 4 * elapsed : 1 - 4 * elapsed);
        co_await NextFrame();
    }
    // The last step can overshoot, for instance 0.26 seconds gives 1.04, so a fade-in ends on
    // exactly 1.
    if (fadeIn && uiNode)
        uiNode->SetAlpha(1);
    OnShowAnimComplete();
    co_await NextFrame();
}

// Without an appear transition the show completes at once; one that is already playing is left to
// finish instead of being restarted.
void FPopupView::DoShowAnimation() {
    if (!m_WindowOpen)
        OnShowAnimComplete();
    else if (!m_WindowOpen->IsPlaying())
        m_WindowOpen->Play({this, &FPopupView::OnShowAnimComplete});
}

void FPopupView::DoCloseAnimation() {
    // Marks the window as closing before the transition starts, which is what blocks further Close
    // calls while it plays.
    PopupView::DoCloseAnimation();
    if (!m_WindowClose)
        OnCloseAnimComplete();
    else
        m_WindowClose->Play({this, &FPopupView::OnCloseAnimComplete});
}

void FPopupView::OnCloseAnimComplete() {
    PopupView::OnCloseAnimComplete();
}

void FPopupView::AdoptChild(std::unique_ptr<Container> child) {
    Container* root = uiNode.Get();
    if (!root)
        return;
    // Full screen: the stage's size, whatever the size of this window.
    Container& stageRoot = CurrentStage().Root();
    child->SetSize(stageRoot.Size());
    child->SetPosition({0, 0});
    // Stays hidden until ShowChild makes it visible, right before its appear transition.
    child->SetVisible(false);
    // The holder undoes the root's scale, so the child keeps its full-screen size, and stands at the stage's corner
    // rather than at the corner of a window that is centred on it.
    auto holder = std::make_unique<Container>();
    const Vec2 scale = root->Scale();
    // A root scaled to 0.5 gets a holder scaled to 2, so the child ends up at 1. A zero scale
    // falls back to 1 to avoid dividing by zero.
    holder->SetScale({scale.x != 0 ? 1 / scale.x : 1, scale.y != 0 ? 1 / scale.y : 1});
    holder->SetPosition(root->StageToLocal(stageRoot.LocalToStage({0, 0})));
    holder->AddChild(std::move(child));
    root->AddChild(std::move(holder));
}

void FPopupView::ShowChild(Container* child, Callback<void(Container*)> appearComplete) {
    child->SetVisible(true);
    if (Transition* appear = child->GetTransition("appear"))
        appear->Play({this, [appearComplete, child] { appearComplete(child); }});
    else
        appearComplete(child);
}

// Plays the child's disappear transition if it has one, then disposes of the child and calls
// disappearComplete, in that order. With a null child nothing happens and disappearComplete is not
// called.
void FPopupView::CloseChildView(Container* child, Action disappearComplete) {
    if (!child)
        return;
    // Forgotten before the transition starts, so the overload without a child argument cannot
    // close the same child again.
    if (_child.Get() == child)
        _child = nullptr;
    // The child may be gone by the time the transition ends; the handle lets dispose check for
    // that, which a raw pointer could not.
    const Handle<Container> closing = child;
    const auto dispose = [closing, disappearComplete] {
        if (closing)
            closing->Dispose();
        disappearComplete();
    };
    if (Transition* disappear = child->GetTransition("disappear"))
        disappear->Play({this, dispose});
    else
        dispose();
}

void FPopupView::CloseChildView(Action disappearComplete) {
    CloseChildView(_child.Get(), std::move(disappearComplete));
}

void FPopupView::测试子窗口() {
    Common::UI_CommonWindow* child = OpenChildView<Common::UI_CommonWindow>(nullptr);
    if (!child)
        return;
    // The click handler keeps a handle, so a click after the child is gone passes null, which
    // CloseChildView ignores.
    const Handle<Container> opened = static_cast<Container*>(child);
    SetOnClick(child->m_buttonOne.Get(), {this, [this, opened] { CloseChildView(opened.Get(), nullptr); }});
}

// UPopupView

void UPopupView::OnViewStarted() {
    PopupView::OnViewStarted();
    PlaySound(windowOpenSound);
}

void UPopupView::OnViewDestroyed() {}

Handle<RectTransform> UPopupView::GetRectTransform() {
    // A found component is kept; a missing one is searched for again on the next call.
    if (!_rectTransform)
        _rectTransform = GetObject()->GetComponent<RectTransform>();
    return _rectTransform;
}

Routine UPopupView::FadePopup(bool fadeIn) {
    // The group is optional: without it the routine still runs its full time and changes no alpha.
    const Handle<CanvasGroup> group = GetObject()->GetComponent<CanvasGroup>();
    float elapsed = 0;
    if (fadeIn) {
        SetActive(true);
        if (group)
            group->alpha = 0;
    }
    while (elapsed < FADE_OUT_TIME) {
        elapsed += Time::Delta();
        if (group)
            group->alpha = fadeIn ? 4 * elapsed : 1 - 4 * elapsed;
        co_await NextFrame();
    }
    if (fadeIn && group)
        group->alpha = 1;
    co_await NextFrame();
}

void UPopupView::DoShowAnimation() {
    PopupView::DoShowAnimation();
    OnShowAnimComplete();
}

// There is no animation to wait for, so without the code fade the close steps run and the object
// is destroyed before Close returns.
void UPopupView::DoCloseAnimation() {
    PopupView::DoCloseAnimation();
    OnCloseAnimComplete();
}

// BasePopupMediator

void BasePopupMediator::OnInjected() {
    // Subscribes before OnInitialize, so a showing triggered from there already reaches
    // OnPopupShown.
    if (const Handle<PopupView> view = MediatedBasePopupView())
        GetEventComp().AddListener(view->OnShow, {this, &BasePopupMediator::OnPopupShown});
    OnInitialize();
}

void BasePopupMediator::OnRegister() {
    ZMediatorBase::OnRegister();
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->BackClickedSignal.AddListener({this, &BasePopupMediator::OnBackClicked});
}

void BasePopupMediator::OnRemove() {
    ZMediatorBase::OnRemove();
    // Must name the same object and method as the AddListener call in OnRegister; the view is
    // checked because it may already be gone.
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->BackClickedSignal.RemoveListener({this, &BasePopupMediator::OnBackClicked});
}

void BasePopupMediator::OnInitialize() {}

void BasePopupMediator::OnPopupShown(Handle<PopupView> source) {}

// Override this to change what the back key does. The default goes through the virtual Close, so
// the window's own close path and its closing guard apply.
void BasePopupMediator::OnBackClicked() {
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->Close();
}

// Runs on each OnShow dispatch, so a window shown twice is reported as opened twice.
void BaseReportingPopupMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    ReportOpened();
}

void BaseReportingPopupMediator::ReportOpened() {}

void BaseReportingPopupMediator::ReportClosed(PopupActionType popupActionType) {}

bool PopupView::BackForExit() const {
    return _backForExit;
}

bool PopupView::isClosing() const {
    return _isClosing;
}
