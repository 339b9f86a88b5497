#include "match3/rules/timeline/ZDropSegment.h"

#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "platform/script/ScriptEnvironment.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The board and revision at which the fall last found nothing falling and changed nothing.
struct RestingBoard {
    const ZEraseMap* map = nullptr;
    uint64_t revision = 0;
};

thread_local RestingBoard resting;

// The pieces that may be falling on the board of a bot's flow, so that a beat looks at their cells alone. The beat
// sets the FALLING value of the pieces that a drop step moved, and adds them here as it does; a bot's flow clears the
// queued moves of those pieces at once, so no other cell can keep the board moving. The list holds while every fall
// begun and every move queued on this thread since it was made is one of those. A look at every cell starts it
// afresh: on a new board, after a beat of another flow, after a fall or move from elsewhere, or when a piece is not
// found in the cell it names.
struct FallingPieces {
    const ZEraseMap* map = nullptr;
    std::vector<Ref<ZEraseElement>> pieces;
    uint64_t fallsBegun = 0;
    uint64_t movesQueued = 0;

    bool Holds(const ZEraseMap& board) const {
        return map == &board && fallsBegun == ZBoardRevision::fallsBegun && movesQueued == ZBoardRevision::movesQueued;
    }
};

thread_local FallingPieces tracked;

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

    // A bot's flow has cleared the moves that its drop step queued, on the pieces that the step hands back.
    const bool tracking = flow.isAi() && flow.map() && tracked.Holds(*flow.map());
    if (const std::optional<std::vector<Ref<ZEraseElement>>> moved = flow.DropOneSeg(); moved && !moved->empty()) {
        const ZSegmentConfig& config = ZEraseConfig::segConfig();
        for (const Ref<ZEraseElement>& piece : *moved) {
            if (piece->GetCommonValue(CommonIntKey::FALLING_SPEED) < 1)
                piece->SetCommonValue(CommonIntKey::FALLING_SPEED, config.FALL_INIT_SPEED);
            piece->SetCommonValue(CommonIntKey::FALLING, 1);
            piece->SetCommonValue(CommonIntKey::FALLING_LEN, ZEraseDefine::CELL_SIZE);
            if (tracking)
                tracked.pieces.push_back(piece);
        }
        if (tracking) {
            tracked.fallsBegun = ZBoardRevision::fallsBegun;
            tracked.movesQueued = ZBoardRevision::movesQueued;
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
    // The look erases pieces that leave the board once they rest, and finds nothing while no board holds one; it is
    // made, with its response, only while one may stand somewhere or a script has patched a method.
    if (ZBoardCensus::NoneLeaving() && !script::AnySlotFilled())
        return;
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
    bool queued = false;
    // A cell's top piece with queued moves keeps the board moving. Where the tracked list holds, no piece has any: a
    // bot's flow clears the moves its drop step queues at once, and the list was made when no piece had one and holds
    // only while no other move has been queued since, so the look is passed by there.
    const auto fall = [&](const ZEraseCell& cell, bool looksForMoves) {
        // The pieces stay in their cells throughout, so they are looked at in place rather than held.
        if (looksForMoves) {
            const Ref<ZEraseElement>& top = cell.GetTopElement(ZElementLayer::OBJECT);
            if (!top)
                return;
            if (top->dropInfo()->hasMove())
                moving = true;
        }
        // A cover that appeared on a piece in its last fall step is not falling itself; the piece under it is.
        ZEraseElement* piece = cell.GetFallingElement().get();
        if (!piece)
            return;
        if (piece->GetCommonValue(CommonIntKey::FALL_ENDED) == 1)
            piece->SetCommonValue(CommonIntKey::FALL_ENDED, 0);
        const int32_t length = piece->GetCommonValue(CommonIntKey::FALLING_LEN);
        if (length <= 0)
            return;
        const int32_t speed = piece->GetCommonValue(CommonIntKey::FALLING_SPEED);
        const int32_t accelerated = speed + config.FALL_ACCELERATION;
        const int32_t next = accelerated < config.FALL_MAX_SPEED ? accelerated : config.FALL_MAX_SPEED;
        const int32_t rest = length - (speed + next) / 2;
        if (rest < 1) {
            Land(cell, *piece);
        } else {
            piece->SetCommonValue(CommonIntKey::FALLING_LEN, rest);
            piece->SetCommonValue(CommonIntKey::FALLING_SPEED, next);
            moving = true;
        }
    };
    const int32_t width = map.width();
    const int32_t height = map.height();
    const auto isFalling = [](const ZEraseElement& piece) { return piece.GetCommonValue(CommonIntKey::FALLING) != 0; };

    // The cells of the tracked pieces, in the order of the walk over every cell, into a list kept from beat to beat for
    // its room, with room for a cell for every piece; false when one is not where it says. The list holds a handful,
    // each put in place as it comes. The lists are walked by position, as the standard library's iterator comparisons
    // and element construction are called rather than inlined in the game's code.
    thread_local std::vector<int32_t> cells;
    // The cells themselves, beside their positions, so that they are not looked up again.
    thread_local std::vector<const ZEraseCell*> cellsAt;
    size_t listedCells = 0;
    const auto listTrackedCells = [&]() {
        const std::vector<Ref<ZEraseElement>>& pieces = tracked.pieces;
        if (cells.size() < pieces.size()) {
            cells.resize(pieces.size());
            cellsAt.resize(pieces.size());
        }
        int32_t* listed = cells.data();
        const ZEraseCell** listedAt = cellsAt.data();
        size_t count = 0;
        for (size_t p = 0; p < pieces.size(); ++p) {
            const Ref<ZEraseElement>& piece = pieces[p];
            if (!piece->isInCell() || !isFalling(*piece))
                continue;
            const ZCoordinate& co = piece->coordinate();
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            const Config::M3ElementConfig::Row& row = *piece->data();
            if (!cell || row.Width > 1 || row.Height > 1 ||
                cell->Get(piece->layer(), ZCellShape::CENTER).get() != piece.get())
                return false;
            const int32_t index = co.x * height + co.y;
            size_t at = count;
            while (at > 0 && listed[at - 1] > index)
                --at;
            if (at > 0 && listed[at - 1] == index)
                continue;
            for (size_t i = count; i > at; --i) {
                listed[i] = listed[i - 1];
                listedAt[i] = listedAt[i - 1];
            }
            listed[at] = index;
            listedAt[at] = cell.get();
            ++count;
        }
        listedCells = count;
        return true;
    };
    const bool bot = flow.isAi();
    // The list passes by the other cells' slotted looks, so a beat looks at every cell while a script has patched any.
    if (bot && tracked.Holds(map) && !script::AnySlotFilled() && listTrackedCells()) {
        for (size_t i = 0; i < listedCells; ++i)
            fall(*cellsAt[i], false);
        // A piece taken out of the board while it falls keeps its value, and may yet be put back.
        std::vector<Ref<ZEraseElement>>& pieces = tracked.pieces;
        size_t kept = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!isFalling(*pieces[i]))
                continue;
            if (kept != i)
                pieces[kept] = std::move(pieces[i]);
            ++kept;
        }
        while (pieces.size() > kept)
            pieces.pop_back();
    } else {
        std::vector<Ref<ZEraseElement>> falling;
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) {
                const Ref<ZEraseCell>& cell = map.GetCell(x, y);
                if (!cell)
                    continue;
                fall(*cell, true);
                if (!bot)
                    continue;
                // Any of these pieces may come to the top of its cell.
                for (int layer = 1; layer <= LayerIndex(ZElementLayer::OBJECT); ++layer)
                    if (const Ref<ZEraseElement>& piece = cell->Get(LayerAt(layer), ZCellShape::CENTER)) {
                        if (isFalling(*piece))
                            falling.push_back(piece);
                        queued = queued || piece->dropInfo()->hasMove();
                    }
            }
        // Pieces left with queued moves would keep the board moving unseen by the list.
        tracked = bot && !queued
                      ? FallingPieces{&map, std::move(falling), ZBoardRevision::fallsBegun, ZBoardRevision::movesQueued}
                      : FallingPieces{};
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
