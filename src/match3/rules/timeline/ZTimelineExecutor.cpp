#include "match3/rules/timeline/ZTimelineExecutor.h"

#include "core/logs/ZLogger.h"
#include "match3/rules/timeline/ZDropSegment.h"
#include "match3/rules/timeline/ZErasePool.h"
#include "match3/rules/timeline/ZMatchSegment.h"
#include "platform/base/StableSort.h"
#include "platform/script/ScriptEnvironment.h"

namespace {

using Batch = std::vector<ZTimelineSegmentBase*>;

// Segments of one type keep the order in which the heap gave them out. Most ticks start or end one segment or none,
// which are in order as they stand, and the rest a handful, which are put in place one by one rather than through a
// sort that makes two new lists. Sorts the batch from `first` on; the tick calls it only for two segments or more.
template <class TypeOf>
void SortByType(Batch& batch, size_t first, TypeOf typeOf) {
    constexpr size_t fewSegments = 16;
    const size_t count = batch.size() - first;
    if (count < 2)
        return;
    const auto before = [&](const ZTimelineSegmentBase* a, const ZTimelineSegmentBase* b) {
        return typeOf(*a) < typeOf(*b);
    };
    if (count > fewSegments) {
        Batch sorted(batch.begin() + static_cast<std::ptrdiff_t>(first), batch.end());
        StableSort(sorted, before);
        for (size_t i = 0; i < count; ++i)
            batch[first + i] = sorted[i];
        return;
    }
    for (size_t i = first + 1; i < batch.size(); ++i)
        for (size_t j = i; j > first && before(batch[j], batch[j - 1]); --j) {
            ZTimelineSegmentBase* const held = batch[j];
            batch[j] = batch[j - 1];
            batch[j - 1] = held;
        }
}

// The segments that end or start in a tick, listed at the end of one list that keeps its room from tick to tick. A
// tick run from a segment's own start or end lists its segments after those of the tick that runs it, and takes
// them off again before it returns, as a tick does even when a segment throws.
thread_local Batch listedSegments;

class Listing {
public:
    Listing() : _batch(listedSegments), _first(_batch.size()) {}
    ~Listing() {
        if (_batch.size() != _first)
            _batch.resize(_first);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    Batch& batch() { return _batch; }
    size_t first() const { return _first; }

private:
    Batch& _batch;
    size_t _first;
};

} // namespace

// A tick's work over plain pointers. While no script has filled a slot, the counts, types and order are read and
// stepped in place; once one has, every step goes through the segments' methods as it always did, so that a patch of
// any of them takes effect. Both give the same heap, move for move.
struct ZTimelineExecutor::Clock {
    // The slotted methods.
    struct Called {
        static bool Before(const ZTimelineSegmentBase* a, const ZTimelineSegmentBase* b) { return a->Compare(*b) < 0; }
        static void StepWaiting(ZTimelineSegmentBase& seg) { DecreaseSegCountdown(seg); }
        static void StepRunning(ZTimelineSegmentBase& seg) { DecreaseSegFinishCountdown(seg); }
        static uint32_t StartsIn(const ZTimelineSegmentBase& seg) { return seg.SegCountDown(); }
        static uint32_t EndsIn(const ZTimelineSegmentBase& seg) { return seg.SegFinishCountDown(); }
        static int TypeOf(const ZTimelineSegmentBase& seg) { return static_cast<int>(seg.SegType()); }
        static void SetWaiting(ZTimelineSegmentBase& seg, uint32_t countdown) { seg.SetSegCountDown(countdown); }
        static void SetRunning(ZTimelineSegmentBase& seg) {
            seg.SetRunning(true);
            seg.SetSegFinishCountDown(seg.SegCount());
        }
    };

    // The same, in place.
    struct InPlace {
        // As Compare: the first segment's running mark says which count orders both.
        static bool Before(const ZTimelineSegmentBase* a, const ZTimelineSegmentBase* b) {
            return a->_isRunning ? a->_segFinishCountDown < b->_segFinishCountDown
                                 : a->_segCountDown < b->_segCountDown;
        }
        static void StepWaiting(ZTimelineSegmentBase& seg) {
            if (seg._segCountDown > 0)
                --seg._segCountDown;
        }
        static void StepRunning(ZTimelineSegmentBase& seg) {
            if (seg._segFinishCountDown > 0)
                --seg._segFinishCountDown;
        }
        static uint32_t StartsIn(const ZTimelineSegmentBase& seg) { return seg._segCountDown; }
        static uint32_t EndsIn(const ZTimelineSegmentBase& seg) { return seg._segFinishCountDown; }
        static int TypeOf(const ZTimelineSegmentBase& seg) { return static_cast<int>(seg._segType); }
        static void SetWaiting(ZTimelineSegmentBase& seg, uint32_t countdown) { seg._segCountDown = countdown; }
        static void SetRunning(ZTimelineSegmentBase& seg) {
            seg._isRunning = true;
            seg._segFinishCountDown = seg._segCount;
        }
    };

    template <class Rules>
    static void Tick(ZTimelineExecutor& timeline) {
        const auto before = [](ZTimelineSegmentBase* a, ZTimelineSegmentBase* b) { return Rules::Before(a, b); };
        const auto typeOf = [](const ZTimelineSegmentBase& seg) { return Rules::TypeOf(seg); };
        Heap& running = timeline._currentRunningSegments;
        running.Traverse([](ZTimelineSegmentBase* seg) { Rules::StepRunning(*seg); });
        {
            Listing ending;
            Batch& batch = ending.batch();
            while (running.Count() > 0 && Rules::EndsIn(*running.GetMin()) == 0)
                batch.push_back(running.Pop(before));
            if (batch.size() - ending.first() > 1)
                SortByType(batch, ending.first(), typeOf);
            const size_t end = batch.size();
            for (size_t i = ending.first(); i < end; ++i) {
                ZTimelineSegmentBase* const seg = batch[i];
                seg->OnSegmentEnd();
                Release(timeline, *seg);
            }
        }

        Heap& waiting = timeline._segments;
        waiting.Traverse([](ZTimelineSegmentBase* seg) { Rules::StepWaiting(*seg); });
        Listing starting;
        Batch& batch = starting.batch();
        while (waiting.Count() > 0 && Rules::StartsIn(*waiting.GetMin()) == 0)
            batch.push_back(waiting.Pop(before));
        if (batch.size() - starting.first() > 1)
            SortByType(batch, starting.first(), typeOf);
        const size_t end = batch.size();
        for (size_t i = starting.first(); i < end; ++i) {
            ZTimelineSegmentBase* const seg = batch[i];
            Rules::SetRunning(*seg);
            Hold(timeline, *seg);
            running.Push(seg, before);
            seg->OnSegmentTriggered();
        }
    }

    template <class Rules>
    static void Insert(ZTimelineExecutor& timeline, const Ref<ZTimelineSegmentBase>& seg, uint32_t countdown) {
        Rules::SetWaiting(*seg, countdown);
        seg->_heldAt = timeline._held.size();
        timeline._held.push_back(seg);
        timeline._segments.Push(seg.get(),
                                [](ZTimelineSegmentBase* a, ZTimelineSegmentBase* b) { return Rules::Before(a, b); });
    }

    // Takes an ended segment off the timeline and pools it. One that Init let go meanwhile is pooled all the same.
    static void Release(ZTimelineExecutor& timeline, ZTimelineSegmentBase& seg) {
        std::vector<Ref<ZTimelineSegmentBase>>& held = timeline._held;
        size_t at = seg._heldAt;
        if (at >= held.size() || held[at].get() != &seg)
            at = Find(held, seg);
        if (at < held.size()) {
            Ref<ZTimelineSegmentBase> ended = std::move(held[at]);
            if (at + 1 < held.size()) {
                held[at] = std::move(held.back());
                held[at]->_heldAt = at;
            }
            held.pop_back();
            ZErasePool::Instance().Put(std::move(ended));
            return;
        }
        const std::vector<Ref<ZTimelineSegmentBase>>& dropped = timeline._dropped;
        at = Find(dropped, seg);
        if (at < dropped.size())
            ZErasePool::Instance().Put(dropped[at]);
    }

    // Takes back a starting segment that Init let go meanwhile, which goes on to run on the new timeline.
    static void Hold(ZTimelineExecutor& timeline, ZTimelineSegmentBase& seg) {
        std::vector<Ref<ZTimelineSegmentBase>>& held = timeline._held;
        if (seg._heldAt < held.size() && held[seg._heldAt].get() == &seg)
            return;
        const size_t at = Find(timeline._dropped, seg);
        if (at == timeline._dropped.size() || Find(held, seg) < held.size())
            return;
        seg._heldAt = held.size();
        held.push_back(timeline._dropped[at]);
    }

    // The place of the segment in the list, or the list's length.
    static size_t Find(const std::vector<Ref<ZTimelineSegmentBase>>& list, const ZTimelineSegmentBase& seg) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == &seg)
                return i;
        return list.size();
    }
};

ZTimelineExecutor::ZTimelineExecutor() = default;

void ZTimelineExecutor::Init() {
    _started = false;
    _segments.Clear();
    _currentRunningSegments.Clear();
    // A tick under way may still be ending or starting some of them.
    if (_ticking > 0)
        for (Ref<ZTimelineSegmentBase>& seg : _held)
            _dropped.push_back(std::move(seg));
    _held.clear();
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
    struct Ticking {
        explicit Ticking(ZTimelineExecutor& timeline) : timeline(timeline) { ++timeline._ticking; }
        ~Ticking() {
            if (--timeline._ticking == 0)
                timeline._dropped.clear();
        }
        ZTimelineExecutor& timeline;
    } ticking(*this);
    if (script::AnySlotFilled())
        Clock::Tick<Clock::Called>(*this);
    else
        Clock::Tick<Clock::InPlace>(*this);
}

uint32_t ZTimelineExecutor::CurrentTick() const {
    return _currentTick;
}

bool ZTimelineExecutor::started() const {
    return _started;
}

int ZTimelineExecutor::AllSegmentCount() const {
    return _segments.Count() + _currentRunningSegments.Count();
}

void ZTimelineExecutor::InsertTimelineSeg(const Ref<ZTimelineSegmentBase>& seg, uint32_t countdown) {
    if (script::AnySlotFilled())
        Clock::Insert<Clock::Called>(*this, seg, countdown);
    else
        Clock::Insert<Clock::InPlace>(*this, seg, countdown);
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
