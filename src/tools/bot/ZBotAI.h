#pragma once

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ZEraseFlow;
class ZEraseMap;
class ZEraseMapBase;
class ZEraseRuntimeData;

namespace ZMatch3 {

NAMED_ENUM(AIMoveType, SWAP = 0, TAP = 1);

class ZAiDecisionFlow;

// One step of the bot's choice of a move: it decides (one candidate left), narrows the candidates for the steps after
// it, or passes.
class ZAiDecision {
public:
    NESTED_NAMED_ENUM(AiDecisionType, SPECIAL_SWAP = 0, MERGE_SPECIAL = 1, TARGET = 2, MERGE_OR_TARGET = 3,
                      OBSTACLE = 4, FALL_BACK = 5);

    virtual ~ZAiDecision() = default;
    // True when it has chosen flow.finalMove.
    virtual bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) = 0;

    // The one instance of each step.
    static ZAiDecision& GetDecision(AiDecisionType type);
};

// Every strategy object, made once and shared by all bots.
class ZAiDecisionCache {
public:
    std::map<ZAiDecision::AiDecisionType, std::unique_ptr<ZAiDecision>> decisions;
};

class ZBotAI {
public:
    // A candidate move with what the rules predict it does.
    class AIMove {
    public:
        AIMoveType type = AIMoveType::SWAP;
        Ref<ZEraseMsgResponse> msgRsp;
        ZCoordinate coFrom;
        ZCoordinate coTo = ZCoordinate::invalid;
    };

    static const std::vector<ZAiDecision::AiDecisionType> decisionNormalMode;
    static const std::vector<ZAiDecision::AiDecisionType> decisionSuccessMode;
    static const std::array<ZDirection, 2> Check_Directions;

    explicit ZBotAI(bool successMode);
    ~ZBotAI();

    // Binds the bot to the flow of a level being played; again before each move of a level played on screen.
    void Init(ZEraseFlow& bundle);
    // The chosen move, or none when the chain chooses none.
    std::optional<AIMove> GetMove();
    // Every swap the board allows now and every tap on a piece that reacts to one, with their predicted outcomes.
    // The board is changed while a swap is tried and always restored.
    std::vector<AIMove> AllPossibleMoves();

    ZEraseRuntimeData* runtime() const;
    ZEraseMap* eraseMap() const;
    bool isInBonusMode() const;
    int32_t operationBlockCount() const;
    void SetOperationBlockCount(int32_t value);
    bool operatableWhileSegmentsNotEmpty() const;

private:
    ZEraseFlow* _bundle = nullptr;
    std::unique_ptr<ZAiDecisionFlow> _aiFlow;
    bool _isInBonusMode = false;
    int32_t _operationBlockCount = 0;
    bool _isSuccessMode = false;
};

// The candidates of one choice and the move chosen.
class ZAiDecisionFlow {
public:
    std::vector<ZBotAI::AIMove> moves;
    std::optional<ZBotAI::AIMove> finalMove;
    void Clear();
    // The common protocol of the steps: one candidate decides, several narrow, none passes.
    bool Settle(std::vector<ZBotAI::AIMove> candidates);
};

// Swaps of two special pieces.
class ZAiSpecialSwap : public ZAiDecision {
public:
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
};

// Swaps that make the most valuable special-piece shapes.
class ZAiMergeSpecial : public ZAiDecision {
public:
    static const std::array<int32_t, 9> patternScore;
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
};

// Moves that reach the most of what the page's targets still need.
class ZAiTarget : public ZAiDecision {
public:
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
    // The best-scoring moves; all of them when none scores.
    static std::vector<ZBotAI::AIMove> FilterMoves(ZEraseFlow& bundle, const std::vector<ZBotAI::AIMove>& moves);
    static double CellTargetScore(ZEraseFlow& bundle, const std::vector<Ref<ZEraseElement>>& collections,
                                  const ZEraseMsg& msg, const ZCoordinate& c);
};

// Near the end of the moves targets come first, before that special pieces.
class ZAIMergeOrTarget : public ZAiDecision {
public:
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
};

// Moves that hit the most blockers.
class ZAiObstacle : public ZAiDecision {
public:
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
    static int32_t GetScore(const ZEraseMapBase& map, const ZCoordinate& co);
    static bool IsObstacle(ZElementGroup gp);
};

// The lowest move that destroys the fewest special pieces; always chooses when any move is left.
class ZAiFallback : public ZAiDecision {
public:
    static int32_t elementCost(ZElementName name);
    bool MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) override;
    static bool FilterMoves(ZAiDecisionFlow& flow, ZEraseFlow& bundle);
};

} // namespace ZMatch3
