#include "match3/rules/ZPatternUtil.h"

#include "match3/rules/board/ZEraseMapBase.h"

#include <array>

namespace {

struct EasyTemplate {
    PatternName name;
    std::vector<ZCoordinate> offsets;
};

// A cell may be any member of a three and any corner of a square.
const std::vector<EasyTemplate>& EasyPatterns() {
    static const std::vector<EasyTemplate> _easyPatterns = {
        {PatternName::THREE, {{0, 1}, {0, 2}}},
        {PatternName::THREE, {{0, -1}, {0, 1}}},
        {PatternName::THREE, {{0, -1}, {0, -2}}},
        {PatternName::THREE, {{1, 0}, {2, 0}}},
        {PatternName::THREE, {{-1, 0}, {1, 0}}},
        {PatternName::THREE, {{-1, 0}, {-2, 0}}},
        {PatternName::SQUARE, {{1, 0}, {0, 1}, {1, 1}}},
        {PatternName::SQUARE, {{-1, 0}, {0, 1}, {-1, 1}}},
        {PatternName::SQUARE, {{0, -1}, {1, -1}, {1, 0}}},
        {PatternName::SQUARE, {{-1, 0}, {-1, -1}, {0, -1}}},
    };
    return _easyPatterns;
}

bool SameColour(const ZEraseMapBase& map, const ZCoordinate& co, int32_t colour) {
    const Ref<ZEraseCell> cell = map.GetCell(co);
    if (!cell || cell->isFrozen())
        return false;
    const Ref<ZEraseElement> piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    return piece && piece->group() == ZElementGroup::NORMAL && piece->color() == colour;
}

} // namespace

Ref<ZErasePattern> ZPatternUtil::FindEasyPattern(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell> cell = map.GetCell(co);
    if (!cell || cell->isFrozen())
        return nullptr;
    const Ref<ZEraseElement> piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece || piece->color() <= 0 || piece->group() != ZElementGroup::NORMAL)
        return nullptr;
    for (const EasyTemplate& pattern : EasyPatterns()) {
        bool matched = true;
        for (const ZCoordinate& offset : pattern.offsets)
            matched = matched && SameColour(map, co + offset, piece->color());
        if (!matched)
            continue;
        auto found = MakeRef<ZErasePattern>();
        found->name = pattern.name;
        found->elements.push_back(co);
        for (const ZCoordinate& offset : pattern.offsets)
            found->elements.push_back(co + offset);
        return found;
    }
    return nullptr;
}
