#include "events/PlayerData.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "platform/base/Service.h"
#include "playerdata/ZUserIAPData.h"
#include "store/AwardView.h"
#include "store/ZIAP.h"
#include "store/ZPurchaseLogic.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class PurchaseRoad : public testing::Test {
protected:
    PurchaseRoad() {
        SceneObject::Create("purchases")->AddComponent<ZPurchaseLogic>();
        SceneObject::Create("vip")->AddComponent<VIPLogic>();
        auto& bus = *store.events;
        bus.Listen<GameEvents::IAP_PurchaseSuccessFinal>(
            {Unowned, [this](GameEvents::IAP_PurchaseSuccessFinal* done) { finals.push_back(done->id); }});
        bus.Listen<GameEvents::IAP_PurchaseFailed>(
            {Unowned, [this](GameEvents::IAP_PurchaseFailed* failed) { failures.push_back(failed->reason); }});
        bus.Listen<Home::Windows::Award::OnAwardWindowClosed>({Unowned, [this] { ++awardsClosed; }});
        bus.Send(GameEvents::IAP_Init::Create("00000"));
        RunFrames(2);
    }

    void Buy(int id, bool confirm, int extendId = 0) {
        store.sheets->choices.push_back(confirm);
        store.events->Send(GameEvents::IAP_BuyProduct::Create(id, SlotType::Shop, extendId));
        RunFrames(3);
    }
    void CloseAward() {
        if (const Handle<PopupView> award = store.Popups().Cached(PopupType::Award))
            award->Close();
        RunFrames(2);
    }

    StoreWorld store;
    ZUserData& userData = store.userData;
    std::vector<int> finals;
    std::vector<PurchaseFailureReason> failures;
    int awardsClosed = 0;
};

TEST_F(PurchaseRoad, ABoughtPackIsGrantedByItsAwardWindowAndAnnouncedOnce) {
    const int64_t gems = userData.GetGems();
    Buy(7, true);
    EXPECT_EQ(userData.GetGems(), gems + 100);
    EXPECT_THAT(finals, ElementsAre(7));
    ASSERT_EQ(userData.ConsumedTransactions().size(), 1u);
    EXPECT_EQ(static_cast<TestStore&>(Service<Store>()).FinishedOrders(), userData.ConsumedTransactions());
    CloseAward();
    EXPECT_EQ(awardsClosed, 1);
    EXPECT_EQ(userData.GetGems(), gems + 100);
}

TEST_F(PurchaseRoad, AStoreThatReportsATransactionAgainGrantsNothingMore) {
    Buy(7, true);
    CloseAward();
    const int64_t gems = userData.GetGems();
    PurchaseResult again{.outcome = PurchaseOutcome::Purchased,
                         .productId = "gems.small",
                         .orderId = userData.ConsumedTransactions().at(0)};
    ZIAP::Instance().ProcessPurchase(again);
    RunFrames(3);
    EXPECT_EQ(userData.GetGems(), gems);
    EXPECT_THAT(finals, ElementsAre(7));
    EXPECT_EQ(userData.ConsumedTransactions().size(), 1u);
}

TEST_F(PurchaseRoad, ACancelledPurchaseGrantsNothingAndIsReportedAsCancelled) {
    const int64_t gems = userData.GetGems();
    Buy(7, false);
    EXPECT_EQ(userData.GetGems(), gems);
    EXPECT_TRUE(finals.empty());
    EXPECT_THAT(failures, ElementsAre(PurchaseFailureReason::UserCancelled));
    EXPECT_TRUE(userData.ConsumedTransactions().empty());
    EXPECT_FALSE(store.Popups().Cached(PopupType::Award));
}

TEST_F(PurchaseRoad, ADealCardRaisesThePacksGoodsAndIsUsedUp) {
    ZDealCardData& cards = *ZStoreSections::Current().dealCard;
    cards.AddItem(30, 1, 0);
    const int64_t gems = userData.GetGems();
    Buy(7, true, 30);
    EXPECT_EQ(userData.GetGems(), gems + 120);
    EXPECT_FALSE(cards.CheckNumberCanUseItem(30));
}

TEST_F(PurchaseRoad, AVipPackGivesVipTimeAndDailyGoldCardsWithoutAnAwardWindow) {
    Buy(8, true);
    ZStoreSections& sections = ZStoreSections::Current();
    EXPECT_TRUE(sections.vip->IsVIPNow());
    EXPECT_EQ(sections.dealCard->GetCardNumber(ZDealCardData::extraGoldCard), 3);
    EXPECT_EQ(sections.vip->_data->vipDayExtraGoldCardNumber, 3);
    EXPECT_THAT(finals, ElementsAre(8));
    EXPECT_FALSE(store.Popups().Cached(PopupType::Award));
}

TEST_F(PurchaseRoad, AnAwardShownAgainAfterAnInterruptionGrantsOnce) {
    const int64_t coins = userData.GetCoins();
    auto coinsItem = MakeRef<Common::Item>();
    coinsItem->ItemId = 1;
    coinsItem->Num = 40;
    store.Request(PopupType::Award, AwardContext({coinsItem}, SlotType::BonusGift));
    RunFrames(2);
    store.context->Injection().Get<ShowPopupSignal>()->Dispatch(
        MakeRef<ShowPopupData>(PopupType::Common, std::any(), PopupPriorityType::Critical, PopupAction::Head));
    RunFrames(2);
    if (const Handle<PopupView> common = store.Popups().Cached(PopupType::Common))
        common->Close();
    RunFrames(2);
    EXPECT_EQ(store.Popups().GetCurrentPopup(), store.Popups().Cached(PopupType::Award));
    EXPECT_EQ(userData.GetCoins(), coins + 40);
    CloseAward();
    store.Request(PopupType::Award, AwardContext({coinsItem}, SlotType::BonusGift));
    RunFrames(2);
    EXPECT_EQ(userData.GetCoins(), coins + 80) << "a new request grants again";
}

} // namespace
