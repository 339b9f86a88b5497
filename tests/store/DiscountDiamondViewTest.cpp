/*
 * Checks the discounted gem sale that comes up when a player cannot pay in gems: when it appears,
 * how it ends and what its window shows. The fixture sets the sale's terms in the game settings,
 * loads the sale's data from them and readies the purchase logic. Each test then provokes the sale
 * through a gem cost that is too high and looks at the popup on screen. Store sheets and adverts
 * get their answers from scripted choices, set before the click that needs them.
 */
#include "store/DiscountDiamondView.h"
#include "events/PlayerData.h"
#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Packages.h"
#include "schema/tables/Game.h"
#include "store/ZAdsManager.h"
#include "store/ZPurchaseLogic.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Common.h"
#include "uibindings/Main.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

class GemSale : public testing::Test {
public:
    GemSale() {
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        SceneObject::Create("purchases")->AddComponent<ZPurchaseLogic>();
        store.userData.SetLevel(20);
        const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
        // The settings are written before InitData, and the purchase component exists before the
        // event that readies the store. The tests count on these values: a cool-down of 24 hours,
        // half an hour on show and 15 gems for the advert.
        settings->DiscountCD = 24;
        settings->DiscountDurTime = 0.5f;
        settings->DiscountDiamondAdGems = 15;
        offer.InitData();
        store.events->Send(GameEvents::IAP_Init::Create("00000"));
        RunFrames(2);
    }

    // Spends more gems than the player has, as a purchase that may prompt does.
    void RunShort() {
        // The callback ignores its result, because the tests judge a refusal by the window that
        // comes up.
        store.events->Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, 1000, {Unowned, [](bool) {}},
                                                                    "refillEnergy", true));
        RunFrames(3);
    }
    // Gives None both when no popup is open and when the open one carries no data.
    PopupType Shown() {
        const Handle<PopupView> current = store.Popups().GetCurrentPopup();
        return current && current->PopupData ? current->PopupData->popupType : PopupType::None;
    }

    StoreWorld store;
    // Bound after the store is built, as member order sets it; moving it above the store would
    // read the current sections too early.
    ZDiscountDiamondData& offer = *ZStoreSections::Current().discountDiamond;
};

TEST_F(GemSale, ShortOfGemsTheSaleShowsOncePerCoolDownThenTheShop) {
    RunShort();
    ASSERT_EQ(Shown(), PopupType::Discount_Diamond);
    EXPECT_GT(offer._data->lastPopTime, 0);
    store.Popups().GetCurrentPopup()->Close();
    RunFrames(3);

    RunShort();
    EXPECT_EQ(Shown(), PopupType::Shop) << "the sale waits out its cool-down";
    store.Popups().GetCurrentPopup()->Close();
    RunFrames(3);

    // Moves the last showing back by 24 * 3600 = 86400 s, the whole cool-down, instead of
    // advancing the clock.
    offer._data->lastPopTime -= 24 * 3600;
    RunShort();
    EXPECT_EQ(Shown(), PopupType::Discount_Diamond);
}

// Each row names the window expected afterwards and the gems held then, starting from none. A
// cancelled purchase or a left advert keeps the sale open, while closing it or letting it run out
// leaves no window. The last row runs 1801 s, one past the half hour of 1800 s.
TEST_F(GemSale, TheSaleIsBoughtOrTradedForAnAdvertOrLeftOrRunsOut) {
    struct Case {
        const char* what;
        std::function<void(GemSale&, DiscountDiamondView&)> act;
        PopupType after;
        int64_t gems;
    };
    const Case cases[] = {
        {"bought",
         [](GemSale& test, DiscountDiamondView& view) {
             test.store.sheets->choices = {true};
             view.buyClicked.Dispatch();
         },
         PopupType::Award, 100},
        {"purchase cancelled",
         [](GemSale& test, DiscountDiamondView& view) {
             test.store.sheets->choices = {false};
             view.buyClicked.Dispatch();
         },
         PopupType::Discount_Diamond, 0},
        {"advert watched",
         [](GemSale& test, DiscountDiamondView& view) {
             test.store.viewer->choices = {true};
             view.watchClicked.Dispatch();
         },
         PopupType::Award, 15},
        {"advert left",
         [](GemSale& test, DiscountDiamondView& view) {
             test.store.viewer->choices = {false};
             view.watchClicked.Dispatch();
         },
         PopupType::Discount_Diamond, 0},
        {"closed", [](GemSale&, DiscountDiamondView& view) { view.closeClicked.Dispatch(); }, PopupType::None, 0},
        {"ran out", [](GemSale&, DiscountDiamondView&) { RunSeconds(1801); }, PopupType::None, 0},
    };
    for (const Case& c : cases) {
        // Without this reset the cool-down from the row before would bring up the shop instead of
        // the sale.
        offer.ResetData();
        store.userData.SetGems(0);
        RunShort();
        const Handle<DiscountDiamondView> view =
            store.Popups().Cached(PopupType::Discount_Diamond).As<DiscountDiamondView>();
        ASSERT_TRUE(view && Shown() == PopupType::Discount_Diamond) << c.what;
        c.act(*this, *view);
        RunFrames(4);
        EXPECT_EQ(Shown(), c.after) << c.what;
        EXPECT_EQ(store.userData.GetGems(), c.gems) << c.what;
        // Closing one window can reveal another, so this goes on until none is left. The gems are
        // then compared again, which would catch a second grant made while the award closes.
        while (const Handle<PopupView> open = store.Popups().GetCurrentPopup()) {
            open->Close();
            RunFrames(3);
        }
        EXPECT_EQ(store.userData.GetGems(), c.gems) << c.what << ": granted once";
    }
}

// The window names the sale and its advert, shows the advert's gems in its gem panel, and tags the purchase with
// the gems it gives beyond the advert's.
TEST_F(GemSale, TheSaleShowsTheAdvertsGemsAndWhatBuyingAddsToThem) {
    // Content, binders, packages and the template are all in place before RunShort requests the
    // window, since the checks below need its real node.
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Common::CommonBinder::BindAll();
    Main::MainBinder::BindAll();
    Service<Packages>().AddPackage("Common");
    Service<Packages>().AddPackage("Main");
    // The window with its designed picture.
    Service<TemplateLibrary>().Add(PopupManagerMediator::TemplatePath(PopupType::Discount_Diamond),
                                   Json{{"name", "popup_Discount_Diamond"},
                                        {"components",
                                         {{"ZUIPanel", {{"packageName", "Main"}, {"componentName", "DiscountDiamond"}}},
                                          {"DiscountDiamondView", {{"windowOpenSound", ""}}}}}});
    store.userData.SetGems(0);
    RunShort();
    const Handle<DiscountDiamondView> view =
        store.Popups().Cached(PopupType::Discount_Diamond).As<DiscountDiamondView>();
    ASSERT_TRUE(view && view->node);
    const Main::UI_DiscountDiamond& node = *view->node;
    EXPECT_EQ(node.m_ctrltitle->Text(), LocalizationUtil::Translate("TID_DISCOUNTDIAMOND_TITLE"));
    EXPECT_EQ(node.m_adBtn->Title(), LocalizationUtil::Translate("TID_DAILYGIFT_PLAYADTIPS"));
    // The 15 is the advert's grant from the fixture's settings.
    EXPECT_EQ(node.m_compDiamond->m_projection->Text(), "15");
    EXPECT_EQ(node.m_compDiamond->m_diamondNum->Text(), "15");
    EXPECT_EQ(node.m_buy->m_addDiamond->m_add->Text(), LocalizationUtil::Translate("TID_DISCOUNTDIAMOND_TXT"));
    // Buying gives 100 gems, as the "bought" row above shows, so the tag reads 100 - 15 = 85.
    EXPECT_EQ(node.m_buy->m_addDiamond->m_AddDiamondNum->Text(), "85");
    EXPECT_TRUE(node.m_buy->m_addDiamond->IsVisible());
}

} // namespace
