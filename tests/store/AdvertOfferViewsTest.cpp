/*
 * Drives the advert windows for energy and for free boosters through their click signals and
 * checks what the player is given. The fixture puts an adverts manager into a test store and
 * records the level-start and booster-effect events. A test scripts the advert viewer's answer,
 * opens a window, clicks, lets frames pass and then compares player data with the recorded events.
 * The answer must be scripted before the click.
 */
#include "store/AdvertOfferViews.h"
#include "events/Tile.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "schema/tables/Game.h"
#include "store/ZAdsManager.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class AdvertOffers : public testing::Test {
public:
    AdvertOffers() {
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        // Level 20 is past the booster's opening level of 15, and it is also the level the energy
        // test expects to be started.
        store.userData.SetLevel(20);
        // Opens at level 15; 1800 s after a taken offer, 600 s after a refused one; 2 boosters; 20 gems; 10 s.
        ZStrategyConfig::AdsStrategyConfig()->FreeBoosterInfo = {15, 1800, 600, 2, 20, 10};
        store.events->Listen<GameEvents::Tile::TilePrepare>(
            {Unowned, [this](GameEvents::Tile::TilePrepare* play) { plays.push_back(play->levelId); }});
        store.events->Listen<GameEvents::OnEventShowAddPropFreeEff>(
            {Unowned, [this](GameEvents::OnEventShowAddPropFreeEff* shown) { effects.push_back(shown->count); }});
    }

    template <class View>
    Handle<View> Open(PopupType type) {
        store.Request(type, {});
        RunFrames(3);
        return store.Popups().Cached(type).template As<View>();
    }

    // The references below are bound to parts of the store, so it must be declared before them.
    StoreWorld store;
    ZEnergyData& energy = *store.userData.ZEnergyData;
    ZM3UserData& m3 = *store.userData.m3UserData;
    std::vector<int> plays;
    std::vector<int> effects;
};

TEST_F(AdvertOffers, AWatchedEnergyAdvertGivesALevelsEnergyAndPlaysItOnce) {
    // Spends all the energy there is, so that the value after the advert is exactly the grant.
    energy.DecreaseEnergy(energy.curValue());
    const Handle<ADEnegyView> left = Open<ADEnegyView>(PopupType::ADEnegy);
    ASSERT_TRUE(left);
    store.viewer->choices = {false};
    left->watchClicked.Dispatch();
    RunFrames(3);
    EXPECT_EQ(energy.curValue(), 0);
    EXPECT_TRUE(plays.empty());
    ASSERT_TRUE(left) << "a left advert keeps the window";

    store.viewer->choices = {true};
    // The same window is clicked again, which shows that a left advert does not use up the offer.
    left->watchClicked.Dispatch();
    RunFrames(3);
    EXPECT_FALSE(store.Popups().GetCurrentPopup());
    EXPECT_EQ(energy.curValue(), Config::Table<Config::GameConfig>::FindBy_Id(1)->EnterLife);
    EXPECT_THAT(plays, ElementsAre(20));
}

TEST_F(AdvertOffers, TheFreeBoosterIsTakenForAnAdvertOrGemsAndRefusedByClosingOrWaiting) {
    struct Case {
        const char* what;
        std::function<void(FreeBoosterView&)> act;
        int boosters;
        bool shortCoolDown;
    };
    const Case cases[] = {
        {"advert", [](FreeBoosterView& view) { view.watchClicked.Dispatch(); }, 2, true},
        {"gems", [](FreeBoosterView& view) { view.buyClicked.Dispatch(); }, 2, true},
        {"closed", [](FreeBoosterView& view) { view.closeClicked.Dispatch(); }, 0, false},
        {"ran out", [](FreeBoosterView&) { RunSeconds(11); }, 0, false},
    };
    for (const Case& c : cases) {
        // Clears what the preceding case left behind, so each row starts without boosters. The
        // "ran out" row then waits 11 s, one more than the 10 s the window is given.
        m3.ClearFreeBooster();
        effects.clear();
        store.userData.SetGems(100);
        store.viewer->choices = {true};
        const int64_t gems = store.userData.GetGems();
        const Handle<FreeBoosterView> view = Open<FreeBoosterView>(PopupType::FreeBooster);
        ASSERT_TRUE(view) << c.what;
        c.act(*view);
        RunFrames(4);
        EXPECT_FALSE(store.Popups().GetCurrentPopup()) << c.what;
        EXPECT_EQ(m3.FreeBoosterCount(), c.boosters) << c.what;
        EXPECT_EQ(m3.Data().freeBoosterNormalCd, c.shortCoolDown) << c.what;
        EXPECT_EQ(effects, c.boosters ? std::vector{c.boosters} : std::vector<int>{}) << c.what;
        // The "gems" row alone pays, going from 100 to 80.
        EXPECT_EQ(store.userData.GetGems(), gems - (std::string(c.what) == "gems" ? 20 : 0)) << c.what;
    }
}

} // namespace
