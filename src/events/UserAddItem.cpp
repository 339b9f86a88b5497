/*
 * Builds the events that add items to the player and the one that charges for something. The add
 * events fill in the item's type and type parameter from its table row. Their overloads that take
 * a type pass its number on as an item id, while the charging event goes from an item id to its
 * type.
 */
#include "events/PlayerData.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// The item's type and type parameter, or invalid and none without its row.
std::pair<Common::ItemType, std::string> KindOf(int32_t itemId) {
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    return item ? std::pair{item->Type, item->TypeParam} : std::pair{Common::ItemType::invalid, std::string()};
}

} // namespace

EventPtr<GameEvents::UserAddItem> GameEvents::UserAddItem::Create(int32_t itemId, int32_t count, std::string slot,
                                                                  bool delayed) {
    EventPtr<UserAddItem> event = ZGameEventBase::Create();
    event->itemId = itemId;
    // An id without a row still makes an event, with the type invalid and an empty parameter;
    // UserCheckAndCostItem throws for it instead.
    std::tie(event->itemType, event->typeParam) = KindOf(itemId);
    event->count = count;
    event->slot = std::move(slot);
    event->delayed = delayed;
    return event;
}

EventPtr<GameEvents::UserAddItem> GameEvents::UserAddItem::Create(Common::ItemType itemType, int32_t count,
                                                                  std::string slot, bool delayed) {
    // The basic resources are the items whose ids are their types' numbers.
    return Create(static_cast<int32_t>(itemType), count, std::move(slot), delayed);
}

EventPtr<GameEvents::UserAddItemWithAnim> GameEvents::UserAddItemWithAnim::Create(int32_t itemId, int32_t count,
                                                                                  std::string slot, Vec3 startPos) {
    EventPtr<UserAddItemWithAnim> event = ZGameEventBase::Create();
    event->itemId = itemId;
    std::tie(event->itemType, event->typeParam) = KindOf(itemId);
    event->count = count;
    event->slot = std::move(slot);
    event->startPos = startPos;
    return event;
}

EventPtr<GameEvents::UserAddItemWithAnim>
GameEvents::UserAddItemWithAnim::Create(Common::ItemType itemType, int32_t count, std::string slot, Vec3 startPos) {
    // The cast picks the overload that takes an id; with the enum itself this function would call
    // itself without end.
    return Create(static_cast<int32_t>(itemType), count, std::move(slot), startPos);
}

EventPtr<GameEvents::UserCheckAndCostItem> GameEvents::UserCheckAndCostItem::Create(int32_t itemId, int32_t count,
                                                                                    Callback<void(bool)> callback,
                                                                                    std::string slot,
                                                                                    bool isShowEnoughtPop) {
    const Ref<Config::ItemConfig::Row> item = ZTableManager::Instance().GetItemByID(itemId);
    // Tested first because the overload called below needs the row's type; there is no neutral
    // type to charge.
    if (!item)
        throw std::invalid_argument(fmt::format("no item {} to pay with", itemId));
    EventPtr<UserCheckAndCostItem> event =
        Create(item->Type, count, std::move(callback), std::move(slot), isShowEnoughtPop);
    // The overload is given the type alone, so the row's parameter is filled in afterwards.
    event->typeParam = item->TypeParam;
    return event;
}
