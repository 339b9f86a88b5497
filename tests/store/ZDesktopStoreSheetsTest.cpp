#include "store/ZDesktopStoreSheets.h"

#include "core/ZEventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/WidgetPanel.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "uibindings/Common.h"
#include "uibindings/Match3.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

bool Within(const Widget& widget, const Widget& ancestor) {
    for (const Widget* at = &widget; at; at = at->Parent().Get())
        if (at == &ancestor)
            return true;
    return false;
}

// The advert stand-in over the tile mode's fail window, whose close button lies where a centred window's does.
class AdvertStandIn : public testing::Test {
protected:
    AdvertStandIn() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Common::CommonBinder::BindAll();
        Match3::Match3Binder::BindAll();
        Service<Packages>().AddPackage("Common");
        Service<Packages>().AddPackage("Match3");
        adverts.SetPresenter(std::make_shared<ZDesktopStoreSheets>());
    }

    Common::UI_AdvertStandIn* Shown() {
        Container& popups = CurrentStage().PopupLayer();
        return popups.ChildCount() > 0 ? popups.ChildAt(popups.ChildCount() - 1).As<Common::UI_AdvertStandIn>().Get()
                                       : nullptr;
    }

    PlaceholderAdverts adverts;
    std::optional<AdvertOutcome> outcome;
};

// The screens of every shape, and a 1920x1080 screen that the home lays out in its own pixels, wider than the design.
const std::pair<Vec2, Vec2> screensAndDesigns[] = {
    {{1024, 768}, {1280, 720}}, {{1280, 720}, {1280, 720}}, {{1680, 720}, {1280, 720}}, {{1920, 1080}, {1920, 1080}}};

TEST_F(AdvertStandIn, CoversTheScreenOfEveryShapeWithItsCloseButtonClearOfTheWindowBeneath) {
    for (const auto& [screen, design] : screensAndDesigns) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        Stage& stage = CurrentStage();
        stage.SetDesignSize(design);
        stage.SetScreenSize(screen);
        std::unique_ptr<Match3::UI_Match3Failed> made = Match3::UI_Match3Failed::CreateInstance();
        ASSERT_TRUE(made);
        WidgetPanel::PlaceOnStage(*made, stage.Root().Size(), stage.DesignSize());
        auto& failed = static_cast<Match3::UI_Match3Failed&>(stage.Root().AddChild(std::move(made)));

        outcome.reset();
        adverts.Show(AdvertKind::Rewarded, "TileFailed", {Unowned, [this](AdvertOutcome given) { outcome = given; }});
        Common::UI_AdvertStandIn* advert = Shown();
        ASSERT_TRUE(advert);
        const Rect whole{0, 0, screen.x, screen.y};
        EXPECT_EQ(advert->StageBounds(), whole);
        EXPECT_EQ(advert->m_shade->StageBounds(), whole);
        const Rect close = advert->m_Close->StageBounds();
        EXPECT_EQ(close.Intersection(whole), close) << "on the screen";
        EXPECT_TRUE(close.Intersection(failed.StageBounds()).IsEmpty()) << "clear of the window beneath";
        // A tap on the fail window's own close button meets the advert's shade.
        const Widget* hit = stage.HitTest(failed.m_close->StageBounds().Center());
        ASSERT_TRUE(hit);
        EXPECT_TRUE(Within(*hit, *advert));

        advert->m_Close->Click({});
        EXPECT_EQ(outcome, AdvertOutcome::Closed);
        EXPECT_FALSE(Shown());
        failed.Dispose();
    }
}

TEST_F(AdvertStandIn, WatchingToTheEndAnswersOnceAndTakesTheScreenAway) {
    int answers = 0;
    adverts.Show(AdvertKind::Interstitial, "LevelFailInterstitial", {Unowned, [&](AdvertOutcome given) {
                                                                         outcome = given;
                                                                         ++answers;
                                                                     }});
    Common::UI_AdvertStandIn* advert = Shown();
    ASSERT_TRUE(advert);
    EXPECT_FALSE(adverts.IsReady(AdvertKind::Rewarded)) << "one advert at a time";
    // A tap in the frame it comes in, such as a double tap's second on the window beneath, answers nothing.
    EXPECT_FALSE(advert->m_watch->IsTouchable());
    EXPECT_FALSE(advert->m_Close->IsTouchable());
    CurrentStage().Advance(0.5f);
    ASSERT_TRUE(advert->m_watch->IsTouchable());
    EXPECT_TRUE(advert->m_Close->IsTouchable());
    advert->m_watch->Click({});
    EXPECT_EQ(outcome, AdvertOutcome::Watched);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(adverts.IsReady(AdvertKind::Rewarded));
}

// The test store's sheet: the common two-button window over a shade that covers the screen of every shape, so that
// the window that sells stands back behind it. It names the product as the shop does, else by its identifier; its
// buy button answers the purchase, and a tap on the shade beside the window cancels it.
TEST_F(AdvertStandIn, TheTestStoresSheetStandsOverAShadeAndNamesTheProductAsTheShopDoes) {
    Service<Packages>().AddPackage("Common");
    auto table = MakeRef<Config::IapStoreConfig>();
    auto row = MakeRef<Config::IapStoreConfig::Row>();
    row->Id = 4;
    row->Title = "TID_SHOP_GEMS_PILE";
    row->ProductIdentifierAndroid = "dovecroft.gems.pile";
    table->rows.push_back(row);
    Config::Table<Config::IapStoreConfig>(table).Init(false);
    TestStore store;
    store.SetPresenter(std::make_shared<ZDesktopStoreSheets>());
    struct Case {
        const char* product;
        const char* title;
        bool buy;
    };
    const Case cases[] = {{"dovecroft.gems.pile", "TID_SHOP_GEMS_PILE", true},
                          {"not.in.the.shop", "not.in.the.shop", false},
                          {"dovecroft.gems.pile", "TID_SHOP_GEMS_PILE", false},
                          {"dovecroft.gems.pile", "TID_SHOP_GEMS_PILE", false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& given = cases[i];
        const auto& [screen, design] = screensAndDesigns[i];
        SCOPED_TRACE(testing::Message() << given.product << " " << screen.x << "x" << screen.y);
        Stage& stage = CurrentStage();
        stage.SetDesignSize(design);
        stage.SetScreenSize(screen);
        Container& popups = stage.PopupLayer();
        const int before = popups.ChildCount();
        std::optional<PurchaseOutcome> bought;
        store.Purchase(given.product, {Unowned, [&bought](PurchaseResult result) { bought = result.outcome; }});
        ASSERT_EQ(popups.ChildCount(), before + 1);
        const Handle<Common::UI_StoreSheet> sheet = popups.ChildAt(popups.ChildCount() - 1).As<Common::UI_StoreSheet>();
        ASSERT_TRUE(sheet);
        const Rect whole{0, 0, screen.x, screen.y};
        EXPECT_EQ(sheet->StageBounds(), whole);
        EXPECT_EQ(sheet->m_shade->StageBounds(), whole);
        EXPECT_EQ(sheet->m_window->StageBounds().Center(), whole.Center());
        // Without a language loaded a text reads as its key.
        EXPECT_EQ(sheet->m_window->m_title->Text(), given.title);
        const Widget* beside = stage.HitTest({8, 8});
        ASSERT_TRUE(beside);
        EXPECT_TRUE(Within(*beside, *sheet)) << "a tap beside the window meets the shade";
        if (given.buy)
            sheet->m_window->m_buttonTwo1->Click({});
        else
            sheet->m_shade->Click({});
        EXPECT_EQ(bought, given.buy ? PurchaseOutcome::Purchased : PurchaseOutcome::Cancelled);
        EXPECT_EQ(popups.ChildCount(), before);
    }
}

} // namespace
