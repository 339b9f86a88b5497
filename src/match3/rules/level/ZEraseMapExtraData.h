#pragma once

#include "match3/rules/level/ZEraseMapData.h"

#include <map>
#include <string>

// What one play of a level adds to its pages: the difficulty step and its move delta, a running festival's currency,
// resource overrides, and the level protect, which raises the refill weights of the goal colours after many failures.
class ZEraseMapExtraData {
public:
    explicit ZEraseMapExtraData(Ref<ZEraseMapData> mapData);

    const std::map<ZElementName, int32_t>& defaultDropWeightModify() const;
    bool hasLevelProtect() const;
    int32_t moveDelta() const;
    int32_t difficulty() const;
    void SetDifficulty(int32_t value);
    int32_t currencyId() const;
    void SetCurrencyId(int32_t value);
    int32_t currencyPercent() const;
    void SetCurrencyPercent(int32_t value);
    const std::string& currencyIcon() const;
    void SetCurrencyIcon(const std::string& value);

    // Replaces the move delta.
    void AdjustMove(int32_t dt);
    const std::string& GetM3ElementResource(ZElementName name) const;
    void SetM3ElementResource(ZElementName name, const std::string& resource);
    void OpenProtect();

    std::map<ZElementName, std::string> m3ElementResourceDic;

private:
    Ref<ZEraseMapData> _mapData;
    std::map<ZElementName, int32_t> _defaultDropWeightModify;
    int32_t _difficulty = 0;
    int32_t _moveDelta = 0;
    int32_t _currencyId = 0;
    int32_t _currencyPercent = 0;
    std::string _currencyIcon;
    bool _hasLevelProtect = false;
};
