#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/records/Profile.h"

#include <cstdint>
#include <memory>
#include <string>

class ZUserData;

// The settings of the free-booster offer (boosters granted for one level attempt, for an advert or for gems) and the
// number of such boosters available now, which lives only as long as the process.
class ZFreeBoosterConfigData {
public:
    // Reads the six numbers of the offer's settings; fewer is a configuration error (std::invalid_argument).
    ZFreeBoosterConfigData(ZUserData& userData, Ref<Data::M3UserData> data);

    int32_t openLevel() const;
    int32_t normalCd() const;
    int32_t longCd() const;
    int32_t MAXCount() const;
    int32_t price() const;
    int32_t closeTime() const;

    int32_t CurrentCount() const;
    // Stores the count and sends FreeBoosterCountChange.
    void CurrentCount(int32_t value);
    void ClearCount();
    void SetMaxFreeBooster(const std::string& slot);
    void AddFreeBooster(const std::string& slot, int32_t count);
    void SubFreeBooster(int32_t count);
    void ShowFreeBoosterPanel();
    bool ShouldShowFreeBoosterPanel();

private:
    ZUserData* _userData;
    Ref<Data::M3UserData> _data;
    int32_t _openLevel = 0;
    int32_t _normalCd = 0;
    int32_t _longCd = 0;
    int32_t maxCount = 0;
    int32_t _price = 0;
    int32_t _closeTime = 0;
    int32_t _currentCount = 0;
};

// The player's match-3 record, shared by both puzzle modes: booster stock and unlocks, the counters of the attempt
// on the current level, the win streak, the ability value and the free-booster offer. Every change is announced.
class ZM3UserData {
public:
    // Takes the document's record, adding an empty one when it has none.
    explicit ZM3UserData(ZUserData& userData);

    // The facade of the player data in use now.
    static Ref<ZM3UserData> Current();

    Data::M3UserData& Data();

    bool IsBoosterUnlocked(const std::string& booster) const;
    int32_t GetBoosterCount(const std::string& booster) const;
    void UnlockBooster(const std::string& booster);
    void AddBoosterCount(const std::string& booster, int32_t count);
    // False, with nothing changed, when the stock is below `count`.
    bool CostBooster(const std::string& booster, int32_t count);
    void ClearBoosters();

    // The attempt on one level: the tile mode counts each play request and each replay.
    void StartLevel(int32_t level);
    int32_t IncreaseLevelFail(int32_t level);
    int32_t IncreaseNoProtectFail(int32_t level);
    int32_t GetPlayCount(int32_t level) const;
    int32_t GetNoProtectFaillCount(int32_t level) const;
    void SetIntroFinished(int32_t level);
    bool IsIntroFinished(int32_t level) const;
    void LevelFinish(int32_t level);

    int32_t GetWinCount() const;
    void IncreaseWinCount();
    void ClearComboWin();
    float GetAbility() const;
    void SetAbility(float ability);

    // The free-booster offer
    bool ShouldShowFreeBoosterPanel();
    void ShowFreeBoosterPanel();
    int32_t FreeBoosterMaxCount();
    int32_t FreeBoosterCount();
    int32_t FreeBoosterPrice();
    int32_t FreeBoosterCloseTime();
    void FreeBoosterNormalCD(bool normal);
    void AddFreeBooster(const std::string& slot);
    void AddFreeBooster(const std::string& slot, int32_t count);
    void SubFreeBooster(int32_t count);
    void ClearFreeBooster();
    ZFreeBoosterConfigData& FreeBooster();

    // The booster id and the signed change, raised after the stock is written and announced.
    Signal<std::string, int32_t> BoosterChangeEvent;

private:
    void Announce();

    ZUserData* _userData;
    Ref<Data::M3UserData> _data;
    std::unique_ptr<ZFreeBoosterConfigData> _freeBooster;
};
