#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/TableConfigs.h"

#include <cstdint>
#include <string>
#include <typeinfo>

class InitTask;
enum class ZLvTarget;

namespace Config {
class ITable;
}

// The door to the config tables: loads them from the content, merges the server's columns into them at login and
// offers one typed lookup for each table that features read often. The rows live with each table class; the manager
// keeps nothing of its own.
class ZTableManager {
public:
    static ZTableManager& Instance();

    // Loading. A table file reads from "<folder>/<group>/<Table>_<group>.bytes" (JSON: "<folder>_json/...json.txt"),
    // from group 0 when the group has no such file. A missing or empty file is logged and the table keeps its rows.
    void LoadStartupTable(const std::string& filepath, int32_t groupId);
    // Loads all tables in order. A file that cannot be decoded or that repeats a key is logged with the table's name
    // and its error ends the call; the tables read before it keep their new rows, that table and the later ones
    // their old rows.
    void ReloadTables(const std::string& filepath, int32_t groupId);
    void AddLoadTableTasks(const std::string& filepath, int32_t groupId, InitTask& task);
    // The table read from its binary or JSON file, or nothing when the file is missing or empty. Decoding errors
    // pass on.
    static Ref<Config::ITable> LoadBinTable(const std::string& filepath, int32_t groupId, const std::type_info& type);
    static Ref<Config::ITable> LoadJsonTable(const std::string& filepath, int32_t groupId, const std::type_info& type);
    // Merges the columns that the server's copy names into the tables in service.
    void InitConfigByServer(const Config::TableConfigs& serverTableConfigs);

    // The names of a table's files.
    static std::string BinFileName(const std::string& filepath, int32_t groupId, const std::string& tableName);
    static std::string JsonFileName(const std::string& filepath, int32_t groupId, const std::string& tableName);

    // Lookups: the row under the key, or nothing.
    Ref<Config::AdConfig::Row> GetAdConfigByID(int32_t id) const;
    Ref<Config::AudioConfig::Row> GetAudioByID(int32_t id) const;
    Ref<Config::AutoNameConfig::Row> GetAutoNameByID(int32_t id) const;
    Ref<Config::BadWordsConfig::Row> GetBadWordsByID(int32_t id) const;
    Ref<Config::BoosterConfig::Row> GetBoosterByID(const std::string& id) const;
    Ref<Config::DailyQuestConfig::Row> GetDailyQuestByID(int32_t id) const;
    Ref<Config::FurnitureConfig::Row> GetFurnitureByID(int32_t id) const;
    Ref<Config::FurnitureGroupConfig::Row> GetFurnitureGroupByID(int32_t id) const;
    Ref<Config::FurnitureTypeConfig::Row> GetFurnitureTypeByID(int32_t id) const;
    Ref<Config::GameConfig::Row> GetGameConfigByID(int32_t id) const;
    Ref<Config::HouseConfig::Row> GetHouseByID(int32_t id) const;
    Ref<Config::IapStoreConfig::Row> GetIapStoreByID(int32_t id) const;
    Ref<Config::ItemConfig::Row> GetItemByID(int32_t id) const;
    Ref<Config::LevelChestConfig::Row> GetLevelChestByID(int32_t id) const;
    Ref<Config::M3ElementConfig::Row> GetM3ElementByID(int32_t id) const;
    // The row keyed by the kind's name, such as SAND.
    Ref<Config::M3GoalConfig::Row> GetM3GoalByID(ZLvTarget id) const;
    Ref<Config::M3LevelConfig::Row> GetM3LevelByID(int32_t id) const;
    Ref<Config::M3MsgConfig::Row> GetM3MsgByID(const std::string& id) const;
    Ref<Config::M3PraiseConfig::Row> GetM3PraiseByID(int32_t id) const;
    Ref<Config::M3ScoreConfig::Row> GetM3ScoreByID(const std::string& id) const;
    Ref<Config::M3SwapConfig::Row> GetM3SwapByID(const std::string& id) const;
    Ref<Config::M3TimesPriceConfig::Row> GetM3TimesPriceByID(int32_t id) const;
    Ref<Config::MonthlySignInConfig::Row> GetMonthlySignInByID(int32_t id) const;
    Ref<Config::NewFeatureConfig::Row> GetNewFeatureByID(const std::string& id) const;
    Ref<Config::PlayerNameConfig::Row> GetPlayerNameByID(int32_t id) const;
    Ref<Config::PopDialogConfig::Row> GetPopDialogByID(int32_t id) const;
    Ref<Config::QuestActivityRewardConfig::Row> GetQuestActivityRewardByID(int32_t id) const;
    Ref<Config::RoomConfig::Row> GetRoomByID(int32_t id) const;
    Ref<Config::ShareConfig::Row> GetShareByID(const std::string& id) const;
    Ref<Config::SkinConfig::Row> GetSkinConfigById(int32_t id) const;
    Ref<Config::StartupConfig::Row> GetStartupConfigById(int32_t id) const;
    Ref<Config::StoryConfig::Row> GetStoryByID(const std::string& id) const;
    Ref<Config::StoryContentConfig::Row> GetStoryContentByID(int32_t id) const;
    Ref<Config::StringConfig::Row> GetStringByID(const std::string& id) const;
    // The global tunables: GameConfig row 1.
    Ref<Config::GameConfig::Row> CurrentGameConfig() const;

private:
    ZTableManager() = default;
};
