#include "toolkit/economy/EconomyData.h"

const KTResource& EconomyData::GetBaseStep() const {
    return baseStep;
}

void EconomyData::SetBaseStep(const KTResource& value) {
    baseStep = value;
}

int32_t EconomyData::GetBasePassByBonus() const {
    return basePassByBonus;
}

void EconomyData::SetBasePassByBonus(int32_t value) {
    basePassByBonus = value;
}

int32_t EconomyData::GetBaseLandBonus() const {
    return baseLandBonus;
}

void EconomyData::SetBaseLandBonus(int32_t value) {
    baseLandBonus = value;
}

float EconomyData::GetPassByAdditionPerUpgrade() const {
    return passByAdditionPerUpgrade;
}

void EconomyData::SetPassByAdditionPerUpgrade(float value) {
    passByAdditionPerUpgrade = value;
}

float EconomyData::GetLandAdditionPerUpgrade() const {
    return landAdditionPerUpgrade;
}

void EconomyData::SetLandAdditionPerUpgrade(float value) {
    landAdditionPerUpgrade = value;
}

int32_t EconomyData::GetKeysIncomeByGoTile() const {
    return keysIncomeByGoTile;
}

void EconomyData::SetKeysIncomeByGoTile(int32_t value) {
    keysIncomeByGoTile = value;
}

int32_t EconomyData::GetKeysIncomeByLandingOnGoTile() const {
    return keysIncomeByLandingOnGoTile;
}

void EconomyData::SetKeysIncomeByLandingOnGoTile(int32_t value) {
    keysIncomeByLandingOnGoTile = value;
}

float EconomyData::GetEnergyRefillTickDurationInSeconds() const {
    return energyRefillTickDurationInSeconds;
}

void EconomyData::SetEnergyRefillTickDurationInSeconds(float value) {
    energyRefillTickDurationInSeconds = value;
}

int32_t EconomyData::GetMaxPlayerEnergy() const {
    return maxPlayerEnergy;
}

void EconomyData::SetMaxPlayerEnergy(int32_t value) {
    maxPlayerEnergy = value;
}

uint8_t EconomyData::GetMingleDestroyAmount() const {
    return mingleDestroyAmount;
}

void EconomyData::SetMingleDestroyAmount(uint8_t value) {
    mingleDestroyAmount = value;
}

float EconomyData::GetMingleDamagePercent() const {
    return mingleDamagePercent;
}

void EconomyData::SetMingleDamagePercent(float value) {
    mingleDamagePercent = value;
}

float EconomyData::GetMingleTakeOverPercent() const {
    return mingleTakeOverPercent;
}

void EconomyData::SetMingleTakeOverPercent(float value) {
    mingleTakeOverPercent = value;
}

float EconomyData::GetMingleCashPercent() const {
    return mingleCashPercent;
}

void EconomyData::SetMingleCashPercent(float value) {
    mingleCashPercent = value;
}

float EconomyData::GetMingleKeysPercent() const {
    return mingleKeysPercent;
}

void EconomyData::SetMingleKeysPercent(float value) {
    mingleKeysPercent = value;
}

int32_t EconomyData::GetMingleCashTileIncome() const {
    return mingleCashTileIncome;
}

void EconomyData::SetMingleCashTileIncome(int32_t value) {
    mingleCashTileIncome = value;
}

int32_t EconomyData::GetMingleKeyTileIncome() const {
    return mingleKeyTileIncome;
}

void EconomyData::SetMingleKeyTileIncome(int32_t value) {
    mingleKeyTileIncome = value;
}

int32_t EconomyData::GetMingleDamageBonus() const {
    return mingleDamageBonus;
}

void EconomyData::SetMingleDamageBonus(int32_t value) {
    mingleDamageBonus = value;
}

uint8_t EconomyData::GetMingleDestroyByDamageFactor() const {
    return mingleDestroyByDamageFactor;
}

void EconomyData::SetMingleDestroyByDamageFactor(uint8_t value) {
    mingleDestroyByDamageFactor = value;
}

float EconomyData::GetRemoteBoardKeyStealPercent() const {
    return remoteBoardKeyStealPercent;
}

void EconomyData::SetRemoteBoardKeyStealPercent(float value) {
    remoteBoardKeyStealPercent = value;
}

float EconomyData::GetSimulationBuildingAmountBuyPerSession() const {
    return simulationBuildingAmountBuyPerSession;
}

void EconomyData::SetSimulationBuildingAmountBuyPerSession(float value) {
    simulationBuildingAmountBuyPerSession = value;
}

float EconomyData::GetSimulationBuildingPriceVariationPercent() const {
    return simulationBuildingPriceVariationPercent;
}

void EconomyData::SetSimulationBuildingPriceVariationPercent(float value) {
    simulationBuildingPriceVariationPercent = value;
}

const KTResource& EconomyData::GetStartingJailFine() const {
    return startingJailFine;
}

void EconomyData::SetStartingJailFine(const KTResource& value) {
    startingJailFine = value;
}

float EconomyData::GetJailFineReductionRatioForEachRoll() const {
    return jailFineReductionRatioForEachRoll;
}

void EconomyData::SetJailFineReductionRatioForEachRoll(float value) {
    jailFineReductionRatioForEachRoll = value;
}

int32_t EconomyData::GetGatchaSlots() const {
    return gatchaSlots;
}

void EconomyData::SetGatchaSlots(int32_t value) {
    gatchaSlots = value;
}

int32_t EconomyData::GetGatchaSlotDepth() const {
    return gatchaSlotDepth;
}

void EconomyData::SetGatchaSlotDepth(int32_t value) {
    gatchaSlotDepth = value;
}

int32_t EconomyData::GetThemeCount() const {
    return themeCount;
}

void EconomyData::SetThemeCount(int32_t value) {
    themeCount = value;
}

int32_t EconomyData::GetAvatarsPerThemeCount() const {
    return avatarsPerThemeCount;
}

void EconomyData::SetAvatarsPerThemeCount(int32_t value) {
    avatarsPerThemeCount = value;
}

int32_t EconomyData::GetDicePerThemeCount() const {
    return dicePerThemeCount;
}

void EconomyData::SetDicePerThemeCount(int32_t value) {
    dicePerThemeCount = value;
}

int32_t EconomyData::GetBaseBuildingScore() const {
    return baseBuildingScore;
}

void EconomyData::SetBaseBuildingScore(int32_t value) {
    baseBuildingScore = value;
}

int32_t EconomyData::GetRollsToUnlockSteal() const {
    return rollsToUnlockSteal;
}

void EconomyData::SetRollsToUnlockSteal(int32_t value) {
    rollsToUnlockSteal = value;
}
