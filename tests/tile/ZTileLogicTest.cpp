/*
 * Drives a tile level's play, end, win and gift steps by sending events, then checks the windows,
 * energy, analytics and player records that result. The fixture serves the tables, makes the event
 * bus and both logics, and listens in: events land in sent, opened windows in opened, and the
 * callbacks of loading covers in covered. Tests about a level call Play, then BuildBoard where
 * tiles are needed, then send the ending event. Gift tests skip the level and send OnCloseWinView
 * directly. Some effects come after a delay, so frames must run between sending and checking.
 */
#include "tile/ZTileLogic.h"

#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Tile.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Daily.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Levels.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using namespace GameEvents::Tile;
using testing::ElementsAre;

// The road of a level with both logics and, where a case needs one, a board built from a row of free tiles.
class TileLevelRoad : public testing::Test {
protected:
    // Served as the day's advert cap, so the cap test can step across it with 3 and 4 adverts
    // already used.
    static constexpr int advertsPerDay = 4;

    // One gift band over levels 1 to 99 with three gifts a segment, drawing its gifts by these rates, for a player who
    // has finished level 1.
    void ServeOneGiftBandAfterLevel1(std::vector<int32_t> randomRate) {
        ServeRows<Config::BonusGiftConfig>(1, [&randomRate](auto& row, int) {
            row.Id = 1;
            row.Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
            row.Region->StartLevel = 1;
            row.Region->EndLevel = 99;
            row.SegmentPopTimes = 3;
            row.RandomRate = randomRate;
        });
        // Level 1 lies inside the band of 1 to 99, so the next gift step finds this row.
        world.userData->GetData()->userBase->finishedLevel = 1;
    }

    // Members are initialised in declaration order, so world already exists when the analytics and
    // adverts are set up here. In the body the bus has to come before the Count and Listen calls,
    // which use it.
    TileLevelRoad() : analytics(RecordTileAnalytics()), adverts(ProvideAdvertManager(false)) {
        ServeAdvertStrategy(advertsPerDay);
        // With these values entering a level takes energy from 5 to 4, and a win brings it back to
        // 5.
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.MaxEnergy = 5;
            row.PerEnergyRecoverCd = 1800;
            row.EnterLife = 1;
            row.EnterM3Energy = 1;
            row.SuccessM3Energy = 1;
            row.FreeBoosterInfo = {3, 600, 1800, 2, 30, 10};
        });
        ServeLevelGroups({{1, "2301", 1, 5}});
        ServeLevelCounts(10, 1, {}, 8);
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        gameLogic = SceneObject::Create("ZTileGameLogic")->AddComponent<ZTileGameLogic>();
        // The logic shares the fixture's signal, so the listener added below hears each window it
        // asks for.
        gameLogic->showPopupSignal = popups;
        tileLogic = SceneObject::Create("ZTileLogic")->AddComponent<ZTileLogic>();
        popups->AddListener({Unowned, [this](Ref<ShowPopupData> data) { opened.push_back(data); }});
        Count<TilePlayLevel>();
        Count<GameEvents::ShowEnergyDialog>();
        Count<GameEvents::PromptShowTip>();
        Count<AfterBonusGIft>();
        Count<GameEvents::GameToHome>();
        // The callback is kept rather than run. What waits behind the loading cover therefore
        // happens when a test calls covered.back()(), which lets the state before and after be
        // checked apart.
        bus->Listen<GameEvents::ShowLoadingDialogEvent>(
            {Unowned, [this](GameEvents::ShowLoadingDialogEvent* event) { covered.push_back(event->callback); }});
        bus->Listen<GameEvents::Tile::TileStartGame>({Unowned, [this](TileStartGame*) { sent.push_back("start"); }});
        Energy(5);
    }

    template <class T>
    void Count() {
        // The type's name is the key, and SentCount must build it the same way. A type that was
        // not passed to Count in the constructor gives 0 there, however often it was sent.
        bus->Listen<T>({Unowned, [this]() { sent.push_back(std::string(typeid(T).name())); }});
    }
    template <class T>
    int SentCount() const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), std::string(typeid(T).name())));
    }

    // Writes the record's raw value, while the reader below goes through ZEnergyData, the view
    // that the player data offers.
    void Energy(int value) { world.userData->GetData()->energy->curValue = value; }
    int Energy() const { return world.userData->ZEnergyData->curValue(); }

    std::vector<PopupType> Opened() const {
        std::vector<PopupType> types;
        for (const auto& data : opened)
            types.push_back(data->popupType);
        return types;
    }

    // A board of `tiles` free tiles in a row, built as the level would build it.
    void BuildBoard(int tiles) {
        // Three tiles land at x 0, 100 and 200 on a single layer, so none lies on another and all
        // can be taken. Callers pass multiples of 3, since tiles clear in triples: 3 tiles make
        // one goal, 6 make two.
        auto layout = MakeRef<M3LevelLayout>();
        std::vector<std::vector<int>> row;
        for (int i = 0; i < tiles; ++i)
            row.push_back({i * 100, 0});
        layout->l.push_back({{0, 0, 0}, row});
        board = SceneObject::Create("Board")->AddComponent<M3GameManager>();
        board->SetLevelSource(layout, 3);
        // Gives the board frames to build its items before a test reads m_LeftItemList.
        RunSeconds(1);
    }

    void Play() {
        bus->Send(TilePrepare::Create(1));
        // The entry's energy is charged a second after the request, so 1.1 seconds is just enough
        // to see it paid.
        RunSeconds(1.1);
    }

    // Declared first so that it is built before the members that rely on it and destroyed after
    // them.
    PlayerDataWorld world;
    RecordedTileAnalytics& analytics;
    ReadyAdverts& adverts;
    Ref<ShowPopupSignal> popups = MakeRef<ShowPopupSignal>();
    Handle<ZEventManager> bus;
    Handle<ZTileGameLogic> gameLogic;
    Handle<ZTileLogic> tileLogic;
    Handle<M3GameManager> board;
    std::vector<Ref<ShowPopupData>> opened;
    std::vector<std::string> sent;
    std::vector<Action> covered;
};

TEST_F(TileLevelRoad, ThePlayRequestPassesTheEnergyGateOrAsksForEnergy) {
    const struct {
        int energy;
        bool unlimited;
        bool advert;
        int plays;
        int energyDialogs;
        std::vector<PopupType> popups;
    } cases[] = {
        {5, false, false, 1, 0, {}},
        {0, false, true, 0, 0, {PopupType::ADEnegy}},
        {0, false, false, 0, 1, {}},
        {0, true, false, 1, 0, {}},
    };
    for (const auto& gate : cases) {
        sent.clear();
        opened.clear();
        // A case that plays leaves the state at Match3, and a running level ignores further play
        // requests. Without the reset the last case could not start after the first.
        ApplicationContext::Instance().SetState(GameState::Room);
        Energy(gate.energy);
        // The stamp is in milliseconds: the start time in seconds times 1000, plus 3600000 for one
        // hour ahead. Zero takes the unlimited energy away again for the next case.
        world.userData->GetData()->energy->unlimitedTimeStamp = gate.unlimited ? testStartTime * 1000LL + 3600000 : 0;
        adverts.ready = gate.advert;
        bus->Send(TilePrepare::Create(1));
        EXPECT_EQ(SentCount<TilePlayLevel>(), gate.plays) << gate.energy << gate.unlimited;
        EXPECT_EQ(SentCount<GameEvents::ShowEnergyDialog>(), gate.energyDialogs) << gate.energy;
        // The energy window says it all; no tip is laid over it.
        EXPECT_EQ(SentCount<GameEvents::PromptShowTip>(), 0) << gate.energy;
        EXPECT_EQ(Opened(), gate.popups) << gate.energy;
    }
}

// Once the day's adverts are used up, neither the play request nor the gift step offers one, ready as it may be.
TEST_F(TileLevelRoad, ADayAtItsAdvertCapOffersNoAdvertEnergyAndNoGift) {
    adverts.ready = true;
    ServeOneGiftBandAfterLevel1({1, 0, 0});
    // With 3 of 4 adverts used, the request at zero energy opens the advert window and the win
    // step the card gift. With 4 used, the request asks for the energy dialog and the win step
    // goes straight to the reward. Both steps add to the same opened list, so the expected list
    // covers them together.
    for (const int advertsToday : {advertsPerDay - 1, advertsPerDay}) {
        const bool offered = advertsToday < advertsPerDay;
        sent.clear();
        opened.clear();
        ZStoreSections::Current().ads->_data->currentDayAdsNumber = advertsToday;
        Energy(0);
        bus->Send(TilePrepare::Create(1));
        EXPECT_EQ(SentCount<GameEvents::ShowEnergyDialog>(), offered ? 0 : 1) << advertsToday;
        bus->Send<OnCloseWinView>();
        const std::vector<PopupType> expected =
            offered ? std::vector<PopupType>{PopupType::ADEnegy, PopupType::Tile_Card_Gift}
                    : std::vector<PopupType>{PopupType::Tile_Reward};
        EXPECT_EQ(Opened(), expected) << advertsToday;
    }
}

TEST_F(TileLevelRoad, PlayingCostsEnergyASecondLaterAndARunningLevelIgnoresMoreTaps) {
    bus->Send(TilePrepare::Create(1));
    // The state changes at once but the energy does not, so a second request is already refused
    // during the delay.
    EXPECT_EQ(ApplicationContext::Instance().State(), GameState::Match3);
    EXPECT_EQ(Energy(), 5);
    RunSeconds(1.1);
    EXPECT_EQ(Energy(), 4);
    EXPECT_EQ(world.userData->m3UserData->GetPlayCount(1), 1);
    EXPECT_EQ(covered.size(), 1u);

    bus->Send(TilePrepare::Create(1));
    bus->Send(TileStartGame::Create(1, false));
    RunSeconds(1.1);
    EXPECT_EQ(Energy(), 4);
    // One start comes from the first request and one is the event this test sent itself. A third
    // would mean that the second request had got through.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "start"), 2);
    EXPECT_EQ(analytics.Named("start_level").size(), 1u);
}

TEST_F(TileLevelRoad, AWinRefundsTheEntryAndOpensTheWinWindow) {
    Play();
    BuildBoard(3);
    // The loop walks a copy, so it stays valid if taking a tile changes the board's own list.
    const std::vector<Ref<M3Item>> tiles = board->m_LeftItemList;
    for (const Ref<M3Item>& tile : tiles)
        board->TakeTile(tile);
    RunSeconds(2);
    ASSERT_EQ(board->GoalCount(), 0);
    bus->Send<OnGoalCountChange>();
    // The entry took 5 to 4 and the win gives 1 back.
    EXPECT_EQ(Energy(), 5);
    EXPECT_THAT(Opened(), ElementsAre(PopupType::Tile_Win));
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetPassedLevelCount(), 1);
}

TEST_F(TileLevelRoad, AReplayReportsTheAbandonedAttemptAndCostsEnergy) {
    ServeRows<Config::LevelConfigConfig>(1, [](auto& row, int) {
        row.Id = 1;
        row.Difficulty = 3;
    });
    // Matches the Id of the row served above, so the replay can look its level up.
    LevelDataModel::Instance().CurrLevelID(1);
    Play();
    BuildBoard(6);
    const std::vector<Ref<M3Item>> tiles = board->m_LeftItemList;
    const int kind = tiles.at(0)->Type();
    // Takes one kind alone, which leaves 3 of the 6 tiles and one of the two goals. The abandoned
    // attempt must report those 3 as remaining.
    for (const Ref<M3Item>& tile : tiles)
        if (tile->Type() == kind)
            board->TakeTile(tile);
    RunSeconds(2);
    ASSERT_EQ(board->GoalCount(), 1);
    bus->Send<OnEventReplayCurrLevel>();
    RunSeconds(2);
    // The replay deals the whole layout again, so both goals are back. Energy is then 5 - 1 - 1 =
    // 3, as the second attempt is paid for like the first.
    EXPECT_EQ(board->GoalCount(), 2);
    const auto ends = analytics.Named("end_level");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["remaining_elements"], 3);
    EXPECT_EQ(ends[0]["level_result"], false);
    EXPECT_EQ(Energy(), 3);
    EXPECT_EQ(world.userData->m3UserData->GetPlayCount(1), 2);
    std::vector<std::string> names = analytics.Names();
    // Booster and click reports may fall between the others, so they are dropped before the order
    // of the last three is compared.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name == "booster_use" || name == "ui_click"; }),
                names.end());
    EXPECT_THAT(std::vector<std::string>(names.end() - 3, names.end()),
                ElementsAre("end_level", "retry_level", "start_level"));
}

TEST_F(TileLevelRoad, TheGiftStepDropsAnEntryThatNamesNoWindowAndGoesOnToTheReward) {
    adverts.ready = true;
    ServeOneGiftBandAfterLevel1({0, 0, 0});
    world.userData->GetData()->bonusGiftData = MakeRef<Data::BonusGiftData>();
    world.userData->GetData()->bonusGiftData->countList = {7, 2};
    // Loading again makes the gift record take up the data object that was just put in.
    world.userData->Load(world.userData->GetData());
    // The 7 names no window: it is removed, leaving {2}, and the step ends in the reward with a
    // multiplier of 1. The next close takes the 2 and opens the bonus gift window.
    bus->Send<OnCloseWinView>();
    EXPECT_THAT(world.userData->GetData()->bonusGiftData->countList, ElementsAre(2));
    EXPECT_EQ(SentCount<AfterBonusGIft>(), 1);
    ASSERT_THAT(Opened(), ElementsAre(PopupType::Tile_Reward));
    const auto context = std::any_cast<Ref<TileRewardContext>>(opened.back()->Context);
    EXPECT_EQ(context->coinMutiple, 1);

    bus->Send<OnCloseWinView>();
    EXPECT_THAT(Opened(), ElementsAre(PopupType::Tile_Reward, PopupType::Tile_Bonus_Gift));
    // All rates 0: nothing to rotate, the reward follows at once.
    bus->Send<OnCloseWinView>();
    EXPECT_EQ(SentCount<AfterBonusGIft>(), 2);
    // The multiplier carried by the event must reach the context of the reward window.
    bus->Send(AfterBonusGIft::Create(3));
    EXPECT_EQ(std::any_cast<Ref<TileRewardContext>>(opened.back()->Context)->coinMutiple, 3);
}

// The gift after a win belongs to the band of the level just won, and the gift windows draw from that band's row even
// when the record had chosen another band when the player data was loaded.
TEST_F(TileLevelRoad, TheGiftStepAndItsWindowsTakeTheBandOfTheLevelJustWon) {
    adverts.ready = true;
    // Band 1 covers levels 1 to 10 with no pops, band 2 levels 11 to 60 with one pop for every ten
    // levels. The rates leave the card gift as the single kind to draw.
    ServeRows<Config::BonusGiftConfig>(2, [](auto& row, int i) {
        row.Id = i + 1;
        row.Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
        row.Region->StartLevel = i == 0 ? 1 : 11;
        row.Region->EndLevel = i == 0 ? 10 : 60;
        row.SegmentLength = 10;
        row.SegmentPopTimes = i == 0 ? 0 : 1;
        row.RandomRate = {1, 0, 0};
    });
    Data::UserBaseData& player = *world.userData->GetData()->userBase;
    player.level = 10;
    // Loaded at level 10, the record holds the first band.
    world.userData->Load(world.userData->GetData());
    const Ref<ZBonusGiftData> gifts = ZStoreSections::Current().bonusGift;
    ASSERT_TRUE(gifts->BonusGift());
    const struct {
        int won;
        int popTimesBefore;
        int band;
        bool gift;
    } wins[] = {
        {10, 0, 1, false}, // the first band offers none
        {20, 0, 2, true},  // the last level of a segment brings the pop still due
        {20, 1, 2, false}, // the segment's one pop is used up
        {30, 1, 2, true},  // a new segment starts its count over
    };
    for (const auto& win : wins) {
        player.finishedLevel = win.won;
        // After winning level 10 the player stands at 11, which is already in band 2. Expecting
        // band 1 there shows that the band follows finishedLevel and not level.
        player.level = win.won + 1;
        gifts->_data->popTimes = win.popTimesBefore;
        opened.clear();
        bus->Send<OnCloseWinView>();
        ASSERT_TRUE(gifts->BonusGift()) << win.won;
        EXPECT_EQ(gifts->BonusGift()->Id, win.band) << win.won;
        EXPECT_EQ(Opened(), win.gift ? std::vector<PopupType>{PopupType::Tile_Card_Gift}
                                     : std::vector<PopupType>{PopupType::Tile_Reward})
            << win.won;
    }
    // The rotation lives in the saved document.
    EXPECT_EQ(&world.userData->GetData()->bonusGiftData->countList, &gifts->getCountList());
}

// A pop still due comes for certain once the pops due are as many as the levels left in the segment, and before that
// each win has an even chance of one.
TEST_F(TileLevelRoad, AGiftIsCertainOnlyWhenThePopsDueCatchUpWithTheLevelsLeftInTheSegment) {
    adverts.ready = true;
    const auto serve = [](int32_t popTimes) {
        ServeRows<Config::BonusGiftConfig>(1, [popTimes](auto& row, int) {
            row.Id = 1;
            row.Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
            row.Region->StartLevel = 11;
            row.Region->EndLevel = 60;
            row.SegmentLength = 10;
            row.SegmentPopTimes = popTimes;
            row.RandomRate = {1, 0, 0};
        });
    };
    Data::UserBaseData& player = *world.userData->GetData()->userBase;
    const Ref<ZBonusGiftData> gifts = ZStoreSections::Current().bonusGift;
    // Plays the same win repeatedly with popTimes put back to 0, so an earlier gift cannot use up
    // the pops due and each round starts from the same odds.
    const auto giftsAfterWins = [&](int32_t won, int wins) {
        int shown = 0;
        for (int i = 0; i < wins; ++i) {
            player.finishedLevel = won;
            player.level = won + 1;
            gifts->_data->popTimes = 0;
            opened.clear();
            bus->Send<OnCloseWinView>();
            shown += Opened() == std::vector<PopupType>{PopupType::Tile_Card_Gift} ? 1 : 0;
        }
        return shown;
    };
    // Level 11 opens the segment 11 to 20, with ten levels left for one pop, so each win is an
    // even chance. All 64 going the same way is too unlikely to matter. At level 20 one level is
    // left for one pop, which makes the gift certain.
    serve(1);
    const int early = giftsAfterWins(11, 64);
    EXPECT_GT(early, 0) << "ten levels are left for the one pop due";
    EXPECT_LT(early, 64) << "ten levels are left for the one pop due";
    EXPECT_EQ(giftsAfterWins(20, 8), 8) << "the last level of the segment";
    // A win outside the band lets the record take the band's new row.
    serve(10);
    // Level 5 lies below the band's start at 11, so no gift is due.
    EXPECT_EQ(giftsAfterWins(5, 1), 0);
    EXPECT_EQ(giftsAfterWins(11, 8), 8) << "ten pops due for ten levels left";
}

TEST_F(TileLevelRoad, TheRotationHoldsEachGiftAsOftenAsItsRate) {
    // An entry is the rate's position counted from 1: rate 2 gives 1 twice, rate 1 gives 2 once,
    // rate 0 leaves out 3. The fourth rate adds nothing despite its 5.
    std::vector<int32_t> rotation = ZTileGameLogic::getRandomList({2, 1, 0, 5});
    // Sorted because the order of the rotation is not fixed.
    std::sort(rotation.begin(), rotation.end());
    EXPECT_THAT(rotation, ElementsAre(1, 1, 2));
    EXPECT_TRUE(ZTileGameLogic::getRandomList({}).empty());
}

// The collector's "level_end" reports the boosters bought during the level, whatever was used of them or of the
// free ones.
TEST_F(TileLevelRoad, TheLevelsEndReportsTheBoostersBoughtNotThoseUsed) {
    const struct {
        int bought;
        int used;
        int reported;
    } cases[] = {{0, 2, 0}, {3, 0, 3}, {2, 1, 2}};
    for (const auto& level : cases) {
        // Lets Play start a new level each round, since a state of Match3 would block the request.
        ApplicationContext::Instance().SetState(GameState::Room);
        Play();
        BuildBoard(3);
        board->PropsNumber = level.bought;
        for (int use = 0; use < level.used; ++use)
            bus->Send<GameEvents::UseBoosterSuccessEvent>();
        // Starts just before the level ends, so lines logged while it was being played are not
        // searched.
        LogCapture log;
        bus->Send(TileEndGame::Create(false, true));
        std::vector<Json> ends;
        for (const std::string& line : log.lines)
            if (const size_t at = line.find(" param:"); line.starts_with("SorvellBI") && at != std::string::npos)
                if (Json report = Json::parse(line.substr(at + 7)); report["event"] == "level_end")
                    ends.push_back(report["data"]);
        ASSERT_EQ(ends.size(), 1u) << level.bought << " bought, " << level.used << " used";
        EXPECT_EQ(ends[0]["propsPurchase"], Json({{"prompt_prop", level.reported}}))
            << level.bought << " bought, " << level.used << " used";
        // Runs what waits behind the ending's cover, so this level has gone home before the next
        // round begins.
        covered.back()();
    }
}

TEST_F(TileLevelRoad, GivingUpRecordsAFailureAndGoesHome) {
    Play();
    LevelDataModel::Instance().CurrLevelID(1);
    bus->Send(TileEndGame::Create(false, true));
    // The level is already over, so the repeat must add no second report, saved result or cover.
    // The two covers counted below are the one from starting and the one from ending.
    bus->Send(TileEndGame::Create(false, true));
    const auto ends = analytics.Named("end_level");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["exit_manually"], true);
    EXPECT_THAT(world.userData->GetData()->jumpGroupData->savedLevelRets, ElementsAre("1#0"));
    ASSERT_EQ(covered.size(), 2u);
    // Going home waits for the cover: the event and the return to Room follow from this call.
    covered.back()();
    EXPECT_EQ(SentCount<GameEvents::GameToHome>(), 1);
    EXPECT_EQ(ApplicationContext::Instance().State(), GameState::Room);
}

} // namespace
