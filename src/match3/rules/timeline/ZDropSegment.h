#pragma once

#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Object.h"

#include <vector>

class IEraseAnim;
class ZEraseFlow;

// The heartbeat of a page, every FALL_INTERVAL ticks: stabilisation, the fall of moving pieces, one drop step, the
// cascade search once all is at rest, and the end of the chain when nothing is left to do.
class ZDropSegment : public ZTimelineSegmentBase {
public:
    ZDropSegment();
    void Init(ZEraseFlow& flow);
    void OnSegmentTriggered() override;
    // The next beat begins in the same tick.
    void OnSegmentEnd() override;

private:
    void Stabilize(ZEraseFlow& flow);
    // Advances the falling pieces; true while any piece is still on its way.
    bool SimulateFall(ZEraseFlow& flow);
    void Land(const ZEraseCell& cell, const ZEraseElement& piece);

    Handle<ZEraseFlow> _eraseFlow;
};

// Keeps a cell blocked for a number of ticks.
class ZCellBlockSegment : public ZTimelineSegmentBase {
public:
    ZCellBlockSegment();
    void Init(ZEraseFlow& flow, const ZCoordinate& co, int32_t segCount);
    void OnSegmentEnd() override;
    void Reuse() override;

private:
    Ref<ZEraseCell> _blockedCell;
};

// Hands a batch of animations to the flow's player.
class ZAnimSegment : public ZTimelineSegmentBase {
public:
    ZAnimSegment();
    void Init(ZEraseFlow& flow, const std::vector<Ref<IEraseAnim>>& anims);
    void OnSegmentTriggered() override;
    void Reuse() override;

private:
    std::vector<Ref<IEraseAnim>> _anims;
    Handle<ZEraseFlow> _eraseFlow;
};

// Keeps the player from operating while it runs.
class ZBlockOperationSegment : public ZTimelineSegmentBase {
public:
    ZBlockOperationSegment();
    void Init(ZEraseFlow& flow, uint32_t segCount);
    void OnSegmentTriggered() override;
    void OnSegmentEnd() override;

private:
    Handle<ZEraseFlow> _eraseFlow;
};

// Runs a callback in the next tick.
class ZNextTickSegment : public ZTimelineSegmentBase {
public:
    ZNextTickSegment();
    void Init(ZEraseFlow& flow, Action callback);
    void OnSegmentTriggered() override;

private:
    Handle<ZEraseFlow> _eraseFlow;
    Action _callback;
};
