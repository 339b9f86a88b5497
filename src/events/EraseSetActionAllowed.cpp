/*
 * Builds an event whose mask joins the given action values with OR, so an empty list gives 0 and
 * duplicates change nothing.
 */
#include "events/Match3.h"

EventPtr<GameEvents::EraseSetActionAllowed>
GameEvents::EraseSetActionAllowed::Create(std::vector<ZEraseActionType> actions) {
    EventPtr<EraseSetActionAllowed> event = ZGameEventBase::Create();
    event->mask = 0;
    for (const ZEraseActionType action : actions)
        event->mask |= static_cast<uint32_t>(action);
    return event;
}
