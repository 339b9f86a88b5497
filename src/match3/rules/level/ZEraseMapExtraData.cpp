/*
 * Keeps the per-play values of a level beside its shared map data, mostly as plain stored fields.
 * The part with logic is OpenProtect, which reads the first creator's drop weights and the level's
 * targets, then fills the weight overrides that defaultDropWeightModify returns. It raises its
 * flag before it works anything out, so hasLevelProtect can be true while the overrides are empty.
 */
#include "match3/rules/level/ZEraseMapExtraData.h"

#include "core/logs/ZLogger.h"
#include "core/utils/GameUtils.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <algorithm>

ZEraseMapExtraData::ZEraseMapExtraData(Ref<ZEraseMapData> mapData) : _mapData(std::move(mapData)) {}

const std::map<ZElementName, int32_t>& ZEraseMapExtraData::defaultDropWeightModify() const {
    return _defaultDropWeightModify;
}

bool ZEraseMapExtraData::hasLevelProtect() const {
    return _hasLevelProtect;
}

int32_t ZEraseMapExtraData::moveDelta() const {
    return _moveDelta;
}

int32_t ZEraseMapExtraData::difficulty() const {
    return _difficulty;
}

void ZEraseMapExtraData::SetDifficulty(int32_t value) {
    _difficulty = value;
}

int32_t ZEraseMapExtraData::currencyId() const {
    return _currencyId;
}

void ZEraseMapExtraData::SetCurrencyId(int32_t value) {
    _currencyId = value;
}

int32_t ZEraseMapExtraData::currencyPercent() const {
    return _currencyPercent;
}

void ZEraseMapExtraData::SetCurrencyPercent(int32_t value) {
    _currencyPercent = value;
}

const std::string& ZEraseMapExtraData::currencyIcon() const {
    return _currencyIcon;
}

void ZEraseMapExtraData::SetCurrencyIcon(const std::string& value) {
    _currencyIcon = value;
}

void ZEraseMapExtraData::AdjustMove(int32_t dt) {
    _moveDelta = dt;
}

const std::string& ZEraseMapExtraData::GetM3ElementResource(ZElementName name) const {
    // The shared empty string gives a missing name something that outlives the call, since the
    // result is a reference.
    static const std::string none;
    const auto found = m3ElementResourceDic.find(name);
    return found == m3ElementResourceDic.end() ? none : found->second;
}

void ZEraseMapExtraData::SetM3ElementResource(ZElementName name, const std::string& resource) {
    m3ElementResourceDic[name] = resource;
}

void ZEraseMapExtraData::OpenProtect() {
    _hasLevelProtect = true;
    std::vector<ZElementName> colours;
    std::vector<int32_t> weights;
    // Only the first creator counts; without map data or creators both lists stay empty and the k
    // check below ends the call.
    if (_mapData && !_mapData->creators.empty()) {
        for (const auto& entry : _mapData->creators.front().elements) {
            const ZElementName name = ZEnumText::ParseName(entry.k);
            if (ZEraseDefine::IsNormalElement(name) && entry.v > 0) {
                colours.push_back(name);
                weights.push_back(entry.v);
            }
        }
    }
    const int n = static_cast<int>(colours.size());
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    int change = 0;
    // Five and six colours have their own setting, and every other count uses M34ElementsChange.
    // Without a config row, change stays 0.
    if (config)
        change = n == 6 ? config->M36ElementsChange : n == 5 ? config->M35ElementsChange : config->M34ElementsChange;
    const int k = std::min(n, change);
    // Past this check k is at least 1, which proves that _mapData and config are both set, so the
    // code below uses them unchecked.
    if (k < 1) {
        ZLogger::Warn("Can't open level protect!");
        return;
    }

    std::vector<ZLvTarget> goals;
    for (const auto& target : _mapData->targets)
        goals.push_back(ZEnumText::ParseTarget(target.name));
    std::vector<int> goalColours;
    std::vector<int> otherColours;
    for (int i = 0; i < n; ++i) {
        const bool isGoal = std::find(goals.begin(), goals.end(),
                                      ZTargetHelper::GetTarget(colours[static_cast<size_t>(i)])) != goals.end();
        (isGoal ? goalColours : otherColours).push_back(i);
    }
    // Goal colours come first, and random others fill the gap: with k = 3 and one goal colour, two
    // others join. With more goals than k, the earliest in creator order win.
    if (static_cast<int>(goalColours.size()) < k) {
        GameUtils::ArrayShuffle(otherColours);
        const size_t missing = static_cast<size_t>(k) - goalColours.size();
        goalColours.insert(goalColours.end(), otherColours.begin(),
                           otherColours.begin() + static_cast<std::ptrdiff_t>(std::min(missing, otherColours.size())));
    }
    for (int i = 0; i < k; ++i) {
        const auto index = static_cast<size_t>(goalColours[static_cast<size_t>(i)]);
        // A ratio of 2 turns weight 10 into 30. emplace keeps an entry already present, so a
        // repeated colour or call does not overwrite it.
        _defaultDropWeightModify.emplace(colours[index], (config->M3DropWeightRatio + 1) * weights[index]);
    }
}
