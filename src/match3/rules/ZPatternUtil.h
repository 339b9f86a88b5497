#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"

#include <vector>

class ZEraseMapBase;

// One match found on a board: the template that matched and the cells of its pieces, the anchor first.
class ZErasePattern {
public:
    PatternName name = PatternName::NONE;
    std::vector<ZCoordinate> elements;
    ZCoordinate center;
};

// Finds match patterns on a board.
class ZPatternUtil {
public:
    // A ready three or square through the cell's piece, ignoring whether pieces are falling or held by an effect.
    static Ref<ZErasePattern> FindEasyPattern(const ZEraseMapBase& map, const ZCoordinate& co);
};
