#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "schema/tables/Levels.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class M3LevelLayout;
class ZEventManager;
class ZJumpGroupData;
class ZUserData;

// Why the game jumps into another level group; a smaller value is a stronger reason.
NAMED_ENUM(LevelGroupType, SinglePayOver10Dollers = 1301, SinglePayOver99Cents = 1501, Newbee = 2301,
           FailOnceAfterUseDiamond = 3301, FailContinueTwice = 3501, NotPassLevelAtFirstTryFor2Times = 3502,
           NotPassLevelAtFirstTryFor4Times = 3503, WinContinueThreeTimes = 4301, WinContinue3TimesWithin2Try = 4302,
           PlayIntervalMoreThan72Hours = 4401, Main = 9501, Activity = 11001);

// One level group of the table: the levels it holds and the reasons for which it can be jumped into.
class LevelGroupData {
public:
    // Throws std::invalid_argument for a malformed or repeated reason, or fewer than two level numbers.
    explicit LevelGroupData(const Config::LevelGroupConfig::Row& row);

    int32_t id = 0;
    std::map<LevelGroupType, int32_t> type2num;
    std::vector<int32_t> levels;
};

// How a level gets easier after failed tries: per `lower_fail_num` earlier tries, `lower_per_time` less difficulty,
// at most `max_lower_times` steps.
struct DiffLowParam {
    int32_t lower_fail_num = 0;
    int32_t lower_per_time = 0;
    int32_t max_lower_times = 0;
};

// Chooses the next tile level through level groups and jumps, and keeps the record of results those choices rest
// on. Looks at the player's record at every use, so a reloaded player document is the one that counts.
class InGameLevelSubSystem {
public:
    InGameLevelSubSystem();
    ~InGameLevelSubSystem();
    static InGameLevelSubSystem& Instance();

    static constexpr int32_t Loop_Level_Group = 1;
    static constexpr int MAX_SAVED_RESULT_NUM = 10;

    int32_t GetCurLevelID();
    bool ReachMaxLimit();
    int32_t GetMaxLimitLevel();
    int32_t GetCurLevelCount();
    int32_t CurLevelGroup();
    // 0, with an error logged, for a group that is missing or holds no levels.
    int32_t GetCurLevelInLevelGroup(int32_t group);
    const LevelGroupData* GetLevelGroup(int32_t id) const;
    void TapPlayTile();
    void BeginPlayLevel(int32_t level_id);
    void LevelComplete();
    void LevelFail();
    void SaveLevelRet(int32_t level_id, bool victory);
    void InsertLevelGroup(LevelGroupType type);
    bool CheckContinueLevelRet(int count, bool win);
    void CheckLevelFirstPassCond();
    void PassLevelGroup(int32_t lg_id);
    void ResetLevelParam();
    void DoResurrect();
    // Listens to verified purchases on the scene's bus, unless it already does: a scene built again, as a logout to
    // the preloader builds it, comes with a bus of its own that the runtime's logics ask it to listen to.
    void ListenForPurchases();
    // A verified purchase of a product that has a store row goes on to OnIapPaid.
    void OnIapVerified(const std::string& productId);
    void OnIapPaid(int32_t storeConfigId);
    void PlayerPay(int32_t cents);
    int32_t GetPassedLevelCount();
    static int32_t Max_Level_Limit();

    // For scripts and debug tools.
    std::string GetLevelCountText();
    bool IsCurrentLevelFirst();
    void PlayerFail();
    void ClearFirstFail();
    bool SkipLevelFailOnce();
    void SkipLevelFailOnce(bool value);
    void SetLevelRecordNew();
    void DebugJumpLevel(int32_t jindex);
    void CheckLevels();
    int32_t AdjustLevelDiffculty(int32_t level_id);
    std::optional<DiffLowParam> GetLowParam(int32_t level_id);

    bool IsFirstFailed = false;

private:
    // The facade of the player document in use now, made again when another document or record is loaded.
    ZJumpGroupData* Jump();

    std::map<int32_t, LevelGroupData> m_Datas;
    // The purchase listener is registered, on this bus.
    bool m_Inited = false;
    Handle<ZEventManager> m_PurchaseBus;
    std::unique_ptr<ZJumpGroupData> m_Jump;
    std::weak_ptr<ZUserData> m_JumpOwner;
    bool __skip_fail = false;
    bool m_LevelResurrect = false;
};

// The level being built or played: its id and config row, the layout cache, the difficulty used, and the start,
// victory, failure and revive bookkeeping that the level flow and the board call.
class LevelDataModel {
public:
    static LevelDataModel& Instance();

    int32_t CurrLevelID() const;
    void CurrLevelID(int32_t value);
    Ref<Config::LevelConfigConfig::Row> CurrLevel() const;
    Ref<M3LevelLayout> CurrLevelLayout();
    // The parsed layout, from the cache or loaded; none, logged, when the file is missing, empty or malformed.
    Ref<M3LevelLayout> GetLevelLayout(int32_t layoutId);
    int32_t MaxUnlockedLevelId();
    int32_t AdjustLevelDifficulty(int32_t level_id);
    std::optional<DiffLowParam> GetLowParam(int32_t level_id) const;
    void GameStart(bool retry);
    void GamePause(bool pause);
    void GameVictory();
    void PassLevel();
    void GameFailed();
    void GameForceQuit();
    void GameResurrect();
    void RecordResurrect();
    void InitLevelID();
    int32_t GetLevelConfigId(int32_t levelCount, std::map<int32_t, int32_t>& groupCount);

    // The older choice keyed on the player level; kept for scripts.
    int32_t GetCurLevelID();
    int32_t GetCurLevelInLevelGroup(int32_t level_group);
    std::optional<LevelGroupData> GetLevelGroup(int32_t id);

    // Board extents, written and read by the board.
    std::array<int32_t, 3> MaxLayoutXYZ{};
    // Local-clock milliseconds of the last booster gift offer.
    int64_t PopupTime = 0;
    int32_t CurLevelFinalDiff = 0;
    float CurLevelRunTime = 0;
    int32_t RetryCount = 0;

private:
    std::map<int32_t, Ref<M3LevelLayout>> m_M3LevelLayoutDict;
    int32_t _currLevelID = 0;
};
