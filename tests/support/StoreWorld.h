#pragma once

#include "core/ZEventManager.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "support/PlayerDataWorld.h"
#include "support/ScriptedSdk.h"
#include "ui/popup/PopupManager.h"

#include <memory>
#include <vector>

// The player's world of the store tests: the player data and its sync logic, a bus, a popup queue whose award,
// coin-multiplier wheel, energy-for-an-advert, free-booster, gem-sale, advert-free, daily-deal and letter windows are
// bound to their mediators (without their pictures), a shop that only closes, a scripted store and advert viewer, and
// these rows: items 1 coin, 2 gem, 3 energy, 23 advert-free card, 30 deal card of +20 %; store row 7 (100 gems,
// "gems.small"), row 8 (VIP: 7 days and 3 gold cards, "vip.week"); advert strategy 1 for everyone.
class StoreWorld {
public:
    StoreWorld();

    // Gives the advert-break notice its window, so that interstitials are announced.
    void AddAdvertBreakNotice();
    // Queues a popup as the game does.
    void Request(PopupType type, std::any context);
    PopupManagerModel& Popups();

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> events;
    Context* context = nullptr;
    std::shared_ptr<ScriptedSheets> sheets = std::make_shared<ScriptedSheets>();
    std::shared_ptr<ScriptedAdvertViewer> viewer = std::make_shared<ScriptedAdvertViewer>();
};
