// The reactions of the pieces to effect messages, chosen by the piece's family or by a named action of the message
// table. Each fills the response; the flow applies it.
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/base/Log.h"
#include "platform/tween/Tweens.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace {

// Lengths from this configuration are in ticks. A value handed over as a delay in seconds must
// first go through SecPerSeg, as CollectionGen and GiftBox do.
const ZSegmentConfig& Seg() {
    return ZEraseConfig::segConfig();
}

// Stone and the last wood break a moment after the hit.
constexpr float STONE_ERASE_DELAY = 0.2f;
// In seconds, and used for the effect of a wood that drops one level. The last wood goes through
// EraseFx instead.
constexpr float WOOD_FX_TIME = 2;

// The segment table holds unsigned lengths, while BlockCell is given signed ones. Sums of table
// entries pass through here too.
int32_t Ticks(uint32_t ticks) {
    return static_cast<int32_t>(ticks);
}

// The flow's effect factory while it draws; nothing in headless runs.
ZPredefinedAnim* Anim(const ZEraseFlow& flow) {
    // The result is a borrowed pointer, and null covers both a flow without a factory and one
    // whose factory is a bot. Rule changes must therefore stay outside the `if (anim)` blocks, or
    // headless runs would play differently from drawn ones.
    const Ref<ZPredefinedAnim>& anim = flow.prefinedAnim();
    return anim && !anim->isBot() ? anim.get() : nullptr;
}

using ModifyAnim = std::vector<Ref<IEraseAnim>> (ZPredefinedAnim::*)(const Ref<ZEraseElement>&,
                                                                     const Ref<ZEraseElement>&, float);
using GenAnim = std::vector<Ref<IEraseAnim>> (ZPredefinedAnim::*)(const Ref<ZEraseElement>&, float);

// One of the factory's change animations as the change callback of a response; none headless.
ZEraseMsgResponse::ModifyElement ModifyBy(const ZEraseFlow& flow, ModifyAnim method) {
    // The callback runs later, when the response is applied, and calls the factory through a raw
    // pointer. The factory is therefore handed over beside the lambda as the object the callback
    // belongs to; callbacks that depend on no object pass Unowned there.
    ZPredefinedAnim* anim = Anim(flow);
    if (!anim)
        return {};
    return {anim, [anim, method](const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                 float delay) { return (anim->*method)(oldElement, newElement, delay); }};
}

// The counterpart of ModifyBy for a piece that appears: its callback gets the new piece and the
// delay, with no old piece to animate away.
ZEraseMsgResponse::GenElement GenBy(const ZEraseFlow& flow, GenAnim method) {
    ZPredefinedAnim* anim = Anim(flow);
    if (!anim)
        return {};
    return {anim, [anim, method](const Ref<ZEraseElement>& e, float delay) { return (anim->*method)(e, delay); }};
}

// The erase effect of a blocker: its effect and sound after `delay` seconds.
void EraseFx(const Ref<ZEraseElement>& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, const std::string& fx,
             const std::string& sound, float delay) {
    // Adds the visuals alone. The caller still has to ask for rsp.Erase, and the delay here does
    // not postpone that erase.
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->EraseWithFx(e, fx, delay, sound));
}

// The cell is blocked for the given ticks from the same response that removes its piece, so the
// two cannot get out of step.
void EraseAndBlock(const Ref<ZEraseElement>& e, ZEraseMsgResponse& rsp, uint32_t ticks) {
    rsp.Erase(e);
    rsp.BlockCell(e->coordinate(), Ticks(ticks));
}

// One level lower of the same kind: the names of a kind's levels are consecutive.
void LevelDown(const Ref<ZEraseElement>& e, ZEraseMsgResponse& rsp, ZEraseMsgResponse::ModifyElement onModify = {}) {
    // Subtracts one from the enumerator, so STONE_L2 turns into the name right before it. At the
    // lowest level this would reach a name outside the kind, so callers first rule that level out
    // with Below or level(). Inserting an enumerator between two levels would break it.
    rsp.Modify(e, static_cast<ZElementName>(static_cast<int>(e->name()) - 1), 0, std::move(onModify));
}

// Compares enumerator values, which has a meaning only inside one kind. Asked with a kind's second
// level, it is true for a piece on its last level, the one that the next hit removes.
bool Below(const ZEraseElement& e, ZElementName level) {
    return static_cast<int>(e.name()) < static_cast<int>(level);
}

// The line's messages; `first` and `second` get its two ends (left and right, or up and down).
void LineHWave(const ZEraseElement& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, bool hasJam, bool ignoreCenter,
               ZCoordinate& left, ZCoordinate& right) {
    // EraseH writes the two ends of the row into `left` and `right` while it builds the messages,
    // so both hold a result only after this call.
    rsp.Pattern(ZPatternHelper::EraseH(*flow.map(), e.coordinate(), left, right, hasJam, ignoreCenter, false));
}

void LineVWave(const ZEraseElement& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, bool hasJam, bool ignoreCenter,
               ZCoordinate& up, ZCoordinate& down) {
    rsp.Pattern(ZPatternHelper::EraseV(*flow.map(), e.coordinate(), up, down, hasJam, ignoreCenter, false));
}

// A line piece's row or column with its rockets.
void FireLine(const Ref<ZEraseElement>& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, bool horizontal, bool hasJam,
              bool ignoreCenter, int32_t color, bool removeView, const std::string& fx) {
    // The ends start out unset and are filled by the wave functions. The wave is built with or
    // without a view, because it carries the hits on the other cells; the rockets are decoration
    // on top.
    ZCoordinate first, second;
    if (horizontal)
        LineHWave(*e, flow, rsp, hasJam, ignoreCenter, first, second);
    else
        LineVWave(*e, flow, rsp, hasJam, ignoreCenter, first, second);
    // Must come after the wave, since the rockets fly to the ends that it has just found.
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(horizontal ? anim->LineHErase(e, first, second, color, removeView, true, fx)
                               : anim->LineVErase(e, first, second, color, removeView, true, fx));
}

// The cell a flying item lands in: a forced cell serves once, else the picker's choice.
ZCoordinate ForcedOr(ZEraseFlow& flow, const std::function<ZCoordinate()>& pick) {
    // A forced cell wins without being compared with the cells the picker would avoid, and the
    // picker is then not called at all.
    if (flow.collectionGen != ZCoordinate::invalid) {
        const ZCoordinate forced = flow.collectionGen;
        // Cleared before returning, so that the next flying item chooses its own cell again. The
        // value was copied first for this reason.
        flow.collectionGen = ZCoordinate::invalid;
        return forced;
    }
    return pick();
}

int32_t RainbowSet(const ZEraseElement& cake) {
    // Zero means that no set has been stored on this cake yet. After the first removal the stored
    // value holds the None bit, so it differs from zero even when the last colour is gone.
    int32_t set = cake.GetCommonValue(CommonIntKey::COLOR);
    if (set == 0) {
        // The page's initial set; text that is no number gives no colours.
        const std::string& text = cake.param();
        int32_t parsed = 0;
        // The whole text has to be one non-negative decimal number. Empty text fails with an error
        // code, "12x" stops before the end, and "-4" parses but is below zero; all three count as
        // 0, which leaves the None bit alone.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || parsed < 0)
            parsed = 0;
        set = parsed;
    }
    // The None bit is always held, so an emptied set never reads the page again.
    return set | static_cast<int32_t>(RainBowColor::None);
}

int32_t RainbowMember(int32_t color) {
    // One bit per colour number: colour 1 is 2, colour 3 is 8. The caller keeps the number in
    // range, as RainBowCake does, because a negative shift is undefined.
    return 1 << color;
}

void RemoveRainbowColour(const Ref<ZEraseElement>& cake, int32_t set, int32_t color, ZEraseFlow& flow,
                         ZEraseMsgResponse& rsp) {
    // Expects a set from RainbowSet that still contains the colour. With None, 1 and 3 in the set,
    // removing 3 clears the bit of value 8 and leaves None and 1.
    const int32_t left = set & ~RainbowMember(color);
    // Written to the cake at once and not through the response, so a later message reads the
    // reduced set even before this response is applied.
    cake->SetCommonValue(CommonIntKey::COLOR, left);
    // The exact comparison works because RainbowSet always adds the None bit; a set without that
    // bit would not be recognised as used up.
    const bool usedUp = left == static_cast<int32_t>(RainBowColor::None);
    if (usedUp)
        rsp.Erase(cake);
    // Every colour taken counts one towel towards the goal, including the last one, which also
    // erases the cake.
    rsp.Target(ZElementName::TOWEL);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->RainBowErase(cake, color, usedUp));
}

ZElementName CollectionItemOf(ZElementName generator) {
    // Only the lowest level of each generator has an item. CollectionGen steps higher levels down
    // and returns before it asks, so a new generator kind needs its own case here.
    switch (generator) {
    case ZElementName::COLLECTION1_GEN1: return ZElementName::COLLECTION1;
    case ZElementName::COLLECTION2_GEN1: return ZElementName::COLLECTION2;
    case ZElementName::COLLECTION3_GEN1: return ZElementName::COLLECTION3;
    default: return ZElementName::NULL_;
    }
}

const std::unordered_map<ZElementGroup, ZMsgAction>& DefaultActions() {
    // Built on the first call and kept for the rest of the run, so it does not depend on the order
    // in which static objects of other files are set up. A family missing from the table has no
    // default reaction.
    static const std::unordered_map<ZElementGroup, ZMsgAction> _defaultActionMap = {
        {ZElementGroup::EMPTY, &ZMsgUtil::Empty},
        {ZElementGroup::NORMAL, &ZMsgUtil::Normal},
        {ZElementGroup::SAND, &ZMsgUtil::Sand},
        {ZElementGroup::SPREAD_SAND, &ZMsgUtil::Spread_Sand},
        {ZElementGroup::LINE_H, &ZMsgUtil::Line_H},
        {ZElementGroup::LINE_V, &ZMsgUtil::Line_V},
        {ZElementGroup::BOMB, &ZMsgUtil::Bomb},
        {ZElementGroup::COLOR_ERASE, &ZMsgUtil::Color_Erase},
        {ZElementGroup::SQUARE_ERASE, &ZMsgUtil::Square_Erase},
        {ZElementGroup::BALLOON, &ZMsgUtil::Balloon},
        {ZElementGroup::COIN, &ZMsgUtil::Coin},
        {ZElementGroup::BREAD_MACHINE, &ZMsgUtil::BreadMachine},
        {ZElementGroup::CIRRUS, &ZMsgUtil::Cirrus},
        {ZElementGroup::JELLY, &ZMsgUtil::Jelly},
        {ZElementGroup::TIRE, &ZMsgUtil::Tire},
        {ZElementGroup::HANOI, &ZMsgUtil::Hanoi},
        {ZElementGroup::STONE, &ZMsgUtil::Stone},
        {ZElementGroup::STATUE, &ZMsgUtil::Statue},
        {ZElementGroup::ICE, &ZMsgUtil::Ice},
        {ZElementGroup::BULB, &ZMsgUtil::Bulb},
        {ZElementGroup::WOOD, &ZMsgUtil::Wood},
        {ZElementGroup::DIAMOND, &ZMsgUtil::Diamond},
        {ZElementGroup::COLLECTION_GEN, &ZMsgUtil::CollectionGen},
        {ZElementGroup::DISH, &ZMsgUtil::Dish},
        {ZElementGroup::ENERGY_BOMB, &ZMsgUtil::EnergyBomb},
        {ZElementGroup::RAINBOW_CAKE, &ZMsgUtil::RainBowCake},
        {ZElementGroup::GIFT_BOX, &ZMsgUtil::GiftBox},
        {ZElementGroup::JAM_BAG, &ZMsgUtil::JamBag},
        {ZElementGroup::BUBBLE, &ZMsgUtil::Bubble},
        {ZElementGroup::BUBBLE_MACHINE, &ZMsgUtil::BubbleMachine},
        {ZElementGroup::JEWELRY_BOX, &ZMsgUtil::JewelryBox},
    };
    return _defaultActionMap;
}

const std::unordered_map<std::string_view, ZMsgAction>& SpecialActions() {
    // The keys are views of string literals, which live as long as the program. A key built from a
    // temporary string would dangle. The texts must match the names in the message table exactly,
    // including case.
    static const std::unordered_map<std::string_view, ZMsgAction> _specialActionMap = {
        {"ignore", &ZMsgUtil::Ignore},
        {"genBomb", &ZMsgUtil::GenBomb},
        {"genBombWithoutScore", &ZMsgUtil::GenBombWithoutScore},
        {"genLineH", &ZMsgUtil::GenLineH},
        {"genLineV", &ZMsgUtil::GenLineV},
        {"genColorErase", &ZMsgUtil::GenColorErase},
        {"genSquareErase", &ZMsgUtil::GenSquareErase},
        {"genJam", &ZMsgUtil::GenJam},
        {"turnSpecial", &ZMsgUtil::TurnSpecial},
        {"squareLineH", &ZMsgUtil::SquareLineH},
        {"squareLineV", &ZMsgUtil::SquareLineV},
        {"squareBomb", &ZMsgUtil::SquareBomb},
        {"magicTurnLineErase", &ZMsgUtil::MagicTurnLineErase},
        {"magicTurnBombErase", &ZMsgUtil::MagicTurnBombErase},
        {"magicTurnSquareErase", &ZMsgUtil::MagicTurnSquareErase},
        {"rainBowCakeWithoutColor", &ZMsgUtil::RainBowCakeWithoutColor},
    };
    return _specialActionMap;
}

} // namespace

// Gives null for a family without an entry, so the caller has to test the result before calling
// it. EMPTY does have an entry, one that does nothing.
ZMsgAction ZMsgUtil::GetDefaultAction(ZElementGroup group) {
    const auto found = DefaultActions().find(group);
    return found == DefaultActions().end() ? nullptr : found->second;
}

// Null means that the name is unknown, which differs from "ignore": that name is found and yields
// an action that leaves the response as it was.
ZMsgAction ZMsgUtil::GetSpecialAction(std::string_view action) {
    const auto found = SpecialActions().find(action);
    return found == SpecialActions().end() ? nullptr : found->second;
}

void ZMsgUtil::Empty(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {}

// The piece goes in one hit. Its animation is told whether the message belongs to a pattern and
// which combo round is running; neither changes the score or the block.
void ZMsgUtil::Normal(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->NormalErase(e, 0, msg.name != PatternName::NONE, flow.comboEraseRound()));
    rsp.AddScore("normal");
    rsp.BlockCell(e->coordinate(), Ticks(Seg().Normal_Element_Erase_Seg));
}

void ZMsgUtil::Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // Below level 2 this hit takes the last layer. Otherwise the sand stays with one layer less,
    // and in both cases the cell is not blocked and no score is added.
    if (e->level() < 2) {
        rsp.Erase(e);
        if (ZPredefinedAnim* anim = Anim(flow))
            rsp.Animate(anim->SandErase(e));
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::SandLevelDown));
    }
}

void ZMsgUtil::Spread_Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->SpreadSandErase(e));
}

void ZMsgUtil::Line_H(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // The block lasts for two lengths added together, the line's minimum block and its wait.
    // SquareLineH blocks for the first alone.
    EraseAndBlock(e, rsp, Seg().LINE_ERASE_MIN_BLOCK_SEG + Seg().LINE_ERASE_WAIT_SEG);
    // Passes -1 where the energy bomb and the jam bag pass their own colour, and does not ignore
    // the centre. The jam flag of the message travels on with the wave.
    FireLine(e, flow, rsp, true, msg.hasJam, false, -1, true, "fx_dj_daodan_boom");
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::Line_V(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().LINE_ERASE_MIN_BLOCK_SEG + Seg().LINE_ERASE_WAIT_SEG);
    FireLine(e, flow, rsp, false, msg.hasJam, false, -1, true, "fx_dj_daodan_boom");
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::Bomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // The bomb is erased by this response itself, so the blast pattern below does not have to
    // remove it. SquareBomb is the same blast without this erase.
    EraseAndBlock(e, rsp, Seg().BOMB_ERASE_MIN_BLOCK_SEG);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->BomnErase(e));
    rsp.Pattern(ZPatternHelper::EraseBomb(*flow.map(), e->coordinate(), msg.hasJam, false));
    rsp.AddScore("eraseBomb");
}

void ZMsgUtil::Color_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    std::vector<ZCoordinate> targets;
    std::vector<uint32_t> delays, flyTimes;
    uint32_t finish = 0;
    // EraseColor fills the four output values: the cells, a delay and a flight time for them, and
    // the tick at which the whole effect ends. Everything below reads them, so the pattern has to
    // be built first, with or without a view.
    rsp.Pattern(ZPatternHelper::EraseColor(*flow.map(), *e, *e, msg.hasJam, targets, delays, flyTimes, finish));
    // `finish` is 0 until the pattern has been built. The cell stays blocked for the whole effect
    // and not for a fixed length.
    rsp.BlockCell(e->coordinate(), Ticks(finish));
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->MagicErase(e, e, targets, delays, flyTimes, finish));
    rsp.AddScore("eraseMagic");
}

void ZMsgUtil::Square_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp) {
    const ZEraseMap& map = *flow.map();
    std::vector<ZCoordinate> area;
    // `area` is filled here with the cells of the piece's own small blast. It is used twice below,
    // for spreading jam and for keeping the plane away from cells that are hit anyway.
    const ZEraseMsgList own = ZPatternHelper::EraseSquare(map, *e, area, 2, nullptr);
    const std::vector<ZCoordinate> sources{e->coordinate()};
    // Null when there is no jam to spread. That result, and not msg.hasJam, tells the picker
    // whether jam comes with the plane.
    const Ref<ZEraseMsg> jam = ZPatternHelper::CreateJamArea(map, e->coordinate(), 0, area, msg.hasJam, &sources);

    // The blast cells are closed to the plane only if the blast really sends messages; otherwise
    // they remain possible targets.
    ZCoordinateSet avoid;
    if (!own.empty())
        avoid.insert(area.begin(), area.end());
    // Asks for one cell, so the list has one entry or none. The set goes in by pointer, which lets
    // the picker add to it, and the flow goes along as well.
    const auto chosen =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(flow.runtimeData(), map, 1, &flow, &avoid, jam != nullptr);
    const ZCoordinate target = chosen.empty() ? ZCoordinate::invalid : chosen.front().co;
    // Kept in the flow, which the picker also receives, so that the cells taken by this piece are
    // on record for the rest of the tick. Without a target nothing is recorded.
    if (!chosen.empty())
        flow.spadeTarget.insert(flow.spadeTarget.end(), avoid.begin(), avoid.end());
    // Scheduled whether or not a target was found. It empties the whole list at the next tick,
    // including what other pieces added, so the reservations last for one tick only.
    flow.timeline().InsertNextTickSegment(flow, Action(&flow, [&flow] { flow.spadeTarget.clear(); }));

    rsp.Erase(e);
    // `target` may be invalid here. The plane is still animated, and the last call is told whether
    // there is a cell to fly to.
    if (ZPredefinedAnim* anim = Anim(flow)) {
        rsp.Animate(anim->SmallCrossErase(e));
        rsp.Animate(anim->FlyPlane(e, "fx_cross_extra", target, flow));
        rsp.Animate(anim->NoEffectErase(e, target != ZCoordinate::invalid));
    }
    // The piece's own blast and its jam are sent before the check for a target, so they take
    // effect even when the plane has nowhere to go.
    rsp.Pattern(own);
    rsp.Pattern(jam);
    rsp.AddScore("eraseSquare");
    if (chosen.empty()) {
        // Only a board whose every other cell is empty or held by a running effect has no target; the plane then
        // lands nowhere, which is no fault of the rules.
        Log::Warning("square_erase");
        return;
    }
    // The hit, the block and the jam at the target all use this one length, so the cell is held
    // exactly until the plane arrives.
    const uint32_t flight = Seg().Square_Plane_Seg;
    rsp.Pattern(ZPatternHelper::EraseSquareSquare_SingleCell(map, target, flight));
    // The piece at the target may cover several cells. Each of them is blocked, as blocking just
    // the chosen one would leave the rest of the piece free during the flight. An empty cell is
    // blocked by itself.
    if (const Ref<ZEraseElement> landing = map.GetElement(target, ZElementLayer::OBJECT, ZCellShape::CENTER)) {
        for (const ZCoordinate& covered : landing->GetCoordinates())
            rsp.BlockCell(covered, Ticks(flight));
    } else {
        rsp.BlockCell(target, Ticks(flight));
    }
    // The plane carries jam if the message brought it or if the piece stood on jam. A missing cell
    // counts as no jam.
    const Ref<ZEraseCell>& ownCell = map.GetCell(e->coordinate());
    if (msg.hasJam || (ownCell && ownCell->hasJam()))
        rsp.Pattern(ZPatternHelper::CreateEraseMsg(std::string(ZEraseDefine::MSG_CREATE_JAM), {target}, flight, 0));
}

void ZMsgUtil::Balloon(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    EraseFx(e, flow, rsp, "FX_balloon", "m_sandbag", 0);
    rsp.BlockCell(e->coordinate(), Ticks(Seg().Common_Element_Erase_Seg));
    rsp.AddScore("normal");
}

void ZMsgUtil::Coin(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->CoinErase(e, flow.isInBonusMode()));
    rsp.BlockCell(e->coordinate(), Ticks(Seg().Common_Element_Erase_Seg));
    rsp.AddScore("normal");
}

void ZMsgUtil::BreadMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp) {
    // The machine stays on the board: each hit counts one bread, with no erase, block or score.
    rsp.Target(ZElementName::BREAD);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->BreadCollect(e));
}

void ZMsgUtil::Cirrus(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // The last level is erased and its cell blocked; a higher one is replaced by the level below,
    // without a block. Jelly, Hanoi, Stone, Statue, Ice, Bulb and JewelryBox follow the same
    // scheme and differ in block length and effects.
    if (Below(*e, ZElementName::CIRRUS_L2)) {
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
        EraseFx(e, flow, rsp, "FX_CIRRUS1", "m_window", 0);
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyCirrus));
    }
}

void ZMsgUtil::Jelly(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::JELLY_L2)) {
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
        EraseFx(e, flow, rsp, "Fx_ice_A", "m_ice", 0);
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyJelly));
    }
}

void ZMsgUtil::Tire(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    EraseFx(e, flow, rsp, "FX_TIRE", "m_tire", 0);
    rsp.BlockCell(e->coordinate(), Ticks(Seg().Normal_Element_Erase_Seg));
}

void ZMsgUtil::Hanoi(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::HANOI_L2)) {
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
        EraseFx(e, flow, rsp, "FX_HANOI1", "m_hanno", 0);
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyHanoi));
    }
}

void ZMsgUtil::Stone(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::STONE_L2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        // Only the effect waits for STONE_ERASE_DELAY. The erase and the block above are part of
        // the response without a delay.
        EraseFx(e, flow, rsp, "fx_obj_stone1", "m_stone", STONE_ERASE_DELAY);
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyStone));
    }
}

void ZMsgUtil::Statue(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::STATUE_2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        if (ZPredefinedAnim* anim = Anim(flow))
            rsp.Animate(anim->StatueErase(e));
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyStatue));
    }
}

void ZMsgUtil::Ice(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::ICE_2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        EraseFx(e, flow, rsp, "FX_fengmi_A", "m_honey", 0);
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyIce));
    }
}

void ZMsgUtil::Bulb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::BULB_2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        if (ZPredefinedAnim* anim = Anim(flow))
            rsp.Animate(anim->NormalErase(e, 0, false, 1));
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::ModifyBulb));
    }
}

void ZMsgUtil::Wood(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::WOOD_2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        EraseFx(e, flow, rsp, "fx_wood_1", "m_wood", STONE_ERASE_DELAY);
        return;
    }
    // The effect of the level it had.
    const std::string fx = "fx_wood_" + std::to_string(e->level());
    // Passes no change callback, unlike the other layered blockers, so the splinter effect has to
    // be added separately below.
    LevelDown(e, rsp);
    if (ZPredefinedAnim* anim = Anim(flow)) {
        // The sequence runs after this method has returned, when the piece may be gone or changed.
        // The cell and the effect name are therefore copied into the callback instead of being
        // read from the piece.
        const ZCoordinate co = e->coordinate();
        // Only the effect: the change itself is the flow's plain one.
        SequenceHandle sequence = Tweens::NewSequence();
        sequence.AppendCallback({anim, [anim, fx, co] {
                                     anim->PlayAudio("m_wood");
                                     anim->FxWithDuration(fx, co, WOOD_FX_TIME, 0);
                                 }});
        rsp.Animate(MakeRef<ZTweenAnim>(TweenHandle(sequence)));
    }
}

void ZMsgUtil::Diamond(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->NormalErase(e, 0, false, 1));
    rsp.BlockCell(e->coordinate(), Ticks(Seg().DIAMOND_ERASE_MIN_BLOCK_SEG));
}

void ZMsgUtil::CollectionGen(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp) {
    if (e->level() >= 2) {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::CollectionGenModify));
        return;
    }
    const ZEraseMap& map = *flow.map();
    // The cells that this response reports as unstable, gathered before the pick so that the item
    // does not land on them. The lambda may refer to the local list because ForcedOr calls it
    // before returning.
    const std::vector<ZCoordinate> unstable = rsp.GetUnstableCoodinats();
    const ZCoordinate drop =
        ForcedOr(flow, [&] { return ZMapPickeUtil::CollectionGen(map, e->coordinate(), &unstable); });
    const ZElementName item = CollectionItemOf(e->name());
    // With nowhere to land, the generator itself turns into the item, so the item is not lost.
    // This path neither erases nor blocks.
    if (drop == ZCoordinate::invalid) {
        rsp.Modify(e, item, 0, ModifyBy(flow, &ZPredefinedAnim::CollectionGenModify));
        return;
    }
    EraseAndBlock(e, rsp, Seg().Collection_Min_Block_Seg);
    // Headless runs have no flight; a view reports its length.
    uint32_t flight = 0;
    // The factory writes the flight length into `flight`, so the delay must be worked out after
    // this. Without a view it stays 0 and the item arrives at once.
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->CollectionGen(e, drop, item, flight));
    const float delay = static_cast<float>(flight) * ZSegmentConfig::SecPerSeg();
    // A piece already in the cell is changed into the item when the flight ends, and is blocked
    // until then at its own coordinate, which for a large piece need not be `drop`. In a cell
    // without a piece the item is generated.
    if (const Ref<ZEraseElement> landing = map.GetElement(drop, ZElementLayer::OBJECT, ZCellShape::CENTER)) {
        rsp.Modify(landing, item, delay);
        rsp.BlockCell(landing->coordinate(), Ticks(flight));
    } else {
        rsp.Gen(drop, item, delay);
    }
}

void ZMsgUtil::Dish(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // The remaining hits are a counter on the piece, not a level in its name. Starting at 3, the
    // hits leave 2, then 1, and the third erases the dish. Each of the three counts one plant.
    const int32_t n = e->GetCommonValue(CommonIntKey::LEVEL);
    ZPredefinedAnim* anim = Anim(flow);
    if (n < 2) {
        rsp.Erase(e);
        rsp.Target(ZElementName::PLANT);
        if (anim)
            rsp.Animate(anim->DishErase(e, 0));
        return;
    }
    rsp.Target(ZElementName::PLANT);
    if (anim)
        rsp.Animate(anim->DishErase(e, 0));
    // Changed directly on the piece and last, so the animation above is requested while the piece
    // still shows the count before this hit.
    e->SetCommonValue(CommonIntKey::LEVEL, n - 1);
}

void ZMsgUtil::EnergyBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    ZPredefinedAnim* anim = Anim(flow);
    // A bomb that still needs energy only shows the charging. The amount is not changed here; the
    // explosion below needs it to be exactly 0.
    if (e->energy() != 0) {
        if (e->energy() < 0)
            Log::Error("能量值小于0！出问题了");
        else if (anim)
            rsp.Animate(anim->IncreaseEnergy(e, 0));
        return;
    }
    const ZEraseMap& map = *flow.map();
    // Looks for jam under the bomb itself and does not use msg.hasJam, so the lines spread jam
    // according to where the bomb stands.
    const bool hasJam = ZPatternHelper::HasJamsInElements(map, {e});
    // A cirrus over the bomb goes with it in one step, whatever its level, whereas a normal hit
    // would take one level.
    if (const Ref<ZEraseElement> cirrus = map.GetElement(e->coordinate(), ZElementLayer::CIRRUS, ZCellShape::CENTER)) {
        EraseAndBlock(cirrus, rsp, Seg().Normal_Element_Erase_Seg);
        EraseFx(cirrus, flow, rsp, "FX_CIRRUS1", "m_window", 0);
    }
    rsp.Erase(e);
    if (anim) {
        rsp.Animate(anim->IncreaseEnergy(e, 0));
        rsp.Animate(anim->NormalErase(e, 0, false, 1));
    }
    // Row and column cross in the bomb's cell. The row includes that cell and the column ignores
    // it, so it is not hit twice.
    FireLine(e, flow, rsp, true, hasJam, false, e->color(), true, "fx_dj_daodan_b");
    FireLine(e, flow, rsp, false, hasJam, true, e->color(), true, "fx_dj_daodan_b");
}

void ZMsgUtil::RainBowCake(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    // Messages without a usable colour stop here, which also keeps the bit shift in RainbowMember
    // within range.
    if (msg.color < 1 || msg.color > ZEraseDefine::COLOR_COUNT)
        return;
    const int32_t set = RainbowSet(*e);
    // A colour the cake no longer needs leaves it untouched: nothing is counted towards the goal
    // and nothing is animated.
    if ((set & RainbowMember(msg.color)) == 0)
        return;
    RemoveRainbowColour(e, set, msg.color, flow, rsp);
}

void ZMsgUtil::RainBowCakeWithoutColor(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                       ZEraseMsgResponse& rsp) {
    const int32_t set = RainbowSet(*e);
    // For effects that have no colour of their own. Walks the colour list from its end and takes
    // the first one still on the cake, so one message removes one colour. If the list ends with 4,
    // 5 and the cake holds 4 but not 5, then 4 goes.
    const std::vector<int>& colours = ZEraseDefine::GetTowelColors();
    for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
        if ((set & RainbowMember(*it)) != 0) {
            RemoveRainbowColour(e, set, *it, flow, rsp);
            return;
        }
    }
}

void ZMsgUtil::GiftBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (!Below(*e, ZElementName::GIFT_BOX2)) {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::GiftBoxModify));
        return;
    }
    ZEraseMap& map = *flow.map();
    const std::vector<ZCoordinate> unstable = rsp.GetUnstableCoodinats();
    const ZCoordinate drop =
        ForcedOr(flow, [&] { return ZMapPickeUtil::GiftBoxDrop(map, e->coordinate(), &unstable); });
    // The gift is chosen before the check for a landing cell because both outcomes need it:
    // without a cell, the box itself becomes the gift.
    const ZElementName gift = map.creator().GiftBoxDrop();
    if (drop == ZCoordinate::invalid) {
        rsp.Modify(e, gift, 0, ModifyBy(flow, &ZPredefinedAnim::GiftBoxModify));
        return;
    }
    // The gift's table row decides its layer, which matters below when looking for something to
    // replace. A gift without a row is treated as a piece of the object layer.
    const auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(gift);
    const ZElementLayer layer = row ? row->Layer : ZElementLayer::OBJECT;
    EraseAndBlock(e, rsp, Seg().Collection_Min_Block_Seg);
    uint32_t flight = 0;
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->GiftBox(e, drop, gift, flight));
    // Blocked for the flight whether or not something lies there, while CollectionGen blocks only
    // a cell with a piece.
    rsp.BlockCell(drop, Ticks(flight));
    const float delay = static_cast<float>(flight) * ZSegmentConfig::SecPerSeg();
    // The gift has felt the effect that opened its box already.
    const uint32_t group = msg.group_id;
    // Runs once the gift is on the board, after this method has ended, so it holds a copy of the
    // group number and not the message. Without this mark the same effect could hit the gift it
    // has just released.
    const ZEraseMsgResponse::ElementAction accept(Unowned, [group](const Ref<ZEraseElement>& placed) {
        if (placed)
            placed->HandleMsgGroup(group);
    });
    // Asks on the gift's own layer. Something on another layer of that cell is not replaced, and
    // the gift is generated beside it.
    if (const Ref<ZEraseElement> there = map.GetElement(drop, layer, ZCellShape::CENTER))
        rsp.Modify(there, gift, delay, {}, accept);
    else
        rsp.Gen(drop, gift, delay, {}, {}, accept);
}

void ZMsgUtil::JamBag(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (!Below(*e, ZElementName::JAM_BAG2)) {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::JamBagModify));
        return;
    }
    rsp.Erase(e);
    EraseFx(e, flow, rsp, "FX_jam_bag1", "m_gift_box", 0);
    // Both lines spread jam regardless of the message, as the bag brings its own. As with the
    // energy bomb, the column skips the shared cell; here the lines are told not to remove the
    // piece's view.
    FireLine(e, flow, rsp, true, true, false, e->color(), false, "fx_dj_daodan_b");
    FireLine(e, flow, rsp, false, true, true, e->color(), false, "fx_dj_daodan_b");
}

void ZMsgUtil::Bubble(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->BubbleErase(e));
}

void ZMsgUtil::BubbleMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp) {
    const int32_t n = e->GetCommonValue(CommonIntKey::LEVEL);
    ZPredefinedAnim* anim = Anim(flow);
    float flight = 0;
    // Counts down one hit and stops. The animation gets no list of pieces, because nothing is
    // thrown yet.
    if (n > 1) {
        e->SetCommonValue(CommonIntKey::LEVEL, n - 1);
        if (anim)
            rsp.Animate(anim->BubbleMachineErase(e, *flow.map(), nullptr, flight));
        return;
    }
    // Refilled before the targets are known, so the machine starts over even if it finds no cell
    // for a bubble. With a level of 3 the counter runs 3, 2, 1, and it throws on every third hit.
    e->SetCommonValue(CommonIntKey::LEVEL, e->level());
    // Cells prepared for an intro take the place of the picker's choice. They are taken only when
    // the machine throws, and an empty list counts as none.
    std::optional<std::vector<ZCoordinate>> intro = flow.TakeIntroCells();
    std::vector<ZCoordinate> targets = intro && !intro->empty() ? *intro : ZMapPickeUtil::GenBubble(*flow.map());
    if (targets.empty())
        return;
    if (anim) {
        // A cell may hold no piece by now; the factory skips it.
        std::vector<Ref<ZEraseElement>> pieces;
        // Keeps one entry per target, with null where there is no piece, so the two lists stay in
        // step.
        for (const ZCoordinate& co : targets)
            pieces.push_back(flow.map()->GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER));
        // Writes the flight time, here already in seconds, so it is used below without conversion.
        // This call has to come before the bubbles are generated, or they would appear without the
        // delay.
        rsp.Animate(anim->BubbleMachineErase(e, *flow.map(), &pieces, flight));
    }
    for (const ZCoordinate& co : targets)
        rsp.Gen(co, ZElementName::BUBBLE, flight,
                ZEraseMsgResponse::CanGenerate(Unowned, [](const ZEraseMap& map, const ZCoordinate& at) {
                    // Asked again with the board as it is at that moment, since a piece can leave
                    // its cell while the bubble is in the air.
                    return ZMsgUtil::CanGenerateBubble(map, at);
                }));
}

void ZMsgUtil::JewelryBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::JEWELRY_BOX2)) {
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
        if (ZPredefinedAnim* anim = Anim(flow))
            rsp.Animate(anim->NormalErase(e, 0, false, 1));
    } else {
        LevelDown(e, rsp, ModifyBy(flow, &ZPredefinedAnim::JewelryBoxModify));
    }
}

// Registered under a name so that a message can switch off a piece's reaction on purpose; the
// lookup then gives an action instead of null.
void ZMsgUtil::Ignore(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {}

void ZMsgUtil::GenBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // The Gen actions differ in the special they name. GenByPattern decides which of the matched
    // pieces produces it.
    GenByPattern(e, msg, flow, ZElementName::BOMB, rsp, true);
}

void ZMsgUtil::GenLineH(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    GenByPattern(e, msg, flow, ZElementName::LINE_H, rsp, true);
}

void ZMsgUtil::GenLineV(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    GenByPattern(e, msg, flow, ZElementName::LINE_V, rsp, true);
}

void ZMsgUtil::GenColorErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp) {
    GenByPattern(e, msg, flow, ZElementName::COLOR_ERASE, rsp, true);
}

void ZMsgUtil::GenSquareErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                              ZEraseMsgResponse& rsp) {
    GenByPattern(e, msg, flow, ZElementName::SQUARE_ERASE, rsp, true);
}

void ZMsgUtil::GenBombWithoutScore(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                   ZEraseMsgResponse& rsp) {
    // Changes the piece in place without looking at msg.center, so any piece that receives this
    // message becomes a bomb, whereas GenBomb makes one for the whole match.
    rsp.Modify(e, ZElementName::BOMB, 0, ModifyBy(flow, &ZPredefinedAnim::ModifyBooster));
}

void ZMsgUtil::GenJam(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // Sand in the cell keeps jam out. The message then passes without any effect.
    if (!flow.map()->GetElement(e->coordinate(), ZElementLayer::SAND, ZCellShape::CENTER))
        rsp.Gen(e->coordinate(), ZElementName::JAM, 0, {}, GenBy(flow, &ZPredefinedAnim::GenJam));
}

void ZMsgUtil::TurnSpecial(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    // The weights stand in the same order as the names below: row, column, bomb. The two lists
    // must be changed together.
    const std::vector<int32_t> weights =
        config ? std::vector<int32_t>{config->M3ResStepLineH, config->M3ResStepLineV, config->M3ResStepBomb}
               : std::vector<int32_t>{0, 0, 0};
    const ZElementName to = ZEraseRandom::RandomElementByWeight(
        std::vector<ZElementName>{ZElementName::LINE_H, ZElementName::LINE_V, ZElementName::BOMB}, weights);
    rsp.Modify(e, to, 0, ModifyBy(flow, &ZPredefinedAnim::BonusModeTurnSpecial));
    rsp.AddScore("bonus_time");
}

void ZMsgUtil::SquareLineH(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    // Like Line_H, but the piece is not erased by this response, and its cell is blocked for the
    // shorter time without the wait.
    rsp.BlockCell(e->coordinate(), Ticks(Seg().LINE_ERASE_MIN_BLOCK_SEG));
    FireLine(e, flow, rsp, true, msg.hasJam, false, -1, true, "fx_dj_daodan_boom");
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::SquareLineV(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.BlockCell(e->coordinate(), Ticks(Seg().LINE_ERASE_MIN_BLOCK_SEG));
    FireLine(e, flow, rsp, false, msg.hasJam, false, -1, true, "fx_dj_daodan_boom");
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::SquareBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    // Blocks the cell as Bomb does, but leaves the erase of the piece out of this response; blast
    // and score are the same.
    rsp.BlockCell(e->coordinate(), Ticks(Seg().BOMB_ERASE_MIN_BLOCK_SEG));
    if (ZPredefinedAnim* anim = Anim(flow))
        rsp.Animate(anim->BomnErase(e));
    rsp.Pattern(ZPatternHelper::EraseBomb(*flow.map(), e->coordinate(), msg.hasJam, false));
    rsp.AddScore("eraseBomb");
}

void ZMsgUtil::MagicTurnLineErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                  ZEraseMsgResponse& rsp) {
    // A draw of 0 makes a column piece, any other draw a row piece.
    rsp.Modify(e, ZEraseRandom::Range(0, 2) == 0 ? ZElementName::LINE_V : ZElementName::LINE_H, 0,
               ModifyBy(flow, &ZPredefinedAnim::MagicTurnElement));
}

void ZMsgUtil::MagicTurnBombErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                  ZEraseMsgResponse& rsp) {
    rsp.Modify(e, ZElementName::BOMB, 0, ModifyBy(flow, &ZPredefinedAnim::MagicTurnElement));
}

void ZMsgUtil::MagicTurnSquareErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                    ZEraseMsgResponse& rsp) {
    rsp.Modify(e, ZElementName::SQUARE_ERASE, 0, ModifyBy(flow, &ZPredefinedAnim::MagicTurnElement));
}

void ZMsgUtil::GenByPattern(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZElementName name,
                            ZEraseMsgResponse& rsp, bool genScore) {
    // Every piece of the match gets the message and is erased, including the one in the centre,
    // whose cell is then filled again by the Gen below. The erase must therefore be asked for
    // first.
    rsp.Erase(e);
    ZPredefinedAnim* anim = Anim(flow);
    // Pieces away from the centre merely move into it. In a match of four, three return here and
    // one goes on, so the special and its score come once per match, provided the centre is the
    // cell of a matched piece.
    if (e->coordinate() != msg.center) {
        if (anim)
            rsp.Animate(anim->CombieToSpecial(e, msg.center));
        return;
    }
    if (anim)
        rsp.Animate(anim->CombieErase(e));
    rsp.Gen(e->coordinate(), name, 0, {}, GenBy(flow, &ZPredefinedAnim::CombieTurn));
    rsp.GenSpecial();
    if (genScore)
        GenScore(name, rsp);
}

void ZMsgUtil::GenScore(ZElementName name, ZEraseMsgResponse& rsp) {
    // Rows and columns share one score. A name that is not a special throws, so a new special
    // passed to GenByPattern with a score needs a case here.
    switch (name) {
    case ZElementName::LINE_H:
    case ZElementName::LINE_V: rsp.AddScore("genStripe"); return;
    case ZElementName::BOMB: rsp.AddScore("genBomb"); return;
    case ZElementName::COLOR_ERASE: rsp.AddScore("genMagic"); return;
    case ZElementName::SQUARE_ERASE: rsp.AddScore("genSquare"); return;
    default: throw std::invalid_argument(ZEnumText::NameOf(name));
    }
}

bool ZMsgUtil::CanGenerateBubble(const ZEraseMap& map, const ZCoordinate& co) {
    // A bubble needs a piece of the object layer to settle on; an empty cell refuses it.
    // BubbleMachine hands this over as the condition for each bubble.
    return map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER) != nullptr;
}
