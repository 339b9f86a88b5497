#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZEraseMapData;
class ZEraseMapExtraData;

NAMED_ENUM(EraseEndType, BONUS_TIME = 0, SUCCESS = 1, FAILED = 2);
NAMED_ENUM(ZGameMode, NORMAL = 0, CHALLENGE = 1);

// The state of one classic session besides the board: the level and its pages, moves or seconds left, the scores,
// the continues and gems spent, and the counts that rewards and reports read. Scores count per page; continues,
// gems, shuffles, festival currency and erased normal pieces count over the whole session.
class ZEraseRuntimeData {
public:
    ZEraseRuntimeData(int32_t levelId, std::vector<Ref<ZEraseMapData>> mapDatas, std::vector<std::string> usedItems,
                      Ref<ZEraseMapExtraData> extraMapData, ZGameMode gameMode);

    // A page outside the level is ignored.
    void LoadPage(int32_t p);
    bool NextPage();
    bool HasNextPage() const;
    void Start();
    void Restart();
    void End();
    // Keeps what a won page had left: its moves on a move page, its whole seconds on any other.
    void RecordWin();
    // Ended, or out of moves on a move page, or out of time on any other page.
    bool IsLevelEnded() const;

    // Move pages only.
    void DoMove();
    // Time pages only; the time left stops just below 0.
    void DecreaseTime(float dt);
    // Never below 1.
    void CostMoveOrTime(int32_t value);
    void AddMove(int32_t move);
    void AddTime(float time);
    float GetMoveOrTimeProcess() const;

    void IncreaseLevelScore(int32_t score);
    void IncreaseScore(int32_t score);
    void ClearEnergyScore();
    void IncreaseSpecial(int32_t n, bool isBounseTime);
    void CostGemInGame(int32_t value);
    void increaseContinueTimes();
    void AutoShuff();
    void increaseFestivalCurrency();
    void NormalErase();
    // The page's intro cells the first time it is asked on a page; none afterwards, and none without any.
    std::optional<std::vector<ZCoordinate>> GetAndFinishIntroCell();

    const std::string& UUID() const;
    int32_t startTime() const;
    int32_t endTime() const;
    ZGameMode gameMode() const;
    const std::vector<Ref<ZEraseMapData>>& mapDatas() const;
    const Ref<ZEraseMapExtraData>& extraMapData() const;
    ZEraseGoal& goal();
    const ZEraseGoal& goal() const;
    const std::vector<std::string>& usedItems() const;
    int32_t currentPage() const;
    int32_t totalPage() const;
    const Ref<ZEraseMapData>& mapData() const;
    ZMapMode mode() const;
    bool isInMainPage() const;
    bool hasEnded() const;
    int32_t ContinueTimes() const;
    float timeLeft() const;
    int32_t moveLeft() const;
    int32_t levelScore() const;
    int32_t energyScore() const;
    int32_t bonusScore() const;
    int32_t bonusTimeSpecial() const;
    int32_t combineSpecial() const;
    int32_t gemCost() const;
    int32_t successMoveLeft() const;
    int32_t successTimeLeft() const;
    int32_t autoShuffCount() const;
    int32_t festivalCurrencyCount() const;
    int32_t normalElementCount() const;
    bool hasFestivalActivity() const;
    int32_t levelId() const;
    void SetLevelId(int32_t value);
    int32_t stageId() const;
    int32_t stageLevelIndex() const;
    void SetStageLevelIndex(int32_t value);
    int32_t glodMultiply() const;
    void SetGlodMultiply(int32_t value);

    Signal<> MoveChangeEvent;
    Signal<> ScoreUpdateEvent;
    Signal<> EnergyScoreUpdateEvent;

private:
    bool IsMovePage() const;
    void ScoreUpdated();

    std::string _uuid;
    int32_t _startTime = 0;
    int32_t _endTime = 0;
    ZGameMode _gameMode = ZGameMode::NORMAL;
    std::vector<Ref<ZEraseMapData>> _mapDatas;
    std::vector<bool> _introCellFinished;
    Ref<ZEraseMapExtraData> _extraMapData;
    int32_t _currentPage = 0;
    int32_t _state = 0;
    int32_t _levelId = 0;
    int32_t _stageId = 0;
    int32_t _stageLevelIndex = 0;
    ZEraseGoal _goal;
    float _timeLeft = 0;
    int32_t _moveLeft = 0;
    int32_t _levelScore = 0;
    int32_t _energyScore = 0;
    int32_t _bonusScore = 0;
    int32_t _combineSpecial = 0;
    int32_t _bonusTimeSpecial = 0;
    int32_t _buyContinueTimes = 0;
    int32_t _glodMultiply = 1;
    int32_t _gemCost = 0;
    int32_t _successMoveLeft = 0;
    int32_t _successTimeLeft = 0;
    int32_t _autoShuffCount = 0;
    int32_t _festivalCurrencyCount = 0;
    int32_t _normalElementCount = 0;
    std::vector<std::string> _usedItems;
};
