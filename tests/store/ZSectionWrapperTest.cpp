/*
 * Checks that progress written through a section wrapper survives when the save had no such
 * section. Each case drops one section from a new document, loads it, writes through the wrapper,
 * and then looks for the section among the upload data and in the local save read back. Wrappers
 * are reached through Current() at the moment of use, because every Load replaces the document
 * beneath them.
 */
#include "store/ZSectionWrapper.h"

#include "core/ZEventManager.h"
#include "live/ZLiveSections.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "store/ZStoreSections.h"
#include "support/PlayerDataWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// One wrapper: how a save comes to lack its section, what a feature writes through the wrapper, and whether the
// wrapper of a reloaded document still finds it.
struct Case {
    // `order` identifies the section among the upload data. `drop` must run before the document is
    // loaded; `write` and `holds` act on whatever document is loaded when they are called.
    std::string name;
    int order = 0;
    std::function<void(Data::UserData&)> drop;
    std::function<void()> write;
    std::function<bool()> holds;
};

// A case that writes one field of the wrapper's record and announces it, as the wrapper's features do.
template <class Sections, class Wrapper, class Record, class Value>
Case Field(std::string name, Ref<Record> Data::UserData::* section, Ref<Wrapper> Sections::* wrapper,
           Value Record::* field, Value value) {
    // A temporary Record supplies the order number. The lambdas capture member pointers and the
    // value, never a wrapper or record, so they stay valid across loads.
    return {std::move(name), Record()._order(), [section](Data::UserData& document) { document.*section = nullptr; },
            [wrapper, field, value] {
                // Looked up when the case runs, not when the list is built, since the wrapper in
                // use by then belongs to a later document.
                Wrapper& kept = *(Sections::Current().*wrapper);
                (*kept._data).*field = value;
                // The assignment above is a plain write to memory; this call is what announces it
                // so that it gets saved.
                kept.NotifyDataChange();
            },
            [wrapper, field, value] { return (*(Sections::Current().*wrapper)->_data).*field == value; }};
}

// The values are nonzero or true, so a field that merely came back zeroed would not pass. Value is
// deduced from both the field and the argument, which must therefore agree exactly: a 64-bit field
// needs int64_t{77}, as a bare 77 would not compile. Deal cards and letters are written out by
// hand because they fill a collection rather than one field.
std::vector<Case> Wrappers() {
    using S = ZStoreSections;
    using L = ZLiveSections;
    using U = Data::UserData;
    return {
        {"deal cards", Data::DealCardData()._order(), [](U& document) { document.dealCard = nullptr; },
         [] { S::Current().dealCard->AddItem(ZDealCardData::extraGoldCard, 2, 0); },
         [] { return S::Current().dealCard->GetCardNumber(ZDealCardData::extraGoldCard) == 2; }},
        Field("vip", &U::vipData, &S::vip, &Data::VIPData::vipDay7BuyNumber, 3),
        Field("adverts", &U::adsData, &S::ads, &Data::AdsData::currentDayAdsNumber, 4),
        Field("advert shop", &U::adShopData, &S::adShop, &Data::AdShopData::adShopTurnNumber, 2),
        Field("bonus gift", &U::bonusGiftData, &S::bonusGift, &Data::BonusGiftData::popTimes, 5),
        Field("discount gems", &U::discountDiamondData, &S::discountDiamond, &Data::DiscountDiamondData::hasBought,
              true),
        Field("offer icons", &U::activityExtraData, &S::activityExtra, &Data::ActivityExtraData::dailyTradingBuyTimes,
              2),
        Field("super roulette", &U::rouletteSuperData, &S::rouletteSuper, &Data::RouletteSuperData::isUnlock, true),
        Field("roulette", &U::rouletteData, &S::roulette, &Data::RouletteData::roulettePlayTime, int64_t{77}),
        Field("daily quests", &U::dailyTaskData, &L::dailyTask, &Data::DailyTaskData::weeklyActivity, 40),
        Field("monthly sign-in", &U::monthlySignInData, &L::monthlySignIn,
              &Data::MonthlySignInData::monthlyBonusClaimed, true),
        Field("seven days", &U::sevenDaysData, &L::sevenDays, &Data::SevenDaysRewardData::lastGotDays, 3),
        Field("mail", &U::userMailData, &L::mail, &Data::UserMailData::todayReceivedEnergy, 2),
        Field("skins", &U::skinData, &L::skin, &Data::SkinData::curSkinId, 2),
        Field("mystery gift", &U::mysteryGiftData, &L::mysteryGift, &Data::MysteryGiftData::lastShowLevel, 20),
        Field("daily gift", &U::dailyGiftData, &L::dailyGift, &Data::DailyGiftData::currentStage, 2),
        Field("balloon", &U::balloonData, &L::balloon, &Data::BalloonData::lastWatchTime, int64_t{1234}),
        Field("daily rewards", &U::dailPopRewardsData, &L::dailyPopRewards, &Data::DailyPopRewardsData::lastPopTime,
              99),
        {"letters", Data::LetterData()._order(), [](U& document) { document.letterData = nullptr; },
         [] {
             // The map key and letterId are both 6, and the later check looks for the key.
             ZLetterData& letters = *L::Current().letter;
             auto letter = MakeRef<Data::LetterData::Letter>();
             letter->letterId = 6;
             letters._data->letters[6] = letter;
             letters.NotifyDataChange();
         },
         [] { return L::Current().letter->_data->letters.contains(6); }},
        Field("stage collection", &U::stageData, &L::stage, &Data::StageData::stageNum, 4),
        Field("win streak", &U::winStreakData, &L::winStreak, &Data::WinStreakData::currentWinStreakRound, 2),
        Field("makeover", &U::makeoverData, &L::makeover, &Data::MakeoverData::currStageId, 3),
    };
}

// True when the data gathered for saving has an entry with this order number; it does not look at
// the entry's contents.
bool Uploads(const ZUserData& userData, int order) {
    const auto datas = userData.GetSaveDatas();
    return std::ranges::any_of(datas, [order](const auto& data) { return data->order == order; });
}

TEST(SectionWrappers, WhatIsEarnedOnASaveWithoutTheSectionIsSavedUploadedAndThereAfterALoad) {
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<ZUserDataLogic> logic = SceneObject::Create("logic")->AddComponent<ZUserDataLogic>();
    for (const Case& wrapper : Wrappers()) {
        SCOPED_TRACE(wrapper.name);
        // A new document, so that the wrappers are made again for it.
        const auto document = MakeRef<Data::UserData>();
        // Keeps the user's id on the new document, because the local save is read back by that id
        // below.
        document->userBase->userId = userData.GetUserId();
        wrapper.drop(*document);
        userData.Load(document);

        wrapper.write();
        EXPECT_TRUE(Uploads(userData, wrapper.order));
        // No frame runs between the write and this read, so the save must already be in local
        // storage when the write returns.
        const Ref<Data::UserData> saved = ZUserDataLogic::ReadLocalUserData(userData.GetUserId());
        // A missing save ends the whole test here, leaving the remaining wrappers untried; the
        // EXPECT checks let the loop go on.
        ASSERT_TRUE(saved);
        // Loading the copy read from storage means that `holds` sees what was saved, not the
        // object just written to.
        userData.Load(saved);
        EXPECT_TRUE(wrapper.holds());
    }
}

} // namespace
