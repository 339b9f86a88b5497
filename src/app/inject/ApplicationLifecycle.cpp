/*
 * Carries application events from the platform callbacks to the game. The view turns each callback
 * into a signal of its own, the mediator repeats it on the injected signal, and the commands bound
 * to those signals do the work. Quitting, for instance, ends in a flush of the settings.
 */
#include "app/inject/ApplicationLifecycle.h"

#include "analytics/TAUtil.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"
#include "platform/inject/Binder.h"
#include "platform/input/Input.h"

#include <nlohmann/json.hpp>

void ApplicationLifecycleView::OnFrame() {
    if (Service<Input>().WasBackPressed())
        ApplicationBack.Dispatch();
}

// Listeners hear of the change before it is tracked.
void ApplicationLifecycleView::OnAppPause(bool paused) {
    ApplicationPause.Dispatch(paused);
    TAUtil::Track(paused ? "app_pause_true" : "app_pause_false", Json::object());
}

void ApplicationLifecycleView::OnAppFocus(bool focused) {
    ApplicationFocus.Dispatch(focused);
    TAUtil::Track(focused ? "app_focus_true" : "app_focus_false", Json::object());
}

void ApplicationLifecycleView::OnAppQuit() {
    ApplicationQuit.Dispatch();
}

void ApplicationLifecycleMediator::Inject(Injector& inject) {
    inject(focusSignal);
    inject(pauseSignal);
    inject(quitSignal);
    inject(backSignal);
    inject(destroyedSignal);
}

void ApplicationLifecycleMediator::OnRegister() {
    ApplicationLifecycleView& view = *MediatedView();
    view.ApplicationQuit.AddListener({this, &ApplicationLifecycleMediator::OnQuit});
    view.ApplicationFocus.AddListener({this, &ApplicationLifecycleMediator::OnFocus});
    view.ApplicationPause.AddListener({this, &ApplicationLifecycleMediator::OnPause});
    view.ApplicationBack.AddListener({this, &ApplicationLifecycleMediator::OnBack});
}

// Removal of the view is taken as the end of the context.
void ApplicationLifecycleMediator::OnRemove() {
    destroyedSignal->Dispatch();
}

// Losing focus stamps the time and is passed on at once. The stamp is never cleared, so after the
// first loss each return of focus is passed on too.
void ApplicationLifecycleMediator::OnFocus(bool focus) {
    const double now = Time::Real();
    if (!focus) {
        SaveSmartPreloadData();
        _pausedTimestamp = now;
        focusSignal->Dispatch(false);
        return;
    }
    // A gain of focus with no earlier loss, such as the one at launch, is dropped.
    if (!_pausedTimestamp)
        return;
    if (now - *_pausedTimestamp > SECONDS_PAUSED_BEFORE_RE_LOGIN)
        _pausedTimestamp = now;
    focusSignal->Dispatch(true);
}

void ApplicationLifecycleMediator::OnPause(bool paused) {
    pauseSignal->Dispatch(paused);
}

void ApplicationLifecycleMediator::OnQuit() {
    SaveSmartPreloadData();
    quitSignal->Dispatch();
}

void ApplicationLifecycleMediator::OnBack() {
    backSignal->Dispatch();
}

void ApplicationLifecycleMediator::SaveSmartPreloadData() {}

void ApplicationFocusCommand::Execute() {
    ReportAnalytics();
}

void ApplicationFocusCommand::ReportAnalytics() {}

void ApplicationPauseCommand::Execute() {}

// Settings changed during the session are written out here, while the application is closing.
void ApplicationQuitCommand::Execute() {
    Service<Settings>().Flush();
}
