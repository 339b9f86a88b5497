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
    // The first login of a day: today's counts become yesterday's and start again.
    void StartNewDay();
};

// The advert shop, whose offers start over every cycle.
class AdShopData : public ZSectionWrapper<Data::AdShopData> {
public:
    explicit AdShopData(Ref<ZUserData> userData);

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

    void BuyDailyTrading();
    // The icon's state and its seconds left; the offers are not sold, so the icons stay hidden.
    std::pair<bool, int> CheckShowAvoidAdsIcon() const;
    std::pair<bool, int> CheckShowDailyTradingIcon() const;
    int32_t DaylyTradingIconShowTime() const;
    void DaylyTradingIconShowTime(int32_t value);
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
