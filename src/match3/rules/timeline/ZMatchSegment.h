#pragma once

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <vector>

class ZEraseFlow;
class ZEraseMap;

// The player's swap of two cells: the exchange plays for 10 ticks, then the move stands or the pieces go back.
class ZSwapSegment : public ZTimelineSegmentBase {
public:
    static constexpr uint32_t SWAP_TICKS = 10;

    ZSwapSegment();
    void Init(ZEraseFlow& flow, const ZCoordinate& cf, const ZCoordinate& ct);
    void SwapAnim(bool needFx, bool checkEnd);
    void OnSegmentTriggered() override;
    void OnSegmentEnd() override;

private:
    void MarkResponseCells(int32_t block, int32_t matching);

    Handle<ZEraseFlow> _eraseFlow;
    ZCoordinate _cf;
    ZCoordinate _ct;
    Ref<ZEraseElement> _ef;
    Ref<ZEraseElement> _et;
    Ref<ZEraseCell> _cellf;
    Ref<ZEraseCell> _cellt;
    Ref<ZEraseMsgResponse> _rsp;
};

// A piece that answers double taps, held for one tick and then fired.
class ZDoubleTapSegment : public ZTimelineSegmentBase {
public:
    ZDoubleTapSegment();
    void Init(ZEraseFlow& flow, const Ref<ZEraseElement>& tapElement);
    void OnSegmentTriggered() override;
    void OnSegmentEnd() override;

private:
    Handle<ZEraseFlow> _eraseFlow;
    Ref<ZEraseElement> _tapElement;
};

// One effect message: its cells are held from set-up until it ends; when it starts it is delivered and its
// follow-up messages go onto the timeline.
class ZMatchSegment : public ZTimelineSegmentBase {
public:
    ZMatchSegment();
    void Init(ZEraseFlow& flow, const Ref<ZEraseMsg>& pattern, Action onTrigger);
    void OnSegmentTriggered() override;
    void OnSegmentEnd() override;

private:
    // Whether the message, which reached no piece at set-up, still reaches none: told from the cells named changed
    // since where it can be, else asked of its cells afresh.
    bool StillReachesNone(const ZEraseFlow& flow) const;

    Handle<ZEraseFlow> _eraseFlow;
    Ref<ZEraseMsg> _pattern;
    std::vector<Ref<ZEraseElement>> _matchElements;
    std::vector<Ref<ZEraseElement>> _newElements;
    std::vector<Ref<ZEraseCell>> _blockCells;
    Action _onTrigger;
    // What set-up found: no piece of the message's cells takes it. With the board it was found on, the layout and
    // the message table's rows in service then, and the count of positions named changed by then (ZBoardRevision).
    bool _reachedNone = false;
    const ZEraseMap* _reachedOn = nullptr;
    const void* _reachedRows = nullptr;
    uint64_t _reachedLayout = 0;
    uint64_t _reachedNamed = 0;
};
