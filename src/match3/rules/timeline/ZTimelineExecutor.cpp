#include "match3/rules/timeline/ZTimelineExecutor.h"

#include "core/logs/ZLogger.h"
#include "match3/rules/timeline/ZDropSegment.h"
#include "match3/rules/timeline/ZErasePool.h"
#include "match3/rules/timeline/ZMatchSegment.h"
#include "platform/base/StableSort.h"

namespace {

using Batch = std::vector<Ref<ZTimelineSegmentBase>>;

// Segments of one type keep the order in which the heap gave them out. Most ticks start or end one segment or none,
// which are in order as they stand, and the rest a handful, which are put in place one by one rather than through a
// sort that makes two new lists.
void SortByType(Batch& batch) {
    constexpr size_t fewSegments = 16;
    if (batch.size() < 2)
        return;
    const auto before = [](const Ref<ZTimelineSegmentBase>& a, const Ref<ZTimelineSegmentBase>& b) {
        return static_cast<int>(a->SegType()) < static_cast<int>(b->SegType());
    };
    if (batch.size() > fewSegments) {
        StableSort(batch, before);
        return;
    }
    for (size_t i = 1; i < batch.size(); ++i)
        for (size_t j = i; j > 0 && before(batch[j], batch[j - 1]); --j)
            std::swap(batch[j], batch[j - 1]);
}

// The lists of the segments that end and start in a tick, kept from tick to tick for their room. A tick takes them
// over while it runs and hands them back, so that a tick run from a segment's own start or end has lists of its own.
thread_local Batch spareEnding;
thread_local Batch spareStarting;

Batch TakeBatch(Batch& spare) {
    Batch batch = std::move(spare);
    batch.clear();
    return batch;
}

void ReturnBatch(Batch& spare, Batch& batch) {
    // The segments were pooled or moved on; the list goes back empty, keeping its room.
    batch.clear();
    spare = std::move(batch);
}

} // namespace

ZTimelineExecutor::ZTimelineExecutor() = default;

void ZTimelineExecutor::Init() {
    _started = false;
    _segments.emplace();
    _currentRunningSegments.emplace();
}

void ZTimelineExecutor::StartTimeline() {
    ZLogger::Warn("StartTimeline");
    Init();
    _currentTick = 0;
    _started = true;
}

void ZTimelineExecutor::StopTimeline() {
    ZLogger::Warn("StopTimeline");
    _currentTick = 0;
    _started = false;
}

void ZTimelineExecutor::Tick() {
    if (!_started)
        return;
    ++_currentTick;
    _currentRunningSegments->Traverse([](const Ref<ZTimelineSegmentBase>& seg) { DecreaseSegFinishCountdown(*seg); });
    Batch ending = TakeBatch(spareEnding);
    while (_currentRunningSegments->Count() > 0 && _currentRunningSegments->GetMin()->SegFinishCountDown() == 0)
        ending.push_back(_currentRunningSegments->Pop());
    SortByType(ending);
    for (const Ref<ZTimelineSegmentBase>& seg : ending) {
        seg->OnSegmentEnd();
        ZErasePool::Instance().Put(seg);
    }
    ReturnBatch(spareEnding, ending);

    _segments->Traverse([](const Ref<ZTimelineSegmentBase>& seg) { DecreaseSegCountdown(*seg); });
    Batch starting = TakeBatch(spareStarting);
    while (_segments->Count() > 0 && _segments->GetMin()->SegCountDown() == 0)
        starting.push_back(_segments->Pop());
    SortByType(starting);
    for (const Ref<ZTimelineSegmentBase>& seg : starting) {
        seg->SetRunning(true);
        seg->SetSegFinishCountDown(seg->SegCount());
        _currentRunningSegments->Push(seg);
        seg->OnSegmentTriggered();
    }
    ReturnBatch(spareStarting, starting);
}

uint32_t ZTimelineExecutor::CurrentTick() const {
    return _currentTick;
}

bool ZTimelineExecutor::started() const {
    return _started;
}

int ZTimelineExecutor::AllSegmentCount() const {
    if (!_segments)
        return 0;
    return _segments->Count() + _currentRunningSegments->Count();
}

void ZTimelineExecutor::InsertTimelineSeg(const Ref<ZTimelineSegmentBase>& seg, uint32_t countdown) {
    if (!_segments)
        Init();
    seg->SetSegCountDown(countdown);
    _segments->Push(seg);
}

void ZTimelineExecutor::DecreaseSegCountdown(ZTimelineSegmentBase& seg) {
    if (seg.SegCountDown() > 0)
        seg.SetSegCountDown(seg.SegCountDown() - 1);
}

void ZTimelineExecutor::DecreaseSegFinishCountdown(ZTimelineSegmentBase& seg) {
    if (seg.SegFinishCountDown() > 0)
        seg.SetSegFinishCountDown(seg.SegFinishCountDown() - 1);
}

void ZTimelineExecutor::InsertSwapSegment(ZEraseFlow& flow, const ZCoordinate& cf, const ZCoordinate& ct) {
    auto seg = ZErasePool::Instance().Get<ZSwapSegment>();
    seg->Init(flow, cf, ct);
    InsertTimelineSeg(seg, 0);
}

void ZTimelineExecutor::InsertDoubleTapSegment(ZEraseFlow& flow, const Ref<ZEraseElement>& tapElement) {
    auto seg = ZErasePool::Instance().Get<ZDoubleTapSegment>();
    seg->Init(flow, tapElement);
    InsertTimelineSeg(seg, 0);
}

void ZTimelineExecutor::InsertMatchSegment(ZEraseFlow& flow, const Ref<ZEraseMsg>& msg, Action onTrigger) {
    auto seg = ZErasePool::Instance().Get<ZMatchSegment>();
    seg->Init(flow, msg, std::move(onTrigger));
    InsertTimelineSeg(seg, msg->segDelay);
}

void ZTimelineExecutor::InsertDropSegment(ZEraseFlow& flow) {
    auto seg = ZErasePool::Instance().Get<ZDropSegment>();
    seg->Init(flow);
    InsertTimelineSeg(seg, 0);
}

void ZTimelineExecutor::InsertAnimSegment(ZEraseFlow& flow, const std::vector<Ref<IEraseAnim>>& anims) {
    auto seg = ZErasePool::Instance().Get<ZAnimSegment>();
    seg->Init(flow, anims);
    InsertTimelineSeg(seg, 0);
}

void ZTimelineExecutor::InsertBlockOperationSegment(ZEraseFlow& flow, uint32_t segCount) {
    auto seg = ZErasePool::Instance().Get<ZBlockOperationSegment>();
    seg->Init(flow, segCount);
    InsertTimelineSeg(seg, 0);
}

void ZTimelineExecutor::InsertCellBlockSegmeng(ZEraseFlow& flow, const ZCoordinate& co, int32_t segCount,
                                               uint32_t countdown) {
    auto seg = ZErasePool::Instance().Get<ZCellBlockSegment>();
    seg->Init(flow, co, segCount);
    InsertTimelineSeg(seg, countdown);
}

void ZTimelineExecutor::InsertNextTickSegment(ZEraseFlow& flow, Action callback) {
    auto seg = ZErasePool::Instance().Get<ZNextTickSegment>();
    seg->Init(flow, std::move(callback));
    InsertTimelineSeg(seg, 0);
}
