#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>
#include <string>

namespace Common {
class UI_CommonWindow;
}

class ConnectToAppleSignal;
class ConnectToFacebookSignal;
class IConnectivityService;
class IDelayedDispatcher;
class IGameServerMediatorService;
class IStoreUrlUtility;
class LogoutToPreloaderSignal;
class ReconnectSignal;

// The small windows about the connection, the sign-in, updating, quitting and confirming. All of them show the
// common window of the package Common and differ in the buttons they show, the texts they write and what the
// buttons do. Texts starting with "TID_" are translated; the others are written as they stand.

// The payload of the system popups, which carry nothing.
class PopupData {};

// The base of the system popup views: the common window, and the texts and layout they write when they are made.
class SystemPopupView : public FPopupView {
public:
    // Writes a text key's translation, or a plain text, into a field or a button. The button words that the windows
    // write ("Cancel", "GotIt", ...) are keys of the text table too, so they read well in every language.
    static void SetText(Widget* target, const std::string& text);
    // Writes one of the common window's presets, translating its texts.
    static void ApplyPreset(Common::UI_CommonWindow& window, const std::string& preset);

protected:
    void OnCreated() override;
    // The common window of the panel, or null when the panel shows something else.
    Handle<Common::UI_CommonWindow> Window() const;

private:
    Handle<Common::UI_CommonWindow> _window;
};

class PopupCantConnectFacebookView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> CantConnectFacebookView;
    Signal<> GuestButtonClicked;
    Signal<> ConnectButtonClicked;

protected:
    void OnCreated() override;
};

class PopupBreakingChangesView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> view;
    Signal<> UpdateClicked;

protected:
    void OnCreated() override;
};

class PopupNoConnectionView : public SystemPopupView {
public:
    Signal<> TryAgainButtonClicked;
    Handle<Common::UI_CommonWindow> NoConnectionView;

protected:
    void OnCreated() override;
};

class PopupPermissionView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> PermissionNeededView;
    Signal<> ConnectButtonClicked;
    Signal<> CloseButtonClicked;

protected:
    void OnCreated() override;
};

class PopupExitView : public SystemPopupView {
public:
    Signal<> QuitSignal;
    Signal<> ContinueSignal;
    Signal<> CloseSignal;
    Handle<Common::UI_CommonWindow> ExitView;

protected:
    void OnCreated() override;
};

class PopupSomethingWrongView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> SomethingWrongView;
    Signal<> OKButtonClicked;

protected:
    void OnCreated() override;
};

class PopupConfirmView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> ConfirmView;
    Signal<> CancelButton;
    // No button raises it; it closes the window like the others.
    Signal<> ConfirmGemButton;
    Signal<> ConfirmButton;

protected:
    void OnCreated() override;
};

class PopupMaintenanceModeView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> _panel;
    Signal<> GotItButtonClicked;

protected:
    void OnCreated() override;
};

class PopupConnectionTimeOutView : public SystemPopupView {
public:
    Handle<Common::UI_CommonWindow> ConnectionTimeOutView;
    Signal<> TryAgainButtonClicked;

protected:
    void OnCreated() override;
};

// The social sign-in failed: sign in as a guest, or connect again.
class PopupCantConnectFacebookMediator : public BaseReportingPopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<PopupCantConnectFacebookView> MediatedPopupView;
    Ref<ConnectToFacebookSignal> ConnectToFacebookSignal;
    Ref<ConnectToAppleSignal> ConnectToAppleSignal;
    Ref<LogoutToPreloaderSignal> LogoutToPreloaderSignal;

protected:
    void OnPopupShown(Handle<PopupView> source) override;
    // Closes the window and leads back to the choice of how to sign in, unless a button has chosen already.
    void OnBackClicked() override;

private:
    void ReconnectAsGuest();
    void OnConnectClicked();

    // A button has led on to a sign-in; the window waits for the preloader that ends it.
    bool _chosen = false;
};

// The client is too old for the server: the button opens the store page, and the window stays.
class PopupBreakingChangesMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRemove() override;

    Handle<PopupBreakingChangesView> MediatedPopupView;
    Ref<IStoreUrlUtility> StoreUrlUtility;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void UpdateClicked();
};

// No connection: try again, counting down after each failed try, and close as soon as the network is back.
class PopupNoConnectionMediator : public BaseReportingPopupMediator {
public:
    static constexpr int32_t RETRY_CONNECTION_TIMEOUT = 10;

    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Ref<IConnectivityService> ConnectivityService;
    Handle<PopupNoConnectionView> MediatedPopupView;
    Ref<IDelayedDispatcher> DelayedDispatcher;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClick();
    void ConnectionResumed();
    void StopTimer();
    void OnShowPopup(Handle<PopupView> popupView);
    Routine TimeoutCountdownCoro(Handle<PopupView> popupView, int32_t timeout);

    RoutineHandle _countdown;
};

// A sign-in was refused for a missing permission: connect again, or choose how to sign in.
class PopupPermissionMediator : public BaseReportingPopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<PopupPermissionView> PermissionView;
    Ref<ConnectToFacebookSignal> ConnectToFacebookSignal;
    Ref<ConnectToAppleSignal> ConnectToAppleSignal;
    Ref<LogoutToPreloaderSignal> LogoutToPreloaderSignal;

protected:
    void OnInitialize() override;
    // Closes the window and does what its corner button does, unless a button has chosen already.
    void OnBackClicked() override;

private:
    void InitView();
    void OnConnectClicked();
    void OnClickClose();
    void ReconnectAsGuest();

    // A button has led on to a sign-in; the window waits for the preloader that ends it.
    bool _chosen = false;
};

// Leave the game: the first button quits, the second and the corner button stay.
class PopupExitMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<PopupExitView> PopupExitView;

private:
    void OnQuitClicked();
    void OnContinueClicked();
    void OnClose();
};

// A server request failed: shows its error number, and the button signs in again.
class PopupSomethingWrongMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRemove() override;

    bool _allowBackClick = false;
    Handle<PopupSomethingWrongView> MediatedPopupView;
    Ref<ReconnectSignal> ReconnectSignal;

protected:
    void OnInitialize() override;
    void OnBackClicked() override;

private:
    void BuildDefaultPopup(const std::any& context, Handle<PopupView> popup);
    void OnOkClicked();
};

class PopupConfirmMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<PopupConfirmView> PopupConfirmView;

private:
    void OnConfirm();
    void OnCancel();
};

// The server is down for maintenance: the button signs in again, and the window stays.
class PopupMaintenanceModeMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    Handle<PopupMaintenanceModeView> MediatedPopupView;
    Ref<ReconnectSignal> ReconnectSignal;

protected:
    void OnInitialize() override;

private:
    void OnGotIt();
};

// A request timed out: trying again closes the window.
class PopupConnectionTimeOutMediator : public BaseReportingPopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    bool _onRequestSucceeded = false;
    // Only ever cleared.
    std::shared_ptr<void> _overlayToken;
    Handle<PopupConnectionTimeOutView> PopupConnectionTimeOutView;
    Ref<IGameServerMediatorService> GameServerMediator;
    Ref<IConnectivityService> ConnectivityService;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnButtonClicked();
    void OnRequestSucceeded();
    void CloseAndDisplayWaitingOverlay();
    void HideOverlay();
    // A hook for asking the server for the whole player state; nothing is behind it.
    void RequestFullUpdate();
};
