#include "store/ZGrant.h"

#include "core/ZEventManager.h"
#include "events/PlayerData.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"

void ZGrant::AddItem(int itemId, int count, const std::string& slot, bool delayed) {
    const Handle<ZEventManager> events = ZEventManager::Instance();
    if (!events)
        return;
    auto add = GameEvents::UserAddItem::Create();
    add->itemId = itemId;
    add->count = count;
    add->slot = slot;
    add->delayed = delayed;
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    add->itemType = item ? item->Type : Common::ItemType::invalid;
    add->typeParam = item ? item->TypeParam : "";
    events->Send(std::move(add));
}
