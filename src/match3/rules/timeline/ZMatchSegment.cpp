#include "match3/rules/timeline/ZMatchSegment.h"

#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"

#include <typeinfo>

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

// The message table's rows in service: a table put into service afresh brings a list of its own.
const void* MsgRowsInService() {
    return &Config::Table<Config::M3MsgConfig>::Rows();
}

// Whether none of the cells has been named changed in what it holds since the count of named positions stood at
// `since`, told from the positions named in between while they are all kept. A position of another board counts.
bool NoneNamedSince(uint64_t since, const std::vector<ZCoordinate>& cells) {
    const uint64_t named = ZBoardRevision::positionsNamed;
    if (named - since > ZBoardRevision::keptPositions)
        return false;
    for (uint64_t i = since; i < named; ++i) {
        const ZBoardRevision::Position& at = ZBoardRevision::positionsChanged[i % ZBoardRevision::keptPositions];
        for (size_t c = 0; c < cells.size(); ++c)
            if (cells[c].x == at.x && cells[c].y == at.y)
                return false;
    }
    return true;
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
    const Ref<ZEraseMap>& map = flow.map();
    bool reachedNone = true;
    const std::vector<ZCoordinate>& cells = pattern->elements;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Ref<ZEraseCell>& cell = map->GetCell(cells[i]);
        if (!cell)
            continue;
        Raise(*cell, 1);
        _blockCells.push_back(cell);
        const Ref<ZEraseElement> target = cell->MsgTarget(pattern->msg, ZCellShape::CENTER);
        if (!target)
            continue;
        reachedNone = false;
        // A piece already held by another segment stays that segment's to release.
        if (target->GetCommonValue(CommonIntKey::MATCHING) == 0) {
            target->SetCommonValue(CommonIntKey::MATCHING, 1);
            _matchElements.push_back(target);
        }
    }
    // Most messages are the notices that a match sends the other layers and the sides of its cells, and the notice
    // of a piece gone from the object layer, which on most boards find no piece to take them.
    _reachedNone = reachedNone && !script::AnySlotFilled();
    if (_reachedNone) {
        _reachedOn = map.get();
        _reachedRows = MsgRowsInService();
        _reachedLayout = ZBoardRevision::layout;
        _reachedNamed = ZBoardRevision::positionsNamed;
    }
}

// Delivering a message that no piece takes, and applying the empty answer, change nothing but call the two score
// signals; so while no one listens to the scores, the flow is one whose delivery is the rules' own and no script has
// filled a slot, such a message is neither delivered nor its answer applied. Whether it still reaches none is what
// set-up found while the board, its layout and the message table are those of set-up and no cell of the message has
// been named changed since (every change to what a cell holds, or to a piece's kind or matching mark, names it; the
// mark that lets a piece pass messages changes with its matching mark). Otherwise, as when the piece whose going
// sent the message has left its cell since, the cells are asked as delivering would ask them.
bool ZMatchSegment::StillReachesNone(const ZEraseFlow& flow) const {
    if (!_reachedNone || script::AnySlotFilled() || typeid(flow) != typeid(ZEraseFlow))
        return false;
    const ZEraseRuntimeData& runtime = *flow.runtime();
    if (runtime.ScoreUpdateEvent.HasListeners() || runtime.EnergyScoreUpdateEvent.HasListeners())
        return false;
    const ZEraseMsg& msg = *_pattern;
    const ZEraseMap& map = *flow.map();
    if (msg.shape == ZCellShape::CENTER && &map == _reachedOn && ZBoardRevision::layout == _reachedLayout &&
        MsgRowsInService() == _reachedRows && NoneNamedSince(_reachedNamed, msg.elements))
        return true;
    for (size_t i = 0; i < msg.elements.size(); ++i)
        if (const Ref<ZEraseCell>& cell = map.GetCell(msg.elements[i]); cell && cell->MsgTarget(msg.msg, msg.shape))
            return false;
    return true;
}

void ZMatchSegment::OnSegmentTriggered() {
    ZEraseFlow& flow = *_eraseFlow;
    if (!StillReachesNone(flow)) {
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
    }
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
