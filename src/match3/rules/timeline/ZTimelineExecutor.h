#pragma once

#include "core/ZMinHeap.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <vector>

class IEraseAnim;
class ZEraseElement;
class ZEraseFlow;
class ZEraseMsg;

// The clock of a classic session, one tick per fixed step: segments wait their start delay, run their count of ticks
// and end. Within a tick all ends come before all starts, and in each phase lower segment types come first.
class ZTimelineExecutor {
public:
    ZTimelineExecutor();

    // Empty heaps; segments still held are dropped, not pooled.
    void Init();
    void StartTimeline();
    // Ticks stop; what is on the timeline stays until the next start.
    void StopTimeline();
    void Tick();
    uint32_t CurrentTick() const;
    bool started() const;
    // Waiting and running segments; the heartbeat alone counts 1.
    int AllSegmentCount() const;

    void InsertTimelineSeg(const Ref<ZTimelineSegmentBase>& seg, uint32_t countdown);
    static void DecreaseSegCountdown(ZTimelineSegmentBase& seg);
    static void DecreaseSegFinishCountdown(ZTimelineSegmentBase& seg);

    void InsertSwapSegment(ZEraseFlow& flow, const ZCoordinate& cf, const ZCoordinate& ct);
    void InsertDoubleTapSegment(ZEraseFlow& flow, const Ref<ZEraseElement>& tapElement);
    void InsertMatchSegment(ZEraseFlow& flow, const Ref<ZEraseMsg>& msg, Action onTrigger = {});
    void InsertDropSegment(ZEraseFlow& flow);
    void InsertAnimSegment(ZEraseFlow& flow, const std::vector<Ref<IEraseAnim>>& anims);
    void InsertBlockOperationSegment(ZEraseFlow& flow, uint32_t segCount);
    void InsertCellBlockSegmeng(ZEraseFlow& flow, const ZCoordinate& co, int32_t segCount, uint32_t countdown);
    void InsertNextTickSegment(ZEraseFlow& flow, Action callback);

private:
    // The order, counts and pooling of segments, with the short ways taken while no script has patched a method.
    struct Clock;
    using Heap = ZMinHeap<ZTimelineSegmentBase*>;

    uint32_t _currentTick = 0;
    // Every segment on the timeline, in no order; the heaps order plain pointers to them.
    std::vector<Ref<ZTimelineSegmentBase>> _held;
    // Segments that Init let go while a tick was running them, kept until that tick returns.
    std::vector<Ref<ZTimelineSegmentBase>> _dropped;
    Heap _segments;
    Heap _currentRunningSegments;
    // Ticks under way, counting those that a segment's start or end runs.
    int _ticking = 0;
    bool _started = false;
};
