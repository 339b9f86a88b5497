/*
 * Examines a level's board together with the editor's lists and reports whether they fit each
 * other. The checks read the map through its controller and change nothing. They share one board
 * scan that stops at the first matching cell, and compare the group of the element at a cell's
 * centre. Weights are compared as typed text, so exactly "0" means that an entry does not drop.
 */
#include "tools/match3/ZEditorCheckUtils.h"

#include "tables/Table.h"
#include "tools/match3/ZEditorEraseMapController.h"

namespace ZMatch3Editor {

namespace {

constexpr int maxSpecialKinds = ZEraseDefine::Spectial_DropCfg_Count;

// An element without a row in the table gets the group NULL_.
ZElementGroup GroupOf(ZElementName name) {
    const Ref<Config::M3ElementConfig::Row> row = Config::Table<Config::M3ElementConfig>::FindBy_Id(name);
    return row ? row->Group : ZElementGroup::NULL_;
}

template <class Test>
bool AnyPosition(const ZEditorEraseMap& map, Test test) {
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y)
            if (test(ZCoordinate{x, y}))
                return true;
    return false;
}

// An empty layer gives NULL_, so callers can compare groups without a null test.
ZElementGroup CentreGroup(const ZEditorEraseMap& map, const ZCoordinate& co, ZElementLayer layer) {
    const Ref<ZEraseElement> element = map.GetElement(co, layer, ZCellShape::CENTER);
    return element ? element->group() : ZElementGroup::NULL_;
}

} // namespace

bool ZEditorCheckUtils::CheckGiftBox(const ZEditorEraseMapController& mapController,
                                     const std::vector<DropCfgItem>& dropCfg) {
    const ZEditorEraseMap& map = mapController.GetMap();
    const bool hasGiftBox = AnyPosition(map, [&map](const ZCoordinate& co) {
        // The scan covers width by height; boxes outside the real size do not count.
        return co.IsInBox(map.realWidth(), map.realHeight()) &&
               CentreGroup(map, co, ZElementLayer::OBJECT) == ZElementGroup::GIFT_BOX;
    });
    // Without a gift box on the board the weights do not matter, even when all are "0".
    if (!hasGiftBox)
        return true;
    for (const DropCfgItem& item : dropCfg)
        if (item.weight != "0")
            return true;
    return false;
}

bool ZEditorCheckUtils::CheckSpecialCreator(const ZEditorEraseMapController& mapControll,
                                            const std::vector<CreatorPoint>& creatorPointList) {
    const ZEditorEraseMap& map = mapControll.GetMap();
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const Ref<ZEditorEraseMap::ZEditorCellExtraInfo> info = map.GetExtraInfo({x, y});
            // Cells without a generator slot, or with a generator of another kind, have nothing to
            // check.
            if (!info || info->type != CreatorType::Special || info->dropIndex < 0)
                continue;
            // The slot number indexes the list directly; `at` throws if the list is shorter.
            const CreatorPoint& creator = creatorPointList.at(static_cast<size_t>(info->dropIndex));
            int kinds = 0;
            // Normal pieces are left out of the count: one normal and two special entries with
            // weight give 2.
            for (const DropCfgItem& item : creator.cfg)
                if (item.weight != "0" && GroupOf(item.type) != ZElementGroup::NORMAL)
                    ++kinds;
            if (kinds == 0 || kinds > maxSpecialKinds)
                return false;
        }
    return true;
}

bool ZEditorCheckUtils::CheckIceberg(const ZEditorEraseMapController& _mapController) {
    const ZEditorEraseMap& map = _mapController.GetMap();
    // The scan looks for a forbidden cell, so the result is negated.
    return !AnyPosition(map, [&map](const ZCoordinate& co) {
        const Ref<ZEraseElement> object = map.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
        if (!object || object->name() != ZElementName::ICEBERG)
            return false;
        const ZElementGroup sand = CentreGroup(map, co, ZElementLayer::SAND);
        return sand == ZElementGroup::SAND || sand == ZElementGroup::JAM;
    });
}

bool ZEditorCheckUtils::CheckJam(const ZEditorEraseMapController& mapController,
                                 const GuiList<ZLvTarget>& specialTarget) {
    bool wantsJam = false;
    for (const auto& item : specialTarget.items)
        wantsJam = wantsJam || (item.selected && item.id == ZLvTarget::JAM);
    // A level that does not ask for jam passes without a look at the board.
    if (!wantsJam)
        return true;
    const ZEditorEraseMap& map = mapController.GetMap();
    return AnyPosition(map, [&map](const ZCoordinate& co) {
        return CentreGroup(map, co, ZElementLayer::SAND) == ZElementGroup::JAM ||
               CentreGroup(map, co, ZElementLayer::OBJECT) == ZElementGroup::JAM_BAG;
    });
}

} // namespace ZMatch3Editor
