/*
 * Turns show requests into popup windows, queues them, and keeps the mask behind them in step. The
 * mediator receives a request, has the view instantiate and place the window, and puts it in the
 * model's queue, whose front is the window on screen. Showing and closing dispatch signals that
 * come back to the mediator, which refreshes the mask from the new front. A closing window also
 * passes through the view's close signal, which removes it from the queue and brings up the next
 * one that fits the game state.
 */
#include "ui/popup/PopupManager.h"

#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/inject/Binder.h"
#include "platform/inject/Context.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "ui/framework/BackManager.h"
#include "ui/framework/UiTemplates.h"
#include "ui/packages/MainUICanvas.h"
#include "uibindings/AAAPackage.h"

#include <algorithm>

namespace {

constexpr std::string_view popupTemplateFolder = "Assets/Arts/popup/popup_";

// The pointer form of any_cast gives null for an empty or differently typed context instead of
// throwing. The result points into the std::any, so it is valid only until that context is
// assigned again.
const Ref<ClosePopupContext>* CloseContextOf(const std::any& context) {
    return std::any_cast<Ref<ClosePopupContext>>(&context);
}

void Settle(const Ref<ClosePopupContext>& context) {
    // The pending test lets several close callbacks share a context, as only the first resolves
    // it.
    if (context && context->ClosedPromise.IsPending())
        context->ClosedPromise.Resolve();
}

} // namespace

// PopupManagerModel

Handle<PopupView> PopupManagerModel::Cached(PopupType type) const {
    // A type without an entry gives a null handle, which callers treat as having no live window.
    return popupCache.ValueOr(type, nullptr);
}

// PopupManagerView

void PopupManagerView::Describe(Description<PopupManagerView>& type) {
    type.Field("popupCanvas", &PopupManagerView::_popupCanvas)
        .Field("popupToolkit", &PopupManagerView::_popupToolkit)
        .Field("maskPanel", &PopupManagerView::_maskPanel)
        .Field("maskColor", &PopupManagerView::_maskColor);
}
REGISTER_COMPONENT(PopupManagerView);

void PopupManagerView::Initialize(Handle<Canvas> mainCanvas) {
    // Stored before the early return, so regular popups find their parent even when there is no
    // mask panel.
    _mainCanvas = mainCanvas;
    if (!_maskPanel)
        return;
    if (Container* root = _maskPanel->ui()) {
        root->SetVisible(false);
        // When the panel holds another kind of root, _mask is null: the root is still shown and
        // hidden, but without colour or transitions.
        _mask = root->As<AAAPackage::UI_mask>();
    }
}

Handle<PopupView> PopupManagerView::InitPopup(Handle<PopupView> view, const Ref<ShowPopupData>& popupData) {
    view->RegisterOnClose({this, [this, view] { HandlePopupQueue(view); }});
    view->Context = popupData->Context;
    // The data must be attached before the window is shown, because the show signal and the queue
    // read its type and state from it.
    view->PopupData = popupData;
    ApplyPopupPriority(*view, popupData->PopupPriority);
    return view;
}

void PopupManagerView::ApplyPopupPriority(PopupView& popupInstance, PopupPriorityType priority) {
    SceneObject* parent = nullptr;
    // Toolkit windows go to the toolkit root whatever their priority. Other regular popups go to
    // the main canvas, and those of another priority, or regular ones without a main canvas, to
    // the popup canvas. If the chosen parent is missing, the window stays where it is.
    if (dynamic_cast<FPopupView*>(&popupInstance))
        parent = _popupToolkit.Get();
    else if (priority == PopupPriorityType::Regular && _mainCanvas)
        parent = _mainCanvas->GetObject();
    else if (_popupCanvas)
        parent = _popupCanvas->GetObject();
    if (parent)
        popupInstance.GetObject()->SetParent(parent, Keep::Local);
}

void PopupManagerView::HandlePopupQueue(Handle<PopupView> view) {
    viewCloseSignal.Dispatch(view);
}

void PopupManagerView::ApplyMask(bool active, bool noMask) {
    if (_mask && _mask->m_mask)
        _mask->m_mask->fill = noMask ? Color::Clear() : _maskColor;
    Container* root = _maskPanel ? _maskPanel->ui() : nullptr;
    // A level's own windows show without the shade, over a board that must not take the taps beside them: there the
    // mask stays up, clear. In the home such a window stands beside the story's, which keeps its taps.
    const bool holdsTapsClear = noMask && Service<PopupGameState>().Current() == GameState::Match3;
    // An active request with noMask keeps the mask up, clear, in Match3, but lowers it in Room.
    // Without noMask an active request raises it in any state.
    if (!active || (noMask && !holdsTapsClear)) {
        // maskEndState is the state being headed for, so repeated requests for the same state do
        // not restart the transition.
        if (maskEndState) {
            maskEndState = false;
            const auto hide = [this, root] {
                // Runs when the transition ends; if the mask was raised again in the meantime, the
                // root stays visible.
                if (!maskEndState && root)
                    root->SetVisible(false);
            };
            if (_mask && _mask->m_disapper)
                _mask->m_disapper->Play({this, hide});
            else
                hide();
        }
    } else if (!maskEndState) {
        maskEndState = true;
        // The root has to be visible before the transition starts, or its appearance could not be
        // seen.
        if (root)
            root->SetVisible(true);
        const auto show = [this, root] {
            if (maskEndState && root)
                root->SetVisible(true);
        };
        if (_mask && _mask->m_apper)
            _mask->m_apper->Play({this, show});
        else
            show();
    }
    noMaskColor = noMask;
}

void PopupManagerView::RefreshMask(bool active, bool noMask) {
    // The windows' wish is stored before UpdateMask reads it, and is kept so that it can be
    // restored when a held mask is released.
    _windowsMask = active;
    _windowsNoMaskColor = noMask;
    UpdateMask();
    // The blur follows the window on screen, also under a mask held up clear for a flight.
    noMaskColor = noMask;
    BlueUpdate(active);
}

void PopupManagerView::SetMaskVisible(bool active, bool noMask) {
    // (true, false) holds the mask up. (false, either) releases it and goes back to what the
    // windows last asked for. (true, true) releases the hold and applies a clear request directly,
    // leaving the windows' stored wish unchanged.
    _maskHeld = active && !noMask;
    if (_maskHeld || !active)
        UpdateMask();
    else
        ApplyMask(active, noMask);
}

// One mask serves the windows and the direct requests: a window that closes while a purchase's coins fly leaves it up,
// so that the home's buttons take no tap before the purchase's panel opens.
void PopupManagerView::UpdateMask() {
    if (!_maskHeld) {
        ApplyMask(_windowsMask, _windowsNoMaskColor);
        return;
    }
    // A held mask keeps the colour its holder gave it after raising it, clear for a flight.
    const Color colour = _mask && _mask->m_mask ? _mask->m_mask->fill : _maskColor;
    ApplyMask(true, false);
    if (_mask && _mask->m_mask)
        _mask->m_mask->fill = colour;
}

// Changes the current fill only, not _maskColor. The next ApplyMask overwrites it, except while
// the mask is held, when UpdateMask carries it over.
void PopupManagerView::SetMaskColor(Color color, bool normalColor) {
    if (_mask && _mask->m_mask)
        _mask->m_mask->fill = normalColor ? _maskColor : color;
}

void PopupManagerView::BlueUpdate(bool show) {
    // Blur needs both a window and a shade: show with noMaskColor set sends false.
    GetEventComp().Send(GameEvents::DecorationCameraBlurEvent::Create(show && !noMaskColor));
}

Handle<PopupView> PopupManagerView::InstantiatePopup(PopupType popupType) {
    const std::string path = PopupManagerMediator::TemplatePath(popupType);
    if (!UiTemplates::Exists(path)) {
        Log::Error("Failed to load popup template from Resources: " + path);
        return nullptr;
    }
    const Handle<SceneObject> instance = UiTemplates::Instantiate(path);
    const Handle<PopupView> view = instance ? instance->GetComponent<PopupView>() : nullptr;
    if (!view) {
        Log::Error("Failed to instantiate popup template from Resources: " + path);
        // An instance without a PopupView is destroyed at once, so that a failed request leaves no
        // stray object in the scene.
        if (instance)
            instance->DestroyImmediately();
    }
    return view;
}

// PopupManagerMediator

std::string PopupManagerMediator::TemplatePath(PopupType popupType) {
    // The enum's name is part of the path, so renaming a PopupType value also changes which
    // template is looked for; None would give "Assets/Arts/popup/popup_None".
    return std::string(popupTemplateFolder) + EnumName(popupType);
}

Handle<PopupManagerView> PopupManagerMediator::MediatedPopupManagerView() const {
    return GetView().As<PopupManagerView>();
}

void PopupManagerMediator::Inject(Injector& inject) {
    inject(displayManager);
    inject(showPopupSignal);
    inject(onHidePopupSignal);
    inject(onShowPopupSignal);
    inject(mainUICanvas);
    inject(backManager);
    inject(model);
    inject(changeMaskColorSignal);
    inject(changeMaskVisibleSignal);
}

void PopupManagerMediator::OnInjected() {
    if (displayManager)
        displayManager->RegisterDisplayer<IPopupManagerDisplayer>(this);
    // A null canvas is accepted here; regular popups then fall back to the popup canvas.
    if (const Handle<PopupManagerView> view = MediatedPopupManagerView())
        view->Initialize(mainUICanvas ? mainUICanvas->GetCanvas() : nullptr);
}

void PopupManagerMediator::OnRegister() {
    ZMediatorBase::OnRegister();
    showPopupSignal->AddListener({this, &PopupManagerMediator::OnShowPopup});
    MediatedPopupManagerView()->viewCloseSignal.AddListener({this, &PopupManagerMediator::HandlePopupQueue});
    onShowPopupSignal->AddListener({this, &PopupManagerMediator::OnViewShowPopup});
    onHidePopupSignal->AddListener({this, &PopupManagerMediator::OnViewHidePopup});
    changeMaskVisibleSignal->AddListener({this, &PopupManagerMediator::ChangeMaskVisible});
    changeMaskColorSignal->AddListener({this, &PopupManagerMediator::ChangeMaskColor});
    _listener = GetEventComp().Listen<ChangeMaskColorEvent>(
        {this, [this](ChangeMaskColorEvent* event) { ChangeMaskColor(event->color, event->normal); }});
}

// Takes back the signal listeners added in OnRegister, so a signal added there needs its
// counterpart here. The view is tested first, as its handle may be empty by now.
void PopupManagerMediator::OnRemove() {
    ZMediatorBase::OnRemove();
    showPopupSignal->RemoveListener({this, &PopupManagerMediator::OnShowPopup});
    if (const Handle<PopupManagerView> view = MediatedPopupManagerView())
        view->viewCloseSignal.RemoveListener({this, &PopupManagerMediator::HandlePopupQueue});
    onShowPopupSignal->RemoveListener({this, &PopupManagerMediator::OnViewShowPopup});
    onHidePopupSignal->RemoveListener({this, &PopupManagerMediator::OnViewHidePopup});
    changeMaskVisibleSignal->RemoveListener({this, &PopupManagerMediator::ChangeMaskVisible});
    changeMaskColorSignal->RemoveListener({this, &PopupManagerMediator::ChangeMaskColor});
}

bool PopupManagerMediator::IsQueued(const PopupView& view) const {
    return std::any_of(model->popupQueue.begin(), model->popupQueue.end(),
                       [&](const Handle<PopupView>& queued) { return queued.Get() == &view; });
}

void PopupManagerMediator::OnShowPopup(Ref<ShowPopupData> showPopupData) {
    // A request for a disabled type is dropped, not postponed: enabling the type later does not
    // bring it back.
    if (std::find(_disabledPopups.begin(), _disabledPopups.end(), showPopupData->popupType) != _disabledPopups.end())
        return;
    // Each type has at most one cached window. Reusing it skips the registrations below, so it
    // keeps its single back entry and set of close callbacks.
    if (const Handle<PopupView> live = model->Cached(showPopupData->popupType)) {
        ReuseWindow(*live, showPopupData);
        return;
    }
    const Handle<PopupView> window = GetPopupView(showPopupData->popupType);
    if (!window)
        return;
    MediatedPopupManagerView()->InitPopup(window, showPopupData);
    ShowPopup(showPopupData->popupAction, window);
    // Showing runs the window's own code and the signal's listeners, so the handle is tested again
    // before anything is registered on the window.
    if (!window)
        return;
    // A window that may not be left by the back key still holds an entry, so the key stops at it.
    const bool backForExit = window->BackForExit();
    backManager->RegisterBack(window, backForExit ? Action{window.Get(), &PopupView::PressedBack} : Action{},
                              backForExit);
    window->RegisterOnClose({this, [this, window] { backManager->UnregisterBack(window.Get()); }});
    HandleCloseContext(window);
}

void PopupManagerMediator::ReuseWindow(PopupView& view, const Ref<ShowPopupData>& request) {
    if (const Ref<ClosePopupContext>* earlier = CloseContextOf(view.Context)) {
        // Copied out, because assigning view.Context below replaces the value that the pointer
        // leads into. The earlier requester's promise then resolves when the reused window closes.
        const Ref<ClosePopupContext> context = *earlier;
        view.RegisterOnClose({this, [context] { Settle(context); }});
    }
    view.Context = request->Context;
    view.PopupData = request;
    MediatedPopupManagerView()->ApplyPopupPriority(view, request->PopupPriority);
    // A window already in the queue keeps its place, even for a Head request; only its data,
    // context and parent change.
    if (!IsQueued(view))
        ShowPopup(request->popupAction, &view);
}

Handle<PopupView> PopupManagerMediator::GetPopupView(PopupType popupType) {
    if (const Handle<PopupView> live = model->Cached(popupType))
        return live;
    const Handle<PopupView> made = InstantiatePopup(popupType);
    // Only a window that was made is cached, so a type whose template failed is tried again on its
    // next request.
    if (made)
        model->popupCache[popupType] = made;
    return made;
}

Handle<PopupView> PopupManagerMediator::InstantiatePopup(PopupType popupType) {
    return MediatedPopupManagerView()->InstantiatePopup(popupType);
}

void PopupManagerMediator::ShowAtOnce(PopupView& view, bool first) {
    view.ShowPopup();
    // The window is already in the queue, so the count includes it. The first flag is false when
    // it comes up because the one before it closed.
    onShowPopupSignal->Dispatch(
        {first, view.PopupData ? view.PopupData->popupType : PopupType::None, model->QueueCount()});
}

void PopupManagerMediator::ShowPopup(PopupAction action, Handle<PopupView> view) {
    std::vector<Handle<PopupView>>& queue = model->popupQueue;
    if (action == PopupAction::Head) {
        // The window on screen is deactivated but stays second in line. With windows 1 and 2
        // queued, a Head request for 3 gives 3, 1, 2, and closing 3 turns to 1 again.
        if (!queue.empty() && queue.front()) {
            queue.front()->SetActive(false);
            queue.front()->IsQueued = true;
        }
        queue.insert(queue.begin(), view);
        ShowAtOnce(*view, true);
        return;
    }
    queue.push_back(view);
    // Tested after the push, so a size above 1 means another window is ahead and this one waits.
    if (queue.size() > 1)
        view->IsQueued = true;
    else
        ShowAtOnce(*view, true);
}

void PopupManagerMediator::HandleCloseContext(Handle<PopupView> popupView) {
    // The type and context are read when the window closes, not now, so a reused window settles
    // its latest request here and the earlier ones through the callbacks from ReuseWindow.
    popupView->RegisterOnClose({this, [this, popupView] {
                                    const PopupType type = popupView && popupView->PopupData
                                                               ? popupView->PopupData->popupType
                                                               : PopupType::None;
                                    if (popupView)
                                        if (const Ref<ClosePopupContext>* context = CloseContextOf(popupView->Context))
                                            Settle(*context);
                                    onHidePopupSignal->Dispatch({type, model->QueueCount()});
                                }});
}

void PopupManagerMediator::HandlePopupQueue(Handle<PopupView> view) {
    std::vector<Handle<PopupView>>& queue = model->popupQueue;
    // A window that closes while it is not at the front is only taken out of the line; the one on
    // screen stays and nothing new is shown.
    if (queue.empty() || queue.front().Get() != view.Get()) {
        const auto found = std::find_if(queue.begin(), queue.end(),
                                        [&](const Handle<PopupView>& queued) { return queued.Get() == view.Get(); });
        if (found != queue.end())
            queue.erase(found);
        return;
    }
    queue.erase(queue.begin());
    Log::Info(view && view->PopupData ? EnumName(view->PopupData->popupType) : std::string("None"));
    const GameState state = Service<PopupGameState>().Current();
    // Drops windows from the front until one fits the current state. In Match3, a queue for Room,
    // All, Match3 loses the first and shows the second, while the third waits untested. Empty
    // handles and windows without data are dropped too.
    while (!queue.empty()) {
        const Handle<PopupView>& next = queue.front();
        if (next && next->PopupData &&
            (next->PopupData->PopupState == GameState::All || next->PopupData->PopupState == state))
            break;
        queue.erase(queue.begin());
    }
    if (!queue.empty())
        ShowAtOnce(*queue.front(), false);
}

void PopupManagerMediator::OnViewShowPopup(OnShowPopupData data) {
    const Handle<PopupView> current = model->GetCurrentPopup();
    MediatedPopupManagerView()->RefreshMask(true, current && current->PopupData && current->PopupData->noMaskColor);
}

void PopupManagerMediator::OnViewHidePopup(OnHidePopupData data) {
    // The front is read afresh, since the next window may already be up; its own noMaskColor then
    // decides the shade.
    const Handle<PopupView> current = model->GetCurrentPopup();
    if (data.Last())
        MediatedPopupManagerView()->RefreshMask(false, false);
    else
        MediatedPopupManagerView()->RefreshMask(true, current && current->PopupData && current->PopupData->noMaskColor);
}

void PopupManagerMediator::ChangeMaskVisible(bool show, bool noMaskColor) {
    MediatedPopupManagerView()->SetMaskVisible(show, noMaskColor);
}

void PopupManagerMediator::ChangeMaskColor(Color color, bool normal) {
    MediatedPopupManagerView()->SetMaskColor(color, normal);
}

void PopupManagerMediator::DisablePopup(PopupType popup) {
    // Each type is listed once, so disabling it twice still needs only one EnablePopup.
    if (std::find(_disabledPopups.begin(), _disabledPopups.end(), popup) == _disabledPopups.end())
        _disabledPopups.push_back(popup);
}

void PopupManagerMediator::EnablePopup(PopupType popup) {
    std::erase(_disabledPopups, popup);
}

void PopupManagerMediator::DisableAll() {
    // Goes through the enum's values, so a type added later is covered as well. Windows already
    // queued are not affected, because the list is consulted only for new requests.
    for (const PopupType type : EnumValues<PopupType>())
        DisablePopup(type);
}

void PopupManagerMediator::EnableAll() {
    // Works on a copy, because EnablePopup erases from _disabledPopups and would invalidate the
    // loop's iterators.
    const std::vector<PopupType> disabled = _disabledPopups;
    for (const PopupType type : disabled)
        EnablePopup(type);
}

void PopupManagerMediator::Dump() {
    std::string text = "================popup queue================";
    for (const Handle<PopupView>& view : model->popupQueue)
        if (view && view->PopupData)
            text += "\n" + EnumName(view->PopupData->popupType);
    Log::Info(text);
}

auto PopupGameState::Current() const -> GameState {
    // Until a state source is set, the game counts as being in Room.
    return current ? current() : GameState::Room;
}

int PopupManagerModel::QueueCount() const {
    // Counts the window on screen along with those waiting behind it.
    return static_cast<int>(popupQueue.size());
}

auto PopupManagerModel::GetCurrentPopup() const -> Handle<PopupView> {
    return popupQueue.empty() ? nullptr : popupQueue.front();
}

bool PopupManagerModel::IsPopupUp() {
    const std::vector<Handle<Context>> contexts = Context::All();
    // Searches from the last context backwards and stops at the first that binds the model, even
    // if that queue is empty. Without such a context no popup counts as up.
    for (auto context = contexts.rbegin(); context != contexts.rend(); ++context)
        if (*context && (*context)->Injection().IsBound<PopupManagerModel>())
            return (*context)->Injection().Get<PopupManagerModel>()->QueueCount() > 0;
    return false;
}

bool PopupManagerView::MaskShown() const {
    // True as soon as the mask starts to appear and false as soon as it starts to disappear, while
    // its transition may still be playing.
    return maskEndState;
}
