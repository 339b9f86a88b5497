/*
 * Exercises ZUserData, the facade over one player's document, whose sections carry the numbers 1
 * to 32. Changes go in through the facade or a section wrapper, land in the document's own records
 * and, where they are announced, reach DataChangedEvent with the section that changed. The Facade
 * fixture collects those numbers in order, so a test can check both the stored value and which
 * sections were reported. SaveOrders holds the sections marked for upload, and Load swaps the
 * document and empties that list.
 */
#include "playerdata/ZUserData.h"

#include "analytics/ZPlatformUtils.h"
#include "home/ZOwnedHousesData.h"
#include "live/ZLiveSections.h"
#include "platform/base/Service.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZGameSettings.h"
#include "schema/records/Purchase.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Gifts.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroManager.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Google Test builds a new fixture object for each test, so announced starts out empty every time.
class Facade : public testing::Test {
protected:
    Facade() {
        userData.DataChangedEvent.AddListener(
            {Unowned, [this](Ref<Config::BaseData> section) { announced.push_back(section->_order()); }});
    }

    // Has to stay first: the members below bind references through the facade it holds, and
    // members are initialized in declaration order.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    // base and info stay bound to the document present at construction, so a test that calls
    // userData.Load has to read the new document through its own pointer.
    Data::UserBaseData& base = *userData.GetData()->userBase;
    Data::UserInfoData& info = *userData.GetData()->userInfo;
    std::vector<int> announced;
};

// No document is loaded here, so these calls must not depend on one: ServerCountry falls back to
// an empty text and UserAdGroup to 1.
TEST(FacadeBeforeLoading, RaisesEventsWithoutListenersAndAnswersTheTwoDocumentFreeGetters) {
    ZUserData userData;
    userData.CoinChangedEvent.Dispatch(5);
    userData.LoadedEvent.Dispatch();
    userData.OnLoaded();
    EXPECT_EQ(userData.ServerCountry(), "");
    EXPECT_EQ(userData.UserAdGroup(), 1);
    EXPECT_TRUE(userData.isLocalLogin());
}

TEST_F(Facade, MapsEverySectionToTheDocumentsOwnRecord) {
    const auto& map = userData.DataMap();
    // Stops the test before begin() and rbegin() are dereferenced on an empty map. With 32
    // distinct whole-number keys running from 1 to 32, no number is skipped.
    ASSERT_EQ(map.size(), 32u);
    EXPECT_EQ(map.begin()->first, 1);
    EXPECT_EQ(map.rbegin()->first, 32);
    EXPECT_EQ(map.at(3), userData.GetData()->energy);
    EXPECT_EQ(map.at(32), userData.GetData()->makeoverData);
    EXPECT_TRUE(userData.ZEnergyData && userData.iapData && userData.versionMap);
}

TEST_F(Facade, TheAdvertShopWrapperEmptiesTheDocumentsOwnListAndKeepsNoFacadeAlive) {
    Data::AdShopData& shop = *userData.GetData()->adShopData;
    // The item goes straight into the document's list, so its removal through the wrapper proves
    // that both work on the same record.
    shop.shopList.push_back(MakeRef<Data::AdShopData::AdShopItem>());
    ASSERT_TRUE(userData.ADShopData);
    userData.ADShopData->ClearData();
    EXPECT_TRUE(shop.shopList.empty());
    EXPECT_THAT(announced, ElementsAre(12));

    // The facade keeps the wrapper, so the wrapper must not keep the facade.
    auto other = MakeRef<ZUserData>();
    other->Load(MakeRef<Data::UserData>());
    // A weak pointer adds no owner, so expired() turns true as soon as the last Ref is gone.
    const std::weak_ptr<ZUserData> gone = other;
    other = nullptr;
    EXPECT_TRUE(gone.expired());
}

TEST_F(Facade, SendsEachMarkedSectionOnceInMarkingOrderAndLogsNoPayload) {
    EXPECT_TRUE(userData.GetSaveDatas().empty());
    // Both texts belong to section 1, which is collected below, so they are in the payload and
    // would show up if the log line contained it.
    base.fbToken = "push-token-secret";
    base.facebookId = "social-id-secret";
    // Marks 3, 1, 3, 3. Repeats are dropped and the first marking sets the place, which leaves 3,
    // 1.
    for (const int order : {3, 1, 3, 3})
        userData.SaveOrders.Add(order);

    // Has to exist before GetSaveDatas runs, or the line that call logs would be missed.
    const LogCapture log;
    const auto datas = userData.GetSaveDatas();
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_EQ(datas[0]->order, 3);
    EXPECT_EQ(datas[1]->order, 1);
    const auto decoded = BackendSerializer::DeserializeRoot<Data::UserBaseData>(*datas[1]->data);
    EXPECT_EQ(ToJson(*decoded), ToJson(base));
    // Collecting the data leaves the marks in place: both sections are still listed afterwards.
    EXPECT_EQ(userData.SaveOrders.Size(), 2u);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], testing::StartsWith("save data>>>>"));
    EXPECT_THAT(log.lines[0], testing::Not(testing::HasSubstr("secret")));

    // Sections 1 and 3 are already marked and the call is made twice, yet the count ends at 32.
    userData.MarkAllUserData();
    userData.MarkAllUserData();
    EXPECT_EQ(userData.SaveOrders.Size(), 32u);
}

TEST_F(Facade, BalancesNeverGoBelowZeroAndReportTheRequestedDelta) {
    std::vector<int64_t> changes;
    std::vector<std::pair<int64_t, std::string>> reasons;
    userData.CoinChangedEvent.AddListener({Unowned, [&](int64_t delta) { changes.push_back(delta); }});
    userData.CoinChangedReasonEvent.AddListener(
        {Unowned, [&](int64_t delta, std::string slot) { reasons.emplace_back(delta, slot); }});
    base.coins = 30;
    // 30 - 50 stops at 0. CoinChangedEvent reports what really changed, -30, while
    // CoinChangedReasonEvent passes on the requested -50.
    userData.ModifyCoins(-50, "shop");
    EXPECT_EQ(userData.GetCoins(), 0);
    // Setting the balance it already has still raises CoinChangedEvent, with 0, and announces
    // section 1 again, but raises no reason event.
    userData.SetCoins(0);
    EXPECT_THAT(changes, ElementsAre(-30, 0));
    EXPECT_THAT(reasons, ElementsAre(std::pair<int64_t, std::string>(-50, "shop")));
    EXPECT_THAT(announced, ElementsAre(1, 1));
}

TEST_F(Facade, DelayedGemsAreReleasedOnceAndOnlyWhenHeld) {
    std::vector<std::pair<int64_t, std::string>> reasons;
    userData.GemChangedReasonEvent.AddListener(
        {Unowned, [&](int64_t delta, std::string slot) { reasons.emplace_back(delta, slot); }});
    base.gems = 10;
    // The held amounts add up, 3 + 3 = 6, and stay out of GetGems until the merge makes 10 + 6 =
    // 16.
    userData.ModifyGemsDelay(3);
    userData.ModifyGemsDelay(3);
    EXPECT_EQ(userData.GetGems(), 10);
    userData.MergeGemsFromDelay("load");
    EXPECT_EQ(userData.GetGems(), 16);
    EXPECT_EQ(userData.GetGemsDelay(), 0);
    // Cleared so that the second merge, with nothing held, is judged alone. reasons is kept, so
    // its single entry shows that no second event was raised.
    announced.clear();
    userData.MergeGemsFromDelay("load");
    EXPECT_THAT(reasons, ElementsAre(std::pair<int64_t, std::string>(6, "load")));
    EXPECT_TRUE(announced.empty());
}

TEST_F(Facade, LevelsAreCappedCountedByGroupAndNeverBelowOne) {
    int levelEvents = 0;
    userData.LevelChangedEvent.AddListener({Unowned, [&] { ++levelEvents; }});
    userData.SetLevel(12);
    // The count is kept per level group, and level 12 counts toward group 2.
    EXPECT_EQ(info.passLevelGroupCount.ValueOr(2), 1);
    EXPECT_THAT(announced, ElementsAre(1));

    userData.SetLevel(700);
    EXPECT_EQ(userData.GetLevel(), PlayerDataWorld::highestLevel);
    userData.ModifyLevel(-1000);
    EXPECT_EQ(userData.GetLevel(), 1);
    userData.SetFinishedLevel(900);
    EXPECT_EQ(userData.GetFinishedLevel(), PlayerDataWorld::highestLevel);
    // Four calls but three events: SetFinishedLevel caps its value in the same way without raising
    // LevelChangedEvent.
    EXPECT_EQ(levelEvents, 3);
}

TEST_F(Facade, ALevelOutsideTheSequenceFinishesItsChangeWithoutCounting) {
    // 700 has no row, so it has no group; the level change still goes through.
    int levelEvents = 0;
    userData.LevelChangedEvent.AddListener({Unowned, [&] { ++levelEvents; }});
    // The starting size doesn't matter; what counts is that SetLevel(700) adds no entry to it.
    const auto countsBefore = info.passLevelGroupCount.size();
    userData.SetLevel(700);
    EXPECT_EQ(info.passLevelGroupCount.size(), countsBefore);
    EXPECT_EQ(levelEvents, 1);
    EXPECT_THAT(announced, ElementsAre(1));
}

TEST_F(Facade, NamesCompareOnlyWhereTheyShould) {
    int nameEvents = 0;
    userData.NameChangedEvent.AddListener({Unowned, [&] { ++nameEvents; }});
    base.userName = "Ada";
    // SetUserName compares with the stored name and does nothing when they match, while
    // UserChangedName counts and announces the same text as a change.
    userData.SetUserName("Ada");
    EXPECT_EQ(nameEvents, 0);
    EXPECT_TRUE(announced.empty());
    userData.UserChangedName("Ada");
    EXPECT_EQ(base.nameChangedTimes, 1);
    EXPECT_EQ(nameEvents, 1);
    EXPECT_THAT(announced, ElementsAre(1));

    announced.clear();
    // Of these three calls one is announced: the empty id and the repeat of fb-1 change nothing.
    userData.FacebookId("");
    userData.FacebookId("fb-1");
    userData.FacebookId("fb-1");
    EXPECT_THAT(announced, ElementsAre(1));
    EXPECT_EQ(base.bindFacebookLevel, 1);
}

TEST_F(Facade, ChangesThatAnnounceNothing) {
    int avatarEvents = 0;
    userData.AvatarUrlChangedEvent.AddListener({Unowned, [&] { ++avatarEvents; }});
    userData.SetAvatarUrl("https://example.org/a.png");
    userData.ADShopTurnNumber(4);
    userData.AssignProgressID();
    userData.PassLevel(12);
    EXPECT_EQ(avatarEvents, 1);
    EXPECT_EQ(userData.ADShopTurnNumber(), 4);
    EXPECT_EQ(userData.processId(), 1);
    // One check at the end covers the four calls, because a report from an earlier one would still
    // be in the list.
    EXPECT_TRUE(announced.empty());
}

TEST_F(Facade, CountryComesFromTheDeviceOnceAndAnEmptyDeviceCountryIsAskedAgain) {
    // With no country from the device the answer is empty and nothing is kept, so a later call
    // asks again.
    EXPECT_EQ(userData.ServerCountry(), "");
    EXPECT_TRUE(announced.empty());
    // The downcast is unchecked: it holds only while the installed ZPlatformUtils instance is a
    // ScriptedPlatformUtils.
    static_cast<ScriptedPlatformUtils*>(ZPlatformUtils::Instance())->countryCode = "DE";
    EXPECT_EQ(userData.ServerCountry(), "DE");
    EXPECT_EQ(userData.ServerCountry(), "DE");
    // Two reads with a country give one announcement: the first stores DE in section 2 and the
    // second finds it there.
    EXPECT_THAT(announced, ElementsAre(2));
}

TEST_F(Facade, AdvertGroupReadsOneUntilStored) {
    EXPECT_EQ(userData.UserAdGroup(), 1);
    userData.UserAdGroup(3);
    EXPECT_EQ(userData.UserAdGroup(), 3);
}

TEST_F(Facade, TutorialAndStoryProgress) {
    // Ties trigger steps 1003 and 1004 to normal step 1, so passing step 1 passes both of them
    // too.
    Service<ZIntroManager>().LinkTriggerStepWithNormalStep(1003, 1);
    Service<ZIntroManager>().LinkTriggerStepWithNormalStep(1004, 1);
    userData.SetFTEPassed(1003);
    EXPECT_TRUE(announced.empty());
    userData.SetFTEPassed(1);
    // 1003 was already passed and isn't added twice; 1004 joins along with step 1 and is placed
    // before it.
    EXPECT_THAT(info.passedFTEs, ElementsAre(1003, 1004, 1));
    EXPECT_TRUE(userData.IsFTEPassed(1004));

    // An option id of -1 means that the story hasn't been passed.
    EXPECT_EQ(userData.GetPassedStoryOptionId("intro"), -1);
    userData.SetStoryPassed("intro", 2);
    EXPECT_EQ(userData.GetPassedStoryOptionId("intro"), 2);
    EXPECT_TRUE(userData.IsStoryPassed("intro"));
    userData.SwapStoryAndFTEData();
    EXPECT_FALSE(userData.IsStoryPassed("intro"));
    EXPECT_FALSE(userData.IsFTEPassed(1));

    userData.SetStoryExtraRecords("intro", Json{{"furniture", 3}});
    EXPECT_EQ(userData.GetStoryExtraRecords("intro"), Json::object());
}

TEST_F(Facade, NewDocumentsTakeTheStartingBalancesSilently) {
    userData.InitUserData();
    EXPECT_EQ(userData.GetCoins(), 300);
    EXPECT_EQ(userData.GetGems(), 20);
    // Unlike SetCoins, InitUserData announces no section for the balances it sets.
    EXPECT_TRUE(announced.empty());
}

TEST_F(Facade, RandomNamesFallBackToEnglish) {
    // Asked before the name table is installed, which gives an empty name rather than a failure.
    EXPECT_EQ(ZUserDataUtils::GetRandomName(), "");
    auto table = MakeRef<Config::PlayerNameConfig>();
    auto row = MakeRef<Config::PlayerNameConfig::Row>();
    row->Id = 1;
    row->EN_NAME = "Rowan";
    row->FR_NAME = "Roseline";
    // A single row leaves the random pick one outcome, so the names expected below are fixed.
    table->rows.push_back(row);
    Config::Table<Config::PlayerNameConfig>(table).Init(false);
    ZGameSettings::Instance()->currentLanguage("FR");
    EXPECT_EQ(ZUserDataUtils::GetRandomName(), "Roseline");
    // XX matches no name column, so the pick falls back to EN_NAME.
    ZGameSettings::Instance()->currentLanguage("XX");
    EXPECT_EQ(ZUserDataUtils::GetRandomName(), "Rowan");
}

} // namespace

// The next login's document takes the place of the last one everywhere: every section wrapper works on the new
// document's record, nothing of the last login waits for upload or stands as a flag, and the two offers whose state
// follows the tables and the level are worked out at the load itself, once.
TEST_F(Facade, ALoadStartsOverOnTheNewDocumentWithEveryWrapperAndBothOffersWorkedOut) {
    auto gifts = MakeRef<Config::BonusGiftConfig>();
    auto band = MakeRef<Config::BonusGiftConfig::Row>();
    band->Id = 1;
    band->Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
    // The band covers levels 1 to 60, so the new document's level 1 falls inside it and the load
    // can choose this row.
    band->Region->StartLevel = 1;
    band->Region->EndLevel = 60;
    gifts->rows.push_back(band);
    Config::Table<Config::BonusGiftConfig>(gifts).Init(false);
    // Both section sets are reached before Load, so the checks below cover sets already used with
    // the old document.
    ZStoreSections::Current();
    ZLiveSections::Current();
    // The marks and the two flags give the load something to clear; without them the checks for a
    // clean start would prove nothing.
    userData.MarkAllUserData();
    userData.alreadyShowDecorationRewardsAd = true;
    userData.NewUser = true;

    auto next = MakeRef<Data::UserData>();
    next->userBase->userId = "5678";
    next->userBase->level = 1;
    // Drops what the setup may have announced, so that 14 and 13 can come from the load alone.
    announced.clear();
    userData.Load(next);
    EXPECT_THAT(announced, ElementsAre(14, 13)) << "the discount offer, then the bonus gift";
    EXPECT_TRUE(userData.SaveOrders.Empty());
    EXPECT_FALSE(userData.alreadyShowDecorationRewardsAd);
    EXPECT_FALSE(userData.NewUser);

    // Comparing pointers rather than contents shows that the wrapper holds the new document's
    // record itself, not an equal one.
    EXPECT_EQ(userData.ADShopData->_data, next->adShopData);
    EXPECT_EQ(userData.ownedHouses->Data(), next->ownedHouses);
    const ZStoreSections& store = ZStoreSections::Current();
    EXPECT_EQ(store.bonusGift->BonusGift(), band);
    EXPECT_EQ(store.bonusGift->_data, next->bonusGiftData);
    EXPECT_EQ(store.discountDiamond->_data, next->discountDiamondData);
    EXPECT_EQ(store.dealCard->_data, next->dealCard);
    EXPECT_EQ(store.roulette->_data, next->rouletteData);
    const ZLiveSections& live = ZLiveSections::Current();
    EXPECT_EQ(live.letter->_data, next->letterData);
    EXPECT_EQ(live.dailyGift->_data, next->dailyGiftData);
    EXPECT_EQ(live.makeover->_data, next->makeoverData);
    EXPECT_THAT(announced, ElementsAre(14, 13)) << "the offers were worked out again at their first use";
}
