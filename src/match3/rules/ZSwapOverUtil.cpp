/*
 * Turns a swap of two pieces into the contents of a ZEraseMsgResponse. DoSwap takes the action's
 * name from the swap table, by way of a cache that keeps what each row answered, finds the handler
 * of that name and lets it fill rsp. A handler settles whether the swap stands, then adds erases,
 * patterns and, where the combination calls for them, blocked cells and a score. Pattern helpers
 * also fill lists of cells and times that later steps read, so the order of calls inside a handler
 * matters. Animations are added only where Anim yields a factory; the rest is added either way.
 */
#include "match3/rules/ZSwapOverUtil.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"

#include <unordered_map>

namespace {

const ZSegmentConfig& Seg() {
    return ZEraseConfig::segConfig();
}

// The keys must match the swap table's texts exactly, and they can differ from the function's
// name: "SquareColor" runs SquareColor_Simulation. The views point at string literals, so they
// stay valid for the whole run. SquareCombo has no entry because its extra parameter does not fit
// ZSwapAction; the square handlers call it instead.
const std::unordered_map<std::string_view, ZSwapOverUtil::ZSwapAction>& Actions() {
    static const std::unordered_map<std::string_view, ZSwapOverUtil::ZSwapAction> _actionMap = {
        {"Default", &ZSwapOverUtil::Default},
        {"LineH", &ZSwapOverUtil::LineH},
        {"LineV", &ZSwapOverUtil::LineV},
        {"Bomb", &ZSwapOverUtil::Bomb},
        {"EraseColor", &ZSwapOverUtil::EraseColor},
        {"LineCross", &ZSwapOverUtil::LineCross},
        {"LineBomb", &ZSwapOverUtil::LineBomb},
        {"LineColor", &ZSwapOverUtil::LineColor},
        {"SuperBomb", &ZSwapOverUtil::SuperBomb},
        {"BombColor", &ZSwapOverUtil::BombColor},
        {"FullScreen", &ZSwapOverUtil::FullScreen},
        {"SquareBase", &ZSwapOverUtil::SquareBase},
        {"SquareLineH", &ZSwapOverUtil::SquareLineH},
        {"SquareLineV", &ZSwapOverUtil::SquareLineV},
        {"SquareBomb", &ZSwapOverUtil::SquareBomb},
        {"SquareColor", &ZSwapOverUtil::SquareColor_Simulation},
        {"SuperSquare", &ZSwapOverUtil::SuperSquare},
    };
    return _actionMap;
}

// The flow's effect factory while it draws; nothing in headless runs.
ZPredefinedAnim* Anim(const ZEraseFlow& bundle) {
    // A bot's factory counts as none, so callers need a single null test to cover both a flow
    // without a factory and a simulated one.
    const Ref<ZPredefinedAnim>& anim = bundle.prefinedAnim();
    return anim && !anim->isBot() ? anim.get() : nullptr;
}

// Gives one answer for the pair, so it does not matter which of the two pieces it comes from.
bool Jam(ZEraseFlow& bundle, const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to) {
    return ZPatternHelper::HasJamsInElements(*bundle.map(), {from, to});
}

// Tests only from and otherwise answers to unchecked, so one of the two must belong to the group;
// when both do, from wins. The result is a reference to one of the arguments and lives no longer
// than they do.
const Ref<ZEraseElement>& OfGroup(ZElementGroup group, const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to) {
    return from->group() == group ? from : to;
}

// The special fires at once, as if the swap had reached it.
void FireSpecial(ZElementGroup group, ZMsgAction handler, const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                 const ZSwapOverUtil::Patterns& patterns, ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    // Patterns is not tested here, so unlike Default the swap stands even when it makes no match.
    rsp.SwapReversible();
    rsp.Pattern(patterns);
    // The handler expects a message to answer, so one is built for the swap. For a plain from and
    // a LINE_H to, OfGroup passes to as the piece that fires, whichever of them the player moved.
    const Ref<ZEraseMsg> swap = ZPatternHelper::SwapPattern(*bundle.map(), *from, *to);
    handler(OfGroup(group, from, to), *swap, bundle, rsp);
}

// A colour special turns every piece of its partner's colour into a special of the partner's kind.
void MagicTurn(const std::string& turnMsg, bool irreversible, std::string_view score, const Ref<ZEraseElement>& from,
               const Ref<ZEraseElement>& to, const ZSwapOverUtil::Patterns& patterns, ZEraseFlow& bundle,
               ZEraseMsgResponse& rsp) {
    const bool jam = Jam(bundle, from, to);
    // LineColor passes false and gets a reversible swap; BombColor and SquareColor_Simulation pass
    // true.
    if (irreversible)
        rsp.SwapIrreversible();
    else
        rsp.SwapReversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    const Ref<ZEraseElement>& magic = OfGroup(ZElementGroup::COLOR_ERASE, from, to);
    // Comparing with from is enough to find the partner, as magic is one of the two: if magic is
    // from, other is to, and the reverse.
    const Ref<ZEraseElement>& other = magic == from ? to : from;
    rsp.Erase(magic);
    rsp.Erase(other);
    ZPredefinedAnim* anim = Anim(bundle);
    if (anim)
        rsp.Animate(anim->NormalErase(other, 0, false, 1));
    // These start empty and are filled by MagicTurnSpecial below. The ray animation reads them, so
    // it has to come after that call.
    std::vector<ZCoordinate> targets;
    std::vector<uint32_t> delays, flyTimes;
    uint32_t rayFinish = 0, triggerFinish = 0;
    rsp.Pattern(ZPatternHelper::MagicTurnSpecial(turnMsg, *bundle.map(), *from, *other, jam, targets, delays, flyTimes,
                                                 rayFinish, triggerFinish));
    if (anim)
        rsp.Animate(anim->MagicErase(from, magic, targets, delays, flyTimes, rayFinish));
    // Both cells stay blocked until triggerFinish, the later stage of the effect, rather than
    // rayFinish, which goes to the animation.
    rsp.BlockCell(magic->coordinate(), static_cast<int32_t>(triggerFinish));
    rsp.BlockCell(other->coordinate(), static_cast<int32_t>(triggerFinish));
    rsp.AddScore(score);
}

// Keeps the order of the targets and any duplicates; only the coordinate of each is carried over.
std::vector<ZCoordinate> CellsOf(const std::vector<ItemSpadeTarget>& targets) {
    std::vector<ZCoordinate> cells;
    for (const ItemSpadeTarget& t : targets)
        cells.push_back(t.co);
    return cells;
}

// Hashes texts and views of them alike, so that a look-up by a family's name makes no string.
struct TextHash {
    using is_transparent = void;
    // The standard gives a string and a view of the same text equal hashes, which this relies on.
    // The find by view also needs the transparent std::equal_to<> in the map's type; with just one
    // of the two transparent, it would not compile.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// What the rows of the swap table answered, by row and partner family. A row answers from a snapshot of its columns,
// so an answer stays right for as long as the same row is in service; a row that replaces it is asked afresh. The rows
// are kept, so that no other row can take the address of one that was let go. The bot and the look for a possible
// move ask for every pair of neighbours after each move.
struct SwapActionCache {
    using Row = Config::M3SwapConfig::Row;
    struct RowAnswers {
        // Owning the row keeps its address taken, which is what makes the raw pointer a sound key
        // in byRow.
        Ref<Row> row;
        // Partner family to action name, with the default already put in where the row has no
        // text.
        std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> byPartner;
    };
    std::unordered_map<const Row*, RowAnswers> byRow;
};

// The row's action for the partner's family; the default without a row or a text.
const std::string& CachedActionName(const Ref<Config::M3SwapConfig::Row>& row, std::string_view partner) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string fallback(ZSwapOverUtil::DEFAULT_ACTION);
    if (!row)
        return fallback;
    // The first question about a row creates its entry here, still without the row itself.
    // References to elements of an unordered_map survive rehashing, so answers stays valid as the
    // map grows.
    SwapActionCache::RowAnswers& answers = Service<SwapActionCache>().byRow[row.get()];
    // Has to happen on the first visit: without the reference held here, a freed row's address
    // could be reused and the new row would get the old one's answers.
    if (!answers.row)
        answers.row = row;
    if (const auto found = answers.byPartner.find(partner); found != answers.byPartner.end())
        return found->second;
    // The partner's family is the name of the column to read.
    const std::optional<std::string> action = row->GetStringByName(partner);
    // A missing or empty text is stored as "Default" as well, so the row is not asked again for
    // that partner. The reference returned points into the map and holds because entries are never
    // erased here.
    return answers.byPartner.emplace(std::string(partner), action && !action->empty() ? *action : fallback)
        .first->second;
}

} // namespace

// The first family picks the row and the second the column, so the order of the arguments matters:
// the pair the other way round is read from another cell of the table.
std::string ZSwapOverUtil::GetActionName(const std::string& f, const std::string& t) {
    return std::string(CachedActionName(Config::Table<Config::M3SwapConfig>::FindBy_Id(f), t));
}

ZSwapOverUtil::ZSwapAction ZSwapOverUtil::FindAction(std::string_view name) {
    const auto found = Actions().find(name);
    return found == Actions().end() ? nullptr : found->second;
}

ZEraseMsgResponse& ZSwapOverUtil::DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                                         const Patterns& patterns, ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    const std::string name = GetActionName(from->GetGroupString(), to->GetGroupString());
    const ZSwapAction action = FindAction(name);
    // Reached when the table names an action that Actions lacks, not when the row or text is
    // missing, as that gives "Default". The response then goes back as it came, with neither a
    // swap nor a swap back marked.
    if (!action) {
        Log::Error("No swap action: " + name);
        return rsp;
    }
    action(from, to, patterns, bundle, rsp);
    return rsp;
}

void ZSwapOverUtil::Default(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                            ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    // No match means the pieces go back, and nothing else is added to the response.
    if (patterns.empty()) {
        rsp.SwapBack();
        return;
    }
    rsp.SwapReversible();
    rsp.Pattern(patterns);
}

void ZSwapOverUtil::LineH(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    FireSpecial(ZElementGroup::LINE_H, &ZMsgUtil::Line_H, from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::LineV(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    FireSpecial(ZElementGroup::LINE_V, &ZMsgUtil::Line_V, from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::Bomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                         ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    FireSpecial(ZElementGroup::BOMB, &ZMsgUtil::Bomb, from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::SquareBase(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                               ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    FireSpecial(ZElementGroup::SQUARE_ERASE, &ZMsgUtil::Square_Erase, from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::EraseColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                               ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    rsp.SwapReversible();
    rsp.Pattern(patterns);
    // If both pieces are of this family, from is the centre, though the table can send such a pair
    // to another action.
    const Ref<ZEraseElement>& centre = OfGroup(ZElementGroup::COLOR_ERASE, from, to);
    const Ref<ZEraseElement>& other = centre == from ? to : from;
    rsp.Erase(centre);
    // Out-values of ZPatternHelper::EraseColor, needed by the block and the animation that follow.
    std::vector<ZCoordinate> targets;
    std::vector<uint32_t> delays, flyTimes;
    uint32_t rayFinish = 0;
    rsp.Pattern(ZPatternHelper::EraseColor(*bundle.map(), *centre, *other, Jam(bundle, from, to), targets, delays,
                                           flyTimes, rayFinish));
    // Only the special's own cell is blocked, until the last ray is done; MagicTurn blocks the
    // partner's cell too.
    rsp.BlockCell(centre->coordinate(), static_cast<int32_t>(rayFinish));
    if (ZPredefinedAnim* anim = Anim(bundle))
        rsp.Animate(anim->MagicErase(centre, centre, targets, delays, flyTimes, rayFinish));
    rsp.AddScore("eraseMagic");
}

void ZSwapOverUtil::LineCross(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                              ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    const bool jam = Jam(bundle, from, to);
    rsp.SwapIrreversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    rsp.Erase(to);
    rsp.Erase(from);
    // The ends of the row and the column, set by EraseH and EraseV and then read by the animation,
    // so both patterns are made first.
    ZCoordinate left, right, up, down;
    // Both lines run through from's cell, where the player's move ended, not through to's.
    rsp.Pattern(ZPatternHelper::EraseH(*bundle.map(), from->coordinate(), left, right, jam, false, false));
    rsp.Pattern(ZPatternHelper::EraseV(*bundle.map(), from->coordinate(), up, down, jam, true, false));
    if (ZPredefinedAnim* anim = Anim(bundle))
        rsp.Animate(anim->LineCross(from, to, left, right, up, down));
    rsp.AddScore("stripeStripe");
}

void ZSwapOverUtil::LineBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                             ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    rsp.SwapIrreversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    rsp.Erase(to);
    rsp.Erase(from);
    // EraseThreeLine fills the band, and the animation works out its edges from it, so the pattern
    // has to be made before the animation.
    std::vector<ZCoordinate> band;
    rsp.Pattern(ZPatternHelper::EraseThreeLine(*bundle.map(), from->coordinate(), band));
    rsp.Pattern(ZPatternHelper::CreateJamThreeLine(*bundle.map(), from->coordinate()));
    if (ZPredefinedAnim* anim = Anim(bundle))
        rsp.Animate(
            anim->ThreeLineErase(from, to, ZMapPickeUtil::GetThreeLineEdges(*bundle.map(), band, from->coordinate())));
    rsp.AddScore("stripeBomb");
}

void ZSwapOverUtil::LineColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                              ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    MagicTurn(std::string(ZEraseDefine::MSG_MAGIC_TURN_LINE), false, "stripeMagic", from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::BombColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                              ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    MagicTurn(std::string(ZEraseDefine::MSG_MAGIC_TURN_BOMB), true, "bombMagic", from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::SquareColor_Simulation(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                                           const Patterns& patterns, ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    MagicTurn(std::string(ZEraseDefine::MSG_MAGIC_TURN_SQUARE), true, "squareMagic", from, to, patterns, bundle, rsp);
}

void ZSwapOverUtil::SuperBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                              ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    const bool jam = Jam(bundle, from, to);
    rsp.SwapReversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    rsp.Erase(from);
    rsp.Erase(to);
    // The animation can go ahead of the pattern here, as it takes nothing that the pattern works
    // out.
    if (ZPredefinedAnim* anim = Anim(bundle))
        rsp.Animate(anim->SuperBombErase(from, to));
    rsp.Pattern(ZPatternHelper::EraseSuperBomb(*bundle.map(), from->coordinate(), jam));
    rsp.AddScore("bombBomb");
}

void ZSwapOverUtil::FullScreen(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                               ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    const bool jam = Jam(bundle, from, to);
    // Read once and given to both patterns below, so that the erase and the jam cover the same
    // cells.
    const std::vector<ZCoordinate> cells = ZMapPickeUtil::FullScreen(*bundle.map());
    rsp.SwapReversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    rsp.Erase(from);
    rsp.Erase(to);
    if (ZPredefinedAnim* anim = Anim(bundle))
        rsp.Animate(anim->FullScreenErase(from, to));
    rsp.Pattern(ZPatternHelper::EraseFullScreen(cells, from->coordinate()));
    rsp.Pattern(ZPatternHelper::CreateJamFullScreen(cells, from->coordinate(), jam));
    rsp.AddScore("magicMagic");
}

void ZSwapOverUtil::SquareLineH(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                                ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    // One plane, carrying the row message and landing Square_Plane_Seg ticks later. SquareCombo
    // adds no score, so each caller adds its own after it.
    SquareCombo(from, to, patterns, bundle, rsp,
                {1, std::string(ZEraseDefine::MSG_SQUARE_LINE_H), Seg().Square_Plane_Seg});
    rsp.AddScore("squareStripe");
}

void ZSwapOverUtil::SquareLineV(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                                ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    SquareCombo(from, to, patterns, bundle, rsp,
                {1, std::string(ZEraseDefine::MSG_SQUARE_LINE_V), Seg().Square_Plane_Seg});
    rsp.AddScore("squareStripe");
}

void ZSwapOverUtil::SquareBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                               ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    SquareCombo(from, to, patterns, bundle, rsp,
                {1, std::string(ZEraseDefine::MSG_SQUARE_BOMB), Seg().Square_Plane_Seg});
    rsp.AddScore("squareBomb");
}

void ZSwapOverUtil::SquareCombo(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                                ZEraseFlow& bundle, ZEraseMsgResponse& rsp, const SquareCombErase& comb) {
    const ZEraseMap& map = *bundle.map();
    const bool jam = Jam(bundle, from, to);
    std::vector<ZCoordinate> area;
    // Fills area with the cells of the square's own blast, which the jam and the choice of targets
    // below both build on.
    const ZEraseMsgList own = ZPatternHelper::EraseSquare(map, *from, area, 0, nullptr);
    // The two swapped cells join the area so that the jam is made over them as well and no plane
    // picks them as a target. A cell listed twice does no harm to avoid, which is a set.
    area.push_back(from->coordinate());
    area.push_back(to->coordinate());
    const Ref<ZEraseMsg> jamArea = ZPatternHelper::CreateJamArea(map, from->coordinate(), 0, area, jam, nullptr);
    ZCoordinateSet avoid(area.begin(), area.end());
    const auto targets =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(bundle.runtimeData(), map, comb.flyCount, &bundle, &avoid, jam);
    // Found by name, not by group as OfGroup does; if from does not match, to is taken as the
    // square unchecked.
    const Ref<ZEraseElement>& square = from->name() == ZElementName::SQUARE_ERASE ? from : to;
    const Ref<ZEraseElement>& other = square == from ? to : from;
    ZPredefinedAnim* anim = Anim(bundle);
    rsp.SwapReversible();
    rsp.SpecialSwap();
    rsp.Erase(from);
    if (anim) {
        // The small cross plays at from's cell even when the square piece is to; the plain erase
        // further down goes to the partner.
        rsp.Animate(anim->SmallCrossErase(from));
        rsp.Animate(anim->NoEffectErase(square, true));
    }
    rsp.Erase(to);
    if (anim)
        rsp.Animate(anim->NormalErase(other, 0, false, 1));
    // Holds both cells for the length of a normal erase.
    rsp.BlockCell(from->coordinate(), static_cast<int32_t>(Seg().Normal_Element_Erase_Seg));
    rsp.BlockCell(to->coordinate(), static_cast<int32_t>(Seg().Normal_Element_Erase_Seg));
    rsp.Pattern(patterns);
    rsp.Pattern(own);
    rsp.Pattern(jamArea);
    // Both line messages share one plane; a message other than the line and bomb ones gets
    // "fx_cross_extra".
    const std::string plane = comb.msg == ZEraseDefine::MSG_SQUARE_LINE_H || comb.msg == ZEraseDefine::MSG_SQUARE_LINE_V
                                  ? "fx_cross_line"
                              : comb.msg == ZEraseDefine::MSG_SQUARE_BOMB ? "fx_cross_bomb"
                                                                          : "fx_cross_extra";
    // Goes by the targets actually found, so an empty list sends no plane and leaves just the
    // square's own blast.
    for (const ZCoordinate& target : CellsOf(targets)) {
        if (anim)
            rsp.Animate(anim->FlyPlane(from, plane, target, bundle));
        // The jam is timed one tick before the plane's message: a delay of 10 gives 9. A delay of
        // 0 stays 0, since the unsigned subtraction would wrap round to 4294967295. Without a jam
        // area around the square, the targets get no jam either.
        if (jamArea)
            rsp.Pattern(ZPatternHelper::CreateJamPattern({target}, target, comb.delay > 0 ? comb.delay - 1 : 0));
        // A named vector because SquareCombPattern takes the cells by pointer.
        const std::vector<ZCoordinate> cells{target};
        rsp.Pattern(ZPatternHelper::SquareCombPattern(&cells, target, comb.msg, comb.delay));
    }
}

void ZSwapOverUtil::SuperSquare(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                                ZEraseFlow& bundle, ZEraseMsgResponse& rsp) {
    const ZEraseMap& map = *bundle.map();
    const bool jam = Jam(bundle, from, to);
    const uint32_t delay = Seg().Square_Plane_Seg;
    std::vector<ZCoordinate> area;
    // Fills area, which must happen before the jam and avoid are made from it. Unlike in
    // SquareCombo, the swapped cells are not added by hand.
    const ZEraseMsgList own = ZPatternHelper::EraseSquareSquare(map, *from, area, 0);
    const Ref<ZEraseMsg> jamArea = ZPatternHelper::CreateJamArea(map, from->coordinate(), 0, area, jam, nullptr);
    ZCoordinateSet avoid(area.begin(), area.end());
    // Asks for three planes, where the other square combinations send one, and keeps them off the
    // cells of the blast.
    const auto targets = ZMapPickeUtil::GetCellsAffectedByItemSpade(bundle.runtimeData(), map, 3, &bundle, &avoid, jam);
    rsp.SwapReversible();
    rsp.SpecialSwap();
    rsp.Pattern(patterns);
    ZPredefinedAnim* anim = Anim(bundle);
    rsp.Erase(from);
    if (anim) {
        rsp.Animate(anim->Square3x3Erase(from));
        rsp.Animate(anim->NoEffectErase(from, true));
    }
    rsp.Erase(to);
    if (anim)
        rsp.Animate(anim->NoEffectErase(to, true));
    rsp.Pattern(own);
    rsp.Pattern(jamArea);
    for (const ZCoordinate& target : CellsOf(targets)) {
        if (anim)
            rsp.Animate(anim->FlyPlane(from, "fx_cross_extra", target, bundle));
        // The erase and the jam share the same delay here, while SquareCombo times its jam a tick
        // earlier.
        rsp.Pattern(ZPatternHelper::EraseSquareSquare_SingleCell(map, target, delay));
        if (jamArea)
            rsp.Pattern(ZPatternHelper::CreateJamPattern({target}, target, delay));
    }
    rsp.AddScore("squareSquare");
}
