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
#include <cstdlib>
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

// The colour by which the piece at co could join a pattern, or 0 when it cannot: the same test as
// CanElementBeLinked, without the check turn.
int32_t LinkColour(const ZEraseMapBase& map, int32_t x, int32_t y) {
    const Ref<ZEraseCell>& cell = map.GetCell(x, y);
    if (!cell || cell->isFrozen())
        return 0;
    const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece)
        return 0;
    // The piece's row is read once for its family and its colour.
    const Config::M3ElementConfig::Row& row = *piece->data();
    if (row.Group != ZElementGroup::NORMAL || IsHeld(*piece))
        return 0;
    return row.EraseColor > 0 ? row.EraseColor : 0;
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

// MatchPattern, with the board's LinkColours given as `colours` or not. A position's colour tells all that
// CanElementBeLinked asks of it but the piece's search mark (see LinkColour), so with them a cell is asked for its
// piece only where the colour is the pattern's own.
Ref<ZErasePattern> MatchPatternOn(const ZEraseMapBase& map, const Ref<ZEraseElement>& e, const P& p,
                                  const ZMapUtil<int32_t>* colours) {
    if (!e || ZPatternUtil::IsCheckTurnMatch(*e))
        return nullptr;
    const int32_t color = e->color();
    const ZCoordinate origin = e->coordinate();
    const auto linked = [&](const ZCoordinate& co) {
        if (!colours)
            return ZPatternUtil::CanElementBeLinked(map, co, color);
        return colours->At(co.x, co.y) == color &&
               !ZPatternUtil::IsCheckTurnMatch(*map.GetCell(co)->Get(ZElementLayer::OBJECT, ZCellShape::CENTER));
    };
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

    Ref<ZEraseElement> candidate;
    for (const Ref<ZEraseElement>& member : members.list())
        if (member->GetCommonValue(CommonIntKey::OPERATED) == 1)
            candidate = member;
    if (!candidate) {
        for (const Ref<ZEraseElement>& member : members.list()) {
            if (member->GetCommonValue(CommonIntKey::FALL_ENDED) == 1) {
                candidate = member;
                break;
            }
        }
    }
    if (candidate && IsUncovered(map, candidate)) {
        found->center = candidate->coordinate();
        return found;
    }
    candidate = nullptr;
    std::vector<Ref<ZEraseElement>> shuffled = members.list();
    ZEraseRandom::ArrayShuffle(shuffled);
    for (const Ref<ZEraseElement>& member : shuffled)
        if (IsUncovered(map, member))
            candidate = member;
    found->center = candidate ? candidate->coordinate() : origin;
    return found;
}

} // namespace

Ref<ZErasePattern> ZPatternUtil::MatchPattern(const ZEraseMapBase& map, const Ref<ZEraseElement>& e,
                                              const PatternSet& p) {
    return MatchPatternOn(map, e, p, nullptr);
}

namespace {

// The matches of the same-colour groups, the board's LinkColours being `colours`. The search only marks pieces, so the
// colours stay as they are throughout, and each member's place and colour are read once for all the templates.
std::vector<Ref<ZErasePattern>> MatchGroups(const ZEraseMapBase& map,
                                            const std::vector<std::vector<Ref<ZEraseElement>>>& groups,
                                            const ZMapUtil<int32_t>& colours) {
    std::vector<Ref<ZErasePattern>> found;
    struct Member {
        ZCoordinate at;
        int32_t colour = 0;
    };
    thread_local std::vector<Member> members;
    for (const auto& group : groups) {
        ZPatternUtil::IncreateTurn();
        members.clear();
        for (const Ref<ZEraseElement>& member : group)
            members.push_back({member->coordinate(), member->color()});
        for (const P& p : ZPatternUtil::patterns()) {
            if (group.size() < p.template_.size() + 1)
                continue;
            for (size_t i = 0; i < group.size(); ++i) {
                if (!TemplateMayFit(colours, members[i].at, members[i].colour, p))
                    continue;
                // The colours stand for the slotted looks, which a script's patch may answer otherwise.
                Ref<ZErasePattern> pattern = script::AnySlotFilled() ? ZPatternUtil::MatchPattern(map, group[i], p)
                                                                     : MatchPatternOn(map, group[i], p, &colours);
                if (pattern)
                    found.push_back(std::move(pattern));
            }
        }
    }
    return found;
}

// FindLinkedElements(map, element) on a board whose LinkColours are `colours`. A position's colour tells all that the
// flood asks of it but the piece's search mark: that a cell stands there, unfrozen, with a piece of the plain family
// that is neither matching nor falling, of the flood's colour. So the flood looks a piece up only where the colour is
// its own, and walks the pieces in the same order.
std::vector<Ref<ZEraseElement>> LinkedByColour(const ZEraseMapBase& map, const Ref<ZEraseElement>& element,
                                               const ZMapUtil<int32_t>& colours) {
    return Flood(element, [&](const ZCoordinate& co, int32_t color) -> const Ref<ZEraseElement>* {
        if (colours.At(co.x, co.y) != color)
            return nullptr;
        return &map.GetCell(co)->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    });
}

// FindLinkedElements(map, eleBase) with the floods walking the board's LinkColours, `colours`. While a script has
// patched any method, the floods ask every cell on their way, as the patch may answer otherwise.
std::vector<std::vector<Ref<ZEraseElement>>> LinkedGroups(const ZEraseMapBase& map,
                                                          const std::vector<Ref<ZEraseElement>>* eleBase,
                                                          const ZMapUtil<int32_t>& colours) {
    if (script::AnySlotFilled())
        return ZPatternUtil::FindLinkedElements(map, eleBase);
    return EachGroup(map, eleBase,
                     [&](const Ref<ZEraseElement>& piece) { return LinkedByColour(map, piece, colours); });
}

} // namespace

std::vector<Ref<ZErasePattern>> ZPatternUtil::FindErasePatterns(const ZEraseMapBase& map,
                                                                const std::vector<Ref<ZEraseElement>>* eleBase) {
    if (!MayHoldPattern(map))
        return {};
    const ZMapUtil<int32_t> colours = LinkColours(map);
    const auto groups = LinkedGroups(map, eleBase, colours);
    if (groups.empty())
        return {};
    return MatchGroups(map, groups, colours);
}

std::vector<Ref<ZErasePattern>> ZPatternUtil::FindErasePatternsThrough(const ZEraseMapBase& map,
                                                                       const std::vector<Ref<ZEraseElement>>* eleBase,
                                                                       const ZCoordinate& a, const ZCoordinate& b,
                                                                       const ZMapUtil<int32_t>& colours) {
    ZMapUtil<int32_t> now = colours;
    now.Set(a.x, a.y, LinkColour(map, a));
    now.Set(b.x, b.y, LinkColour(map, b));
    // A row, column or square through either cell, as a trial swap that may match usually has, is enough; the whole
    // board is looked through only without one.
    const auto colourNow = [&](int32_t x, int32_t y) { return now.At(x, y); };
    if (!ThroughEither(now.width(), now.height(), a, b, colourNow) &&
        !ColoursMayHoldPattern(now.width(), now.height(), colourNow))
        return {};
    const auto groups = LinkedGroups(map, eleBase, now);
    if (groups.empty())
        return {};
    return MatchGroups(map, groups, now);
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
