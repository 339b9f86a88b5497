/*
 * Drives the roulette popup in a scripted store and checks which multiple ends the gift step, how
 * often it is sent, and whether leaving counts an interstitial. The fixture fills a table of two
 * sectors, opens the popup by request and collects what the closing event carries. The viewer's
 * answers are set before the click, and frames are run after it so that the result can arrive.
 */
#include "live/RouletteSelectView.h"
#include "events/Tile.h"
#include "schema/tables/Gifts.h"
#include "store/ZAdsManager.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class RouletteSelect : public testing::Test {
public:
    RouletteSelect() {
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        // Level 10 with no login grace left: an interstitial may show.
        store.userData.SetLevel(10);
        store.userData.LastUserLoginTime(0);
        auto table = MakeRef<Config::RouletteSelectConfig>();
        // The Id is taken from the size before the push, so the rows get Id 1 with weight 0 and
        // multiple 2, and Id 2 with weight 1000 and multiple 4. The spin test relies on the second
        // winning.
        for (const auto& [weight, multiple] : {std::pair{0, 2}, std::pair{1000, 4}}) {
            auto row = MakeRef<Config::RouletteSelectConfig::Row>();
            row->Id = static_cast<int32_t>(table->rows.size()) + 1;
            row->Weight = weight;
            row->Mutiple = multiple;
            table->rows.push_back(row);
        }
        Config::Table<Config::RouletteSelectConfig>(table).Init(false);
        // A null event is recorded as 1, so an end without a payload reads the same as one that
        // carries a multiple of 1.
        store.events->Listen<GameEvents::Tile::AfterBonusGIft>(
            {Unowned,
             [this](GameEvents::Tile::AfterBonusGIft* done) { multiples.push_back(done ? done->mutiple : 1); }});
    }

    Handle<PopupView> Open() {
        store.Request(PopupType::RouletteSelect, {});
        RunFrames(3);
        return store.Popups().Cached(PopupType::RouletteSelect);
    }
    void Spin(std::deque<bool> advertChoices) {
        store.viewer->choices = std::move(advertChoices);
        Open().As<RouletteSelectView>()->spinClicked.Dispatch();
        RunFrames(3);
    }

    StoreWorld store;
    std::vector<int> multiples;
};

TEST_F(RouletteSelect, TheHighestWeightPlusRollWinsAndATieGoesToTheEarlierSector) {
    // The sums are 30, 35 and 20, so index 1 wins. The next two tie at 15 and give index 0, and
    // empty lists give -1.
    EXPECT_EQ(RouletteSelectMediator::PickSector({30, 25, 20}, {0, 10, 0}), 1);
    EXPECT_EQ(RouletteSelectMediator::PickSector({10, 10}, {5, 5}), 0);
    EXPECT_EQ(RouletteSelectMediator::PickSector({}, {}), -1);
}

TEST_F(RouletteSelect, ASpinForAnAdvertEndsTheGiftStepWithTheDrawnMultipleOnce) {
    Spin({true});
    const Handle<PopupView> window = store.Popups().Cached(PopupType::RouletteSelect);
    ASSERT_TRUE(window);
    EXPECT_TRUE(multiples.empty()) << "the step waits for the player to collect";
    window.As<RouletteSelectView>()->leaveClicked.Dispatch();
    RunFrames(3);
    // The leave click may already have closed the window, hence the check of the handle.
    if (window)
        window->Close();
    RunFrames(3);
    EXPECT_THAT(multiples, ElementsAre(4));
}

TEST_F(RouletteSelect, EveryOtherWayOutEndsTheGiftStepWithOneOnce) {
    struct Case {
        const char* what;
        std::function<void(RouletteSelect&)> leave;
        int interstitials;
    };
    const Case cases[] = {
        {"no thanks", [](RouletteSelect& test) { test.Open().As<RouletteSelectView>()->leaveClicked.Dispatch(); }, 1},
        {"back key", [](RouletteSelect& test) { test.Open()->PressedBack(); }, 1},
        {"advert left", [](RouletteSelect& test) { test.Spin({false}); }, 0},
        {"advert left open",
         [](RouletteSelect& test) {
             // The empty list leaves the advert without an answer, so the case takes it off the
             // viewer by hand.
             test.Spin({});
             test.store.viewer->showing = nullptr;
         },
         0},
    };
    for (const Case& c : cases) {
        multiples.clear();
        ZStoreSections::Current().ads->_data->lastInterstitialTime = 0;
        // The day's count runs on from case to case, so only the difference is compared.
        const int shownBefore = ZStoreSections::Current().ads->_data->currentDayInterstitialNumber;
        // These answers stand ready for the cases that just leave; Spin replaces them with its own
        // list.
        store.viewer->choices = {true, true};
        c.leave(*this);
        RunFrames(4);
        EXPECT_THAT(multiples, ElementsAre(1)) << c.what;
        EXPECT_EQ(ZStoreSections::Current().ads->_data->currentDayInterstitialNumber - shownBefore, c.interstitials)
            << c.what;
        store.viewer->choices.clear();
        if (const Handle<PopupView> window = store.Popups().Cached(PopupType::RouletteSelect))
            window->Close();
        RunFrames(3);
        EXPECT_THAT(multiples, ElementsAre(1)) << c.what << ": a second close sends nothing more";
    }
}

} // namespace
