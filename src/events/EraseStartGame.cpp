/*
 * Builds a start-game event marked as an editor start, with the one given map as its whole map
 * list, the used items and no extra data.
 */
#include "events/Match3.h"

EventPtr<GameEvents::EraseStartGame> GameEvents::EraseStartGame::CreateEditor(int32_t levelId,
                                                                              Ref<ZEraseMapData> mapData,
                                                                              std::vector<std::string> usedItems) {
    EventPtr<EraseStartGame> event = ZGameEventBase::Create();
    event->levelId = levelId;
    event->mapDatas = {std::move(mapData)};
    event->extraData = nullptr;
    event->usedItems = std::move(usedItems);
    event->isEditor = true;
    return event;
}
