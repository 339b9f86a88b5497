/*
 * Keeps the player's energy points, their regeneration clock and the end of unlimited energy in
 * the save document's energy section, and formats the two countdowns. Nothing here ticks: cdStart
 * is the second from which the next point counts, and the queries work out their times from it.
 * Regenerated points come in through IncreaseEnergy with fromCd true, which moves that start
 * along. Spending, granting and extending end in notifyDataChange, while StuffUp and FixEnergyCd
 * write without it.
 */
#include "playerdata/ZEnergyData.h"

#include "analytics/SorvellBI.h"
#include "analytics/ZSorvellLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/TextFormat.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <algorithm>

namespace {

constexpr int64_t longestMinutesOnly = 7199;

const Config::GameConfig::Row& Settings() {
    const Ref<Config::GameConfig::Row> row = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return *row;
}

} // namespace

// A cdStart of 0 marks a section that was never filled. StuffUp leaves -1 there, so the next
// construction on the same section does not refill it.
ZEnergyData::ZEnergyData(ZUserData* userData) : _userData(userData), _data(userData->GetData()->energy) {
    if (_data->cdStart == 0)
        StuffUp();
}

int32_t ZEnergyData::MaxEnergy() {
    return Settings().MaxEnergy;
}

int32_t ZEnergyData::PerEnergyRecoverCd() {
    return Settings().PerEnergyRecoverCd;
}

int32_t ZEnergyData::Now() {
    return ZTimeUtils::GetLocalStableTime();
}

void ZEnergyData::StuffUp() {
    _data->curValue = MaxEnergy();
    _data->cdStart = -1;
}

void ZEnergyData::StuffUpEnergy() {
    if (_data->curValue >= MaxEnergy())
        return;
    StuffUp();
    notifyDataChange();
}

// The end is exclusive: in the second that equals the stamp, the period is already over.
bool ZEnergyData::hasUnlimitedEnergy() const {
    return Now() < _data->unlimitedTimeStamp;
}

TimeSpan ZEnergyData::unlimitedEnergyRemainingTime() const {
    return TimeSpan::FromSeconds(static_cast<double>(_data->unlimitedTimeStamp - Now()));
}

bool ZEnergyData::hasFullEnergy() const {
    return _data->curValue >= MaxEnergy();
}

bool ZEnergyData::hasEmptyEnergy() const {
    return _data->curValue < 1;
}

int32_t ZEnergyData::curValue() const {
    return _data->curValue;
}

int64_t ZEnergyData::cdStart() const {
    return _data->cdStart;
}

std::optional<DateTime> ZEnergyData::energyFullDateTime() const {
    if (hasFullEnergy())
        return std::nullopt;
    // One recovery time per missing point: with a maximum of 5, 3 points held and 1800 s each,
    // this is cdStart + 3600.
    const int64_t full = _data->cdStart + int64_t{MaxEnergy() - _data->curValue} * PerEnergyRecoverCd();
    return ZTimeUtils::GetLocalStableDateTime(static_cast<int32_t>(full));
}

bool ZEnergyData::EnoughEnergy(int count) const {
    return hasUnlimitedEnergy() || _data->curValue >= count;
}

bool ZEnergyData::hasFullEnergyInFuture(int timeDeltaInSeconds) const {
    // A negative delta answers for the present. Full energy must leave here too, because
    // energyFullDateTime is then empty and is dereferenced below.
    if (timeDeltaInSeconds < 0 || hasFullEnergy())
        return hasFullEnergy();
    return ZTimeUtils::GetLocalStableDateTime().AddSeconds(timeDeltaInSeconds) >= *energyFullDateTime();
}

bool ZEnergyData::hasNonEmptyEnergyInFuture(int timeDeltaInSeconds) const {
    if (timeDeltaInSeconds < 0 || !hasEmptyEnergy())
        return !hasEmptyEnergy();
    // A single point ends emptiness, so one recovery time counts here, not the whole refill.
    const DateTime nextPoint =
        ZTimeUtils::GetLocalStableDateTime(static_cast<int32_t>(_data->cdStart + PerEnergyRecoverCd()));
    return ZTimeUtils::GetLocalStableDateTime().AddSeconds(timeDeltaInSeconds) >= nextPoint;
}

void ZEnergyData::IncreaseEnergy(int delta, bool fromCd) {
    const int32_t maximum = MaxEnergy();
    const int32_t old = _data->curValue;
    if (old >= maximum)
        return;
    // With a maximum of 5, regenerating 4 points on top of 3 ends at 5, and cdStart moves by two
    // recovery times, not four.
    _data->curValue = std::min(old + delta, maximum);
    // The clock moves by the points actually gained; time beyond a capped gain is dropped.
    if (fromCd)
        _data->cdStart += int64_t{PerEnergyRecoverCd()} * (_data->curValue - old);
    notifyDataChange();
}

void ZEnergyData::DecreaseEnergy(int delta) {
    if (_data->curValue < delta)
        return;
    // With a maximum of 5, spending 1 from full leaves 4 = 5 - 1 and restarts the clock; spending
    // 1 more leaves 3, which does not match, so the time already waited for the next point is
    // kept.
    _data->curValue -= delta;
    // Regeneration counts from a spend that started at full.
    if (_data->curValue == MaxEnergy() - delta)
        _data->cdStart = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    notifyDataChange();
    if (_data->curValue == 0 && delta > 0)
        SorvellBI::ENERGY_RUNOUT(_userData->GetLevel(), ZSorvellLogic::CurrentRoomId());
}

void ZEnergyData::IncreaseUnlimitedTimeStamp(int seconds) {
    if (seconds <= 0)
        return;
    const int32_t now = Now();
    // An expired stamp is lifted to now first, or the time since expiry would eat the grant: at
    // 5000, adding 600 to a stamp of 1000 gives 5600, and to a running 5300 gives 5900.
    if (_data->unlimitedTimeStamp < now)
        _data->unlimitedTimeStamp = now;
    _data->unlimitedTimeStamp += seconds;
    notifyDataChange();
}

// The -1 left by a refill is below the current time and so stays as it is.
void ZEnergyData::FixEnergyCd() {
    const int32_t now = Now();
    if (now < _data->cdStart)
        _data->cdStart = now;
}

void ZEnergyData::notifyDataChange() {
    _userData->NotifyDataChange(_data);
    _userData->NotifyEnergyDataChanged();
}

std::string ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime() {
    const TimeSpan remaining = ZGameRuntime::UserData()->ZEnergyData->unlimitedEnergyRemainingTime();
    const auto seconds = static_cast<int64_t>(std::max(0.0, remaining.TotalSeconds()));
    if (seconds > longestMinutesOnly)
        return ZTimeUtils::SecondFormat_Normal(static_cast<int32_t>(seconds));
    return FormatInvariant("{0:00}:{1:00}", seconds / 60, seconds % 60);
}

std::string ZEnergyTimeFormatUtils::UpdateHeartCdTime() {
    const ::ZEnergyData& energy = *ZGameRuntime::UserData()->ZEnergyData;
    // With cdStart 1000, 1800 s per point and a server time of 1500, 1300 s remain, shown as "21 :
    // 40".
    const int64_t seconds = energy.cdStart() + ZEnergyData::PerEnergyRecoverCd() -
                            ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    return FormatInvariant("{0:00} : {1:00}", seconds / 60, seconds % 60);
}
