/*
 * Holds the numbers of a session while it moves through the pages of a level. LoadPage sets up one
 * page: it loads the goal, fills moves and seconds from the page's limit and clears the page's
 * scores, while session counts carry on. Play then lowers moves or time depending on the page's
 * mode, and IsLevelEnded combines what is left with the state set by Start, Restart and End.
 * Changes to moves, time and scores are announced through signals, which carry no values, so
 * listeners read the getters.
 */
#include "match3/rules/flow/ZEraseRuntimeData.h"

#include "analytics/ZPlatformUtils.h"
#include "core/time/ZTimeUtils.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"

#include <algorithm>

namespace {

// 0 before the start.
constexpr int32_t STATE_PLAYING = 1;
// Overrides whatever is left: IsLevelEnded stays true in this state until Start or Restart sets it
// back to playing.
constexpr int32_t STATE_ENDED = 2;
// Time left stops just below 0, so that the page counts as ended.
constexpr float TIME_UP = -0.000001f;

} // namespace

// The intro flags are sized from the member _mapDatas, not from the parameter, which has been
// moved from by then. This works because _mapDatas is declared before _introCellFinished in the
// class, and members are initialised in the order of declaration.
ZEraseRuntimeData::ZEraseRuntimeData(int32_t levelId, std::vector<Ref<ZEraseMapData>> mapDatas,
                                     std::vector<std::string> usedItems, Ref<ZEraseMapExtraData> extraMapData,
                                     ZGameMode gameMode)
    : _uuid(ZPlatformUtils::GenUUID(10)),
      _gameMode(gameMode),
      _mapDatas(std::move(mapDatas)),
      _introCellFinished(_mapDatas.size(), false),
      _extraMapData(std::move(extraMapData)),
      _levelId(levelId),
      _stageId(levelId),
      _usedItems(std::move(usedItems)) {
    LoadPage(0);
}

void ZEraseRuntimeData::LoadPage(int32_t p) {
    if (p < 0 || p >= totalPage())
        return;
    _currentPage = p;
    const Ref<ZEraseMapData>& page = _mapDatas[p];
    _goal.Load(page);
    // Both counters get the limit whatever the mode is; the mode decides later which of them is
    // read.
    _moveLeft = page->limit;
    _timeLeft = static_cast<float>(page->limit);
    // The extra moves apply on the last page only and never on a coin goal, which is why the goal
    // is loaded first. At least one move remains: a limit of 20 with a delta of -25 gives 1, not
    // -5. The seconds are not touched.
    if (_extraMapData && p == totalPage() - 1 && !_goal.IsCoinGoal())
        _moveLeft = std::max(1, _moveLeft + _extraMapData->moveDelta());
    _combineSpecial = 0;
    _bonusTimeSpecial = 0;
    _bonusScore = 0;
    _levelScore = 0;
    _energyScore = 0;
    // Dispatched after all fields are set, so that a listener reading the getters sees the new
    // page throughout.
    MoveChangeEvent.Dispatch();
    ScoreUpdateEvent.Dispatch();
}

bool ZEraseRuntimeData::NextPage() {
    if (!HasNextPage())
        return false;
    LoadPage(_currentPage + 1);
    return true;
}

bool ZEraseRuntimeData::HasNextPage() const {
    return _currentPage < totalPage() - 1;
}

// The start time is taken on the first page alone, so later pages do not shorten the measured
// session.
void ZEraseRuntimeData::Start() {
    _state = STATE_PLAYING;
    if (_currentPage == 0)
        _startTime = ZTimeUtils::GetLocalStableTime();
}

// Lifts the ended state but gives nothing back: with no moves or time left, IsLevelEnded stays
// true until AddMove or AddTime has added some.
void ZEraseRuntimeData::Restart() {
    _state = STATE_PLAYING;
}

// The end time is written on the last page only; ending an earlier page leaves it as it was.
void ZEraseRuntimeData::End() {
    if (isInMainPage())
        _endTime = ZTimeUtils::GetLocalStableTime();
    _state = STATE_ENDED;
}

// Must run before the next LoadPage, which overwrites both counters. Seconds are cut to whole
// ones, so 12.9 is kept as 12, and the counter that does not fit the mode is stored as 0.
void ZEraseRuntimeData::RecordWin() {
    _successMoveLeft = IsMovePage() ? _moveLeft : 0;
    _successTimeLeft = IsMovePage() ? 0 : std::max(0, static_cast<int32_t>(_timeLeft));
}

bool ZEraseRuntimeData::IsLevelEnded() const {
    if (_state == STATE_ENDED)
        return true;
    // A tile page falls under the time check too, but DecreaseTime does not run its clock down, so
    // it keeps the seconds of its limit.
    return IsMovePage() ? _moveLeft < 1 : _timeLeft <= 0;
}

bool ZEraseRuntimeData::IsMovePage() const {
    return mode() == ZMapMode::MOVE;
}

void ZEraseRuntimeData::DoMove() {
    if (!IsMovePage())
        return;
    _moveLeft = std::max(_moveLeft - 1, 0);
    MoveChangeEvent.Dispatch();
}

void ZEraseRuntimeData::DecreaseTime(float dt) {
    if (mode() != ZMapMode::TIME)
        return;
    _timeLeft -= dt;
    // Drops the overshoot of the last frame: 0.01 left minus 0.016 becomes TIME_UP, not -0.006.
    // Seconds added afterwards therefore count almost in full.
    if (_timeLeft <= 0)
        _timeLeft = TIME_UP;
    MoveChangeEvent.Dispatch();
}

// The floor of 1 means that a cost cannot end the page by itself: 3 left with a cost of 5 leaves
// 1.
void ZEraseRuntimeData::CostMoveOrTime(int32_t value) {
    if (IsMovePage())
        _moveLeft = std::max(1, _moveLeft - value);
    else
        _timeLeft = std::max(1.0f, _timeLeft - static_cast<float>(value));
    MoveChangeEvent.Dispatch();
}

void ZEraseRuntimeData::AddMove(int32_t move) {
    _moveLeft += move;
    MoveChangeEvent.Dispatch();
}

void ZEraseRuntimeData::AddTime(float time) {
    _timeLeft += time;
    MoveChangeEvent.Dispatch();
}

// The share of the limit that is left, not the share used. It can exceed 1, as when 25 moves are
// left on a limit of 20, which gives 1.25. A limit of 0 returns early to avoid dividing by zero.
float ZEraseRuntimeData::GetMoveOrTimeProcess() const {
    const Ref<ZEraseMapData>& page = mapData();
    if (!page || page->limit == 0)
        return 0;
    const float left = IsMovePage() ? static_cast<float>(_moveLeft) : _timeLeft;
    return left / static_cast<float>(page->limit);
}

void ZEraseRuntimeData::IncreaseLevelScore(int32_t score) {
    _levelScore += score;
    ScoreUpdated();
}

void ZEraseRuntimeData::ScoreUpdated() {
    ScoreUpdateEvent.Dispatch();
}

// Adds to the energy score alone, which has its own event; the level score grows through
// IncreaseLevelScore.
void ZEraseRuntimeData::IncreaseScore(int32_t score) {
    _energyScore += score;
    EnergyScoreUpdateEvent.Dispatch();
}

// Dispatches nothing, so listeners of EnergyScoreUpdateEvent do not hear of the reset.
void ZEraseRuntimeData::ClearEnergyScore() {
    _energyScore = 0;
}

// Pieces from bonus time count in both totals: 3 ordinary ones and 2 from bonus time give 5 and 2.
void ZEraseRuntimeData::IncreaseSpecial(int32_t n, bool isBounseTime) {
    _combineSpecial += n;
    if (isBounseTime)
        _bonusTimeSpecial += n;
}

void ZEraseRuntimeData::CostGemInGame(int32_t value) {
    _gemCost += value;
}

void ZEraseRuntimeData::increaseContinueTimes() {
    ++_buyContinueTimes;
}

void ZEraseRuntimeData::AutoShuff() {
    ++_autoShuffCount;
}

void ZEraseRuntimeData::increaseFestivalCurrency() {
    ++_festivalCurrencyCount;
}

void ZEraseRuntimeData::NormalErase() {
    ++_normalElementCount;
}

std::optional<std::vector<ZCoordinate>> ZEraseRuntimeData::GetAndFinishIntroCell() {
    if (_currentPage < 0 || _currentPage >= totalPage() || _introCellFinished[_currentPage])
        return std::nullopt;
    // Marked before looking at the cells, so a page without any is used up as well. LoadPage does
    // not clear the flag, so loading the page again does not hand its cells out twice.
    _introCellFinished[_currentPage] = true;
    const std::vector<ZCoordinate>& cells = _mapDatas[_currentPage]->introCells;
    if (cells.empty())
        return std::nullopt;
    return cells;
}

const std::string& ZEraseRuntimeData::UUID() const {
    return _uuid;
}

int32_t ZEraseRuntimeData::startTime() const {
    return _startTime;
}

int32_t ZEraseRuntimeData::endTime() const {
    return _endTime;
}

ZGameMode ZEraseRuntimeData::gameMode() const {
    return _gameMode;
}

const std::vector<Ref<ZEraseMapData>>& ZEraseRuntimeData::mapDatas() const {
    return _mapDatas;
}

const Ref<ZEraseMapExtraData>& ZEraseRuntimeData::extraMapData() const {
    return _extraMapData;
}

ZEraseGoal& ZEraseRuntimeData::goal() {
    return _goal;
}

const ZEraseGoal& ZEraseRuntimeData::goal() const {
    return _goal;
}

const std::vector<std::string>& ZEraseRuntimeData::usedItems() const {
    return _usedItems;
}

int32_t ZEraseRuntimeData::currentPage() const {
    return _currentPage;
}

// Signed on purpose of the comparisons: for a level without pages, totalPage() - 1 is -1 and
// HasNextPage is false, where an unsigned size would wrap round.
int32_t ZEraseRuntimeData::totalPage() const {
    return static_cast<int32_t>(_mapDatas.size());
}

const Ref<ZEraseMapData>& ZEraseRuntimeData::mapData() const {
    // Static, so that the returned reference stays valid when there is no current page.
    static const Ref<ZEraseMapData> none;
    return _currentPage >= 0 && _currentPage < totalPage() ? _mapDatas[_currentPage] : none;
}

ZMapMode ZEraseRuntimeData::mode() const {
    const Ref<ZEraseMapData>& page = mapData();
    // Without a page the mode is TILE, so DoMove and DecreaseTime both do nothing.
    return page ? page->mode : ZMapMode::TILE;
}

bool ZEraseRuntimeData::isInMainPage() const {
    return _currentPage == totalPage() - 1;
}

bool ZEraseRuntimeData::hasEnded() const {
    return _state == STATE_ENDED;
}

int32_t ZEraseRuntimeData::ContinueTimes() const {
    return _buyContinueTimes;
}

float ZEraseRuntimeData::timeLeft() const {
    return _timeLeft;
}

int32_t ZEraseRuntimeData::moveLeft() const {
    return _moveLeft;
}

int32_t ZEraseRuntimeData::levelScore() const {
    return _levelScore;
}

int32_t ZEraseRuntimeData::energyScore() const {
    return _energyScore;
}

int32_t ZEraseRuntimeData::bonusScore() const {
    return _bonusScore;
}

int32_t ZEraseRuntimeData::bonusTimeSpecial() const {
    return _bonusTimeSpecial;
}

int32_t ZEraseRuntimeData::combineSpecial() const {
    return _combineSpecial;
}

int32_t ZEraseRuntimeData::gemCost() const {
    return _gemCost;
}

int32_t ZEraseRuntimeData::successMoveLeft() const {
    return _successMoveLeft;
}

int32_t ZEraseRuntimeData::successTimeLeft() const {
    return _successTimeLeft;
}

int32_t ZEraseRuntimeData::autoShuffCount() const {
    return _autoShuffCount;
}

int32_t ZEraseRuntimeData::festivalCurrencyCount() const {
    return _festivalCurrencyCount;
}

int32_t ZEraseRuntimeData::normalElementCount() const {
    return _normalElementCount;
}

bool ZEraseRuntimeData::hasFestivalActivity() const {
    return _extraMapData && _extraMapData->currencyId() >= 1 && _extraMapData->currencyPercent() > 0;
}

int32_t ZEraseRuntimeData::levelId() const {
    return _levelId;
}

void ZEraseRuntimeData::SetLevelId(int32_t value) {
    _levelId = value;
}

// Stays at the level id given to the constructor; SetLevelId does not change it.
int32_t ZEraseRuntimeData::stageId() const {
    return _stageId;
}

int32_t ZEraseRuntimeData::stageLevelIndex() const {
    return _stageLevelIndex;
}

void ZEraseRuntimeData::SetStageLevelIndex(int32_t value) {
    _stageLevelIndex = value;
}

int32_t ZEraseRuntimeData::glodMultiply() const {
    return _glodMultiply;
}

void ZEraseRuntimeData::SetGlodMultiply(int32_t value) {
    _glodMultiply = value;
}
