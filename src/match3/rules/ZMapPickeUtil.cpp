/*
 * Picks the cells of a match-3 board that blasts, jam, spreading pieces and the spade item act on,
 * and hands them back as coordinate lists. The shape methods walk outward from a centre cell, skip
 * holes and stop at cells that block a blast, while the jam methods walk the same lines by whether
 * a cell can hold jam. The Gen methods and the drop methods gather candidate cells or draw
 * positions and let ZEraseRandom choose, so their results differ from call to call. The spade
 * method is the largest: it turns unfinished level goals into ranked candidates and fills up with
 * obstacles and plain pieces. The map is taken as const throughout, with x growing to the right
 * and y growing upward. Whole-board searches go through ForEachCell, whose column by column order
 * decides the order of the lists and some ties.
 */
#include "match3/rules/ZMapPickeUtil.h"

#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

Ref<ZEraseElement> ObjectAt(const ZEraseMapBase& map, const ZCoordinate& co) {
    return map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
}

// A position without a cell does not block, so a blast passes over holes.
bool BlocksBlast(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell && cell->exploreBlock();
}

// Tests the board's rectangle only. A position can lie in the box and still be a hole, which
// map.IsInside tells apart; the walks below use this test to end and IsInside to skip.
bool InBox(const ZEraseMapBase& map, const ZCoordinate& co) {
    return co.IsInBox(map.width(), map.height());
}

// A null list contains nothing, so callers with nothing to avoid may pass null.
bool Contains(const std::vector<ZCoordinate>* list, const ZCoordinate& co) {
    return list && std::find(list->begin(), list->end(), co) != list->end();
}

// Jam counts as a source only where the cell can also hold jam at this moment; a cell whose
// canGenJam is false is treated as dry even if hasJam is true.
bool HasJamHere(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell && cell->canGenJam() && cell->hasJam();
}

// A free plain piece on top of its cell, where a flying item may land.
bool IsFreeNormal(const ZEraseCell& cell) {
    if (cell.isFrozen())
        return false;
    // The search starts at the sand layer, so a plain piece with something else on top of it fails
    // the group test. A piece with a non-zero MATCHING value is already part of a match and is no
    // landing place.
    const Ref<ZEraseElement> top = cell.GetTopElement(ZElementLayer::SAND);
    return top && top->group() == ZElementGroup::NORMAL && top->GetCommonValue(CommonIntKey::MATCHING) == 0;
}

// A map without a list of collect points has none.
bool IsCollectPoint(const ZEraseMap& map, const ZCoordinate& co) {
    const auto& points = map.collectPoints();
    return points && std::find(points->begin(), points->end(), co) != points->end();
}

// Visits each position of the board's rectangle, holes included, with x in the outer loop and y in
// the inner one. Both branches keep this order, since callers that take the first hit or build
// lists depend on it.
template <class Visit>
void ForEachCell(const ZEraseMapBase& map, Visit visit) {
    const int32_t width = map.width();
    const int32_t height = map.height();
    if (script::AnySlotFilled()) {
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                visit(ZCoordinate(x, y));
        return;
    }
    // The cells made by copy, past the slotted constructor, while no script has patched it.
    ZCoordinate co;
    // One coordinate object is reused for the whole walk, so a visitor must copy it if it keeps
    // it; a stored reference would change with the next step.
    for (co.x = 0; co.x < width; ++co.x)
        for (co.y = 0; co.y < height; ++co.y)
            visit(static_cast<const ZCoordinate&>(co));
}

// Keeps the order of first sight. The search is linear, which suits the short lists built here.
void AddOnce(std::vector<ZCoordinate>& list, const ZCoordinate& co) {
    if (std::find(list.begin(), list.end(), co) == list.end())
        list.push_back(co);
}

// Reads one field of the config row with id 1, chosen by a member pointer. Without that row the
// value is 0, and callers must cope with it.
int32_t GameValue(int32_t Config::GameConfig::Row::* field) {
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return config ? (*config).*field : 0;
}

// The layer whose piece HasElementOfTarget looks at for a target.
ZElementLayer TargetLayer(ZLvTarget t) {
    // Jam is looked up on the object layer because the piece that stands for this goal is a
    // JAM_BAG, an object.
    return t == ZLvTarget::JAM ? ZElementLayer::OBJECT : ZTargetHelper::GetTargetLayer(t);
}

// Whether the piece looked at counts for the target: HasElementOfTarget once the piece is found.
bool CountsForTarget(const Ref<ZEraseElement>& e, ZLvTarget t) {
    if (!e)
        return false;
    // The piece's kind first, as most pieces are not the goal's, and its group only for the goals that a group of
    // pieces stands for; a matching piece counts for none.
    bool counts = ZTargetHelper::GetTarget(e->name()) == t;
    if (!counts &&
        (t == ZLvTarget::COLLECTION || t == ZLvTarget::TOWEL || t == ZLvTarget::PLANT || t == ZLvTarget::JAM)) {
        const ZElementGroup group = e->group();
        counts = (t == ZLvTarget::COLLECTION && group == ZElementGroup::COLLECTION_GEN) ||
                 (t == ZLvTarget::TOWEL && group == ZElementGroup::RAINBOW_CAKE) ||
                 (t == ZLvTarget::PLANT && group == ZElementGroup::DISH) ||
                 (t == ZLvTarget::JAM && group == ZElementGroup::JAM_BAG);
    }
    return counts && e->GetCommonValue(CommonIntKey::MATCHING) == 0;
}

} // namespace

ItemSpadeTarget::ItemSpadeTarget(ZLvTarget tt, const ZCoordinate& co) : tt(tt), co(co) {}

// The 13 cells at most two steps from the centre, counted as |x| + |y|, with the centre first.
// Bomb returns its cells in this order.
const std::array<ZCoordinate, 13> ZMapPickeUtil::BOMB_OFFSETS = {
    ZCoordinate(0, 0),  ZCoordinate(0, 1),  ZCoordinate(0, -1), ZCoordinate(1, 0),  ZCoordinate(-1, 0),
    ZCoordinate(0, 2),  ZCoordinate(0, -2), ZCoordinate(2, 0),  ZCoordinate(-2, 0), ZCoordinate(1, 1),
    ZCoordinate(1, -1), ZCoordinate(-1, 1), ZCoordinate(-1, -1)};

// The ring of 12 cells around a 2 by 2 block whose lower left cell is (0, 0): x and y run from -1
// to 2, which makes 16 cells, less the 4 of the block itself.
const std::array<ZCoordinate, 12> ZMapPickeUtil::ICEBREG_OFFSETS = {
    ZCoordinate(-1, -1), ZCoordinate(-1, 0), ZCoordinate(-1, 1), ZCoordinate(-1, 2),
    ZCoordinate(0, -1),  ZCoordinate(0, 2),  ZCoordinate(1, -1), ZCoordinate(1, 2),
    ZCoordinate(2, -1),  ZCoordinate(2, 0),  ZCoordinate(2, 1),  ZCoordinate(2, 2)};

const std::array<ZDirection, 4> ZMapPickeUtil::CROSS_DIRS = {ZDirection::TOP, ZDirection::BOTTOM, ZDirection::LEFT,
                                                             ZDirection::RIGHT};

// Keeps those offsets that fall on a real cell and are not shielded from the centre by a blocking
// cell. With ignoreCenter the centre is left out, as JamBomb needs, because jam already lies
// there.
std::vector<ZCoordinate> ZMapPickeUtil::Bomb(const ZEraseMapBase& map, const ZCoordinate& c, bool ignoreCenter) {
    std::vector<ZCoordinate> cells;
    for (const ZCoordinate& offset : BOMB_OFFSETS) {
        const ZCoordinate co = c + offset;
        if (ignoreCenter && co == c)
            continue;
        if (map.IsInside(co) && !ZPatternUtil::isExploreBlocked(c, co, map))
            cells.push_back(co);
    }
    return cells;
}

// Gathers the diamond of radius 4, up to 41 cells. The centre goes in first and untested, so the
// list is never empty.
std::vector<ZCoordinate> ZMapPickeUtil::SuperBomb(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells{c};
    for (int32_t dy = -4; dy <= 4; ++dy) {
        // The row's half width shrinks with its distance: at dy = 0 the reach is 4 and the row has
        // 9 cells, at dy = -3 the reach is 1 and it has 3.
        const int32_t reach = 4 - std::abs(dy);
        for (int32_t dx = -reach; dx <= reach; ++dx) {
            const ZCoordinate co(c.x + dx, c.y + dy);
            if (co != c && map.IsInside(co) && !ZPatternUtil::isExploreBlocked(c, co, map))
                cells.push_back(co);
        }
    }
    return cells;
}

// No value means that the centre has no jam to spread, which differs from an empty list, where jam
// is there but finds no cell.
std::optional<std::vector<ZCoordinate>> ZMapPickeUtil::JamBomb(const ZEraseMapBase& map, const ZCoordinate& c) {
    if (!HasJamHere(map, c))
        return std::nullopt;
    return Bomb(map, c, true);
}

// The caller passes the cells of the blast already worked out, and they come back as they are,
// without a test of whether each can hold jam.
std::optional<std::vector<ZCoordinate>> ZMapPickeUtil::JamSuperBomb(const std::vector<ZCoordinate>& list,
                                                                    const ZEraseMapBase& map, const ZCoordinate& c) {
    if (!HasJamHere(map, c))
        return std::nullopt;
    return list;
}

// Lists the cells from the one after start up to the edge, one entry for each step, so an entry's
// index tells its distance. On a board 9 wide, a walk to the right from x = 3 without a blocker
// gives x = 4 to 8 and then an invalid entry, six in all.
std::vector<ZCoordinate> ZMapPickeUtil::SameLineWithDirection(const ZEraseMapBase& map, const ZCoordinate& start,
                                                              ZDirection dir) {
    // The line runs at most to the board's edge, and ends with one more entry; room for that is made at once.
    std::vector<ZCoordinate> line;
    line.reserve(static_cast<size_t>(std::max(map.width(), map.height())) + 1);
    for (ZCoordinate co = start + dir;; co = co + dir) {
        if (!InBox(map, co)) {
            line.push_back(ZCoordinate::invalid);
            return line;
        }
        if (!map.IsInside(co)) {
            // A hole keeps its place in the line as an invalid entry; dropping it would shift the
            // index of the cells behind it.
            line.push_back(ZCoordinate::invalid);
            continue;
        }
        line.push_back(co);
        // A blocking cell is hit itself and ends the line. In that case no invalid entry follows,
        // so the last entry tells whether the line ran off the board or was stopped.
        if (BlocksBlast(map, co))
            return line;
    }
}

// Walks the four directions in the order of CROSS_DIRS and leaves out the centre. The blocking
// cell that ends an arm is part of the result.
std::vector<ZCoordinate> ZMapPickeUtil::LineCross(const ZEraseMapBase& map, const ZCoordinate& c,
                                                  const ZCoordinate& skip) {
    std::vector<ZCoordinate> cells;
    for (ZDirection dir : CROSS_DIRS) {
        for (ZCoordinate co = c + dir; InBox(map, co); co = co + dir) {
            // The skipped cell is passed over before its block test, so the arm runs on behind it
            // even if that cell would stop a blast.
            if (co == skip || !map.IsInside(co))
                continue;
            cells.push_back(co);
            if (BlocksBlast(map, co))
                break;
        }
    }
    return cells;
}

// Looks along the full row, the cell c included, with no regard to cells that block a blast.
bool ZMapPickeUtil::SameLineHHasJam(const ZEraseMapBase& map, const ZCoordinate& c) {
    for (int32_t x = 0; x < map.width(); ++x)
        if (HasJamHere(map, {x, c.y}))
            return true;
    return false;
}

bool ZMapPickeUtil::SameLineVHasJam(const ZEraseMapBase& map, const ZCoordinate& c) {
    for (int32_t y = 0; y < map.height(); ++y)
        if (HasJamHere(map, {c.x, y}))
            return true;
    return false;
}

namespace {

// Jam runs from the centre through holes and cells until one that cannot hold it, and restarts behind a jam cell.
void JamWalk(const ZEraseMapBase& map, const ZCoordinate& c, const ZCoordinate& step, int32_t count,
             std::vector<ZCoordinate>& cells) {
    // The flag says whether jam is being carried at this point of the walk. With cells A (jam), B
    // (dry), C (cannot hold jam), D (jam), E (dry) and the centre at A, the result is B and E: C
    // stops the flow, and D starts it again without being listed.
    bool carrying = HasJamHere(map, c);
    ZCoordinate co = c;
    for (int32_t i = 0; i < count; ++i) {
        co = co + step;
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (carrying) {
            // While jam is carried, holes are listed too, as are cells that already have jam. The
            // caller gets an unbroken run of positions.
            if (!cell || cell->canGenJam())
                cells.push_back(co);
            else
                carrying = false;
        } else if (cell && cell->canGenJam()) {
            carrying = cell->hasJam();
        }
    }
}

} // namespace

// The step counts end the walks exactly at the edges: on a board 9 wide with c.x = 3 there are 5
// steps to the right, to x = 8, and 3 to the left, to x = 0. The centre is not listed.
std::vector<ZCoordinate> ZMapPickeUtil::JamH(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells;
    JamWalk(map, c, {1, 0}, map.width() - 1 - c.x, cells);
    JamWalk(map, c, {-1, 0}, c.x, cells);
    return cells;
}

std::vector<ZCoordinate> ZMapPickeUtil::JamV(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells;
    JamWalk(map, c, {0, 1}, map.height() - 1 - c.y, cells);
    JamWalk(map, c, {0, -1}, c.y, cells);
    return cells;
}

// The row's cells come before the column's. Neither part holds the centre, so no position appears
// twice.
std::vector<ZCoordinate> ZMapPickeUtil::JamLineCross(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells = JamH(map, c);
    const std::vector<ZCoordinate> column = JamV(map, c);
    cells.insert(cells.end(), column.begin(), column.end());
    return cells;
}

// Covers three rows and three columns around the centre. The columns supply the inner 3 by 3 block
// and the rows add just what lies at least two columns away, so the two parts do not overlap. A
// row or column that falls outside the board ends at once through InBox.
std::vector<ZCoordinate> ZMapPickeUtil::ThreeLine(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t y = c.y + i - 1;
        for (int32_t step : {-1, 1}) {
            for (ZCoordinate co(c.x + step, y); InBox(map, co); co.x += step) {
                if (!map.IsInside(co))
                    continue;
                // The cells right beside the centre column are walked but not added here, as the
                // columns bring them in. They still have to be walked, because a blocker there
                // stops the row.
                if (std::abs(co.x - c.x) >= 2)
                    AddOnce(cells, co);
                if (BlocksBlast(map, co))
                    break;
            }
        }
        const int32_t x = c.x + i - 1;
        for (ZCoordinate co(x, c.y); InBox(map, co); ++co.y) {
            if (!map.IsInside(co))
                continue;
            AddOnce(cells, co);
            // A blocker in the centre's own row does not stop its column: the blast starts from
            // that row, so the cells above are still reached. The walk downward begins one row
            // lower and is not affected by it.
            if (BlocksBlast(map, co) && co.y != c.y)
                break;
        }
        for (ZCoordinate co(x, c.y - 1); InBox(map, co); --co.y) {
            if (!map.IsInside(co))
                continue;
            AddOnce(cells, co);
            if (BlocksBlast(map, co) && co.y != c.y)
                break;
        }
    }
    return cells;
}

// True when nothing but holes lies between c and the edge of the board in this direction. A cell
// at the edge itself gives true on the first step.
bool ZMapPickeUtil::IsEdgeByDirection(const ZEraseMapBase& map, const ZCoordinate& c, ZDirection dir) {
    for (ZCoordinate co = c + dir;; co = co + dir) {
        if (!InBox(map, co))
            return true;
        if (map.IsInside(co))
            return false;
    }
}

// Finds how far each of the three rows and columns reaches, from the cells that were hit. The
// first index is the side, in the order left, right, bottom, top; the second runs from the line
// before the centre to the line after it.
std::array<std::array<int32_t, 3>, 4> ZMapPickeUtil::GetThreeLineEdges(const ZEraseMapBase& map,
                                                                       const std::vector<ZCoordinate>& cells,
                                                                       const ZCoordinate& c) {
    std::array<std::array<int32_t, 3>, 4> edges{};
    for (int32_t k = 0; k < 3; ++k) {
        // Each end starts at the centre, so a line without a hit cell on that side ends where it
        // began.
        edges[0][k] = edges[1][k] = c.x;
        edges[2][k] = edges[3][k] = c.y;
    }
    for (const ZCoordinate& co : cells) {
        // The offset turns the row into an index: row c.y - 1 becomes 0, c.y becomes 1 and c.y + 1
        // becomes 2. A cell of the inner block counts for both its row and its column.
        if (co.y >= c.y - 1 && co.y <= c.y + 1) {
            auto& left = edges[0][co.y - c.y + 1];
            auto& right = edges[1][co.y - c.y + 1];
            if (co.x < c.x)
                left = std::min(left, co.x);
            if (co.x > c.x)
                right = std::max(right, co.x);
        }
        if (co.x >= c.x - 1 && co.x <= c.x + 1) {
            auto& lower = edges[2][co.x - c.x + 1];
            auto& upper = edges[3][co.x - c.x + 1];
            if (co.y < c.y)
                lower = std::min(lower, co.y);
            if (co.y > c.y)
                upper = std::max(upper, co.y);
        }
    }
    const int32_t out = ZEraseConfig::segConfig().LINE_ERASE_EFFECT_OUT;
    // A line leaves the board if only holes follow its last cell and that cell does not block. A
    // blocker at the very edge therefore keeps the end at its own position.
    auto runsOut = [&](const ZCoordinate& end, ZDirection dir) {
        return IsEdgeByDirection(map, end, dir) && !BlocksBlast(map, end);
    };
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t row = c.y + k - 1;
        const int32_t column = c.x + k - 1;
        // Ends that leave the board are moved past it by the configured length. With a length of 2
        // and a width of 9, the left end becomes -2 and the right end 8 + 2 = 10.
        if (runsOut({edges[0][k], row}, ZDirection::LEFT))
            edges[0][k] = -out;
        if (runsOut({edges[1][k], row}, ZDirection::RIGHT))
            edges[1][k] = map.width() - 1 + out;
        if (runsOut({column, edges[2][k]}, ZDirection::BOTTOM))
            edges[2][k] = -out;
        if (runsOut({column, edges[3][k]}, ZDirection::TOP))
            edges[3][k] = map.height() - 1 + out;
    }
    return edges;
}

// Works out which of the nine cells around c carry jam once it has spread inside the block. The
// first index is the column and the second the row, with the centre at [1][1].
std::array<std::array<bool, 3>, 3> ZMapPickeUtil::JamThreeLineBase(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::array<std::array<bool, 3>, 3> g{};
    auto cellAt = [&](int32_t i, int32_t j) { return map.GetCell(c.x - 1 + i, c.y - 1 + j); };
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const Ref<ZEraseCell> cell = cellAt(i, j);
            g[i][j] = cell && cell->hasJam();
        }
    // Jam in the middle column spreads sideways along its row, then jam in the middle row spreads
    // up and down its column, counting what the first pass added. Jam at the centre thus fills all
    // nine cells, jam at [1][0] fills just that row, and jam in a corner stays where it is.
    for (int32_t j = 0; j < 3; ++j)
        if (g[1][j])
            g[0][j] = g[2][j] = true;
    for (int32_t i = 0; i < 3; ++i)
        if (g[i][1])
            g[i][0] = g[i][2] = true;
    // Cells that cannot hold jam are cleared last; clearing them before the spread would let the
    // spread set them again. Holes keep their flag, so jam can run on across them.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const Ref<ZEraseCell> cell = cellAt(i, j);
            if (cell && !cell->canGenJam())
                g[i][j] = false;
        }
    return g;
}

// Handles one column of the three horizontal lines. The flags carry each row's state from one call
// to the next, so the caller has to go outward one column at a time. The rules are those of
// JamWalk: a cell that cannot hold jam stops the row, and a jam cell further out starts it again
// without being listed.
void ZMapPickeUtil::JamThreeLineH(std::vector<ZCoordinate>& list, const ZEraseMapBase& map, const ZCoordinate& c,
                                  std::array<bool, 3>& flags, int32_t column) {
    for (int32_t k = 0; k < 3; ++k) {
        const ZCoordinate co(column, c.y + k - 1);
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (flags[k]) {
            if (cell && !cell->canGenJam())
                flags[k] = false;
            else
                list.push_back(co);
        } else if (cell && cell->canGenJam() && cell->hasJam()) {
            flags[k] = true;
        }
    }
}

// The same step for the three vertical lines: one row is handled for each call, and the flags
// belong to the columns c.x - 1 to c.x + 1.
void ZMapPickeUtil::JamThreeLineV(std::vector<ZCoordinate>& list, const ZEraseMapBase& map, const ZCoordinate& c,
                                  std::array<bool, 3>& flags, int32_t row) {
    for (int32_t k = 0; k < 3; ++k) {
        const ZCoordinate co(c.x + k - 1, row);
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (flags[k]) {
            if (cell && !cell->canGenJam())
                flags[k] = false;
            else
                list.push_back(co);
        } else if (cell && cell->canGenJam() && cell->hasJam()) {
            flags[k] = true;
        }
    }
}

// Spreads jam inside the 3 by 3 block first, then outward from its four sides. Inside the block
// only existing cells that are still dry are listed, while the outer walks also list holes and
// cells with jam.
std::vector<ZCoordinate> ZMapPickeUtil::JamThreeLine(const ZEraseMapBase& map, const ZCoordinate& c) {
    const auto g = JamThreeLineBase(map, c);
    std::vector<ZCoordinate> list;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const ZCoordinate co(c.x - 1 + i, c.y - 1 + j);
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (cell && !cell->hasJam() && g[i][j])
                list.push_back(co);
        }
    // Each walk starts with the flags of the block's side that it leaves from and begins two cells
    // from the centre, just outside the block. Each has its own copy, as a corner such as g[0][0]
    // feeds both the left and the lower walk.
    std::array<bool, 3> left = {g[0][0], g[0][1], g[0][2]};
    for (int32_t x = c.x - 2; x >= 0; --x)
        JamThreeLineH(list, map, c, left, x);
    std::array<bool, 3> right = {g[2][0], g[2][1], g[2][2]};
    for (int32_t x = c.x + 2; x < map.width(); ++x)
        JamThreeLineH(list, map, c, right, x);
    std::array<bool, 3> down = {g[0][0], g[1][0], g[2][0]};
    for (int32_t y = c.y - 2; y >= 0; --y)
        JamThreeLineV(list, map, c, down, y);
    std::array<bool, 3> up = {g[0][2], g[1][2], g[2][2]};
    for (int32_t y = c.y + 2; y < map.height(); ++y)
        JamThreeLineV(list, map, c, up, y);
    return list;
}

// Lists every position of the board's rectangle, holes included, so the caller has to check for
// cells itself.
std::vector<ZCoordinate> ZMapPickeUtil::FullScreen(const ZEraseMapBase& map) {
    std::vector<ZCoordinate> cells;
    ForEachCell(map, [&](const ZCoordinate& co) { cells.push_back(co); });
    return cells;
}

// The centre and its four neighbours, as far as they exist, with the centre first. Blocking cells
// are not considered; with checkJam, cells that cannot hold jam are left out.
std::vector<ZCoordinate> ZMapPickeUtil::SquareArea(const ZEraseMapBase& map, const ZCoordinate& c, bool checkJam) {
    std::vector<ZCoordinate> cells;
    for (const ZCoordinate& co :
         {c, c + ZDirection::LEFT, c + ZDirection::RIGHT, c + ZDirection::TOP, c + ZDirection::BOTTOM}) {
        Ref<ZEraseCell> cell;
        if (map.IsInside(co, cell) && (!checkJam || cell->canGenJam()))
            cells.push_back(co);
    }
    return cells;
}

// Takes the steps of ALL_DIRS_BOX in their order and keeps the real cells. Unlike Bomb, it does
// not ask whether something in between blocks the blast.
std::vector<ZCoordinate> ZMapPickeUtil::SquareSquareArea(const ZEraseMapBase& map, const ZCoordinate& c) {
    std::vector<ZCoordinate> cells;
    for (ZDirection dir : ZEraseDefine::ALL_DIRS_BOX) {
        const ZCoordinate co = c + dir;
        if (map.IsInside(co))
            cells.push_back(co);
    }
    return cells;
}

namespace {

// The plain pieces that a colour special may take.
Ref<ZEraseElement> FreeColourPiece(const ZEraseMapBase& map, const ZCoordinate& co) {
    // A hidden object is treated like a missing one. A piece already being matched is refused as
    // well, so that it is not taken twice.
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    if (!cell || cell->hideObject())
        return nullptr;
    const Ref<ZEraseElement> piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece || piece->group() != ZElementGroup::NORMAL || piece->GetCommonValue(CommonIntKey::MATCHING) != 0)
        return nullptr;
    return piece;
}

} // namespace

// The listed position is the one the piece itself reports, not the cell at which the walk found
// it.
std::vector<ZCoordinate> ZMapPickeUtil::SameColor(const ZEraseMapBase& map, int32_t color) {
    std::vector<ZCoordinate> cells;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> piece = FreeColourPiece(map, co);
        if (piece && piece->color() == color)
            cells.push_back(piece->coordinate());
    });
    return cells;
}

// Sorts the free pieces by colour and returns the largest group. The result is empty when the
// board has no free piece of a colour from 1 to COLOR_COUNT.
std::vector<ZCoordinate> ZMapPickeUtil::MaxColor(const ZEraseMapBase& map) {
    std::array<std::vector<ZCoordinate>, ZEraseDefine::COLOR_COUNT> byColour;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> piece = FreeColourPiece(map, co);
        // Colour n is stored at index n - 1. The range test protects the array: colour 0 would
        // turn into a huge index once cast to size_t.
        if (piece && piece->color() >= 1 && piece->color() <= ZEraseDefine::COLOR_COUNT)
            byColour[static_cast<size_t>(piece->color() - 1)].push_back(piece->coordinate());
    });
    size_t best = 0;
    for (size_t i = 1; i < byColour.size(); ++i)
        if (byColour[i].size() > byColour[best].size())
            best = i;
    return byColour[best];
}

// Chooses a free plain piece among those with the highest collection weight, and returns the
// invalid coordinate if there is none. Row 0 is left out, as y starts at 1.
ZCoordinate ZMapPickeUtil::CollectionGen(const ZEraseMap& map, const ZCoordinate& center,
                                         const std::vector<ZCoordinate>* avoid) {
    std::vector<ZCoordinate> candidates;
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 1; y < map.height(); ++y) {
            const ZCoordinate co(x, y);
            if (co == center || IsCollectPoint(map, co) || Contains(avoid, co))
                continue;
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (cell && IsFreeNormal(*cell))
                candidates.push_back(co);
        }
    if (candidates.empty())
        return ZCoordinate::invalid;
    std::sort(candidates.begin(), candidates.end(), [&](const ZCoordinate& a, const ZCoordinate& b) {
        return map.GetCollectionGenWeight(a.x, a.y) > map.GetCollectionGenWeight(b.x, b.y);
    });
    const int32_t top = map.GetCollectionGenWeight(candidates.front().x, candidates.front().y);
    // Moves on to the last candidate that shares the top weight. Sorted weights of 8, 8 and 5 give
    // last = 1, so the draw is between the first two. This relies on the sort above having put
    // equal weights side by side.
    int32_t last = 0;
    while (last + 1 < static_cast<int32_t>(candidates.size()) &&
           map.GetCollectionGenWeight(candidates[static_cast<size_t>(last) + 1].x,
                                      candidates[static_cast<size_t>(last) + 1].y) == top)
        ++last;
    return candidates.at(static_cast<size_t>(ZEraseRandom::Range(0, last)));
}

// Draws positions at random until one holds a free plain piece, instead of listing them all. It
// can give up and return the invalid coordinate although a free piece exists, so callers have to
// handle that even on a well filled board.
ZCoordinate ZMapPickeUtil::GiftBoxDrop(const ZEraseMap& map, const ZCoordinate& center,
                                       const std::vector<ZCoordinate>* avoid) {
    // An empty board has no position to draw; the upper bound of the range would be -1.
    if (map.width() <= 0 || map.height() <= 0)
        return ZCoordinate::invalid;
    int32_t counted = 0;
    int32_t uncounted = 0;
    // Two counters bound the loop. Draws that hit the centre, a collect point or an avoided cell
    // are counted apart, so they do not use up the tries meant for ordinary cells; their own limit
    // still ends the loop when nearly everything is excluded.
    while (counted < GIFT_BOX_MAX_DRAWS && uncounted < GIFT_BOX_MAX_UNCOUNTED_DRAWS) {
        const int32_t x = ZEraseRandom::Range(0, map.width() - 1);
        const int32_t y = ZEraseRandom::Range(0, map.height() - 1);
        const ZCoordinate co(x, y);
        if (co == center || IsCollectPoint(map, co) || Contains(avoid, co)) {
            ++uncounted;
            continue;
        }
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (cell && IsFreeNormal(*cell))
            return co;
        ++counted;
    }
    return ZCoordinate::invalid;
}

// Several cells can report the same iceberg, so the position kept by the piece is listed once for
// each iceberg rather than once for each cell.
std::vector<ZCoordinate> ZMapPickeUtil::GetIceBergs(const ZEraseMapBase& map) {
    std::vector<ZCoordinate> anchors;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> piece = ObjectAt(map, co);
        if (piece && piece->group() == ZElementGroup::ICEBERG)
            AddOnce(anchors, piece->coordinate());
    });
    return anchors;
}

// Returns the chosen cell first and the iceberg it belongs to second, or no value if nothing fits.
// The anchors are positions such as GetIceBergs returns, since the offsets count from the lower
// left cell of the block.
std::optional<std::pair<ZCoordinate, ZCoordinate>> ZMapPickeUtil::GenIce(const ZEraseMapBase& map,
                                                                         const std::vector<ZCoordinate>& anchors,
                                                                         const std::vector<ZCoordinate>* avoid) {
    std::vector<std::pair<ZCoordinate, ZCoordinate>> candidates;
    for (const ZCoordinate& anchor : anchors)
        for (const ZCoordinate& offset : ICEBREG_OFFSETS) {
            const ZCoordinate co = anchor + offset;
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (!cell || cell->Get(ZElementLayer::JELLY, ZCellShape::CENTER) || Contains(avoid, co))
                continue;
            const Ref<ZEraseElement> piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
            // A cell that borders two icebergs goes in once for each, so it is twice as likely to
            // be drawn, and the pair tells which iceberg was meant.
            if (piece && piece->group() == ZElementGroup::NORMAL)
                candidates.emplace_back(co, anchor);
        }
    if (candidates.empty())
        return std::nullopt;
    return candidates.at(static_cast<size_t>(ZEraseRandom::Range(0, static_cast<int32_t>(candidates.size()) - 1)));
}

std::vector<ZCoordinate> ZMapPickeUtil::GetSpreadSands(const ZEraseMapBase& map) {
    std::vector<ZCoordinate> cells;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> sand = map.GetElement(co, ZElementLayer::SAND, ZCellShape::CENTER);
        if (sand && sand->group() == ZElementGroup::SPREAD_SAND)
            AddOnce(cells, sand->coordinate());
    });
    return cells;
}

// Draws one neighbour of the given sands that has no sand yet and no element that stops spreading.
// A cell next to two sands is in the list twice and has twice the chance. The invalid coordinate
// means that the sand cannot spread.
ZCoordinate ZMapPickeUtil::GenSpreadSand(const ZEraseMapBase& map, const std::vector<ZCoordinate>& sands,
                                         const std::vector<ZCoordinate>* avoid) {
    std::vector<ZCoordinate> candidates;
    for (const ZCoordinate& sand : sands)
        for (ZDirection dir : ZEraseDefine::ALL_DIRS) {
            const ZCoordinate co = sand + dir;
            const Ref<ZEraseCell>& cell = map.GetCell(co);
            if (cell && !cell->Get(ZElementLayer::SAND, ZCellShape::CENTER) && !cell->HasSpreadBlcokElement() &&
                !Contains(avoid, co))
                candidates.push_back(co);
        }
    if (candidates.empty())
        return ZCoordinate::invalid;
    return candidates.at(static_cast<size_t>(ZEraseRandom::Range(0, static_cast<int32_t>(candidates.size()) - 1)));
}

Ref<ZEraseElement> ZMapPickeUtil::EneryBobm(const ZEraseMapBase& map, const ZEraseElement& e) {
    // Every plain piece erased looks for a bomb to charge, and most boards hold none. The count passes by the cells'
    // slotted looks, so every cell is looked at while a script has patched any.
    if (ZBoardCensus::NoEnergyBombs() && !script::AnySlotFilled())
        return nullptr;
    // Without a config row the capacity is 0. No bomb is then below it, and the choice falls to
    // the lowest id among the bombs found.
    const int32_t capacity = GameValue(&Config::GameConfig::Row::M3EnergyBombCapacity);
    Ref<ZEraseElement> kept;
    Ref<ZEraseElement> charging;
    ForEachCell(map, [&](const ZCoordinate& co) {
        // ForEachCell cannot be stopped early, so the remaining visits return here. This also
        // keeps the first bomb found from being replaced by a later one.
        if (charging)
            return;
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (!cell)
            return;
        // Looked at in place: the search changes nothing.
        const Ref<ZEraseElement>& bomb = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
        // A bomb takes part only if its colour matches the erased piece, it has energy left above
        // zero, and the cell's message for energy bombs would reach this very bomb and not
        // something that covers it.
        if (!bomb || bomb->group() != ZElementGroup::ENERGY_BOMB || bomb->color() != e.color() || bomb->energy() <= 0 ||
            cell->MsgTarget(ZEraseDefine::MSG_ENERGY_BOMB, ZCellShape::CENTER) != bomb)
            return;
        // A bomb with room for energy wins over a full one. With a capacity of 10 and bombs at 10
        // (id 7), 10 (id 4) and 6, the one at 6 is returned; without it, the one with id 4.
        if (bomb->energy() < capacity)
            charging = bomb;
        else if (!kept || bomb->id() < kept->id())
            kept = bomb;
    });
    return charging ? charging : kept;
}

// Chooses up to four plain pieces for new bubbles. Uncovered pieces are preferred, then those
// under jelly or cirrus, then those already in a bubble; pieces with wood or ice on their cell are
// not considered.
std::vector<ZCoordinate> ZMapPickeUtil::GenBubble(const ZEraseMapBase& map) {
    struct Candidate {
        ZCoordinate co;
        int32_t weight;
    };
    std::vector<Candidate> candidates;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (!cell)
            return;
        const Ref<ZEraseElement> piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
        if (!piece || piece->group() != ZElementGroup::NORMAL || cell->Get(ZElementLayer::WOOD, ZCellShape::CENTER) ||
            cell->Get(ZElementLayer::ICE, ZCellShape::CENTER))
            return;
        const bool covered =
            cell->Get(ZElementLayer::JELLY, ZCellShape::CENTER) || cell->Get(ZElementLayer::CIRRUS, ZCellShape::CENTER);
        const bool wrapped = cell->Get(ZElementLayer::BUBBLE, ZCellShape::CENTER) != nullptr;
        // The cover is tested before the bubble, so a piece with both jelly and a bubble weighs 5
        // and not 1.
        candidates.push_back({co, covered ? 5 : (wrapped ? 1 : 10)});
    });
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.weight > b.weight; });
    std::vector<ZCoordinate> result;
    // With four candidates or fewer there is nothing to choose, and all of them are returned.
    if (candidates.size() < 5) {
        for (const Candidate& c : candidates)
            result.push_back(c.co);
        return result;
    }
    const auto free = static_cast<int32_t>(
        std::count_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.weight == 10; }));
    // With at least four uncovered pieces, the four are drawn at random from those alone. The sort
    // has put them at the front, so the first entries up to free are exactly the ones with weight
    // 10.
    if (free > 3) {
        std::vector<ZCoordinate> pool;
        for (int32_t i = 0; i < free; ++i)
            pool.push_back(candidates[static_cast<size_t>(i)].co);
        for (int32_t j = 0; j < 4; ++j) {
            // The bound shrinks with the pool, because each drawn cell is removed and cannot come
            // twice. With free = 6 the upper bounds are 5, 4, 3 and 2.
            const auto k = static_cast<size_t>(ZEraseRandom::Range(0, free - j - 1));
            result.push_back(pool.at(k));
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return result;
    }
    // Too few uncovered pieces: the four heaviest candidates are taken without a draw. With 2
    // uncovered, 2 covered and 3 wrapped pieces, this gives the 2 uncovered and the 2 covered
    // ones.
    for (size_t i = 0; i < 4; ++i)
        result.push_back(candidates[i].co);
    return result;
}

// Lists each box named JEWELRY_BOX1 once, by the position that the piece itself reports, even if
// several cells return the same box.
std::vector<ZCoordinate> ZMapPickeUtil::GetLayerOneJewelryBoxs(const ZEraseMapBase& map) {
    std::vector<ZCoordinate> anchors;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> piece = ObjectAt(map, co);
        if (piece && piece->group() == ZElementGroup::JEWELRY_BOX && piece->name() == ZElementName::JEWELRY_BOX1)
            AddOnce(anchors, piece->coordinate());
    });
    return anchors;
}

std::vector<ZCoordinate> ZMapPickeUtil::GetLayerTwoJewelryBoxs(const ZEraseMapBase& map) {
    std::vector<ZCoordinate> anchors;
    ForEachCell(map, [&](const ZCoordinate& co) {
        const Ref<ZEraseElement> piece = ObjectAt(map, co);
        if (piece && piece->group() == ZElementGroup::JEWELRY_BOX && piece->name() == ZElementName::JEWELRY_BOX2)
            AddOnce(anchors, piece->coordinate());
    });
    return anchors;
}

// Chooses up to cellNum cells for the spade. Cells that serve an unfinished goal come first, in
// rising order of rank, so the best of them stands last in that part; obstacles and plain pieces
// follow with the target Null. Without runtime data there are no goals, and just the second part
// is used.
std::vector<ItemSpadeTarget> ZMapPickeUtil::GetCellsAffectedByItemSpade(const ZEraseRuntimeData* runtime,
                                                                        const ZEraseMap& eraseMap, int32_t cellNum,
                                                                        ZEraseFlow* bundle, ZCoordinateSet* ignore,
                                                                        bool hasJam) {
    ZCoordinateSet ownAvoid;
    // If the caller passes a set, the targets already held by the flow are added to that very set,
    // and the caller sees them after the call. Otherwise a local set takes them.
    ZCoordinateSet& avoid = ignore ? *ignore : ownAvoid;
    if (bundle)
        avoid.insert(bundle->spadeTarget.begin(), bundle->spadeTarget.end());

    std::vector<ItemSpadeTarget> candidates;
    // The looks below pass by slotted methods, which a script's patch may answer otherwise each time: while a script
    // has patched any, each is asked as the rules read.
    const bool direct = !script::AnySlotFilled();
    auto weight = [&](const ZCoordinate& co) { return eraseMap.GetAutoSelectWeight(co.x, co.y); };
    auto isSpecial = [&](const ZCoordinate& co) {
        const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
        const Ref<ZEraseElement> piece = cell ? cell->GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER) : nullptr;
        return piece && ZEraseDefine::IsSpecialElement(piece->group());
    };
    // The common test for a candidate: a real cell, not blocked, not to be avoided, and not yet
    // chosen for an earlier goal. The last part reads candidates as it grows, so a cell is listed
    // under the first goal that claims it.
    auto passes = [&](const ZCoordinate& co) {
        const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
        return cell && !cell->IsBlocked() && !avoid.contains(co) &&
               std::none_of(candidates.begin(), candidates.end(), [&](const ItemSpadeTarget& t) { return t.co == co; });
    };
    auto layerPiece = [&](const ZCoordinate& co, ZElementLayer layer) {
        return eraseMap.GetElement(co, layer, ZCellShape::CENTER);
    };
    if (runtime) {
        for (const ZLevelTargetData& goal : runtime->goal().targets()) {
            if (goal.isFinished())
                continue;
            const ZLvTarget t = goal.target;
            Ref<ZEraseElement> piece;
            switch (t) {
            case ZLvTarget::JAM:
                ForEachCell(eraseMap, [&](const ZCoordinate& co) {
                    const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
                    if (!cell || weight(co) < 1)
                        return;
                    // When the spade brings jam along, a dry cell that can hold jam is a target in
                    // its own right, without a piece for the goal on it. A weight below 1 rules a
                    // cell out in either case.
                    const bool jamCanSpread = hasJam && passes(co) && !cell->hasJam() && cell->canGenJam();
                    if (jamCanSpread || (HasElementOfTarget(eraseMap, co, t, piece) && passes(co)))
                        candidates.emplace_back(t, co);
                });
                break;
            case ZLvTarget::COLLECTION:
                for (int32_t x = 0; x < eraseMap.width(); ++x) {
                    // Each column is searched from the top down. Generators are added and the
                    // search goes on, but the first collection item ends it, so items further down
                    // the same column are not looked at in this call.
                    for (int32_t y = eraseMap.height() - 1; y >= 0; --y) {
                        const ZCoordinate co(x, y);
                        const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
                        if (!cell || weight(co) < 1 || !HasElementOfTarget(eraseMap, co, t, piece))
                            continue;
                        if (piece->group() == ZElementGroup::COLLECTION_GEN) {
                            if (passes(co))
                                candidates.emplace_back(t, co);
                            continue;
                        }
                        if (piece->group() != ZElementGroup::COLLECTION)
                            continue;
                        const Ref<ZEraseElement> top = cell->GetTopElement(ZElementLayer::SAND);
                        // Something other than a bubble lies on the item, so hitting the item's
                        // own cell is what helps. This path skips the passes test and refuses just
                        // cells with wood.
                        if (top && top->group() != ZElementGroup::COLLECTION && top->group() != ZElementGroup::BUBBLE) {
                            // A covered item is itself the target.
                            if (!layerPiece(co, ZElementLayer::WOOD))
                                candidates.emplace_back(t, co);
                            break;
                        }
                        // The pieces below an uncovered item clear its way down, unless something fixed blocks it;
                        // then every fixed obstacle down to the bottom is a target, as a lower one may weigh more.
                        std::vector<ZCoordinate> below;
                        std::unordered_set<ZCoordinate> visited{co};
                        bool stuck = false;
                        ZCoordinate walk = co;
                        while (true) {
                            ZCoordinate next;
                            // A wormhole moves the walk to its exit; everywhere else the walk goes
                            // one cell down.
                            if (!eraseMap.GetHoleEnd(walk, next))
                                next = walk + ZDirection::BOTTOM;
                            // A wormhole whose exit lies above its own entry would lead round for ever.
                            if (next.y < 0 || !visited.insert(next).second)
                                break;
                            walk = next;
                            const Ref<ZEraseCell>& step = eraseMap.GetCell(walk);
                            if (!step) {
                                // Pieces fall through air cells, so the walk passes them. A
                                // missing cell of another kind ends the way down.
                                if (eraseMap.IsAirCell(walk))
                                    continue;
                                break;
                            }
                            if (!passes(walk))
                                continue;
                            const Ref<ZEraseElement> stepTop = step->GetTopElement(ZElementLayer::SAND);
                            if (!stepTop)
                                continue;
                            if (ZEraseDefine::IsObstacleElement(stepTop->group())) {
                                // An obstacle that can be swapped does not hold the item up and is
                                // passed over. With an item at y = 6, a plain piece at 5, a fixed
                                // obstacle at 3 and a plain piece at 2, just the cell at 3 becomes
                                // a target.
                                if (!stepTop->canSwap()) {
                                    candidates.emplace_back(t, walk);
                                    stuck = true;
                                }
                            } else if (ZEraseDefine::IsNormalElement(stepTop->name()) ||
                                       stepTop->group() == ZElementGroup::BUBBLE) {
                                below.push_back(walk);
                            }
                        }
                        if (!stuck)
                            for (const ZCoordinate& b : below)
                                if (passes(b))
                                    candidates.emplace_back(t, b);
                        break;
                    }
                }
                break;
            case ZLvTarget::BUBBLE: {
                std::vector<ZCoordinate> bubbles;
                std::vector<ZCoordinate> machines;
                ForEachCell(eraseMap, [&](const ZCoordinate& co) {
                    if (weight(co) < 1 || !passes(co))
                        return;
                    // A bubble under wood is not offered. The machines that make bubbles are
                    // targets only if no bubble on the whole board qualifies.
                    if (!layerPiece(co, ZElementLayer::WOOD) && layerPiece(co, ZElementLayer::BUBBLE))
                        bubbles.push_back(co);
                    else if (const auto object = layerPiece(co, ZElementLayer::OBJECT);
                             object && object->group() == ZElementGroup::BUBBLE_MACHINE)
                        machines.push_back(co);
                });
                for (const ZCoordinate& co : bubbles.empty() ? machines : bubbles)
                    candidates.emplace_back(t, co);
                break;
            }
            case ZLvTarget::JEWELRY_BOX: {
                std::vector<ZCoordinate> boxes = GetLayerOneJewelryBoxs(eraseMap);
                const std::vector<ZCoordinate> second = GetLayerTwoJewelryBoxs(eraseMap);
                boxes.insert(boxes.end(), second.begin(), second.end());
                for (const ZCoordinate& co : boxes)
                    if (static_cast<int32_t>(candidates.size()) < cellNum && passes(co))
                        candidates.emplace_back(t, co);
                break;
            }
            default:
                if (direct) {
                    // The same tests, each cell's pieces looked at in place and the list of candidates looked
                    // through last, for the few cells that pass the others.
                    const ZElementLayer layer = TargetLayer(t);
                    const bool woodStops = t != ZLvTarget::SAND && t != ZLvTarget::SPREAD_SAND;
                    // The walk comes to each cell once, so only the candidates of the goals before it can hold one;
                    // the cells to avoid are marked by position for it.
                    const size_t earlier = candidates.size();
                    const int32_t width = eraseMap.width();
                    const int32_t height = eraseMap.height();
                    thread_local std::vector<uint8_t> avoided;
                    avoided.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
                    // Positions outside the board are skipped, as they would write beyond the
                    // buffer. The others are stored by column: with a height of 9, the cell (2, 3)
                    // has the index 2 * 9 + 3 = 21, and the visitor below has to use the same
                    // formula.
                    for (const ZCoordinate& co : avoid)
                        if (co.x >= 0 && co.x < width && co.y >= 0 && co.y < height)
                            avoided[static_cast<size_t>(co.x) * static_cast<size_t>(height) +
                                    static_cast<size_t>(co.y)] = 1;
                    candidates.reserve(earlier + avoided.size());
                    ForEachCell(eraseMap, [&](const ZCoordinate& co) {
                        const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
                        if (!cell || weight(co) < 1 || cell->IsBlocked() ||
                            avoided[static_cast<size_t>(co.x) * static_cast<size_t>(height) +
                                    static_cast<size_t>(co.y)] != 0 ||
                            !CountsForTarget(cell->Get(layer, ZCellShape::CENTER), t) ||
                            (woodStops && cell->Get(ZElementLayer::WOOD, ZCellShape::CENTER)))
                            return;
                        for (size_t i = 0; i < earlier; ++i)
                            if (candidates[i].co == co)
                                return;
                        candidates.emplace_back(t, co);
                    });
                    break;
                }
                ForEachCell(eraseMap, [&](const ZCoordinate& co) {
                    if (weight(co) < 1 || !passes(co) || !HasElementOfTarget(eraseMap, co, t, piece))
                        return;
                    // Wood over a piece shields it from the spade, except for the two sand goals,
                    // which are accepted with wood on the cell. The direct branch keeps the same
                    // rule in woodStops.
                    if (t != ZLvTarget::SAND && t != ZLvTarget::SPREAD_SAND && layerPiece(co, ZElementLayer::WOOD))
                        return;
                    candidates.emplace_back(t, co);
                });
                break;
            }
        }
    }
    if (direct) {
        // Each candidate's rank is read once rather than at every comparison; the sort compares the same ranks in
        // the same steps, so the order comes out the same.
        struct Ranked {
            bool special = false;
            int32_t weight = 0;
            size_t index = 0;
        };
        std::vector<Ranked> ranked;
        ranked.reserve(candidates.size());
        for (size_t i = 0; i < candidates.size(); ++i)
            ranked.push_back({isSpecial(candidates[i].co), weight(candidates[i].co), i});
        // Cells without a special piece come first, whatever their weight: an ordinary cell of
        // weight 2 beats a special piece of weight 9. Weight decides within each group. std::sort
        // promises no order for ties, so this comparison must stay in step with the one in the
        // other branch.
        std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
            if (a.special != b.special)
                return !a.special;
            return a.weight > b.weight;
        });
        std::vector<ItemSpadeTarget> sorted;
        sorted.reserve(candidates.size());
        for (const Ranked& r : ranked)
            sorted.push_back(candidates[r.index]);
        candidates = std::move(sorted);
    } else {
        std::sort(candidates.begin(), candidates.end(), [&](const ItemSpadeTarget& a, const ItemSpadeTarget& b) {
            const bool sa = isSpecial(a.co);
            const bool sb = isSpecial(b.co);
            if (sa != sb)
                return !sa;
            return weight(a.co) > weight(b.co);
        });
    }
    // The clamp keeps a negative cellNum from becoming a huge size_t. With 5 candidates and
    // cellNum = 3, the loop below returns the third, the second and then the first.
    const auto n = static_cast<size_t>(std::max(0, std::min(static_cast<int32_t>(candidates.size()), cellNum)));
    std::vector<ItemSpadeTarget> result;
    for (size_t i = n; i-- > 0;)
        result.push_back(candidates[i]);

    // Also covers a cellNum of 0 or less, where the empty result is returned at once. Past this
    // point every candidate is already in the result, so taken is enough to prevent a repeat.
    if (static_cast<int32_t>(result.size()) >= cellNum)
        return result;
    std::vector<ZCoordinate> pieces;
    std::vector<ZCoordinate> obstacles;
    auto taken = [&](const ZCoordinate& co) {
        return std::any_of(result.begin(), result.end(), [&](const ItemSpadeTarget& t) { return t.co == co; });
    };
    ForEachCell(eraseMap, [&](const ZCoordinate& co) {
        if (weight(co) < 1 || avoid.contains(co) || taken(co))
            return;
        const Ref<ZEraseCell>& cell = eraseMap.GetCell(co);
        if (!cell || cell->IsBlocked())
            return;
        // The fill looks at the top piece from the object layer and sorts cells into two groups.
        // Pieces being matched and groups that are neither plain, special nor obstacle are left
        // out.
        const Ref<ZEraseElement> top = cell->GetTopElement(ZElementLayer::OBJECT);
        if (!top || top->GetCommonValue(CommonIntKey::MATCHING) != 0)
            return;
        if (top->group() == ZElementGroup::NORMAL || ZEraseDefine::IsSpecialElement(top->group()))
            pieces.push_back(co);
        else if (ZEraseDefine::IsObstacleElement(top->group()))
            obstacles.push_back(co);
    });
    // Obstacles are used up before plain and special pieces, even if a piece weighs more; weight
    // counts within each list. The result can still be shorter than cellNum when the board has too
    // few cells to offer.
    for (std::vector<ZCoordinate>* list : {&obstacles, &pieces}) {
        std::sort(list->begin(), list->end(),
                  [&](const ZCoordinate& a, const ZCoordinate& b) { return weight(a) > weight(b); });
        for (const ZCoordinate& co : *list) {
            if (static_cast<int32_t>(result.size()) >= cellNum)
                break;
            result.emplace_back(ZLvTarget::Null, co);
        }
    }
    return result;
}

// Also hands out the piece that was looked at through e. It is set even when the answer is false,
// and may then be null or a piece that does not count, so callers should read it only after a true
// result.
bool ZMapPickeUtil::HasElementOfTarget(const ZEraseMapBase& eraseMap, const ZCoordinate& co, ZLvTarget t,
                                       Ref<ZEraseElement>& e) {
    e = eraseMap.GetElement(co, TargetLayer(t), ZCellShape::CENTER);
    return CountsForTarget(e, t);
}
