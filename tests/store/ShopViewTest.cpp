#include "store/ShopView.h"

#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Packages.h"
#include "schema/records/Common.h"
#include "store/ADBreakView.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/PopupQueueContext.h"
#include "support/StoreWorld.h"
#include "support/TileTables.h"
#include "tables/ZStrategyConfig.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Shop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShopContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    void MapWindows() override { BindMediator<ShopView, ShopMediator>(); }
};

// The shop window drawn from its package, bound to its mediator, in a popup queue of its own.
Context& StartShops() {
    EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Shop::ShopBinder::BindAll();
    Service<Packages>().AddPackage("Shop");
    ProvideAdvertManager(true);
    Service<TemplateLibrary>().Add(PopupManagerMediator::TemplatePath(PopupType::Shop),
                                   Json{{"name", "popup_Shop"},
                                        {"components",
                                         {{"ZUIPanel", {{"packageName", "Shop"}, {"componentName", "ShopMain2"}}},
                                          {"ShopView", {{"windowOpenSound", ""}}}}}});
    Context& shops = StartPopupQueue<ShopContext>();
    RunFrames(1);
    return shops;
}

Handle<ShopView> OpenShop(Context& shops) {
    shops.Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
        PopupType::Shop, std::any(), PopupPriorityType::Critical, PopupAction::Head, false, GameState::All));
    RunSeconds(1);
    return shops.Injection().Get<PopupManagerModel>()->GetCurrentPopup().As<ShopView>();
}

// Each row of the shop shows its product's own picture; a product without one keeps the card's gem, and the cards
// past the products stay hidden.
TEST(Shop, EachRowShowsItsProductsPicture) {
    StoreWorld store;
    Context& shops = StartShops();
    const std::vector<std::string> pictures = {"ui/shop/gems_small", "ui/shop/gems_vault", ""};
    ServeRows<Config::IapStoreConfig>(static_cast<int>(pictures.size()), [&](Config::IapStoreConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Type = "gem";
        row.Order = i + 1;
        row.IconRes = pictures[i];
        row.Reward = {MakeRef<Common::Item>()};
    });
    const Handle<ShopView> shop = OpenShop(shops);
    ASSERT_TRUE(shop && shop->node);
    const std::string designed = shop->node->m_item6->m_icon->Url();
    const Shop::UI_smalloptionMain2* items[] = {shop->node->m_item1.Get(), shop->node->m_item2.Get(),
                                                shop->node->m_item3.Get(), shop->node->m_item4.Get()};
    EXPECT_EQ(items[0]->m_icon->Url(), "ui/shop/gems_small");
    EXPECT_EQ(items[1]->m_icon->Url(), "ui/shop/gems_vault");
    EXPECT_EQ(items[2]->m_icon->Url(), designed);
    EXPECT_TRUE(items[2]->IsVisible());
    EXPECT_FALSE(items[3]->IsVisible());
}

// Leaving the shop without a purchase asks for an interstitial where the strategy switches it on, while the day's
// interstitials are below its count; a purchase closes the shop without one.
TEST(Shop, LeavingWithoutAPurchaseAsksForAnInterstitialWhereTheStrategySaysSo) {
    StoreWorld store;
    Context& shops = StartShops();
    store.userData.SetLevel(10);
    store.userData.LastUserLoginTime(0);
    Config::AdsItemConfig::Row& strategy = *ZStrategyConfig::AdsStrategyConfig();
    strategy.StartLevel = 0;
    strategy.InterstitialAdsMax = 10;
    strategy.InterstitialCdControl = 2;
    strategy.FirstLoginNoInterstitalAd = 0;
    Data::AdsData& counts = *ZStoreSections::Current().ads->_data;

    const struct {
        const char* name;
        int32_t switchedOn;
        int32_t todays;
        bool bought;
        bool asked;
    } cases[] = {
        {"left, switched on", 1, 0, false, true},
        {"left, switched off", 0, 0, false, false},
        {"left after enough today", 1, 2, false, false},
        {"bought", 1, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        strategy.IsOpenSpecialInterstital = c.switchedOn;
        counts.currentDayInterstitialNumber = c.todays;
        counts.lastInterstitialTime = 0;
        const Handle<ShopView> shop = OpenShop(shops);
        ASSERT_TRUE(shop);
        if (c.bought)
            store.events->Send(GameEvents::IAP_PurchaseVerified::Create());
        else
            shop->closeClicked.Dispatch();
        // Past the notice that announces an advert the player did not ask for.
        RunSeconds(ADBreakNotice::noticeSeconds + 2);
        EXPECT_FALSE(shop);
        EXPECT_EQ(counts.currentDayInterstitialNumber, c.todays + (c.asked ? 1 : 0));
    }
}

} // namespace
