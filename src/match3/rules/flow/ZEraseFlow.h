#pragma once

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/timeline/ZTimelineExecutor.h"
#include "platform/base/Object.h"

#include <optional>
#include <vector>

class IEraseAnim;
class ZEraseRuntimeData;

// The turn flow of one page: it owns the page's timeline and answers what the timeline's segments ask of the rules
// around them. The answers given here are the plainest ones: a swap stands when it makes a ready match, messages
// reach no handler, responses change nothing and nothing follows a drop. A flow with handlers, goals, views or a bot
// overrides the answers it changes.
class ZEraseFlow : public Object {
public:
    explicit ZEraseFlow(Ref<ZEraseMap> map);

    const Ref<ZEraseMap>& map() const;
    ZTimelineExecutor& timeline();
    // A fresh timeline whose drop heartbeat begins in the first tick.
    void Start();
    void Tick();

    bool isWaitingForInput() const;
    void SetWaitingForInput(bool waiting);
    // False while an operation block runs.
    bool operatableWhileSegmentsNotEmpty() const;
    void DisableDrop();
    void EnableDrop();
    bool isDropEnabled() const;
    // A bot run does not wait for the pieces' visual moves.
    void SetBot(bool bot);
    bool isBot() const;

    // One drop step of the board; none while drops are disabled.
    virtual std::optional<ZElementSet> DropOneSeg();
    // The match messages of the pieces that have come to rest.
    virtual std::vector<Ref<ZEraseMsg>> AutoMatchPattern();
    // Nothing is left to happen on the board.
    virtual void ChainOver();
    virtual void Combo();
    virtual void DoMove();
    // The messages of the matches that the two swapped pieces make.
    virtual std::vector<Ref<ZEraseMsg>> SwapPatternMsgs(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to);
    // What the swap of the two pieces means; a swap stands when it matched.
    virtual void DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                        const std::vector<Ref<ZEraseMsg>>& patterns, ZEraseMsgResponse& rsp);
    virtual Ref<ZEraseMsg> DoubleTapPattern(const ZCoordinate& co);
    virtual void DealOnePattern(const ZEraseMsg& msg, ZEraseMsgResponse& rsp);
    // The pieces the response created, generated ones first.
    virtual std::vector<Ref<ZEraseElement>> PlayRsp(ZEraseMsgResponse& rsp);
    virtual void StablizeMoveDone(ZEraseMsgResponse& rsp);
    // True when the rules after a drop had work to do.
    virtual bool StablizeDropDone(ZEraseMsgResponse& rsp);
    virtual void AddAnims(const std::vector<Ref<IEraseAnim>>& anims);
    virtual void PlaySwapAnim(const Ref<ZEraseElement>& element, bool isFrom, bool needFx, bool horizontal,
                              bool checkEnd);
    virtual void PlaySpecialSwapAnim(const ZCoordinate& cf, const ZCoordinate& ct);
    // The session's data, none without a session: goals, scores and the page's intro cells.
    virtual const ZEraseRuntimeData* runtimeData() const;
    // The cells the page's bubble machines wrap first, handed out once per page; none in the plain flow.
    virtual std::optional<std::vector<ZCoordinate>> TakeIntroCells();

    int32_t operationBlockCount = 0;
    // The combo round of the chain, which erase effects grow with.
    int32_t comboEraseRound = 0;
    // A cell forced for the next collection item or gift that flies off a piece; it serves once.
    ZCoordinate collectionGen = ZCoordinate::invalid;
    // Cells that effects choosing their own targets took in the current tick; emptied in the next one.
    std::vector<ZCoordinate> spadeTarget;
    int32_t moveCount = 0;
    int32_t comboCount = 0;
    int32_t chainCount = 0;

private:
    Ref<ZEraseMap> _map;
    ZTimelineExecutor _timeline;
    bool _waitingForInput = false;
    bool _dropEnabled = true;
    bool _bot = false;
};
