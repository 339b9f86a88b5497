/*
 * Keeps the chain of level chests in the player's record, where one stored id names the chest
 * being worked towards. Events drive the changes: a claim grants the picked rewards and moves that
 * id on, and a gem purchase only gives the signal to pick everything. The queries read the same
 * id, and the first one made after chests unlock starts the chain.
 */
#include "live/ZChestLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Daily.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "platform/base/Random.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Store.h"
#include "store/ZGrant.h"
#include "tables/Table.h"

#include <numeric>

namespace {

constexpr int missingRow = -2;
constexpr int rewardSlots = 3;
// What a new record holds before the chain has ever started.
constexpr int neverStarted = 0;

Ref<Config::LevelChestConfig::Row> ChestRow(int chestId) {
    return Config::Table<Config::LevelChestConfig>::FindBy_Id(chestId);
}

} // namespace

void ZChestLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::PickAllChestByGem>(
        {this, [this](GameEvents::PickAllChestByGem* pick) { PickAllByGem(pick->chestId, pick->fromPos); }});
    GetEventComp()->Listen<GameEvents::ClaimLevelChest>(
        {this, [this](GameEvents::ClaimLevelChest* claim) { ClaimLevelChest(claim->chestId, claim->pickedRewards); }});
    // The level that opens the chests starts the chain with its first chest.
    GetEventComp()->Listen<UserDataProps::Level>({this, [this] { CurrentLevelChestId(); }});
}

bool ZChestLogic::IsLevelChestUnlocked() const {
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return settings && ZGameRuntime::UserData()->GetLevel() >= settings->LevelChestUnlockLv;
}

// Although const, this writes to the user data when it starts the chain. A stored 0 or -1 counts
// as no chest, and any other id is returned without checking the unlock level.
int ZChestLogic::CurrentLevelChestId() const {
    ZUserData& userData = *ZGameRuntime::UserData();
    const int stored = userData.currentLevelChestId();
    if (stored != noChest && stored != neverStarted)
        return stored;
    if (!IsLevelChestUnlocked())
        return noChest;
    userData.currentLevelChestId(firstChest);
    return firstChest;
}

int ZChestLogic::LevelToOpenCurrentLevelChest() const {
    const int chestId = CurrentLevelChestId();
    if (chestId == noChest)
        return noChest;
    const Ref<Config::LevelChestConfig::Row> row = ChestRow(chestId);
    if (!row)
        return missingRow;
    // A chest that needs level 20 gives 20 at level 18, and -1 from level 20 on.
    return ZGameRuntime::UserData()->GetLevel() >= row->NeedLevel ? noChest : row->NeedLevel;
}

int ZChestLogic::PickOneRewardFromChest(int chestId) const {
    const Ref<Config::LevelChestConfig::Row> row = ChestRow(chestId);
    if (!row || row->ItemWeight.size() < rewardSlots)
        return -1;
    const int total = std::accumulate(row->ItemWeight.begin(), row->ItemWeight.begin() + rewardSlots, 0);
    if (total <= 0)
        return -1;
    // Takes the weights off the draw until it falls below zero. With weights 50, 30, 20 a draw of
    // 60 goes to 10 and then to -20, so slot 1 is picked.
    int draw = Random::Range(0, total);
    for (int i = 0; i < rewardSlots; ++i) {
        draw -= row->ItemWeight[static_cast<size_t>(i)];
        if (draw < 0)
            return i;
    }
    return rewardSlots - 1;
}

// Only handles the payment and its announcement. The chain and the rewards stay untouched until a
// ClaimLevelChest event arrives.
void ZChestLogic::PickAllByGem(int chestId, Vec3 fromPos) {
    const Ref<Config::LevelChestConfig::Row> row = ChestRow(chestId);
    if (!row)
        return;
    const int cost = row->GetAllNeedGem;
    GetEventComp()->Send(GameEvents::UserCheckAndCostItem::Create(
        Common::ItemType::gem, cost,
        {this,
         [this, cost, fromPos](bool paid) {
             // Nothing is announced when the gems were not paid, so the chest stays as it was.
             if (!paid)
                 return;
             GetEventComp()->Send(GameEvents::DoPickAll::Create("gem"));
             GetEventComp()->Send(GameEvents::FlyUserResourceAnim::Create(static_cast<int32_t>(Common::ItemType::gem),
                                                                          fromPos, cost, Action(), true));
         }},
        slot, true));
}

// The chain moves on before the rewards and the closing event go out, so listeners to
// ChestStatusUpdated already see the next chest. Claiming a chest other than the current one still
// grants its rewards but leaves the chain alone.
void ZChestLogic::ClaimLevelChest(int chestId, const OrderedMap<int32_t, int32_t>& pickedRewards) {
    ZUserData& userData = *ZGameRuntime::UserData();
    if (chestId == CurrentLevelChestId())
        if (const Ref<Config::LevelChestConfig::Row> row = ChestRow(chestId))
            userData.currentLevelChestId(row->NextChestId);
    for (const auto& [itemId, count] : pickedRewards) {
        const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
        // Gems skip the pause event and pass true to the grant instead. An id without an item row
        // is granted with neither.
        const bool gem = item && item->Type == Common::ItemType::gem;
        if (!gem && item)
            GetEventComp()->Send(GameEvents::UserResSyncPause::Create(item->Type));
        ZGrant::AddItem(itemId, count, slot, gem);
    }
    GetEventComp()->Send(GameEvents::ChestStatusUpdated::Create());
}
