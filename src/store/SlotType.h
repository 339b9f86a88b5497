#pragma once

#include "platform/base/NamedEnum.h"

#include <string>

// Where a reward, an advert or a purchase comes from. The value names are the slot texts that grants, adverts and
// reports carry, so they stay as they are written.
NAMED_ENUM(SlotType, None = 0, AdShop = 1, Shop = 2, ShopExtend = 3, BonusGift = 4, CardGift = 5, BuyProps = 6,
           Roulette = 7, TileFailed = 8, DecorationProgressReward = 9, DiscountDiamond = 10, Popup = 11, NoGem = 13,
           Tools = 14, BalloonAward = 16, LevelCompleteInterstitial = 17, Vip = 21, AvoidAdvertising = 22,
           DailyTrading = 23, FurnitureReward = 27, ClickGemIcon = 28, ClickVipShopIcon = 29, EnegyRecover = 30,
           LevelFailInterstitial = 33, FurnitureSelect = 41, AdFurnitureSelectShow = 47, TestIap = 100,
           ChristmasPackage = 101, RouletteSelect = 102, MakeoverDecorate = 103, DailyGift = 104, FacebookLink = 105,
           FreeBooster = 106, Letter = 107);

// The slot's text, as grants and reports carry it.
std::string SlotName(SlotType slot);
