#include "tools/bot/ZBotAI.h"

#include "match3/rules/ZColourRuns.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/ZSwapOverUtil.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "platform/base/Service.h"
#include "platform/script/ScriptEnvironment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZMatch3 {

namespace {

constexpr double scoreTolerance = 1e-6;

Ref<ZEraseElement> ObjectOf(const ZEraseMapBase& map, const ZCoordinate& co) {
    return map.GetElementOrEmpty(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
}

// The centre object of the cell at co, read in place; none where the cell has none or there is no cell.
const ZEraseElement* ObjectIn(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell ? cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER).get() : nullptr;
}

// Runs body with the move's swap applied; a tap changes nothing.
template <class Body>
auto WithMoveApplied(ZEraseMap& map, const ZBotAI::AIMove& move, Body body) {
    const bool swapped = move.type == AIMoveType::SWAP && map.SwapElement(move.coFrom, move.coTo);
    auto result = body();
    if (swapped)
        map.SwapElement(move.coFrom, move.coTo);
    return result;
}

// The colour of the plain piece at `co` that a colour special's rays may take: one that is not matching, in a cell
// that does not hide its object; 0 where there is none.
int32_t FreeColourAt(const ZEraseMap& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    if (!cell || cell->hideObject())
        return 0;
    const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece || piece->group() != ZElementGroup::NORMAL || piece->GetCommonValue(CommonIntKey::MATCHING) != 0)
        return 0;
    return piece->color();
}

// The board as the bot's listing reads it once a turn, in plain arrays by position (x + y * width): whether a cell
// stands there, whether it is frozen, whether it has a centre object (the cell's empty piece where it has none), that
// object's family, the colour by which it could join a pattern (0 where it cannot) and the colour by which a colour
// special's rays could take it (FreeColourAt).
struct TrialBoard {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cells;
    std::vector<uint8_t> frozen;
    std::vector<uint8_t> objects;
    std::vector<ZElementGroup> groups;
    std::vector<int32_t> colours;
    std::vector<int32_t> freeColours;
    // Whether any cell holds jam. A cell comes to hold jam only with a jam piece put into it, and keeps it, so where
    // none holds any, no exchange of two cells' pieces brings jam to either.
    bool anyJam = false;
    // The colours again, in a grid with a border of two positions of 0 round the board, so that the looks through a
    // cell read them without bounds checks; a trial exchanges two of them and puts them back.
    static constexpr int32_t border = 2;
    int32_t paddedWidth = 0;
    std::vector<int32_t> padded;

    size_t IndexOf(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    bool Holds(int32_t x, int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height && cells[IndexOf(x, y)] != 0;
    }
    int32_t ColourAt(int32_t x, int32_t y) const {
        return x >= 0 && x < width && y >= 0 && y < height ? colours[IndexOf(x, y)] : 0;
    }

    // Whether a row or column of three, or a square of four, of one colour would run through either of the cells at
    // i and j once their pieces (and with them their colours) were exchanged.
    bool ExchangeMayMatch(size_t i, size_t j) {
        const auto paddedIndex = [&](int32_t x, int32_t y) {
            return static_cast<size_t>(x + border) + static_cast<size_t>(y + border) * static_cast<size_t>(paddedWidth);
        };
        const auto colourAfter = [&](int32_t x, int32_t y) { return padded[paddedIndex(x, y)]; };
        const auto xOf = [&](size_t k) { return static_cast<int32_t>(k % static_cast<size_t>(width)); };
        const auto yOf = [&](size_t k) { return static_cast<int32_t>(k / static_cast<size_t>(width)); };
        int32_t& atI = padded[paddedIndex(xOf(i), yOf(i))];
        int32_t& atJ = padded[paddedIndex(xOf(j), yOf(j))];
        std::swap(atI, atJ);
        const bool mayMatch = ZColourRuns::RunThrough(xOf(i), yOf(i), colourAfter) ||
                              ZColourRuns::RunThrough(xOf(j), yOf(j), colourAfter);
        std::swap(atI, atJ);
        return mayMatch;
    }

    // The cells of the pieces that a colour special's rays take, of `colour` or, for a colour below 1, of the most
    // common colour (the first of the most common), in the order of the board's walk (x outer, y inner), as the map's
    // pickers list them (ZMapPickeUtil::SameColor, MaxColor). The cells at `i` and `j`, whose pieces a trial may have
    // exchanged, are read afresh from the board.
    std::vector<ZCoordinate> RayTargets(const ZEraseMap& map, int32_t colour, size_t i, size_t j) {
        int32_t& atI = freeColours[i];
        int32_t& atJ = freeColours[j];
        const int32_t keptI = atI;
        const int32_t keptJ = atJ;
        const auto xOf = [&](size_t k) { return static_cast<int32_t>(k % static_cast<size_t>(width)); };
        const auto yOf = [&](size_t k) { return static_cast<int32_t>(k / static_cast<size_t>(width)); };
        atI = FreeColourAt(map, ZCoordinate(xOf(i), yOf(i)));
        atJ = FreeColourAt(map, ZCoordinate(xOf(j), yOf(j)));
        if (colour < 1) {
            // Walked by position: the list's iterators are compared through calls in the game's code.
            std::array<size_t, ZEraseDefine::COLOR_COUNT> counts{};
            for (size_t k = 0; k < freeColours.size(); ++k)
                if (const int32_t c = freeColours[k]; c >= 1 && c <= ZEraseDefine::COLOR_COUNT)
                    ++counts[static_cast<size_t>(c - 1)];
            size_t best = 0;
            for (size_t c = 1; c < counts.size(); ++c)
                if (counts[c] > counts[best])
                    best = c;
            colour = static_cast<int32_t>(best) + 1;
        }
        std::vector<ZCoordinate> targets;
        ZCoordinate co;
        for (co.x = 0; co.x < width; ++co.x)
            for (co.y = 0; co.y < height; ++co.y)
                if (freeColours[IndexOf(co.x, co.y)] == colour)
                    targets.push_back(co);
        atI = keptI;
        atJ = keptJ;
        return targets;
    }
};

TrialBoard ReadTrialBoard(const ZEraseMap& map, const ZMapUtil<int32_t>& colours) {
    TrialBoard board;
    board.width = map.width();
    board.height = map.height();
    const size_t size = static_cast<size_t>(board.width) * static_cast<size_t>(board.height);
    board.cells.assign(size, 0);
    board.frozen.assign(size, 0);
    board.objects.assign(size, 0);
    board.groups.assign(size, ZElementGroup::EMPTY);
    board.colours.assign(size, 0);
    board.freeColours.assign(size, 0);
    for (int32_t y = 0; y < board.height; ++y)
        for (int32_t x = 0; x < board.width; ++x) {
            const size_t i = board.IndexOf(x, y);
            const Ref<ZEraseCell>& cell = map.GetCell({x, y});
            if (!cell)
                continue;
            board.cells[i] = 1;
            board.frozen[i] = cell->isFrozen() ? 1 : 0;
            board.anyJam = board.anyJam || cell->hasJam();
            if (const Ref<ZEraseElement> object = cell->GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER)) {
                board.objects[i] = 1;
                board.groups[i] = object->group();
                // A plain piece covers its own cell alone, which the rays' pickers name.
                if (board.groups[i] == ZElementGroup::NORMAL && !cell->hideObject() &&
                    object->GetCommonValue(CommonIntKey::MATCHING) == 0)
                    board.freeColours[i] = object->color();
            }
            board.colours[i] = colours.At(x, y);
        }
    board.paddedWidth = board.width + 2 * TrialBoard::border;
    board.padded.assign(
        static_cast<size_t>(board.paddedWidth) * static_cast<size_t>(board.height + 2 * TrialBoard::border), 0);
    for (int32_t y = 0; y < board.height; ++y)
        for (int32_t x = 0; x < board.width; ++x)
            board.padded[static_cast<size_t>(x + TrialBoard::border) +
                         static_cast<size_t>(y + TrialBoard::border) * static_cast<size_t>(board.paddedWidth)] =
                board.colours[board.IndexOf(x, y)];
    return board;
}

bool CellHasJam(const ZEraseMap& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell && cell->hasJam();
}

// The names of the messages that the listing's own answers send.
const std::string lineErase(ZEraseDefine::MSG_LINE_ERASE);
const std::string bombErase(ZEraseDefine::MSG_BOMB_ERASE);
const std::string sameColourErase(ZEraseDefine::MSG_SAME_COLOR_ERASE);

// A message of `name` holding `cells` in order, in the group given, made as the rules make theirs, from those let go
// before.
Ref<ZEraseMsg> ListedMessage(const std::string& name, const std::vector<ZCoordinate>& cells, uint32_t group) {
    Ref<ZEraseMsg> msg = ZPatternHelper::CreateEraseMsg(name, cells, 0, 0);
    msg->group_id = group;
    return msg;
}

// Adds to a response made in the listing one message of `name` holding `cells` in order, which draws a message group;
// nothing when no cell is reached.
void AddListedMessage(ZEraseMsgResponse& rsp, const std::string& name, const std::vector<ZCoordinate>& cells) {
    if (cells.empty())
        return;
    rsp.Pattern(ListedMessage(name, cells, ZPatternHelper::GetUniqueId()));
}

// A trial swap's answer made in the listing: the swap stands, the matches go first, and then one message of `name`
// holding `cells` in order, which draws a message group; none when no cell is reached.
Ref<ZEraseMsgResponse> ListedAnswer(const std::string& name, const std::vector<ZCoordinate>& cells,
                                    const ZEraseMsgList& matches) {
    auto rsp = MakeRef<ZEraseMsgResponse>();
    rsp->SwapReversible();
    rsp->Pattern(matches);
    AddListedMessage(*rsp, name, cells);
    return rsp;
}

// The cells that a line piece at `co` reaches when it fires: its own cell and then, one way and the other along its
// row (horizontal) or column, every cell up to the first that stops a blast or the board's edge, passing over
// positions without a cell. Jam on the line makes the line spread jam too, so then this gives nothing.
std::optional<std::vector<ZCoordinate>> LineReach(const ZEraseMap& map, const ZCoordinate& co, bool horizontal) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    std::vector<ZCoordinate> cells;
    cells.reserve(static_cast<size_t>(horizontal ? width : height) + 1);
    cells.push_back(co);
    const std::array<ZDirection, 2> ways =
        horizontal ? std::array{ZDirection::LEFT, ZDirection::RIGHT} : std::array{ZDirection::TOP, ZDirection::BOTTOM};
    for (const ZDirection way : ways) {
        // The cells are stepped through by copy, without a call to the coordinate's constructor.
        const ZCoordinate next = co + way;
        const int32_t dx = next.x - co.x;
        const int32_t dy = next.y - co.y;
        for (ZCoordinate c = next; c.x >= 0 && c.x < width && c.y >= 0 && c.y < height; c.x += dx, c.y += dy) {
            const Ref<ZEraseCell>& cell = map.GetCell(c);
            if (!cell)
                continue;
            if (cell->hasJam())
                return std::nullopt;
            cells.push_back(c);
            if (cell->exploreBlock())
                break;
        }
    }
    return cells;
}

// The cells that a colour special's rays reach: its own cell and then every piece of `colour` (of the board's most
// common colour for a colour below 1, TrialBoard::RayTargets); none when no piece is reached.
std::vector<ZCoordinate> ColourRays(TrialBoard& board, const ZEraseMap& map, const ZEraseElement& special,
                                    int32_t colour, size_t i, size_t j) {
    const std::vector<ZCoordinate> targets = board.RayTargets(map, colour, i, j);
    std::vector<ZCoordinate> cells;
    if (!targets.empty()) {
        cells.reserve(targets.size() + 1);
        cells.push_back(special.coordinate());
        cells.insert(cells.end(), targets.begin(), targets.end());
    }
    return cells;
}

// The cells that a trial swap fires a line piece at (the swap table's LineH or LineV action): those its line reaches
// (LineReach). The table's action sends a message of its own to each of those cells, with its timing; the bot's
// strategies read only the swap type and each message's name, match and cells, in order, which one message holding
// the cells in that order gives alike (ListedAnswer). Jam on either cell or on the line makes the line spread jam too,
// so then this gives nothing and the table answers. The line piece's own erase, block and score, which no strategy
// reads, are left out.
std::optional<std::vector<ZCoordinate>> FiredLineCells(const ZEraseMap& map, const Ref<ZEraseElement>& from,
                                                       const Ref<ZEraseElement>& to, bool horizontal) {
    const ZElementGroup lineGroup = horizontal ? ZElementGroup::LINE_H : ZElementGroup::LINE_V;
    const ZCoordinate co = (from->group() == lineGroup ? from : to)->coordinate();
    if (CellHasJam(map, from->coordinate()) || CellHasJam(map, to->coordinate()))
        return std::nullopt;
    return LineReach(map, co, horizontal);
}

// The cells that a trial swap fires a bomb at (the swap table's Bomb action), answered as the line's are: the cells of
// its blast, in the order the area lists them. The table's action sends a message of its own to each, timed by its
// ring. Jam on either cell makes the blast spread jam too, so then this gives nothing and the table answers.
std::optional<std::vector<ZCoordinate>> FiredBombCells(const ZEraseMap& map, const Ref<ZEraseElement>& from,
                                                       const Ref<ZEraseElement>& to) {
    if (CellHasJam(map, from->coordinate()) || CellHasJam(map, to->coordinate()))
        return std::nullopt;
    const ZCoordinate co = (from->group() == ZElementGroup::BOMB ? from : to)->coordinate();
    return ZMapPickeUtil::Bomb(map, co, false);
}

// The cells that a trial swap of a colour special with another piece reaches (the swap table's EraseColor action),
// answered as the line's are: the special's own cell and every piece of the partner's colour (ColourRays). The table's
// action sends a message of its own to each of those cells, with the rays' timings worked out. Jam on either cell
// makes the rays spread jam too, so then this gives nothing and the table answers.
std::optional<std::vector<ZCoordinate>> ColourSpecialCells(TrialBoard& board, const ZEraseMap& map,
                                                           const Ref<ZEraseElement>& from,
                                                           const Ref<ZEraseElement>& to) {
    const ZCoordinate& fromCo = from->coordinate();
    const ZCoordinate& toCo = to->coordinate();
    if (CellHasJam(map, fromCo) || CellHasJam(map, toCo))
        return std::nullopt;
    const Ref<ZEraseElement>& special = from->group() == ZElementGroup::COLOR_ERASE ? from : to;
    const Ref<ZEraseElement>& other = special == from ? to : from;
    return ColourRays(board, map, *special, other->color(), board.IndexOf(fromCo.x, fromCo.y),
                      board.IndexOf(toCo.x, toCo.y));
}

// The messages of a trial's matches as the listing's own answers give them: one message for each pattern, of its
// name, with its cells in order and its centre, and the jam that the match spreads (ZPatternHelper's own), which is
// looked for only on a board that holds jam. The pattern's messages (ZPatternHelper::PatternMsgs) send a row of three
// one message for each cell, timed one after the other, which reads alike to the strategies; each pattern draws the
// same message group.
ZEraseMsgList ListedMatches(const TrialBoard& board, const ZEraseMap& map,
                            const std::vector<Ref<ZErasePattern>>& found) {
    ZEraseMsgList msgs;
    msgs.reserve(found.size());
    for (size_t p = 0; p < found.size(); ++p) {
        const ZErasePattern& pt = *found[p];
        const uint32_t group = ZPatternHelper::GetUniqueId();
        if (!pt.elements.empty()) {
            Ref<ZEraseMsg> msg = ListedMessage(ZEraseDefine::MsgFromPattern(pt.name), pt.elements, group);
            msg->name = pt.name;
            msg->center = pt.center;
            msgs.push_back(std::move(msg));
        }
        if (board.anyJam)
            ZPatternHelper::AddMatchJamPattern(map, pt, msgs);
    }
    return msgs;
}

// The message table's word for a family's own reaction to a message.
constexpr std::string_view ownReaction = "default";

// The reaction of a line piece, a bomb or a colour special to a double tap, made here as the swap answers above are:
// the message table sends the tap to the piece, whose own reaction fires it (the line's cells, the bomb's area, the
// colour special's rays to the board's most common colour, or to its own colour where it has one) with a message of
// its own to each cell reached, timed; one message holding those cells in order reads alike to the strategies, and
// draws the same message group, or none where nothing is reached. The tap's message belongs to no group, so the piece
// keeps no trace of it. A piece that the table gives another reaction, any other family (a square piece's plane chooses
// its landing cell from the flow's plane targets, which each tried plane adds to) and jam on the piece's cell or its
// line give null, and the message table answers.
Ref<ZEraseMsgResponse> TapAnswer(TrialBoard& board, const ZEraseMap& map, const Ref<ZEraseElement>& piece) {
    const ZElementGroup group = piece->group();
    if (group != ZElementGroup::LINE_H && group != ZElementGroup::LINE_V && group != ZElementGroup::BOMB &&
        group != ZElementGroup::COLOR_ERASE)
        return nullptr;
    const std::optional<std::string> reaction = ZMsgUtil::GetMsgAction(*piece, ZEraseDefine::MSG_DOUBLE_TAP);
    if (!reaction || *reaction != ownReaction)
        return nullptr;
    const ZCoordinate co = piece->coordinate();
    if (CellHasJam(map, co))
        return nullptr;
    auto rsp = MakeRef<ZEraseMsgResponse>();
    if (group == ZElementGroup::BOMB) {
        AddListedMessage(*rsp, bombErase, ZMapPickeUtil::Bomb(map, co, false));
    } else if (group == ZElementGroup::COLOR_ERASE) {
        const size_t at = board.IndexOf(co.x, co.y);
        AddListedMessage(*rsp, sameColourErase, ColourRays(board, map, *piece, piece->color(), at, at));
    } else {
        std::optional<std::vector<ZCoordinate>> cells = LineReach(map, co, group == ZElementGroup::LINE_H);
        if (!cells)
            return nullptr;
        AddListedMessage(*rsp, lineErase, *cells);
    }
    return rsp;
}

bool UsesNeighbourScoring(ZLvTarget target) {
    switch (target) {
    case ZLvTarget::JAM:
    case ZLvTarget::COLLECTION:
    case ZLvTarget::BALLOON:
    case ZLvTarget::BREAD:
    case ZLvTarget::TIRE:
    case ZLvTarget::DIAMOND:
    case ZLvTarget::BULB:
    case ZLvTarget::PLANT:
    case ZLvTarget::TOWEL:
    case ZLvTarget::JEWELRY_BOX: return true;
    default: return false;
    }
}

} // namespace

// The steps

ZAiDecision& ZAiDecision::GetDecision(AiDecisionType type) {
    auto& cache = Service<ZAiDecisionCache>().decisions;
    std::unique_ptr<ZAiDecision>& slot = cache[type];
    if (!slot) {
        switch (type) {
        case AiDecisionType::SPECIAL_SWAP: slot = std::make_unique<ZAiSpecialSwap>(); break;
        case AiDecisionType::MERGE_SPECIAL: slot = std::make_unique<ZAiMergeSpecial>(); break;
        case AiDecisionType::TARGET: slot = std::make_unique<ZAiTarget>(); break;
        case AiDecisionType::MERGE_OR_TARGET: slot = std::make_unique<ZAIMergeOrTarget>(); break;
        case AiDecisionType::OBSTACLE: slot = std::make_unique<ZAiObstacle>(); break;
        default: slot = std::make_unique<ZAiFallback>(); break;
        }
    }
    return *slot;
}

void ZAiDecisionFlow::Clear() {
    moves.clear();
    finalMove.reset();
}

bool ZAiDecisionFlow::Settle(std::vector<ZBotAI::AIMove> candidates) {
    if (candidates.size() == 1) {
        finalMove = std::move(candidates.front());
        return true;
    }
    if (candidates.size() > 1)
        moves = std::move(candidates);
    return false;
}

bool ZAiSpecialSwap::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    const ZEraseMap& map = *bundle.map();
    std::vector<ZBotAI::AIMove> candidates;
    for (const ZBotAI::AIMove& move : flow.moves) {
        if (move.type != AIMoveType::SWAP)
            continue;
        // The second piece is looked up only when the first is special; a cell's empty placeholder is not.
        const ZEraseElement* from = ObjectIn(map, move.coFrom);
        if (!from || !ZEraseDefine::IsSpecialElement(from->group()))
            continue;
        const ZEraseElement* to = ObjectIn(map, move.coTo);
        if (to && ZEraseDefine::IsSpecialElement(to->group()))
            candidates.push_back(move);
    }
    return flow.Settle(std::move(candidates));
}

const std::array<int32_t, 9> ZAiMergeSpecial::patternScore = {0, 6, 4, 4, 4, 2, 2, 2, 0};

bool ZAiMergeSpecial::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    std::vector<ZBotAI::AIMove> candidates;
    int32_t best = 1;
    for (const ZBotAI::AIMove& move : flow.moves) {
        if (move.type != AIMoveType::SWAP || !move.msgRsp)
            continue;
        int32_t score = 0;
        for (const Ref<ZEraseMsg>& msg : move.msgRsp->patterns()) {
            const auto index = static_cast<size_t>(msg->name);
            if (index < patternScore.size())
                score += patternScore[index];
        }
        if (score > best) {
            candidates.clear();
            best = score;
        }
        if (score == best)
            candidates.push_back(move);
    }
    return flow.Settle(std::move(candidates));
}

double ZAiTarget::CellTargetScore(ZEraseFlow& bundle, const std::vector<Ref<ZEraseElement>>& collections,
                                  const ZEraseMsg& msg, const ZCoordinate& c) {
    const ZEraseRuntimeData* runtime = bundle.runtimeData();
    if (!runtime)
        return 0;
    const bool createsJam = msg.msg == ZEraseDefine::MSG_CREATE_JAM;
    // Asked for every cell that the messages of the bot's moves reach: the cell is looked up once and its pieces read
    // in place, each piece's family once, and the targets are walked by position, as the standard library's iterator
    // comparisons are called rather than inlined here.
    const Ref<ZEraseCell>& cell = bundle.map()->GetCell(c);
    const std::vector<ZLevelTargetData>& targets = runtime->goal().targets();
    double score = 0;
    for (size_t t = 0; t < targets.size(); ++t) {
        const ZLevelTargetData& target = targets[t];
        if (target.isFinished() || target.need <= 0)
            continue;
        const double u = 1.0 / target.need;
        // The piece in the target's layer, or the cell's empty placeholder; none off the board.
        const ZEraseElement* p = nullptr;
        Ref<ZEraseElement> placeholder;
        if (cell) {
            const ZElementLayer layer = ZTargetHelper::GetTargetLayer(target.target);
            const Ref<ZEraseElement>& held = cell->Get(layer, ZCellShape::CENTER);
            if (!held)
                placeholder = cell->GetOrEmpty(layer, ZCellShape::CENTER);
            p = held ? held.get() : placeholder.get();
        }
        const ZElementGroup group = p ? p->group() : ZElementGroup::EMPTY;
        if (createsJam) {
            if (target.target == ZLvTarget::JAM && p && group == ZElementGroup::EMPTY)
                score += u;
            continue;
        }
        if (target.target == ZLvTarget::JAM) {
            // The cell's empty placeholder is no jam bag.
            const ZEraseElement* object = cell ? cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER).get() : nullptr;
            if (object && object->group() == ZElementGroup::JAM_BAG)
                score += 5 * u;
        } else if (target.target == ZLvTarget::COLLECTION) {
            for (const Ref<ZEraseElement>& piece : collections)
                if (piece->coordinate().x == c.x && piece->coordinate().y > c.y)
                    score += u;
            if (p && group == ZElementGroup::COLLECTION_GEN)
                score += 4 * u;
        } else if (p) {
            const bool counts = ZTargetHelper::GetTarget(p->name()) == target.target ||
                                (group == ZElementGroup::BREAD_MACHINE && target.target == ZLvTarget::BREAD) ||
                                (group == ZElementGroup::DISH && target.target == ZLvTarget::PLANT) ||
                                (group == ZElementGroup::RAINBOW_CAKE && target.target == ZLvTarget::TOWEL);
            if (counts)
                score += u;
        }
    }
    return score;
}

std::vector<ZBotAI::AIMove> ZAiTarget::FilterMoves(ZEraseFlow& bundle, const std::vector<ZBotAI::AIMove>& moves) {
    ZEraseMap& map = *bundle.map();
    const ZEraseRuntimeData* runtime = bundle.runtimeData();
    bool neighbours = false;
    bool wantsCollections = false;
    if (runtime) {
        for (const ZLevelTargetData& target : runtime->goal().targets()) {
            neighbours = neighbours || UsesNeighbourScoring(target.target);
            wantsCollections = wantsCollections || target.target == ZLvTarget::COLLECTION;
        }
    }
    std::vector<Ref<ZEraseElement>> collections;
    if (wantsCollections)
        for (int32_t x = 0; x < map.width(); ++x)
            for (int32_t y = 0; y < map.height(); ++y)
                if (const auto piece = map.GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
                    piece && piece->group() == ZElementGroup::COLLECTION)
                    collections.push_back(piece);

    // A cell's score reads the pieces in that cell alone, besides the goal and the collection pieces' places, which no
    // trial changes but a swap of a collection piece. So, without collection pieces, the score of a cell that a move
    // does not swap is the same for every move, and is worked out once per cell and per kind of message (whether it
    // creates jam). The score is a slotted method that a script's patch may answer otherwise each time: while a script
    // has patched any, each is asked.
    const bool keepsScores = collections.empty() && !script::AnySlotFilled();
    const int32_t width = map.width();
    const int32_t height = map.height();
    // A swap exchanges the two cells' pieces in every layer from the cirrus to the object, and nothing else. Where
    // every target's pieces lie in one of those layers, the score reads nothing of a swapped cell but those pieces, so
    // a swapped cell's score with the swap applied is its partner's without it: then the kept scores serve the swapped
    // cells too, and no move's swap is applied and taken back.
    bool partnerScores = keepsScores;
    if (partnerScores && runtime)
        for (const ZLevelTargetData& target : runtime->goal().targets()) {
            const int32_t layer = static_cast<int32_t>(ZTargetHelper::GetTargetLayer(target.target));
            partnerScores = partnerScores && layer >= static_cast<int32_t>(ZElementLayer::CIRRUS) &&
                            layer <= static_cast<int32_t>(ZElementLayer::OBJECT);
        }
    std::vector<double> keptScores;
    std::vector<uint8_t> scoreKept;
    // Whether a cell stands at a position, read when first wanted: 0 unknown, 1 none, 2 one.
    std::vector<uint8_t> cellKnown;
    if (keepsScores) {
        const size_t size = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
        keptScores.assign(size * 2, 0);
        scoreKept.assign(keptScores.size(), 0);
        if (partnerScores)
            cellKnown.assign(size, 0);
    }
    const auto inside = [&](const ZCoordinate& c) { return c.x >= 0 && c.x < width && c.y >= 0 && c.y < height; };
    const auto indexOf = [&](const ZCoordinate& c) {
        return static_cast<size_t>(c.x) + static_cast<size_t>(c.y) * static_cast<size_t>(width);
    };
    // The kept score of the cell at c (on the board) for a message of the kind (1 when it creates jam).
    const auto keptScore = [&](const ZEraseMsg& msg, size_t kind, const ZCoordinate& c) {
        const size_t i = indexOf(c) * 2 + kind;
        if (!scoreKept[i]) {
            keptScores[i] = CellTargetScore(bundle, collections, msg, c);
            scoreKept[i] = 1;
        }
        return keptScores[i];
    };
    // A swap whose two cells both stand on the board is scored from the partners' scores.
    const auto scoredFromPartners = [&](const ZBotAI::AIMove& move) {
        if (!partnerScores || move.type != AIMoveType::SWAP || !inside(move.coFrom) || !inside(move.coTo))
            return false;
        for (const ZCoordinate& c : {move.coFrom, move.coTo}) {
            uint8_t& known = cellKnown[indexOf(c)];
            if (known == 0)
                known = map.GetCell(c) ? 2 : 1;
            if (known == 1)
                return false;
        }
        return true;
    };
    // Asked for every cell that every message of every move reaches, so the cells are compared and bounded written out,
    // and whether a message creates jam is told once per message (`kind`). A move scored from the partners' scores
    // takes the short way first.
    const auto scoreOf = [&](const ZBotAI::AIMove& move, bool fromPartners, const ZEraseMsg& msg, size_t kind,
                             const ZCoordinate& c) {
        const bool isFrom = move.type == AIMoveType::SWAP && c.x == move.coFrom.x && c.y == move.coFrom.y;
        const bool isTo = move.type == AIMoveType::SWAP && !isFrom && c.x == move.coTo.x && c.y == move.coTo.y;
        if (fromPartners && (isFrom || isTo))
            return keptScore(msg, kind, isFrom ? move.coTo : move.coFrom);
        if (!keepsScores || isFrom || isTo || !inside(c))
            return CellTargetScore(bundle, collections, msg, c);
        return keptScore(msg, kind, c);
    };
    // Whether the object at a position is a square special, read when first wanted while no swap is applied: 0
    // unknown, 1 not, 2 one.
    std::vector<uint8_t> squareKnown;
    if (partnerScores)
        squareKnown.assign(cellKnown.size(), 0);
    const auto readSquare = [&](const ZCoordinate& c) {
        const ZEraseElement* piece = ObjectIn(map, c);
        return piece && piece->name() == ZElementName::SQUARE_ERASE;
    };
    const auto isSquare = [&](const ZCoordinate& c, bool kept) {
        if (!kept || !inside(c))
            return readSquare(c);
        uint8_t& known = squareKnown[indexOf(c)];
        if (known == 0)
            known = readSquare(c) ? 2 : 1;
        return known == 2;
    };

    std::vector<ZBotAI::AIMove> candidates;
    double best = 0;
    for (const ZBotAI::AIMove& move : moves) {
        const bool fromPartners = scoredFromPartners(move);
        const auto scoreMove = [&] {
            double sum = 0;
            if (move.msgRsp) {
                const ZEraseMsgList& messages = move.msgRsp->patterns();
                for (size_t m = 0; m < messages.size(); ++m) {
                    const ZEraseMsg& msg = *messages[m];
                    const bool notifies = neighbours && ZMsgUtil::ShouldNotifyNeighbor(msg.msg);
                    const size_t kind = msg.msg == ZEraseDefine::MSG_CREATE_JAM ? 1 : 0;
                    for (size_t k = 0; k < msg.elements.size(); ++k) {
                        const ZCoordinate& c = msg.elements[k];
                        sum += scoreOf(move, fromPartners, msg, kind, c);
                        if (!notifies)
                            continue;
                        for (const ZDirection dir : ZEraseDefine::ALL_DIRS)
                            if (const ZCoordinate n = c + dir; map.IsInside(n))
                                sum += scoreOf(move, fromPartners, msg, kind, n);
                    }
                }
            }
            // The two cells hold the same two pieces whether the swap is applied or not; the kept answers are read
            // only while it is not.
            if (isSquare(move.coFrom, fromPartners))
                sum += 0.02;
            if (move.type != AIMoveType::TAP && isSquare(move.coTo, fromPartners))
                sum += 0.02;
            return sum;
        };
        const double score = fromPartners ? scoreMove() : WithMoveApplied(map, move, scoreMove);
        if (score > best + scoreTolerance) {
            candidates.clear();
            best = score;
        }
        if (std::abs(score - best) <= scoreTolerance)
            candidates.push_back(move);
    }
    return candidates;
}

bool ZAiTarget::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    return flow.Settle(FilterMoves(bundle, flow.moves));
}

bool ZAIMergeOrTarget::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    const ZEraseRuntimeData* runtime = bundle.runtimeData();
    const float f = runtime ? runtime->GetMoveOrTimeProcess() : 1.0f;
    const bool targetsFirst = f <= 0.3f;
    const auto first = targetsFirst ? AiDecisionType::TARGET : AiDecisionType::MERGE_SPECIAL;
    const auto second = targetsFirst ? AiDecisionType::MERGE_SPECIAL : AiDecisionType::TARGET;
    return GetDecision(first).MakeDecision(flow, bundle) || GetDecision(second).MakeDecision(flow, bundle);
}

bool ZAiObstacle::IsObstacle(ZElementGroup gp) {
    switch (gp) {
    case ZElementGroup::CIRRUS:
    case ZElementGroup::JELLY:
    case ZElementGroup::ICE:
    case ZElementGroup::WOOD:
    case ZElementGroup::TIRE:
    case ZElementGroup::STONE: return true;
    default: return false;
    }
}

int32_t ZAiObstacle::GetScore(const ZEraseMapBase& map, const ZCoordinate& co) {
    // Asked for every cell that the messages of the bot's moves reach: the cell is looked up once and its layers read
    // in place.
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    if (!cell)
        return 0;
    int32_t score = 0;
    if (cell->Get(ZElementLayer::CIRRUS, ZCellShape::CENTER))
        ++score;
    if (cell->Get(ZElementLayer::WOOD, ZCellShape::CENTER))
        ++score;
    if (const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER)) {
        const ZElementGroup group = piece->group();
        if (group == ZElementGroup::TIRE || group == ZElementGroup::STONE || group == ZElementGroup::DIAMOND)
            ++score;
    }
    if (cell->Get(ZElementLayer::ICE, ZCellShape::CENTER)) {
        bool besideIceberg = false;
        for (const ZDirection dir : ZEraseDefine::ALL_DIRS) {
            const auto n = map.GetElement(co + dir, ZElementLayer::OBJECT, ZCellShape::CENTER);
            besideIceberg = besideIceberg || (n && n->name() == ZElementName::ICEBERG);
        }
        score += besideIceberg ? 2 : 1;
    }
    return score;
}

bool ZAiObstacle::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    ZEraseMap& map = *bundle.map();
    std::vector<ZBotAI::AIMove> candidates;
    int32_t best = 1;
    for (const ZBotAI::AIMove& move : flow.moves) {
        const int32_t score = WithMoveApplied(map, move, [&] {
            int32_t sum = 0;
            if (move.msgRsp)
                for (const Ref<ZEraseMsg>& msg : move.msgRsp->patterns()) {
                    const bool notifies = ZMsgUtil::ShouldNotifyNeighbor(msg->msg);
                    for (const ZCoordinate& c : msg->elements) {
                        sum += GetScore(map, c);
                        if (!notifies)
                            continue;
                        for (const ZDirection dir : ZEraseDefine::ALL_DIRS)
                            if (const ZCoordinate n = c + dir; map.IsInside(n))
                                sum += GetScore(map, n);
                    }
                }
            return sum;
        });
        if (score > best) {
            candidates.clear();
            best = score;
        }
        if (score == best)
            candidates.push_back(move);
    }
    return flow.Settle(std::move(candidates));
}

int32_t ZAiFallback::elementCost(ZElementName name) {
    switch (name) {
    case ZElementName::COLOR_ERASE: return 10;
    case ZElementName::LINE_H:
    case ZElementName::LINE_V: return 5;
    case ZElementName::BOMB: return 4;
    default: return 0;
    }
}

bool ZAiFallback::FilterMoves(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    const ZEraseMap& map = *bundle.map();
    std::vector<ZBotAI::AIMove> candidates;
    int64_t best = 10000000;
    for (const ZBotAI::AIMove& move : flow.moves) {
        int64_t cost = 0;
        if (move.msgRsp)
            for (const Ref<ZEraseMsg>& msg : move.msgRsp->patterns())
                for (const ZCoordinate& c : msg->elements) {
                    if (!map.IsInside(c))
                        continue;
                    cost += c.y;
                    // A cell's empty placeholder costs nothing.
                    if (const ZEraseElement* piece = ObjectIn(map, c))
                        cost += elementCost(piece->name());
                }
        if (cost < best) {
            candidates.clear();
            best = cost;
        }
        if (cost == best)
            candidates.push_back(move);
    }
    return flow.Settle(std::move(candidates));
}

bool ZAiFallback::MakeDecision(ZAiDecisionFlow& flow, ZEraseFlow& bundle) {
    if (flow.moves.empty())
        return false;
    if (flow.moves.size() == 1) {
        flow.finalMove = flow.moves.front();
        return true;
    }
    if (FilterMoves(flow, bundle))
        return true;
    flow.finalMove = flow.moves.front();
    return true;
}

// The bot

const std::vector<ZAiDecision::AiDecisionType> ZBotAI::decisionNormalMode = {
    ZAiDecision::AiDecisionType::SPECIAL_SWAP, ZAiDecision::AiDecisionType::MERGE_OR_TARGET,
    ZAiDecision::AiDecisionType::OBSTACLE, ZAiDecision::AiDecisionType::FALL_BACK};
const std::vector<ZAiDecision::AiDecisionType> ZBotAI::decisionSuccessMode = {
    ZAiDecision::AiDecisionType::SPECIAL_SWAP, ZAiDecision::AiDecisionType::TARGET,
    ZAiDecision::AiDecisionType::MERGE_SPECIAL, ZAiDecision::AiDecisionType::OBSTACLE,
    ZAiDecision::AiDecisionType::FALL_BACK};
const std::array<ZDirection, 2> ZBotAI::Check_Directions = {ZDirection::RIGHT, ZDirection::TOP};

ZBotAI::ZBotAI(bool successMode) : _aiFlow(std::make_unique<ZAiDecisionFlow>()), _isSuccessMode(successMode) {}

ZBotAI::~ZBotAI() = default;

void ZBotAI::Init(ZEraseFlow& bundle) {
    _bundle = &bundle;
    _isInBonusMode = bundle.isInBonusMode();
}

std::optional<ZBotAI::AIMove> ZBotAI::GetMove() {
    if (!_bundle || !_bundle->map())
        return std::nullopt;
    _aiFlow->Clear();
    _aiFlow->moves = AllPossibleMoves();
    const auto& chain = _isSuccessMode ? decisionSuccessMode : decisionNormalMode;
    for (const ZAiDecision::AiDecisionType type : chain)
        if (ZAiDecision::GetDecision(type).MakeDecision(*_aiFlow, *_bundle))
            return _aiFlow->finalMove;
    return std::nullopt;
}

std::vector<ZBotAI::AIMove> ZBotAI::AllPossibleMoves() {
    std::vector<AIMove> moves;
    // A swap of two pieces that the swap table leaves to their matches, answered here with the table's default: their
    // matches, to be swapped back when undone; without any, no move.
    const auto listMatches = [&moves](const ZEraseMsgList& matches, const ZCoordinate& from, const ZCoordinate& to) {
        if (matches.empty())
            return;
        auto rsp = MakeRef<ZEraseMsgResponse>();
        rsp->SwapReversible();
        rsp->Pattern(matches);
        moves.push_back(AIMove{AIMoveType::SWAP, std::move(rsp), from, to});
    };
    if (!_bundle || !_bundle->map())
        return moves;
    ZEraseFlow& flow = *_bundle;
    ZEraseMap& map = *flow.map();
    // The short ways below pass by slotted methods of the board and the rules; while a script has patched any method
    // every pair is tried in full, so that the patch takes effect.
    const bool shortWays = !script::AnySlotFilled();
    // Each trial swap changes two cells and is undone, so on a board that holds no row, column or square of one
    // colour, only those through the two cells need looking for.
    const bool standing = shortWays && ZPatternUtil::MayHoldPattern(map);
    // Every trial is undone before the next, so the other cells keep these colours throughout.
    const ZMapUtil<int32_t> colours = ZPatternUtil::LinkColours(map);
    TrialBoard board = shortWays ? ReadTrialBoard(map, colours) : TrialBoard{};
    // The swap table's action for a pair of families, asked once per pair met in this listing: whether it leaves the
    // pair to their matches, or is one of those that the listing answers itself (above).
    constexpr size_t groupCount = static_cast<size_t>(ZElementGroup::COUNT);
    constexpr int8_t otherAction = 0;
    constexpr int8_t leftToMatches = 1;
    constexpr int8_t lineH = 2;
    constexpr int8_t lineV = 3;
    constexpr int8_t eraseColour = 4;
    constexpr int8_t bomb = 5;
    std::array<int8_t, groupCount * groupCount> actions;
    actions.fill(-1);
    const auto actionOf = [&](ZElementGroup from, ZElementGroup to) {
        const auto f = static_cast<size_t>(from);
        const auto t = static_cast<size_t>(to);
        const auto ask = [&] {
            const std::string action =
                ZSwapOverUtil::GetActionName(ZEraseDefine::GetGroupString(from), ZEraseDefine::GetGroupString(to));
            return action == ZSwapOverUtil::DEFAULT_ACTION ? leftToMatches
                   : action == "LineH"                     ? lineH
                   : action == "LineV"                     ? lineV
                   : action == "EraseColor"                ? eraseColour
                   : action == "Bomb"                      ? bomb
                                                           : otherAction;
        };
        if (f >= groupCount || t >= groupCount)
            return ask();
        int8_t& answer = actions[f * groupCount + t];
        if (answer < 0)
            answer = ask();
        return answer;
    };
    const auto isLeftToMatches = [&](ZElementGroup from, ZElementGroup to) {
        return actionOf(from, to) == leftToMatches;
    };
    // Whether the message table lets a double tap pass every piece of a family (it gives the family no text for it),
    // asked once per family met in this listing: 1 where it does, 0 where it does not.
    std::array<int8_t, groupCount> tapPasses;
    tapPasses.fill(-1);
    const auto passesTap = [&](const ZEraseElement& piece) {
        const auto g = static_cast<size_t>(piece.group());
        const auto ask = [&] {
            const std::optional<std::string> text = ZMsgUtil::GetMsgAction(piece, ZEraseDefine::MSG_DOUBLE_TAP);
            return static_cast<int8_t>(!text || text->empty() ? 1 : 0);
        };
        if (g >= groupCount)
            return ask() == 1;
        if (tapPasses[g] < 0)
            tapPasses[g] = ask();
        return tapPasses[g] == 1;
    };
    // Whether a piece of the cell may take a double tap: the cell's look for the piece that takes one
    // (ZEraseCell::MsgTarget) finds none where the table lets it pass every centre piece of the cell and the cell's
    // placeholder, which answers last. Most cells hold plain pieces alone, so they are passed over without the look.
    const auto mayTakeTap = [&](const ZEraseCell& cell) {
        int emptyLayer = -1;
        for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer) {
            const Ref<ZEraseElement>& piece = cell.Get(LayerAt(layer), ZCellShape::CENTER);
            if (!piece) {
                emptyLayer = emptyLayer < 0 ? layer : emptyLayer;
                continue;
            }
            if (!passesTap(*piece))
                return true;
        }
        // The placeholder, as the cell gives it for a layer without a piece, looked up until its family is known.
        if (const int8_t placeholder = tapPasses[static_cast<size_t>(ZElementGroup::EMPTY)]; placeholder >= 0)
            return placeholder == 0;
        return emptyLayer < 0 || !passesTap(*cell.GetOrEmpty(LayerAt(emptyLayer), ZCellShape::CENTER));
    };
    for (int32_t x = 0; x < map.width(); ++x) {
        for (int32_t y = 0; y < map.height(); ++y) {
            const ZCoordinate co(x, y);
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (!cell)
                continue;
            if (const Ref<ZEraseElement> tapped =
                    !shortWays || mayTakeTap(*cell) ? cell->MsgTarget(ZEraseDefine::MSG_DOUBLE_TAP, ZCellShape::CENTER)
                                                    : nullptr) {
                AIMove tap;
                tap.type = AIMoveType::TAP;
                tap.coFrom = co;
                // The taps of a line piece, a bomb or a colour special are answered from the board, as the piece's
                // own reaction would answer them for what the strategies read.
                if (shortWays)
                    tap.msgRsp = TapAnswer(board, map, tapped);
                if (!tap.msgRsp) {
                    tap.msgRsp = MakeRef<ZEraseMsgResponse>();
                    ZMsgUtil::SendMsg(tapped, *ZPatternHelper::DoubleTapPattern(co), flow, *tap.msgRsp);
                }
                moves.push_back(std::move(tap));
            }
            for (const ZDirection dir : Check_Directions) {
                const ZCoordinate n = co + dir;
                // Most pairs are told from the board read above: no cell to swap with, or two cells that are not
                // frozen, whose pieces the swap table leaves to their matches and through which no row, column or
                // square would run once exchanged (the colours of such cells go with their pieces).
                // Whether a row, column or square would run through the two cells once exchanged, where that is told
                // from the board read above: -1 where it is not.
                int8_t exchangeMayMatch = -1;
                if (shortWays) {
                    const size_t i = board.IndexOf(x, y);
                    if (!board.Holds(n.x, n.y))
                        continue;
                    const size_t j = board.IndexOf(n.x, n.y);
                    if (!standing && board.objects[i] && board.objects[j] && !board.frozen[i] && !board.frozen[j]) {
                        exchangeMayMatch = board.ExchangeMayMatch(i, j) ? 1 : 0;
                        if (exchangeMayMatch == 0 && isLeftToMatches(board.groups[i], board.groups[j]))
                            continue;
                    }
                }
                // A cell always gives a piece or its placeholder, so where the board read above holds a cell at n,
                // n has one.
                if (!map.CanSwap(co, n) || (!shortWays && !ObjectOf(map, n)))
                    continue;
                // Two pieces that the swap table leaves to their matches, in cells that are not frozen on a board
                // without jam, which the matches' messages would look for on the exchanged board: their matches are
                // looked for with each cell read as holding the other's pieces, without exchanging them and back.
                if (shortWays && !board.anyJam && !board.frozen[board.IndexOf(x, y)] &&
                    !board.frozen[board.IndexOf(n.x, n.y)]) {
                    const Ref<ZEraseElement>& from = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
                    const Ref<ZEraseElement>& to = map.GetCell(n)->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
                    if (from && to && isLeftToMatches(from->group(), to->group())) {
                        // Both cells hold pieces, so the look through them was made above unless the board holds a
                        // row, column or square already.
                        if (!standing && exchangeMayMatch != 1)
                            continue;
                        if (const std::optional<std::vector<Ref<ZErasePattern>>> found =
                                ZPatternUtil::FindErasePatternsThroughExchange(map, co, n, colours)) {
                            listMatches(ListedMatches(board, map, *found), co, n);
                            continue;
                        }
                    }
                }
                if (!map.SwapElement(co, n))
                    continue;
                // The cell's piece now stands at n.
                const Ref<ZEraseElement> from = ObjectOf(map, n);
                const Ref<ZEraseElement> to = ObjectOf(map, co);
                std::vector<Ref<ZErasePattern>> found;
                if (!shortWays) {
                    const std::vector<Ref<ZEraseElement>> pieces = {from, to};
                    found = ZPatternUtil::FindErasePatterns(map, &pieces);
                } else {
                    // The exchanged pieces took their colours with them, so where the look through the two cells was
                    // made before the exchange, its answer stands after it.
                    const bool mayMatch =
                        standing || (exchangeMayMatch >= 0 ? exchangeMayMatch == 1
                                                           : ZPatternUtil::MayHoldPatternThrough(map, co, n, colours));
                    // Most trials swap two pieces that the swap table leaves to their matches and make none: such a
                    // swap goes back, and nothing more is worked out for it.
                    if (!mayMatch && isLeftToMatches(from->group(), to->group())) {
                        map.SwapElement(co, n);
                        continue;
                    }
                    if (mayMatch) {
                        const std::vector<Ref<ZEraseElement>> pieces = {from, to};
                        found = ZPatternUtil::FindErasePatternsThrough(map, &pieces, co, n, colours);
                    }
                }
                if (shortWays) {
                    const int8_t action = actionOf(from->group(), to->group());
                    // Two pieces that the swap table leaves to their matches get its default answer: their matches,
                    // to be swapped back when undone, or, without any, no move. It is made here, without asking the
                    // table, the action or the response again; with no match no response is made at all.
                    if (action == leftToMatches) {
                        ZEraseMsgList matches = ListedMatches(board, map, found);
                        map.SwapElement(co, n);
                        listMatches(matches, co, n);
                        continue;
                    }
                    // The trials that fire a line piece, a bomb or a colour special are answered from the board, as
                    // the swap table's actions would answer them for what the strategies read; the cells are found
                    // before the matches' messages are made, which draw their groups first.
                    std::optional<std::vector<ZCoordinate>> fired;
                    const std::string* firedMsg = nullptr;
                    if (action == lineH || action == lineV) {
                        fired = FiredLineCells(map, from, to, action == lineH);
                        firedMsg = &lineErase;
                    } else if (action == eraseColour) {
                        fired = ColourSpecialCells(board, map, from, to);
                        firedMsg = &sameColourErase;
                    } else if (action == bomb) {
                        fired = FiredBombCells(map, from, to);
                        firedMsg = &bombErase;
                    }
                    if (fired) {
                        const ZEraseMsgList matches = ListedMatches(board, map, found);
                        Ref<ZEraseMsgResponse> rsp = ListedAnswer(*firedMsg, *fired, matches);
                        map.SwapElement(co, n);
                        moves.push_back(AIMove{AIMoveType::SWAP, std::move(rsp), co, n});
                        continue;
                    }
                }
                const ZEraseMsgList messages = ZPatternHelper::PatternMsgs(map, &found);
                auto rsp = MakeRef<ZEraseMsgResponse>();
                ZSwapOverUtil::DoSwap(from, to, messages, flow, *rsp);
                // The messages of the swap rule's answer, not the reactions that their deliveries add after them.
                const size_t answered = rsp->patterns().size();
                for (size_t i = 0; i < answered; ++i) {
                    if (rsp->patterns()[i]->msg != ZEraseDefine::MSG_SWAP)
                        continue;
                    const Ref<ZEraseMsg> msg = rsp->patterns()[i];
                    for (const ZCoordinate& c : msg->elements)
                        if (const Ref<ZEraseCell>& target = map.GetCell(c))
                            if (const Ref<ZEraseElement> e = target->MsgTarget(msg->msg, msg->shape))
                                ZMsgUtil::SendMsg(e, *msg, flow, *rsp);
                }
                const auto type = rsp->swapType();
                Ref<ZEraseMsgResponse> reverse;
                if (type == ZEraseMsgResponse::SwapType::IRREVERSIBLE) {
                    reverse = MakeRef<ZEraseMsgResponse>();
                    ZSwapOverUtil::DoSwap(to, from, messages, flow, *reverse);
                }
                map.SwapElement(co, n);
                if (type == ZEraseMsgResponse::SwapType::INVAILD)
                    continue;
                if (reverse)
                    moves.push_back(AIMove{AIMoveType::SWAP, reverse, n, co});
                moves.push_back(AIMove{AIMoveType::SWAP, rsp, co, n});
            }
        }
    }
    return moves;
}

ZEraseRuntimeData* ZBotAI::runtime() const {
    return _bundle ? _bundle->runtime().get() : nullptr;
}

ZEraseMap* ZBotAI::eraseMap() const {
    return _bundle ? _bundle->map().get() : nullptr;
}

bool ZBotAI::isInBonusMode() const {
    return _isInBonusMode;
}

int32_t ZBotAI::operationBlockCount() const {
    return _operationBlockCount;
}

void ZBotAI::SetOperationBlockCount(int32_t value) {
    _operationBlockCount = value;
}

bool ZBotAI::operatableWhileSegmentsNotEmpty() const {
    return _operationBlockCount == 0;
}

} // namespace ZMatch3
