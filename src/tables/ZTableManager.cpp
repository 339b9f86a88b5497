/*
 * Loads config tables from binary or JSON files, installs them through Init, and offers lookups by
 * id over the installed tables. A load starts from a runtime type, which ForTableType turns into a
 * template argument; BinTable or JsonTable then reads the file through ReadTableFile and builds
 * the table. LoadBinTable and LoadJsonTable just return the table, whereas LoadStartupTable and
 * ReloadTables also install it. The lookups forward to the static Config::Table of their type, so
 * they depend on what was installed last and not on any state in the manager.
 */
#include "tables/ZTableManager.h"

#include "analytics/SorvellBI.h"
#include "app/content/AssetManager.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/InitTaskMgr.h"
#include "events/Match3.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "schema/serializer/BackendSerializer.h"
#include "tables/Table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* notFound = "Table Bin not found: ";

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can have for bytes outside ASCII.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// The object with its member names spelt as the record's fields, letter case ignored; members that name no field
// are dropped, nested records likewise.
Json CanonicalMembers(const MessageInfo& info, const Json& object) {
    // Anything but an object, such as null or a number inside a list, is handed back unchanged.
    if (!object.is_object())
        return object;
    Json canonical = Json::object();
    for (const auto& [name, value] : object.items()) {
        const std::string lower = Lower(name);
        // With a field named "Id", the object {"ID": 5, "note": "x"} becomes {"Id": 5}. If two
        // members differ only in case, the one visited later overwrites the other.
        const auto field =
            std::ranges::find_if(info.fields, [&](const FieldInfo& f) { return Lower(f.name) == lower; });
        if (field == info.fields.end())
            continue;
        // Plain values have no member names to correct. The keys of a map are data and not field
        // names, so a map is copied whole; matching its keys against fields would lose entries.
        if (field->kind != FieldKind::Message || field->shape == FieldShape::Map) {
            canonical[std::string(field->name)] = value;
        } else if (field->IsList() && value.is_array()) {
            Json list = Json::array();
            for (const Json& element : value)
                list.push_back(CanonicalMembers(field->message(), element));
            canonical[std::string(field->name)] = std::move(list);
        } else {
            // Also takes a list field whose value is not an array; a value that is no object
            // passes through as it is.
            canonical[std::string(field->name)] = CanonicalMembers(field->message(), value);
        }
    }
    return canonical;
}

// Reads one table file, from group 0 when the group has none. Nothing, logged, when missing or empty.
template <class Read>
std::optional<std::string> ReadTableFile(const std::string& tableName, int32_t groupId, Read&& read, CallSite where) {
    std::optional<std::string> bytes = read(groupId);
    // Group 0 is tried only when the first read gives nothing at all. A file that exists but is
    // empty does not fall back and is reported below as not found.
    if (!bytes)
        bytes = read(0);
    if (!bytes || bytes->empty()) {
        Log::Error(notFound + tableName, where);
        return std::nullopt;
    }
    return bytes;
}

// The schema name of T serves as the file's table name, so renaming a table in the schema changes
// the file that is looked for. Gives nothing when ReadTableFile found no content.
template <class T>
Ref<Config::ITable> BinTable(const std::string& filepath, int32_t groupId, const CallSite& where) {
    const std::string name(T::Schema().name);
    const std::optional<std::string> bytes = ReadTableFile(
        name, groupId,
        [&](int32_t group) { return AssetManager::Instance()->LoadConfigBinSync(filepath, name, group); }, where);
    if (!bytes)
        return nullptr;
    return MakeRef<Config::Table<T>>(BackendSerializer::DeserializeRoot<T>(*bytes));
}

// The JSON counterpart of BinTable: it reads from the folder with "_json" added and fills a new T
// field by field. Malformed text makes the parser throw, which is different from a missing file,
// where the answer is empty.
template <class T>
Ref<Config::ITable> JsonTable(const std::string& filepath, int32_t groupId, const CallSite& where) {
    const std::string name(T::Schema().name);
    const std::optional<std::string> text = ReadTableFile(
        name, groupId,
        [&](int32_t group) { return AssetManager::Instance()->LoadConfigSync(filepath + "_json", name, group); },
        where);
    if (!text)
        return nullptr;
    const Json value = Json::parse(*text);
    // A file holding just the JSON value null is treated as no table, without a log entry.
    if (value.is_null())
        return nullptr;
    const Ref<T> table = MakeRef<T>();
    // The names are corrected first, so that a file may spell its members in any letter case.
    FromJson(*table, CanonicalMembers(T::Schema(), value));
    return MakeRef<Config::Table<T>>(table);
}

// Calls load with the table type that matches, and gives its answer; nothing for a type that is no table.
template <class Load>
Ref<Config::ITable> ForTableType(const std::type_info& type, Load&& load) {
    Ref<Config::ITable> table;
    bool matched = false;
    // The TableConfigs object is a temporary used for the types of its members; its contents are
    // not read. This walk is what links a std::type_info, known at run time, to a type T the
    // templates need.
    Config::TableConfigs().ForEachTable([&](const auto& member) {
        using T = typename std::remove_cvref_t<decltype(member)>::element_type;
        // The flag makes load run at most once, even if two members have the same table type.
        if (!matched && typeid(T) == type) {
            matched = true;
            // T cannot be deduced from arguments, as there are none, so the templated call
            // operator is named explicitly.
            table = load.template operator()<T>();
        }
    });
    return table;
}

} // namespace

ZTableManager& ZTableManager::Instance() {
    static ZTableManager manager;
    return manager;
}

// The group appears twice, as folder and as suffix: "cfg", 2 and "Item" give "cfg/2/Item_2.bytes".
std::string ZTableManager::BinFileName(const std::string& filepath, int32_t groupId, const std::string& tableName) {
    return fmt::format("{}/{}/{}_{}.bytes", filepath, groupId, tableName, groupId);
}

// Here the suffix "_json" belongs to the root folder: "cfg", 2 and "Item" give
// "cfg_json/2/Item_2.json.txt".
std::string ZTableManager::JsonFileName(const std::string& filepath, int32_t groupId, const std::string& tableName) {
    return fmt::format("{}_json/{}/{}_{}.json.txt", filepath, groupId, tableName, groupId);
}

// Builds the table without installing it; the caller has to call Init on the result. An empty
// answer means either a type that is no config table or a file without content.
Ref<Config::ITable> ZTableManager::LoadBinTable(const std::string& filepath, int32_t groupId,
                                                const std::type_info& type) {
    // A missing file is reported from here, whoever asked for the table.
    const CallSite where;
    return ForTableType(type, [&]<class T>() { return BinTable<T>(filepath, groupId, where); });
}

// Follows the same rules as LoadBinTable, but may also throw on malformed JSON.
Ref<Config::ITable> ZTableManager::LoadJsonTable(const std::string& filepath, int32_t groupId,
                                                 const std::type_info& type) {
    const CallSite where;
    return ForTableType(type, [&]<class T>() { return JsonTable<T>(filepath, groupId, where); });
}

// Loads the startup table by itself, so it can be had before the full set. Exceptions from loading
// are not caught here and reach the caller.
void ZTableManager::LoadStartupTable(const std::string& filepath, int32_t groupId) {
    const std::type_info& type = typeid(Config::StartupConfig);
    const Ref<Config::ITable> table = ApplicationContext::Instance().UseJsonConfig
                                          ? LoadJsonTable(filepath, groupId, type)
                                          : LoadBinTable(filepath, groupId, type);
    // A missing file was logged while reading; Init is then skipped and nothing new is installed.
    if (table)
        table->Init(false);
}

// Goes through the tables one by one and installs each as soon as it is loaded, not all together
// at the end. Code that runs between two tables can therefore see new and old ones side by side.
void ZTableManager::ReloadTables(const std::string& filepath, int32_t groupId) {
    // Read once before the loop, so that a single reload takes all its tables from the same
    // format.
    const bool json = ApplicationContext::Instance().UseJsonConfig;
    Config::TableConfigs().ForEachTable([&](const auto& member) {
        using T = typename std::remove_cvref_t<decltype(member)>::element_type;
        try {
            const Ref<Config::ITable> table =
                json ? LoadJsonTable(filepath, groupId, typeid(T)) : LoadBinTable(filepath, groupId, typeid(T));
            // A table without a file is skipped and the reload goes on with the next one.
            if (table)
                table->Init(false);
        } catch (const std::exception& error) {
            Log::Error(fmt::format("The table {} could not be loaded: {}", T::Schema().name, error.what()));
            // Logged here because this is where the table's name is known, then thrown on. Tables
            // installed before the failure stay installed; there is no rollback.
            throw;
        }
    });
}

// Works synchronously despite its name: the tables are loaded by the time it returns. If loading
// throws, Done is not reached and the task stays unfinished.
void ZTableManager::AddLoadTableTasks(const std::string& filepath, int32_t groupId, InitTask& task) {
    ReloadTables(filepath, groupId);
    task.Done();
}

// Takes tables that came from the server instead of from files. INIT_CONFIG runs after
// Config::Init has returned; keep this order, so that it starts with the server's tables in place.
void ZTableManager::InitConfigByServer(const Config::TableConfigs& serverTableConfigs) {
    Config::Init(serverTableConfigs);
    SorvellBI::INIT_CONFIG();
}

// Lookups

Ref<Config::AdConfig::Row> ZTableManager::GetAdConfigByID(int32_t id) const {
    // This and the lookups below hold no cache of their own, so a call after a reload asks the
    // newly installed table.
    return Config::Table<Config::AdConfig>::FindBy_Id(id);
}

Ref<Config::AudioConfig::Row> ZTableManager::GetAudioByID(int32_t id) const {
    return Config::Table<Config::AudioConfig>::FindBy_Id(id);
}

Ref<Config::AutoNameConfig::Row> ZTableManager::GetAutoNameByID(int32_t id) const {
    return Config::Table<Config::AutoNameConfig>::FindBy_Id(id);
}

Ref<Config::BadWordsConfig::Row> ZTableManager::GetBadWordsByID(int32_t id) const {
    return Config::Table<Config::BadWordsConfig>::FindBy_Id(id);
}

Ref<Config::BoosterConfig::Row> ZTableManager::GetBoosterByID(const std::string& id) const {
    // Some tables, like this one, are keyed by text; their ids are passed on unchanged, with no
    // trimming or change of case.
    return Config::Table<Config::BoosterConfig>::FindBy_Id(id);
}

Ref<Config::DailyQuestConfig::Row> ZTableManager::GetDailyQuestByID(int32_t id) const {
    return Config::Table<Config::DailyQuestConfig>::FindBy_Id(id);
}

Ref<Config::FurnitureConfig::Row> ZTableManager::GetFurnitureByID(int32_t id) const {
    return Config::Table<Config::FurnitureConfig>::FindBy_Id(id);
}

Ref<Config::FurnitureGroupConfig::Row> ZTableManager::GetFurnitureGroupByID(int32_t id) const {
    return Config::Table<Config::FurnitureGroupConfig>::FindBy_Id(id);
}

Ref<Config::FurnitureTypeConfig::Row> ZTableManager::GetFurnitureTypeByID(int32_t id) const {
    return Config::Table<Config::FurnitureTypeConfig>::FindBy_Id(id);
}

Ref<Config::GameConfig::Row> ZTableManager::GetGameConfigByID(int32_t id) const {
    return Config::Table<Config::GameConfig>::FindBy_Id(id);
}

Ref<Config::HouseConfig::Row> ZTableManager::GetHouseByID(int32_t id) const {
    return Config::Table<Config::HouseConfig>::FindBy_Id(id);
}

Ref<Config::IapStoreConfig::Row> ZTableManager::GetIapStoreByID(int32_t id) const {
    return Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
}

Ref<Config::ItemConfig::Row> ZTableManager::GetItemByID(int32_t id) const {
    return Config::Table<Config::ItemConfig>::FindBy_Id(id);
}

Ref<Config::LevelChestConfig::Row> ZTableManager::GetLevelChestByID(int32_t id) const {
    return Config::Table<Config::LevelChestConfig>::FindBy_Id(id);
}

Ref<Config::M3ElementConfig::Row> ZTableManager::GetM3ElementByID(int32_t id) const {
    // This table is keyed by the enum, so the number is cast. The cast does not check that the
    // number names an enum member; that is left to the lookup.
    return Config::Table<Config::M3ElementConfig>::FindBy_Id(static_cast<Common::ZElementName>(id));
}

Ref<Config::M3GoalConfig::Row> ZTableManager::GetM3GoalByID(ZLvTarget id) const {
    // The goal table is keyed by the enum member's name, so renaming a member of ZLvTarget without
    // changing the table breaks its lookup.
    return Config::Table<Config::M3GoalConfig>::FindBy_Id(EnumName(id));
}

Ref<Config::M3LevelConfig::Row> ZTableManager::GetM3LevelByID(int32_t id) const {
    return Config::Table<Config::M3LevelConfig>::FindBy_Id(id);
}

Ref<Config::M3MsgConfig::Row> ZTableManager::GetM3MsgByID(const std::string& id) const {
    return Config::Table<Config::M3MsgConfig>::FindBy_Id(id);
}

Ref<Config::M3PraiseConfig::Row> ZTableManager::GetM3PraiseByID(int32_t id) const {
    return Config::Table<Config::M3PraiseConfig>::FindBy_Id(id);
}

Ref<Config::M3ScoreConfig::Row> ZTableManager::GetM3ScoreByID(const std::string& id) const {
    return Config::Table<Config::M3ScoreConfig>::FindBy_Id(id);
}

Ref<Config::M3SwapConfig::Row> ZTableManager::GetM3SwapByID(const std::string& id) const {
    return Config::Table<Config::M3SwapConfig>::FindBy_Id(id);
}

Ref<Config::M3TimesPriceConfig::Row> ZTableManager::GetM3TimesPriceByID(int32_t id) const {
    return Config::Table<Config::M3TimesPriceConfig>::FindBy_Id(id);
}

Ref<Config::MonthlySignInConfig::Row> ZTableManager::GetMonthlySignInByID(int32_t id) const {
    return Config::Table<Config::MonthlySignInConfig>::FindBy_Id(id);
}

Ref<Config::NewFeatureConfig::Row> ZTableManager::GetNewFeatureByID(const std::string& id) const {
    return Config::Table<Config::NewFeatureConfig>::FindBy_Id(id);
}

Ref<Config::PlayerNameConfig::Row> ZTableManager::GetPlayerNameByID(int32_t id) const {
    return Config::Table<Config::PlayerNameConfig>::FindBy_Id(id);
}

Ref<Config::PopDialogConfig::Row> ZTableManager::GetPopDialogByID(int32_t id) const {
    return Config::Table<Config::PopDialogConfig>::FindBy_Id(id);
}

Ref<Config::QuestActivityRewardConfig::Row> ZTableManager::GetQuestActivityRewardByID(int32_t id) const {
    return Config::Table<Config::QuestActivityRewardConfig>::FindBy_Id(id);
}

Ref<Config::RoomConfig::Row> ZTableManager::GetRoomByID(int32_t id) const {
    return Config::Table<Config::RoomConfig>::FindBy_Id(id);
}

Ref<Config::ShareConfig::Row> ZTableManager::GetShareByID(const std::string& id) const {
    return Config::Table<Config::ShareConfig>::FindBy_Id(id);
}

Ref<Config::SkinConfig::Row> ZTableManager::GetSkinConfigById(int32_t id) const {
    return Config::Table<Config::SkinConfig>::FindBy_Id(id);
}

Ref<Config::StartupConfig::Row> ZTableManager::GetStartupConfigById(int32_t id) const {
    return Config::Table<Config::StartupConfig>::FindBy_Id(id);
}

Ref<Config::StoryConfig::Row> ZTableManager::GetStoryByID(const std::string& id) const {
    return Config::Table<Config::StoryConfig>::FindBy_Id(id);
}

Ref<Config::StoryContentConfig::Row> ZTableManager::GetStoryContentByID(int32_t id) const {
    return Config::Table<Config::StoryContentConfig>::FindBy_Id(id);
}

Ref<Config::StringConfig::Row> ZTableManager::GetStringByID(const std::string& id) const {
    return Config::Table<Config::StringConfig>::FindBy_Id(id);
}

Ref<Config::GameConfig::Row> ZTableManager::CurrentGameConfig() const {
    // The game settings in force are the row with id 1, the same row that
    // ZGameTableTools::IsBeginnerPackUnlocked reads.
    return GetGameConfigByID(1);
}
