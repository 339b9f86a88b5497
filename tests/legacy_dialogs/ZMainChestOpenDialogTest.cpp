/*
 * Checks the chest dialog together with the chest logic over one chest with a fixed draw. Taps go
 * straight to the buttons' click events; the listeners then record each charge, claim and report,
 * and the cards tell which state they reached. Charges and claims are made at once while the cards
 * turn over time, so tests check the lists right after a tap and the cards after some seconds. The
 * recorded lists grow through a test and are not cleared.
 */
#include "legacy_dialogs/chest/ZMainChestOpenDialog.h"

#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "live/ZChestLogic.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Levels.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::Pair;

// Used both as the chest's gem price and as the expected charge, so the two cannot drift apart.
constexpr int price = 10;

// The shipped chest dialog over chest 1 (100 coins, 5 gems, 1 energy; weights that always draw the middle reward),
// with the chest logic and a purse that pays whatever is asked and counts the charges.
class LevelChest : public testing::Test {
protected:
    // The hand-made chest table is put in after the shipped tables are loaded, so that it is the
    // one in force. The stored chest is set before the logic and the dialog are created, and the
    // dialog has half a second to open before a test begins.
    LevelChest() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        auto table = MakeRef<Config::LevelChestConfig>();
        auto row = MakeRef<Config::LevelChestConfig::Row>();
        row->Id = 1;
        // The chest follows itself, so the player still has a valid chest after claiming this one.
        row->NextChestId = 1;
        // The three lists run in step by position: 100 of item 1 with weight 0, 5 of item 2 with
        // weight 1, 1 of item 3 with weight 0. All the weight lies on the second, so a free pick
        // gives item 2.
        row->ItemId = {1, 2, 3};
        row->ItemNum = {100, 5, 1};
        row->ItemWeight = {0, 1, 0};
        row->GetAllNeedGem = price;
        table->rows.push_back(row);
        Config::Table<Config::LevelChestConfig>(table).Init(false);
        world.userData->currentLevelChestId(1);
        SceneObject::Create("chests")->AddComponent<ZChestLogic>();
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
        // Answers within the event, so a paid pick is already claimed when Tap returns.
        events->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [this](GameEvents::UserCheckAndCostItem* cost) {
                                                              charged.push_back(cost->count);
                                                              cost->callback(true);
                                                          }});
        events->Listen<GameEvents::ClaimLevelChest>(
            {Unowned, [this](GameEvents::ClaimLevelChest* claim) { claims.push_back(claim->pickedRewards); }});
        events->Listen<GameEvents::ZGB_SendLevelChestOpenBi>(
            {Unowned, [this](GameEvents::ZGB_SendLevelChestOpenBi* record) { records.push_back(record->gemCost); }});
        dialog = manager->PushDialog(ZMainChestOpenDialog::DialogName).As<ZMainChestOpenDialog>();
        EXPECT_TRUE(dialog);
        dialog->Init();
        RunSeconds(0.5);
    }

    // Fires the click without a pointer, so the dialog's own state has to turn extra presses away.
    // A missing object fails the test but only leaves this helper, and the test goes on.
    void Tap(const Handle<SceneObject>& object) {
        ASSERT_TRUE(object);
        object->GetComponent<UiButton>()->onClick.Dispatch();
    }
    // The at call throws on an index without a card, so a wrong number fails loudly.
    void TapCard(int index) { Tap(dialog->cards.at(static_cast<size_t>(index))->GetObject()); }
    EClaimedState State(int index) { return dialog->cards.at(static_cast<size_t>(index))->claimedState(); }

    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
    Handle<ZMainChestOpenDialog> dialog;
    std::vector<int> charged;
    std::vector<OrderedMap<int32_t, int32_t>> claims;
    std::vector<int> records;
};

TEST_F(LevelChest, PayingForAllTurnsEveryCardOnceAndAHurriedThumbNeitherPaysNorPicksAgain) {
    // Two presses and a card tap follow each other with no frame between them, so the dialog must
    // lock itself during the first press and not when the cards start to move.
    Tap(dialog->btnPickAllByGem);
    Tap(dialog->btnPickAllByGem);
    TapCard(1);
    EXPECT_THAT(charged, ElementsAre(price)) << "the second press must not charge again";
    ASSERT_EQ(claims.size(), 1u) << "a card tap while the cards turn must not claim again";
    // Paying for all makes one claim with the three rewards together, not one claim per card.
    EXPECT_THAT(claims[0], ElementsAre(Pair(1, 100), Pair(2, 5), Pair(3, 1)));

    // Closing while the cards turn keeps the dialog, but still reports.
    dialog->OnClose();
    EXPECT_EQ(manager->GetTop(), dialog);
    // The report carries the gems spent, here 10, and goes out even though the close is turned
    // down.
    EXPECT_THAT(records, ElementsAre(price));

    RunSeconds(2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(State(i), EClaimedState::Claimed) << "card " << i;
    EXPECT_TRUE(dialog->goAllClaimed->IsActiveSelf());
    // The turning itself must add no claim, as the rewards were claimed when the payment was
    // accepted.
    EXPECT_EQ(claims.size(), 1u);
    dialog->OnClose();
    RunSeconds(1);
    EXPECT_FALSE(manager->GetTop());
    // Each call of OnClose reports once, so the refused close and the real one make two.
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(LevelChest, AFreePickPairsTheOtherRewardsWithTheOtherCardsAndThePaymentClaimsOnlyThose) {
    // The first tap uses up the free pick. The second tap on the same card and the tap on another
    // one must add nothing.
    TapCard(2);
    TapCard(2);
    TapCard(0);
    ASSERT_EQ(claims.size(), 1u) << "one free pick only";
    EXPECT_THAT(claims[0], ElementsAre(Pair(2, 5)));
    EXPECT_EQ(State(2), EClaimedState::Claimed);
    EXPECT_EQ(State(0), EClaimedState::WaitClaimed);
    EXPECT_EQ(State(1), EClaimedState::WaitClaimed);
    // The draw gave item 2 to card 2, so the rewards left over, 100 of item 1 and 1 of item 3, go
    // to cards 0 and 1 in table order.
    EXPECT_EQ(dialog->cards[0]->txtRewardNum->text, "100");
    EXPECT_EQ(dialog->cards[1]->txtRewardNum->text, "1");
    // Only the picked card says so.
    const std::string selected = ZLocalizationManager::Instance()->Translate("TID_CODE_SELECTED");
    EXPECT_EQ(dialog->cards[2]->txtClaimStat->text, selected);
    EXPECT_EQ(dialog->cards[0]->txtClaimStat->text, "");
    EXPECT_EQ(dialog->cards[1]->txtClaimStat->text, "");

    Tap(dialog->btnPickRemainingByGem);
    Tap(dialog->btnPickRemainingByGem);
    // Two presses make one charge, at the same price of 10 as for picking all three.
    EXPECT_THAT(charged, ElementsAre(price));
    ASSERT_EQ(claims.size(), 2u);
    EXPECT_THAT(claims[1], ElementsAre(Pair(1, 100), Pair(3, 1)));
    RunSeconds(1.5);
    EXPECT_EQ(State(0), EClaimedState::Claimed);
    EXPECT_EQ(State(1), EClaimedState::Claimed);
    // The free pick stands first although its item id is not the lowest, so the map keeps the
    // order of picking and not that of the ids.
    EXPECT_THAT(dialog->pickedRewards(), ElementsAre(Pair(2, 5), Pair(1, 100), Pair(3, 1)));
}

// The chest logic paused the counters of every kind it granted; each flight must name its kind, or the counter it
// paused never catches up.
TEST_F(LevelChest, ClosingFliesEveryRewardToTheCounterOfItsKind) {
    std::vector<std::pair<int, Common::ItemType>> flights;
    // Records the item row and the kind of each flight. A count of 0 makes it a pure animation;
    // any other count would grant the reward a second time.
    events->Listen<GameEvents::UserAddItemWithAnim>({Unowned, [&flights](GameEvents::UserAddItemWithAnim* fly) {
                                                         EXPECT_EQ(fly->count, 0) << "the chest logic granted it";
                                                         flights.emplace_back(fly->itemId, fly->itemType);
                                                     }});
    Tap(dialog->btnPickAllByGem);
    // The cards must have finished turning, because a close before that is refused. The flights
    // are compared with no frame after OnClose, so they have to be sent within it.
    RunSeconds(2);
    dialog->OnClose();
    EXPECT_THAT(flights, ElementsAre(Pair(1, Common::ItemType::coin), Pair(2, Common::ItemType::gem),
                                     Pair(3, Common::ItemType::energy)));
}

TEST_F(LevelChest, WithoutThePaymentNothingTurnsAndTheDialogStaysAsItWas) {
    // Drops the callback without calling it, so this listener gives the dialog no answer.
    events->Listen<GameEvents::UserCheckAndCostItem>(
        {Unowned, [](GameEvents::UserCheckAndCostItem* cost) { cost->callback = {}; }});
    Tap(dialog->btnPickAllByGem);
    // The wait would let a late claim or a turning card show up before the checks.
    RunSeconds(2);
    EXPECT_TRUE(claims.empty());
    EXPECT_FALSE(dialog->pickedAll());
    EXPECT_EQ(State(0), EClaimedState::NotClaimed);
}

// Opened by name before the player has a chest to open, the dialog shows no price, and neither a card nor a
// payment button picks, charges or claims anything.
TEST_F(LevelChest, AChestNotYetEarnedOffersNothingToPickOrBuy) {
    // This is the fixture's own row, and changing its level in place is how the second case locks
    // the chest.
    const Ref<Config::LevelChestConfig::Row> row = Config::Table<Config::LevelChestConfig>::FindBy_Id(1);
    ASSERT_TRUE(row);
    // Two separate reasons for a locked chest: no stored chest at all with no level required, or
    // chest 1 stored while it needs level 5 and the player is at level 1.
    struct Case {
        const char* what;
        int storedChest;
        int needLevel;
    };
    // The player is at level 1; the shipped tables unlock chests at level 10.
    for (const Case& test :
         {Case{"before chests unlock", ZChestLogic::noChest, 0}, Case{"before the chest's level", 1, 5}}) {
        // Adds the name of the case to a failure message, since both cases run the same checks.
        SCOPED_TRACE(test.what);
        // Closes the dialog left from before, which is the fixture's on the first pass, because
        // the chest is changed below and has to be read by a new one.
        dialog->OnClose();
        RunSeconds(1);
        world.userData->currentLevelChestId(test.storedChest);
        row->NeedLevel = test.needLevel;
        // Stored in the fixture's own member, so that TapCard and State act on the new dialog.
        dialog = manager->PushDialog(ZMainChestOpenDialog::DialogName).As<ZMainChestOpenDialog>();
        ASSERT_TRUE(dialog);
        dialog->Init();
        RunSeconds(0.5);
        EXPECT_FALSE(dialog->canOpen());
        EXPECT_FALSE(dialog->goNotClaimed->IsActiveSelf()) << "the price must not show";
        // The locked notice is not a field of the dialog, so it is found by its path in the object
        // tree.
        const Handle<SceneObject> locked = dialog->GetObject()->Find("panel/locked");
        ASSERT_TRUE(locked);
        EXPECT_TRUE(locked->IsActiveSelf());
        for (int i = 0; i < 3; ++i)
            TapCard(i);
        Tap(dialog->btnPickAllByGem);
        RunSeconds(2);
        // The lists cover both cases, so a charge or claim in the first would also fail the
        // second.
        EXPECT_TRUE(charged.empty());
        EXPECT_TRUE(claims.empty());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(State(i), EClaimedState::NotClaimed) << "card " << i;
    }
}

} // namespace
