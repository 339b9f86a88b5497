/*
 * Keeps the counts of a timeline segment and its defaults: one tick long, blocking nothing and
 * doing nothing at its start or end, until a derived class changes that.
 */
#include "match3/rules/timeline/ZTimelineSegmentBase.h"

ZTimelineSegmentBase::ZTimelineSegmentBase(ETimelineSegmentType type) : _segType(type) {}

bool ZTimelineSegmentBase::IsRunning() const {
    return _isRunning;
}

void ZTimelineSegmentBase::SetRunning(bool running) {
    _isRunning = running;
}

uint32_t ZTimelineSegmentBase::SegCount() const {
    return _segCount;
}

uint32_t ZTimelineSegmentBase::SegCountDown() const {
    return _segCountDown;
}

void ZTimelineSegmentBase::SetSegCountDown(uint32_t ticks) {
    _segCountDown = ticks;
}

uint32_t ZTimelineSegmentBase::SegFinishCountDown() const {
    return _segFinishCountDown;
}

void ZTimelineSegmentBase::SetSegFinishCountDown(uint32_t ticks) {
    _segFinishCountDown = ticks;
}

ETimelineSegmentType ZTimelineSegmentBase::SegType() const {
    return _segType;
}

bool ZTimelineSegmentBase::BlockAction() const {
    return false;
}

void ZTimelineSegmentBase::OnSegmentTriggered() {}

void ZTimelineSegmentBase::OnSegmentEnd() {}

// The type stays, but the length falls back to 1 tick, so a longer segment needs its count set
// again after this.
void ZTimelineSegmentBase::Reuse() {
    _segCount = 1;
    _isRunning = false;
    _segCountDown = 0;
    _segFinishCountDown = 0;
}

// This segment's state picks the count for both sides, so only segments in the same state compare
// sensibly. Waiting 2 ticks against 5 gives -1; equal counts give 0, whatever the types.
int ZTimelineSegmentBase::Compare(const IMinHeapElement& other) const {
    const auto& segment = static_cast<const ZTimelineSegmentBase&>(other);
    const int64_t mine = _isRunning ? _segFinishCountDown : _segCountDown;
    const int64_t theirs = _isRunning ? segment._segFinishCountDown : segment._segCountDown;
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}
