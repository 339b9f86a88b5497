/*
 * Holds economy settings as independent values, each behind a getter and a setter. The setters
 * store what they are given without range checks, rounding or notification, and setting one value
 * does not adjust another. Whoever fills the object is therefore responsible for sensible ranges
 * and for values that fit together, and code that caches a setting has to read it again after a
 * change.
 */
#include "toolkit/economy/EconomyData.h"

// Refers to the member itself, so a held reference shows a later SetBaseStep and must not outlive
// this object. Copy the value to keep the old one.
const KTResource& EconomyData::BaseStep() const {
    return baseStep;
}

void EconomyData::SetBaseStep(const KTResource& value) {
    baseStep = value;
}

int32_t EconomyData::BasePassByBonus() const {
    return basePassByBonus;
}

void EconomyData::SetBasePassByBonus(int32_t value) {
    basePassByBonus = value;
}

int32_t EconomyData::BaseLandBonus() const {
    return baseLandBonus;
}

void EconomyData::SetBaseLandBonus(int32_t value) {
    baseLandBonus = value;
}

// A float, unlike the whole-number BasePassByBonus, so a fractional addition such as 0.5 survives.
// Code that combines the two decides where to round.
float EconomyData::PassByAdditionPerUpgrade() const {
    return passByAdditionPerUpgrade;
}

void EconomyData::SetPassByAdditionPerUpgrade(float value) {
    passByAdditionPerUpgrade = value;
}

float EconomyData::LandAdditionPerUpgrade() const {
    return landAdditionPerUpgrade;
}

void EconomyData::SetLandAdditionPerUpgrade(float value) {
    landAdditionPerUpgrade = value;
}

int32_t EconomyData::KeysIncomeByGoTile() const {
    return keysIncomeByGoTile;
}

void EconomyData::SetKeysIncomeByGoTile(int32_t value) {
    keysIncomeByGoTile = value;
}

// Stored apart from KeysIncomeByGoTile; whether the two add up or exclude each other is up to the
// code that reads them.
int32_t EconomyData::KeysIncomeByLandingOnGoTile() const {
    return keysIncomeByLandingOnGoTile;
}

void EconomyData::SetKeysIncomeByLandingOnGoTile(int32_t value) {
    keysIncomeByLandingOnGoTile = value;
}

float EconomyData::EnergyRefillTickDurationInSeconds() const {
    return energyRefillTickDurationInSeconds;
}

// Zero and negative durations are stored as given, so code that divides by this value or waits on
// it has to allow for them.
void EconomyData::SetEnergyRefillTickDurationInSeconds(float value) {
    energyRefillTickDurationInSeconds = value;
}

int32_t EconomyData::MaxPlayerEnergy() const {
    return maxPlayerEnergy;
}

// Changes the limit only; no current energy is held here that could be cut down to a lower
// maximum.
void EconomyData::SetMaxPlayerEnergy(int32_t value) {
    maxPlayerEnergy = value;
}

uint8_t EconomyData::MingleDestroyAmount() const {
    return mingleDestroyAmount;
}

// The parameter holds 0 to 255. A larger integer is reduced before the body runs, so 256 arrives
// as 0 and 300 as 44; check the range before calling.
void EconomyData::SetMingleDestroyAmount(uint8_t value) {
    mingleDestroyAmount = value;
}

float EconomyData::MingleDamagePercent() const {
    return mingleDamagePercent;
}

// Neither this setter nor its getter scales the number: 0.25 stays 0.25 and 25 stays 25. Writer
// and reader must agree on which form means a quarter, and the same holds for the other percent
// values.
void EconomyData::SetMingleDamagePercent(float value) {
    mingleDamagePercent = value;
}

float EconomyData::MingleTakeOverPercent() const {
    return mingleTakeOverPercent;
}

void EconomyData::SetMingleTakeOverPercent(float value) {
    mingleTakeOverPercent = value;
}

float EconomyData::MingleCashPercent() const {
    return mingleCashPercent;
}

void EconomyData::SetMingleCashPercent(float value) {
    mingleCashPercent = value;
}

float EconomyData::MingleKeysPercent() const {
    return mingleKeysPercent;
}

void EconomyData::SetMingleKeysPercent(float value) {
    mingleKeysPercent = value;
}

int32_t EconomyData::MingleCashTileIncome() const {
    return mingleCashTileIncome;
}

void EconomyData::SetMingleCashTileIncome(int32_t value) {
    mingleCashTileIncome = value;
}

int32_t EconomyData::MingleKeyTileIncome() const {
    return mingleKeyTileIncome;
}

void EconomyData::SetMingleKeyTileIncome(int32_t value) {
    mingleKeyTileIncome = value;
}

int32_t EconomyData::MingleDamageBonus() const {
    return mingleDamageBonus;
}

void EconomyData::SetMingleDamageBonus(int32_t value) {
    mingleDamageBonus = value;
}

// Being uint8_t, it prints as a character when sent to a standard stream; cast it to int for
// logging.
uint8_t EconomyData::MingleDestroyByDamageFactor() const {
    return mingleDestroyByDamageFactor;
}

void EconomyData::SetMingleDestroyByDamageFactor(uint8_t value) {
    mingleDestroyByDamageFactor = value;
}

float EconomyData::RemoteBoardKeyStealPercent() const {
    return remoteBoardKeyStealPercent;
}

void EconomyData::SetRemoteBoardKeyStealPercent(float value) {
    remoteBoardKeyStealPercent = value;
}

// A float despite being an amount, so 2.5 is kept and the reader has to decide what the half
// means.
float EconomyData::SimulationBuildingAmountBuyPerSession() const {
    return simulationBuildingAmountBuyPerSession;
}

void EconomyData::SetSimulationBuildingAmountBuyPerSession(float value) {
    simulationBuildingAmountBuyPerSession = value;
}

float EconomyData::SimulationBuildingPriceVariationPercent() const {
    return simulationBuildingPriceVariationPercent;
}

void EconomyData::SetSimulationBuildingPriceVariationPercent(float value) {
    simulationBuildingPriceVariationPercent = value;
}

// Like BaseStep, a reference to the member, which a later SetStartingJailFine changes under the
// holder.
const KTResource& EconomyData::StartingJailFine() const {
    return startingJailFine;
}

void EconomyData::SetStartingJailFine(const KTResource& value) {
    startingJailFine = value;
}

float EconomyData::JailFineReductionRatioForEachRoll() const {
    return jailFineReductionRatioForEachRoll;
}

// Only records the ratio; StartingJailFine keeps its value, and the reduction is left to the code
// that reads both.
void EconomyData::SetJailFineReductionRatioForEachRoll(float value) {
    jailFineReductionRatioForEachRoll = value;
}

int32_t EconomyData::GatchaSlots() const {
    return gatchaSlots;
}

// Signed and unchecked: a negative count is stored, and would become a huge number if converted to
// an unsigned container size.
void EconomyData::SetGatchaSlots(int32_t value) {
    gatchaSlots = value;
}

int32_t EconomyData::GatchaSlotDepth() const {
    return gatchaSlotDepth;
}

void EconomyData::SetGatchaSlotDepth(int32_t value) {
    gatchaSlotDepth = value;
}

int32_t EconomyData::ThemeCount() const {
    return themeCount;
}

void EconomyData::SetThemeCount(int32_t value) {
    themeCount = value;
}

int32_t EconomyData::AvatarsPerThemeCount() const {
    return avatarsPerThemeCount;
}

// Independent of ThemeCount, so changing either leaves the other as it was.
void EconomyData::SetAvatarsPerThemeCount(int32_t value) {
    avatarsPerThemeCount = value;
}

int32_t EconomyData::DicePerThemeCount() const {
    return dicePerThemeCount;
}

void EconomyData::SetDicePerThemeCount(int32_t value) {
    dicePerThemeCount = value;
}

int32_t EconomyData::BaseBuildingScore() const {
    return baseBuildingScore;
}

void EconomyData::SetBaseBuildingScore(int32_t value) {
    baseBuildingScore = value;
}

int32_t EconomyData::RollsToUnlockSteal() const {
    return rollsToUnlockSteal;
}

// Stores the threshold alone; no count of rolls is kept here, so a change does not by itself lock
// or unlock anything.
void EconomyData::SetRollsToUnlockSteal(int32_t value) {
    rollsToUnlockSteal = value;
}
