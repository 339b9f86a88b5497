/*
 * Keeps the program's pause, focus and quit state, and dispatches a pause or focus signal only
 * when the value changes.
 */
#include "platform/base/Application.h"

#include "platform/base/Time.h"

void Application::SetPaused(bool value) {
    if (paused == value)
        return;
    paused = value;
    // Needed on pausing and resuming alike, and done before the listeners run.
    Time::SkipElapsed();
    pauseChanged.Dispatch(paused);
}

bool Application::IsPaused() const {
    return paused;
}

void Application::SetFocused(bool value) {
    if (focused == value)
        return;
    focused = value;
    focusChanged.Dispatch(focused);
}

bool Application::IsFocused() const {
    return focused;
}

void Application::Quit(int status) {
    quitRequested = true;
    exitStatus = status;
}

bool Application::IsQuitRequested() const {
    return quitRequested;
}

int Application::ExitStatus() const {
    return exitStatus;
}
