/*
 * Tests the timed offers, namely the advert-free offer and the daily deal, together with the VIP
 * window and the holiday sale. The first fixture writes short periods into the game settings, and
 * tests move the clock to reach a chosen point in them. Icon checks read the period directly,
 * while window tests request a popup, click its buy signal and inspect the sheets presented, the
 * gems and the window left on screen. The holiday fixture builds on the first and adds shipped
 * content and tables. Purchases need ReadyTheStore first, and a sheet's answer has to be scripted
 * before the click.
 */
#include "core/time/ZTimeUtils.h"
#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/AvoidAdvertisingView.h"
#include "store/DailyTradingView.h"
#include "store/StoreWindows.h"
#include "store/ZAdsManager.h"
#include "store/ZIAP.h"
#include "store/ZPurchaseLogic.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/ChrishtmasSale.h"

#include <gmock/gmock.h>

#include <utility>

namespace {

// Seconds on show and seconds off. A full cycle is 100 + 50 = 150 s, the step tests use to reach
// the same point of the next period.
constexpr int32_t showing = 100;
constexpr int32_t pause = 50;
// Seconds added to the server time when the advert-free offer is bought.
constexpr int64_t withoutAdverts = 3000;

// The advert-free offer and the daily deal from level 5, on show for 100 s and then off for 50 s; the offer sells
// store row 7, the deal row 7 and then row 8.
class Offers : public testing::Test {
public:
    Offers() {
        Config::GameConfig::Row& settings = *Config::Table<Config::GameConfig>::FindBy_Id(1);
        // New settings objects are made for each test, so a test may alter them, as the one with a
        // zero duration does, without affecting the next.
        settings.Advertising = MakeRef<Common::AvoidAdvertising>();
        settings.Advertising->openLevel = 5;
        settings.Advertising->durationTime = showing;
        settings.Advertising->countdownTime = pause;
        settings.Advertising->iapConfigId = 7;
        settings.Advertising->removeAdTime = withoutAdverts;
        settings.Trading = MakeRef<Common::DailyTrading>();
        settings.Trading->openLevel = 5;
        settings.Trading->durationTime = showing;
        settings.Trading->countdownTime = pause;
        settings.Trading->iapConfigId = {7, 8};
        store.userData.SetLevel(5);
    }

    // Replaces the whole product list with one record. An unpaid player still has a record, with a
    // count of 0, so the checks must go by the count and not by the list being empty.
    void SetPaid(bool paid) {
        auto product = MakeRef<Data::UserIAPData::ProductData>();
        product->purchaseCount = paid ? 1 : 0;
        store.userData.iapData->products() = {product};
    }
    PopupType Shown() {
        const Handle<PopupView> current = store.Popups().GetCurrentPopup();
        return current && current->PopupData ? current->PopupData->popupType : PopupType::None;
    }
    // The purchase logic over a readied test store.
    void ReadyTheStore() {
        // The component must exist before the event is sent, or nothing of it would be there to
        // receive it.
        SceneObject::Create("purchases")->AddComponent<ZPurchaseLogic>();
        store.events->Send(GameEvents::IAP_Init::Create("00000"));
        RunFrames(2);
    }
    // The buy button of the offer window on screen.
    void Buy() {
        // Expects one of the two offer windows to be open: whatever is not the advert-free offer
        // is taken to be the daily deal. The caller scripts the sheet's answer beforehand, or
        // leaves it out to keep the purchase pending.
        const Handle<PopupView> window = store.Popups().GetCurrentPopup();
        if (const Handle<AvoidAdvertisingView> offer = window.As<AvoidAdvertisingView>())
            offer->buyClicked.Dispatch();
        else
            window.As<DailyTradingView>()->buyClicked.Dispatch();
        RunFrames(4);
    }
    // Closes windows until none is current, with frames in between so that a waiting window can
    // come up and be closed too.
    void CloseAll() {
        while (const Handle<PopupView> open = store.Popups().GetCurrentPopup()) {
            open->Close();
            RunFrames(3);
        }
    }

    StoreWorld store;
    // Depends on the store declared above it, which has to be built first.
    ZActivityExtraData& extra = *ZStoreSections::Current().activityExtra;
};

using Icon = std::pair<bool, int>;

TEST_F(Offers, TheAdvertFreeIconShowsInPeriodsFromItsLevelForAPlayerWhoNeverPaid) {
    store.userData.SetLevel(4);
    // The pair holds whether the icon shows and the seconds left, which are 0 whenever it is
    // hidden.
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(false, 0)) << "below its level";
    store.userData.SetLevel(5);
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(true, showing)) << "the first check starts a period";
    TestClock().Advance(40);
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(true, showing - 40));
    TestClock().Advance(60);
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(false, 0)) << "the pause";
    // The clock stands at 100 and moves by 50 + 3 * 150 = 500 to 600, which is four full cycles,
    // so a period begins with all its 100 s.
    TestClock().Advance(pause + 3 * (showing + pause));
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(true, showing)) << "a later period, however many were missed";
    SetPaid(true);
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(false, 0)) << "not for a paying player";

    SetPaid(false);
    LogCapture log;
    // A period without length must hide the icon and log exactly one error, even though the player
    // is again one who never paid.
    Config::Table<Config::GameConfig>::FindBy_Id(1)->Advertising->durationTime = 0;
    EXPECT_EQ(extra.CheckShowAvoidAdsIcon(), Icon(false, 0)) << "a period without length";
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(Offers, TheDailyDealIsForPayingPlayersAndABuyHidesItUntilTheNextPeriodAndMovesItOn) {
    EXPECT_EQ(extra.CheckShowDailyTradingIcon(), Icon(false, 0)) << "not for a player who never paid";
    SetPaid(true);
    EXPECT_EQ(extra.CheckShowDailyTradingIcon(), Icon(true, showing));
    // The product comes from the list {7, 8} by the number of deals bought: none gives 7 and one
    // gives 8. A second purchase would point past the end, so 8 stays.
    EXPECT_EQ(extra.DailyTradingProductId(), 7);
    extra.BuyDailyTrading();
    EXPECT_EQ(extra.CheckShowDailyTradingIcon(), Icon(false, 0)) << "bought in this period";
    EXPECT_EQ(extra.DailyTradingProductId(), 8);
    // One full cycle later the purchase no longer hides the icon, but the move to the second
    // product remains.
    TestClock().Advance(showing + pause);
    EXPECT_EQ(extra.CheckShowDailyTradingIcon(), Icon(true, showing)) << "the next period offers it again";
    extra.BuyDailyTrading();
    EXPECT_EQ(extra.DailyTradingProductId(), 8) << "the last product stays once the list runs out";
}

TEST_F(Offers, TheWindowsBuyTheirProductOnceAndACancelLeavesThemOpen) {
    SceneObject::Create("ads")->AddComponent<ZAdsManager>();
    ReadyTheStore();
    struct Case {
        const char* what;
        PopupType window;
        // Deals bought before the window opens, which picks the product: 0 leads to "gems.small"
        // and 1 to "vip.week". The advert-free offer has its own fixed row.
        int32_t dealsBought;
        const char* product;
    };
    const Case cases[] = {
        {"advert-free offer", PopupType::AvoidAdvertising, 0, "gems.small"},
        {"first daily deal", PopupType::DailyTrading, 0, "gems.small"},
        {"second daily deal", PopupType::DailyTrading, 1, "vip.week"},
    };
    for (const Case& c : cases) {
        // Each window as the game offers it: the advert-free offer to a player who never paid, the deal in its period.
        SetPaid(c.window == PopupType::DailyTrading);
        // A deal bought in an earlier row hides the offer for the rest of its period, so the mark
        // is cleared along with the other traces that the checks below read.
        extra._data->dailyTradingInCd = false;
        extra._data->dailyTradingBuyTimes = c.dealsBought;
        ZStoreSections::Current().ads->_data->interstitialTimestamp = 0;
        store.userData.SetGems(0);
        store.sheets->presented.clear();
        store.Request(c.window, {});
        RunFrames(3);
        ASSERT_EQ(Shown(), c.window) << c.what;

        // The refusal comes first and the same window is then used to buy, so the check on the
        // presented sheets expects the product twice.
        store.sheets->choices = {false};
        Buy();
        EXPECT_EQ(Shown(), c.window) << c.what << ": cancelled";
        EXPECT_EQ(store.userData.GetGems(), 0) << c.what;

        store.sheets->choices = {true};
        Buy();
        EXPECT_THAT(store.sheets->presented, testing::ElementsAre(c.product, c.product)) << c.what;
        EXPECT_NE(Shown(), c.window) << c.what << ": the window made way for the grant";
        CloseAll();
        const bool isOffer = c.window == PopupType::AvoidAdvertising;
        // The gem product grants 100 once; "vip.week" adds no gems.
        EXPECT_EQ(store.userData.GetGems(), c.product == std::string("gems.small") ? 100 : 0) << c.what;
        const int64_t until = ZStoreSections::Current().ads->_data->interstitialTimestamp;
        // The advert-free offer moves the time without adverts to 3000 s from now. The daily deal
        // must leave it at 0, even where it sells the same product.
        EXPECT_EQ(until, isOffer ? ZTimeUtils::StableServerTime() + withoutAdverts : 0) << c.what;
    }
}

// The window counts down its period and goes with it, as the home-screen icon does; a purchase from it that the store
// has not answered yet keeps it open until the answer, so that the offer's own grant is not lost with the window.
TEST_F(Offers, TheWindowsCountDownAndCloseWhenThePeriodEndsUnlessAPurchaseIsOnItsWay) {
    ReadyTheStore();
    struct Case {
        const char* what;
        PopupType window;
        bool paid;
    };
    const Case cases[] = {{"advert-free offer", PopupType::AvoidAdvertising, false},
                          {"daily deal", PopupType::DailyTrading, true}};
    for (const Case& c : cases) {
        SetPaid(c.paid);
        // Reading the icon is not passive: the first check starts the period. The assertion below
        // is therefore also what sets the timeline going.
        const auto period = [&] { return c.paid ? extra.CheckShowDailyTradingIcon() : extra.CheckShowAvoidAdsIcon(); };
        ASSERT_TRUE(period().first) << c.what;
        // Into the next period, a few seconds from its end.
        TestClock().Advance(showing + pause);
        EXPECT_EQ(period(), Icon(true, showing)) << c.what;
        // Moves 97 s into the period, leaving 3. Two seconds later about one is left, and after
        // two more the period is over.
        TestClock().Advance(showing - 3);
        store.Request(c.window, {});
        RunFrames(3);
        ASSERT_EQ(Shown(), c.window) << c.what;
        RunSeconds(2);
        EXPECT_EQ(Shown(), c.window) << c.what << ": a second is left";
        RunSeconds(2);
        EXPECT_NE(Shown(), c.window) << c.what << ": the period is over";
        CloseAll();

        // The next period: bought as it runs out, the sheet still open when it ends.
        TestClock().Advance(pause + showing - 2);
        store.Request(c.window, {});
        RunFrames(3);
        ASSERT_EQ(Shown(), c.window) << c.what;
        // With no scripted answer the sheet stays open, which stands for a store that has not
        // replied yet.
        store.sheets->choices.clear();
        Buy();
        ASSERT_TRUE(store.sheets->open && !store.sheets->open->IsAnswered()) << c.what;
        // Runs well past the end of the period, so the pending purchase alone can be what keeps
        // the window open.
        RunSeconds(4);
        EXPECT_EQ(Shown(), c.window) << c.what << ": the purchase is on its way";
        store.sheets->open->Cancel();
        // Once the refusal arrives nothing holds the window any longer, and this gives its
        // countdown time to close it.
        RunSeconds(1.5);
        EXPECT_NE(Shown(), c.window) << c.what << ": refused, the window goes with its period";
        CloseAll();
        TestClock().Advance(showing + pause);
    }
}

TEST_F(Offers, TheVipWindowReportsItsFirstWeekAsTheOfferShown) {
    LogCapture log;
    store.Request(PopupType::VIP, {});
    RunFrames(3);
    ASSERT_EQ(Shown(), PopupType::VIP);
    std::vector<std::string> exposures;
    // Picks the exposure reports out of the captured log. One report is expected for one opening,
    // and its text must begin its data with the window's position and the first week's item.
    for (const std::string& line : log.lines)
        if (line.starts_with("SorvellBI") && line.find(R"("event":"purchase_exposure")") != std::string::npos)
            exposures.push_back(line);
    ASSERT_EQ(exposures.size(), 1u);
    EXPECT_THAT(exposures[0], testing::HasSubstr(R"("data":{"itemPos":"Vip","itemId":"10001",)"));
}

// The shipped holiday sale window over the shipped store rows of its two bundles and a readied test store.
class HolidaySale : public Offers {
public:
    HolidaySale() {
        // An ASSERT cannot be used here, since it returns from the function and a constructor does
        // not allow that.
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ChrishtmasSale::ChrishtmasSaleBinder::BindAll();
        Service<Packages>().AddPackage("ChrishtmasSale");
        // The shipped tables are loaded before the store is readied at the end, so the store
        // starts from the shipped rows.
        ZTableManager::Instance().ReloadTables("tables", 0);
        Service<TemplateLibrary>().Add(
            PopupManagerMediator::TemplatePath(PopupType::ChristmasSale),
            Json{{"name", "popup_ChristmasSale"},
                 {"components",
                  {{"ZUIPanel", {{"packageName", "ChrishtmasSale"}, {"componentName", "ChrishtmasMain"}}},
                   {"ChristmasSaleView", {{"windowOpenSound", ""}}}}}});
        ReadyTheStore();
    }

    // Gives an empty handle when no window is on screen, which the caller has to test before use.
    Handle<ChristmasSaleView> Open() {
        store.Request(PopupType::ChristmasSale, {});
        RunFrames(3);
        const Handle<PopupView> current = store.Popups().GetCurrentPopup();
        return current ? current.As<ChristmasSaleView>() : Handle<ChristmasSaleView>();
    }
};

TEST_F(HolidaySale, ShowsEachBundlesRewardsAndStorePriceAndSellsEachOnce) {
    const Handle<ChristmasSaleView> view = Open();
    ASSERT_TRUE(view && view->node);
    ChrishtmasSale::UI_ButtonCommodity& left = *view->node->m_commodity;
    ChrishtmasSale::UI_ButtonCommodity& right = *view->node->m_commodity2;
    ASSERT_TRUE(left.IsVisible() && right.IsVisible());
    const std::string price = ZIAP::Instance().GetLocalizedPriceById(ChristmasSaleView::leftProductId);
    // The large place shows the first reward and the smaller places show those after it: the left
    // bundle has three rewards and the right one four.
    EXPECT_EQ(left.m_Num->Text(), "x150");
    EXPECT_EQ(left.m_leftprop->m_propnum2->Text(), "x600");
    EXPECT_EQ(left.m_leftprop2->m_propnum2->Text(), "x2");
    EXPECT_EQ(left.m_price->Text(), price);
    EXPECT_EQ(left.m_priceshadow->Text(), price);
    EXPECT_EQ(right.m_Num->Text(), "x650");
    EXPECT_EQ(right.m_rightprop->m_propnum3->Text(), "x2500");
    EXPECT_EQ(right.m_rightprop2->m_propnum3->Text(), "x5");
    EXPECT_EQ(right.m_rightprop3->m_propnum3->Text(), "x5");
    EXPECT_EQ(right.m_price->Text(), ZIAP::Instance().GetLocalizedPriceById(ChristmasSaleView::rightProductId));

    // A bundle with fewer goods than places hides the places left over.
    const auto row = Config::Table<Config::IapStoreConfig>::FindBy_Id(ChristmasSaleView::leftProductId);
    ASSERT_TRUE(row && row->Reward.size() == 3);
    const Ref<Common::Item> last = row->Reward.back();
    // The row is shared with the window, so taking out its last reward changes what Fill reads.
    // Two of three rewards remain, enough for the large place and the first small one. The reward
    // is put back before the later purchases.
    row->Reward.pop_back();
    view->Fill();
    EXPECT_TRUE(left.m_leftprop->IsVisible());
    EXPECT_FALSE(left.m_leftprop2->IsVisible()) << "a place without goods is shown";
    row->Reward.push_back(last);
    view->Fill();

    // The sale's own picture of an item, where the item has one.
    const auto firstItem = Config::Table<Config::ItemConfig>::FindBy_Id(row->Reward.front()->ItemId);
    ASSERT_TRUE(firstItem);
    const std::string usual = left.m_BG->Url();
    // Fill prefers this picture when it is set. Clearing it must bring back the usual one, which
    // was noted beforehand.
    firstItem->ChristmasIcon = "ui/theme/gift";
    view->Fill();
    EXPECT_EQ(left.m_BG->Url(), "ui/theme/gift");
    firstItem->ChristmasIcon.clear();
    view->Fill();
    EXPECT_EQ(left.m_BG->Url(), usual);

    struct Case {
        const char* what;
        int32_t product;
        // The record adds up over the rows, so their order matters: the right bundle makes it 107
        // * 256 = 27392, and the left one then adds 106 for 27498.
        int32_t record;
    };
    const Case cases[] = {{"the right bundle", ChristmasSaleView::rightProductId, 107 * 256},
                          {"the left bundle", ChristmasSaleView::leftProductId, 107 * 256 + 106}};
    for (const Case& c : cases) {
        const int64_t gems = store.userData.GetGems();
        store.sheets->choices = {true};
        view->buyClicked.Dispatch(c.product);
        RunFrames(4);
        EXPECT_EQ(store.userData.ChristmasBuyBum(), c.record) << c.what;
        EXPECT_GT(store.userData.GetGems(), gems) << c.what << ": its goods are granted";
        // The presented sheets are not cleared between rows, so the count is 1 after the right
        // bundle and 2 after the left.
        EXPECT_EQ(store.sheets->presented.size(), c.product == ChristmasSaleView::rightProductId ? 1u : 2u);
        // The award window comes over the sale, and the sale comes back once it has gone.
        ASSERT_EQ(Shown(), PopupType::Award) << c.what;
        store.Popups().GetCurrentPopup()->Close();
        RunFrames(3);
        ASSERT_EQ(Shown(), PopupType::ChristmasSale) << c.what;
        // A bought bundle leaves the window and cannot be bought again.
        view->buyClicked.Dispatch(c.product);
        RunFrames(4);
        EXPECT_EQ(store.sheets->presented.size(), c.product == ChristmasSaleView::rightProductId ? 1u : 2u);
    }
    EXPECT_FALSE(left.IsVisible() || right.IsVisible());
}

} // namespace
