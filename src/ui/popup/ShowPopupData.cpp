/*
 * Builds the requests for a popup and for a mask colour, and tells whether a closed popup was the
 * last: a QueueCount of 0 makes Last() true, 1 makes it false.
 */
#include "ui/popup/ShowPopupData.h"

ShowPopupData::ShowPopupData(PopupType popupType, std::any context, PopupPriorityType priority, PopupAction action,
                             bool noMaskColor, GameState popupState)
    : PopupState(popupState),
      popupType(popupType),
      popupAction(action),
      Context(std::move(context)),
      noMaskColor(noMaskColor),
      PopupPriority(priority) {}

EventPtr<ChangeMaskColorEvent> ChangeMaskColorEvent::Create(Color color, bool normal) {
    EventPtr<ChangeMaskColorEvent> event = ZGameEventBase::Create();
    event->color = color;
    event->normal = normal;
    return event;
}

bool OnHidePopupData::Last() const {
    return QueueCount < 1;
}
