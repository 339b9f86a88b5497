#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

class ZEraseElement;
class ZEraseFlow;
class ZEraseMap;
class ZEraseMapBase;
class ZEraseRuntimeData;

using ZCoordinateSet = std::unordered_set<ZCoordinate>;

// A cell chosen by an effect that picks its own targets, and the goal it serves (NULL for a fall-back cell).
class ItemSpadeTarget {
public:
    ItemSpadeTarget(ZLvTarget tt, const ZCoordinate& co);

    ZLvTarget tt;
    ZCoordinate co;
};

// Which cells an effect reaches. Pickers read the board and never change it.
class ZMapPickeUtil {
public:
    static const std::array<ZCoordinate, 13> BOMB_OFFSETS;
    static const std::array<ZCoordinate, 12> ICEBREG_OFFSETS;
    static const std::array<ZDirection, 4> CROSS_DIRS;

    // Blasts and lines
    static std::vector<ZCoordinate> Bomb(const ZEraseMapBase& map, const ZCoordinate& c, bool ignoreCenter);
    static std::vector<ZCoordinate> SuperBomb(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::optional<std::vector<ZCoordinate>> JamBomb(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::optional<std::vector<ZCoordinate>> JamSuperBomb(const std::vector<ZCoordinate>& list,
                                                                const ZEraseMapBase& map, const ZCoordinate& c);
    // The arm from the next cell outwards: invalid for holes, ending at a blocking cell or with invalid off the board.
    static std::vector<ZCoordinate> SameLineWithDirection(const ZEraseMapBase& map, const ZCoordinate& start,
                                                          ZDirection dir);
    static std::vector<ZCoordinate> LineCross(const ZEraseMapBase& map, const ZCoordinate& c, const ZCoordinate& skip);
    static bool SameLineHHasJam(const ZEraseMapBase& map, const ZCoordinate& c);
    static bool SameLineVHasJam(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::vector<ZCoordinate> JamH(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::vector<ZCoordinate> JamV(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::vector<ZCoordinate> JamLineCross(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::vector<ZCoordinate> ThreeLine(const ZEraseMapBase& map, const ZCoordinate& c);
    // Rows: left ends and right ends of the three rows, lower ends and upper ends of the three columns.
    static std::array<std::array<int32_t, 3>, 4>
    GetThreeLineEdges(const ZEraseMapBase& map, const std::vector<ZCoordinate>& cells, const ZCoordinate& c);
    static bool IsEdgeByDirection(const ZEraseMapBase& map, const ZCoordinate& c, ZDirection dir);
    static std::array<std::array<bool, 3>, 3> JamThreeLineBase(const ZEraseMapBase& map, const ZCoordinate& c);
    static std::vector<ZCoordinate> JamThreeLine(const ZEraseMapBase& map, const ZCoordinate& c);
    static void JamThreeLineH(std::vector<ZCoordinate>& list, const ZEraseMapBase& map, const ZCoordinate& c,
                              std::array<bool, 3>& flags, int32_t column);
    static void JamThreeLineV(std::vector<ZCoordinate>& list, const ZEraseMapBase& map, const ZCoordinate& c,
                              std::array<bool, 3>& flags, int32_t row);
    static std::vector<ZCoordinate> FullScreen(const ZEraseMapBase& map);
    static std::vector<ZCoordinate> SquareArea(const ZEraseMapBase& map, const ZCoordinate& c, bool checkJam);
    static std::vector<ZCoordinate> SquareSquareArea(const ZEraseMapBase& map, const ZCoordinate& c);

    // Colours
    static std::vector<ZCoordinate> SameColor(const ZEraseMapBase& map, int32_t color);
    static std::vector<ZCoordinate> MaxColor(const ZEraseMapBase& map);

    // Landing cells and growth
    static ZCoordinate CollectionGen(const ZEraseMap& map, const ZCoordinate& center,
                                     const std::vector<ZCoordinate>* avoid);
    static ZCoordinate GiftBoxDrop(const ZEraseMap& map, const ZCoordinate& center,
                                   const std::vector<ZCoordinate>* avoid);
    static std::vector<ZCoordinate> GetIceBergs(const ZEraseMapBase& map);
    // The cell that sheds ice and the anchor of its iceberg.
    static std::optional<std::pair<ZCoordinate, ZCoordinate>>
    GenIce(const ZEraseMapBase& map, const std::vector<ZCoordinate>& anchors, const std::vector<ZCoordinate>* avoid);
    static std::vector<ZCoordinate> GetSpreadSands(const ZEraseMapBase& map);
    static ZCoordinate GenSpreadSand(const ZEraseMapBase& map, const std::vector<ZCoordinate>& sands,
                                     const std::vector<ZCoordinate>* avoid);
    // The energy bomb that a destroyed plain piece charges, or null.
    static Ref<ZEraseElement> EneryBobm(const ZEraseMapBase& map, const ZEraseElement& e);
    static std::vector<ZCoordinate> GenBubble(const ZEraseMapBase& map);

    // Targets chosen by the effect itself: the most useful cells for the level's goals, best last.
    static std::vector<ItemSpadeTarget> GetCellsAffectedByItemSpade(const ZEraseRuntimeData* runtime,
                                                                    const ZEraseMap& eraseMap, int32_t cellNum,
                                                                    ZEraseFlow* bundle, ZCoordinateSet* ignore,
                                                                    bool hasJam);
    static bool HasElementOfTarget(const ZEraseMapBase& eraseMap, const ZCoordinate& co, ZLvTarget t,
                                   Ref<ZEraseElement>& e);
    static std::vector<ZCoordinate> GetLayerOneJewelryBoxs(const ZEraseMapBase& map);
    static std::vector<ZCoordinate> GetLayerTwoJewelryBoxs(const ZEraseMapBase& map);

    // Draws that land where nothing may drop stop counting after this many, so a full board gives up too.
    static constexpr int32_t GIFT_BOX_MAX_DRAWS = 201;
    static constexpr int32_t GIFT_BOX_MAX_UNCOUNTED_DRAWS = 2000;
};
