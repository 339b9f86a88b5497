/*
 * Fills one common window for a family of system popups and connects its buttons to what follows:
 * signing in, updating, retrying, quitting or closing. A view takes the window in OnCreated, sets
 * layout and texts, and turns clicks into signals; its mediator listens and acts. Mediators find
 * their view and services in Inject, add listeners afterwards and drop them in OnRemove, with one
 * exception noted there. A missing window leaves the view's handle null, which is tested before
 * the window is used. The sign-in popups share helpers that connect again or lead back to the
 * choice of sign-in.
 */
#include "ui/windows/SystemPopups.h"

#include "app/login/ReconnectCommands.h"
#include "app/login/SignInCommands.h"
#include "app/preloader/PreloaderUtils.h"
#include "core/DelayedDispatcher.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/inject/Binder.h"
#include "platform/net/OpenUrl.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Common.h"

#include <cstdio>

REGISTER_COMPONENT(PopupCantConnectFacebookView);
REGISTER_COMPONENT(PopupBreakingChangesView);
REGISTER_COMPONENT(PopupNoConnectionView);
REGISTER_COMPONENT(PopupPermissionView);
REGISTER_COMPONENT(PopupExitView);
REGISTER_COMPONENT(PopupSomethingWrongView);
REGISTER_COMPONENT(PopupConfirmView);
REGISTER_COMPONENT(PopupMaintenanceModeView);
REGISTER_COMPONENT(PopupConnectionTimeOutView);

namespace {

// Pages of the window's button controller: the single page goes with m_buttonOne, the pair page
// with m_buttonTwo1 and m_buttonTwo2.
constexpr int LAYOUT_SINGLE = 0;
constexpr int LAYOUT_PAIR = 1;

// "00:10" for ten seconds.
std::string MinutesAndSeconds(int32_t seconds) {
    // Two digits are a minimum, not a limit: 75 gives "01:15" and 6000 gives "100:00". Sixteen
    // bytes hold every int32_t; the largest gives "35791394:07".
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

bool IsTextKey(const std::string& text) {
    return text.starts_with("TID_");
}

void SetLayout(Common::UI_CommonWindow& window, int page) {
    if (window.m_onebutton)
        window.m_onebutton->SetSelectedIndex(page);
}

} // namespace

// Views

void SystemPopupView::OnCreated() {
    FPopupView::OnCreated();
    _window = uiNode ? uiNode->As<Common::UI_CommonWindow>() : nullptr;
    // A missing window is logged and not fatal: Window() stays null, and the derived OnCreated
    // methods return before they attach a handler.
    if (!_window)
        Log::Error("A system popup needs the common window as its panel: " + GetObject()->name);
}

// Needs no view object, so the mediators use it as well to fill their windows.
void SystemPopupView::SetText(Widget* target, const std::string& text) {
    if (!target)
        return;
    // The text may be a key or plain words. A "TID_" prefix makes it a key even when the table has
    // no such entry; a word such as "GotIt" is translated only when the table knows it and is
    // shown as written otherwise.
    const bool key = IsTextKey(text) || ZLocalizationManager::Instance()->HasText(text);
    const std::string shown = key ? LocalizationUtil::Translate(text) : text;
    // Buttons and text fields take their text through different methods; a widget of any other
    // type is left as it is.
    if (auto* button = dynamic_cast<Button*>(target))
        button->SetTitle(shown);
    else if (auto* field = dynamic_cast<TextField*>(target))
        field->SetText(shown);
}

// The preset can leave keys in the title and the message, so both are read back and passed through
// SetText, which translates them. Callers apply the preset first and set their button texts after
// it, so that theirs are the ones that stay.
void SystemPopupView::ApplyPreset(Common::UI_CommonWindow& window, const std::string& preset) {
    window.ApplyPreset(preset);
    for (TextField* field : {window.m_title.Get(), window.m_message.Get()})
        if (field)
            SetText(field, field->Text());
}

// The first button of the pair goes on as a guest, the second connects again. The view only raises
// signals; the mediator knows the session and decides what they lead to.
void PopupCantConnectFacebookView::OnCreated() {
    SystemPopupView::OnCreated();
    CantConnectFacebookView = Window();
    if (!CantConnectFacebookView)
        return;
    Common::UI_CommonWindow& window = *CantConnectFacebookView;
    SetOnClick(window.m_buttonTwo1.Get(), {this, [this] { GuestButtonClicked.Dispatch(); }});
    SetOnClick(window.m_buttonTwo2.Get(), {this, [this] { ConnectButtonClicked.Dispatch(); }});
    SetText(window.m_title.Get(), "TID_CODE_FB_CONNECT_ERROR_TITLE");
    SetText(window.m_message.Get(), "TID_CODE_FB_CONNECT_ERROR_DESC");
    SetText(window.m_buttonTwo1.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN1");
    SetText(window.m_buttonTwo2.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN2");
    SetText(window.m_buttonOne.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN");
    SetLayout(window, LAYOUT_PAIR);
}

void PopupBreakingChangesView::OnCreated() {
    SystemPopupView::OnCreated();
    view = Window();
    if (!view)
        return;
    SetOnClick(view->m_buttonOne.Get(), {this, [this] { UpdateClicked.Dispatch(); }});
    // Nothing lies behind this window but a start-up that cannot go on: it offers the update alone.
    if (view->m_Close)
        view->m_Close->SetVisible(false);
    SetText(view->m_title.Get(), "TID_MUST_UPDATE_TITLE");
    SetText(view->m_message.Get(), "TID_MUST_UPDATE_CONTENT");
    SetText(view->m_buttonOne.Get(), "TID_MUST_UPDATE_BTN");
    SetLayout(*view, LAYOUT_SINGLE);
}

void PopupNoConnectionView::OnCreated() {
    SystemPopupView::OnCreated();
    NoConnectionView = Window();
    if (!NoConnectionView)
        return;
    Common::UI_CommonWindow& window = *NoConnectionView;
    SetOnClick(window.m_buttonOne.Get(), {this, [this] { TryAgainButtonClicked.Dispatch(); }});
    // The three parts have different types, and a braced list in a loop needs one element type,
    // hence the casts to Widget*.
    for (Widget* hidden : {static_cast<Widget*>(window.m_Close.Get()), static_cast<Widget*>(window.m_buttonTwo1.Get()),
                           static_cast<Widget*>(window.m_buttonTwo2.Get())})
        if (hidden)
            hidden->SetVisible(false);
    SetLayout(window, LAYOUT_SINGLE);
    SetText(window.m_title.Get(), "TID_CODE_FB_CONNECT_ERROR_TITLE");
    SetText(window.m_message.Get(), "TID_CODE_NETWORK_ERROR");
    // The countdown overwrites this title with the time left, and OnShowPopup puts the text back
    // before it starts another one.
    SetText(window.m_buttonOne.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN");
}

// The title and the message are filled by the mediator's InitView on registering, which also
// replaces the button text set here.
void PopupPermissionView::OnCreated() {
    SystemPopupView::OnCreated();
    PermissionNeededView = Window();
    if (!PermissionNeededView)
        return;
    Common::UI_CommonWindow& window = *PermissionNeededView;
    SetOnClick(window.m_buttonOne.Get(), {this, [this] { ConnectButtonClicked.Dispatch(); }});
    SetOnClick(window.m_Close.Get(), {this, [this] { CloseButtonClicked.Dispatch(); }});
    SetText(window.m_buttonOne.Get(), "Connect");
    SetLayout(window, LAYOUT_SINGLE);
}

void PopupExitView::OnCreated() {
    SystemPopupView::OnCreated();
    ExitView = Window();
    if (!ExitView)
        return;
    Common::UI_CommonWindow& window = *ExitView;
    SetText(window.m_title.Get(), "TID_COMMONWINDOW_TITLE");
    SetText(window.m_message.Get(), "TID_COMMONWINDOW_TEXT");
    SetText(window.m_buttonTwo1.Get(), "TID_COMMONWINDOW_BTN1");
    SetText(window.m_buttonTwo2.Get(), "TID_COMMONWINDOW_BTN2");
    if (window.m_buttonTwo2 && window.m_buttonTwo2->m_ctrl_btn_color)
        window.m_buttonTwo2->m_ctrl_btn_color->SetSelectedIndex(1);
    SetOnClick(window.m_buttonTwo1.Get(), {this, [this] { QuitSignal.Dispatch(); }});
    SetOnClick(window.m_buttonTwo2.Get(), {this, [this] { ContinueSignal.Dispatch(); }});
    SetOnClick(window.m_Close.Get(), {this, [this] { CloseSignal.Dispatch(); }});
    SetLayout(window, LAYOUT_PAIR);
}

// No texts are set here: they come from the mediator's BuildDefaultPopup, which also has the error
// to show.
void PopupSomethingWrongView::OnCreated() {
    SystemPopupView::OnCreated();
    SomethingWrongView = Window();
    if (!SomethingWrongView)
        return;
    SetOnClick(SomethingWrongView->m_buttonOne.Get(), {this, [this] { OKButtonClicked.Dispatch(); }});
    // Like the back key, which this window refuses, the corner has no way out to offer: signing in again is the one.
    if (SomethingWrongView->m_Close)
        SomethingWrongView->m_Close->SetVisible(false);
    SetLayout(*SomethingWrongView, LAYOUT_SINGLE);
}

void PopupConfirmView::OnCreated() {
    SystemPopupView::OnCreated();
    ConfirmView = Window();
    if (!ConfirmView)
        return;
    Common::UI_CommonWindow& window = *ConfirmView;
    ApplyPreset(window, "Confirm");
    SetOnClick(window.m_buttonTwo1.Get(), {this, [this] { CancelButton.Dispatch(); }});
    SetOnClick(window.m_buttonTwo2.Get(), {this, [this] { ConfirmButton.Dispatch(); }});
    // The corner closes the window without a signal, so neither the cancel nor the confirm
    // listeners run.
    SetOnClick(window.m_Close.Get(), {this, [this] { Close(); }});
    SetText(window.m_buttonTwo1.Get(), "Cancel");
    SetText(window.m_buttonTwo2.Get(), "Confirm");
    SetLayout(window, LAYOUT_PAIR);
}

void PopupMaintenanceModeView::OnCreated() {
    SystemPopupView::OnCreated();
    _panel = Window();
    if (!_panel)
        return;
    ApplyPreset(*_panel, "MaintenanceMode");
    SetOnClick(_panel->m_buttonOne.Get(), {this, [this] { GotItButtonClicked.Dispatch(); }});
    // The corner closes the window as the back key does: the player plays on without the server.
    SetOnClick(_panel->m_Close.Get(), {this, [this] { Close(); }});
    SetText(_panel->m_buttonOne.Get(), "GotIt");
    SetLayout(*_panel, LAYOUT_SINGLE);
}

void PopupConnectionTimeOutView::OnCreated() {
    SystemPopupView::OnCreated();
    ConnectionTimeOutView = Window();
    if (!ConnectionTimeOutView)
        return;
    ApplyPreset(*ConnectionTimeOutView, "ConnectionTimeOut");
    SetOnClick(ConnectionTimeOutView->m_buttonOne.Get(), {this, [this] { TryAgainButtonClicked.Dispatch(); }});
    // Closing by the corner raises no signal, so the mediator's OnButtonClicked does not run.
    SetOnClick(ConnectionTimeOutView->m_Close.Get(), {this, [this] { Close(); }});
    SetText(ConnectionTimeOutView->m_buttonOne.Get(), "TryAgain");
    SetLayout(*ConnectionTimeOutView, LAYOUT_SINGLE);
}

// The connect buttons of the sign-in popups

namespace {

// Asks for the current sign-in kind again; false when a device or undecided sign-in has nothing to connect to.
bool ConnectAgain(const Ref<ConnectToFacebookSignal>& facebook, const Ref<ConnectToAppleSignal>& apple,
                  const std::function<void()>& reportFacebook) {
    switch (KTLoadingContext::SessionType()) {
    case KTSessionType::Facebook:
        // Reported before the dispatch, so the record is made before connecting can take the popup
        // down. Only the Facebook case reports.
        reportFacebook();
        if (facebook)
            facebook->Dispatch();
        return true;
    case KTSessionType::Apple:
        if (apple)
            apple->Dispatch();
        return true;
    // These kinds have nothing to connect to again. The false return keeps the caller's _chosen
    // unset, so the back key can still lead the player on.
    case KTSessionType::Device:
    case KTSessionType::ManualLoginSelection: break;
    }
    return false;
}

// Leads back to the choice of how to sign in, leaving the social network when the player was in it.
void ChooseAgain(const Ref<LogoutToPreloaderSignal>& logout) {
    // The session kind is read before the dispatch, since the logout it asks for may change it.
    const bool signedInWithFacebook = KTLoadingContext::SessionType() == KTSessionType::Facebook;
    if (logout)
        logout->Dispatch(LogoutToPreloaderData{KTSessionType::ManualLoginSelection, signedInWithFacebook});
}

// Closes a sign-in window that the back key leaves without a choice; false when it is gone or closes already. The
// start-up behind the window waits for a choice and has no other way on, so its caller leads back to the choice.
bool CloseWithoutChoice(const Handle<PopupView>& view) {
    // With two quick presses of the back key the second finds the window closing and gets false,
    // so the caller asks for the choice once.
    if (!view || view->isClosing())
        return false;
    view->Close();
    return true;
}

} // namespace

// PopupCantConnectFacebookMediator

Handle<PopupView> PopupCantConnectFacebookMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupCantConnectFacebookMediator::Inject(Injector& inject) {
    MediatedPopupView = GetView().As<PopupCantConnectFacebookView>();
    inject(ConnectToFacebookSignal);
    inject(ConnectToAppleSignal);
    inject(LogoutToPreloaderSignal);
}

void PopupCantConnectFacebookMediator::OnRegister() {
    BaseReportingPopupMediator::OnRegister();
    if (!MediatedPopupView)
        return;
    MediatedPopupView->GuestButtonClicked.AddListener({this, &PopupCantConnectFacebookMediator::ReconnectAsGuest});
    MediatedPopupView->ConnectButtonClicked.AddListener({this, &PopupCantConnectFacebookMediator::OnConnectClicked});
}

void PopupCantConnectFacebookMediator::OnRemove() {
    BaseReportingPopupMediator::OnRemove();
    if (!MediatedPopupView)
        return;
    MediatedPopupView->GuestButtonClicked.RemoveListener({this, &PopupCantConnectFacebookMediator::ReconnectAsGuest});
    MediatedPopupView->ConnectButtonClicked.RemoveListener({this, &PopupCantConnectFacebookMediator::OnConnectClicked});
}

void PopupCantConnectFacebookMediator::OnPopupShown(Handle<PopupView> source) {
    BaseReportingPopupMediator::OnPopupShown(source);
    if (MediatedPopupView && MediatedPopupView->CantConnectFacebookView) {
        Common::UI_CommonWindow& window = *MediatedPopupView->CantConnectFacebookView;
        // This view attaches no handler to the corner button, so it is hidden. A player who wants
        // neither choice leaves by the back key.
        if (window.m_Close)
            window.m_Close->SetVisible(false);
        SystemPopupView::SetText(window.m_title.Get(), "TID_CODE_FB_CONNECT_ERROR_TITLE");
        SystemPopupView::SetText(window.m_message.Get(), "TID_CODE_FB_CONNECT_ERROR_DESC");
        SystemPopupView::SetText(window.m_buttonOne.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN");
    }
    Log::Error("PopupType.CantConnectFacebook");
}

// Goes straight to a device session, with no return to the choice of sign-in. The false in the
// data asks for no logout from Facebook; compare ChooseAgain, which works that flag out from the
// session.
void PopupCantConnectFacebookMediator::ReconnectAsGuest() {
    // Set first, so that a back key pressed while the sign-in changes does not start a second way
    // out.
    _chosen = true;
    ReportClosed(PopupActionType::GuestLogin);
    if (LogoutToPreloaderSignal)
        LogoutToPreloaderSignal->Dispatch(LogoutToPreloaderData{KTSessionType::Device, false});
}

void PopupCantConnectFacebookMediator::OnConnectClicked() {
    // Counts as a choice only when ConnectAgain had something to ask for. With a device session it
    // returns false, and the back key goes on working.
    if (ConnectAgain(ConnectToFacebookSignal, ConnectToAppleSignal,
                     [this] { ReportClosed(PopupActionType::FacebookConnect); }))
        _chosen = true;
}

void PopupCantConnectFacebookMediator::OnBackClicked() {
    // The order of the tests matters: once a choice is made the first one ends the method, before
    // CloseWithoutChoice could close the window.
    if (_chosen || !CloseWithoutChoice(MediatedBasePopupView()))
        return;
    ReportClosed(PopupActionType::Closed);
    ChooseAgain(LogoutToPreloaderSignal);
}

// PopupBreakingChangesMediator

Handle<PopupView> PopupBreakingChangesMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupBreakingChangesMediator::Inject(Injector& inject) {
    MediatedPopupView = GetView().As<PopupBreakingChangesView>();
    inject(StoreUrlUtility);
}

// Matches the listener added in OnPopupShown; this mediator adds none on registering.
void PopupBreakingChangesMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (MediatedPopupView)
        MediatedPopupView->UpdateClicked.RemoveListener({this, &PopupBreakingChangesMediator::UpdateClicked});
}

void PopupBreakingChangesMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (!MediatedPopupView)
        return;
    // A second showing must not open the page twice per press.
    MediatedPopupView->UpdateClicked.RemoveListener({this, &PopupBreakingChangesMediator::UpdateClicked});
    // At the first showing the removal above finds no listener yet, so this relies on
    // RemoveListener accepting one that was never added.
    MediatedPopupView->UpdateClicked.AddListener({this, &PopupBreakingChangesMediator::UpdateClicked});
}

// The window stays open after the press, so a player who comes back from the store finds the
// update still offered.
void PopupBreakingChangesMediator::UpdateClicked() {
    if (!StoreUrlUtility)
        return;
    const std::string url = StoreUrlUtility->GetPlatformStoreUrl();
    if (!OpenUrl(url))
        Log::Warning("Could not open the store page " + url);
}

// PopupNoConnectionMediator

Handle<PopupView> PopupNoConnectionMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupNoConnectionMediator::Inject(Injector& inject) {
    inject(ConnectivityService);
    MediatedPopupView = GetView().As<PopupNoConnectionView>();
    inject(DelayedDispatcher);
}

void PopupNoConnectionMediator::OnRegister() {
    BaseReportingPopupMediator::OnRegister();
    if (!MediatedPopupView)
        return;
    MediatedPopupView->TryAgainButtonClicked.AddListener({this, &PopupNoConnectionMediator::OnClick});
    // The signal comes from the view at its showing and starts OnShowPopup, which sets the texts
    // and, after a failed retry, the countdown.
    MediatedPopupView->OnShow.AddListener({this, &PopupNoConnectionMediator::OnShowPopup});
}

void PopupNoConnectionMediator::OnRemove() {
    BaseReportingPopupMediator::OnRemove();
    if (!MediatedPopupView)
        return;
    MediatedPopupView->TryAgainButtonClicked.RemoveListener({this, &PopupNoConnectionMediator::OnClick});
    MediatedPopupView->OnShow.RemoveListener({this, &PopupNoConnectionMediator::OnShowPopup});
}

void PopupNoConnectionMediator::OnPopupShown(Handle<PopupView> source) {
    // The view's OnShow reaches OnShowPopup too; the base only reports.
    BaseReportingPopupMediator::OnPopupShown(source);
}

// A press tests the connection first and closes the popup when there is one. Otherwise it counts a
// retry and runs the showing again. From a count of 0 the first failed press makes it 1, and that
// starts the first countdown.
void PopupNoConnectionMediator::OnClick() {
    if (ConnectivityService && ConnectivityService->IsInternetReachable()) {
        ConnectionResumed();
        return;
    }
    // The count is kept in the service and not in this mediator, so it does not start over with a
    // new mediator.
    if (ConnectivityService)
        ConnectivityService->ConnectionRetryCount(ConnectivityService->ConnectionRetryCount() + 1);
    // The running countdown has to end before OnShowPopup starts the next; otherwise two routines
    // would write the same button title.
    StopTimer();
    OnShowPopup(MediatedBasePopupView());
}

// Reached from a press and from the countdown, which returns right after this call. Both ways
// report the closing before the view is closed.
void PopupNoConnectionMediator::ConnectionResumed() {
    ReportClosed(PopupActionType::Closed);
    StopTimer();
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->Close();
}

// The handle is emptied as well, so a second call finds nothing to stop.
void PopupNoConnectionMediator::StopTimer() {
    if (_countdown)
        _countdown.Stop();
    _countdown = {};
}

// Runs for the view's OnShow and again from OnClick after a failed retry, so whatever it sets must
// bear being set twice.
void PopupNoConnectionMediator::OnShowPopup(Handle<PopupView> popupView) {
    const int retryCount = ConnectivityService ? ConnectivityService->ConnectionRetryCount() : 0;
    if (MediatedPopupView && MediatedPopupView->NoConnectionView) {
        Common::UI_CommonWindow& window = *MediatedPopupView->NoConnectionView;
        SystemPopupView::SetText(window.m_title.Get(), "TID_CODE_FB_CONNECT_ERROR_TITLE");
        SystemPopupView::SetText(window.m_message.Get(), "TID_CODE_FB_CONNECT_ERROR_DESC");
        SystemPopupView::SetText(window.m_buttonOne.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN");
        // The button stays usable during the countdown: a press then tests the connection at once
        // and, if that fails, starts the time over.
        if (window.m_buttonOne)
            window.m_buttonOne->SetEnabled(true);
    }
    Log::Error("PopupType.NoConnection");
    // With a count of 0 the button keeps its text and no time runs. From 1 on the countdown
    // starts, provided there is a popup to run it.
    if (retryCount > 0 && popupView)
        _countdown = popupView->StartRoutine(TimeoutCountdownCoro(popupView, RETRY_CONNECTION_TIMEOUT));
}

// Looks for the connection once a frame and shows the time left on the button. When the connection
// is back it closes the popup without a press.
Routine PopupNoConnectionMediator::TimeoutCountdownCoro(Handle<PopupView> popupView, int32_t timeout) {
    const Handle<PopupNoConnectionView> view = popupView.As<PopupNoConnectionView>();
    // A popup of another type has no button to count on; the routine then waits one frame and
    // ends.
    if (!view) {
        co_await NextFrame{};
        co_return;
    }
    const float start = Time::Now();
    int32_t remaining = timeout;
    while (remaining > 0) {
        if (ConnectivityService && ConnectivityService->IsInternetReachable()) {
            ConnectionResumed();
            co_return;
        }
        // The view and its parts are tested on each pass, because they can go away between two
        // frames.
        if (view && view->NoConnectionView && view->NoConnectionView->m_buttonOne)
            view->NoConnectionView->m_buttonOne->SetTitle(MinutesAndSeconds(remaining));
        // Worked out from the start time and not frame by frame, so uneven frames add no error.
        // The cast drops the fraction: with a timeout of 10, 0.9 seconds still leave 10, shown as
        // "00:10", and 1.0 second leaves 9.
        remaining = timeout - static_cast<int32_t>(Time::Now() - start);
        co_await EndOfFrame{};
    }
}

// PopupPermissionMediator

Handle<PopupView> PopupPermissionMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupPermissionMediator::Inject(Injector& inject) {
    PermissionView = GetView().As<PopupPermissionView>();
    inject(ConnectToFacebookSignal);
    inject(ConnectToAppleSignal);
    inject(LogoutToPreloaderSignal);
}

void PopupPermissionMediator::OnInitialize() {}

void PopupPermissionMediator::OnRegister() {
    BaseReportingPopupMediator::OnRegister();
    if (!PermissionView)
        return;
    PermissionView->ConnectButtonClicked.AddListener({this, &PopupPermissionMediator::OnConnectClicked});
    PermissionView->CloseButtonClicked.AddListener({this, &PopupPermissionMediator::OnClickClose});
    // The texts are filled once, on registering, and not at each showing.
    InitView();
}

void PopupPermissionMediator::OnRemove() {
    BaseReportingPopupMediator::OnRemove();
    if (!PermissionView)
        return;
    PermissionView->ConnectButtonClicked.RemoveListener({this, &PopupPermissionMediator::OnConnectClicked});
    // The corner button leads to the preloader, which ends this window; it is left connected.
}

void PopupPermissionMediator::InitView() {
    if (PermissionView && PermissionView->PermissionNeededView) {
        Common::UI_CommonWindow& window = *PermissionView->PermissionNeededView;
        SystemPopupView::SetText(window.m_title.Get(), "TID_CODE_FB_CONNECT_ERROR_TITLE");
        SystemPopupView::SetText(window.m_message.Get(), "TID_CODE_FB_CONNECT_ERROR_DESC");
        SystemPopupView::SetText(window.m_buttonOne.Get(), "TID_CODE_FB_CONNECT_ERROR_BTN");
    }
    Log::Error("PopupType.PermissionNeeded");
}

// A session with nothing to connect to leaves _chosen false, so the corner and the back key stay
// the ways out.
void PopupPermissionMediator::OnConnectClicked() {
    if (ConnectAgain(ConnectToFacebookSignal, ConnectToAppleSignal,
                     [this] { ReportClosed(PopupActionType::FacebookConnect); }))
        _chosen = true;
}

void PopupPermissionMediator::OnClickClose() {
    ReconnectAsGuest();
}

void PopupPermissionMediator::OnBackClicked() {
    // As the corner button does.
    if (!_chosen && CloseWithoutChoice(MediatedBasePopupView()))
        ReconnectAsGuest();
}

// Leads back to the choice of sign-in through ChooseAgain, not straight to a device session as the
// method of the same name in PopupCantConnectFacebookMediator does. The report names a guest login
// all the same.
void PopupPermissionMediator::ReconnectAsGuest() {
    // Set before the dispatch, so a back key that follows the corner button finds the choice made
    // and does nothing.
    _chosen = true;
    ReportClosed(PopupActionType::GuestLogin);
    ChooseAgain(LogoutToPreloaderSignal);
}

// PopupExitMediator

Handle<PopupView> PopupExitMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupExitMediator::Inject(Injector& inject) {
    // Inside the class the member PopupExitView hides the type of that name, so the type needs the
    // leading colons.
    PopupExitView = GetView().As<::PopupExitView>();
}

void PopupExitMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (!PopupExitView)
        return;
    PopupExitView->QuitSignal.AddListener({this, &PopupExitMediator::OnQuitClicked});
    PopupExitView->ContinueSignal.AddListener({this, &PopupExitMediator::OnContinueClicked});
    PopupExitView->CloseSignal.AddListener({this, &PopupExitMediator::OnClose});
}

void PopupExitMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (!PopupExitView)
        return;
    PopupExitView->QuitSignal.RemoveListener({this, &PopupExitMediator::OnQuitClicked});
    PopupExitView->ContinueSignal.RemoveListener({this, &PopupExitMediator::OnContinueClicked});
    PopupExitView->CloseSignal.RemoveListener({this, &PopupExitMediator::OnClose});
}

void PopupExitMediator::OnQuitClicked() {
    Service<Application>().Quit();
}

// Continuing and the corner button both only close the popup; they keep separate signals, so
// either can be changed without the other.
void PopupExitMediator::OnContinueClicked() {
    if (PopupExitView)
        PopupExitView->Close();
}

void PopupExitMediator::OnClose() {
    if (PopupExitView)
        PopupExitView->Close();
}

// PopupSomethingWrongMediator

Handle<PopupView> PopupSomethingWrongMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupSomethingWrongMediator::Inject(Injector& inject) {
    MediatedPopupView = GetView().As<PopupSomethingWrongView>();
    inject(ReconnectSignal);
}

// The window is built from the view's context here, so the context has to be set before the
// mediator is initialised.
void PopupSomethingWrongMediator::OnInitialize() {
    if (MediatedPopupView)
        BuildDefaultPopup(MediatedPopupView->Context, MediatedPopupView);
}

void PopupSomethingWrongMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (MediatedPopupView)
        MediatedPopupView->OKButtonClicked.RemoveListener({this, &PopupSomethingWrongMediator::OnOkClicked});
}

void PopupSomethingWrongMediator::BuildDefaultPopup(const std::any& context, Handle<PopupView> popup) {
    const Handle<PopupSomethingWrongView> view = popup.As<PopupSomethingWrongView>();
    if (!view)
        return;
    // Removing first keeps one listener however often the popup is built; two builds would
    // otherwise dispatch the reconnect twice for one press.
    view->OKButtonClicked.RemoveListener({this, &PopupSomethingWrongMediator::OnOkClicked});
    view->OKButtonClicked.AddListener({this, &PopupSomethingWrongMediator::OnOkClicked});
    std::string errorText;
    // any_cast matches the exact type: an int32_t of 504 gives "504" and a std::string is shown as
    // it is. Anything else, a string literal stored as const char* included, leaves the error text
    // empty.
    if (const auto* number = std::any_cast<int32_t>(&context))
        errorText = std::to_string(*number);
    else if (const auto* text = std::any_cast<std::string>(&context))
        errorText = *text;
    if (!view->SomethingWrongView)
        return;
    Common::UI_CommonWindow& window = *view->SomethingWrongView;
    SystemPopupView::SetText(window.m_title.Get(), "TID_CONNECT_SERVER_FAIL_TITLE");
    SystemPopupView::SetText(window.m_message.Get(), "TID_CONNECT_SERVER_FAIL_TEXT");
    SystemPopupView::SetText(window.m_buttonOne.Get(), "TID_CONNECT_SERVER_FAIL_BTN");
    if (window.m_errcode) {
        // Makes the field opaque whatever alpha the design gave it, so that the error can be read.
        window.m_errcode->SetAlpha(1);
        window.m_errcode->SetText(errorText);
    }
}

void PopupSomethingWrongMediator::OnOkClicked() {
    if (ReconnectSignal)
        ReconnectSignal->Dispatch();
}

// While _allowBackClick is false the key is dropped and does not reach the base, so the window
// stays until its button is pressed.
void PopupSomethingWrongMediator::OnBackClicked() {
    if (_allowBackClick)
        BasePopupMediator::OnBackClicked();
}

// PopupConfirmMediator

Handle<PopupView> PopupConfirmMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupConfirmMediator::Inject(Injector& inject) {
    PopupConfirmView = GetView().As<::PopupConfirmView>();
}

void PopupConfirmMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (!PopupConfirmView)
        return;
    PopupConfirmView->ConfirmButton.AddListener({this, &PopupConfirmMediator::OnConfirm});
    PopupConfirmView->ConfirmGemButton.AddListener({this, &PopupConfirmMediator::OnConfirm});
    PopupConfirmView->CancelButton.AddListener({this, &PopupConfirmMediator::OnCancel});
}

void PopupConfirmMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (!PopupConfirmView)
        return;
    PopupConfirmView->ConfirmButton.RemoveListener({this, &PopupConfirmMediator::OnConfirm});
    PopupConfirmView->ConfirmGemButton.RemoveListener({this, &PopupConfirmMediator::OnConfirm});
    PopupConfirmView->CancelButton.RemoveListener({this, &PopupConfirmMediator::OnCancel});
}

// Closes the popup and does nothing more, just as OnCancel does. The mediator keeps no answer, so
// the two differ only in the signal the view raised.
void PopupConfirmMediator::OnConfirm() {
    if (PopupConfirmView)
        PopupConfirmView->Close();
}

void PopupConfirmMediator::OnCancel() {
    if (PopupConfirmView)
        PopupConfirmView->Close();
}

// PopupMaintenanceModeMediator

Handle<PopupView> PopupMaintenanceModeMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupMaintenanceModeMediator::Inject(Injector& inject) {
    MediatedPopupView = GetView().As<PopupMaintenanceModeView>();
    inject(ReconnectSignal);
}

void PopupMaintenanceModeMediator::OnInitialize() {}

void PopupMaintenanceModeMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (MediatedPopupView)
        MediatedPopupView->GotItButtonClicked.AddListener({this, &PopupMaintenanceModeMediator::OnGotIt});
}

void PopupMaintenanceModeMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (MediatedPopupView)
        MediatedPopupView->GotItButtonClicked.RemoveListener({this, &PopupMaintenanceModeMediator::OnGotIt});
}

// Asks for a new sign-in and leaves the window open itself. The corner button does the reverse: it
// closes the window and asks for nothing.
void PopupMaintenanceModeMediator::OnGotIt() {
    if (ReconnectSignal)
        ReconnectSignal->Dispatch();
}

// PopupConnectionTimeOutMediator

Handle<PopupView> PopupConnectionTimeOutMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void PopupConnectionTimeOutMediator::Inject(Injector& inject) {
    PopupConnectionTimeOutView = GetView().As<::PopupConnectionTimeOutView>();
    inject(GameServerMediator);
    inject(ConnectivityService);
}

void PopupConnectionTimeOutMediator::OnRegister() {
    BaseReportingPopupMediator::OnRegister();
    if (PopupConnectionTimeOutView)
        PopupConnectionTimeOutView->TryAgainButtonClicked.AddListener(
            {this, &PopupConnectionTimeOutMediator::OnButtonClicked});
    // Injection comes after the mediator was enabled, so the first listening starts here.
    OnEnabled();
}

void PopupConnectionTimeOutMediator::OnRemove() {
    BaseReportingPopupMediator::OnRemove();
    if (PopupConnectionTimeOutView)
        PopupConnectionTimeOutView->TryAgainButtonClicked.RemoveListener(
            {this, &PopupConnectionTimeOutMediator::OnButtonClicked});
    // Called directly, so that the service keeps no listener to this mediator once it is removed,
    // whether or not it was disabled before.
    OnDisabled();
}

// Can run more than once for a mediator, on enabling and again from OnRegister, so it removes its
// listener before adding it. A request that succeeds is then noted once.
void PopupConnectionTimeOutMediator::OnEnabled() {
    // Only a success from this point on counts; one seen before the popup was disabled is
    // forgotten.
    _onRequestSucceeded = false;
    // When the mediator is enabled before injection there is no service yet, and only the flag is
    // reset.
    if (!ConnectivityService)
        return;
    ConnectivityService->RequestSucceededSignal().RemoveListener(
        {this, &PopupConnectionTimeOutMediator::OnRequestSucceeded});
    ConnectivityService->RequestSucceededSignal().AddListener(
        {this, &PopupConnectionTimeOutMediator::OnRequestSucceeded});
}

void PopupConnectionTimeOutMediator::OnDisabled() {
    if (ConnectivityService)
        ConnectivityService->RequestSucceededSignal().RemoveListener(
            {this, &PopupConnectionTimeOutMediator::OnRequestSucceeded});
}

// Only remembers the success: the popup stays open, and the next press of its button reads the
// flag.
void PopupConnectionTimeOutMediator::OnRequestSucceeded() {
    _onRequestSucceeded = true;
}

void PopupConnectionTimeOutMediator::OnButtonClicked() {
    const bool waiting = GameServerMediator && GameServerMediator->HasRequestsInQueue();
    // Closing is enough when requests are still queued or when one has succeeded since the
    // mediator began to listen. Either condition will do, and a missing server mediator counts as
    // an empty queue.
    if (waiting || _onRequestSucceeded) {
        if (PopupConnectionTimeOutView)
            PopupConnectionTimeOutView->Close();
        return;
    }
    CloseAndDisplayWaitingOverlay();
    RequestFullUpdate();
}

void PopupConnectionTimeOutMediator::CloseAndDisplayWaitingOverlay() {
    if (PopupConnectionTimeOutView)
        PopupConnectionTimeOutView->Close();
}

void PopupConnectionTimeOutMediator::HideOverlay() {
    _overlayToken.reset();
}

void PopupConnectionTimeOutMediator::RequestFullUpdate() {}

// Null when the panel is missing or of another type. The derived views read it once in OnCreated
// and keep a handle of their own, which their mediators use.
auto SystemPopupView::Window() const -> Handle<Common::UI_CommonWindow> {
    return _window;
}

// A trailing return type is looked up in the scope of the class, so PopupType needs no
// qualification here even if a base class declares it.
auto PopupCantConnectFacebookMediator::GetPopupType() const -> PopupType {
    return PopupType::CantConnectFacebook;
}

auto PopupBreakingChangesMediator::GetPopupType() const -> PopupType {
    return PopupType::BreakingChanges;
}

auto PopupNoConnectionMediator::GetPopupType() const -> PopupType {
    return PopupType::NoConnection;
}

auto PopupPermissionMediator::GetPopupType() const -> PopupType {
    return PopupType::PermissionNeeded;
}

auto PopupExitMediator::GetPopupType() const -> PopupType {
    return PopupType::Exit;
}

auto PopupSomethingWrongMediator::GetPopupType() const -> PopupType {
    return PopupType::SomethingWrong;
}

auto PopupConfirmMediator::GetPopupType() const -> PopupType {
    return PopupType::Confirm;
}

auto PopupMaintenanceModeMediator::GetPopupType() const -> PopupType {
    return PopupType::MaintenanceMode;
}

auto PopupConnectionTimeOutMediator::GetPopupType() const -> PopupType {
    return PopupType::ConnectionTimeOut;
}
