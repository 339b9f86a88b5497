#pragma once

#include "toolkit/economy/KTResource.h"

#include <cstdint>

// The tuning values of the board economy, as a serialized record holds them. Nothing reads them yet; their names are
// their description.
class IEconomyData {
public:
    virtual ~IEconomyData() = default;
    virtual const KTResource& GetBaseStep() const = 0;
    virtual int32_t GetBasePassByBonus() const = 0;
    virtual int32_t GetBaseLandBonus() const = 0;
    virtual float GetPassByAdditionPerUpgrade() const = 0;
    virtual float GetLandAdditionPerUpgrade() const = 0;
    virtual int32_t GetKeysIncomeByGoTile() const = 0;
    virtual int32_t GetKeysIncomeByLandingOnGoTile() const = 0;
    virtual void SetKeysIncomeByLandingOnGoTile(int32_t value) = 0;
    virtual float GetEnergyRefillTickDurationInSeconds() const = 0;
    virtual int32_t GetMaxPlayerEnergy() const = 0;
    virtual uint8_t GetMingleDestroyAmount() const = 0;
    virtual float GetMingleDamagePercent() const = 0;
    virtual float GetMingleTakeOverPercent() const = 0;
    virtual float GetMingleCashPercent() const = 0;
    virtual float GetMingleKeysPercent() const = 0;
    virtual int32_t GetMingleCashTileIncome() const = 0;
    virtual int32_t GetMingleKeyTileIncome() const = 0;
    virtual int32_t GetMingleDamageBonus() const = 0;
    virtual uint8_t GetMingleDestroyByDamageFactor() const = 0;
    virtual float GetRemoteBoardKeyStealPercent() const = 0;
    virtual float GetSimulationBuildingAmountBuyPerSession() const = 0;
    virtual float GetSimulationBuildingPriceVariationPercent() const = 0;
    virtual const KTResource& GetStartingJailFine() const = 0;
    virtual float GetJailFineReductionRatioForEachRoll() const = 0;
    virtual int32_t GetGatchaSlots() const = 0;
    virtual int32_t GetGatchaSlotDepth() const = 0;
    virtual int32_t GetThemeCount() const = 0;
    virtual int32_t GetBaseBuildingScore() const = 0;
    virtual int32_t GetRollsToUnlockSteal() const = 0;
};

// Every amount starts at 0.
class EconomyData : public IEconomyData {
public:
    const KTResource& GetBaseStep() const override;
    void SetBaseStep(const KTResource& value);
    int32_t GetBasePassByBonus() const override;
    void SetBasePassByBonus(int32_t value);
    int32_t GetBaseLandBonus() const override;
    void SetBaseLandBonus(int32_t value);
    float GetPassByAdditionPerUpgrade() const override;
    void SetPassByAdditionPerUpgrade(float value);
    float GetLandAdditionPerUpgrade() const override;
    void SetLandAdditionPerUpgrade(float value);
    int32_t GetKeysIncomeByGoTile() const override;
    void SetKeysIncomeByGoTile(int32_t value);
    int32_t GetKeysIncomeByLandingOnGoTile() const override;
    void SetKeysIncomeByLandingOnGoTile(int32_t value) override;
    float GetEnergyRefillTickDurationInSeconds() const override;
    void SetEnergyRefillTickDurationInSeconds(float value);
    int32_t GetMaxPlayerEnergy() const override;
    void SetMaxPlayerEnergy(int32_t value);
    uint8_t GetMingleDestroyAmount() const override;
    void SetMingleDestroyAmount(uint8_t value);
    float GetMingleDamagePercent() const override;
    void SetMingleDamagePercent(float value);
    float GetMingleTakeOverPercent() const override;
    void SetMingleTakeOverPercent(float value);
    float GetMingleCashPercent() const override;
    void SetMingleCashPercent(float value);
    float GetMingleKeysPercent() const override;
    void SetMingleKeysPercent(float value);
    int32_t GetMingleCashTileIncome() const override;
    void SetMingleCashTileIncome(int32_t value);
    int32_t GetMingleKeyTileIncome() const override;
    void SetMingleKeyTileIncome(int32_t value);
    int32_t GetMingleDamageBonus() const override;
    void SetMingleDamageBonus(int32_t value);
    uint8_t GetMingleDestroyByDamageFactor() const override;
    void SetMingleDestroyByDamageFactor(uint8_t value);
    float GetRemoteBoardKeyStealPercent() const override;
    void SetRemoteBoardKeyStealPercent(float value);
    float GetSimulationBuildingAmountBuyPerSession() const override;
    void SetSimulationBuildingAmountBuyPerSession(float value);
    float GetSimulationBuildingPriceVariationPercent() const override;
    void SetSimulationBuildingPriceVariationPercent(float value);
    const KTResource& GetStartingJailFine() const override;
    void SetStartingJailFine(const KTResource& value);
    float GetJailFineReductionRatioForEachRoll() const override;
    void SetJailFineReductionRatioForEachRoll(float value);
    int32_t GetGatchaSlots() const override;
    void SetGatchaSlots(int32_t value);
    int32_t GetGatchaSlotDepth() const override;
    void SetGatchaSlotDepth(int32_t value);
    int32_t GetThemeCount() const override;
    void SetThemeCount(int32_t value);
    int32_t GetAvatarsPerThemeCount() const;
    void SetAvatarsPerThemeCount(int32_t value);
    int32_t GetDicePerThemeCount() const;
    void SetDicePerThemeCount(int32_t value);
    int32_t GetBaseBuildingScore() const override;
    void SetBaseBuildingScore(int32_t value);
    int32_t GetRollsToUnlockSteal() const override;
    void SetRollsToUnlockSteal(int32_t value);

private:
    KTResource baseStep;
    int32_t basePassByBonus = 0;
    int32_t baseLandBonus = 0;
    float passByAdditionPerUpgrade = 0;
    float landAdditionPerUpgrade = 0;
    int32_t keysIncomeByGoTile = 0;
    int32_t keysIncomeByLandingOnGoTile = 0;
    float energyRefillTickDurationInSeconds = 0;
    int32_t maxPlayerEnergy = 0;
    uint8_t mingleDestroyAmount = 0;
    float mingleDamagePercent = 0;
    float mingleTakeOverPercent = 0;
    float mingleCashPercent = 0;
    float mingleKeysPercent = 0;
    int32_t mingleCashTileIncome = 0;
    int32_t mingleKeyTileIncome = 0;
    int32_t mingleDamageBonus = 0;
    uint8_t mingleDestroyByDamageFactor = 0;
    float remoteBoardKeyStealPercent = 0;
    float simulationBuildingAmountBuyPerSession = 0;
    float simulationBuildingPriceVariationPercent = 0;
    KTResource startingJailFine;
    float jailFineReductionRatioForEachRoll = 0;
    int32_t gatchaSlots = 0;
    int32_t gatchaSlotDepth = 0;
    int32_t themeCount = 0;
    int32_t avatarsPerThemeCount = 0;
    int32_t dicePerThemeCount = 0;
    int32_t baseBuildingScore = 0;
    int32_t rollsToUnlockSteal = 0;
};
