/*
 * Builds a story trigger whose info is the item type's number as decimal text, such as "3" for
 * number 3.
 */
#include "events/Story.h"
#include "schema/records/Common.h"

#include <string>

EventPtr<GameEvents::IntroTrigger> GameEvents::IntroTrigger::PropAnimDone(Common::ItemType itemType) {
    EventPtr<IntroTrigger> event = ZGameEventBase::Create();
    event->trigger = Trigger::PropAnimDone;
    event->info = std::to_string(static_cast<int>(itemType));
    return event;
}
