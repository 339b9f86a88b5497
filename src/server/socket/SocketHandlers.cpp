/*
 * Shows and hides the waiting overlay on behalf of socket connections. Each handler keeps its own
 * flag for the last wish and hands it to ShowOrHide with its message, and ShowOrHide passes on
 * only the changes.
 */
#include "server/socket/SocketHandlers.h"

#include "core/ZGameEventComponent.h"
#include "ui/windows/ZMainWaitingDialog.h"

namespace {

constexpr const char* offlineText = "TID_CODE_OFF_LINE";
constexpr const char* reconnectingText = "TID_CODE_SELF_RECONNECTINT";

// Changes the overlay only when the wish changes.
void ShowOrHide(bool& shown, bool value, const char* text) {
    if (value == shown)
        return;
    // The wish is recorded before the overlay is looked up, so a call made while there is no
    // overlay still counts as the change.
    shown = value;
    const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance();
    if (!waiting)
        return;
    if (value)
        waiting->ShowWaiting(text);
    else
        waiting->HideWaiting();
}

} // namespace

DefaultHandler::DefaultHandler(Handle<ZGameEventComponent> ec) : _ec(std::move(ec)) {}

void DefaultHandler::ShowWaiting(bool value) {
    ShowOrHide(watingDisplay, value, offlineText);
}

MatchingHandler::MatchingHandler(Handle<ZGameEventComponent> ec) : DefaultHandler(std::move(ec)) {}

void GameHandler::ShowWaiting(bool value) {
    ShowOrHide(watingDisplay, value, reconnectingText);
}
