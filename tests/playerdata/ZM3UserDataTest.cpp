/*
 * Checks the player's match record: booster stock, tries per level, and the free-booster offer
 * with its count, cool-down and advert conditions. The fixture serves one GameConfig row and
 * listens both to the record's own event and to the bus, while the analytics recorder keeps what
 * is reported. A test can so compare the stored state with what was announced and reported. Level,
 * last show time and advert count are written straight into the stored data to reach a state
 * without playing up to it.
 */
#include "playerdata/ZM3UserData.h"

#include "core/ZEventManager.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Tile.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;

class M3Record : public testing::Test {
protected:
    // analytics is a reference and has to be bound here, which also puts the recorder in place
    // before the body touches the record.
    M3Record() : analytics(RecordTileAnalytics()) {
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            row.MaxEnergy = 5;
            // Opens at level 3; cool-downs 600 s and 1800 s; 2 per offer; 30 gems; 10 s to choose.
            row.FreeBoosterInfo = {3, 600, 1800, 2, 30, 10};
        });
        bus->Listen<GameEvents::FreeBoosterCountChange>({Unowned, [this]() { ++countChanges; }});
        record = world.userData->m3UserData;
        record->BoosterChangeEvent.AddListener(
            {Unowned, [this](std::string id, int32_t change) { changes.emplace_back(id, change); }});
    }

    int32_t Now() { return static_cast<int32_t>(ServerTimeTranslator::Instance().ServerUnixTimestampSecond()); }

    PlayerDataWorld world;
    RecordedTileAnalytics& analytics;
    Handle<ZEventManager> bus;
    Ref<ZM3UserData> record;
    std::vector<std::pair<std::string, int32_t>> changes;
    int countChanges = 0;
};

TEST_F(M3Record, BoosterStockChangesAreAnnouncedAndSpendingNeedsEnough) {
    EXPECT_EQ(record->GetBoosterCount("auto_match"), 0);
    // A refused spend is neither reported as a use nor announced; the list of changes below holds
    // only the grant and the paid spend.
    EXPECT_FALSE(record->CostBooster("auto_match", 1));
    EXPECT_TRUE(analytics.Named("booster_use").empty());

    record->AddBoosterCount("auto_match", 5);
    EXPECT_TRUE(record->CostBooster("auto_match", 2));
    EXPECT_EQ(record->GetBoosterCount("auto_match"), 3);
    // The change is signed: a spend of 2 arrives as -2.
    EXPECT_THAT(changes, ElementsAre(std::pair<std::string, int32_t>{"auto_match", 5},
                                     std::pair<std::string, int32_t>{"auto_match", -2}));
    const auto used = analytics.Named("booster_use");
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0]["before_num"], 5);
    EXPECT_EQ(used[0]["after_num"], 3);
    // The stored document holds the same count, so the record writes through to what gets saved.
    EXPECT_EQ(world.userData->GetData()->m3UserData->booster.at("auto_match"), 3);
}

TEST_F(M3Record, TriesAccumulateForTheAttemptLevelOnly) {
    record->StartLevel(7);
    record->StartLevel(7);
    for (int i = 0; i < 3; ++i)
        record->IncreaseLevelFail(7);
    // Level 9 is not the level being attempted, so its failure is not counted and the standing 3
    // of level 7 comes back.
    EXPECT_EQ(record->IncreaseLevelFail(9), 3);
    EXPECT_EQ(record->GetPlayCount(7), 3);
    EXPECT_EQ(record->GetPlayCount(8), 0);
    record->StartLevel(8);
    // Starting level 8 begins its own count at 0; the 3 tries of level 7 do not carry over.
    EXPECT_EQ(record->GetPlayCount(8), 0);
    record->LevelFinish(8);
    // Finishing leaves no level under attempt, which is stored as 0.
    EXPECT_EQ(record->Data().failLevel, 0);
}

TEST_F(M3Record, FreeBoostersAddUpAndNeverGoBelowZero) {
    record->AddFreeBooster("ads");
    record->AddFreeBooster("gem");
    // Each gain adds the 2 of the config row, whichever way it was paid for: 2 + 2 = 4. Taking 5
    // from that stops at 0.
    EXPECT_EQ(record->FreeBoosterCount(), 4);
    record->SubFreeBooster(5);
    EXPECT_EQ(record->FreeBoosterCount(), 0);
    // Two gains and one loss; the loss that was cut short still counts as one change.
    EXPECT_EQ(countChanges, 3);
    const auto gains = analytics.Named("temp_booster_gain");
    ASSERT_EQ(gains.size(), 2u);
    // residue_num is the stock after the gain, not the amount gained.
    EXPECT_EQ(gains[1]["residue_num"], 4);
    EXPECT_EQ(gains[1]["reward_type"], "gem");
    EXPECT_EQ(record->FreeBoosterPrice(), 30);
    EXPECT_EQ(record->FreeBoosterCloseTime(), 10);
}

TEST_F(M3Record, TheOfferWaitsForLevelCoolDownAndAdvert) {
    constexpr int advertsPerDay = 3;
    // The advert strategy of this world does not open the offer.
    ServeAdvertStrategy(advertsPerDay);
    ReadyAdverts& adverts = ProvideAdvertManager(true);
    EXPECT_FALSE(record->ShouldShowFreeBoosterPanel());
    world.userData->GetData()->userBase->level = 3;
    // With this set the shorter wait of 600 s applies. The bound is strict: after exactly 600 s
    // the offer still waits, after 601 s it passes on to the advert check.
    record->FreeBoosterNormalCD(true);
    record->Data().freeBoosterLastShowTime = Now() - 600;
    EXPECT_FALSE(record->ShouldShowFreeBoosterPanel());
    record->Data().freeBoosterLastShowTime = Now() - 601;
    adverts.ready = false;
    EXPECT_FALSE(record->ShouldShowFreeBoosterPanel());
    adverts.ready = true;
    // A ready advert counts for nothing once the day's adverts are used up.
    ZStoreSections::Current().ads->_data->currentDayAdsNumber = advertsPerDay;
    EXPECT_FALSE(record->ShouldShowFreeBoosterPanel());
    // Two of three adverts used gets past the advert check, and then the strategy's own switch
    // turns the offer down.
    ZStoreSections::Current().ads->_data->currentDayAdsNumber = advertsPerDay - 1;
    EXPECT_FALSE(record->ShouldShowFreeBoosterPanel());
    std::vector<std::string> reasons;
    for (const Json& shown : analytics.Named("free_booster_panel"))
        reasons.push_back(shown["reason"]);
    // One report for each refusal, naming the first rule that failed in the order level,
    // cool-down, advert, strategy. A used-up day gives the same reason as an advert that is not
    // loaded.
    EXPECT_THAT(reasons, ElementsAre("level not enough", "countdown...", "AD not load", "AD not load", "not open"));
    // Showing does not ask the rules again; it stamps the time from which the next cool-down is
    // counted.
    record->ShowFreeBoosterPanel();
    EXPECT_EQ(record->Data().freeBoosterLastShowTime, Now());
}

} // namespace
