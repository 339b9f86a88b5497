/*
 * Carries out what the board does on its own after a move, after a drop and at the end of a chain:
 * growing sand, freezing a cell, changing jewelry boxes, erasing collections and diamonds,
 * spending full energy and shuffling. The rules read the flow's map and act in one of three ways:
 * they play a response of their own through the flow, add to the caller's response, or insert
 * segments into the flow's timeline. Their bool result tells whether something was set off.
 * Animations are attached only when the flow has a drawing factory.
 */
#include "match3/rules/ZStableUtil.h"

#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <algorithm>

namespace {

// Reads one integer column of the game config row with Id 1. A missing row gives 0, which callers
// cannot tell from a stored 0.
int32_t GameValue(int32_t Config::GameConfig::Row::* field) {
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return config ? (*config).*field : 0;
}

// The flow's effect factory while it draws; nothing in headless runs.
ZPredefinedAnim* Anim(const ZEraseFlow& flow) {
    // A bot's factory counts as none, so bot runs take the same branches as runs without a
    // factory.
    const Ref<ZPredefinedAnim>& anim = flow.prefinedAnim();
    return anim && !anim->isBot() ? anim.get() : nullptr;
}

// Joins the cells of the response's messages in message order. A cell named by two messages
// appears twice.
std::vector<ZCoordinate> CellsOfMessages(const ZEraseMsgResponse& rsp) {
    std::vector<ZCoordinate> cells;
    for (const Ref<ZEraseMsg>& msg : rsp.patterns())
        cells.insert(cells.end(), msg->elements.begin(), msg->elements.end());
    return cells;
}

// Whether any cell holds spread sand, an iceberg or a jewelry box, which the rules after a move look for one kind
// after another, each in a walk over the whole board; on the many boards without any, all three find nothing.
bool HoldsMoveDonePieces(const ZEraseMapBase& map) {
    // The walk stops at the first such piece, so only a board without any costs the full width
    // times height.
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const Ref<ZEraseCell>& cell = map.GetCell(x, y);
            if (!cell)
                continue;
            // Spread sand is looked up on the SAND layer and the other two kinds on OBJECT, so two
            // lookups per cell cover all three rules.
            const Ref<ZEraseElement>& sand = cell->Get(ZElementLayer::SAND, ZCellShape::CENTER);
            if (sand && sand->group() == ZElementGroup::SPREAD_SAND)
                return true;
            const Ref<ZEraseElement>& object = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
            if (object && (object->group() == ZElementGroup::ICEBERG || object->group() == ZElementGroup::JEWELRY_BOX))
                return true;
        }
    return false;
}

} // namespace

bool ZStableUtil::StablizeMoveDone(ZEraseMsgResponse& rsp, ZEraseFlow& flow) {
    // The three rules are asked in full while a script has patched any method, as a patch may answer otherwise.
    if (!script::AnySlotFilled() && flow.map() && !HoldsMoveDonePieces(*flow.map()))
        return false;
    // Each result is stored before the three are combined. Writing the calls directly into the ||
    // would skip the later rules as soon as one had acted.
    const bool sand = CheckSpreadSand(rsp, flow);
    const bool ice = CheckIceBergs(rsp, flow);
    const bool boxes = CheckJewelryBoxs(rsp, flow);
    return sand || ice || boxes;
}

// Grows sand into at most one cell per call. The move's response is only read; the growth goes out
// as a separate response.
bool ZStableUtil::CheckSpreadSand(ZEraseMsgResponse& rsp, ZEraseFlow& flow) {
    const ZEraseMap& map = *flow.map();
    const std::vector<ZCoordinate> sources = ZMapPickeUtil::GetSpreadSands(map);
    if (sources.empty())
        return false;
    std::vector<ZCoordinate> exclusion;
    // This loop does two jobs: it looks for touched spread sand and gathers the move's cells as
    // the exclusion list for GenSpreadSand.
    for (const ZCoordinate& co : CellsOfMessages(rsp)) {
        const Ref<ZEraseElement> sand = map.GetElement(co, ZElementLayer::SAND, ZCellShape::CENTER);
        // A move that touched spread sand keeps it from growing.
        if (sand && sand->group() == ZElementGroup::SPREAD_SAND)
            return false;
        exclusion.push_back(co);
    }
    const ZCoordinate target = ZMapPickeUtil::GenSpreadSand(map, sources, &exclusion);
    if (target == ZCoordinate::invalid)
        return false;
    ZEraseMsgResponse grow;
    ZPredefinedAnim* anim = Anim(flow);
    // The callback holds the bare factory pointer, so it must not be called after the factory is
    // gone.
    grow.Gen(target, ZElementName::SPREAD_SAND, 0, {},
             anim ? ZEraseMsgResponse::GenElement(anim, [anim](const Ref<ZEraseElement>& e,
                                                               float delay) { return anim->GenSpreadSand(e, delay); })
                  : ZEraseMsgResponse::GenElement());
    flow.PlayRsp(grow);
    return true;
}

// Lets one iceberg turn one cell to jelly per call, unless the move touched jelly on or beside any
// iceberg; a single such cell holds back all of them.
bool ZStableUtil::CheckIceBergs(ZEraseMsgResponse& rsp, ZEraseFlow& flow) {
    const ZEraseMap& map = *flow.map();
    // Icebergs are looked for first, so that a table without an iceberg row costs nothing on other levels.
    const std::vector<ZCoordinate> icebergs = ZMapPickeUtil::GetIceBergs(map);
    if (icebergs.empty())
        return false;
    // The row supplies the iceberg's width and height for the range test below.
    const auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(ZElementName::ICEBERG);
    if (!row)
        return false;
    const std::vector<ZCoordinate> exclusion = CellsOfMessages(rsp);
    for (const ZCoordinate& berg : icebergs) {
        for (const ZCoordinate& co : exclusion) {
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (!cell)
                continue;
            const Ref<ZEraseElement> top = cell->GetTopElement(ZElementLayer::SAND);
            // The offsets run from the iceberg's own coordinate, and the accepted range is its box
            // plus a ring of one cell, corners included. With an iceberg at (3, 4) and a table
            // size of 2 by 2, x from 2 to 5 and y from 3 to 6 count as near.
            const int32_t dx = co.x - berg.x;
            const int32_t dy = co.y - berg.y;
            if (top && top->group() == ZElementGroup::JELLY && dx >= -1 && dx <= row->Width && dy >= -1 &&
                dy <= row->Height)
                return false;
        }
    }
    // The pick pairs the cell to freeze (first) with the coordinate of the iceberg that does it
    // (second).
    const auto pick = ZMapPickeUtil::GenIce(map, icebergs, &exclusion);
    if (!pick)
        return false;
    constexpr float ICE_DELAY = 0.7f;
    ZEraseMsgResponse freeze;
    ZPredefinedAnim* anim = Anim(flow);
    const Ref<ZEraseElement> berg = map.GetElement(pick->second, ZElementLayer::OBJECT, ZCellShape::CENTER);
    const ZCoordinate cell = pick->first;
    // The iceberg sheds its ice at once; the flow shows the new jelly after the generation delay.
    freeze.Gen(cell, ZElementName::JELLY_L1, ICE_DELAY, {},
               anim ? ZEraseMsgResponse::GenElement(anim,
                                                    [anim, berg, cell](const Ref<ZEraseElement>&, float) {
                                                        // Both callback parameters go unused: the animation
                                                        // needs only the captured iceberg and target cell,
                                                        // not the new jelly or its delay.
                                                        return std::vector<Ref<IEraseAnim>>{anim->Iceberg(berg, cell)};
                                                    })
                    : ZEraseMsgResponse::GenElement());
    flow.PlayRsp(freeze);
    return true;
}

// Moves on every layer-one box the move did not hit. Boxes are judged one by one, so a hit on one
// does not hold back the others, unlike the sand and ice rules.
bool ZStableUtil::CheckJewelryBoxs(ZEraseMsgResponse& rsp, ZEraseFlow& flow) {
    const ZEraseMap& map = *flow.map();
    const std::vector<ZCoordinate> boxes = ZMapPickeUtil::GetLayerOneJewelryBoxs(map);
    if (boxes.empty())
        return false;
    std::vector<ZCoordinate> changing;
    for (const ZCoordinate& box : boxes) {
        bool hit = false;
        for (const Ref<ZEraseMsg>& msg : rsp.patterns()) {
            // A message on the box's own cell is a hit whatever its kind; one on a connected cell
            // counts only if its kind notifies neighbours.
            const bool notify = ZMsgUtil::ShouldNotifyNeighbor(msg->msg);
            for (const ZCoordinate& co : msg->elements)
                hit = hit || co == box || (notify && co.IsConnect(box));
        }
        if (!hit)
            changing.push_back(box);
    }
    if (changing.empty())
        return false;
    ZEraseMsgResponse change;
    // The next state is the enum value after the current name, so the jewelry box entries of
    // ZElementName must stay consecutive and in order. All boxes share one response and change
    // together.
    for (const ZCoordinate& co : changing)
        if (const Ref<ZEraseElement> box = map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER))
            change.Modify(box, static_cast<ZElementName>(static_cast<int>(box->name()) + 1), 0,
                          Anim(flow) ? ZEraseMsgResponse::ModifyElement(
                                           Anim(flow),
                                           [anim = Anim(flow)](const Ref<ZEraseElement>& oldElement,
                                                               const Ref<ZEraseElement>& newElement, float delay) {
                                               return anim->JewelryBoxModify(oldElement, newElement, delay);
                                           })
                                     : ZEraseMsgResponse::ModifyElement());
    flow.PlayRsp(change);
    return true;
}

// Adds the erasures due after a drop to the caller's response and plays nothing itself. A
// fruitless look is remembered, so repeated calls on an unchanged board skip the walk.
bool ZStableUtil::StablizeDropDone(ZEraseMsgResponse& rsp, ZEraseFlow& bundle) {
    const ZEraseMap& map = *bundle.map();
    // The board and revision at which nothing was found to erase; the look only reads the board.
    struct Unchanged {
        const ZEraseMap* map = nullptr;
        uint64_t revision = 0;
    };
    // Shared by all flows on the same thread, which is why the board's address is compared along
    // with the revision.
    thread_local Unchanged nothingFound;
    if (ZBoardCensus::NoneLeaving() || (nothingFound.map == &map && nothingFound.revision == ZBoardRevision::current))
        return false;
    bool erased = StablizeDropDoneOnBoard(rsp, bundle, map);
    // Only a fruitless look is kept. After a find the pieces still stand on the board, so the next
    // call must look again. Whatever the walk reads, such as pieces, falling state, blocks, frost
    // and collect points, has to change the revision, or a stale false would be returned.
    nothingFound = erased ? Unchanged{} : Unchanged{&map, ZBoardRevision::current};
    return erased;
}

bool ZStableUtil::StablizeDropDoneOnBoard(ZEraseMsgResponse& rsp, ZEraseFlow& bundle, const ZEraseMap& map) {
    bool erased = false;
    // May be null, in which case no collection is erased while diamonds still are.
    const auto& points = map.collectPoints();
    const int32_t width = map.width();
    const int32_t height = map.height();
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const Ref<ZEraseCell>& cell = map.GetCell(x, y);
            if (!cell)
                continue;
            // Erasing only fills the response, so the piece stays where it is while it is looked at. Few cells hold a
            // piece of the two families, so the block is asked about last.
            const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
            if (!piece)
                continue;
            // A collection goes only on a collect point, a diamond on any cell that is not frozen.
            // Either must have stopped falling and stand in an unblocked cell.
            const ZElementGroup group = piece->group();
            if ((group != ZElementGroup::COLLECTION && group != ZElementGroup::DIAMOND) ||
                piece->GetCommonValue(CommonIntKey::FALLING) != 0 || cell->IsBlocked())
                continue;
            const ZCoordinate co(x, y);
            if (group == ZElementGroup::COLLECTION && points &&
                std::find(points->begin(), points->end(), co) != points->end()) {
                rsp.Erase(piece);
                if (ZPredefinedAnim* anim = Anim(bundle))
                    rsp.Animate(anim->NormalErase(piece, 0, false, 1));
                erased = true;
            } else if (group == ZElementGroup::DIAMOND && !cell->isFrozen()) {
                rsp.Erase(piece);
                // Besides erasing the diamond, the response blocks its cell for the configured
                // number of segments.
                rsp.BlockCell(co, static_cast<int32_t>(ZEraseConfig::segConfig().DIAMOND_ERASE_MIN_BLOCK_SEG));
                if (ZPredefinedAnim* anim = Anim(bundle))
                    rsp.Animate(anim->NormalErase(piece, 0, false, 1));
                erased = true;
            }
        }
    return erased;
}

// The limit is inclusive: with a maximum of 100, a score of 100 is full and 99 is not. Without
// runtime data the answer is false, which is what lets TriggerEnergyItem use the runtime
// unchecked.
bool ZStableUtil::IsEnergyFull(ZEraseFlow& bundle) {
    const Ref<ZEraseRuntimeData>& runtime = bundle.runtime();
    return runtime && runtime->energyScore() >= GameValue(&Config::GameConfig::Row::M3MaxEnergy);
}

bool ZStableUtil::TriggerEnergyItem(ZEraseFlow& bundle) {
    if (!IsEnergyFull(bundle))
        return false;
    const int32_t count = GameValue(&Config::GameConfig::Row::M3EnergyNum);
    // The energy is spent whether or not a target is found.
    bundle.runtime()->ClearEnergyScore();
    const auto targets =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(bundle.runtimeData(), *bundle.map(), count, &bundle, nullptr, true);
    // False here means nothing was launched, although the energy is already gone;
    // StablizeChainOver then goes on to the shuffle check.
    if (targets.empty())
        return false;
    ZPredefinedAnim* anim = Anim(bundle);
    std::vector<Ref<IEraseAnim>> planes;
    for (const ItemSpadeTarget& target : targets) {
        const ZCoordinate co = target.co;
        // Headless runs have no flight: the spade lands at once.
        float flight = 0;
        if (anim)
            planes.push_back(anim->EnergySpade(bundle, co, flight));
        // Converts seconds to whole segments, rounding down: a flight of 0.5 s with segments of
        // 0.2 s gives 2. It has to follow the EnergySpade call, which is handed flight.
        const auto delay = static_cast<uint32_t>(flight / ZSegmentConfig::SecPerSeg());
        bundle.timeline().InsertMatchSegment(
            bundle, ZPatternHelper::SpadeItemNormalPattern(co, delay), Action(Unowned, [co] {
                // Runs later from the timeline, so the cell is captured by value. Without an event
                // manager the event is dropped.
                if (const Handle<ZEventManager> manager = ZEventManager::Instance())
                    manager->Send(GameEvents::EnergyItemExplore::Create(false, MakeRef<ZCoordinate>(co)));
            }));
        // A jam target gets a second segment with the same delay, so the jam is timed with the
        // spade's landing.
        if (target.tt == ZLvTarget::JAM)
            bundle.timeline().InsertMatchSegment(bundle, ZPatternHelper::CreateJamPattern({co}, co, delay));
    }
    bundle.timeline().InsertAnimSegment(bundle, planes);
    return true;
}

// Energy comes before shuffling, and at most one of them takes effect per call. A finished goal
// rules out both, leaving the energy unspent.
bool ZStableUtil::StablizeChainOver(ZEraseFlow& bundle, bool checkShuffle) {
    const bool finished = bundle.runtime() && bundle.runtime()->goal().IsTargetFinished();
    if (!finished) {
        if (TriggerEnergyItem(bundle))
            return true;
        if (!checkShuffle)
            return false;
    }
    // An unfinished chain gets this far only with checkShuffle set, so in effect this turns away
    // finished goals.
    if (finished || !checkShuffle)
        return false;
    if (!bundle.map()->CheckAndShuffle(false))
        return false;
    bundle.runtime()->AutoShuff();
    ShuffleAniamtion(bundle);
    return true;
}

// Queues one animation segment per shufflable cell, then one for the overall effect, then a block
// on operation.
void ZStableUtil::ShuffleAniamtion(ZEraseFlow& bundle) {
    const ZEraseMap& map = *bundle.map();
    ZPredefinedAnim* anim = Anim(bundle);
    // Headless these segments only keep the timing.
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const Ref<ZEraseCell>& cell = map.GetCell(x, y);
            if (!cell || !cell->canShuffle())
                continue;
            // Pieces of one cell, from the lowest layer up to OBJECT, move within a single
            // segment. Layers without a piece or an animation add nothing.
            std::vector<Ref<IEraseAnim>> moves;
            if (anim)
                for (int layer = 0; layer <= LayerIndex(ZElementLayer::OBJECT); ++layer)
                    if (const Ref<ZEraseElement>& piece = cell->Get(LayerAt(layer), ZCellShape::CENTER))
                        if (const Ref<IEraseAnim> move = anim->Shuffle(piece))
                            moves.push_back(move);
            // Inserted even when empty, so 12 shufflable cells give 12 segments with or without
            // drawing.
            bundle.timeline().InsertAnimSegment(bundle, moves);
        }
    bundle.timeline().InsertAnimSegment(bundle, anim ? std::vector<Ref<IEraseAnim>>{anim->ShuffleFx()}
                                                     : std::vector<Ref<IEraseAnim>>{});
    const ZSegmentConfig& seg = ZEraseConfig::segConfig();
    // The block lasts for the animation plus the wait: settings of 10 and 5 would block for 15
    // segments.
    bundle.timeline().InsertBlockOperationSegment(bundle, seg.Shuff_Animation_Seg + seg.Shuff_Animation_Waite_Seg);
}
