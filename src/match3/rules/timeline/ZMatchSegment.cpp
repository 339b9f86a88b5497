#include "match3/rules/timeline/ZMatchSegment.h"

#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "match3/rules/flow/ZEraseFlow.h"

namespace {

template <class Event>
void Announce() {
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(Event::Create());
}

void Raise(ZEraseCell& cell, int32_t by) {
    cell.SetBlockCount(cell.BlockCount() + by);
}

// Whether the callback holds a function, its owner alive or not. Most match segments carry none, and assigning one
// empty callback over another costs the exchanges of a callback's assignment.
bool HasFunction(const Action& action) {
    return !(action == Action());
}

} // namespace

ZSwapSegment::ZSwapSegment() : ZTimelineSegmentBase(ETimelineSegmentType::Swap) {}

void ZSwapSegment::Init(ZEraseFlow& flow, const ZCoordinate& cf, const ZCoordinate& ct) {
    _segCount = SWAP_TICKS;
    _eraseFlow = &flow;
    _cf = cf;
    _ct = ct;
    const Ref<ZEraseMap>& map = flow.map();
    _cellf = map->GetCell(cf);
    _cellt = map->GetCell(ct);
    _ef = map->GetElementOrEmpty(cf, ZElementLayer::OBJECT, ZCellShape::CENTER);
    _et = map->GetElementOrEmpty(ct, ZElementLayer::OBJECT, ZCellShape::CENTER);
    _rsp = nullptr;
}

void ZSwapSegment::MarkResponseCells(int32_t block, int32_t matching) {
    const Ref<ZEraseMap>& map = _eraseFlow->map();
    for (const Ref<ZEraseMsg>& msg : _rsp->patterns())
        for (const ZCoordinate& co : msg->elements) {
            const Ref<ZEraseCell>& cell = map->GetCell(co);
            if (!cell)
                continue;
            Raise(*cell, block);
            cell->GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER)
                ->SetCommonValue(CommonIntKey::MATCHING, matching);
        }
}

void ZSwapSegment::OnSegmentTriggered() {
    ZEraseFlow& flow = *_eraseFlow;
    _ef->SetCommonValue(CommonIntKey::OPERATED, 1);
    _et->SetCommonValue(CommonIntKey::OPERATED, 1);
    flow.map()->SwapElement(_cf, _ct);
    const std::vector<Ref<ZEraseMsg>> patterns = flow.SwapPatternMsgs(_ef, _et);
    _rsp = MakeRef<ZEraseMsgResponse>();
    flow.DoSwap(_ef, _et, patterns, *_rsp);
    if (_rsp->swapType() != ZEraseMsgResponse::SwapType::INVAILD) {
        MarkResponseCells(1, 1);
        if (_rsp->isSpecialSwap()) {
            flow.PlaySpecialSwapAnim(_cf, _ct);
            flow.PlaySwapAnim(_ef, true, false, false, false);
        } else {
            SwapAnim(false, false);
        }
    } else {
        SwapAnim(true, false);
    }
    _ef->SetCommonValue(CommonIntKey::MATCHING, 1);
    _et->SetCommonValue(CommonIntKey::MATCHING, 1);
    if (_cellf)
        Raise(*_cellf, 1);
    if (_cellt)
        Raise(*_cellt, 1);
}

void ZSwapSegment::SwapAnim(bool needFx, bool checkEnd) {
    if (!_cellf || !_cellt)
        return;
    bool fxAdded = false;
    const bool horizontal = _cf.y == _ct.y;
    for (int layer = LayerIndex(ZElementLayer::CIRRUS); layer <= LayerIndex(ZElementLayer::OBJECT); ++layer) {
        if (const Ref<ZEraseElement> from = _cellf->Get(LayerAt(layer), ZCellShape::CENTER)) {
            _eraseFlow->PlaySwapAnim(from, true, needFx && !fxAdded, horizontal, checkEnd);
            fxAdded = fxAdded || needFx;
        }
        if (const Ref<ZEraseElement> to = _cellt->Get(LayerAt(layer), ZCellShape::CENTER))
            _eraseFlow->PlaySwapAnim(to, false, false, horizontal, checkEnd);
    }
}

void ZSwapSegment::OnSegmentEnd() {
    ZEraseFlow& flow = *_eraseFlow;
    for (const Ref<ZEraseElement>& piece : {_ef, _et}) {
        piece->SetCommonValue(CommonIntKey::MATCHING, 0);
        piece->SetCommonValue(CommonIntKey::OPERATED, 0);
    }
    if (_cellf)
        Raise(*_cellf, -1);
    if (_cellt)
        Raise(*_cellt, -1);
    if (_rsp && _rsp->swapType() != ZEraseMsgResponse::SwapType::INVAILD) {
        flow.DoMove();
        flow.Combo();
        flow.PlayRsp(*_rsp);
        MarkResponseCells(-1, 0);
        const std::vector<Ref<ZEraseMsg>> messages = _rsp->patterns();
        for (const Ref<ZEraseMsg>& msg : messages)
            flow.timeline().InsertMatchSegment(flow, msg);
        flow.StablizeMoveDone(*_rsp);
    } else {
        flow.map()->SwapElement(_cf, _ct);
        SwapAnim(false, true);
    }
    Announce<GameEvents::SwapFinish>();
}

ZDoubleTapSegment::ZDoubleTapSegment() : ZTimelineSegmentBase(ETimelineSegmentType::DoubleTap) {}

void ZDoubleTapSegment::Init(ZEraseFlow& flow, const Ref<ZEraseElement>& tapElement) {
    _eraseFlow = &flow;
    _tapElement = tapElement;
}

void ZDoubleTapSegment::OnSegmentTriggered() {
    _tapElement->SetCommonValue(CommonIntKey::MATCHING, 1);
}

void ZDoubleTapSegment::OnSegmentEnd() {
    ZEraseFlow& flow = *_eraseFlow;
    flow.DoMove();
    _tapElement->SetCommonValue(CommonIntKey::MATCHING, 0);
    ZEraseMsgResponse rsp;
    if (const Ref<ZEraseMsg> msg = flow.DoubleTapPattern(_tapElement->coordinate()))
        flow.DealOnePattern(*msg, rsp);
    flow.PlayRsp(rsp);
    const std::vector<Ref<ZEraseMsg>> messages = rsp.patterns();
    for (const Ref<ZEraseMsg>& msg : messages)
        flow.timeline().InsertMatchSegment(flow, msg);
    flow.StablizeMoveDone(rsp);
    Announce<GameEvents::DoubleTapFinish>();
}

ZMatchSegment::ZMatchSegment() : ZTimelineSegmentBase(ETimelineSegmentType::Match) {}

void ZMatchSegment::Init(ZEraseFlow& flow, const Ref<ZEraseMsg>& pattern, Action onTrigger) {
    _eraseFlow = &flow;
    _pattern = pattern;
    if (HasFunction(onTrigger) || HasFunction(_onTrigger))
        _onTrigger = std::move(onTrigger);
    _segCount = pattern->segCount;
    _matchElements.clear();
    _newElements.clear();
    _blockCells.clear();
    for (const ZCoordinate& co : pattern->elements) {
        const Ref<ZEraseCell>& cell = flow.map()->GetCell(co);
        if (!cell)
            continue;
        Raise(*cell, 1);
        _blockCells.push_back(cell);
        const Ref<ZEraseElement> target = cell->MsgTarget(pattern->msg, ZCellShape::CENTER);
        // A piece already held by another segment stays that segment's to release.
        if (target && target->GetCommonValue(CommonIntKey::MATCHING) == 0) {
            target->SetCommonValue(CommonIntKey::MATCHING, 1);
            _matchElements.push_back(target);
        }
    }
}

void ZMatchSegment::OnSegmentTriggered() {
    ZEraseFlow& flow = *_eraseFlow;
    ZEraseMsgResponse rsp;
    flow.DealOnePattern(*_pattern, rsp);
    _newElements = flow.PlayRsp(rsp);
    for (const Ref<ZEraseElement>& piece : _newElements) {
        if (ZEraseDefine::IsSpecialElement(piece->group()))
            piece->SetCommonValue(CommonIntKey::PASS_MSG, 1);
        piece->SetCommonValue(CommonIntKey::MATCHING, 1);
    }
    // The response is this call's own, so its follow-ups are read where they stand.
    const std::vector<Ref<ZEraseMsg>>& messages = rsp.patterns();
    for (size_t i = 0; i < messages.size(); ++i)
        flow.timeline().InsertMatchSegment(flow, messages[i]);
    _onTrigger();
    Announce<GameEvents::GameMatchAnimDone>();
}

void ZMatchSegment::OnSegmentEnd() {
    for (const Ref<ZEraseElement>& piece : _matchElements)
        piece->SetCommonValue(CommonIntKey::MATCHING, 0);
    for (const Ref<ZEraseElement>& piece : _newElements) {
        if (ZEraseDefine::IsSpecialElement(piece->group()))
            piece->SetCommonValue(CommonIntKey::PASS_MSG, 0);
        piece->SetCommonValue(CommonIntKey::MATCHING, 0);
    }
    for (const Ref<ZEraseCell>& cell : _blockCells)
        Raise(*cell, -1);
    if (HasFunction(_onTrigger))
        _onTrigger = nullptr;
}
