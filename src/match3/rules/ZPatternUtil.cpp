#include "match3/rules/ZPatternUtil.h"

#include "match3/rules/ZColourRuns.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/board/ZEraseMapBase.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "platform/base/Service.h"
#include "platform/script/ScriptEnvironment.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_set>
#include <vector>

namespace {

// The current check turn of the searches; it only grows, wrapping to 0.
struct PatternCheckTurn {
    int32_t _checkTurn = 0;
};

int32_t& CheckTurn() {
    return Service<PatternCheckTurn>()._checkTurn;
}

using P = ZPatternUtil::PatternSet;

P Set(PatternName name, std::vector<ZCoordinate> offsets, bool fixCenter, bool checkExtension) {
    P set;
    set.name = name;
    set.template_ = std::move(offsets);
    set.fixCenter = fixCenter;
    set.checkExtension = checkExtension;
    return set;
}

Ref<ZEraseElement> ObjectAt(const ZEraseMapBase& map, const ZCoordinate& co) {
    return map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
}

bool IsHeld(const ZEraseElement& e) {
    return e.GetCommonValue(CommonIntKey::MATCHING) != 0 || e.GetCommonValue(CommonIntKey::FALLING) != 0;
}

bool BlocksBlast(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell && cell->exploreBlock();
}

bool IsUncovered(const ZEraseMapBase& map, const Ref<ZEraseElement>& e) {
    const Ref<ZEraseCell>& cell = map.GetCell(e->coordinate());
    return cell && cell->GetTopElement(ZElementLayer::SAND) == e;
}

// Pieces in first-insertion order, equal by id. A pattern holds a handful of pieces, so the ids are looked through
// in a list rather than hashed.
class OrderedPieces {
public:
    // A pattern with its extensions rarely holds more pieces than this: room for them is made once.
    static constexpr size_t usualSize = 8;

    OrderedPieces() {
        _ids.reserve(usualSize);
        _list.reserve(usualSize);
    }
    bool Add(const Ref<ZEraseElement>& e) {
        const int32_t id = e->id();
        if (Contains(id))
            return false;
        _ids.push_back(id);
        _list.push_back(e);
        return true;
    }
    bool Contains(const ZEraseElement& e) const { return Contains(e.id()); }
    const std::vector<Ref<ZEraseElement>>& list() const { return _list; }

private:
    bool Contains(int32_t id) const { return std::find(_ids.begin(), _ids.end(), id) != _ids.end(); }

    std::vector<int32_t> _ids;
    std::vector<Ref<ZEraseElement>> _list;
};

// The colour by which a centre object could join a pattern in a cell that stands and is not frozen, or 0 when it
// cannot.
int32_t PieceLinkColour(const ZEraseElement& piece) {
    // The piece's row is read once for its family and its colour.
    const Config::M3ElementConfig::Row& row = *piece.data();
    if (row.Group != ZElementGroup::NORMAL || IsHeld(piece))
        return 0;
    return row.EraseColor > 0 ? row.EraseColor : 0;
}

// The colour by which the piece at co could join a pattern, or 0 when it cannot: the same test as
// CanElementBeLinked, without the check turn.
int32_t LinkColour(const ZEraseMapBase& map, int32_t x, int32_t y) {
    const Ref<ZEraseCell>& cell = map.GetCell(x, y);
    if (!cell || cell->isFrozen())
        return 0;
    const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    return piece ? PieceLinkColour(*piece) : 0;
}

int32_t LinkColour(const ZEraseMapBase& map, const ZCoordinate& co) {
    return LinkColour(map, co.x, co.y);
}

// Whether a row, column or square of one colour runs through either cell, the colour of a position (x, y) on the board
// read from colourAt.
template <class ColourAt>
bool ThroughEither(int32_t width, int32_t height, const ZCoordinate& a, const ZCoordinate& b, ColourAt colourAt) {
    const auto at = [&](int32_t x, int32_t y) {
        return x >= 0 && x < width && y >= 0 && y < height ? colourAt(x, y) : 0;
    };
    return ZColourRuns::RunThrough(a.x, a.y, at) || ZColourRuns::RunThrough(b.x, b.y, at);
}

// Whether every cell of the template, laid at origin, holds a piece that could be linked in that colour (colours are
// the board's LinkColours). MatchPattern refuses a template that fails here before it marks or draws anything.
bool TemplateMayFit(const ZMapUtil<int32_t>& colours, const ZCoordinate& origin, int32_t colour, const P& p) {
    for (const ZCoordinate& offset : p.template_)
        if (colours.Get(origin.x + offset.x, origin.y + offset.y) != colour)
            return false;
    return true;
}

// Whether the colours (x, y) -> colourAt(x, y) of a width x height board hold three of one colour in a row or a column,
// or four in a square.
template <class ColourAt>
bool ColoursMayHoldPattern(int32_t width, int32_t height, ColourAt at) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t c = at(x, y);
            if (c == 0)
                continue;
            if (x + 2 < width && at(x + 1, y) == c && at(x + 2, y) == c)
                return true;
            if (y + 2 < height && at(x, y + 1) == c && at(x, y + 2) == c)
                return true;
            if (x + 1 < width && y + 1 < height && at(x + 1, y) == c && at(x, y + 1) == c && at(x + 1, y + 1) == c)
                return true;
        }
    return false;
}

// The same-colour group of `element` that a pattern could be made of: from each piece reached, the runs of pieces in
// the four directions that `joins` lets in, not yet marked in this check turn, each marked as it is reached.
// joins(co, colour) gives the piece at co when it could be linked in that colour, or none where a run ends. A group of
// fewer than three pieces counts for nothing.
template <class Joins>
std::vector<Ref<ZEraseElement>> Flood(const Ref<ZEraseElement>& element, Joins joins) {
    if (!element || ZPatternUtil::IsCheckTurnMatch(*element) || IsHeld(*element) || element->color() <= 0)
        return {};
    constexpr int MAX_POPPED_CELLS = 200;
    const int32_t color = element->color();
    // Most searches find fewer than three pieces and give nothing back: the group and the cells still to look from
    // are gathered in lists kept from search to search, and the group is copied out only when it counts.
    thread_local std::vector<Ref<ZEraseElement>> result;
    thread_local std::vector<ZCoordinate> stack;
    result.clear();
    stack.clear();
    stack.push_back(element->coordinate());
    int popped = 0;
    while (!stack.empty() && popped < MAX_POPPED_CELLS) {
        const ZCoordinate from = stack.back();
        stack.pop_back();
        ++popped;
        for (ZDirection dir : ZEraseDefine::ALL_DIRS) {
            for (ZCoordinate co = from + dir;; co = co + dir) {
                const Ref<ZEraseElement>* piece = joins(co, color);
                if (!piece || ZPatternUtil::IsCheckTurnMatch(**piece))
                    break;
                ZPatternUtil::ApplyCheckTurnMatch(**piece);
                result.push_back(*piece);
                stack.push_back(co);
            }
        }
    }
    if (result.size() < 3) {
        result.clear();
        return {};
    }
    std::vector<Ref<ZEraseElement>> group(result.begin(), result.end());
    result.clear();
    return group;
}

// The groups that flood(piece) finds from each of the given pieces, or from every position's piece (x outer, y inner)
// without any, in one new check turn; the empty ones are left out.
template <class FloodFrom>
std::vector<std::vector<Ref<ZEraseElement>>>
EachGroup(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>* eleBase, FloodFrom flood) {
    ZPatternUtil::IncreateTurn();
    std::vector<std::vector<Ref<ZEraseElement>>> groups;
    const auto add = [&](const Ref<ZEraseElement>& piece) {
        if (auto group = flood(piece); !group.empty())
            groups.push_back(std::move(group));
    };
    if (eleBase) {
        for (const Ref<ZEraseElement>& piece : *eleBase)
            add(piece);
        return groups;
    }
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y)
            add(ObjectAt(map, {x, y}));
    return groups;
}

// Tells, for the positions named changed since a look, which of them that look has met already: a fall names its cells
// at its steps and marks, so a position may come many times between two looks, and it reads the same every time.
class NamedOnce {
public:
    explicit NamedOnce(const ZMapUtil<int32_t>& board) : width(board.width()) {
        const size_t size = static_cast<size_t>(board.width()) * static_cast<size_t>(board.height());
        if (stamps.size() < size)
            stamps.resize(size, 0);
        ++look;
    }

    // Whether the position, which is on the board, comes for the first time in this look.
    bool First(int32_t x, int32_t y) {
        uint64_t& stamp = stamps[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
        if (stamp == look)
            return false;
        stamp = look;
        return true;
    }

private:
    static thread_local std::vector<uint64_t> stamps;
    static thread_local uint64_t look;
    int32_t width;
};

thread_local std::vector<uint64_t> NamedOnce::stamps;
thread_local uint64_t NamedOnce::look = 0;

// The board's LinkColours, kept from search to search: a cascade asks for them on every beat on which the board has
// changed, and a beat changes a few cells. Only the cells named changed since the last look are read again (see
// ZBoardRevision); all of them on another board, after a change of layout or of more cells than are kept, and on every
// look while a script has patched any method, as the reads go through slotted methods that a patch may answer
// otherwise.
const ZMapUtil<int32_t>& KeptLinkColours(const ZEraseMapBase& map) {
    struct Kept {
        const ZEraseMapBase* map = nullptr;
        uint64_t layout = 0;
        uint64_t positionsRead = 0;
        ZMapUtil<int32_t> colours;
    };
    thread_local Kept kept;
    const int32_t width = map.width();
    const int32_t height = map.height();
    const uint64_t named = ZBoardRevision::positionsNamed;
    if (kept.map != &map || kept.layout != ZBoardRevision::layout || kept.colours.width() != width ||
        kept.colours.height() != height || named - kept.positionsRead > ZBoardRevision::keptPositions ||
        script::AnySlotFilled()) {
        kept.map = &map;
        kept.layout = ZBoardRevision::layout;
        kept.colours = ZMapUtil<int32_t>(width, height, 0);
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                kept.colours.Set(x, y, LinkColour(map, x, y));
    } else {
        NamedOnce once(kept.colours);
        for (uint64_t i = kept.positionsRead; i < named; ++i) {
            const ZBoardRevision::Position& at = ZBoardRevision::positionsChanged[i % ZBoardRevision::keptPositions];
            if (kept.colours.IsInMap(at.x, at.y) && once.First(at.x, at.y))
                kept.colours.Set(at.x, at.y, LinkColour(map, at.x, at.y));
        }
    }
    kept.positionsRead = named;
    return kept.colours;
}

// ColoursMayHoldPattern over the board's kept colours. A board that held no row, column or square at the last look
// can hold one now only through a position named changed since, as the cells of one that has come about cannot all
// have kept their colours; so after such a look only the named positions are looked at, on the conditions on which
// KeptLinkColours reads only those again, and the whole board otherwise.
bool ColoursMayHoldPatternNow(const ZEraseMapBase& map, const ZMapUtil<int32_t>& colours) {
    struct Look {
        const ZEraseMapBase* map = nullptr;
        uint64_t layout = 0;
        uint64_t positionsRead = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool mayHold = true;
    };
    thread_local Look last;
    const int32_t width = colours.width();
    const int32_t height = colours.height();
    const uint64_t named = ZBoardRevision::positionsNamed;
    const auto at = [&](int32_t x, int32_t y) { return colours.Get(x, y); };
    bool mayHold = false;
    if (last.map == &map && !last.mayHold && last.layout == ZBoardRevision::layout && last.width == width &&
        last.height == height && named - last.positionsRead <= ZBoardRevision::keptPositions &&
        !script::AnySlotFilled()) {
        NamedOnce once(colours);
        for (uint64_t i = last.positionsRead; i < named && !mayHold; ++i) {
            const ZBoardRevision::Position& p = ZBoardRevision::positionsChanged[i % ZBoardRevision::keptPositions];
            mayHold = colours.IsInMap(p.x, p.y) && once.First(p.x, p.y) && ZColourRuns::RunThrough(p.x, p.y, at);
        }
    } else {
        mayHold = ColoursMayHoldPattern(width, height, [&](int32_t x, int32_t y) { return colours.At(x, y); });
    }
    last = {&map, ZBoardRevision::layout, named, width, height, mayHold};
    return mayHold;
}

} // namespace

// Every pattern holds three linkable pieces of one colour in a row or a column, or four in a square. A board without
// any of those has no pattern, and the whole search, which walks every group, can be skipped. Most searches of a
// cascade and of the bot's trial swaps end so; this leaves the check turn and every mark as they are, which only a
// later search reads, after it has started a new turn.
bool ZPatternUtil::MayHoldPattern(const ZEraseMapBase& map) {
    // The cascade check asks again on every beat while a match plays out on an unchanged board.
    struct Answer {
        const ZEraseMapBase* map = nullptr;
        uint64_t revision = 0;
        bool mayHold = false;
    };
    thread_local Answer last;
    if (last.map == &map && last.revision == ZBoardRevision::current)
        return last.mayHold;
    const ZMapUtil<int32_t>& colours = KeptLinkColours(map);
    last = {&map, ZBoardRevision::current, ColoursMayHoldPatternNow(map, colours)};
    return last.mayHold;
}

bool ZPatternUtil::LinkColoursMayHoldPattern(const ZEraseMapBase& map) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    if (width <= 0 || height <= 0)
        return false;
    thread_local std::vector<int32_t> colours;
    colours.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            colours[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)] =
                LinkColour(map, x, y);
    return ColoursMayHoldPattern(width, height, [&](int32_t x, int32_t y) {
        return colours[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width)];
    });
}

bool ZPatternUtil::MayHoldPatternThrough(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b) {
    return ThroughEither(map.width(), map.height(), a, b, [&](int32_t x, int32_t y) { return LinkColour(map, x, y); });
}

ZMapUtil<int32_t> ZPatternUtil::LinkColours(const ZEraseMapBase& map) {
    return KeptLinkColours(map);
}

bool ZPatternUtil::MayHoldPatternThrough(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b,
                                         const ZMapUtil<int32_t>& colours) {
    const int32_t colourA = LinkColour(map, a);
    const int32_t colourB = LinkColour(map, b);
    return ThroughEither(map.width(), map.height(), a, b, [&](int32_t x, int32_t y) {
        return x == a.x && y == a.y ? colourA : x == b.x && y == b.y ? colourB : colours.Get(x, y);
    });
}

bool ZPatternUtil::MayHoldPatternThroughExchange(const ZMapUtil<int32_t>& colours, const ZCoordinate& a,
                                                 const ZCoordinate& b) {
    const int32_t colourA = colours.Get(b.x, b.y);
    const int32_t colourB = colours.Get(a.x, a.y);
    return ThroughEither(colours.width(), colours.height(), a, b, [&](int32_t x, int32_t y) {
        return x == a.x && y == a.y ? colourA : x == b.x && y == b.y ? colourB : colours.Get(x, y);
    });
}

const std::vector<P>& ZPatternUtil::patterns() {
    static const std::vector<P> _patterns = {
        Set(PatternName::FIVE_ONE_LINE, {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, false, true),
        Set(PatternName::FIVE_ONE_LINE, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, false, true),
        Set(PatternName::L_STYLE, {{-2, 0}, {-1, 0}, {0, -1}, {0, -2}}, true, true),
        Set(PatternName::L_STYLE, {{1, 0}, {2, 0}, {0, 1}, {0, 2}}, true, true),
        Set(PatternName::L_STYLE, {{1, 0}, {2, 0}, {0, -1}, {0, -2}}, true, true),
        Set(PatternName::L_STYLE, {{-2, 0}, {-1, 0}, {0, 1}, {0, 2}}, true, true),
        Set(PatternName::T_STYLE, {{-1, 0}, {1, 0}, {0, -1}, {0, -2}}, true, true),
        Set(PatternName::T_STYLE, {{1, 0}, {2, 0}, {0, 1}, {0, -1}}, true, true),
        Set(PatternName::T_STYLE, {{0, 1}, {0, 2}, {-1, 0}, {1, 0}}, true, true),
        Set(PatternName::T_STYLE, {{-2, 0}, {-1, 0}, {0, 1}, {0, -1}}, true, true),
        Set(PatternName::CROSS_STYLE, {{-1, 0}, {1, 0}, {0, 1}, {0, -1}}, true, true),
        Set(PatternName::FOUR_ONE_LINE_V, {{0, 1}, {0, 2}, {0, 3}}, false, true),
        Set(PatternName::FOUR_ONE_LINE_H, {{1, 0}, {2, 0}, {3, 0}}, false, true),
        Set(PatternName::SQUARE, {{1, 0}, {0, 1}, {1, 1}}, false, true),
        Set(PatternName::THREE, {{1, 0}, {2, 0}}, false, false),
        Set(PatternName::THREE, {{0, 1}, {0, 2}}, false, false),
    };
    return _patterns;
}

const std::vector<P>& ZPatternUtil::easyPatterns() {
    static const std::vector<P> _easyPatterns = {
        Set(PatternName::THREE, {{0, 1}, {0, 2}}, false, false),
        Set(PatternName::THREE, {{0, -1}, {0, 1}}, false, false),
        Set(PatternName::THREE, {{0, -1}, {0, -2}}, false, false),
        Set(PatternName::THREE, {{1, 0}, {2, 0}}, false, false),
        Set(PatternName::THREE, {{-1, 0}, {1, 0}}, false, false),
        Set(PatternName::THREE, {{-1, 0}, {-2, 0}}, false, false),
        Set(PatternName::SQUARE, {{1, 0}, {0, 1}, {1, 1}}, false, false),
        Set(PatternName::SQUARE, {{-1, 0}, {0, 1}, {-1, 1}}, false, false),
        Set(PatternName::SQUARE, {{0, -1}, {1, -1}, {1, 0}}, false, false),
        Set(PatternName::SQUARE, {{-1, 0}, {-1, -1}, {0, -1}}, false, false),
    };
    return _easyPatterns;
}

const std::vector<P>& ZPatternUtil::extensionPatterns() {
    static const std::vector<P> _extensionPatterns = {
        Set(PatternName::THREE, {{0, 1}, {0, 2}}, false, false),
        Set(PatternName::THREE, {{0, -1}, {0, 1}}, false, false),
        Set(PatternName::THREE, {{0, -1}, {0, -2}}, false, false),
        Set(PatternName::THREE, {{1, 0}, {2, 0}}, false, false),
        Set(PatternName::THREE, {{-1, 0}, {1, 0}}, false, false),
        Set(PatternName::THREE, {{-1, 0}, {-2, 0}}, false, false),
    };
    return _extensionPatterns;
}

const std::vector<ZPatternUtil::ExploreBlockSet>& ZPatternUtil::explorePatterns() {
    static const std::vector<ExploreBlockSet> _exporePatterns = [] {
        auto rule = [](int32_t x, int32_t y, std::vector<std::vector<ZCoordinate>> rows) {
            ExploreBlockSet set;
            set.x = x;
            set.y = y;
            set.template_ = std::move(rows);
            return set;
        };
        return std::vector<ExploreBlockSet>{
            rule(2, 2, {{{0, 1}, {1, 0}}}),
            rule(2, 3, {{{0, 1}}, {{1, 1}}}),
            rule(3, 2, {{{1, 0}}, {{1, 1}}}),
            rule(3, 3, {{{1, 0}, {0, 1}}, {{1, 1}}, {{2, 1}, {1, 2}}}),
            rule(2, 4, {{{0, 1}}, {{1, 2}}, {{1, 1}, {0, 2}}}),
            rule(4, 2, {{{1, 0}}, {{2, 1}}, {{1, 1}, {2, 0}}}),
        };
    }();
    return _exporePatterns;
}

bool ZPatternUtil::IsCheckTurnMatch(const ZEraseElement& e) {
    return e.GetCommonValue(CommonIntKey::PARTTEN_CHECK_TURN) == CheckTurn();
}

void ZPatternUtil::ApplyCheckTurnMatch(ZEraseElement& e) {
    e.SetCommonValue(CommonIntKey::PARTTEN_CHECK_TURN, CheckTurn());
}

void ZPatternUtil::ClearCheckTurnMatch(ZEraseElement& e) {
    e.SetCommonValue(CommonIntKey::PARTTEN_CHECK_TURN, 0);
}

void ZPatternUtil::IncreateTurn() {
    int32_t& turn = CheckTurn();
    turn = turn == INT32_MAX ? 0 : std::max(turn + 1, 0);
}

bool ZPatternUtil::CanElementBeLinked(const ZEraseMapBase& map, const ZCoordinate& coordinate, int32_t color) {
    if (!map.IsObjectCanLink(coordinate))
        return false;
    const Ref<ZEraseElement> piece = ObjectAt(map, coordinate);
    return piece && !IsCheckTurnMatch(*piece) && piece->group() == ZElementGroup::NORMAL && piece->color() == color &&
           !IsHeld(*piece);
}

std::vector<Ref<ZEraseElement>> ZPatternUtil::FindLinkedElements(const ZEraseMapBase& map,
                                                                 const Ref<ZEraseElement>& element) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    return Flood(element, [&](const ZCoordinate& co, int32_t color) -> const Ref<ZEraseElement>* {
        if (!co.IsInBox(width, height))
            return nullptr;
        // The position's cell, looked up once for the link test and the piece.
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (!cell || cell->isFrozen())
            return nullptr;
        const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
        if (!piece || piece->color() != color || piece->group() != ZElementGroup::NORMAL || IsHeld(*piece))
            return nullptr;
        return &piece;
    });
}

std::vector<std::vector<Ref<ZEraseElement>>>
ZPatternUtil::FindLinkedElements(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>* eleBase) {
    return EachGroup(map, eleBase, [&](const Ref<ZEraseElement>& piece) { return FindLinkedElements(map, piece); });
}

namespace {

// Where a pattern's special piece goes, `members` being its pieces in order and `origin` its anchor's cell: the last
// member that is one of the two pieces of the swap being resolved, else the first that has just landed, when that
// piece is uncovered; otherwise the last uncovered member in an order shuffled with the board's generator, one draw per
// member, or the anchor's cell when every member is covered. member(i) gives the i-th of the `count` members.
template <class MemberAt>
ZCoordinate ChooseCentre(const ZEraseMapBase& map, size_t count, MemberAt member, const ZCoordinate& origin) {
    const Ref<ZEraseElement>* candidate = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (member(i)->GetCommonValue(CommonIntKey::OPERATED) == 1)
            candidate = &member(i);
    if (!candidate) {
        for (size_t i = 0; i < count; ++i)
            if (member(i)->GetCommonValue(CommonIntKey::FALL_ENDED) == 1) {
                candidate = &member(i);
                break;
            }
    }
    if (candidate && IsUncovered(map, *candidate))
        return (*candidate)->coordinate();
    // The members' numbers are shuffled rather than the pieces: the same draws give the same order.
    thread_local std::vector<uint32_t> order;
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = static_cast<uint32_t>(i);
    ZEraseRandom::ArrayShuffle(order);
    const Ref<ZEraseElement>* uncovered = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (const Ref<ZEraseElement>& shuffled = member(order[i]); IsUncovered(map, shuffled))
            uncovered = &shuffled;
    return uncovered ? (*uncovered)->coordinate() : origin;
}

// MatchPattern as the rules describe it, asking the board at every cell.
Ref<ZErasePattern> MatchPatternOn(const ZEraseMapBase& map, const Ref<ZEraseElement>& e, const P& p) {
    if (!e || ZPatternUtil::IsCheckTurnMatch(*e))
        return nullptr;
    const int32_t color = e->color();
    const ZCoordinate origin = e->coordinate();
    const auto linked = [&](const ZCoordinate& co) { return ZPatternUtil::CanElementBeLinked(map, co, color); };
    OrderedPieces members;
    members.Add(e);
    for (const ZCoordinate& offset : p.template_) {
        if (!linked(origin + offset))
            return nullptr;
        members.Add(ObjectAt(map, origin + offset));
    }

    if (p.checkExtension) {
        std::vector<Ref<ZEraseElement>> stack;
        std::unordered_set<int32_t> stacked;
        auto extend = [&](const ZEraseElement& r) {
            for (const P& ext : ZPatternUtil::extensionPatterns()) {
                bool all = true;
                for (const ZCoordinate& offset : ext.template_)
                    all = all && linked(r.coordinate() + offset);
                if (!all)
                    continue;
                for (const ZCoordinate& offset : ext.template_) {
                    const Ref<ZEraseElement> piece = ObjectAt(map, r.coordinate() + offset);
                    if (!members.Contains(*piece) && stacked.insert(piece->id()).second)
                        stack.push_back(piece);
                }
            }
        };
        const std::vector<Ref<ZEraseElement>> firstPass = members.list();
        for (const Ref<ZEraseElement>& r : firstPass)
            extend(*r);
        while (!stack.empty()) {
            const Ref<ZEraseElement> piece = stack.back();
            stack.pop_back();
            stacked.erase(piece->id());
            members.Add(piece);
            extend(*piece);
        }
    }

    auto found = MakeRef<ZErasePattern>();
    found->name = p.name;
    found->elements.reserve(members.list().size());
    for (const Ref<ZEraseElement>& member : members.list()) {
        found->elements.push_back(member->coordinate());
        ZPatternUtil::ApplyCheckTurnMatch(*member);
    }
    const std::vector<Ref<ZEraseElement>>& list = members.list();
    found->center =
        ChooseCentre(map, list.size(), [&](size_t i) -> const Ref<ZEraseElement>& { return list[i]; }, origin);
    return found;
}

} // namespace

Ref<ZErasePattern> ZPatternUtil::MatchPattern(const ZEraseMapBase& map, const Ref<ZEraseElement>& e,
                                              const PatternSet& p) {
    return MatchPatternOn(map, e, p);
}

namespace {

// The matches of the same-colour groups as the rules describe them, the board's LinkColours being `colours`: a template
// is tried only where the colours let it fit, and then through MatchPattern, which a script's patch may answer
// otherwise.
std::vector<Ref<ZErasePattern>> MatchGroups(const ZEraseMapBase& map,
                                            const std::vector<std::vector<Ref<ZEraseElement>>>& groups,
                                            const ZMapUtil<int32_t>& colours) {
    std::vector<Ref<ZErasePattern>> found;
    for (const auto& group : groups) {
        ZPatternUtil::IncreateTurn();
        for (const P& p : ZPatternUtil::patterns()) {
            if (group.size() < p.template_.size() + 1)
                continue;
            for (const Ref<ZEraseElement>& member : group) {
                if (!TemplateMayFit(colours, member->coordinate(), member->color(), p))
                    continue;
                if (Ref<ZErasePattern> pattern = ZPatternUtil::MatchPattern(map, member, p))
                    found.push_back(std::move(pattern));
            }
        }
    }
    return found;
}

// The search of FindErasePatterns through the board's own looks: while a script has patched a method, and where the
// plain search below cannot stand for it.
std::vector<Ref<ZErasePattern>> PatchedSearch(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>* eleBase,
                                              const ZMapUtil<int32_t>& colours) {
    const auto groups = ZPatternUtil::FindLinkedElements(map, eleBase);
    if (groups.empty())
        return {};
    return MatchGroups(map, groups, colours);
}

// A template as steps between the positions of the grid of a ColourSearch, with the box that it spans around its
// anchor.
struct GridTemplate {
    static constexpr size_t maxOffsets = 4;

    PatternName name = PatternName::NONE;
    bool checkExtension = false;
    size_t count = 0;
    std::array<ZCoordinate, maxOffsets> offsets{};
    std::array<ptrdiff_t, maxOffsets> steps{};
    // The box, as offsets from the anchor: left and down at most 0, right and up at least 0.
    int32_t left = 0;
    int32_t right = 0;
    int32_t down = 0;
    int32_t up = 0;
    // The fewest pieces of a group that it is tried on, and its box's width and height less one.
    size_t size = 1;
    int32_t across = 0;
    int32_t along = 0;
};

std::vector<GridTemplate> GridTemplates(const std::vector<P>& sets) {
    std::vector<GridTemplate> grid;
    grid.reserve(sets.size());
    for (const P& set : sets) {
        if (set.template_.size() > GridTemplate::maxOffsets)
            throw std::logic_error("A match template has more cells than the plain search holds");
        GridTemplate t;
        t.name = set.name;
        t.checkExtension = set.checkExtension;
        t.count = set.template_.size();
        for (size_t i = 0; i < t.count; ++i) {
            const ZCoordinate& offset = set.template_[i];
            t.offsets[i] = offset;
            t.left = offset.x < t.left ? offset.x : t.left;
            t.right = offset.x > t.right ? offset.x : t.right;
            t.down = offset.y < t.down ? offset.y : t.down;
            t.up = offset.y > t.up ? offset.y : t.up;
        }
        t.size = t.count + 1;
        t.across = t.right - t.left;
        t.along = t.up - t.down;
        grid.push_back(t);
    }
    return grid;
}

// FindErasePatterns worked out on the board's LinkColours as plain numbers. A position's colour tells all that the
// search asks of its piece but the piece's search mark: that a cell stands there, unfrozen, with a piece of the plain
// family that is neither matching nor falling, of that colour. So the floods and the templates walk the colours, laid
// out in a grid with a border that no template or run reaches past, and the marks are kept by position beside them:
// whether a flood of this search has taken the position's piece into a group, and which group's pattern last took
// it. The groups come out as FindLinkedElements finds them, in the same order with their members in the same order,
// and the templates are tried on them as MatchGroups tries them, so the patterns are the same; only the patterns
// found are made, their pieces looked up then, with the same draws for their centres at the same moments. A group's
// templates are tried only where its box can hold them. The search marks no piece and passes by the slotted looks,
// so it runs only while no script has filled a slot.
class ColourSearch {
public:
    ColourSearch(const ZEraseMapBase& map, const ZMapUtil<int32_t>& colours) : map(map), grid(Grid()) {
        grid.Lay(colours);
    }

    void SetColour(const ZCoordinate& co, int32_t colour) {
        if (co.IsInBox(grid.width, grid.height))
            grid.colours[grid.Index(co.x, co.y)] = colour;
    }

    // Reads the two cells, both on the board, as holding each other's pieces from here on: their colours, the pieces
    // that patterns through them take, and those pieces' cells. `pieceA` and `pieceB` are the pieces that a and b hold.
    void Exchange(const ZCoordinate& a, const Ref<ZEraseElement>& pieceA, const ZCoordinate& b,
                  const Ref<ZEraseElement>& pieceB) {
        exchanged = true;
        cellA = a;
        cellB = b;
        placeA = grid.Index(a.x, a.y);
        placeB = grid.Index(b.x, b.y);
        heldAtA = &pieceB;
        heldAtB = &pieceA;
        grid.colours[placeA] = PieceLinkColour(*pieceB);
        grid.colours[placeB] = PieceLinkColour(*pieceA);
    }

    // Floods the groups of FindLinkedElements(map, {piece of a, piece of b}) with the two exchanged.
    void GroupExchanged() {
        grid.NewSearch();
        StartAt(**heldAtB, placeB);
        StartAt(**heldAtA, placeA);
    }

    // Whether a row, column or square of one colour runs through either cell, or, without one, anywhere.
    bool MayHoldPatternThrough(const ZCoordinate& a, const ZCoordinate& b) const {
        const auto at = [&](int32_t x, int32_t y) {
            return x >= 0 && x < grid.width && y >= 0 && y < grid.height ? grid.colours[grid.Index(x, y)] : 0;
        };
        return ZColourRuns::RunThrough(a.x, a.y, at) || ZColourRuns::RunThrough(b.x, b.y, at) ||
               ColoursMayHoldPattern(grid.width, grid.height, at);
    }

    // Floods the groups of FindLinkedElements(map, eleBase). False, with nothing found, where a piece to flood from is
    // not the piece of the cell that it names as its own, which the marks by position cannot stand for.
    bool Group(const std::vector<Ref<ZEraseElement>>* eleBase) {
        grid.NewSearch();
        if (eleBase) {
            for (size_t i = 0; i < eleBase->size(); ++i)
                if (const Ref<ZEraseElement>& piece = (*eleBase)[i]; piece && !StartFrom(*piece))
                    return false;
            return true;
        }
        for (int32_t x = 0; x < grid.width; ++x)
            for (int32_t y = 0; y < grid.height; ++y) {
                const size_t index = grid.Index(x, y);
                // A linkable piece floods in its own colour; only another piece needs looking at.
                if (const int32_t colour = grid.colours[index]; colour != 0) {
                    if (grid.flooded[index] != grid.search)
                        Flood(index, colour);
                    continue;
                }
                const Ref<ZEraseCell>& cell = map.GetCell(x, y);
                if (!cell)
                    continue;
                if (const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
                    piece && !StartFrom(*piece))
                    return false;
            }
        return true;
    }

    bool FoundGroups() const { return grid.groupCount != 0; }

    // The patterns of the groups, in the order in which MatchGroups finds them.
    std::vector<Ref<ZErasePattern>> Match() {
        std::vector<Ref<ZErasePattern>> found;
        // The lists are read in place: matching changes none of them but the marks.
        const size_t* members = grid.members.data();
        int32_t* memberX = grid.memberX.data();
        int32_t* memberY = grid.memberY.data();
        const bool cutShort = grid.cutShort;
        for (size_t g = 0; g < grid.groupCount; ++g) {
            const size_t begin = grid.groupEnds[g] - grid.groupSizes[g];
            const size_t end = grid.groupEnds[g];
            const uint32_t mark = grid.NewGroupMark();
            // The box of the group's places, which holds every cell of the group's patterns: a template's cells and
            // its extensions are joined to its anchor, so a flood that reaches one reaches them all. Where a flood of
            // the search stopped at its bound, some may lie beyond, and the box is the bordered board's.
            int32_t left = -SearchGrid::border;
            int32_t right = grid.width - 1 + SearchGrid::border;
            int32_t down = -SearchGrid::border;
            int32_t up = grid.height - 1 + SearchGrid::border;
            for (size_t i = begin; i < end; ++i) {
                memberX[i] = grid.XOf(members[i]);
                memberY[i] = grid.YOf(members[i]);
            }
            if (!cutShort) {
                left = right = memberX[begin];
                down = up = memberY[begin];
                for (size_t i = begin + 1; i < end; ++i) {
                    left = memberX[i] < left ? memberX[i] : left;
                    right = memberX[i] > right ? memberX[i] : right;
                    down = memberY[i] < down ? memberY[i] : down;
                    up = memberY[i] > up ? memberY[i] : up;
                }
            }
            const int32_t across = right - left;
            const int32_t along = up - down;
            const std::vector<const GridTemplate*>& fitting = grid.Fitting(end - begin);
            for (size_t t = 0; t < fitting.size(); ++t) {
                const GridTemplate& p = *fitting[t];
                if (across < p.across || along < p.along)
                    continue;
                for (size_t i = begin; i < end; ++i) {
                    const int32_t x = memberX[i];
                    const int32_t y = memberY[i];
                    if (x + p.left < left || x + p.right > right || y + p.down < down || y + p.up > up)
                        continue;
                    if (Ref<ZErasePattern> pattern = MatchAt(members[i], p, mark))
                        found.push_back(std::move(pattern));
                }
            }
        }
        return found;
    }

private:
    // The colours of one board with the search's marks, kept from search to search on the thread, with the lists that a
    // search fills. A place is an index into the bordered grid, column by column.
    struct SearchGrid {
        // Wider than any template or extension reaches from a piece on the board.
        static constexpr int32_t border = 4;

        void Lay(const ZMapUtil<int32_t>& board) {
            if (board.width() != width || board.height() != height || templates.empty()) {
                width = board.width();
                height = board.height();
                // A column's places are a power of two, so that a place's column and row are read off its bits.
                columnBits = 0;
                while ((1 << columnBits) < height + 2 * border)
                    ++columnBits;
                column = 1 << columnBits;
                const size_t places = static_cast<size_t>(width + 2 * border) * static_cast<size_t>(column);
                colours.assign(places, 0);
                flooded.assign(places, 0);
                taken.assign(places, 0);
                // A place is flooded at most once in a search, and the place a flood starts from looked from twice.
                members.resize(places);
                memberX.resize(places);
                memberY.resize(places);
                stack.resize(places + 1);
                groupEnds.resize(places);
                groupSizes.resize(places);
                templates = GridTemplates(ZPatternUtil::patterns());
                extensions = GridTemplates(ZPatternUtil::extensionPatterns());
                for (std::vector<GridTemplate>* list : {&templates, &extensions})
                    for (GridTemplate& t : *list)
                        for (size_t i = 0; i < t.count; ++i) {
                            if (std::abs(t.offsets[i].x) > border || std::abs(t.offsets[i].y) > border)
                                throw std::logic_error("A match template reaches past the plain search's border");
                            t.steps[i] = Step(t.offsets[i]);
                        }
                for (size_t d = 0; d < ZEraseDefine::ALL_DIRS.size(); ++d)
                    dirs[d] = Step(ZCoordinate::zero + ZEraseDefine::ALL_DIRS[d]);
                // bySize[n] lists the templates that n pieces are enough for, the last list those of any larger group.
                size_t largest = 0;
                for (const GridTemplate& t : templates)
                    largest = t.size > largest ? t.size : largest;
                bySize.assign(largest + 1, {});
                for (const GridTemplate& t : templates)
                    for (size_t size = t.size; size <= largest; ++size)
                        bySize[size].push_back(&t);
            }
            // The board's colours lie column by column, as the grid's do.
            if (height > 0)
                for (int32_t x = 0; x < width; ++x)
                    std::memcpy(&colours[Index(x, 0)], &board.At(x, 0), static_cast<size_t>(height) * sizeof(int32_t));
        }

        void NewSearch() {
            if (++search == 0) {
                std::fill(flooded.begin(), flooded.end(), 0);
                search = 1;
            }
            memberCount = 0;
            groupCount = 0;
            cutShort = false;
        }

        uint32_t NewGroupMark() {
            if (++groupMark == 0) {
                std::fill(taken.begin(), taken.end(), 0);
                groupMark = 1;
            }
            return groupMark;
        }

        // The templates, in their order, that a group of `size` pieces has enough pieces for.
        const std::vector<const GridTemplate*>& Fitting(size_t size) const {
            return bySize[size < bySize.size() ? size : bySize.size() - 1];
        }

        ptrdiff_t Step(const ZCoordinate& offset) const { return static_cast<ptrdiff_t>(offset.x) * column + offset.y; }
        size_t Index(int32_t x, int32_t y) const {
            return static_cast<size_t>(x + border) * static_cast<size_t>(column) + static_cast<size_t>(y + border);
        }
        int32_t XOf(size_t place) const { return static_cast<int32_t>(place >> columnBits) - border; }
        int32_t YOf(size_t place) const {
            return static_cast<int32_t>(place & (static_cast<size_t>(column) - 1)) - border;
        }

        int32_t width = -1;
        int32_t height = -1;
        int32_t column = 0;
        int32_t columnBits = 0;
        // Each place's colour, 0 on the border; the search that last flooded its piece; the group whose pattern last
        // took it. The searches and groups are counted on the thread, so that the marks need no clearing.
        std::vector<int32_t> colours;
        std::vector<uint32_t> flooded;
        std::vector<uint32_t> taken;
        uint32_t search = 0;
        uint32_t groupMark = 0;
        std::vector<GridTemplate> templates;
        std::vector<GridTemplate> extensions;
        std::vector<std::vector<const GridTemplate*>> bySize;
        std::array<ptrdiff_t, 4> dirs{};
        // The places of every group's members, one group after the other, and where each group ends among them, with
        // its size; a group's members' columns and rows, once it is matched.
        std::vector<size_t> members;
        size_t memberCount = 0;
        std::vector<size_t> groupEnds;
        std::vector<size_t> groupSizes;
        size_t groupCount = 0;
        std::vector<int32_t> memberX;
        std::vector<int32_t> memberY;
        // A flood of this search stopped at its bound.
        bool cutShort = false;
        // The places still to flood from; a match's places and those still to extend it from; its pieces.
        std::vector<size_t> stack;
        std::vector<size_t> matched;
        std::vector<size_t> pending;
        std::vector<const Ref<ZEraseElement>*> pieces;
    };

    static SearchGrid& Grid() {
        thread_local SearchGrid grid;
        return grid;
    }

    // A flood from a piece of the given pieces or of a cell without a linkable piece: as Flood does, nothing for a
    // held or colourless piece or one that a flood of this search has taken. False where it would flood from a place
    // off the board or from one whose linkable piece is another.
    bool StartFrom(const ZEraseElement& piece) {
        const ZCoordinate& co = piece.coordinate();
        if (co.x < 0 || co.x >= grid.width || co.y < 0 || co.y >= grid.height)
            return IsHeld(piece) || piece.color() <= 0;
        const size_t index = grid.Index(co.x, co.y);
        // The linkable piece of its place is neither held nor colourless, and its colour is the place's.
        if (const int32_t colour = grid.colours[index]; colour != 0) {
            if (map.GetCell(co)->Get(ZElementLayer::OBJECT, ZCellShape::CENTER).get() != &piece)
                return IsHeld(piece) || piece.color() <= 0;
            if (grid.flooded[index] != grid.search)
                Flood(index, colour);
            return true;
        }
        // Any other piece is one that no flood takes.
        if (!IsHeld(piece) && piece.color() > 0)
            Flood(index, piece.color());
        return true;
    }

    // A flood from a piece that stands at the place, as StartFrom makes it, the place's colour being the piece's.
    void StartAt(const ZEraseElement& piece, size_t index) {
        if (const int32_t colour = grid.colours[index]; colour != 0) {
            if (grid.flooded[index] != grid.search)
                Flood(index, colour);
            return;
        }
        if (!IsHeld(piece) && piece.color() > 0)
            Flood(index, piece.color());
    }

    // The piece that the place's cell holds, as the search reads it.
    const Ref<ZEraseElement>& PieceAt(size_t place) const {
        if (exchanged && place == placeA)
            return *heldAtA;
        if (exchanged && place == placeB)
            return *heldAtB;
        return map.GetCell(grid.XOf(place), grid.YOf(place))->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    }

    // The cell where the search reads the piece that stands at co: for the piece of either exchanged cell, the other.
    ZCoordinate ReadAt(const ZCoordinate& co) const {
        if (exchanged && co.x == cellA.x && co.y == cellA.y)
            return cellB;
        if (exchanged && co.x == cellB.x && co.y == cellB.y)
            return cellA;
        return co;
    }

    // Flood on the grid: from each place reached, the runs in the four directions of ALL_DIRS of places of the colour
    // that no flood of the search has taken, each taken as it is reached; at most 200 places looked from. A group of
    // fewer than three counts for nothing, its places staying taken.
    void Flood(size_t start, int32_t colour) {
        constexpr int MAX_POPPED_CELLS = 200;
        const int32_t* colours = grid.colours.data();
        uint32_t* flooded = grid.flooded.data();
        const uint32_t search = grid.search;
        size_t* stack = grid.stack.data();
        size_t* members = grid.members.data();
        const size_t begin = grid.memberCount;
        size_t count = begin;
        size_t depth = 0;
        stack[depth++] = start;
        int popped = 0;
        while (depth != 0 && popped < MAX_POPPED_CELLS) {
            const size_t from = stack[--depth];
            ++popped;
            for (size_t d = 0; d < 4; ++d) {
                const size_t step = static_cast<size_t>(grid.dirs[d]);
                for (size_t at = from + step; colours[at] == colour && flooded[at] != search; at += step) {
                    flooded[at] = search;
                    members[count++] = at;
                    stack[depth++] = at;
                }
            }
        }
        if (count - begin < 3)
            return;
        grid.cutShort = grid.cutShort || depth != 0;
        grid.memberCount = count;
        grid.groupEnds[grid.groupCount] = count;
        grid.groupSizes[grid.groupCount] = count - begin;
        ++grid.groupCount;
    }

    // Whether the place holds a piece of the colour that no pattern of the group being matched has taken.
    bool Linked(size_t at, int32_t colour, uint32_t mark) const {
        return grid.colours[at] == colour && grid.taken[at] != mark;
    }

    static bool Holds(const std::vector<size_t>& list, size_t at) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == at)
                return true;
        return false;
    }

    // The extension step of MatchPattern from the place r: the places of every straight three through it that are in
    // neither the match nor the places still to extend from are put on the latter.
    void Extend(size_t r, int32_t colour, uint32_t mark) {
        for (size_t e = 0; e < grid.extensions.size(); ++e) {
            const GridTemplate& ext = grid.extensions[e];
            bool all = true;
            for (size_t i = 0; i < ext.count && all; ++i)
                all = Linked(r + static_cast<size_t>(ext.steps[i]), colour, mark);
            if (!all)
                continue;
            for (size_t i = 0; i < ext.count; ++i) {
                const size_t at = r + static_cast<size_t>(ext.steps[i]);
                if (!Holds(grid.matched, at) && !Holds(grid.pending, at))
                    grid.pending.push_back(at);
            }
        }
    }

    // MatchPattern at the anchor's place, in the group whose patterns take with `mark`.
    Ref<ZErasePattern> MatchAt(size_t anchor, const GridTemplate& p, uint32_t mark) {
        const int32_t colour = grid.colours[anchor];
        if (grid.taken[anchor] == mark)
            return nullptr;
        for (size_t i = 0; i < p.count; ++i)
            if (!Linked(anchor + static_cast<size_t>(p.steps[i]), colour, mark))
                return nullptr;
        std::vector<size_t>& matched = grid.matched;
        matched.clear();
        matched.push_back(anchor);
        for (size_t i = 0; i < p.count; ++i)
            matched.push_back(anchor + static_cast<size_t>(p.steps[i]));
        if (p.checkExtension) {
            std::vector<size_t>& pending = grid.pending;
            pending.clear();
            const size_t firstPass = matched.size();
            for (size_t i = 0; i < firstPass; ++i)
                Extend(matched[i], colour, mark);
            while (!pending.empty()) {
                const size_t at = pending.back();
                pending.pop_back();
                if (!Holds(matched, at))
                    matched.push_back(at);
                Extend(at, colour, mark);
            }
        }

        auto found = MakeRef<ZErasePattern>();
        found->name = p.name;
        found->elements.reserve(matched.size());
        // The pieces are looked at where their cells hold them.
        std::vector<const Ref<ZEraseElement>*>& pieces = grid.pieces;
        pieces.clear();
        for (size_t i = 0; i < matched.size(); ++i) {
            grid.taken[matched[i]] = mark;
            pieces.push_back(&PieceAt(matched[i]));
            found->elements.push_back(ReadAt((*pieces.back())->coordinate()));
        }
        // Where two cells are read exchanged, the centre's choice reads their pieces where they stand: each is the top
        // piece of its cell on the exchanged board when it is on the board as it is, as the layers that could cover it
        // go with it, and only the cell that it names moves.
        found->center = ReadAt(ChooseCentre(
            map, pieces.size(), [&](size_t i) -> const Ref<ZEraseElement>& { return *pieces[i]; },
            (*pieces.front())->coordinate()));
        return found;
    }

    const ZEraseMapBase& map;
    SearchGrid& grid;
    // Two cells read as holding each other's pieces (Exchange): their places and the pieces read at them.
    bool exchanged = false;
    ZCoordinate cellA;
    ZCoordinate cellB;
    size_t placeA = 0;
    size_t placeB = 0;
    const Ref<ZEraseElement>* heldAtA = nullptr;
    const Ref<ZEraseElement>* heldAtB = nullptr;
};

} // namespace

std::vector<Ref<ZErasePattern>> ZPatternUtil::FindErasePatterns(const ZEraseMapBase& map,
                                                                const std::vector<Ref<ZEraseElement>>* eleBase) {
    if (!MayHoldPattern(map))
        return {};
    if (script::AnySlotFilled())
        return PatchedSearch(map, eleBase, LinkColours(map));
    ColourSearch search(map, KeptLinkColours(map));
    if (!search.Group(eleBase))
        return PatchedSearch(map, eleBase, LinkColours(map));
    return search.FoundGroups() ? search.Match() : std::vector<Ref<ZErasePattern>>{};
}

std::vector<Ref<ZErasePattern>> ZPatternUtil::FindErasePatternsThrough(const ZEraseMapBase& map,
                                                                       const std::vector<Ref<ZEraseElement>>* eleBase,
                                                                       const ZCoordinate& a, const ZCoordinate& b,
                                                                       const ZMapUtil<int32_t>& colours) {
    // A row, column or square through either cell, as a trial swap that may match usually has, is enough; the whole
    // board is looked through only without one.
    if (script::AnySlotFilled()) {
        ZMapUtil<int32_t> now = colours;
        now.Set(a.x, a.y, LinkColour(map, a));
        now.Set(b.x, b.y, LinkColour(map, b));
        const auto colourNow = [&](int32_t x, int32_t y) { return now.At(x, y); };
        if (!ThroughEither(now.width(), now.height(), a, b, colourNow) &&
            !ColoursMayHoldPattern(now.width(), now.height(), colourNow))
            return {};
        return PatchedSearch(map, eleBase, now);
    }
    ColourSearch search(map, colours);
    search.SetColour(a, LinkColour(map, a));
    search.SetColour(b, LinkColour(map, b));
    if (!search.MayHoldPatternThrough(a, b))
        return {};
    if (!search.Group(eleBase)) {
        ZMapUtil<int32_t> now = colours;
        now.Set(a.x, a.y, LinkColour(map, a));
        now.Set(b.x, b.y, LinkColour(map, b));
        return PatchedSearch(map, eleBase, now);
    }
    return search.FoundGroups() ? search.Match() : std::vector<Ref<ZErasePattern>>{};
}

std::optional<std::vector<Ref<ZErasePattern>>>
ZPatternUtil::FindErasePatternsThroughExchange(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b,
                                               const ZMapUtil<int32_t>& colours) {
    if (script::AnySlotFilled())
        return std::nullopt;
    const Ref<ZEraseCell>& cellA = map.GetCell(a);
    const Ref<ZEraseCell>& cellB = map.GetCell(b);
    // An exchange moves the centre pieces of the layers above the ground; whether a cell is frozen comes from those
    // and its ground, so cells that are not frozen stay so with each other's pieces.
    if (!cellA || !cellB || cellA->isFrozen() || cellB->isFrozen())
        return std::nullopt;
    const Ref<ZEraseElement>& pieceA = cellA->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    const Ref<ZEraseElement>& pieceB = cellB->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!pieceA || !pieceB)
        return std::nullopt;
    ColourSearch search(map, colours);
    search.Exchange(a, pieceA, b, pieceB);
    if (!search.MayHoldPatternThrough(a, b))
        return std::vector<Ref<ZErasePattern>>{};
    search.GroupExchanged();
    return search.FoundGroups() ? search.Match() : std::vector<Ref<ZErasePattern>>{};
}

Ref<ZErasePattern> ZPatternUtil::FindOneErasePattern(const ZEraseMapBase& map,
                                                     const std::vector<Ref<ZEraseElement>>* eleBase) {
    std::vector<Ref<ZErasePattern>> found = FindErasePatterns(map, eleBase);
    if (found.empty())
        return nullptr;
    std::sort(found.begin(), found.end(),
              [](const Ref<ZErasePattern>& a, const Ref<ZErasePattern>& b) { return a->name < b->name; });
    return found.front();
}

Ref<ZErasePattern> ZPatternUtil::FindEasyPattern(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    if (!cell || cell->isFrozen())
        return nullptr;
    // The pieces are looked at in place: the search changes nothing.
    const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece || piece->color() <= 0 || piece->group() != ZElementGroup::NORMAL)
        return nullptr;
    auto sameColour = [&](const ZCoordinate& at) {
        const Ref<ZEraseCell>& other = map.GetCell(at);
        if (!other || other->isFrozen())
            return false;
        const Ref<ZEraseElement>& e = other->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
        return e && e->group() == ZElementGroup::NORMAL && e->color() == piece->color();
    };
    for (const PatternSet& pattern : easyPatterns()) {
        bool matched = true;
        for (const ZCoordinate& offset : pattern.template_)
            matched = matched && sameColour(co + offset);
        if (!matched)
            continue;
        auto found = MakeRef<ZErasePattern>();
        found->name = pattern.name;
        found->elements.push_back(co);
        for (const ZCoordinate& offset : pattern.template_)
            found->elements.push_back(co + offset);
        return found;
    }
    return nullptr;
}

bool ZPatternUtil::isExploreBlocked(const ZCoordinate& center, const ZCoordinate& checkPoint,
                                    const ZEraseMapBase& map) {
    if (center == checkPoint)
        return false;
    const int32_t dx = checkPoint.x - center.x;
    const int32_t dy = checkPoint.y - center.y;
    if (dx == 0 || dy == 0) {
        ZDirection dir;
        if (dx == 0)
            dir = dy >= 1 ? ZDirection::TOP : ZDirection::BOTTOM;
        else
            dir = dx > 0 ? ZDirection::RIGHT : ZDirection::LEFT;
        ZCoordinate co = center;
        for (int32_t step = 0; step < std::abs(dx) + std::abs(dy); ++step) {
            co = co + dir;
            if (BlocksBlast(map, co))
                return co != checkPoint;
        }
        return false;
    }
    const ExploreBlockSet* rule = nullptr;
    for (const ExploreBlockSet& set : explorePatterns())
        if (set.x == std::abs(dx) + 1 && set.y == std::abs(dy) + 1)
            rule = &set;
    if (!rule)
        return false;
    const int32_t sx = dx < 0 ? -1 : 1;
    const int32_t sy = dy < 0 ? -1 : 1;
    for (const auto& row : rule->template_) {
        bool blocks = true;
        for (const ZCoordinate& offset : row) {
            if (offset == ZCoordinate::zero)
                continue;
            blocks = blocks && BlocksBlast(map, center + ZCoordinate(offset.x * sx, offset.y * sy));
        }
        if (blocks)
            return true;
    }
    return false;
}
