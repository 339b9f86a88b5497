/*
 * Runs one level as a closed loop between the rules flow and the bot. The constructor builds the
 * runtime data, the map and a flow that reports back to this object; Run starts them and ticks.
 * Inside those calls the flow uses WaitForInput to ask for a move and EraseEnd to finish, and both
 * only set flags that the loop reads after the tick.
 */
#include "tools/bot/ZBotTask.h"

#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/timeline/ZSegmentConfig.h"

namespace ZMatch3 {

ZBotTask::ZBotTask(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters, bool aiSuccessMode)
    : _mapData(std::move(mapData)) {
    _runtimeData = MakeRef<ZEraseRuntimeData>(0, std::vector<Ref<ZEraseMapData>>{_mapData}, std::move(boosters),
                                              nullptr, ZGameMode::NORMAL);
    _eraseMap = MakeRef<ZEraseMap>(_mapData, nullptr, true);
    // Headless: without an animation factory or player nothing waits for a view.
    _eraseFlow = MakeRef<ZEraseFlow>(_runtimeData, nullptr, nullptr, this);
    _eraseFlow->SetAi(true);
    _ai = std::make_unique<ZBotAI>(aiSuccessMode);
}

ZBotTask::~ZBotTask() = default;

void ZBotTask::Run() {
    _eraseFlow->Start(_eraseMap, true);
    _eraseFlow->ReplaceBoosterItems(true, _runtimeData->usedItems(), false);
    _ai->Init(*_eraseFlow);
    _isEnded = false;
    const bool timed = _runtimeData->mode() != ZMapMode::MOVE;
    const float tickSeconds = ZSegmentConfig::SecPerSeg();
    while (!_isEnded) {
        // Returning here, or below when no move is found or taken, leaves _isEnded and _isSuccess
        // false, so the game reads as lost but not ended.
        if (_ticks >= maxTicks || _movesMade >= maxMoves)
            return;
        _eraseFlow->Tick();
        ++_ticks;
        // The clock of a time page runs from the first move on, as on screen.
        if (timed && _movesMade > 0 && !_isEnded)
            _eraseFlow->DecreaseTime(tickSeconds);
        // The end is tested again because Tick or DecreaseTime may have called EraseEnd.
        if (_isEnded || !_isWaitingForInput)
            continue;
        const std::optional<ZBotAI::AIMove> move = _ai->GetMove();
        if (!move)
            return;
        const bool made =
            move->type == AIMoveType::TAP ? _eraseFlow->Tap(move->coFrom) : _eraseFlow->Swap(move->coFrom, move->coTo);
        if (!made)
            return;
        ++_movesMade;
        // Cleared only after a move was taken; the bot is next asked when the flow calls
        // WaitForInput again.
        _isWaitingForInput = false;
    }
}

void ZBotTask::EraseEnd(EraseEndType type) {
    _isEnded = true;
    _isSuccess = type != EraseEndType::FAILED;
    // The score is copied only here, so it stays 0 for a game stopped by a bound.
    _score = _runtimeData->levelScore();
}

void ZBotTask::WaitForInput() {
    _isWaitingForInput = true;
}

bool ZBotTask::isSuccess() const {
    return _isSuccess;
}

bool ZBotTask::isEnded() const {
    return _isEnded;
}

int32_t ZBotTask::score() const {
    return _score;
}

float ZBotTask::leftMoveOrTime() const {
    return _runtimeData->mode() != ZMapMode::MOVE ? _runtimeData->timeLeft()
                                                  : static_cast<float>(_runtimeData->moveLeft());
}

int32_t ZBotTask::shuffCount() const {
    return _runtimeData->autoShuffCount();
}

int32_t ZBotTask::normalCount() const {
    return _runtimeData->normalElementCount();
}

int32_t ZBotTask::movesMade() const {
    return _movesMade;
}

int64_t ZBotTask::ticks() const {
    return _ticks;
}

ZEraseFlow& ZBotTask::flow() {
    return *_eraseFlow;
}

ZEraseMap& ZBotTask::map() {
    return *_eraseMap;
}

} // namespace ZMatch3
