/*
 * Opens the tile game's popup windows through a real popup queue, presses their buttons and checks
 * what gets paid, charged, reported and requested next. The fixture fills the config tables,
 * starts the event bus and the queue, then listens on both and stores what it hears in plain
 * vectors and counters. A test follows one path: open a window, dispatch its button signals, let
 * time run, then compare the recorders with what it expects. Many presses are dispatched twice, or
 * followed by a rival button, because a window has to act on the first one alone. The recorders
 * keep growing for the whole test, so looping tests clear the ones they compare between cases. The
 * gift tests share one set of reward pools, built so that a random draw has a known result.
 */
#include "store/ADBreakView.h"
#include "store/AwardView.h"
#include "support/PopupQueueContext.h"
#include "tile/windows/TileBuyPropsView.h"
#include "tile/windows/TileFailedView.h"
#include "tile/windows/TileGiftViews.h"

#include "core/time/ZTimeUtils.h"
#include "tile/windows/TileWinView.h"

#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentLibrary.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Store.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Daily.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "store/ZAdsManager.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "tables/ZStrategyConfig.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "tile/ZTileLogic.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Common.h"
#include "uibindings/Match3.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace GameEvents::Tile;
using testing::ElementsAre;

// The prices go into the config row and are expected back in `costs`, so a test fails if a window
// charges anything but the configured amount.
constexpr int revivePrice = 10;
constexpr int refillPrice = 30;
// Serves as the cap for rewarded adverts and for interstitials alike; the cap test starts one of
// its cases at exactly this count.
constexpr int advertsPerDay = 3;

class TileWindowsContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    // A window that a test opens, or that another window leads to, needs its view paired with a
    // mediator here. The award window and the advert notice are in the list for the second reason:
    // the balloon gift and the replay window bring them up.
    void MapWindows() override {
        BindMediator<TileWinView, TileWinMediator>();
        BindMediator<TileRewardView, TileRewardMediator>();
        BindMediator<TileGetRewardView, TileGetRewardMediator>();
        BindMediator<TileFailedView, TileFailedMediator>();
        BindMediator<TileReplayView, TileReplayMediator>();
        BindMediator<TileEndGameView, TileEndGameMediator>();
        BindMediator<TileEndGameWithMysteryGiftView, TileEndGameWithMysteryGiftMediator>();
        BindMediator<TileBuyPropsView, TileBuyPropsMediator>();
        BindMediator<TileCardGiftView, TileCardGiftMediator>();
        BindMediator<TileBonusGiftView, TileBonusGiftMediator>();
        BindMediator<TileMysteryGiftView, TileMysteryGiftMediator>();
        BindMediator<TileBalloonAwardView, TileBalloonAwardMediator>();
        BindMediator<AwardView, AwardMediator>();
        BindMediator<ADBreakView, ADBreakMediator>();
    }
};

// The shipped tile windows, shown by the popup queue of a small game context over a player's world. Grants and
// costs are recorded; a gem cost is paid at once.
class TileWindows : public testing::Test {
protected:
    // The order of the body matters. Tables are filled before the code that works from them, the
    // bus exists before anything listens on it, and the queue's context exists before its popup
    // signal can be fetched. Adverts start as not ready, so a test that wants one sets
    // `adverts.ready` itself.
    TileWindows() : adverts(ProvideAdverts(false)) {
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.MaxEnergy = 5;
            row.PerEnergyRecoverCd = 1800;
            row.GameReviveCost = revivePrice;
            row.RefillEnergyPrice = refillPrice;
            row.Revive_Back_Number = 3;
            row.PropGiftCD = 600;
            // The mystery pool holds a single entry, so the draw can only give five of item 2,
            // which is the grant the mystery gift test expects.
            auto gems = MakeRef<Common::Item>();
            gems->ItemId = 2;
            gems->Num = 5;
            row.MySteryRewardPool = {gems};
        });
        // The index counts from 0, so the rows get ids 1 to 5 and each is worth 30 coins. A
        // finished level of 0 matches no row, which two tests use on purpose.
        ServeRows<Config::M3LevelConfig>(5, [](auto& row, int i) {
            row.Id = i + 1;
            row.RewardBasicCoin = 30;
        });
        // One gem purchase costs 40 and brings 3 boosters; the booster window test expects both
        // numbers.
        ServeRows<Config::BoosterConfig>(1, [](auto& row, int) {
            row.Id = "auto_match";
            row.BuyPrice = 40;
            row.BuyNum = 3;
            row.AdsNum = 1;
        });
        // The advert rules: a few adverts a day, interstitials from the first level on.
        ServeRows<Config::AdsItemConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.AdMax = advertsPerDay;
            row.InterstitialAdsMax = advertsPerDay;
        });
        ServeRows<Config::AdsCountryConfig>(1, [](auto& row, int) {
            row.platform = 1;
            // Every one of these columns points to row 1, the advert row served above, so the
            // result does not hang on which column the player falls under.
            row.NromalID = row.Pay24 = row.Pay48 = row.Pay72 = row.Pay96 = row.Pay96more = row.NoPay96more = 1;
        });
        // Worked out only after both advert tables have their rows.
        ZStrategyConfig::CalculateConfigByCountryAndPayTime();
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // Tests reach typed widgets, for example by casting a list item to
        // Match3::UI_CompBonusItem, so the bindings are set before the first window is built.
        Common::CommonBinder::BindAll();
        Match3::Match3Binder::BindAll();
        Service<Packages>().AddPackage("Common");
        Service<Packages>().AddPackage("Match3");
        context = &StartPopupQueue<TileWindowsContext>();
        // Grants are only written down here, in the order sent. ElementsAre therefore checks the
        // order of payments as well as their amounts.
        bus->Listen<GameEvents::UserAddItem>({Unowned, [this](GameEvents::UserAddItem* add) {
                                                  granted.push_back({add->itemId, add->count, add->slot});
                                              }});
        // The answer is given inside the event, so a buyer carries on before its Send returns; the
        // refill test relies on this when it looks for the retry without running a frame. The
        // player's gems are not consulted, so any price goes through.
        bus->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [this](GameEvents::UserCheckAndCostItem* cost) {
                                                           costs.push_back(cost->count);
                                                           cost->callback(true);
                                                       }});
        // TileEndGame is listened for twice: counted here, and stored with its flags in `ends`
        // further down.
        Count<TileEndGame>();
        Count<OnEventBackStep>();
        Count<GameEvents::TileResurgenceEvent>();
        Count<OnCloseWinView>();
        Count<OnEventReplayCurrLevel>();
        Count<AfterBonusGIft>();
        bus->Listen<OnCloseMysteryGiftView>(
            {Unowned, [this](OnCloseMysteryGiftView* closed) { mysteryClosed.push_back(closed->retryPlay); }});
        bus->Listen<TileEndGame>(
            {Unowned, [this](TileEndGame* end) { ends.push_back({end->Success, end->exitManually}); }});
        // Hears every request made through the signal, those of Open included. A count of one type
        // therefore covers the window a test opened itself plus any that followed it.
        context->Injection().Get<ShowPopupSignal>()->AddListener(
            {Unowned, [this](Ref<ShowPopupData> data) { requested.push_back(data->popupType); }});
        // Level 4 is one of the five reward rows, so a reward panel finds its 30 coins unless a
        // test changes the finished level.
        world.userData->SetFinishedLevel(4);
        RunFrames(1);
    }

    template <class T>
    void Count() {
        // Keyed by the type's name, which Sent looks up in the same way. The listener takes no
        // event, so only the number of sends is kept.
        bus->Listen<T>({Unowned, [this]() { ++sent[typeid(T).name()]; }});
    }
    template <class T>
    int Sent() {
        // The map's operator[] adds a zero for a missing key, so after `sent.clear()` an event
        // that did not occur reads as 0. An event that was never passed to Count reads as 0 too,
        // so a new event type has to be registered in the constructor first.
        return sent[typeid(T).name()];
    }

    template <class T>
    Handle<T> Open(PopupType type, std::any popupContext = {}, PopupAction action = PopupAction::Tail) {
        // The request goes in at critical priority and for all game states. The context travels in
        // a std::any, which keeps the exact type it was given: a bare string literal would arrive
        // as a const char*, hence the explicit std::string in the booster tests.
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            type, std::move(popupContext), PopupPriorityType::Critical, action, false, GameState::All));
        // Gives the window time to come up. This time also counts against windows that close by
        // themselves, so a very short-lived one is better requested directly, as the mystery gift
        // announcement is.
        RunSeconds(0.6);
        return Current<T>();
    }

    template <class T>
    Handle<T> Current() {
        // Looks at the front popup only. The result is empty when the queue shows nothing, and
        // tests also use an empty result to tell that a window of another type is in front.
        const Handle<PopupView> current = context->Injection().Get<PopupManagerModel>()->GetCurrentPopup();
        return current ? current.As<T>() : Handle<T>();
    }

    Ref<Data::UserData> Document() { return world.userData->GetData(); }
    // A reference into the live advert record: a test that writes a count through it changes what
    // the advert rules go by next.
    Data::AdsData& AdvertCounts() { return *ZStoreSections::Current().ads->_data; }
    void MakeVip(bool vip) {
        ZDealCardData& deals = *ZStoreSections::Current().dealCard;
        // Clearing first makes the outcome depend on `vip` alone, whatever card the player held
        // before.
        deals.ClearItem(ZDealCardData::vipCard);
        if (vip)
            deals.AddItem(ZDealCardData::vipCard, 0, 3600);
    }

    // One payment as sent on the bus. The defaulted comparison covers all three fields, so a right
    // amount paid under the wrong slot still fails.
    struct Grant {
        int itemId;
        int count;
        std::string slot;
        bool operator==(const Grant&) const = default;
    };

    // Declared first, so the player's records exist before the other members are set up and are
    // destroyed after them.
    PlayerDataWorld world;
    // Stands in for the advert provider. `ready` says whether an advert can be had, and with
    // `held` set a shown advert stays open until the test calls Finish.
    ReadyAdverts& adverts;
    Handle<ZEventManager> bus;
    Context* context = nullptr;
    std::vector<Grant> granted;
    std::vector<int> costs;
    std::vector<PopupType> requested;
    // Success first, then whether the player left by hand: a win is {true, false}, giving up after
    // a failure {false, false}, leaving through the exit window {false, true}.
    std::vector<std::pair<bool, bool>> ends;
    std::map<std::string, int> sent;
    std::vector<bool> mysteryClosed;
};

TEST_F(TileWindows, TheRewardPanelPaysTheLevelOnceHoweverOftenItIsShown) {
    auto context = MakeRef<TileRewardContext>();
    // The level's 30 coins doubled give the 60 expected both in the grant and in the panel's text.
    context->coinMutiple = 2;
    const Handle<TileRewardView> reward = Open<TileRewardView>(PopupType::Tile_Reward, context);
    ASSERT_TRUE(reward);
    // Checked before any button is pressed: the coins are paid as the panel opens, and the tap
    // later only ends the level.
    EXPECT_THAT(granted, ElementsAre(Grant{1, 60, "GameReward"}));
    EXPECT_EQ(reward->node->m_Reward->m_praise->Text(), "60");
    // A window put in front of it, and the queue shows the panel again.
    auto got = MakeRef<GetRewardContext>();
    // Head puts this window ahead of the panel, which goes back to the queue and is shown a second
    // time after the close. If payment were tied to each showing, a second grant of 60 would
    // appear.
    const Handle<TileGetRewardView> front = Open<TileGetRewardView>(PopupType::Tile_GetReward, got, PopupAction::Head);
    ASSERT_TRUE(front);
    front->CloseButtonClicked.Dispatch();
    RunSeconds(1);
    // The same handle as before, so it is the first panel that returns and not a newly built one.
    ASSERT_EQ(Current<TileRewardView>(), reward);
    EXPECT_EQ(granted.size(), 1u);
    // A double tap ends the level once.
    reward->btnClicked.Dispatch();
    reward->btnClicked.Dispatch();
    RunSeconds(1);
    EXPECT_THAT(ends, ElementsAre(std::pair{true, false}));
}

TEST_F(TileWindows, AMysteryGiftIsDrawnAndPaidOnceBesideTheCoins) {
    auto context = MakeRef<TileRewardContext>();
    context->hasMysteryGift = true;
    const Handle<TileRewardView> reward = Open<TileRewardView>(PopupType::Tile_Reward, context);
    ASSERT_TRUE(reward);
    // Coins first, then the gift, each as its own grant under its own slot. The multiplier is left
    // at its default, so the coins are the plain 30 of the level's row.
    EXPECT_THAT(granted, ElementsAre(Grant{1, 30, "GameReward"}, Grant{2, 5, "Mystery_Gift"}));
    // The gift is paid at opening, but its reveal needs time to play out before the text and
    // effects can be read.
    RunSeconds(3);
    // The prize on show is the one paid, in the place the gift's trail has left.
    EXPECT_EQ(reward->node->m_RewardAndMysteryGift->m_mysRewardNum->Text(), "x5");
    // The trail's object is still in its holder and has only been switched off.
    EXPECT_FALSE(reward->node->m_RewardAndMysteryGift->m_holder->Hosted()->IsActiveSelf());
    // The revealed prize stands in a big light.
    EXPECT_TRUE(reward->node->m_MysteryGiftBgEffect->m_effect->Hosted());
    reward->btnClicked.Dispatch();
    reward->btnClicked.Dispatch();
    RunSeconds(1);
    // Still the two grants from opening: neither tap paid anything more.
    EXPECT_EQ(granted.size(), 2u);
    EXPECT_THAT(ends, ElementsAre(std::pair{true, false}));
}

TEST_F(TileWindows, ALevelWithoutARewardRowPaysNothingAndStillEnds) {
    // The reward rows have ids 1 to 5, so level 0 finds none.
    world.userData->SetFinishedLevel(0);
    // Has to exist before the window opens, since the missing row is logged during opening.
    const LogCapture log;
    const Handle<TileRewardView> reward = Open<TileRewardView>(PopupType::Tile_Reward, MakeRef<TileRewardContext>());
    ASSERT_TRUE(reward);
    EXPECT_TRUE(granted.empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr("has no reward row"));
    // The button must work even with nothing to pay, or the player would be stuck on the panel.
    reward->btnClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(Sent<TileEndGame>(), 1);
}

TEST_F(TileWindows, AVipWithTheExtraGoldCardSpendsOneForTheExtraCoinsOnce) {
    // The card's worth is held as text in TypeParam; "20" becomes the second grant of 20 coins.
    ServeRows<Config::ItemConfig>(1, [](auto& row, int) {
        row.Id = ZDealCardData::extraGoldCard;
        row.TypeParam = "20";
    });
    // Both conditions are needed: a VIP with a card gets the extra coins, a VIP without one does
    // not, and a card alone does nothing and is not used up.
    const struct {
        bool vip;
        int cards;
        bool paid;
    } cases[] = {{true, 1, true}, {true, 0, false}, {false, 1, false}};
    for (const auto& player : cases) {
        granted.clear();
        ZDealCardData& deals = *ZStoreSections::Current().dealCard;
        deals.ClearItem(ZDealCardData::vipCard);
        if (player.vip)
            deals.AddItem(ZDealCardData::vipCard, 0, 3600);
        // Set outright in each round, so the card spent in the first case has no effect on the
        // later ones.
        deals.SetCardNumber(ZDealCardData::extraGoldCard, player.cards);
        const Handle<TileRewardView> reward =
            Open<TileRewardView>(PopupType::Tile_Reward, MakeRef<TileRewardContext>());
        ASSERT_TRUE(reward);
        RunSeconds(1);
        // The extra coins come as a separate grant after the level's own: {30, 20} in the paid
        // case, not one grant of 50.
        std::vector<Grant> expected{{1, 30, "GameReward"}};
        if (player.paid)
            expected.push_back({1, 20, "GameReward"});
        EXPECT_EQ(granted, expected) << player.vip << player.cards;
        // The paid case starts with one card and ends with none; in the other two the number must
        // be what it was.
        EXPECT_EQ(deals.GetCardNumber(ZDealCardData::extraGoldCard), player.paid ? 0 : player.cards);
        EXPECT_EQ(reward->node->m_ctrl_vip->SelectedIndex(), player.paid ? 1 : 0);
        // The VIP share carries its own coin trail.
        EXPECT_EQ(static_cast<bool>(reward->node->m_RewardVIP->m_holder->Hosted()), player.paid);
        EXPECT_TRUE(reward->node->m_Reward->m_holder->Hosted());
        // Ends this round's panel so that the next case opens on a free queue.
        reward->btnClicked.Dispatch();
        RunSeconds(1);
    }
}

TEST_F(TileWindows, AnEditorPlayTestShowsItsWinWithoutPayingOrTouchingThePlayersRecords) {
    ServeRows<Config::ItemConfig>(1, [](auto& row, int) {
        row.Id = ZDealCardData::extraGoldCard;
        row.TypeParam = "20";
    });
    // A VIP player with an extra-gold card, a stale pending gift list and no finished level, which would log an error.
    MakeVip(true);
    ZDealCardData& deals = *ZStoreSections::Current().dealCard;
    deals.SetCardNumber(ZDealCardData::extraGoldCard, 1);
    Document()->bonusGiftData = MakeRef<Data::BonusGiftData>();
    Document()->bonusGiftData->countList = {0, 2};
    world.userData->SetFinishedLevel(0);
    // The game mode is global, and a failed ASSERT leaves the test early. Setting the mode back in
    // a destructor keeps later tests from running in editor mode on that path too.
    struct EditorMode {
        EditorMode() { ApplicationContext::Instance().Mode = GameMode::LevelEditor; }
        ~EditorMode() { ApplicationContext::Instance().Mode = GameMode::Main; }
    } editor;
    const LogCapture log;

    // Closing the banner in normal play empties a pending list of {0, 2}, as the banner test
    // shows, so the list set above would reveal any write to the records.
    const Handle<TileWinView> banner = Open<TileWinView>(PopupType::Tile_Win);
    ASSERT_TRUE(banner);
    RunSeconds(3);
    EXPECT_EQ(Sent<OnCloseWinView>(), 1);
    // Goes through the panel without and with a mystery gift, since each has a payment of its own
    // to hold back. The level still has to end both times, which gives the count of 2 at the
    // bottom.
    for (const bool mysteryGift : {false, true}) {
        auto context = MakeRef<TileRewardContext>();
        context->hasMysteryGift = mysteryGift;
        const Handle<TileRewardView> reward = Open<TileRewardView>(PopupType::Tile_Reward, context);
        ASSERT_TRUE(reward);
        RunSeconds(3);
        reward->btnClicked.Dispatch();
        RunSeconds(1);
    }
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(deals.GetCardNumber(ZDealCardData::extraGoldCard), 1);
    EXPECT_EQ(Document()->bonusGiftData->countList, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Sent<TileEndGame>(), 2);
}

TEST_F(TileWindows, TheWinBannerClosesOnceAndDropsAStalePendingGiftList) {
    // A pending list of {0, 2} is emptied, while {2, 1} is left as it stands.
    const struct {
        std::vector<int32_t> pending;
        std::vector<int32_t> after;
    } cases[] = {{{0, 2}, {}}, {{2, 1}, {2, 1}}};
    for (const auto& gift : cases) {
        sent.clear();
        // A fresh record for each case, so nothing from the round before takes part in the
        // comparison.
        Document()->bonusGiftData = MakeRef<Data::BonusGiftData>();
        Document()->bonusGiftData->countList = gift.pending;
        const Handle<TileWinView> banner = Open<TileWinView>(PopupType::Tile_Win);
        ASSERT_TRUE(banner);
        // The second Close comes before any frame has run, while the first is still being carried
        // out.
        banner->Close();
        banner->Close();
        RunSeconds(1);
        EXPECT_EQ(Sent<OnCloseWinView>(), 1);
        EXPECT_EQ(Document()->bonusGiftData->countList, gift.after);
    }
    // Untouched, it closes by itself after its show. Ribbons fly either side of it, the right one a mirror image.
    sent.clear();
    const Handle<TileWinView> banner = Open<TileWinView>(PopupType::Tile_Win);
    ASSERT_TRUE(banner);
    const Handle<SceneObject> left = banner->node->m_leftHolder->Hosted();
    const Handle<SceneObject> right = banner->node->m_rightHolder->Hosted();
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    // Half a turn about the vertical axis makes the right ribbon the mirror image of the left.
    EXPECT_FLOAT_EQ(right->Rotation().y, 180);
    RunSeconds(3);
    EXPECT_EQ(Sent<OnCloseWinView>(), 1);
}

// A banner that a window in front puts back in the queue waits there, and closes by itself only once it shows again.
TEST_F(TileWindows, TheWinBannerWaitsBehindAWindowPutInFrontOfIt) {
    const Handle<TileWinView> banner = Open<TileWinView>(PopupType::Tile_Win);
    ASSERT_TRUE(banner);
    const Handle<TileGetRewardView> front =
        Open<TileGetRewardView>(PopupType::Tile_GetReward, MakeRef<GetRewardContext>(), PopupAction::Head);
    ASSERT_TRUE(front);
    // Three seconds are enough for an uncovered banner to close by itself, as the test above
    // shows. A count of 0 here means that the time spent waiting is not counted as show time.
    RunSeconds(3);
    EXPECT_EQ(Sent<OnCloseWinView>(), 0);
    // The handle would read as empty if the banner's object had been destroyed when it went back
    // to the queue.
    ASSERT_TRUE(banner);
    front->CloseButtonClicked.Dispatch();
    RunSeconds(1);
    ASSERT_EQ(Current<TileWinView>(), banner);
    // One second after its return the banner is still up; only the three seconds that follow end
    // it.
    EXPECT_EQ(Sent<OnCloseWinView>(), 0);
    RunSeconds(3);
    EXPECT_EQ(Sent<OnCloseWinView>(), 1);
}

TEST_F(TileWindows, ARevivePaysOnceAndTheFreeReviveOfLevelTwoOnlyOnce) {
    // On level 5 a revive costs 10. On level 2 it is free as long as Level2Fail is unset, and with
    // the mark set it costs 10 again.
    const struct {
        int level;
        bool level2Failed;
        std::vector<int> costs;
        bool freeShown;
    } cases[] = {{5, false, {revivePrice}, false}, {2, false, {}, true}, {2, true, {revivePrice}, false}};
    for (const auto& revive : cases) {
        sent.clear();
        costs.clear();
        world.userData->SetLevel(revive.level);
        Document()->userInfo->Level2Fail = revive.level2Failed;
        const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->IsFreeRevive(), revive.freeShown) << revive.level;
        // Three presses in a row with no frame between them. Only the first may count: one charge
        // at most, one step back, one revive, and no giving up from the close.
        failed->btnContinueClicked.Dispatch();
        failed->btnContinueClicked.Dispatch();
        failed->btnCloseClicked.Dispatch();
        RunSeconds(1);
        EXPECT_EQ(costs, revive.costs) << revive.level;
        EXPECT_EQ(Sent<OnEventBackStep>(), 1) << revive.level;
        EXPECT_EQ(Sent<GameEvents::TileResurgenceEvent>(), 1) << revive.level;
        EXPECT_TRUE(Current<TileFailedView>() == nullptr);
        // The free revive has to leave the mark set, or the player could take it again; a paid one
        // must not clear it.
        if (revive.level == 2)
            EXPECT_TRUE(Document()->userInfo->Level2Fail);
    }
    // The close that followed a revive asked for no replay window.
    EXPECT_TRUE(std::find(requested.begin(), requested.end(), PopupType::Tile_Replay) == requested.end());
}

// The first close warns of what giving up loses, here the win streak's round and the stage event's gold pieces that
// this level deals.
TEST_F(TileWindows, GivingUpWarnsOfTheStageGoldPiecesAndTheWinStreakFirst) {
    // Changes the row in place through the pointer that the lookup returns. This relies on the
    // fixture having served the row with id 1.
    Config::Table<Config::GameConfig>::FindBy_Id(1)->StageInfo = {15, 2, 4, 10, 3};
    ServeRows<Config::StageRewardConfig>(1, [](auto& row, int) {
        row.Id = 1;
        row.UnlockLevel = 1;
        // The span is wide enough to hold the current day whenever the tests are run within it.
        row.StartTime = "2000-01-01 00:00:00";
        row.EndTime = "2099-12-31 00:00:00";
    });
    ZStageData& stage = *ZLiveSections::Current().stage;
    stage.CheckCurrentStage();
    // Puts the player's current level among the stage's levels. The ASSERT after it confirms that
    // the stage is collecting; without that there would be no gold pieces to warn about.
    stage._data->appearLevels = {world.userData->GetLevel()};
    ASSERT_TRUE(stage.CanCollection());
    Document()->winStreakData->hasOpen = true;
    Document()->winStreakData->currentWinStreakRound = 5;
    const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
    ASSERT_TRUE(failed);
    failed->btnCloseClicked.Dispatch();
    RunSeconds(1);
    // The first close leaves the very same window open and only adds the warning.
    ASSERT_TRUE(Current<TileFailedView>() == failed);
    // Both losses are listed, and the bubble speaks for the stage event. Comparing with the
    // translated key keeps the check independent of the loaded language.
    EXPECT_THAT(failed->Items, ElementsAre(std::pair{0, 2}, std::pair{1, 1}));
    EXPECT_EQ(failed->node->m_ctrl_bubble->SelectedIndex(), 1);
    EXPECT_EQ(failed->node->m_text->Text(), LocalizationUtil::Translate("TID_STAGE_REWARD_EXIT"));
    EXPECT_TRUE(std::find(requested.begin(), requested.end(), PopupType::Tile_Replay) == requested.end());
    // With the warning already shown, the second close really gives up and asks for the replay
    // window.
    failed->btnCloseClicked.Dispatch();
    RunSeconds(1);
    EXPECT_TRUE(std::find(requested.begin(), requested.end(), PopupType::Tile_Replay) != requested.end());
}

TEST_F(TileWindows, GivingUpAnEditorPlayTestLeavesThePlayersFailedLevelMarkAlone) {
    // Level 2 with the mark unset is the state in which the free revive is still to be had, so a
    // change to the mark would show.
    world.userData->SetLevel(2);
    Document()->userInfo->Level2Fail = false;
    // As in the editor win test, the destructor puts the global mode back even if an ASSERT ends
    // the test early.
    struct EditorMode {
        EditorMode() { ApplicationContext::Instance().Mode = GameMode::LevelEditor; }
        ~EditorMode() { ApplicationContext::Instance().Mode = GameMode::Main; }
    } editor;
    const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
    ASSERT_TRUE(failed);
    // One close is enough here: the test sets up no win streak and no stage event, so there is
    // nothing to warn of first.
    failed->btnCloseClicked.Dispatch();
    RunSeconds(1);
    EXPECT_FALSE(Document()->userInfo->Level2Fail);
    EXPECT_TRUE(std::find(requested.begin(), requested.end(), PopupType::Tile_Replay) != requested.end());
}

TEST_F(TileWindows, GivingUpLeadsToTheReplayWindowWhichRetriesOrEndsOnce) {
    const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
    ASSERT_TRUE(failed);
    // The first close decides. The second must not ask for another replay window, and the revive
    // pressed after it must not charge anything.
    failed->btnCloseClicked.Dispatch();
    failed->btnCloseClicked.Dispatch();
    failed->btnContinueClicked.Dispatch();
    RunSeconds(1);
    EXPECT_TRUE(costs.empty());
    EXPECT_EQ(std::count(requested.begin(), requested.end(), PopupType::Tile_Replay), 1);
    Handle<TileReplayView> replay = Current<TileReplayView>();
    ASSERT_TRUE(replay);
    // With energy left only the plain retry is offered.
    EXPECT_TRUE(replay->node->m_Retry->IsVisible());
    EXPECT_FALSE(replay->node->m_ContinueButton->IsVisible());
    // The retry wins over the later close: the level is replayed once and no end of the level is
    // sent.
    replay->btnReplayClicked.Dispatch();
    replay->btnReplayClicked.Dispatch();
    replay->btnCloseClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(Sent<OnEventReplayCurrLevel>(), 1);
    EXPECT_TRUE(ends.empty());

    // The window is opened afresh to take the other way out.
    replay = Open<TileReplayView>(PopupType::Tile_Replay);
    ASSERT_TRUE(replay);
    replay->btnCloseClicked.Dispatch();
    replay->btnCloseClicked.Dispatch();
    // The signal carries the price as its argument. It comes after a close, so neither a charge
    // nor a retry may follow.
    replay->btnReplayForDiamondClicked.Dispatch(refillPrice);
    RunSeconds(1);
    // No advert is ready in this test, so closing ends the level without one; the next test covers
    // the case with an advert.
    EXPECT_THAT(ends, ElementsAre(std::pair{false, false}));
    EXPECT_TRUE(costs.empty());
}

TEST_F(TileWindows, GivingUpEndsTheLevelWhenTheClosingAdvertIsLeftAfterTheReplayWindowHasGone) {
    adverts.ready = true;
    // Holding the advert open lets the test look at the time between the closing of the window and
    // the end of the advert.
    adverts.held = true;
    const Handle<TileReplayView> replay = Open<TileReplayView>(PopupType::Tile_Replay);
    ASSERT_TRUE(replay);
    replay->btnCloseClicked.Dispatch();
    // The advert that the player did not ask for is announced first.
    RunSeconds(1);
    EXPECT_TRUE(Current<ADBreakView>());
    // The wait is taken from the notice's own constant, so the test still fits if that length
    // changes.
    RunSeconds(ADBreakNotice::noticeSeconds);
    // The window is already gone while the level has not ended yet. The step that ends it must
    // therefore not depend on the window still being alive.
    EXPECT_FALSE(Current<TileReplayView>());
    EXPECT_TRUE(ends.empty()) << "not before the advert is over";
    // Guards the Finish call below, which needs an advert that is on show.
    ASSERT_TRUE(adverts.shown);
    adverts.Finish(AdvertOutcome::Closed);
    // No frame runs after Finish, so the level has to end as part of the advert's own closing.
    EXPECT_THAT(ends, ElementsAre(std::pair{false, false}));
    EXPECT_EQ(AdvertCounts().currentDayInterstitialNumber, 1);
}

TEST_F(TileWindows, RefillingEnergyForGemsPaysOnceAndRetriesAtOnce) {
    // No energy left is what turns the window to its gem offer, page 1 of the button controller.
    Document()->energy->curValue = 0;
    const Handle<TileReplayView> replay = Open<TileReplayView>(PopupType::Tile_Replay);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->node->m_ctrl_btn->SelectedIndex(), 1);
    // Without energy the retry is only for gems: a plain retry would start a level that nothing paid for.
    EXPECT_FALSE(replay->node->m_Retry->IsVisible());
    EXPECT_TRUE(replay->node->m_ContinueButton->IsVisible());
    replay->btnReplayForDiamondClicked.Dispatch(refillPrice);
    replay->btnReplayForDiamondClicked.Dispatch(refillPrice);
    replay->btnReplayClicked.Dispatch();
    // Checked before any frame runs, as the fixture pays at once. The same check after a second
    // catches a retry that would come late from the other two presses.
    EXPECT_EQ(Sent<OnEventReplayCurrLevel>(), 1);
    RunSeconds(1);
    EXPECT_EQ(costs, std::vector<int>{refillPrice});
    EXPECT_EQ(Sent<OnEventReplayCurrLevel>(), 1);
    // The refill brings the energy up to the configured maximum of 5.
    EXPECT_EQ(Document()->energy->curValue, 5);
}

TEST_F(TileWindows, LeavingAsksOnceAndAGiftWarningLeadsToTheConfirmation) {
    const Handle<TileEndGameWithMysteryGiftView> warning =
        Open<TileEndGameWithMysteryGiftView>(PopupType::Tile_End_Game_With_Mystery_Gift);
    ASSERT_TRUE(warning);
    // Closing the warning asks for the confirmation window, once; the second close and the
    // continue press must change nothing.
    warning->btnCloseClicked.Dispatch();
    warning->btnCloseClicked.Dispatch();
    warning->btnContinueClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(std::count(requested.begin(), requested.end(), PopupType::Tile_End_Game), 1);
    const Handle<TileEndGameView> exit = Current<TileEndGameView>();
    ASSERT_TRUE(exit);
    exit->btnExitClicked.Dispatch();
    exit->btnExitClicked.Dispatch();
    exit->btnContinueClicked.Dispatch();
    RunSeconds(1);
    // The second flag tells this end from giving up after a failure, which sends {false, false}.
    EXPECT_THAT(ends, ElementsAre(std::pair{false, true}));
}

TEST_F(TileWindows, TheGetRewardWindowRunsItsStepOnce) {
    int runs = 0;
    auto reward = MakeRef<GetRewardContext>();
    reward->RewardId = 2;
    reward->RewardCount = 3;
    // The counter is captured by reference, so the window has to run its step before the test
    // returns; the second of run time below sees to that.
    reward->CallBack = {Unowned, [&runs] { ++runs; }};
    const Handle<TileGetRewardView> got = Open<TileGetRewardView>(PopupType::Tile_GetReward, reward);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->node->m_count->Text(), "X3");
    EXPECT_TRUE(got->node->m_effect->m_effect->Hosted()) << "the item stands in a big light";
    got->CloseButtonClicked.Dispatch();
    got->CloseButtonClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(runs, 1);
}

// A store that lists the booster gift at a price in the player's currency.
class ListingStore : public Store {
public:
    void QueryProducts(std::vector<std::string>, Callback<void(std::vector<StoreProduct>)> done) override {
        StoreProduct listed;
        listed.id = "props.gift";
        // Written with a comma and a trailing currency sign, so the window can only show it
        // correctly by taking the store's text unchanged.
        listed.price = "1,99 €";
        done({listed});
    }
    // Leaves the purchase without an answer: the callback is not called, and the test sends the
    // success event itself.
    void Purchase(std::string, Callback<void(PurchaseResult)>) override {}
    void FinishPurchase(const std::string&) override {}
    void CheckReceipt(PurchaseResult, Callback<void(ReceiptCheck)> done) override { done({}); }
    void UnfinishedPurchases(Callback<void(std::vector<PurchaseResult>)> done) override { done({}); }
};

// The store above for one test, and the usual ones again after it.
struct ListedForThisTest {
    ListedForThisTest() {
        // The store is swapped first and a new ZIAP is made after it, so Init works with the
        // listing store and no product list carries over from an earlier test.
        ProvideService<Store>(std::make_unique<ListingStore>());
        ProvideService<ZIAP>(std::make_unique<ZIAP>());
        ZIAP::Instance().Init({}, {"props.gift"});
    }
    // Both services are global, so they are replaced again on the way out, which also happens when
    // an ASSERT leaves the test early.
    ~ListedForThisTest() {
        ProvideService<Store>(Store::MakeDefault());
        ProvideService<ZIAP>(std::make_unique<ZIAP>());
    }
};

class TileBoosterWindow : public TileWindows {
protected:
    // Runs after the TileWindows constructor, so the player's document is there to be written to.
    // The level model is a shared instance, and its PopupTime may still hold a value from an
    // earlier test.
    TileBoosterWindow() {
        board = SceneObject::Create("Board")->AddComponent<M3GameManager>();
        LevelDataModel::Instance().PopupTime = 0;
        // Covers the 40 gems of the offer; the charge itself is only recorded by the fixture and
        // does not lower this number.
        Document()->userBase->gems = 100;
    }
    Handle<M3GameManager> board;
};

TEST_F(TileBoosterWindow, TheStoreOfferComesFirstThenTheGemOfferWhichPaysOnce) {
    const Handle<TileBuyPropsView> gift = Open<TileBuyPropsView>(PopupType::Tile_BuyProps, std::string("auto_match"));
    ASSERT_TRUE(gift);
    // Page 0 of the button controller is the store offer and page 1 the gem offer.
    EXPECT_EQ(gift->node->m_ctrl_btn->SelectedIndex(), 0);
    gift->CloseButtonClicked.Dispatch();
    RunSeconds(1.5);
    const Handle<TileBuyPropsView> gems = Current<TileBuyPropsView>();
    ASSERT_TRUE(gems);
    // The gem offer is a second window, not the first one switched over.
    ASSERT_NE(gems, gift);
    EXPECT_EQ(gems->node->m_ctrl_btn->SelectedIndex(), 1);
    // Read before the purchase, so the test checks the growth by 3 and does not depend on what the
    // player starts with.
    const int stock = ZM3UserData::Current()->GetBoosterCount("auto_match");
    // The first press buys. The second must not charge another 40, and the close must not be taken
    // for a refusal.
    gems->DiamBuyButtonClicked.Dispatch();
    gems->DiamBuyButtonClicked.Dispatch();
    gems->CloseButtonClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(costs, std::vector<int>{40});
    EXPECT_EQ(board->PropsNumber, 3);
    EXPECT_EQ(ZM3UserData::Current()->GetBoosterCount("auto_match"), stock + 3);
    const Handle<TileGetRewardView> got = Current<TileGetRewardView>();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->node->m_count->Text(), "X3");
    // The store offer and the gem offer; no further offer follows a purchase.
    EXPECT_EQ(std::count(requested.begin(), requested.end(), PopupType::Tile_BuyProps), 2);
}

TEST_F(TileBoosterWindow, AStorePurchaseIsCountedOnceHoweverOftenItWasAskedFor) {
    ServeRows<Config::IapStoreConfig>(1, [](auto& row, int) {
        row.Id = TileBuyPropsMediator::productId;
        // The dollar price goes into the report as "1.99", while the window shows the store's own
        // text, so the two can differ in form and currency.
        row.PurchaseDollar = 1.99f;
        row.ProductIdentifierAndroid = "props.gift";
        auto item = MakeRef<Common::Item>();
        item->ItemId = 19;
        // The purchase is worth 5 boosters, unlike the 3 of the gem offer, so the final count
        // shows which of the two paid.
        item->Num = 5;
        row.Reward = {item};
    });
    // Needs a name: an unnamed temporary would put the usual services back at the end of this
    // line.
    const ListedForThisTest listed;
    std::vector<SlotType> asked;
    bus->Listen<GameEvents::IAP_BuyProduct>(
        {Unowned, [&asked](GameEvents::IAP_BuyProduct* buy) { asked.push_back(buy->slot); }});
    // Created before the window, since the exposure report is written while the window opens.
    LogCapture log;
    const Handle<TileBuyPropsView> gift = Open<TileBuyPropsView>(PopupType::Tile_BuyProps, std::string("auto_match"));
    ASSERT_TRUE(gift);
    // The price as the player's store writes it, in the player's currency.
    EXPECT_EQ(gift->node->m_giftBuy->m_ctrlprice->Text(), "1,99 €");
    // The offer is reported to the collector as it opens.
    const auto exposure = std::find_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.starts_with("SorvellBI") && line.find("\"event\":\"purchase_exposure\"") != std::string::npos;
    });
    // Stops the test before the next line would dereference the end iterator.
    ASSERT_NE(exposure, log.lines.end());
    EXPECT_THAT(*exposure, testing::HasSubstr(R"("data":{"itemPos":"BuyProps","itemId":"8","price":"1.99",)"));
    // Asked, cancelled by the store, asked again.
    gift->BuyButtonClicked.Dispatch();
    // Unlike the gem button, this one may ask again, because the first request can end without a
    // purchase. Both requests go out, but the single success event below pays only once.
    gift->BuyButtonClicked.Dispatch();
    bus->Send(GameEvents::IAP_PurchaseSuccessFinal::Create());
    RunSeconds(1.5);
    // Both asked from this window's slot, which the purchase's reports and its server check carry.
    EXPECT_THAT(asked, ElementsAre(SlotType::BuyProps, SlotType::BuyProps));
    // Five, one purchase's worth, although the button was pressed twice.
    EXPECT_EQ(board->PropsNumber, 5);
    EXPECT_TRUE(Current<TileBuyPropsView>() == nullptr);
}

// Gift windows

Ref<Common::Item> Entry(int itemId, int num, int time = 0) {
    // Plain items use `num` and leave `time` at 0. Timed ones do the reverse, as in Entry(21, 0,
    // 1800).
    auto item = MakeRef<Common::Item>();
    item->ItemId = itemId;
    item->Num = num;
    item->Time = time;
    return item;
}

// The bonus-gift rows of the tests: level 4 lies in the band; every pool ends in a spare or weight entry. Without
// `pool1` every card pool is empty.
void ServeGifts(std::vector<Ref<Common::Item>> pool1) {
    // Must be read before the rows are filled: the weight entry pushed on below would make an
    // empty pool look filled.
    const bool emptyPools = pool1.empty();
    ServeRows<Config::ItemConfig>(3, [](auto& row, int i) {
        // The three rows are item 1, a coin; item 2, a gem; and item 21, unlimited energy.
        const int ids[] = {1, 2, 21};
        row.Id = ids[i];
        row.Type = i == 2   ? Common::ItemType::unlimited_energy
                   : i == 1 ? Common::ItemType::gem
                            : Common::ItemType::coin;
        row.Icon = i == 1 ? "gem" : "coin";
    });
    // Captures the local pool by reference, which relies on ServeRows calling the filler before it
    // returns.
    ServeRows<Config::BonusGiftConfig>(1, [&](auto& row, int) {
        row.Id = 1;
        row.Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
        row.Region->StartLevel = 1;
        row.Region->EndLevel = 100;
        row.SegmentLength = 100;
        row.SegmentPopTimes = 5;
        row.RandomRate = {1, 1, 0};
        // The last entry of a pool with several is not drawn, so pool A can only give 50 and pool
        // B only 3. A 999 in a grant would mean that the spare had been picked.
        row.RewardsPoolA = {Entry(1, 50), Entry(1, 999)};
        row.RewardsPoolB = {Entry(2, 3), Entry(2, 999)};
        // Pool 1 takes every roll; the other pools give the decoys.
        if (emptyPools)
            return;
        // The weight is the item id of the last entry, here 100, so each roll from 0 to 99 falls
        // to pool 1. The vector was passed by value, so the caller's own list does not grow.
        pool1.push_back(Entry(100, 0));
        row.RewardsPool1 = pool1;
        row.RewardsPool2 = {Entry(1, 20), Entry(0, 0)};
        row.RewardsPool3 = {Entry(2, 5), Entry(0, 0)};
        row.RewardsPool4 = {Entry(1, 80), Entry(0, 0)};
    });
}

TEST(TileGiftDraw, PoolsKeepTheirLastEntryAndWeighByIt) {
    // With weights 40, 30 and 20 the upper bounds are 40, 70 and 90, each included: 40 still gives
    // pool 1, 41 starts pool 2, 90 is pool 3, and what lies above goes to pool 4.
    const struct {
        int roll;
        int pool;
    } rolls[] = {{0, 1}, {40, 1}, {41, 2}, {70, 2}, {90, 3}, {91, 4}, {99, 4}};
    for (const auto& roll : rolls)
        EXPECT_EQ(TileGiftDraw::PickPool(roll.roll, 40, 30, 20), roll.pool) << roll.roll;
    const TileGiftDraw::Pool empty;
    // The exception to the rule on last entries: a pool of one still gives its only entry.
    const TileGiftDraw::Pool one = {Entry(1, 7)};
    const TileGiftDraw::Pool three = {Entry(1, 1), Entry(1, 2), Entry(1, 3)};
    EXPECT_EQ(TileGiftDraw::Weight(empty), 0);
    // The last entry is Entry(1, 3). The weight is its item id, 1, and not its count of 3.
    EXPECT_EQ(TileGiftDraw::Weight(three), 1);
    // An empty pool gives an empty reference, so a caller has to check before using the prize.
    EXPECT_FALSE(TileGiftDraw::FromPool(empty));
    // The draw is random, so it is repeated: if the last entry could be picked, fifty tries would
    // almost surely show it.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(TileGiftDraw::FromPool(one)->Num, 7);
        EXPECT_NE(TileGiftDraw::FromPool(three)->Num, 3);
    }
}

TEST_F(TileWindows, ACardGiftPaysItsPickOnceWhenTheGetRewardWindowIsTapped) {
    // A timed item: its card and its get-reward window show the duration, and its seconds are granted.
    ServeGifts({Entry(21, 0, 1800), Entry(21, 0, 1800)});
    // Picking a card plays an advert, so one has to be ready for the prize to be given.
    adverts.ready = true;
    const Handle<TileCardGiftView> cards = Open<TileCardGiftView>(PopupType::Tile_Card_Gift);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->Card(1)->m_show->SelectedIndex(), 1);
    // The first pick counts. The second card and the close button are pressed while it is under
    // way, and a third card half a second later; none of them may change the prize.
    cards->ClickCard1.Dispatch();
    cards->ClickCard2.Dispatch();
    cards->btnCloseClicked.Dispatch();
    RunSeconds(0.5);
    cards->ClickCard3.Dispatch();
    EXPECT_EQ(cards->Card(1)->m_front->m_gift->m_num->Text(), ZTimeUtils::SecondFormat_Award(1800));
    RunSeconds(3);
    const Handle<TileGetRewardView> got = Current<TileGetRewardView>();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->node->m_count->Text(), ZTimeUtils::SecondFormat_Award(1800));
    // Nothing is paid or passed on while the get-reward window is still open; the tap does both.
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(Sent<AfterBonusGIft>(), 0);
    got->CloseButtonClicked.Dispatch();
    got->CloseButtonClicked.Dispatch();
    RunSeconds(1);
    // The granted count is the 1800 seconds of the entry's time, as its number is 0.
    EXPECT_THAT(granted, ElementsAre(Grant{21, 1800, "BonusGift"}));
    EXPECT_EQ(Sent<AfterBonusGIft>(), 1);
    EXPECT_FALSE(Current<PopupView>());
}

TEST_F(TileWindows, TheCardsGlowAndThePickBurstsUntilTheWindowCloses) {
    ServeGifts({Entry(1, 10), Entry(1, 10)});
    adverts.ready = true;
    const Handle<TileCardGiftView> cards = Open<TileCardGiftView>(PopupType::Tile_Card_Gift);
    ASSERT_TRUE(cards);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(cards->Card(i)->m_back->m_effect->Hosted()) << i;
        EXPECT_TRUE(cards->Card(i)->m_front->m_effect->Hosted()) << i;
    }
    ASSERT_TRUE(cards->effect && cards->effectClick && cards->effectClick2);
    // Kept so that the test can see later that the effect was destroyed together with the window.
    const Handle<SceneObject> glow = cards->Card(0)->m_back->m_effect->Hosted();
    EXPECT_FALSE(cards->effectClick->IsActiveSelf());
    // The three effects checked above, plus a back and a front effect for each of the four cards.
    EXPECT_EQ(cards->effectList.size(), 3u + 8u);
    cards->ClickCard2.Dispatch();
    // The burst sits on the back of the picked card first; once the card has turned, a second one
    // plays on its front.
    EXPECT_EQ(cards->Card(2)->m_back->m_effect_click->Hosted(), cards->effectClick);
    EXPECT_TRUE(cards->effectClick->IsActiveSelf());
    RunSeconds(0.5);
    EXPECT_EQ(cards->Card(2)->m_front->m_effect_click->Hosted(), cards->effectClick2);
    RunSeconds(3);
    EXPECT_FALSE(glow);
    EXPECT_TRUE(Current<TileGetRewardView>());
}

TEST_F(TileWindows, ACardGiftWithoutAdvertOrPrizeGoesOnToTheRewardOnce) {
    // The first case has an advert but only empty pools, the second has prizes but no advert. Both
    // must pass on to the reward once and grant nothing.
    const struct {
        bool advert;
        std::vector<Ref<Common::Item>> pool1;
    } cases[] = {{true, {}}, {false, {Entry(1, 10), Entry(1, 10)}}};
    for (const auto& gift : cases) {
        sent.clear();
        // The rows are served again in each round, so the second case does not inherit the empty
        // pools of the first.
        ServeGifts(gift.pool1);
        adverts.ready = gift.advert;
        const Handle<TileCardGiftView> cards = Open<TileCardGiftView>(PopupType::Tile_Card_Gift);
        ASSERT_TRUE(cards);
        cards->ClickCard0.Dispatch();
        RunSeconds(3);
        EXPECT_EQ(Sent<AfterBonusGIft>(), 1) << gift.advert;
        EXPECT_TRUE(granted.empty());
        // Without an advert the player is told so.
        if (!gift.advert)
            if (const Handle<PopupView> notice = Current<PopupView>();
                notice && notice->PopupData->popupType == PopupType::Common) {
                // Clears the notice away, as the check below expects an empty queue.
                notice->Close();
                RunSeconds(1);
            }
        EXPECT_FALSE(Current<PopupView>());
    }
}

TEST_F(TileWindows, ABonusGiftPaysBothPoolsOnceAndCountsItsShowing) {
    ServeGifts({Entry(1, 10), Entry(1, 10)});
    adverts.ready = true;
    const Handle<TileBonusGiftView> gift = Open<TileBonusGiftView>(PopupType::Tile_Bonus_Gift);
    ASSERT_TRUE(gift);
    // The showing is counted at opening, before the player has chosen anything.
    EXPECT_EQ(Document()->bonusGiftData->popTimes, 1);
    // The gift pops in on its trail and bursts away as the box opens.
    const Handle<SceneObject> trail = gift->node->m_holder->Hosted();
    ASSERT_TRUE(trail);
    const Handle<Animator> animator = trail->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    RunFrames(1);
    EXPECT_EQ(animator->CurrentState(), "Boom");
    // Opening the box wins over the second press and over giving up, all dispatched with no frame
    // between them.
    gift->btnOpenGiftClicked.Dispatch();
    gift->btnOpenGiftClicked.Dispatch();
    gift->btnGiveUpClicked.Dispatch();
    // Both prizes are paid within the press itself, one from each pool, before the opening
    // animation has run.
    EXPECT_THAT(granted, ElementsAre(Grant{1, 50, "BonusGift"}, Grant{2, 3, "BonusGift"}));
    // The burst is still playing 0.4 seconds after the press and has changed over by 0.6. The
    // prize page is up once 2 seconds have passed in all.
    RunSeconds(0.4);
    EXPECT_EQ(animator->CurrentState(), "Boom");
    RunSeconds(0.2);
    EXPECT_EQ(animator->CurrentState(), "End");
    RunSeconds(1.4);
    EXPECT_EQ(gift->node->m_ctrl_get_reward->SelectedIndex(), 1);
    // The two prizes stand in the middle of the window.
    const List& prizes = *gift->node->m_rewardList;
    // The middle of the list must fall on the middle of the window.
    EXPECT_FLOAT_EQ(prizes.Position().x + prizes.Size().x / 2, gift->node->Size().x / 2);
    // The right edge of the second prize is the right edge of the list, so the list is no wider
    // than its items. Otherwise the centring above would not centre the prizes.
    EXPECT_FLOAT_EQ(prizes.ItemAt(1)->Position().x + prizes.ItemAt(1)->Size().x, prizes.Size().x);
    EXPECT_TRUE(dynamic_cast<Match3::UI_CompBonusItem*>(prizes.ItemAt(0))->m_holder->Hosted());
    gift->continueClicked.Dispatch();
    gift->continueClicked.Dispatch();
    RunSeconds(1);
    EXPECT_EQ(granted.size(), 2u);
    EXPECT_EQ(Sent<AfterBonusGIft>(), 1);
}

TEST_F(TileWindows, TheMysteryGiftAnnouncementClosesByItselfAndLetsTheLevelStart) {
    // Sent directly instead of through Open, whose waiting time would already use up part of this
    // window's short show.
    context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
        PopupType::Tile_Mystery_Gift, true, PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
    RunFrames(2);
    ASSERT_TRUE(Current<TileMysteryGiftView>());
    RunSeconds(2);
    // The value passed in when opening is true, and the closing event is expected to carry true as
    // well.
    EXPECT_THAT(mysteryClosed, ElementsAre(true));
    EXPECT_FALSE(Current<PopupView>());
}

TEST_F(TileWindows, TheBalloonsGiftIsPaidOnceThroughTheAwardWindowAndEndsTheBalloon) {
    ServeGifts({Entry(1, 10)});
    ServeRows<Config::BalloonGiftConfig>(1, [](auto& row, int) {
        row.Id = 1;
        // Item 1 has type coin in the rows that ServeGifts sets up, which is what the icon checks
        // below go by.
        row.Rewards = {Entry(1, 30)};
        row.durationTime = 60;
    });
    const Handle<TileBalloonAwardView> balloon = Open<TileBalloonAwardView>(PopupType::BalloonAward, 0);
    ASSERT_TRUE(balloon);
    EXPECT_TRUE(balloon->node->m_iconBulb->IsVisible()) << "coins show as coins, not as a gem";
    EXPECT_FALSE(balloon->node->m_iconDiamond->IsVisible());
    EXPECT_EQ(balloon->node->m_num1->Text(), "30") << "the count alone";
    balloon->btnFreeClicked.Dispatch();
    // A second press must not pay again; the single grant of 30 below checks this.
    balloon->btnFreeClicked.Dispatch();
    RunSeconds(1);
    ASSERT_TRUE(Current<AwardView>());
    EXPECT_THAT(granted, ElementsAre(Grant{1, 30, SlotName(SlotType::BalloonAward)}));
    // A time has been written to the balloon's record, which marks this balloon as used.
    EXPECT_NE(Document()->balloonData->lastWatchTime, 0);
}

TEST_F(TileWindows, AVipGivesUpAndLeavesTheGiftsWithoutAnInterstitial) {
    ServeGifts({Entry(1, 10), Entry(1, 10)});
    MakeVip(true);
    adverts.ready = true;
    // If an advert were shown in spite of the VIP card, it would stay open and the level would not
    // end.
    adverts.held = true;
    const Handle<TileReplayView> replay = Open<TileReplayView>(PopupType::Tile_Replay);
    ASSERT_TRUE(replay);
    replay->btnCloseClicked.Dispatch();
    // Checked straight after the press: with no advert in between, the end of the level needs no
    // waiting.
    EXPECT_THAT(ends, ElementsAre(std::pair{false, false}));
    RunSeconds(1);
    const Handle<TileCardGiftView> cards = Open<TileCardGiftView>(PopupType::Tile_Card_Gift);
    ASSERT_TRUE(cards);
    cards->btnCloseClicked.Dispatch();
    RunSeconds(1);
    const Handle<TileBonusGiftView> box = Open<TileBonusGiftView>(PopupType::Tile_Bonus_Gift);
    ASSERT_TRUE(box);
    box->btnGiveUpClicked.Dispatch();
    RunSeconds(1);
    // One from the cards and one from the box: each gift that is turned down still has to let the
    // level go on.
    EXPECT_EQ(Sent<AfterBonusGIft>(), 2);
    EXPECT_FALSE(adverts.shown);
    EXPECT_EQ(AdvertCounts().currentDayInterstitialNumber, 0);
}

TEST_F(TileWindows, TheRewardedAdvertsKeepToTheDaysCapAndCountTowardIt) {
    ServeRows<Config::BalloonGiftConfig>(1, [](auto& row, int) {
        row.Id = 1;
        row.Rewards = {Entry(1, 30)};
        row.durationTime = 60;
    });
    // An advert is ready throughout, so a refusal in the second case can only come from the day's
    // cap.
    adverts.ready = true;
    // A revive by advert: offered and counted while the day has adverts left, neither offered nor given after.
    const struct {
        int watchedToday;
        bool offered;
        int watchedAfter;
    } revives[] = {{0, true, 1}, {advertsPerDay, false, advertsPerDay}};
    for (const auto& revive : revives) {
        sent.clear();
        // Writes the day's count directly, so no adverts have to be played to reach the cap.
        AdvertCounts().currentDayAdsNumber = revive.watchedToday;
        const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->node->m_ctrl_showAd->SelectedIndex(), revive.offered ? 1 : 0) << revive.watchedToday;
        // The signal is dispatched even when the button is not offered, so the refusal must come
        // from the handler and not just from hiding the button.
        failed->btnAdClicked.Dispatch();
        RunSeconds(1);
        EXPECT_EQ(Sent<GameEvents::TileResurgenceEvent>(), revive.offered ? 1 : 0) << revive.watchedToday;
        EXPECT_EQ(AdvertCounts().currentDayAdsNumber, revive.watchedAfter) << revive.watchedToday;
        // Past the cap the press tells the player that there is no advert, in front of the window.
        if (!revive.offered) {
            const Handle<PopupView> notice = Current<PopupView>();
            ASSERT_TRUE(notice && notice->PopupData->popupType == PopupType::Common);
            notice->Close();
            RunSeconds(1);
        }
        // A refused revive leaves the window open. It is closed here so that the next window opens
        // on a free queue.
        if (const Handle<TileFailedView> open = Current<TileFailedView>())
            open->Close();
        RunSeconds(1);
    }
    // The balloon's advert is neither held back by the cap nor counted toward it.
    const Handle<TileBalloonAwardView> balloon = Open<TileBalloonAwardView>(PopupType::BalloonAward, 1);
    ASSERT_TRUE(balloon);
    balloon->btnAdClicked.Dispatch();
    RunSeconds(1);
    EXPECT_TRUE(Current<AwardView>());
    // The count stays at the cap left by the last case above, although the balloon's advert was
    // played and its award is on show.
    EXPECT_EQ(AdvertCounts().currentDayAdsNumber, advertsPerDay);
}

TEST_F(TileWindows, TheAdvertReportsNameTheWindowsSlot) {
    // Recording starts before the first window, since the report of an offered advert is made
    // without a press.
    RecordedTileAnalytics& analytics = RecordTileAnalytics();
    ServeGifts({Entry(1, 10), Entry(1, 10)});
    adverts.ready = true;
    const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
    ASSERT_TRUE(failed);
    failed->btnAdClicked.Dispatch();
    RunSeconds(1);
    const Handle<TileBonusGiftView> gift = Open<TileBonusGiftView>(PopupType::Tile_Bonus_Gift);
    ASSERT_TRUE(gift);
    gift->btnOpenGiftClicked.Dispatch();
    // Gathers the slot from each report of the given name, in the order sent. A report without the
    // property gives an empty string, which the comparison then shows as a mismatch.
    const auto spaces = [&analytics](const std::string& name) {
        std::vector<std::string> found;
        for (const Json& properties : analytics.Named(name))
            found.push_back(properties.value("ads_space", ""));
        return found;
    };
    EXPECT_THAT(spaces("ads_btn"), ElementsAre("TileFailed", "BonusGift"));
    // Each press is reported by its window, and again by the advert rules as they play it.
    EXPECT_THAT(spaces("click_ads_btn"), ElementsAre("TileFailed", "TileFailed", "BonusGift", "BonusGift"));
    // Only the gift reports a reward, as a revive hands out no items. The ASSERT also guards the
    // front() call on the next line.
    ASSERT_THAT(spaces("ads_reward"), ElementsAre("BonusGift"));
    // The details are JSON kept as text inside the report, so they are parsed a second time. If
    // they are missing, the fallback "null" parses to a value of size 0 and the next check fails.
    const Json rewards = Json::parse(analytics.Named("ads_reward").front().value("reward_details", "null"));
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]["Num"], 50);
    EXPECT_EQ(rewards[1]["ItemId"], 2);
}

TEST_F(TileWindows, TheChildPanelTestOpensTheCommonWindowOverAWindowAndItsButtonClosesIt) {
    const Handle<TileFailedView> failed = Open<TileFailedView>(PopupType::Tile_Failed, false);
    ASSERT_TRUE(failed);
    Container& root = *failed->uiNode;
    // Taken before the child opens: the old count is also the index at which the new holder
    // appears.
    const int before = root.ChildCount();
    failed->测试子窗口();
    RunSeconds(1);
    ASSERT_EQ(root.ChildCount(), before + 1) << "the child's holder";
    // Casts to references throw on a wrong type, so an unexpected widget fails the test here
    // instead of being used.
    auto& holder = dynamic_cast<Container&>(root.ChildAt(before));
    ASSERT_EQ(holder.ChildCount(), 1);
    auto& child = dynamic_cast<Common::UI_CommonWindow&>(holder.ChildAt(0));
    EXPECT_TRUE(child.IsVisible());
    child.m_buttonOne->Click({});
    RunSeconds(1);
    EXPECT_EQ(holder.ChildCount(), 0) << "the child is gone; its holder stays";
    EXPECT_TRUE(Current<TileFailedView>()) << "the window itself stays";

    // A window without a panel opens no child, where the child was made and dropped at once and then shown.
    const Handle<FPopupView> bare = SceneObject::Create("bare")->AddComponent<FPopupView>();
    // This view was made by hand without the queue, so it has no panel. The frames after the call
    // give any delayed step the chance to run.
    bare->测试子窗口();
    RunFrames(2);
    EXPECT_FALSE(bare->uiNode);
}

} // namespace
