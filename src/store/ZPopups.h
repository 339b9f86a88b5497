#pragma once

#include "platform/base/Ref.h"
#include "ui/popup/ShowPopupData.h"

#include <any>
#include <string>

// The feature side's way to the popup queue: requests go to the newest context that binds the popup signal.
class ZPopups {
public:
    // False, and logged, when no context takes popups.
    static bool Show(Ref<ShowPopupData> request);
    // Whether a context takes popups now.
    static bool HasQueue();
    // Whether this game has a window for the popup.
    static bool HasWindow(PopupType type);
    // A request at the head of the queue, shown in every state.
    static bool ShowAtHead(PopupType type, std::any context);
    // The common message popup with one OK button; the keys are translated.
    static bool ShowMessage(const std::string& titleKey, const std::string& messageKey);
};
