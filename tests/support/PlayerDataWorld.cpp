/*
 * Fills the config tables with small generated rows, then loads a minimal player document into the
 * runtime's shared player data. The data folder and the scripted device come first, the tables
 * next and the load last, so the player's surroundings are in place when the document is read.
 */
#include "support/PlayerDataWorld.h"

#include "app/runtime/ZGameRuntime.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"

#include <memory>

namespace {

// `fill` gets each fresh row with its index, counted from 0. The table enters service only once
// its rows are complete.
template <class T, class Fill>
void PutInService(int count, Fill fill) {
    auto table = MakeRef<T>();
    for (int i = 0; i < count; ++i) {
        auto row = MakeRef<typename T::Row>();
        fill(*row, i);
        table->rows.push_back(row);
    }
    Config::Table<T>(table).Init(false);
}

} // namespace

PlayerDataWorld::PlayerDataWorld(std::string userId) {
    DataFolder::OpenAsService(folder.Path());
    ScriptedPlatformUtils::Install().uuid = clientId;

    PutInService<Config::GameConfig>(1, [](Config::GameConfig::Row& row, int) {
        row.Id = 1;
        row.MaxEnergy = maxEnergy;
        row.PerEnergyRecoverCd = secondsPerEnergy;
        row.InitCoin = 300;
        row.InitGem = 20;
    });
    PutInService<Config::LevelCountConfig>(highestLevel, [](Config::LevelCountConfig::Row& row, int i) {
        // Integer division drops the remainder: level 9 gets 9 / 10 + 1 = group 1, level 10 gets
        // group 2.
        row.LevelCount = i + 1;
        row.Level_group = (i + 1) / 10 + 1;
    });
    PutInService<Config::M3LevelConfig>(highestLevel, [](Config::M3LevelConfig::Row& row, int i) { row.Id = i + 1; });
    PutInService<Config::ItemConfig>(5, [](Config::ItemConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Type = static_cast<Common::ItemType>(i + 1);
    });
    PutInService<Config::IapStoreConfig>(2, [](Config::IapStoreConfig::Row& row, int i) {
        row.Id = i == 0 ? 7 : 9;
        row.PurchaseDollar = i == 0 ? 4.99f : 0.0f;
    });

    auto document = MakeRef<Data::UserData>();
    document->userBase->userId = std::move(userId);
    document->userBase->level = 1;
    // The facade is the runtime's own, so code that asks the runtime sees this player.
    userData = ZGameRuntime::UserData();
    userData->Load(document);
}
