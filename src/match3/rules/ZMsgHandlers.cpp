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
#include "platform/base/Log.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <charconv>
#include <stdexcept>
#include <unordered_map>

namespace {

const ZSegmentConfig& Seg() {
    return ZEraseConfig::segConfig();
}

int32_t Ticks(uint32_t ticks) {
    return static_cast<int32_t>(ticks);
}

void EraseAndBlock(const Ref<ZEraseElement>& e, ZEraseMsgResponse& rsp, uint32_t ticks) {
    rsp.Erase(e);
    rsp.BlockCell(e->coordinate(), Ticks(ticks));
}

// One level lower of the same kind: the names of a kind's levels are consecutive.
void LevelDown(const Ref<ZEraseElement>& e, ZEraseMsgResponse& rsp) {
    rsp.Modify(e, static_cast<ZElementName>(static_cast<int>(e->name()) - 1), 0);
}

bool Below(const ZEraseElement& e, ZElementName level) {
    return static_cast<int>(e.name()) < static_cast<int>(level);
}

void LineHWave(const ZEraseElement& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, bool hasJam, bool ignoreCenter) {
    ZCoordinate left, right;
    rsp.Pattern(ZPatternHelper::EraseH(*flow.map(), e.coordinate(), left, right, hasJam, ignoreCenter, false));
}

void LineVWave(const ZEraseElement& e, ZEraseFlow& flow, ZEraseMsgResponse& rsp, bool hasJam, bool ignoreCenter) {
    ZCoordinate up, down;
    rsp.Pattern(ZPatternHelper::EraseV(*flow.map(), e.coordinate(), up, down, hasJam, ignoreCenter, false));
}

// The cell a flying item lands in: a forced cell serves once, else the picker's choice.
ZCoordinate ForcedOr(ZEraseFlow& flow, const std::function<ZCoordinate()>& pick) {
    if (flow.collectionGen != ZCoordinate::invalid) {
        const ZCoordinate forced = flow.collectionGen;
        flow.collectionGen = ZCoordinate::invalid;
        return forced;
    }
    return pick();
}

int32_t RainbowSet(const ZEraseElement& cake) {
    int32_t set = cake.GetCommonValue(CommonIntKey::COLOR);
    if (set == 0) {
        // The page's initial set; text that is no number gives no colours.
        const std::string& text = cake.param();
        int32_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error != std::errc() || end != text.data() + text.size() || parsed < 0)
            parsed = 0;
        set = parsed;
    }
    // The None bit is always held, so an emptied set never reads the page again.
    return set | static_cast<int32_t>(RainBowColor::None);
}

int32_t RainbowMember(int32_t color) {
    return 1 << color;
}

void RemoveRainbowColour(const Ref<ZEraseElement>& cake, int32_t set, int32_t color, ZEraseMsgResponse& rsp) {
    const int32_t left = set & ~RainbowMember(color);
    cake->SetCommonValue(CommonIntKey::COLOR, left);
    if (left == static_cast<int32_t>(RainBowColor::None))
        rsp.Erase(cake);
    rsp.Target(ZElementName::TOWEL);
}

ZElementName CollectionItemOf(ZElementName generator) {
    switch (generator) {
    case ZElementName::COLLECTION1_GEN1: return ZElementName::COLLECTION1;
    case ZElementName::COLLECTION2_GEN1: return ZElementName::COLLECTION2;
    case ZElementName::COLLECTION3_GEN1: return ZElementName::COLLECTION3;
    default: return ZElementName::NULL_;
    }
}

const std::unordered_map<ZElementGroup, ZMsgAction>& DefaultActions() {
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

ZMsgAction ZMsgUtil::GetDefaultAction(ZElementGroup group) {
    const auto found = DefaultActions().find(group);
    return found == DefaultActions().end() ? nullptr : found->second;
}

ZMsgAction ZMsgUtil::GetSpecialAction(std::string_view action) {
    const auto found = SpecialActions().find(action);
    return found == SpecialActions().end() ? nullptr : found->second;
}

void ZMsgUtil::Empty(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {}

void ZMsgUtil::Normal(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    rsp.AddScore("normal");
    rsp.BlockCell(e->coordinate(), Ticks(Seg().Normal_Element_Erase_Seg));
}

void ZMsgUtil::Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (e->level() < 2)
        rsp.Erase(e);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Spread_Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
}

void ZMsgUtil::Line_H(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().LINE_ERASE_MIN_BLOCK_SEG + Seg().LINE_ERASE_WAIT_SEG);
    LineHWave(*e, flow, rsp, msg.hasJam, false);
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::Line_V(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().LINE_ERASE_MIN_BLOCK_SEG + Seg().LINE_ERASE_WAIT_SEG);
    LineVWave(*e, flow, rsp, msg.hasJam, false);
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::Bomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().BOMB_ERASE_MIN_BLOCK_SEG);
    rsp.Pattern(ZPatternHelper::EraseBomb(*flow.map(), e->coordinate(), msg.hasJam, false));
    rsp.AddScore("eraseBomb");
}

void ZMsgUtil::Color_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
    std::vector<ZCoordinate> targets;
    std::vector<uint32_t> delays, flyTimes;
    uint32_t finish = 0;
    rsp.Pattern(ZPatternHelper::EraseColor(*flow.map(), *e, *e, msg.hasJam, targets, delays, flyTimes, finish));
    rsp.BlockCell(e->coordinate(), Ticks(finish));
    rsp.AddScore("eraseMagic");
}

void ZMsgUtil::Square_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp) {
    const ZEraseMap& map = *flow.map();
    std::vector<ZCoordinate> area;
    const ZEraseMsgList own = ZPatternHelper::EraseSquare(map, *e, area, 2, nullptr);
    const std::vector<ZCoordinate> sources{e->coordinate()};
    const Ref<ZEraseMsg> jam = ZPatternHelper::CreateJamArea(map, e->coordinate(), 0, area, msg.hasJam, &sources);

    ZCoordinateSet avoid;
    if (!own.empty())
        avoid.insert(area.begin(), area.end());
    const auto chosen =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(flow.runtimeData(), map, 1, &flow, &avoid, jam != nullptr);
    const ZCoordinate target = chosen.empty() ? ZCoordinate::invalid : chosen.front().co;
    if (!chosen.empty())
        flow.spadeTarget.insert(flow.spadeTarget.end(), avoid.begin(), avoid.end());
    flow.timeline().InsertNextTickSegment(flow, Action(&flow, [&flow] { flow.spadeTarget.clear(); }));

    rsp.Erase(e);
    rsp.Pattern(own);
    rsp.Pattern(jam);
    rsp.AddScore("eraseSquare");
    if (chosen.empty()) {
        Log::Error("square_erase");
        return;
    }
    const uint32_t flight = Seg().Square_Plane_Seg;
    rsp.Pattern(ZPatternHelper::EraseSquareSquare_SingleCell(map, target, flight));
    if (const Ref<ZEraseElement> landing = map.GetElement(target, ZElementLayer::OBJECT, ZCellShape::CENTER)) {
        for (const ZCoordinate& covered : landing->GetCoordinates())
            rsp.BlockCell(covered, Ticks(flight));
    } else {
        rsp.BlockCell(target, Ticks(flight));
    }
    const Ref<ZEraseCell>& ownCell = map.GetCell(e->coordinate());
    if (msg.hasJam || (ownCell && ownCell->hasJam()))
        rsp.Pattern(ZPatternHelper::CreateEraseMsg(std::string(ZEraseDefine::MSG_CREATE_JAM), {target}, flight, 0));
}

void ZMsgUtil::Balloon(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    rsp.AddScore("normal");
}

void ZMsgUtil::Coin(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    rsp.AddScore("normal");
}

void ZMsgUtil::BreadMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp) {
    rsp.Target(ZElementName::BREAD);
}

void ZMsgUtil::Cirrus(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::CIRRUS_L2))
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Jelly(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::JELLY_L2))
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Tire(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
}

void ZMsgUtil::Hanoi(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::HANOI_L2))
        EraseAndBlock(e, rsp, Seg().Normal_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Stone(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::STONE_L2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Statue(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::STATUE_2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Ice(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::ICE_2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Bulb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::BULB_2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Wood(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::WOOD_2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Diamond(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    EraseAndBlock(e, rsp, Seg().DIAMOND_ERASE_MIN_BLOCK_SEG);
}

void ZMsgUtil::CollectionGen(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp) {
    if (e->level() >= 2) {
        LevelDown(e, rsp);
        return;
    }
    const ZEraseMap& map = *flow.map();
    const std::vector<ZCoordinate> unstable = rsp.GetUnstableCoodinats();
    const ZCoordinate drop =
        ForcedOr(flow, [&] { return ZMapPickeUtil::CollectionGen(map, e->coordinate(), &unstable); });
    const ZElementName item = CollectionItemOf(e->name());
    if (drop == ZCoordinate::invalid) {
        rsp.Modify(e, item, 0);
        return;
    }
    EraseAndBlock(e, rsp, Seg().Collection_Min_Block_Seg);
    // Headless runs have no flight; a view reports its length through the animation factory.
    constexpr uint32_t flight = 0;
    const float delay = static_cast<float>(flight) * ZSegmentConfig::SecPerSeg();
    if (const Ref<ZEraseElement> landing = map.GetElement(drop, ZElementLayer::OBJECT, ZCellShape::CENTER)) {
        rsp.Modify(landing, item, delay);
        rsp.BlockCell(landing->coordinate(), Ticks(flight));
    } else {
        rsp.Gen(drop, item, delay);
    }
}

void ZMsgUtil::Dish(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    const int32_t n = e->GetCommonValue(CommonIntKey::LEVEL);
    if (n < 2) {
        rsp.Erase(e);
        rsp.Target(ZElementName::PLANT);
        return;
    }
    rsp.Target(ZElementName::PLANT);
    e->SetCommonValue(CommonIntKey::LEVEL, n - 1);
}

void ZMsgUtil::EnergyBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (e->energy() != 0) {
        if (e->energy() < 0)
            Log::Error("能量值小于0！出问题了");
        return;
    }
    const ZEraseMap& map = *flow.map();
    const bool hasJam = ZPatternHelper::HasJamsInElements(map, {e});
    if (const Ref<ZEraseElement> cirrus = map.GetElement(e->coordinate(), ZElementLayer::CIRRUS, ZCellShape::CENTER))
        EraseAndBlock(cirrus, rsp, Seg().Normal_Element_Erase_Seg);
    rsp.Erase(e);
    LineHWave(*e, flow, rsp, hasJam, false);
    LineVWave(*e, flow, rsp, hasJam, true);
}

void ZMsgUtil::RainBowCake(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    if (msg.color < 1 || msg.color > ZEraseDefine::COLOR_COUNT)
        return;
    const int32_t set = RainbowSet(*e);
    if ((set & RainbowMember(msg.color)) == 0)
        return;
    RemoveRainbowColour(e, set, msg.color, rsp);
}

void ZMsgUtil::RainBowCakeWithoutColor(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                       ZEraseMsgResponse& rsp) {
    const int32_t set = RainbowSet(*e);
    const std::vector<int>& colours = ZEraseDefine::GetTowelColors();
    for (auto it = colours.rbegin(); it != colours.rend(); ++it) {
        if ((set & RainbowMember(*it)) != 0) {
            RemoveRainbowColour(e, set, *it, rsp);
            return;
        }
    }
}

void ZMsgUtil::GiftBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (!Below(*e, ZElementName::GIFT_BOX2)) {
        LevelDown(e, rsp);
        return;
    }
    ZEraseMap& map = *flow.map();
    const std::vector<ZCoordinate> unstable = rsp.GetUnstableCoodinats();
    const ZCoordinate drop =
        ForcedOr(flow, [&] { return ZMapPickeUtil::GiftBoxDrop(map, e->coordinate(), &unstable); });
    const ZElementName gift = map.creator().GiftBoxDrop();
    if (drop == ZCoordinate::invalid) {
        rsp.Modify(e, gift, 0);
        return;
    }
    const auto row = Config::Table<Config::M3ElementConfig>::FindBy_Id(gift);
    const ZElementLayer layer = row ? row->Layer : ZElementLayer::OBJECT;
    EraseAndBlock(e, rsp, Seg().Collection_Min_Block_Seg);
    constexpr uint32_t flight = 0;
    rsp.BlockCell(drop, Ticks(flight));
    const float delay = static_cast<float>(flight) * ZSegmentConfig::SecPerSeg();
    // The gift has felt the effect that opened its box already.
    const uint32_t group = msg.group_id;
    const ZEraseMsgResponse::ElementAction accept(Unowned, [group](const Ref<ZEraseElement>& placed) {
        if (placed)
            placed->HandleMsgGroup(group);
    });
    if (const Ref<ZEraseElement> there = map.GetElement(drop, layer, ZCellShape::CENTER))
        rsp.Modify(there, gift, delay, {}, accept);
    else
        rsp.Gen(drop, gift, delay, {}, {}, accept);
}

void ZMsgUtil::JamBag(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (!Below(*e, ZElementName::JAM_BAG2)) {
        LevelDown(e, rsp);
        return;
    }
    rsp.Erase(e);
    LineHWave(*e, flow, rsp, true, false);
    LineVWave(*e, flow, rsp, true, true);
}

void ZMsgUtil::Bubble(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.Erase(e);
}

void ZMsgUtil::BubbleMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp) {
    const int32_t n = e->GetCommonValue(CommonIntKey::LEVEL);
    if (n > 1) {
        e->SetCommonValue(CommonIntKey::LEVEL, n - 1);
        return;
    }
    e->SetCommonValue(CommonIntKey::LEVEL, e->level());
    std::optional<std::vector<ZCoordinate>> intro = flow.TakeIntroCells();
    std::vector<ZCoordinate> targets = intro && !intro->empty() ? *intro : ZMapPickeUtil::GenBubble(*flow.map());
    constexpr float flight = 0;
    for (const ZCoordinate& co : targets)
        rsp.Gen(co, ZElementName::BUBBLE, flight,
                ZEraseMsgResponse::CanGenerate(Unowned, [](const ZEraseMap& map, const ZCoordinate& at) {
                    return ZMsgUtil::CanGenerateBubble(map, at);
                }));
}

void ZMsgUtil::JewelryBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (Below(*e, ZElementName::JEWELRY_BOX2))
        EraseAndBlock(e, rsp, Seg().Common_Element_Erase_Seg);
    else
        LevelDown(e, rsp);
}

void ZMsgUtil::Ignore(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {}

void ZMsgUtil::GenBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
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
    rsp.Modify(e, ZElementName::BOMB, 0);
}

void ZMsgUtil::GenJam(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    if (!flow.map()->GetElement(e->coordinate(), ZElementLayer::SAND, ZCellShape::CENTER))
        rsp.Gen(e->coordinate(), ZElementName::JAM, 0);
}

void ZMsgUtil::TurnSpecial(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    const std::vector<int32_t> weights =
        config ? std::vector<int32_t>{config->M3ResStepLineH, config->M3ResStepLineV, config->M3ResStepBomb}
               : std::vector<int32_t>{0, 0, 0};
    const ZElementName to = ZEraseRandom::RandomElementByWeight(
        std::vector<ZElementName>{ZElementName::LINE_H, ZElementName::LINE_V, ZElementName::BOMB}, weights);
    rsp.Modify(e, to, 0);
    rsp.AddScore("bonus_time");
}

void ZMsgUtil::SquareLineH(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.BlockCell(e->coordinate(), Ticks(Seg().LINE_ERASE_MIN_BLOCK_SEG));
    LineHWave(*e, flow, rsp, msg.hasJam, false);
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::SquareLineV(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                           ZEraseMsgResponse& rsp) {
    rsp.BlockCell(e->coordinate(), Ticks(Seg().LINE_ERASE_MIN_BLOCK_SEG));
    LineVWave(*e, flow, rsp, msg.hasJam, false);
    rsp.AddScore("eraseStripe");
}

void ZMsgUtil::SquareBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp) {
    rsp.BlockCell(e->coordinate(), Ticks(Seg().BOMB_ERASE_MIN_BLOCK_SEG));
    rsp.Pattern(ZPatternHelper::EraseBomb(*flow.map(), e->coordinate(), msg.hasJam, false));
    rsp.AddScore("eraseBomb");
}

void ZMsgUtil::MagicTurnLineErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                  ZEraseMsgResponse& rsp) {
    rsp.Modify(e, ZEraseRandom::Range(0, 2) == 0 ? ZElementName::LINE_V : ZElementName::LINE_H, 0);
}

void ZMsgUtil::MagicTurnBombErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                  ZEraseMsgResponse& rsp) {
    rsp.Modify(e, ZElementName::BOMB, 0);
}

void ZMsgUtil::MagicTurnSquareErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                    ZEraseMsgResponse& rsp) {
    rsp.Modify(e, ZElementName::SQUARE_ERASE, 0);
}

void ZMsgUtil::GenByPattern(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZElementName name,
                            ZEraseMsgResponse& rsp, bool genScore) {
    rsp.Erase(e);
    if (e->coordinate() != msg.center)
        return;
    rsp.Gen(e->coordinate(), name, 0);
    rsp.GenSpecial();
    if (genScore)
        GenScore(name, rsp);
}

void ZMsgUtil::GenScore(ZElementName name, ZEraseMsgResponse& rsp) {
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
    return map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER) != nullptr;
}
