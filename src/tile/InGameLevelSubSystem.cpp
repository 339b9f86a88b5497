/*
 * Chooses the tile level the player gets next, records how levels end and lowers difficulty after
 * repeated tries. InGameLevelSubSystem holds the level groups and works on the player's record
 * through Jump(). Taps, wins, losses and payments can arm a jump group through InsertLevelGroup;
 * LevelComplete then opens it, counts it down and closes it. LevelDataModel holds the level in
 * play and its layouts, and passes wins and losses on to the subsystem. The tables must be loaded
 * before the subsystem is built, and GameStart must open a play because it clears the resurrect
 * mark.
 */
#include "tile/InGameLevelSubSystem.h"

#include "app/content/AssetManager.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/time/DateTime.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "playerdata/ZJumpGroupData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tile/M3LevelLayout.h"

#include <charconv>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// 259,200,000 ms, the same unit as LocalNowMs, so TapPlayTile can compare the two directly.
constexpr int64_t seventyTwoHoursMs = 72LL * 3600 * 1000;

// Accepts only a complete decimal number: an empty text, a blank, trailing characters or a value
// beyond int32_t throws. `whole` serves the error message alone, so that the log shows the full
// entry and not just the half that failed.
int32_t ParseWhole(std::string_view text, std::string_view whole) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("malformed group type entry \"{0}\"", whole));
    return value;
}

// Row 1 carries the settings shared by all levels. It can be null, and the callers then fall back
// to 0.
Ref<Config::LevelGlobalConfig::Row> GlobalRow() {
    return Config::Table<Config::LevelGlobalConfig>::FindBy_Id(1);
}

// The device's wall clock as milliseconds since 1970, without time-zone conversion.
int64_t LocalNowMs() {
    // One tick is 100 ns, so 10,000 of them make a millisecond.
    return (DateTime::Now().Ticks() - DateTime::UnixEpoch().Ticks()) / 10000;
}

Ref<ZUserData> Player() {
    return ZGameRuntime::UserData();
}

} // namespace

// Parses GroupType, a list of "type,count" entries parted by '#'. "3,2#5" gives type 3 with count
// 2 and type 5 with count 1, since a missing count means 1. A malformed entry, a repeated type or
// a missing level bound throws std::invalid_argument, which the callers catch to leave the group
// out.
LevelGroupData::LevelGroupData(const Config::LevelGroupConfig::Row& row) : id(row.Id) {
    std::string_view rest = row.GroupType;
    while (!rest.empty()) {
        const size_t hash = rest.find('#');
        const std::string_view entry = rest.substr(0, hash);
        // The rest must shrink before the entry is parsed; after the last entry it becomes empty,
        // which ends the loop. A closing '#' therefore adds no entry, while an empty entry in
        // front of a '#' is malformed.
        rest = hash == std::string_view::npos ? std::string_view() : rest.substr(hash + 1);
        const size_t comma = entry.find(',');
        const int32_t type = ParseWhole(entry.substr(0, comma), entry);
        const int32_t count = comma == std::string_view::npos ? 1 : ParseWhole(entry.substr(comma + 1), entry);
        if (!type2num.emplace(static_cast<LevelGroupType>(type), count).second)
            throw std::invalid_argument(fmt::format("group type {0} named twice", type));
    }
    if (row.GroupLevel.size() < 2)
        throw std::invalid_argument(fmt::format("level group {0} needs a first and a last level", row.Id));
    // Both bounds are included: 10 and 12 give levels 10, 11 and 12. A first level above the last
    // leaves the list empty, which is why users of a group test for that.
    for (int32_t level = row.GroupLevel[0]; level <= row.GroupLevel[1]; ++level)
        levels.push_back(level);
}

// Level choice

InGameLevelSubSystem::InGameLevelSubSystem() {
    // The groups are built from the rows present at this moment, so a later table load does not
    // change them. One bad row costs only its own group, and of two rows with the same id the
    // first one stays.
    for (const auto& row : Config::Table<Config::LevelGroupConfig>::Rows()) {
        try {
            LevelGroupData group(*row);
            if (!m_Datas.emplace(group.id, std::move(group)).second)
                Log::Error(fmt::format("Level group {0} is configured twice", row->Id));
        } catch (const std::invalid_argument& error) {
            Log::Error(fmt::format("Level group {0} is left out: {1}", row->Id, error.what()));
        }
    }
    IsFirstFailed = false;
    ListenForPurchases();
    CheckLevels();
}

InGameLevelSubSystem::~InGameLevelSubSystem() = default;

InGameLevelSubSystem& InGameLevelSubSystem::Instance() {
    return Service<InGameLevelSubSystem>();
}

// Can be called repeatedly: on an unchanged bus it returns early, so a purchase is not handled
// twice. Without a bus m_Inited stays false and a later call tries again.
void InGameLevelSubSystem::ListenForPurchases() {
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    // The listener went with the bus it was on; a scene built again has a bus of its own.
    if (m_Inited && m_PurchaseBus.Get() == bus.Get())
        return;
    m_Inited = false;
    m_PurchaseBus = bus;
    if (!bus)
        return;
    // The callback captures nothing and looks the subsystem up when the event arrives, so it holds
    // no pointer that could go stale.
    bus->Listen<GameEvents::IAP_PurchaseVerified>({Unowned, [](GameEvents::IAP_PurchaseVerified* event) {
                                                       if (event)
                                                           InGameLevelSubSystem::Instance().OnIapVerified(
                                                               event->productId);
                                                   }});
    m_Inited = true;
}

// Maps the store's product id to a config row; either platform's identifier matches and the first
// matching row counts. An unknown product does nothing.
void InGameLevelSubSystem::OnIapVerified(const std::string& productId) {
    for (const auto& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row->ProductIdentifierAndroid == productId || row->ProductIdentifierIos == productId)
            return OnIapPaid(row->Id);
}

// Gives access to the jump record of the current player, or null while there is no player data.
// m_Jump owns the result, and a later call destroys it once the player or the record has changed,
// so fetch it anew in each method rather than storing it.
ZJumpGroupData* InGameLevelSubSystem::Jump() {
    const Ref<ZUserData> player = Player();
    if (!player || !player->GetData()) {
        m_Jump = nullptr;
        return nullptr;
    }
    // The facade, with its first-failure mark that is not saved, stays while the player data holds the same record.
    if (!m_Jump || m_JumpOwner.lock() != player || &m_Jump->Record() != player->GetData()->jumpGroupData.get()) {
        m_Jump = std::make_unique<ZJumpGroupData>(*player);
        m_JumpOwner = player;
    }
    return m_Jump.get();
}

// The level to play next, or 0 when none can be determined. A running jump group comes first;
// otherwise the LevelCountConfig row for the current count names the group.
int32_t InGameLevelSubSystem::GetCurLevelID() {
    const auto jump = Jump();
    if (!jump)
        return 0;
    if (jump->UseJumpGroup()) {
        if (jump->JumpInLevelGroup() > 0)
            return GetCurLevelInLevelGroup(jump->JumpInLevelGroup());
        Log::Error(fmt::format("JumpIn Level Group {0} Error when use jump", jump->JumpInLevelGroup()));
        // A running jump without a group contradicts itself, so the flag is cleared and the choice
        // goes on by level count.
        jump->UseJumpGroup(false);
    }
    const int32_t count = GetCurLevelCount();
    const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(count);
    if (!row)
        return 0;
    // Group 1 is indexed by the level count itself and not by the stored group position: count 5
    // takes levels[4]. Once the count exceeds the group's size, the stored position decides as for
    // other groups.
    if (row->Level_group == 1) {
        const auto newbie = m_Datas.find(1);
        if (newbie != m_Datas.end() && count - 1 < static_cast<int32_t>(newbie->second.levels.size()))
            return newbie->second.levels.at(count - 1);
    }
    return GetCurLevelInLevelGroup(row->Level_group);
}

// A missing global row makes the limit 0, so the limit then counts as reached.
bool InGameLevelSubSystem::ReachMaxLimit() {
    return GetPassedLevelCount() >= Max_Level_Limit();
}

int32_t InGameLevelSubSystem::GetMaxLimitLevel() {
    const auto jump = Jump();
    const auto group = m_Datas.find(Loop_Level_Group);
    if (!jump || group == m_Datas.end() || group->second.levels.empty()) {
        Log::Error(fmt::format("Loop level group {0} is missing or holds no levels", Loop_Level_Group));
        return 0;
    }
    const auto& levels = group->second.levels;
    const int32_t size = static_cast<int32_t>(levels.size());
    // Wraps the index into the list, also for negative values, which % alone would leave negative:
    // with 5 levels, 7 gives 2 and -1 gives 4. LevelComplete advances the index after the level
    // limit is reached.
    return levels.at(((jump->MaxLevelGroupIndex() % size) + size) % size);
}

int32_t InGameLevelSubSystem::GetCurLevelCount() {
    return GetPassedLevelCount() + 1;
}

// The group that the next level comes from, chosen in the same order as in GetCurLevelID; 0 means
// no group.
int32_t InGameLevelSubSystem::CurLevelGroup() {
    const auto jump = Jump();
    if (!jump)
        return 0;
    if (jump->UseJumpGroup())
        return jump->JumpInLevelGroup();
    const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(GetCurLevelCount());
    return row ? row->Level_group : 0;
}

// Reads the group's stored position and wraps it around the list: with 3 levels, position 4 gives
// levels[1]. Reading does not advance it; PassLevelGroup does that after a win.
int32_t InGameLevelSubSystem::GetCurLevelInLevelGroup(int32_t group) {
    const auto found = m_Datas.find(group);
    if (found == m_Datas.end())
        return 0;
    const auto& levels = found->second.levels;
    if (levels.empty()) {
        Log::Error(fmt::format("Level group {0} holds no levels", group));
        return 0;
    }
    const auto jump = Jump();
    if (!jump)
        return 0;
    const int32_t position = jump->LevelGroupIndex()[group];
    const int32_t size = static_cast<int32_t>(levels.size());
    return levels.at(((position % size) + size) % size);
}

// The pointer leads into m_Datas and is not the caller's to delete. Null means the group is not
// configured or was left out as malformed.
const LevelGroupData* InGameLevelSubSystem::GetLevelGroup(int32_t id) const {
    const auto found = m_Datas.find(id);
    if (found == m_Datas.end()) {
        Log::Info(fmt::format("Can't find level group {0}", id));
        return nullptr;
    }
    return &found->second;
}

// A stored time of 0 means no earlier tap, so the first tap never counts as a long pause. The
// interval has to be tested before the new time overwrites the old one. A device clock set back
// gives a negative interval and triggers nothing.
void InGameLevelSubSystem::TapPlayTile() {
    const auto jump = Jump();
    if (!jump)
        return;
    const int64_t now = LocalNowMs();
    if (jump->TapPlayTime() != 0 && now - jump->TapPlayTime() >= seventyTwoHoursMs)
        InsertLevelGroup(LevelGroupType::PlayIntervalMoreThan72Hours);
    jump->TapPlayTime(now);
}

// Counts the starts of a level for CheckLevelFirstPassCond. Levels inside a jump group are not
// counted and so do not feed those conditions.
void InGameLevelSubSystem::BeginPlayLevel(int32_t level_id) {
    const auto jump = Jump();
    if (!jump || jump->UseJumpGroup())
        return;
    jump->LevelPlayCount()[level_id] += 1;
}

// Books a win; the order of the steps matters. The result and the level id are stored first
// because the streak checks read them. The group position moves while the count still points at
// the level just won, and only then does the count rise. The jump state changes last, so a group
// armed by this win starts with the next level.
void InGameLevelSubSystem::LevelComplete() {
    const auto jump = Jump();
    if (!jump)
        return;
    const int32_t level = LevelDataModel::Instance().CurrLevelID();
    SaveLevelRet(level, true);
    jump->PlayedLevelIDs().push_back(level);
    CheckLevelFirstPassCond();
    if (CheckContinueLevelRet(3, true))
        InsertLevelGroup(LevelGroupType::WinContinueThreeTimes);
    // At the limit the group positions stay put; from then on only MaxLevelGroupIndex advances.
    if (!ReachMaxLimit()) {
        if (jump->UseJumpGroup()) {
            PassLevelGroup(jump->JumpInLevelGroup());
        } else if (const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(GetCurLevelCount())) {
            PassLevelGroup(row->Level_group);
        } else {
            Log::Error(fmt::format("No level count row for count {0}", GetCurLevelCount()));
        }
    }
    if (jump->PlayedLevelCount() < Max_Level_Limit())
        jump->PlayedLevelCount(jump->PlayedLevelCount() + 1);
    else
        jump->MaxLevelGroupIndex(jump->MaxLevelGroupIndex() + 1);
    jump->LastPlayedLevel(level);
    jump->LastLevelRet(1);
    // With a group armed for 2 levels, the win that arms it, or the next win after arming, turns
    // the jump on. The two wins that follow lower the count to 1 and then 0, which ends the jump
    // and clears the group so that another can be armed. An armed count of 0 still gives one
    // level, as the test comes after a win.
    if (jump->UseJumpGroup()) {
        jump->LeftLevelCount4Jump(jump->LeftLevelCount4Jump() - 1);
        if (jump->LeftLevelCount4Jump() < 1) {
            jump->UseJumpGroup(false);
            jump->JumpInLevelGroup(0);
        }
    } else if (jump->JumpInLevelGroup() > 0) {
        jump->UseJumpGroup(true);
    }
}

// Books a loss. LastLevelRet falls by 1 for each further loss on the same level, while a loss on
// another level starts again at -1. AdjustLevelDiffculty reads its absolute value as the number of
// tries.
void InGameLevelSubSystem::LevelFail() {
    const auto jump = Jump();
    if (!jump)
        return;
    const int32_t level = LevelDataModel::Instance().CurrLevelID();
    SaveLevelRet(level, false);
    if (jump->LastPlayedLevel() == level) {
        jump->LastLevelRet(jump->LastLevelRet() - 1);
        if (jump->LastLevelRet() <= 2)
            InsertLevelGroup(LevelGroupType::FailContinueTwice);
    } else {
        jump->LastPlayedLevel(level);
        jump->LastLevelRet(-1);
    }
    // The mark is set by DoResurrect and lasts until GameStart, so this reason applies only to a
    // play that was resurrected.
    if (m_LevelResurrect)
        InsertLevelGroup(LevelGroupType::FailOnceAfterUseDiamond);
}

// Appends "level#result", with 1 for a win, 0 for a loss and 2 for any result inside a jump group.
// The 2 matches neither a win nor a loss, so it breaks a streak in CheckContinueLevelRet.
void InGameLevelSubSystem::SaveLevelRet(int32_t level_id, bool victory) {
    const auto jump = Jump();
    if (!jump)
        return;
    std::string result = victory ? "1" : "0";
    if (jump->UseJumpGroup()) {
        Log::Info(fmt::format("Level {0} {1} change to none ret because in jumped level", level_id, result));
        result = "2";
    }
    auto& results = jump->SavedLevelRets();
    results.push_back(fmt::format("{0}#{1}", level_id, result));
    // Drops the oldest entries first, since the streak check reads from the end of the list.
    while (results.size() > MAX_SAVED_RESULT_NUM)
        results.erase(results.begin());
}

// Arms a jump group for the given reason without starting it; LevelComplete turns it on after a
// win. The call changes nothing when a jump is running, the current count has no GotoGroup, or no
// candidate lists the reason.
void InGameLevelSubSystem::InsertLevelGroup(LevelGroupType type) {
    const auto jump = Jump();
    if (!jump)
        return;
    const int32_t count = GetCurLevelCount();
    Log::Info(
        fmt::format("Try insert level group at play {0} reason {1} using JumpGroup {2} {3} left count {4} cond {5}",
                    count, EnumName(type), jump->UseJumpGroup(), jump->JumpInLevelGroup(), jump->LeftLevelCount4Jump(),
                    jump->JumpCond4CurLevelGroup()));
    if (jump->UseJumpGroup())
        return;
    // The numeric value of the type is its priority: an armed group gives way only to a strictly
    // smaller value. With reason 4 armed, reason 2 may replace it, while 4 or 6 may not.
    if (jump->JumpInLevelGroup() > 0 && static_cast<int32_t>(type) >= jump->JumpCond4CurLevelGroup())
        return;
    const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(count);
    if (!row || row->GotoGroup.empty())
        return;
    Log::Info(fmt::format("Try Find usergroup  for level insert due to {0} at cur count {1}", EnumName(type), count));
    // The order in GotoGroup decides: the first known, non-empty group that lists the reason is
    // taken, and the count beside that reason sets how many levels the jump lasts.
    for (const int32_t candidate : row->GotoGroup) {
        const auto group = m_Datas.find(candidate);
        if (group == m_Datas.end() || group->second.levels.empty())
            continue;
        const auto reason = group->second.type2num.find(type);
        if (reason == group->second.type2num.end())
            continue;
        jump->JumpInLevelGroup(candidate);
        jump->JumpCond4CurLevelGroup(static_cast<int32_t>(type));
        jump->LeftLevelCount4Jump(reason->second);
        Log::Info(fmt::format("Choose {0} for level insert due to {1}", candidate, EnumName(type)));
        return;
    }
}

// True when the last `count` saved results are all wins, or all losses if `win` is false. Too few
// results, a count above the number kept or an unreadable entry gives false, so a damaged record
// cannot trigger a jump.
bool InGameLevelSubSystem::CheckContinueLevelRet(int count, bool win) {
    const auto jump = Jump();
    if (!jump)
        return false;
    if (count > MAX_SAVED_RESULT_NUM) {
        Log::Error(fmt::format("Ask Continul Level Ret for {0} max {1}", count, MAX_SAVED_RESULT_NUM));
        return false;
    }
    const auto& results = jump->SavedLevelRets();
    if (static_cast<int>(results.size()) < count) {
        Log::Info(fmt::format("Ask Continul Level Ret for {0} exist {1}", count, results.size()));
        return false;
    }
    for (size_t i = results.size() - count; i < results.size(); ++i) {
        const std::string& entry = results.at(i);
        const size_t hash = entry.find('#');
        try {
            if (hash == std::string::npos)
                throw std::invalid_argument(fmt::format("saved result \"{0}\" has no result", entry));
            // The level number is not used; parsing it makes a malformed entry end the check.
            ParseWhole(std::string_view(entry).substr(0, hash), entry);
            const int32_t result = ParseWhole(std::string_view(entry).substr(hash + 1), entry);
            if (result == 2 || result != (win ? 1 : 0))
                return false;
        } catch (const std::invalid_argument& error) {
            Log::Error(error.what());
            return false;
        }
    }
    return true;
}

// Runs after LevelComplete has added the won level, so that level is the last of those tested.
// Several conditions can hold at once; InsertLevelGroup then settles which reason stays armed.
void InGameLevelSubSystem::CheckLevelFirstPassCond() {
    const auto jump = Jump();
    if (!jump)
        return;
    const auto& played = jump->PlayedLevelIDs();
    auto& plays = jump->LevelPlayCount();
    // Whether each of the last `n` won levels passes the test on its build count.
    const auto lastAll = [&](size_t n, auto test) {
        if (played.size() < n)
            return false;
        // A level without a play count, such as one won only inside a jump group, fails the test.
        // With wins on levels 7 and 8 built 2 and 3 times, the two-win check for more than one
        // build passes.
        for (size_t i = played.size() - n; i < played.size(); ++i)
            if (!plays.contains(played[i]) || !test(plays.at(played[i])))
                return false;
        return true;
    };
    const auto moreThanOnce = [](int32_t built) { return built > 1; };
    if (lastAll(2, moreThanOnce))
        InsertLevelGroup(LevelGroupType::NotPassLevelAtFirstTryFor2Times);
    if (lastAll(4, moreThanOnce))
        InsertLevelGroup(LevelGroupType::NotPassLevelAtFirstTryFor4Times);
    if (lastAll(3, [](int32_t built) { return built <= 2; }))
        InsertLevelGroup(LevelGroupType::WinContinue3TimesWithin2Try);
}

// Moves the group on by one level. The position may grow past the list, because the readers wrap
// it.
void InGameLevelSubSystem::PassLevelGroup(int32_t lg_id) {
    if (const auto jump = Jump())
        jump->LevelGroupIndex()[lg_id] += 1;
}

void InGameLevelSubSystem::ResetLevelParam() {
    m_LevelResurrect = false;
}

void InGameLevelSubSystem::DoResurrect() {
    m_LevelResurrect = true;
}

// The price is turned into whole cents, and the cast drops any fraction: 9.99 dollars becomes 999.
void InGameLevelSubSystem::OnIapPaid(int32_t storeConfigId) {
    const auto row = Config::Table<Config::IapStoreConfig>::FindBy_Id(storeConfigId);
    if (!row)
        return;
    PlayerPay(static_cast<int32_t>(row->PurchaseDollar * 100.0f));
}

// 999 cents or more gives the higher reason, 99 to 998 the lower one, and anything below that
// none.
void InGameLevelSubSystem::PlayerPay(int32_t cents) {
    if (cents > 998)
        InsertLevelGroup(LevelGroupType::SinglePayOver10Dollers);
    else if (cents > 98)
        InsertLevelGroup(LevelGroupType::SinglePayOver99Cents);
}

int32_t InGameLevelSubSystem::GetPassedLevelCount() {
    const auto jump = Jump();
    return jump ? jump->PlayedLevelCount() : 0;
}

int32_t InGameLevelSubSystem::Max_Level_Limit() {
    const auto row = GlobalRow();
    return row ? row->Max_Level_Limit : 0;
}

std::string InGameLevelSubSystem::GetLevelCountText() {
    return std::to_string(GetPassedLevelCount() + 1);
}

// True when the last recorded outcome was a win: LevelComplete stores 1, and LevelFail brings the
// value to 0 or below.
bool InGameLevelSubSystem::IsCurrentLevelFirst() {
    const auto jump = Jump();
    return jump && jump->LastLevelRet() > 0;
}

// IsFirstFailed becomes true only for the first failure noted on the current Jump() facade, and a
// second one turns it off again. A pending skip uses up this call before the mark is touched.
void InGameLevelSubSystem::PlayerFail() {
    if (SkipLevelFailOnce())
        return;
    const auto jump = Jump();
    if (!jump)
        return;
    if (jump->FirstFailed()) {
        IsFirstFailed = false;
    } else {
        jump->FirstFailed(true);
        IsFirstFailed = true;
    }
}

void InGameLevelSubSystem::ClearFirstFail() {
    IsFirstFailed = false;
}

// Reading the flag also clears it, so one request skips a single failure. Calling this merely to
// look at the flag would use the request up.
bool InGameLevelSubSystem::SkipLevelFailOnce() {
    const bool pending = __skip_fail;
    __skip_fail = false;
    return pending;
}

void InGameLevelSubSystem::SkipLevelFailOnce(bool value) {
    Log::Info(fmt::format("Set Skip Level Fail {0}", value));
    __skip_fail = value;
}

// Takes the player back to count 1 with no jump armed or running. The old jump condition may stay,
// because InsertLevelGroup looks at it only while a group is armed.
void InGameLevelSubSystem::SetLevelRecordNew() {
    const auto jump = Jump();
    if (!jump)
        return;
    jump->JumpInLevelGroup(0);
    jump->LeftLevelCount4Jump(0);
    jump->PlayedLevelCount(0);
    jump->UseJumpGroup(false);
}

// The value is the number of levels passed, so 10 leads to count 11. Builds with NDEBUG defined
// ignore the call.
void InGameLevelSubSystem::DebugJumpLevel(int32_t jindex) {
#ifndef NDEBUG
    if (const auto jump = Jump())
        jump->PlayedLevelCount(jindex);
#endif
}

void InGameLevelSubSystem::CheckLevels() {}

namespace {

// The tries per lowering step divide the tries so far; without a positive count the level keeps its difficulty.
void LogNoFailCount(int32_t levelId, int32_t failNum) {
    Log::Error(fmt::format("level {0} lowers its difficulty every {1} tries, which is not positive; not lowered",
                           levelId, failNum));
}

} // namespace

// All three values are needed; a shorter list means that the level has no lowering rule.
std::optional<DiffLowParam> InGameLevelSubSystem::GetLowParam(int32_t level_id) {
    const auto row = Config::Table<Config::LevelConfigConfig>::FindBy_Id(level_id);
    if (!row || row->DifficultyLow.size() < 3)
        return std::nullopt;
    return DiffLowParam{row->DifficultyLow[0], row->DifficultyLow[1], row->DifficultyLow[2]};
}

// Lowers the difficulty by the outcome kept in the jump record, but only if this level was the
// last one played. With difficulty 100, a step of 10 for every 2 tries, at most 3 steps and
// LastLevelRet -5, the tries go 5, 3, 1 and the result is 80. The result never falls below
// LevelDiff_Lowest, or 0 without the global row.
int32_t InGameLevelSubSystem::AdjustLevelDiffculty(int32_t level_id) {
    const auto row = Config::Table<Config::LevelConfigConfig>::FindBy_Id(level_id);
    if (!row)
        return 0;
    const auto jump = Jump();
    if (!jump || jump->LastPlayedLevel() != level_id)
        return row->Difficulty;
    const auto low = GetLowParam(level_id);
    int32_t difficulty = row->Difficulty;
    int32_t tries = std::abs(jump->LastLevelRet());
    if (low && low->lower_fail_num <= 0)
        LogNoFailCount(level_id, low->lower_fail_num);
    for (int step = 0; low && low->lower_fail_num > 0 && step < low->max_lower_times && tries >= low->lower_fail_num;
         ++step) {
        tries -= low->lower_fail_num;
        difficulty -= low->lower_per_time;
    }
    Log::Info(fmt::format("level {0} low difficulty from {1} to {2} due to failed {3} times", level_id, row->Difficulty,
                          difficulty, std::abs(jump->LastLevelRet())));
    const int32_t lowest = GlobalRow() ? GlobalRow()->LevelDiff_Lowest : 0;
    if (difficulty < lowest) {
        Log::Error(fmt::format("level {0} diff low to {1}", level_id, difficulty));
        return lowest;
    }
    return difficulty;
}

// The level being played

LevelDataModel& LevelDataModel::Instance() {
    return Service<LevelDataModel>();
}

Ref<Config::LevelConfigConfig::Row> LevelDataModel::CurrLevel() const {
    return Config::Table<Config::LevelConfigConfig>::FindBy_Id(_currLevelID);
}

Ref<M3LevelLayout> LevelDataModel::CurrLevelLayout() {
    const auto level = CurrLevel();
    if (!level) {
        Log::Error(fmt::format("Level {0} has no level config row", _currLevelID));
        return nullptr;
    }
    return GetLevelLayout(level->Layout);
}

// Loads a layout once and then serves it from the cache, so callers share one object and a change
// to it would show in later plays. Failures are not cached, so the next call tries the file again.
Ref<M3LevelLayout> LevelDataModel::GetLevelLayout(int32_t layoutId) {
    if (const auto cached = m_M3LevelLayoutDict.find(layoutId); cached != m_M3LevelLayoutDict.end())
        return cached->second;
    const std::string name = fmt::format("Assets/Arts/LeveLayout/{0}.json", layoutId);
    const std::string text = AssetManager::Instance()->LoadText(name);
    if (text.empty()) {
        Log::Error(fmt::format("不存在关卡 布局数据{0}", layoutId));
        return nullptr;
    }
    Ref<M3LevelLayout> layout = M3LevelLayout::Parse(text, name);
    if (layout)
        m_M3LevelLayoutDict.emplace(layoutId, layout);
    return layout;
}

int32_t LevelDataModel::MaxUnlockedLevelId() {
    return InGameLevelSubSystem::Instance().GetCurLevelID();
}

std::optional<DiffLowParam> LevelDataModel::GetLowParam(int32_t level_id) const {
    const auto row = Config::Table<Config::LevelConfigConfig>::FindBy_Id(level_id);
    if (!row || row->DifficultyLow.size() < 3)
        return std::nullopt;
    return DiffLowParam{row->DifficultyLow[0], row->DifficultyLow[1], row->DifficultyLow[2]};
}

// Lowers by the play count stored under the player's level, not under level_id. Unlike
// AdjustLevelDiffculty it leaves one try out of the count.
int32_t LevelDataModel::AdjustLevelDifficulty(int32_t level_id) {
    const auto row = Config::Table<Config::LevelConfigConfig>::FindBy_Id(level_id);
    if (!row) {
        Log::Error(fmt::format("Level {0} has no level config row", level_id));
        return 0;
    }
    int32_t difficulty = row->Difficulty;
    const auto low = GetLowParam(level_id);
    if (!low)
        return difficulty;
    // Every try would count as a whole step: the rule is skipped rather than lowering by every step at once.
    if (low->lower_fail_num <= 0) {
        LogNoFailCount(level_id, low->lower_fail_num);
        return difficulty;
    }
    const Ref<ZUserData> player = Player();
    const int32_t playerLevel = player ? player->GetLevel() : 0;
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    int32_t tries = record ? record->GetPlayCount(playerLevel) : 0;
    for (int step = 0; step < low->max_lower_times; ++step) {
        // The -1 leaves one try uncounted. With a step every 2 tries, 5 plays give two steps and 4
        // plays only one, provided max_lower_times allows them.
        if (tries - 1 < low->lower_fail_num)
            break;
        tries -= low->lower_fail_num;
        difficulty -= low->lower_per_time;
    }
    const int32_t lowest = GlobalRow() ? GlobalRow()->LevelDiff_Lowest : 0;
    const int32_t final = difficulty < lowest ? lowest : difficulty;
    Log::Info(fmt::format("level {0} at player level {1}: difficulty {2} to {3}, tries left {4}, group {5}, "
                          "current level {6}",
                          level_id, playerLevel, row->Difficulty, final, tries,
                          InGameLevelSubSystem::Instance().CurLevelGroup(), _currLevelID));
    return final;
}

// Opens a play: a retry raises RetryCount, any other start sets it to 0. The resurrect mark is
// cleared in both cases, so a resurrection in the previous try does not affect a loss in this one.
void LevelDataModel::GameStart(bool retry) {
    RetryCount = retry ? RetryCount + 1 : 0;
    Log::Info(fmt::format("{0} Is Retry {1}, cur Retry Count {2}", _currLevelID, retry, RetryCount));
    InGameLevelSubSystem::Instance().ResetLevelParam();
    CurLevelRunTime = 0;
}

void LevelDataModel::GamePause(bool pause) {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(GameEvents::Tile::OnGamePause::Create(pause));
}

void LevelDataModel::GameVictory() {
    GamePause(true);
    PassLevel();
}

void LevelDataModel::PassLevel() {
    InGameLevelSubSystem::Instance().LevelComplete();
}

void LevelDataModel::GameFailed() {
    InGameLevelSubSystem::Instance().LevelFail();
}

// Quitting counts as a loss, with the same effect on results, difficulty and jump groups as
// GameFailed.
void LevelDataModel::GameForceQuit() {
    InGameLevelSubSystem::Instance().LevelFail();
}

// Only pauses the game; the mark that LevelFail looks at is set by RecordResurrect.
void LevelDataModel::GameResurrect() {
    GamePause(true);
}

void LevelDataModel::RecordResurrect() {
    InGameLevelSubSystem::Instance().DoResurrect();
}

void LevelDataModel::InitLevelID() {}

// Finds the level for any count by replaying the table, without the player's record. The rows must
// be in ascending order of LevelCount, since a larger count ends the search with -1. groupCount is
// emptied first and returns how often each group occurred up to where the search stopped.
int32_t LevelDataModel::GetLevelConfigId(int32_t levelCount, std::map<int32_t, int32_t>& groupCount) {
    groupCount.clear();
    for (const auto& row : Config::Table<Config::LevelCountConfig>::Rows()) {
        if (row->LevelCount < levelCount) {
            groupCount[row->Level_group] += 1;
            continue;
        }
        if (row->LevelCount > levelCount)
            return -1;
        // Takes the number of earlier rows of this group and then counts the present row. Group 1
        // uses that number as it is, other groups add one: a second row of group 2 has 1 before it
        // and takes index 2, wrapped by the group's size.
        int32_t position = groupCount[row->Level_group]++;
        if (row->Level_group != 1)
            position += 1;
        const LevelGroupData* group = InGameLevelSubSystem::Instance().GetLevelGroup(row->Level_group);
        if (!group || group->levels.empty())
            return -1;
        return group->levels.at(position % group->levels.size());
    }
    return -1;
}

// Chooses by the player's level and ignores jump groups, whereas
// InGameLevelSubSystem::GetCurLevelID goes by the jump record.
int32_t LevelDataModel::GetCurLevelID() {
    const Ref<ZUserData> player = Player();
    if (!player)
        return 0;
    const int32_t count = player->GetLevel();
    const auto row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(count);
    if (!row)
        return 0;
    if (row->Level_group == 1) {
        const auto newbie = GetLevelGroup(1);
        if (newbie && count - 1 < static_cast<int32_t>(newbie->levels.size()))
            return newbie->levels.at(count - 1);
    }
    return GetCurLevelInLevelGroup(row->Level_group);
}

// Uses the position in the player's userInfo, not the one in the jump record. Player data must be
// present when this is called; GetCurLevelID checks for the player beforehand.
int32_t LevelDataModel::GetCurLevelInLevelGroup(int32_t level_group) {
    const auto group = GetLevelGroup(level_group);
    if (!group || group->levels.empty()) {
        Log::Error(fmt::format("Level group {0} is missing or holds no levels", level_group));
        return 0;
    }
    const Ref<ZUserData> player = Player();
    auto& passed = player->GetData()->userInfo->passLevelGroupCount;
    // A group seen for the first time gets position 0, and the change is announced because this
    // lookup has altered the player data.
    if (!passed.contains(level_group)) {
        passed[level_group] = 0;
        player->NotifyDataChange(player->GetData()->userInfo);
    }
    const int32_t size = static_cast<int32_t>(group->levels.size());
    return group->levels.at(((passed.at(level_group) % size) + size) % size);
}

// Builds a fresh copy from the table on each call, so it follows later table loads, unlike the
// groups that InGameLevelSubSystem keeps.
std::optional<LevelGroupData> LevelDataModel::GetLevelGroup(int32_t id) {
    const auto row = Config::Table<Config::LevelGroupConfig>::FindBy_Id(id);
    if (!row)
        return std::nullopt;
    try {
        return LevelGroupData(*row);
    } catch (const std::invalid_argument& error) {
        Log::Error(error.what());
        return std::nullopt;
    }
}

int32_t LevelDataModel::CurrLevelID() const {
    return _currLevelID;
}

// Must be set before a win or loss is reported, because LevelComplete and LevelFail book the
// result under this id.
void LevelDataModel::CurrLevelID(int32_t value) {
    _currLevelID = value;
}
