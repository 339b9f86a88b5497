/*
 * Holds a set of board-economy numbers behind an abstract interface, with one concrete class that
 * stores them. Code that only needs to read takes an IEconomyData; code that fills in the values
 * works with EconomyData, which adds the setters. Values are kept independently in plain members,
 * so the order in which they are set does not matter here. Adding a value to the interface also
 * needs an override in EconomyData, since a pure virtual method left open makes that class
 * abstract and impossible to create.
 */
#pragma once

#include "toolkit/economy/KTResource.h"

#include <cstdint>

// The tuning values of the board economy, as a serialized record holds them. Nothing reads them yet; their names are
// their description.
class IEconomyData {
public:
    // Virtual, so that deleting an EconomyData through an IEconomyData pointer also runs the
    // derived destructor.
    virtual ~IEconomyData() = default;
    // Returns a reference and not a copy, so a caller that needs the four amounts after this
    // object is gone must copy the KTResource.
    virtual const KTResource& BaseStep() const = 0;
    virtual int32_t BasePassByBonus() const = 0;
    virtual int32_t BaseLandBonus() const = 0;
    virtual float PassByAdditionPerUpgrade() const = 0;
    virtual float LandAdditionPerUpgrade() const = 0;
    virtual int32_t KeysIncomeByGoTile() const = 0;
    virtual int32_t KeysIncomeByLandingOnGoTile() const = 0;
    // The one setter in the interface. Code holding a non-const IEconomyData can change this value
    // and no other.
    virtual void SetKeysIncomeByLandingOnGoTile(int32_t value) = 0;
    virtual float EnergyRefillTickDurationInSeconds() const = 0;
    virtual int32_t MaxPlayerEnergy() const = 0;
    // Eight bits wide, so the range is 0 to 255. Text streams print a uint8_t as a character;
    // convert it to int before writing it to one.
    virtual uint8_t MingleDestroyAmount() const = 0;
    virtual float MingleDamagePercent() const = 0;
    virtual float MingleTakeOverPercent() const = 0;
    virtual float MingleCashPercent() const = 0;
    virtual float MingleKeysPercent() const = 0;
    virtual int32_t MingleCashTileIncome() const = 0;
    virtual int32_t MingleKeyTileIncome() const = 0;
    virtual int32_t MingleDamageBonus() const = 0;
    virtual uint8_t MingleDestroyByDamageFactor() const = 0;
    virtual float RemoteBoardKeyStealPercent() const = 0;
    virtual float SimulationBuildingAmountBuyPerSession() const = 0;
    virtual float SimulationBuildingPriceVariationPercent() const = 0;
    // A fine in all four currencies at once, again by reference, with the same lifetime rule as
    // BaseStep.
    virtual const KTResource& StartingJailFine() const = 0;
    virtual float JailFineReductionRatioForEachRoll() const = 0;
    virtual int32_t GatchaSlots() const = 0;
    virtual int32_t GatchaSlotDepth() const = 0;
    virtual int32_t ThemeCount() const = 0;
    virtual int32_t BaseBuildingScore() const = 0;
    virtual int32_t RollsToUnlockSteal() const = 0;
};

// Every amount starts at 0.
class EconomyData : public IEconomyData {
public:
    const KTResource& BaseStep() const override;
    // This setter exists only on the concrete class, as do the others without override, so filling
    // a record needs an EconomyData and not just the interface.
    void SetBaseStep(const KTResource& value);
    int32_t BasePassByBonus() const override;
    void SetBasePassByBonus(int32_t value);
    int32_t BaseLandBonus() const override;
    void SetBaseLandBonus(int32_t value);
    float PassByAdditionPerUpgrade() const override;
    void SetPassByAdditionPerUpgrade(float value);
    float LandAdditionPerUpgrade() const override;
    void SetLandAdditionPerUpgrade(float value);
    int32_t KeysIncomeByGoTile() const override;
    void SetKeysIncomeByGoTile(int32_t value);
    int32_t KeysIncomeByLandingOnGoTile() const override;
    // Overrides the interface's setter, so a call through IEconomyData and a call on EconomyData
    // reach the same code.
    void SetKeysIncomeByLandingOnGoTile(int32_t value) override;
    float EnergyRefillTickDurationInSeconds() const override;
    void SetEnergyRefillTickDurationInSeconds(float value);
    int32_t MaxPlayerEnergy() const override;
    void SetMaxPlayerEnergy(int32_t value);
    uint8_t MingleDestroyAmount() const override;
    // An int argument is narrowed to eight bits on the way in: 256 arrives as 0 and 300 as 44.
    // Check the range before calling.
    void SetMingleDestroyAmount(uint8_t value);
    float MingleDamagePercent() const override;
    void SetMingleDamagePercent(float value);
    float MingleTakeOverPercent() const override;
    void SetMingleTakeOverPercent(float value);
    float MingleCashPercent() const override;
    void SetMingleCashPercent(float value);
    float MingleKeysPercent() const override;
    void SetMingleKeysPercent(float value);
    int32_t MingleCashTileIncome() const override;
    void SetMingleCashTileIncome(int32_t value);
    int32_t MingleKeyTileIncome() const override;
    void SetMingleKeyTileIncome(int32_t value);
    int32_t MingleDamageBonus() const override;
    void SetMingleDamageBonus(int32_t value);
    uint8_t MingleDestroyByDamageFactor() const override;
    void SetMingleDestroyByDamageFactor(uint8_t value);
    float RemoteBoardKeyStealPercent() const override;
    void SetRemoteBoardKeyStealPercent(float value);
    float SimulationBuildingAmountBuyPerSession() const override;
    void SetSimulationBuildingAmountBuyPerSession(float value);
    float SimulationBuildingPriceVariationPercent() const override;
    void SetSimulationBuildingPriceVariationPercent(float value);
    const KTResource& StartingJailFine() const override;
    void SetStartingJailFine(const KTResource& value);
    float JailFineReductionRatioForEachRoll() const override;
    void SetJailFineReductionRatioForEachRoll(float value);
    int32_t GatchaSlots() const override;
    void SetGatchaSlots(int32_t value);
    int32_t GatchaSlotDepth() const override;
    void SetGatchaSlotDepth(int32_t value);
    int32_t ThemeCount() const override;
    void SetThemeCount(int32_t value);
    // Neither this count nor DicePerThemeCount is part of IEconomyData, unlike ThemeCount, so
    // readers of these two need the concrete type.
    int32_t AvatarsPerThemeCount() const;
    void SetAvatarsPerThemeCount(int32_t value);
    int32_t DicePerThemeCount() const;
    void SetDicePerThemeCount(int32_t value);
    int32_t BaseBuildingScore() const override;
    void SetBaseBuildingScore(int32_t value);
    int32_t RollsToUnlockSteal() const override;
    void SetRollsToUnlockSteal(int32_t value);

private:
    // Needs no initializer of its own, because KTResource sets its four amounts to 0. The numeric
    // members below have no such default and would hold indeterminate values without their "= 0".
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
    // Held by value like the rest, so copying an EconomyData gives an independent record that
    // shares nothing with the first.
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
