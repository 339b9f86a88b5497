#pragma once

#include "match3/rules/flow/ZEraseFlow.h"
#include "platform/base/Ref.h"
#include "tools/bot/ZBotAI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZEraseMapData;

namespace ZMatch3 {

// One headless game of a level page played by the bot from start to end, without views or frames. Time pages run
// their clock by the ticks played; a game that reaches neither end within its bounds counts as lost.
class ZBotTask : public IEraseFlowListener {
public:
    // Far beyond any real game: about an hour of play, or a thousand moves.
    static constexpr int64_t maxTicks = 200000;
    static constexpr int32_t maxMoves = 1000;

    ZBotTask(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters, bool aiSuccessMode);
    ~ZBotTask() override;

    // Plays the level to its end inside this call.
    void Run();

    void EraseEnd(EraseEndType type) override;
    void WaitForInput() override;

    bool isSuccess() const;
    // The game ended by the rules, not by the bot running out of moves or bounds.
    bool isEnded() const;
    int32_t score() const;
    float leftMoveOrTime() const;
    int32_t shuffCount() const;
    int32_t normalCount() const;
    int32_t movesMade() const;
    int64_t ticks() const;
    ZEraseFlow& flow();
    ZEraseMap& map();

private:
    Ref<ZEraseMapData> _mapData;
    Ref<ZEraseRuntimeData> _runtimeData;
    Ref<ZEraseMap> _eraseMap;
    Ref<ZEraseFlow> _eraseFlow;
    std::unique_ptr<ZBotAI> _ai;
    bool _isWaitingForInput = false;
    bool _isEnded = false;
    bool _isSuccess = false;
    int32_t _score = 0;
    int32_t _movesMade = 0;
    int64_t _ticks = 0;
};

} // namespace ZMatch3
