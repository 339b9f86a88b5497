#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Daily.h"
#include "schema/records/Profile.h"
#include "schema/records/Purchase.h"
#include "schema/tables/Gifts.h"
#include "store/ZSectionWrapper.h"

#include <cstdint>
#include <utility>
#include <vector>

// The purchase, advert and offer sections of the player data, each behind its wrapper.

// Deal cards: counted cards that raise one purchase's goods, and timed cards (VIP, advert-free time).
class ZDealCardData : public ZSectionWrapper<Data::DealCardData> {
public:
    static constexpr int extraGoldCard = 21;
    static constexpr int vipCard = 22;
    static constexpr int noAdsCard = 23;

    explicit ZDealCardData(Ref<ZUserData> userData);

    // Adds cards and seconds of validity: a new card starts now, an expired one restarts, a valid one is extended.
    void AddItem(int id, int num, int time);
    bool CheckNumberCanUseItem(int id) const;
    // Spends cards when enough are held; the card goes at 0. Whether it spent.
    bool UseItem(int id, int num);
    // Seconds left on a timed card, 0 when absent or run out.
    int32_t GetCardValidTime(int id) const;
    bool IsCardValid(int id) const;
    int32_t GetCardNumber(int id) const;
    // Sets a counted card's number; 0 removes it.
    void SetCardNumber(int id, int num);
    void ClearItem(int id);

private:
    Ref<Data::DealCardData::DealCard> Find(int id) const;
};

// The VIP counters; the VIP time itself is deal card 22.
class ZVIPData : public ZSectionWrapper<Data::VIPData> {
public:
    explicit ZVIPData(Ref<ZUserData> userData);

    bool IsVIPNow() const;
    void AddVIPTime(int seconds);
};

// The advert counters and the player's advert strategy.
class ZAdsData : public ZSectionWrapper<Data::AdsData> {
public:
    explicit ZAdsData(Ref<ZUserData> userData);

    bool IsOpenFreeBooster() const;
    int32_t LastInterstitalTime() const;
    void LastInterstitalTime(int32_t value);
    // Furniture stories finished since the last furniture interstitial.
    int32_t CurrentFurnitureNumber() const;
    void CurrentFurnitureNumber(int32_t value);
    // The first login of a day: today's counts become yesterday's and start again.
    void StartNewDay();
};

// The advert shop, whose offers start over every cycle.
class AdShopData : public ZSectionWrapper<Data::AdShopData> {
public:
    explicit AdShopData(Ref<ZUserData> userData);
    // The facade's own wrapper of its document's advert shop.
    explicit AdShopData(ZUserData& owner);

    void ClearData();
};

// The bonus gift that may follow a won tile level.
class ZBonusGiftData : public ZSectionWrapper<Data::BonusGiftData> {
public:
    explicit ZBonusGiftData(Ref<ZUserData> userData);

    // The row of the player's level band, chosen by InitData; none before or when no band holds the level.
    Ref<Config::BonusGiftConfig::Row> BonusGift() const;
    void InitData(bool isFinishedLevel);
    int32_t PopTimes() const;
    void PopTimes(int32_t value);
    std::vector<int32_t>& getCountList();
    bool NeedPop() const;
    // The segment of a level within a row; 0 for a row that cannot have one.
    static int32_t SegmentOf(const Config::BonusGiftConfig::Row& row, int32_t level);

private:
    Ref<Config::BonusGiftConfig::Row> _bonusGift;
};

// The discounted gem offer.
class ZDiscountDiamondData : public ZSectionWrapper<Data::DiscountDiamondData> {
public:
    explicit ZDiscountDiamondData(Ref<ZUserData> userData);

    void InitData();
    bool NeedPop() const;
    void ResetData();

    int32_t cdSeconds = 0;
    int32_t showSeconds = 0;
};

// The no-adverts and daily-sale offers' icons.
class ZActivityExtraData : public ZSectionWrapper<Data::ActivityExtraData> {
public:
    explicit ZActivityExtraData(Ref<ZUserData> userData);

    // Puts the daily deal into its cool-down until the next showing period and counts the purchase.
    void BuyDailyTrading();
    // Whether the offer's icon shows now, and the seconds left of its showing period. From the offer's level on, a
    // period of `durationTime` seconds on show is followed by `countdownTime` seconds off, counted from the first
    // check; the advert-free offer is for players who never paid, the daily deal for paying players who have not
    // bought it in this period.
    std::pair<bool, int> CheckShowAvoidAdsIcon();
    std::pair<bool, int> CheckShowDailyTradingIcon();
    int32_t DaylyTradingIconShowTime() const;
    void DaylyTradingIconShowTime(int32_t value);
    // The store row that the daily deal sells now: one per purchase so far, the last once they run out.
    int32_t DailyTradingProductId() const;

private:
    // Moves `periodStart` on to the period that holds now and answers the seconds into it, or -1 (logged) when the
    // offer's times give no period.
    int64_t SecondsIntoPeriod(int64_t& periodStart, int32_t durationTime, int32_t countdownTime);
};

// The time-limited super roulette.
class ZRouletteSuperData : public ZSectionWrapper<Data::RouletteSuperData> {
public:
    explicit ZRouletteSuperData(Ref<ZUserData> userData);

    bool CheckRouletteTime() const;
    int64_t StartTime() const;
    void StartTime(int64_t value);
    int32_t ValidTime() const;
    void ValidTime(int32_t value);
};

// The roulette's free and advert spins.
class ZRouletteData : public ZSectionWrapper<Data::RouletteData> {
public:
    explicit ZRouletteData(Ref<ZUserData> userData);

    // The next spin is free again.
    void ResetFreeSpin();
};

// The wrappers of the current player data, made again when another document is loaded.
class ZStoreSections {
public:
    static ZStoreSections& Current();
    // Makes the wrappers again for the runtime's player data, as loading its document does.
    static ZStoreSections& Renew();

    Ref<AdShopData> adShop;
    Ref<ZBonusGiftData> bonusGift;
    Ref<ZDiscountDiamondData> discountDiamond;
    Ref<ZVIPData> vip;
    Ref<ZDealCardData> dealCard;
    Ref<ZAdsData> ads;
    Ref<ZActivityExtraData> activityExtra;
    Ref<ZRouletteSuperData> rouletteSuper;
    Ref<ZRouletteData> roulette;

private:
    void Build(Ref<ZUserData> userData);

    Ref<Data::UserData> _document;
};
