#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <optional>
#include <vector>

class ZEraseElement;
class ZEraseMapBase;

// One match found on a board: the template that matched and the cells of its pieces, the anchor first.
class ZErasePattern {
public:
    PatternName name = PatternName::NONE;
    std::vector<ZCoordinate> elements;
    // Where a special piece made by the match is placed.
    ZCoordinate center;
};

// Finds match patterns on a board: same-coloured plain pieces in lines, squares, Ls, Ts and crosses. A search marks
// the pieces it takes with the current check turn, so that no piece belongs to two patterns.
class ZPatternUtil {
public:
    // One template: offsets from the anchor piece, which is implied.
    class PatternSet {
    public:
        PatternName name = PatternName::NONE;
        std::vector<ZCoordinate> template_;
        bool fixCenter = false;
        // A match grows by every straight three that touches it.
        bool checkExtension = false;
    };

    // A diagonal line-of-sight rule for a box of x by y cells spanned by a blast's centre and its target.
    class ExploreBlockSet {
    public:
        int32_t x = 0;
        int32_t y = 0;
        // Each row is one way through; (0, 0) entries are placeholders.
        std::vector<std::vector<ZCoordinate>> template_;
    };

    // Every pattern touching the given pieces, or the whole board when eleBase is null.
    // Whether the board holds three linkable pieces of one colour in a row or a column, or four in a square, without
    // which it holds no pattern.
    static bool MayHoldPattern(const ZEraseMapBase& map);
    // MayHoldPattern worked out afresh from the pieces.
    static bool LinkColoursMayHoldPattern(const ZEraseMapBase& map);
    // The same for the rows, columns and squares through either of two cells. On a board that held none, the two
    // cells' pieces having changed since, it tells exactly what MayHoldPattern would.
    static bool MayHoldPatternThrough(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b);
    // The colour by which each position's piece could join a pattern, 0 where none can.
    static ZMapUtil<int32_t> LinkColours(const ZEraseMapBase& map);
    // MayHoldPatternThrough for many changes of two cells on one board: `colours` are the board's LinkColours, and
    // only a and b are looked at again.
    static bool MayHoldPatternThrough(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b,
                                      const ZMapUtil<int32_t>& colours);
    // The same for an exchange of the pieces of a and b worked out from `colours` alone, the board left as it is: the
    // two cells take each other's colours. Where neither cell is frozen, it is true whenever MayHoldPatternThrough
    // would be with the exchange made.
    static bool MayHoldPatternThroughExchange(const ZMapUtil<int32_t>& colours, const ZCoordinate& a,
                                              const ZCoordinate& b);
    static std::vector<Ref<ZErasePattern>> FindErasePatterns(const ZEraseMapBase& map,
                                                             const std::vector<Ref<ZEraseElement>>* eleBase);
    // FindErasePatterns on a board whose LinkColours were `colours` until the pieces of a and b changed, as after one
    // of the bot's trial swaps: only the two cells are looked at again.
    static std::vector<Ref<ZErasePattern>> FindErasePatternsThrough(const ZEraseMapBase& map,
                                                                    const std::vector<Ref<ZEraseElement>>* eleBase,
                                                                    const ZCoordinate& a, const ZCoordinate& b,
                                                                    const ZMapUtil<int32_t>& colours);
    // The strongest of those, or null.
    static Ref<ZErasePattern> FindOneErasePattern(const ZEraseMapBase& map,
                                                  const std::vector<Ref<ZEraseElement>>* eleBase);
    // FindErasePatternsThrough for an exchange of the pieces of a and b (the piece of a flooded from first), worked out
    // with the board left as it is: each of the two cells is read as holding the other's centre pieces, which an
    // exchange moves together, so the patterns, their cells and centres and the draws made for them are those of the
    // search on the exchanged board. None where it cannot stand for that search: a cell missing, frozen or without a
    // piece, or a script having filled a slot.
    static std::optional<std::vector<Ref<ZErasePattern>>>
    FindErasePatternsThroughExchange(const ZEraseMapBase& map, const ZCoordinate& a, const ZCoordinate& b,
                                     const ZMapUtil<int32_t>& colours);
    // A ready three or square through the cell's piece, ignoring whether pieces are falling or held by an effect.
    static Ref<ZErasePattern> FindEasyPattern(const ZEraseMapBase& map, const ZCoordinate& co);
    // The same-colour groups of at least three pieces that the given pieces (or the whole board) belong to.
    static std::vector<std::vector<Ref<ZEraseElement>>>
    FindLinkedElements(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>* eleBase);
    // The group of one piece, or an empty list when it has fewer than three members.
    static std::vector<Ref<ZEraseElement>> FindLinkedElements(const ZEraseMapBase& map,
                                                              const Ref<ZEraseElement>& element);
    static Ref<ZErasePattern> MatchPattern(const ZEraseMapBase& map, const Ref<ZEraseElement>& e, const PatternSet& p);
    static bool CanElementBeLinked(const ZEraseMapBase& map, const ZCoordinate& coordinate, int32_t color);

    static bool IsCheckTurnMatch(const ZEraseElement& e);
    static void ApplyCheckTurnMatch(ZEraseElement& e);
    static void ClearCheckTurnMatch(ZEraseElement& e);
    static void IncreateTurn();

    // True when a blast at center cannot reach checkPoint.
    static bool isExploreBlocked(const ZCoordinate& center, const ZCoordinate& checkPoint, const ZEraseMapBase& map);

    static const std::vector<PatternSet>& patterns();
    static const std::vector<PatternSet>& easyPatterns();
    static const std::vector<PatternSet>& extensionPatterns();
    static const std::vector<ExploreBlockSet>& explorePatterns();
};
