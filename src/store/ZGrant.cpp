/*
 * Turns a grant into a UserAddItem event; without an event manager it returns and nothing is sent.
 */
#include "store/ZGrant.h"

#include "core/ZEventManager.h"
#include "events/PlayerData.h"

void ZGrant::AddItem(int itemId, int count, const std::string& slot, bool delayed) {
    const Handle<ZEventManager> events = ZEventManager::Instance();
    if (!events)
        return;
    events->Send(GameEvents::UserAddItem::Create(itemId, count, slot, delayed));
}
