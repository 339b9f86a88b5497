/*
 * Gives the game typed access to the purchase, advert and offer sections of the loaded save
 * document. ZStoreSections::Current() hands out one shared set of wrappers and builds it again
 * when the player data holds another document. A setter changes the section record in place and
 * then calls NotifyDataChange, so a direct write to a record needs that call as well. VIP time has
 * no store of its own: ZVIPData reads and extends it through the deal cards. The offer wrappers
 * need their InitData, which Build runs once a document is there, before their timing or row means
 * anything.
 */
#include "store/ZStoreSections.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/records/Common.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "store/ZAdsManager.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

#include <algorithm>

namespace {

constexpr int secondsPerHour = 3600;

// Card validity, cool-downs and offer periods are all measured in seconds on this one clock, so
// stored times stay comparable.
int32_t Now() {
    return ZTimeUtils::GetLocalStableTime();
}

// The game-wide settings live in the row with Id 1. Callers check for null and then hide their
// offer or keep their values.
Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

} // namespace

// ZDealCardData

ZDealCardData::ZDealCardData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::dealCard) {}

// Null entries in the saved list are skipped, and the first card with the id wins.
Ref<Data::DealCardData::DealCard> ZDealCardData::Find(int id) const {
    for (const Ref<Data::DealCardData::DealCard>& card : _data->cards)
        if (card && card->id == id)
            return card;
    return nullptr;
}

// Count and validity are added independently: a counted card passes time 0, VIP passes num 0. With
// getTime 1000 and validTime 500, adding 300 at 1200 makes validTime 800, so the card ends at
// 1800; adding 300 at 2000 finds it run out and restarts it, ending at 2300.
void ZDealCardData::AddItem(int id, int num, int time) {
    Ref<Data::DealCardData::DealCard> card = Find(id);
    const int32_t now = Now();
    if (!card) {
        card = MakeRef<Data::DealCardData::DealCard>();
        card->id = id;
        card->getTime = now;
        _data->cards.push_back(card);
    } else if (time > 0 && card->getTime + card->validTime <= now) {
        card->getTime = now;
        card->validTime = 0;
    }
    card->num += num;
    card->validTime += time;
    NotifyDataChange();
}

bool ZDealCardData::CheckNumberCanUseItem(int id) const {
    const Ref<Data::DealCardData::DealCard> card = Find(id);
    return card && card->num >= 1;
}

// Refuses without touching the card when it is absent, the number is negative or too few are held.
// An accepted call is announced even for 0.
bool ZDealCardData::UseItem(int id, int num) {
    const Ref<Data::DealCardData::DealCard> card = Find(id);
    if (!card || num < 0 || card->num < num)
        return false;
    card->num -= num;
    // The whole card goes with its last count, including any validity still stored on it.
    if (card->num < 1)
        std::erase(_data->cards, card);
    NotifyDataChange();
    return true;
}

// The end is getTime + validTime; a card past it answers 0, not a negative number.
int32_t ZDealCardData::GetCardValidTime(int id) const {
    const Ref<Data::DealCardData::DealCard> card = Find(id);
    if (!card)
        return 0;
    return std::max(0, card->getTime + card->validTime - Now());
}

bool ZDealCardData::IsCardValid(int id) const {
    return GetCardValidTime(id) > 0;
}

int32_t ZDealCardData::GetCardNumber(int id) const {
    const Ref<Data::DealCardData::DealCard> card = Find(id);
    return card ? card->num : 0;
}

// Works by the difference, so AddItem and UseItem keep their rules: 5 held and 2 wanted spends 3,
// 2 held and 5 wanted adds 3 with no time. A negative number asks UseItem for more than is held
// and changes nothing.
void ZDealCardData::SetCardNumber(int id, int num) {
    const int held = GetCardNumber(id);
    if (num > held)
        AddItem(id, num - held, 0);
    else if (num < held)
        UseItem(id, held - num);
}

// Announces a change only when a card was really removed.
void ZDealCardData::ClearItem(int id) {
    if (std::erase_if(_data->cards, [id](const auto& card) { return card && card->id == id; }) > 0)
        NotifyDataChange();
}

// ZVIPData

ZVIPData::ZVIPData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::vipData) {}

// Asks the current sections rather than a card wrapper kept here, so the answer follows the
// document loaded now.
bool ZVIPData::IsVIPNow() const {
    return ZStoreSections::Current().dealCard->IsCardValid(ZDealCardData::vipCard);
}

// Adds seconds with a count of 0; AddItem decides whether they extend running VIP time or start it
// anew.
void ZVIPData::AddVIPTime(int seconds) {
    ZStoreSections::Current().dealCard->AddItem(ZDealCardData::vipCard, 0, seconds);
}

// ZAdsData

ZAdsData::ZAdsData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::adsData) {}

// A player without an advert strategy row gets no free booster.
bool ZAdsData::IsOpenFreeBooster() const {
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    return strategy && strategy->OpenFreeLevelBooster == 1;
}

int32_t ZAdsData::LastInterstitalTime() const {
    return _data->lastInterstitialTime;
}

void ZAdsData::LastInterstitalTime(int32_t value) {
    _data->lastInterstitialTime = value;
    NotifyDataChange();
}

int32_t ZAdsData::CurrentFurnitureNumber() const {
    return _data->currentFurnitureNumber;
}

void ZAdsData::CurrentFurnitureNumber(int32_t value) {
    _data->currentFurnitureNumber = value;
    NotifyDataChange();
}

// Yesterday's number must be copied before today's is cleared, or it would be lost.
void ZAdsData::StartNewDay() {
    _data->lastDayAdsNumber = _data->currentDayAdsNumber;
    _data->currentDayAdsNumber = 0;
    _data->currentDayInterstitialNumber = 0;
    _data->lastInterstitialTime = 0;
    NotifyDataChange();
}

// AdShopData

AdShopData::AdShopData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::adShopData) {}

// Passes the facade by reference, so the wrapper that the facade keeps does not own it in return.
AdShopData::AdShopData(ZUserData& owner) : ZSectionWrapper(owner, &Data::UserData::adShopData) {}

void AdShopData::ClearData() {
    _data->shopList.clear();
    NotifyDataChange();
}

// ZBonusGiftData

ZBonusGiftData::ZBonusGiftData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::bonusGiftData) {}

Ref<Config::BonusGiftConfig::Row> ZBonusGiftData::BonusGift() const {
    return _bonusGift;
}

// Segments count from 1 within the band. With StartLevel 11 and SegmentLength 5, levels 11 to 15
// give 1 and level 16 gives 2. A length of 0 or less makes the whole band one segment and avoids
// the division.
int32_t ZBonusGiftData::SegmentOf(const Config::BonusGiftConfig::Row& row, int32_t level) {
    if (!row.Region)
        return 0;
    if (row.SegmentLength <= 0)
        return 1;
    return (level - row.Region->StartLevel) / row.SegmentLength + 1;
}

// Keeps the current row while its band, both ends included, still holds the level; otherwise takes
// the first row that does. The flag chooses between the last finished level and the level being
// played. When no band fits, the row stays null and nothing is announced.
void ZBonusGiftData::InitData(bool isFinishedLevel) {
    if (!_userData)
        return;
    const int32_t level = isFinishedLevel ? _userData->GetFinishedLevel() : _userData->GetLevel();
    const bool inRegion = _bonusGift && _bonusGift->Region && level >= _bonusGift->Region->StartLevel &&
                          level <= _bonusGift->Region->EndLevel;
    if (!inRegion) {
        _bonusGift = nullptr;
        for (const Ref<Config::BonusGiftConfig::Row>& row : Config::Table<Config::BonusGiftConfig>::Rows())
            if (row && row->Region && level >= row->Region->StartLevel && level <= row->Region->EndLevel) {
                _bonusGift = row;
                break;
            }
    }
    if (!_bonusGift)
        return;
    const int32_t segment = SegmentOf(*_bonusGift, level);
    // The pop count belongs to one segment, so entering another segment or band starts it at 0. A
    // newly built wrapper has no row yet, so its first call that finds one comes through here too.
    if (!inRegion || segment != _data->lastSegment) {
        _data->lastSegment = segment;
        _data->popTimes = 0;
    }
    NotifyDataChange();
}

int32_t ZBonusGiftData::PopTimes() const {
    return _data->popTimes;
}

void ZBonusGiftData::PopTimes(int32_t value) {
    _data->popTimes = value;
    NotifyDataChange();
}

// The caller gets the saved list itself and must call NotifyDataChange after altering it.
std::vector<int32_t>& ZBonusGiftData::getCountList() {
    return _data->countList;
}

// Needs a row and a playable video advert, then weighs the pops still due against the levels left
// in the segment.
bool ZBonusGiftData::NeedPop() const {
    if (!_userData || !_bonusGift || !_bonusGift->Region)
        return false;
    const Handle<ZAdsManager> ads = ZAdsManager::Instance();
    if (!ads || !ads->CheckCanPlayVideoAds(false, true))
        return false;
    const int32_t due = _bonusGift->SegmentPopTimes - _data->popTimes;
    if (due <= 0)
        return false;
    const int32_t segment = SegmentOf(*_bonusGift, _userData->GetFinishedLevel());
    // Counts the finished level itself: with StartLevel 11, SegmentLength 5 and level 13 finished,
    // 11 + 5 - 13 leaves 3, for levels 13, 14 and 15.
    const int32_t left =
        _bonusGift->Region->StartLevel + segment * _bonusGift->SegmentLength - _userData->GetFinishedLevel();
    // With as many pops due as levels left, skipping one would miss the segment's target, so it
    // pops for certain; before that chance decides.
    if (due >= left)
        return true;
    return Random::Range(0, 2) == 0;
}

// ZDiscountDiamondData

ZDiscountDiamondData::ZDiscountDiamondData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::discountDiamondData) {}

// Converts the table's hours to seconds, so 2 hours become 7200. Without a settings row both times
// keep their present values, 0 in a new wrapper.
void ZDiscountDiamondData::InitData() {
    if (const Ref<Config::GameConfig::Row> settings = Settings()) {
        cdSeconds = static_cast<int32_t>(settings->DiscountCD * secondsPerHour);
        showSeconds = static_cast<int32_t>(settings->DiscountDurTime * secondsPerHour);
    }
    NotifyDataChange();
}

bool ZDiscountDiamondData::NeedPop() const {
    return !_data->hasBought && Now() - _data->lastPopTime >= cdSeconds;
}

// A last pop time of 0 makes NeedPop measure the cool-down from the clock's zero.
void ZDiscountDiamondData::ResetData() {
    _data->lastPopTime = 0;
    _data->hasBought = false;
    NotifyDataChange();
}

// ZActivityExtraData

ZActivityExtraData::ZActivityExtraData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::activityExtraData) {}

// The purchase also starts a new period at this moment, so the deal returns one full cycle later:
// with 3600 seconds on show and 1800 off, after 5400 seconds.
void ZActivityExtraData::BuyDailyTrading() {
    _data->dailyTradingInCd = true;
    _data->dailyTradingIconLastTimestamp = Now();
    ++_data->dailyTradingBuyTimes;
    NotifyDataChange();
}

// Moves the start on by whole cycles, which keeps the rhythm however long the game was closed.
// With 3600 seconds on and 1800 off the cycle is 5400; a start of 1000 checked at 12000 has passed
// 2 cycles, moves to 11800 and answers 200.
int64_t ZActivityExtraData::SecondsIntoPeriod(int64_t& periodStart, int32_t durationTime, int32_t countdownTime) {
    const int64_t cycle = static_cast<int64_t>(durationTime) + std::max(0, countdownTime);
    if (durationTime <= 0 || cycle <= 0) {
        Log::Error("Offer icon skipped: its showing period is not positive");
        return -1;
    }
    const int64_t now = Now();
    // The first check starts the first period; a start ahead of the clock (put back) starts over as well.
    if (periodStart <= 0 || periodStart > now) {
        periodStart = now;
        NotifyDataChange();
    }
    const int64_t passed = (now - periodStart) / cycle;
    if (passed > 0) {
        periodStart += passed * cycle;
        // A new period offers the daily deal again.
        _data->dailyTradingInCd = false;
        NotifyDataChange();
    }
    return now - periodStart;
}

std::pair<bool, int> ZActivityExtraData::CheckShowAvoidAdsIcon() {
    // The conditions come before SecondsIntoPeriod, so the first period does not start until the
    // player qualifies. Player data without purchase data counts as never paid here.
    const Ref<Config::GameConfig::Row> settings = Settings();
    const Ref<Common::AvoidAdvertising> offer = settings ? settings->Advertising : nullptr;
    if (!offer || !_userData || _userData->GetLevel() < offer->openLevel ||
        (_userData->iapData && _userData->iapData->IsPaidUser()))
        return {false, 0};
    const int64_t into = SecondsIntoPeriod(_data->avoidAdsIconLastTimestamp, offer->durationTime, offer->countdownTime);
    if (into < 0 || into >= offer->durationTime)
        return {false, 0};
    // At 600 seconds into a 3600 second showing, 3000 are left.
    return {true, static_cast<int>(offer->durationTime - into)};
}

std::pair<bool, int> ZActivityExtraData::CheckShowDailyTradingIcon() {
    const Ref<Config::GameConfig::Row> settings = Settings();
    const Ref<Common::DailyTrading> offer = settings ? settings->Trading : nullptr;
    if (!offer || offer->iapConfigId.empty() || !_userData || _userData->GetLevel() < offer->openLevel ||
        !_userData->iapData || !_userData->iapData->IsPaidUser())
        return {false, 0};
    const int64_t into =
        SecondsIntoPeriod(_data->dailyTradingIconLastTimestamp, offer->durationTime, offer->countdownTime);
    // The cool-down flag is read after SecondsIntoPeriod because that call clears it when a new
    // period has begun.
    if (into < 0 || into >= offer->durationTime || _data->dailyTradingInCd)
        return {false, 0};
    return {true, static_cast<int>(offer->durationTime - into)};
}

int32_t ZActivityExtraData::DailyTradingProductId() const {
    const Ref<Config::GameConfig::Row> settings = Settings();
    if (!settings || !settings->Trading || settings->Trading->iapConfigId.empty())
        return 0;
    const std::vector<int32_t>& ids = settings->Trading->iapConfigId;
    // With rows 101, 102 and 103, no purchase gives 101, one gives 102, and two or more give 103.
    // A negative saved count is read as 0.
    const size_t bought = static_cast<size_t>(std::max(0, _data->dailyTradingBuyTimes));
    return ids.at(std::min(bought, ids.size() - 1));
}

int32_t ZActivityExtraData::DaylyTradingIconShowTime() const {
    return _data->daylyTradingIconShowTime;
}

void ZActivityExtraData::DaylyTradingIconShowTime(int32_t value) {
    _data->daylyTradingIconShowTime = value;
    NotifyDataChange();
}

// ZRouletteSuperData

ZRouletteSuperData::ZRouletteSuperData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::rouletteSuperData) {}

// The end second is already outside: a start of 1000 with 600 seconds is open up to 1599.
bool ZRouletteSuperData::CheckRouletteTime() const {
    return _data->startTime + _data->validTime > Now();
}

int64_t ZRouletteSuperData::StartTime() const {
    return _data->startTime;
}

void ZRouletteSuperData::StartTime(int64_t value) {
    _data->startTime = value;
    NotifyDataChange();
}

int32_t ZRouletteSuperData::ValidTime() const {
    return _data->validTime;
}

void ZRouletteSuperData::ValidTime(int32_t value) {
    _data->validTime = value;
    NotifyDataChange();
}

// ZRouletteData

ZRouletteData::ZRouletteData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::rouletteData) {}

void ZRouletteData::ResetFreeSpin() {
    _data->isRouletteFirstFree = true;
    NotifyDataChange();
}

// ZStoreSections

ZStoreSections& ZStoreSections::Current() {
    ZStoreSections& sections = Service<ZStoreSections>();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Builds on first use, when the document is another object, and on each call while there is no
    // player data. A wrapper kept from an earlier call still points at the old document, so fetch
    // it anew.
    if (!sections.dealCard || !userData || sections._document != userData->GetData())
        sections.Build(userData);
    return sections;
}

ZStoreSections& ZStoreSections::Renew() {
    ZStoreSections& sections = Service<ZStoreSections>();
    // Builds even when the document object is the same, which Current would not do.
    sections.Build(ZGameRuntime::UserData());
    return sections;
}

void ZStoreSections::Build(Ref<ZUserData> userData) {
    _document = userData ? userData->GetData() : nullptr;
    // Player data without a document counts as none: the wrappers then hold records of their own
    // and announce nothing.
    if (!_document)
        userData = nullptr;
    // The facade keeps the advert shop's wrapper; both see one record and announce it the same way.
    adShop = userData && userData->ADShopData ? userData->ADShopData : MakeRef<AdShopData>(userData);
    bonusGift = MakeRef<ZBonusGiftData>(userData);
    discountDiamond = MakeRef<ZDiscountDiamondData>(userData);
    vip = MakeRef<ZVIPData>(userData);
    dealCard = MakeRef<ZDealCardData>(userData);
    ads = MakeRef<ZAdsData>(userData);
    activityExtra = MakeRef<ZActivityExtraData>(userData);
    rouletteSuper = MakeRef<ZRouletteSuperData>(userData);
    roulette = MakeRef<ZRouletteData>(userData);
    // A loaded document's offers take their timing from the tables at once.
    if (userData) {
        // Both calls announce a change, so they come after _document and all the wrappers are in
        // place.
        discountDiamond->InitData();
        bonusGift->InitData(false);
    }
}
