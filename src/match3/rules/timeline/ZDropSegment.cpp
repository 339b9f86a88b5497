#include "match3/rules/timeline/ZDropSegment.h"

#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"

#include <algorithm>

namespace {

// The board and revision at which the fall last found nothing falling and changed nothing.
struct RestingBoard {
    const ZEraseMap* map = nullptr;
    uint64_t revision = 0;
};

thread_local RestingBoard resting;

} // namespace

ZDropSegment::ZDropSegment() : ZTimelineSegmentBase(ETimelineSegmentType::Drop) {}

void ZDropSegment::Init(ZEraseFlow& flow) {
    _eraseFlow = &flow;
    _segCount = ZEraseConfig::segConfig().FALL_INTERVAL;
}

void ZDropSegment::OnSegmentTriggered() {
    ZEraseFlow& flow = *_eraseFlow;
    if (flow.isWaitingForInput())
        return;
    Stabilize(flow);
    const bool moving = SimulateFall(flow);

    if (const std::optional<ZElementSet> moved = flow.DropOneSeg(); moved && !moved->empty()) {
        const ZSegmentConfig& config = ZEraseConfig::segConfig();
        for (const Ref<ZEraseElement>& piece : *moved) {
            if (piece->GetCommonValue(CommonIntKey::FALLING_SPEED) < 1)
                piece->SetCommonValue(CommonIntKey::FALLING_SPEED, config.FALL_INIT_SPEED);
            piece->SetCommonValue(CommonIntKey::FALLING, 1);
            piece->SetCommonValue(CommonIntKey::FALLING_LEN, ZEraseDefine::CELL_SIZE);
        }
        return;
    }
    if (moving)
        return;
    const std::vector<Ref<ZEraseMsg>> cascade = flow.AutoMatchPattern();
    if (!cascade.empty()) {
        for (const Ref<ZEraseMsg>& msg : cascade)
            flow.timeline().InsertMatchSegment(flow, msg);
        return;
    }
    if (flow.timeline().AllSegmentCount() == 1)
        flow.ChainOver();
}

void ZDropSegment::Stabilize(ZEraseFlow& flow) {
    ZEraseMsgResponse rsp;
    if (!flow.StablizeDropDone(rsp))
        return;
    flow.PlayRsp(rsp);
    const std::vector<Ref<ZEraseMsg>> messages = rsp.patterns();
    for (const Ref<ZEraseMsg>& msg : messages)
        flow.timeline().InsertMatchSegment(flow, msg);
}

bool ZDropSegment::SimulateFall(ZEraseFlow& flow) {
    const ZEraseMap& map = *flow.map();
    const uint64_t before = ZBoardRevision::current;
    if (resting.map == &map && resting.revision == before)
        return false;
    const ZSegmentConfig& config = ZEraseConfig::segConfig();
    bool moving = false;
    const int32_t width = map.width();
    const int32_t height = map.height();
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const Ref<ZEraseCell>& cell = map.GetCell(x, y);
            if (!cell)
                continue;
            // The pieces stay in their cells throughout, so they are looked at in place rather than held.
            const Ref<ZEraseElement>& top = cell->GetTopElement(ZElementLayer::OBJECT);
            if (!top)
                continue;
            if (top->dropInfo()->hasMove())
                moving = true;
            // A cover that appeared on a piece in its last fall step is not falling itself; the piece under it is.
            ZEraseElement* piece = cell->GetFallingElement().get();
            if (!piece)
                continue;
            if (piece->GetCommonValue(CommonIntKey::FALL_ENDED) == 1)
                piece->SetCommonValue(CommonIntKey::FALL_ENDED, 0);
            const int32_t length = piece->GetCommonValue(CommonIntKey::FALLING_LEN);
            if (length <= 0)
                continue;
            const int32_t speed = piece->GetCommonValue(CommonIntKey::FALLING_SPEED);
            const int32_t accelerated = speed + config.FALL_ACCELERATION;
            const int32_t next = accelerated < config.FALL_MAX_SPEED ? accelerated : config.FALL_MAX_SPEED;
            const int32_t rest = length - (speed + next) / 2;
            if (rest < 1) {
                Land(*cell, *piece);
            } else {
                piece->SetCommonValue(CommonIntKey::FALLING_LEN, rest);
                piece->SetCommonValue(CommonIntKey::FALLING_SPEED, next);
                moving = true;
            }
        }
    resting = !moving && ZBoardRevision::current == before ? RestingBoard{&map, before} : RestingBoard{};
    return moving;
}

void ZDropSegment::Land(const ZEraseCell& cell, const ZEraseElement& piece) {
    const int32_t initSpeed = ZEraseConfig::segConfig().FALL_INIT_SPEED;
    for (int layer = std::max(LayerIndex(piece.layer()), 0); layer <= LayerIndex(ZElementLayer::OBJECT); ++layer)
        if (const Ref<ZEraseElement> landed = cell.Get(LayerAt(layer), ZCellShape::CENTER)) {
            landed->SetCommonValue(CommonIntKey::FALLING, 0);
            landed->SetCommonValue(CommonIntKey::FALL_ENDED, 1);
            landed->SetCommonValue(CommonIntKey::FALLING_SPEED, initSpeed);
        }
}

void ZDropSegment::OnSegmentEnd() {
    if (ZEraseFlow* flow = _eraseFlow.Get())
        flow->timeline().InsertDropSegment(*flow);
}

ZCellBlockSegment::ZCellBlockSegment() : ZTimelineSegmentBase(ETimelineSegmentType::CellBlock) {}

void ZCellBlockSegment::Init(ZEraseFlow& flow, const ZCoordinate& co, int32_t segCount) {
    _segCount = static_cast<uint32_t>(std::max(segCount, 0));
    _blockedCell = flow.map()->GetCell(co);
    if (_blockedCell)
        _blockedCell->SetBlockCount(_blockedCell->BlockCount() + 1);
}

void ZCellBlockSegment::OnSegmentEnd() {
    if (_blockedCell)
        _blockedCell->SetBlockCount(_blockedCell->BlockCount() - 1);
}

void ZCellBlockSegment::Reuse() {
    ZTimelineSegmentBase::Reuse();
    _blockedCell = nullptr;
}

ZAnimSegment::ZAnimSegment() : ZTimelineSegmentBase(ETimelineSegmentType::Anims) {}

void ZAnimSegment::Init(ZEraseFlow& flow, const std::vector<Ref<IEraseAnim>>& anims) {
    _eraseFlow = &flow;
    _anims = anims;
}

void ZAnimSegment::OnSegmentTriggered() {
    _eraseFlow->AddAnims(_anims);
}

void ZAnimSegment::Reuse() {
    ZTimelineSegmentBase::Reuse();
    _anims.clear();
}

ZBlockOperationSegment::ZBlockOperationSegment() : ZTimelineSegmentBase(ETimelineSegmentType::BlockOperation) {}

void ZBlockOperationSegment::Init(ZEraseFlow& flow, uint32_t segCount) {
    _eraseFlow = &flow;
    _segCount = segCount;
}

void ZBlockOperationSegment::OnSegmentTriggered() {
    _eraseFlow->SetOperationBlockCount(_eraseFlow->operationBlockCount() + 1);
}

void ZBlockOperationSegment::OnSegmentEnd() {
    _eraseFlow->SetOperationBlockCount(_eraseFlow->operationBlockCount() - 1);
}

ZNextTickSegment::ZNextTickSegment() : ZTimelineSegmentBase(ETimelineSegmentType::NextTick) {}

void ZNextTickSegment::Init(ZEraseFlow& flow, Action callback) {
    _eraseFlow = &flow;
    _callback = std::move(callback);
}

void ZNextTickSegment::OnSegmentTriggered() {
    _callback();
}
