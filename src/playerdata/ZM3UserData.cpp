/*
 * Manages the tile game's part of the save document: boosters owned, failures on the current
 * level, the win count and the ability value, plus an offer of free boosters. ZM3UserData shares
 * the document's record and announces it after its changes. The free booster object is built on
 * first use over the same record, where it keeps the time of the last panel; its count lives in
 * memory only. The failure counters belong to the single level in failLevel, so StartLevel has to
 * run before failures are counted.
 */
#include "playerdata/ZM3UserData.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "store/ZAdsManager.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

namespace {

constexpr size_t freeBoosterSettings = 6;

// The offer's six numbers: the advert strategy's, else the game settings' own.
std::vector<int32_t> FreeBoosterInfo() {
    // A strategy with fewer than six numbers is passed over as a whole, never mixed with the game
    // settings. The settings' list is returned at whatever length it has, so the caller must check
    // the size.
    if (const auto strategy = ZStrategyConfig::AdsStrategyConfig();
        strategy && strategy->FreeBoosterInfo.size() >= freeBoosterSettings)
        return strategy->FreeBoosterInfo;
    if (const auto game = Config::Table<Config::GameConfig>::FindBy_Id(1))
        return game->FreeBoosterInfo;
    return {};
}

int32_t ServerNow() {
    return static_cast<int32_t>(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
}

} // namespace

// Free boosters

ZFreeBoosterConfigData::ZFreeBoosterConfigData(ZUserData& userData, Ref<Data::M3UserData> data)
    : _userData(&userData), _data(std::move(data)) {
    const std::vector<int32_t> info = FreeBoosterInfo();
    if (info.size() < freeBoosterSettings) {
        // The offer cannot be set up; it stays closed rather than stopping the level.
        Log::Error(fmt::format("FreeBoosterInfo needs {0} numbers, has {1}", freeBoosterSettings, info.size()));
        // No level lies above INT_MAX, so the level check in ShouldShowFreeBoosterPanel turns the
        // offer down.
        _openLevel = INT_MAX;
        return;
    }
    // The order of the numbers is fixed: opening level, normal cooldown, long cooldown, maximum
    // count, price, closing time.
    _openLevel = info[0];
    _normalCd = info[1];
    _longCd = info[2];
    maxCount = info[3];
    _price = info[4];
    _closeTime = info[5];
}

// Every change of the count passes through here, so listeners hear of each one, also when the
// number stays the same. The save record is not touched.
void ZFreeBoosterConfigData::CurrentCount(int32_t value) {
    _currentCount = value;
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send<GameEvents::FreeBoosterCountChange>();
}

void ZFreeBoosterConfigData::ClearCount() {
    CurrentCount(0);
}

// Adds the maximum to what is already held and does not cap the sum: with maxCount 3 and 1 held,
// the count becomes 4.
void ZFreeBoosterConfigData::SetMaxFreeBooster(const std::string& slot) {
    AddFreeBooster(slot, maxCount);
}

void ZFreeBoosterConfigData::AddFreeBooster(const std::string& slot, int32_t count) {
    CurrentCount(_currentCount + count);
    // Tracked after the change, so residue_num already includes the new boosters.
    TAUtil::Track("temp_booster_gain", Json{{"residue_num", _currentCount}, {"num", count}, {"reward_type", slot}});
}

void ZFreeBoosterConfigData::SubFreeBooster(int32_t count) {
    // Stops at zero: taking 3 from 1 leaves 0.
    CurrentCount(std::max(0, _currentCount - count));
}

// Starts the cooldown. ShouldShowFreeBoosterPanel only asks, so this has to be called when the
// panel really appears.
void ZFreeBoosterConfigData::ShowFreeBoosterPanel() {
    _data->freeBoosterLastShowTime = ServerNow();
    _userData->NotifyDataChange(_data);
}

// The checks run in order and the first failure gives the reason; later ones are then not made.
// The cooldown must be exceeded, not just reached: last shown at 1000 with 600 s, the offer
// returns at 1601. The sum is formed in 64 bits so that a late time plus a cooldown cannot
// overflow.
bool ZFreeBoosterConfigData::ShouldShowFreeBoosterPanel() {
    std::string reason;
    if (_userData->GetLevel() < _openLevel) {
        reason = "level not enough";
    } else if (const int32_t cd = _data->freeBoosterNormalCd ? _normalCd : _longCd;
               !(static_cast<int64_t>(_data->freeBoosterLastShowTime) + cd < ServerNow())) {
        reason = "countdown...";
    } else if (!ZAdsManager::CheckCanPlayVideoAds(false, true)) {
        // No advert can play now, or the day's adverts are used up.
        reason = "AD not load";
    } else if (!ZStoreSections::Current().ads->IsOpenFreeBooster()) {
        reason = "not open";
    }
    const bool success = reason.empty();
    // Sent on every call, refusals included, so asking repeatedly shows up in the statistics.
    TAUtil::Track("free_booster_panel", Json{{"success", success}, {"reason", reason}});
    return success;
}

// The record

ZM3UserData::ZM3UserData(ZUserData& userData) : _userData(&userData) {
    Ref<Data::UserData> document = userData.GetData();
    // Older or new documents may lack the record. It is attached to the document, so that later
    // writes here are part of what is saved.
    if (!document->m3UserData)
        document->m3UserData = MakeRef<Data::M3UserData>();
    _data = document->m3UserData;
}

// Null while no player data is loaded; callers have to check.
Ref<ZM3UserData> ZM3UserData::Current() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->m3UserData : nullptr;
}

void ZM3UserData::Announce() {
    _userData->NotifyDataChange(_data);
}

bool ZM3UserData::IsBoosterUnlocked(const std::string& booster) const {
    return _data->boosterUnlock.ValueOr(booster, false);
}

int32_t ZM3UserData::GetBoosterCount(const std::string& booster) const {
    return _data->booster.ValueOr(booster, 0);
}

void ZM3UserData::UnlockBooster(const std::string& booster) {
    _data->boosterUnlock[booster] = true;
    Announce();
}

// Neither the unlock state nor the sign of count is checked. Listeners are called after the record
// is written, so they can read the new total.
void ZM3UserData::AddBoosterCount(const std::string& booster, int32_t count) {
    _data->booster[booster] += count;
    Announce();
    BoosterChangeEvent.Dispatch(booster, count);
}

// All or nothing: with 2 held, a cost of 3 returns false and changes nothing, while a cost of 2
// leaves 0. Listeners receive the cost as a negative change.
bool ZM3UserData::CostBooster(const std::string& booster, int32_t count) {
    const int32_t before = GetBoosterCount(booster);
    if (before < count)
        return false;
    _data->booster[booster] = before - count;
    Announce();
    BoosterChangeEvent.Dispatch(booster, -count);
    TAUtil::Track("booster_use", Json{{"item_type", booster}, {"before_num", before}, {"after_num", before - count}});
    return true;
}

// Empties the counts but keeps the unlocks. Unlike adding and spending, it dispatches no
// BoosterChangeEvent.
void ZM3UserData::ClearBoosters() {
    _data->booster.clear();
    Announce();
}

// A retry keeps its counters: after two failures on level 7, starting 7 again leaves failCount at
// 2, while starting 8 sets it to 0.
void ZM3UserData::StartLevel(int32_t level) {
    if (level == _data->failLevel)
        return;
    _data->failLevel = level;
    _data->failCount = 0;
    _data->noProtectFailCount = 0;
    _data->introFinished = false;
    Announce();
}

// Another level's failure is not counted, and the return value is then the count of the level in
// failLevel. With 2 failures on level 7, asking for 8 returns 2 here but 0 from GetPlayCount.
int32_t ZM3UserData::IncreaseLevelFail(int32_t level) {
    if (level != _data->failLevel)
        return _data->failCount;
    _data->failCount += 1;
    Announce();
    return _data->failCount;
}

int32_t ZM3UserData::IncreaseNoProtectFail(int32_t level) {
    if (level != _data->failLevel)
        return _data->noProtectFailCount;
    _data->noProtectFailCount += 1;
    Announce();
    return _data->noProtectFailCount;
}

int32_t ZM3UserData::GetPlayCount(int32_t level) const {
    return level == _data->failLevel ? _data->failCount : 0;
}

int32_t ZM3UserData::GetNoProtectFaillCount(int32_t level) const {
    return level == _data->failLevel ? _data->noProtectFailCount : 0;
}

void ZM3UserData::SetIntroFinished(int32_t level) {
    if (level != _data->failLevel)
        return;
    _data->introFinished = true;
    Announce();
}

bool ZM3UserData::IsIntroFinished(int32_t level) const {
    return level == _data->failLevel && _data->introFinished;
}

// Resets whichever level was being counted. With failLevel at 0, the next StartLevel of a real
// level begins afresh, even for the same level.
void ZM3UserData::LevelFinish(int32_t level) {
    _data->noProtectFailCount = 0;
    _data->failLevel = 0;
    _data->failCount = 0;
    _data->introFinished = false;
    Announce();
}

int32_t ZM3UserData::GetWinCount() const {
    return _data->winCount;
}

void ZM3UserData::IncreaseWinCount() {
    _data->winCount += 1;
    Announce();
}

// Ends the winning streak. Finishing a level does not touch winCount, so the caller decides when a
// win counts and when the streak breaks.
void ZM3UserData::ClearComboWin() {
    _data->winCount = 0;
    Announce();
}

float ZM3UserData::GetAbility() const {
    return _data->ability;
}

void ZM3UserData::SetAbility(float ability) {
    _data->ability = ability;
    Announce();
}

// The configuration is read once, at the first call, and kept as long as this object lives, so a
// strategy that arrives later has no effect. Waiting until then also means the tables are not
// needed at construction.
ZFreeBoosterConfigData& ZM3UserData::FreeBooster() {
    if (!_freeBooster)
        _freeBooster = std::make_unique<ZFreeBoosterConfigData>(*_userData, _data);
    return *_freeBooster;
}

bool ZM3UserData::ShouldShowFreeBoosterPanel() {
    return FreeBooster().ShouldShowFreeBoosterPanel();
}

void ZM3UserData::ShowFreeBoosterPanel() {
    FreeBooster().ShowFreeBoosterPanel();
}

int32_t ZM3UserData::FreeBoosterMaxCount() {
    return FreeBooster().MAXCount();
}

int32_t ZM3UserData::FreeBoosterCount() {
    return FreeBooster().CurrentCount();
}

int32_t ZM3UserData::FreeBoosterPrice() {
    return FreeBooster().price();
}

int32_t ZM3UserData::FreeBoosterCloseTime() {
    return FreeBooster().closeTime();
}

// Selects which cooldown applies. The flag is read at each check, so switching it also shortens or
// lengthens a wait that is already running.
void ZM3UserData::FreeBoosterNormalCD(bool normal) {
    _data->freeBoosterNormalCd = normal;
    Announce();
}

void ZM3UserData::AddFreeBooster(const std::string& slot) {
    FreeBooster().SetMaxFreeBooster(slot);
}

void ZM3UserData::AddFreeBooster(const std::string& slot, int32_t count) {
    FreeBooster().AddFreeBooster(slot, count);
}

void ZM3UserData::SubFreeBooster(int32_t count) {
    FreeBooster().SubFreeBooster(count);
}

void ZM3UserData::ClearFreeBooster() {
    FreeBooster().ClearCount();
}

// INT_MAX when the configuration had too few numbers.
int32_t ZFreeBoosterConfigData::openLevel() const {
    return _openLevel;
}

int32_t ZFreeBoosterConfigData::normalCd() const {
    return _normalCd;
}

int32_t ZFreeBoosterConfigData::longCd() const {
    return _longCd;
}

int32_t ZFreeBoosterConfigData::MAXCount() const {
    return maxCount;
}

int32_t ZFreeBoosterConfigData::price() const {
    return _price;
}

int32_t ZFreeBoosterConfigData::closeTime() const {
    return _closeTime;
}

int32_t ZFreeBoosterConfigData::CurrentCount() const {
    return _currentCount;
}

// Direct access to the shared record; writes made through it are not announced by themselves.
auto ZM3UserData::Data() -> Data::M3UserData& {
    return *_data;
}
