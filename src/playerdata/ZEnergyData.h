#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Ref.h"
#include "schema/records/Profile.h"

#include <cstdint>
#include <optional>
#include <string>

class ZUserData;

// The energy section: points that playing costs, regenerating one at a time on the game clock, and periods of
// unlimited energy. The maximum and the seconds per point come from the first game settings row at every use.
class ZEnergyData {
public:
    explicit ZEnergyData(ZUserData* userData);

    // Refills without announcing.
    void StuffUp();
    // Refills and announces when energy is not full.
    void StuffUpEnergy();

    bool hasUnlimitedEnergy() const;
    // Negative once expired.
    TimeSpan unlimitedEnergyRemainingTime() const;
    bool hasFullEnergy() const;
    bool hasEmptyEnergy() const;
    int32_t curValue() const;
    int64_t cdStart() const;
    // Nothing while full.
    std::optional<DateTime> energyFullDateTime() const;
    bool EnoughEnergy(int count) const;
    bool hasFullEnergyInFuture(int timeDeltaInSeconds) const;
    bool hasNonEmptyEnergyInFuture(int timeDeltaInSeconds) const;

    // A grant (fromCd false) or regenerated points (fromCd true), capped at the maximum; nothing when full.
    void IncreaseEnergy(int delta, bool fromCd);
    // Nothing when there is not enough.
    void DecreaseEnergy(int delta);
    // Extends a running period, or starts one from now.
    void IncreaseUnlimitedTimeStamp(int seconds);
    // Brings a regeneration start that lies in the future back to now.
    void FixEnergyCd();
    void notifyDataChange();

    static int32_t MaxEnergy();
    static int32_t PerEnergyRecoverCd();

private:
    static int32_t Now();

    ZUserData* _userData;
    Ref<Data::EnergyData> _data;
};

// The texts of the two energy countdowns.
class ZEnergyTimeFormatUtils {
public:
    // "mm:ss" below two hours (so 7,199 s reads 119:59), "hh:mm:ss" from there; 00:00 once expired.
    static std::string UpdateUnlimitedRemainTime();
    // "mm : ss" to the next regenerated point.
    static std::string UpdateHeartCdTime();
};
