/*
 * Keeps count of how far a session has come with its page's targets. Load turns the page's records
 * into entries, then CollectElement and GenerateElement map a piece name to a target kind and
 * raise that entry's count or need. IsTargetFinished reads the entries back to tell whether the
 * page is done. Tile pages take another path: a single counter, set from outside, goes down with
 * each collected piece, and the entries are left alone.
 */
#include "match3/rules/flow/ZEraseGoal.h"

#include "match3/rules/level/ZEraseMapData.h"

#include <algorithm>

// Counting past the need still counts as finished, so 12 of 10 passes. One coin entry is enough to
// keep IsTargetFinished false on its page.
bool ZLevelTargetData::isFinished() const {
    return target != ZLvTarget::COIN && current >= need;
}

// Several names may share one target: each of the three sand names counts for SAND. Null means the
// piece counts for nothing, and CollectElement then skips it.
ZLvTarget ZTargetHelper::GetTarget(ZElementName e) {
    using N = ZElementName;
    switch (e) {
    case N::NORMAL_A: return ZLvTarget::NORMAL_A;
    case N::NORMAL_B: return ZLvTarget::NORMAL_B;
    case N::NORMAL_C: return ZLvTarget::NORMAL_C;
    case N::NORMAL_D: return ZLvTarget::NORMAL_D;
    case N::NORMAL_E: return ZLvTarget::NORMAL_E;
    case N::NORMAL_F: return ZLvTarget::NORMAL_F;
    case N::SAND_L1:
    case N::SAND_L2:
    case N::SAND_L3: return ZLvTarget::SAND;
    case N::SPREAD_SAND: return ZLvTarget::SPREAD_SAND;
    case N::JAM: return ZLvTarget::JAM;
    case N::COLLECTION1:
    case N::COLLECTION2:
    case N::COLLECTION3: return ZLvTarget::COLLECTION;
    case N::BALLOON: return ZLvTarget::BALLOON;
    case N::COIN: return ZLvTarget::COIN;
    case N::BREAD:
    case N::BREAD_MACHINE: return ZLvTarget::BREAD;
    case N::TIRE: return ZLvTarget::TIRE;
    case N::DIAMOND: return ZLvTarget::DIAMOND;
    case N::BULB_1:
    case N::BULB_2: return ZLvTarget::BULB;
    case N::PLANT: return ZLvTarget::PLANT;
    case N::TOWEL: return ZLvTarget::TOWEL;
    case N::STATUE_1:
    case N::STATUE_2:
    case N::STATUE_3: return ZLvTarget::STATUE;
    case N::BUBBLE: return ZLvTarget::BUBBLE;
    case N::JEWELRY_BOX1:
    case N::JEWELRY_BOX2: return ZLvTarget::JEWELRY_BOX;
    default: return ZLvTarget::Null;
    }
}

ZElementLayer ZTargetHelper::GetTargetLayer(ZLvTarget t) {
    switch (t) {
    case ZLvTarget::Null: return ZElementLayer::NULL_;
    case ZLvTarget::SAND:
    case ZLvTarget::SPREAD_SAND:
    case ZLvTarget::JAM: return ZElementLayer::SAND;
    case ZLvTarget::BUBBLE: return ZElementLayer::BUBBLE;
    default:
        // Relies on the order of the enum: kinds up to JEWELRY_BOX without a case of their own lie
        // on the object layer. A kind placed after it gets NULL_ unless it has its own case.
        return static_cast<int>(t) <= static_cast<int>(ZLvTarget::JEWELRY_BOX) ? ZElementLayer::OBJECT
                                                                               : ZElementLayer::NULL_;
    }
}

ZElementName ZTargetHelper::GetTargetName(ZLvTarget t) {
    const int number = static_cast<int>(t);
    if (number < static_cast<int>(ZLvTarget::NORMAL_A) || number > static_cast<int>(ZLvTarget::NORMAL_F))
        return ZElementName::NULL_;
    // Works by offset, so the colours must stand in the same unbroken order in both enums, with
    // the target NORMAL_A numbered 1. Target number 3, for example, gives the element two after
    // NORMAL_A.
    return static_cast<ZElementName>(static_cast<int>(ZElementName::NORMAL_A) + number - 1);
}

void ZEraseGoal::Load(const Ref<ZEraseMapData>& mapData) {
    if (mapData && mapData->mode == ZMapMode::TILE) {
        // Only the page changes here. The entries and the coin flag stay, and the tile counter is
        // not taken from the page but set through SetTileGoal.
        _mapData = mapData;
        return;
    }
    // Filled aside and moved in after the last record has parsed, because the throw below can come
    // at any record. Writing into _targets directly would leave a mix of two pages.
    std::vector<ZLevelTargetData> targets;
    bool isCoinGoal = false;
    if (mapData)
        for (const ZEraseMapData::Target& record : mapData->targets) {
            const ZLvTarget target = ZEnumText::ParseTarget(record.name);
            if (target == ZLvTarget::Null)
                throw ZBadPageError("unknown target \"" + record.name + "\"");
            isCoinGoal = isCoinGoal || target == ZLvTarget::COIN;
            // Progress starts at 0, so loading the same page again drops what was counted.
            targets.push_back({target, record.count, 0});
        }
    _mapData = mapData;
    _targets = std::move(targets);
    _isCoinGoal = isCoinGoal;
}

bool ZEraseGoal::IsTilePage() const {
    return _mapData && _mapData->mode == ZMapMode::TILE;
}

// On a tile page the name plays no part: each collected piece takes one off the counter.
void ZEraseGoal::CollectElement(ZElementName nm) {
    if (IsTilePage()) {
        AddTile(nm);
        return;
    }
    const ZLvTarget target = ZTargetHelper::GetTarget(nm);
    if (target != ZLvTarget::Null)
        IncreaseTarget(target, 1);
}

void ZEraseGoal::GenerateElement(ZElementName nm) {
    if (IsTilePage())
        return;
    // Spreading sand must be cleared as well; jam is a target to spread.
    if (nm == ZElementName::SPREAD_SAND)
        IncreaseTargetNeed(ZLvTarget::SPREAD_SAND, 1);
    else if (nm == ZElementName::JAM)
        IncreaseTarget(ZLvTarget::JAM, 1);
}

void ZEraseGoal::IncreaseTarget(ZLvTarget target, int32_t count) {
    if (IsTilePage())
        return;
    for (ZLevelTargetData& entry : _targets)
        if (entry.target == target)
            entry.current += count;
}

// Can reopen a finished target: at 10 of 10 it is finished, and after one more piece of spreading
// sand is generated it stands at 10 of 11.
void ZEraseGoal::IncreaseTargetNeed(ZLvTarget target, int32_t count) {
    if (IsTilePage())
        return;
    for (ZLevelTargetData& entry : _targets)
        if (entry.target == target)
            entry.need += count;
}

void ZEraseGoal::AddTile(ZElementName nm) {
    --_tileGoal;
}

// Looks at the entries without asking for the page's mode, so on a tile page it answers for the
// targets kept from before.
bool ZEraseGoal::HasTarget(ZLvTarget target) const {
    return std::any_of(_targets.begin(), _targets.end(),
                       [&](const ZLevelTargetData& entry) { return entry.target == target; });
}

bool ZEraseGoal::IsTargetFinished() const {
    if (IsTilePage())
        return _tileGoal < 1;
    // True for an empty list, so a page without targets, or a null page, counts as finished from
    // the start.
    return std::all_of(_targets.begin(), _targets.end(),
                       [](const ZLevelTargetData& entry) { return entry.isFinished(); });
}

const std::vector<ZLevelTargetData>& ZEraseGoal::targets() const {
    return _targets;
}

// One coin target among others is enough. ZEraseRuntimeData::LoadPage reads this to decide whether
// the extra moves apply.
bool ZEraseGoal::IsCoinGoal() const {
    return _isCoinGoal;
}

int32_t ZEraseGoal::TileGoal() const {
    return _tileGoal;
}

// The counter starts at 0, which IsTargetFinished already takes as done, so a tile page needs its
// number set here before it is asked.
void ZEraseGoal::SetTileGoal(int32_t value) {
    _tileGoal = value;
}
