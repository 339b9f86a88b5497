#pragma once

#include "core/ZMinHeap.h"
#include "platform/base/NamedEnum.h"

#include <cstddef>
#include <cstdint>

// The kind of a segment. Segments that end or start in the same tick are handled in this order, lowest first.
NAMED_ENUM(ETimelineSegmentType, None = 0, Swap = 1, DoubleTap = 2, Match = 3, MagicTurn = 4, MagicExplore = 5,
           CellBlock = 6, Drop = 7, Anims = 8, BlockOperation = 9, NextTick = 10);

// A pooled object that is put back into its first state before it is handed out again.
class IEraseReusableItem {
public:
    virtual ~IEraseReusableItem() = default;
    virtual void Reuse() = 0;
};

// What the timeline sees of a segment: it waits SegCountDown ticks, then runs SegCount ticks and ends.
class ITimelineSegment {
public:
    virtual ~ITimelineSegment() = default;
    virtual bool IsRunning() const = 0;
    virtual void SetRunning(bool running) = 0;
    virtual uint32_t SegCount() const = 0;
    virtual uint32_t SegCountDown() const = 0;
    virtual void SetSegCountDown(uint32_t ticks) = 0;
    virtual uint32_t SegFinishCountDown() const = 0;
    virtual void SetSegFinishCountDown(uint32_t ticks) = 0;
    virtual ETimelineSegmentType SegType() const = 0;
    virtual bool BlockAction() const = 0;
    virtual void OnSegmentTriggered() = 0;
    virtual void OnSegmentEnd() = 0;
};

// The base of every segment: its counts and its place in the timeline's heaps. A waiting segment is ordered by the
// ticks before it starts, a running one by the ticks before it ends.
class ZTimelineSegmentBase : public ITimelineSegment, public IEraseReusableItem, public IMinHeapElement {
public:
    explicit ZTimelineSegmentBase(ETimelineSegmentType type);

    bool IsRunning() const override;
    void SetRunning(bool running) override;
    uint32_t SegCount() const override;
    uint32_t SegCountDown() const override;
    void SetSegCountDown(uint32_t ticks) override;
    uint32_t SegFinishCountDown() const override;
    void SetSegFinishCountDown(uint32_t ticks) override;
    ETimelineSegmentType SegType() const override;
    bool BlockAction() const override;
    void OnSegmentTriggered() override;
    void OnSegmentEnd() override;
    void Reuse() override;
    int Compare(const IMinHeapElement& other) const override;

protected:
    uint32_t _segCount = 1;
    ETimelineSegmentType _segType;

private:
    // The timeline reads and steps the counts in place while no script has patched a method, and keeps the place
    // where it holds the segment.
    friend class ZTimelineExecutor;

    bool _isRunning = false;
    uint32_t _segCountDown = 0;
    uint32_t _segFinishCountDown = 0;
    // The segment's place among those the timeline holds, while it is on the timeline.
    size_t _heldAt = 0;
};
