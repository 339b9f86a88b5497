#pragma once

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/timeline/ZTimelineExecutor.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

class IEraseAnim;
class ZAnimationPlayer;
class ZPredefinedAnim;

// What the turn flow tells the session that runs it. Both are called from within the flow's own tick or update.
class IEraseFlowListener {
public:
    virtual ~IEraseFlowListener() = default;
    // SUCCESS or FAILED; the timeline has stopped.
    virtual void EraseEnd(EraseEndType type) = 0;
    // The board has settled and waits for the player.
    virtual void WaitForInput() = 0;
};

// The turn state machine of one session: it owns the timeline, turns the player's swaps, taps and boosters into
// segments, applies what the pieces answer to effect messages, counts cascades and combos, and at the end of every
// chain decides whether the page is won, lost or waits for the next move. A won page ends with the chain in which it
// was won: nothing left over is played out. The flow is reused for every page and for every continue.
class ZEraseFlow : public Object {
public:
    // The combo window, in seconds of the game clock.
    static constexpr float ComboMaxInterval = 1.5f;

    // Without an animation factory or player the flow runs headless. The listener must outlive the flow.
    ZEraseFlow(Ref<ZEraseRuntimeData> runtime, Ref<ZPredefinedAnim> anim, Handle<ZAnimationPlayer> player,
               IEraseFlowListener* listener);
    // A headless flow of one lone board without a listener, not started: its session is a level 0 of the board's
    // page alone.
    explicit ZEraseFlow(Ref<ZEraseMap> map);
    ~ZEraseFlow() override;

    // Starts on a page's board; whether the page has a bonus part changes nothing.
    void Start(Ref<ZEraseMap> eraseMap, bool hasBonusMode);
    // Turns chosen boosters into special pieces on the board; false when none could be placed.
    bool ReplaceBoosterItems(bool isPreBooster, const std::vector<std::string>& items, bool boosterBeside);
    // Advances the timeline by one tick.
    void Tick();

    // Player actions: true when taken; when false nothing has changed.
    bool Swap(const ZCoordinate& cf, const ZCoordinate& ct);
    bool Tap(const ZCoordinate& co);
    bool Spade(const ZCoordinate& co);
    bool BoomSet(const ZCoordinate& co);
    bool LineEraseH(const ZCoordinate& co);
    bool LineEraseV(const ZCoordinate& co);
    bool Shuffle();

    // One drop step of the board; none while drops are disabled or nothing moved.
    std::optional<std::vector<Ref<ZEraseElement>>> DropOneSeg();
    // The cascade search over the whole board.
    virtual std::vector<Ref<ZEraseMsg>> AutoMatchPattern();
    // Advances the combo counter by the game clock and returns it.
    int32_t Combo();
    // One move used on a move page.
    void DoMove();
    // Nothing but the heartbeat is left on the timeline.
    void ChainOver();
    void ChainOverMoveMode(ZEraseMsgResponse* rsp);
    void ChainOverTimeMode(ZEraseMsgResponse* rsp);
    void BonusModeChain(ZEraseMsgResponse* rsp);
    void WaitForInput();
    // Stops the timeline and reports the end.
    void EndGame(EraseEndType type);
    // The frame's countdown on time pages; an empty clock ends the page while the board waits.
    void DecreaseTime(float dt);
    bool IsBonusTimeReachMax() const;
    bool EnterBonusMode();
    // For the rest of the session.
    void DisableDrop();

    // Delivers the message to the pieces of its cells; the handlers fill rsp.
    virtual void DealOnePattern(const ZEraseMsg& msg, ZEraseMsgResponse& rsp);
    // Applies rsp to the board, the goal and the runtime data; returns the pieces it created, generated ones first.
    // The follow-up messages are the caller's to insert.
    std::vector<Ref<ZEraseElement>> PlayRsp(ZEraseMsgResponse& rsp);
    void InsertMsgsToTimeline(const std::vector<Ref<ZEraseMsg>>& msgs);
    // Counts a festival-currency piece that leaves the board.
    void IncreaseFestivalCurrency(const Ref<ZEraseElement>& element);

    // What the swap segment asks: the messages of the matches the two swapped pieces make, and what the swap means.
    std::vector<Ref<ZEraseMsg>> SwapPatternMsgs(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to);
    void DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                const std::vector<Ref<ZEraseMsg>>& patterns, ZEraseMsgResponse& rsp);
    Ref<ZEraseMsg> DoubleTapPattern(const ZCoordinate& co);
    void StablizeMoveDone(ZEraseMsgResponse& rsp);
    // True when the rules after a drop step had work to do; the caller plays rsp then.
    bool StablizeDropDone(ZEraseMsgResponse& rsp);

    // The views: a flow with views hands animations to its player. Headless, they are dropped.
    virtual void AddAnims(const std::vector<Ref<IEraseAnim>>& anims);
    virtual void PlaySwapAnim(const Ref<ZEraseElement>& element, bool isFrom, bool needFx, bool horizontal,
                              bool checkEnd);
    virtual void PlaySpecialSwapAnim(const ZCoordinate& cf, const ZCoordinate& ct);

    const Ref<ZEraseRuntimeData>& runtime() const;
    // The session's data: goals, scores and the page's intro cells.
    const ZEraseRuntimeData* runtimeData() const;
    // The cells the page's bubble machines wrap first, handed out once per page.
    std::optional<std::vector<ZCoordinate>> TakeIntroCells();
    const Ref<ZEraseMap>& map() const;
    ZTimelineExecutor& timeline();
    const Ref<ZPredefinedAnim>& prefinedAnim() const;
    const Handle<ZAnimationPlayer>& animPlayer() const;
    bool isWaitingForInput() const;
    int32_t autoEraseRound() const;
    int32_t comboEraseRound() const;
    // False while an operation block runs.
    bool operatableWhileSegmentsNotEmpty() const;
    // There is no bonus time: always false.
    bool isInBonusMode() const;
    uint32_t operationBlockCount() const;
    void SetOperationBlockCount(uint32_t value);
    bool isEditor() const;
    void SetEditor(bool value);
    // A bot flow clears the pieces' drop records instead of leaving them to the visual drop.
    bool isAi() const;
    void SetAi(bool value);

    // The cell the next collection generator that fires sends its first piece to; it serves once. Invalid when none.
    ZCoordinate collectionGen = ZCoordinate::invalid;
    // Cells that effects choosing their own targets (the spade booster among them) took; handlers and the booster
    // targeting fill, read and clear it.
    std::vector<ZCoordinate> spadeTarget;

private:
    // The piece of the cell that handles the message at the centre, if any.
    Ref<ZEraseElement> HandlerOf(const ZCoordinate& co, std::string_view msg) const;
    bool LineErase(const ZCoordinate& co, bool horizontal);

    Ref<ZEraseMap> _eraseMap;
    Ref<ZEraseRuntimeData> _eraseRuntime;
    ZTimelineExecutor _timelineExecutor;
    Ref<ZPredefinedAnim> _prefinedAnim;
    Handle<ZAnimationPlayer> _animPlayer;
    IEraseFlowListener* _listener = nullptr;
    bool _isWaitingForInput = false;
    int32_t _autoEraseRound = 0;
    // Long ago: the first combo of a session starts the count.
    float _lastComboTimestamp = std::numeric_limits<float>::lowest();
    int32_t _comboEraseRound = 1;
    uint32_t _operationBlockCount = 0;
    bool _dropEnable = true;
    bool _isEditor = false;
    bool _isAi = false;
};
