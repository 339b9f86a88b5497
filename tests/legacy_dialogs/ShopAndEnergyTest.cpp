/*
 * Checks the shop, energy, purchase, coin shortage, pack offer and new feature dialogs over
 * installed content. A test pushes a dialog through the UI manager, calls its handlers or presses
 * its buttons, and reads the result from the widgets, the top dialog and the events it sends.
 * Listeners in the tests stand in for the purse and the store, so purchases are recorded and
 * confirmed by hand. Opening and closing take time, which is why seconds are run before a dialog
 * is used or its absence is checked.
 */
#include "legacy_dialogs/energy/ZMainEnergyDetailsDialog.h"
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"
#include "legacy_dialogs/shop/ZMainBeginnerPackDetailDialog.h"
#include "legacy_dialogs/shop/ZMainNoCoinDialog.h"
#include "legacy_dialogs/shop/ZMainPurchaseSuccessDialog.h"
#include "legacy_dialogs/shop/ZMainRemoveAdDialog.h"
#include "legacy_dialogs/shop/ZMainShopDialog.h"
#include "legacy_dialogs/shop/ZShopItems.h"

#include "core/ZEventManager.h"
#include "events/PlayerData.h"
#include "events/Store.h"
#include "events/Story.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The shipped dialogs over the shipped tables and a player with full energy.
class OlderHomeDialogs : public testing::Test {
protected:
    // Content is opened first, then tables and texts are loaded, and the UI manager comes last, so
    // a dialog pushed by a test finds everything in place. The check on the content is an EXPECT
    // because a fatal gtest assertion cannot be used in a constructor.
    OlderHomeDialogs() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    }

    // Opens a dialog by the name its type declares and returns it as that type. The word template
    // is needed because the type of the call depends on T; without it the < would be parsed as a
    // comparison.
    template <class T>
    Handle<T> Push() {
        return manager->PushDialog(T::DialogName).template As<T>();
    }
    // Counts the rows that are switched on. The list also holds the rows still hidden behind the
    // expand button, so its size alone does not tell what the player sees.
    static int Shown(const ZMainShopDialog& shop) {
        int shown = 0;
        for (const ZMainShopDialog::Item& item : shop.allItems())
            shown += item.comp->GetObject()->IsActiveSelf() ? 1 : 0;
        return shown;
    }

    // The player data comes first among the members, so it outlives the handles when the fixture
    // is destroyed.
    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
};

TEST_F(OlderHomeDialogs, TheShopRevealsTwoPacksAndFourGemPilesThenAllAndSellsWithItsSlot) {
    std::vector<int> bought;
    // The slot is checked inside the listener, because it is part of the purchase event and the
    // event is not kept.
    events->Listen<GameEvents::IAP_BuyProduct>({Unowned, [&](GameEvents::IAP_BuyProduct* buy) {
                                                    bought.push_back(buy->id);
                                                    EXPECT_EQ(buy->slot, SlotType::Popup);
                                                }});
    const Handle<ZMainShopDialog> shop = Push<ZMainShopDialog>();
    ASSERT_TRUE(shop);
    // The slot is given after the push, and the shop must hand it on to its rows, since it is a
    // row's button that sends the purchase.
    shop->SetSlot(static_cast<int>(SlotType::Popup));
    RunSeconds(1);
    // One beginner pack, three other packs and seven gem rows in the shipped store.
    ASSERT_EQ(shop->allItems().size(), 11u);
    // Of the 11 rows, two of the four packs and four of the seven gem rows show at first, which
    // makes 6.
    EXPECT_EQ(Shown(*shop), 6);
    EXPECT_EQ(shop->allItems()[0].entry->Type, "beginner");
    shop->OnExpand();
    RunSeconds(1);
    EXPECT_EQ(Shown(*shop), 11);
    EXPECT_FALSE(shop->expandButton->IsActiveSelf());
    // Neighbours may share an Order, so the check is for no decrease and not for a strict rise.
    for (size_t i = 1; i < shop->allItems().size(); ++i)
        EXPECT_LE(shop->allItems()[i - 1].entry->Order, shop->allItems()[i].entry->Order);

    const Handle<ZShopOfferItem> row = shop->allItems()[0].comp.As<ZShopOfferItem>();
    ASSERT_TRUE(row);
    // Fires the button's click directly. The purchase event must carry the id of the row's own
    // store entry, and a single press must send a single event.
    row->GetObject()->Find("buy")->GetComponent<UiButton>()->onClick.Dispatch();
    EXPECT_THAT(bought, ElementsAre(row->entry()->Id));
    // The press only asks for the purchase. The verified event is what closes the shop, and the
    // second after it lets the close finish.
    events->Send(GameEvents::IAP_PurchaseVerified::Create());
    RunSeconds(1);
    EXPECT_FALSE(manager->GetTop()) << "a verified purchase closes the shop";
}

TEST_F(OlderHomeDialogs, TheEnergyDialogGoesToALevelWhenFullAndSellsTheMissingEnergyOtherwise) {
    std::vector<int> charged;
    std::vector<int> granted;
    std::vector<int> grantedItems;
    // Plays a purse that agrees to pay at once, so the dialog gets its answer while it is still
    // sending the event.
    events->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [&](GameEvents::UserCheckAndCostItem* cost) {
                                                          charged.push_back(cost->count);
                                                          cost->callback(true);
                                                      }});
    // Grants are only recorded here, as count and item row separately, so that the amount and the
    // kind can be checked apart.
    events->Listen<GameEvents::UserAddItemWithAnim>({Unowned, [&](GameEvents::UserAddItemWithAnim* grant) {
                                                         granted.push_back(grant->count);
                                                         grantedItems.push_back(grant->itemId);
                                                     }});
    // First pass, at full energy: status 0, a button that leads to a level and no countdown.
    const Handle<ZMainEnergyDetailsDialog> full = Push<ZMainEnergyDetailsDialog>();
    ASSERT_TRUE(full);
    full->Init();
    RunSeconds(0.5);
    EXPECT_EQ(full->status(), 0);
    EXPECT_EQ(full->buttonText->text, LocalizationUtil::Translate("TID_CODE_ENERGY_GO"));
    EXPECT_FALSE(full->cdTimeGroup->IsActiveSelf());
    // The first dialog is closed and given a second to go, so the refill below starts with a
    // dialog of its own.
    full->OnClose();
    RunSeconds(1);

    // Taking 3 from a full player makes the missing amount exactly 3, which is the count the grant
    // must carry.
    world.userData->ZEnergyData->DecreaseEnergy(3);
    const Handle<ZMainEnergyDetailsDialog> refill = Push<ZMainEnergyDetailsDialog>();
    refill->Init();
    RunSeconds(0.5);
    EXPECT_EQ(refill->status(), 1);
    EXPECT_TRUE(refill->buttonBuyGroup->IsActiveSelf()) << "no refill booster: the gem price";
    EXPECT_TRUE(refill->cdTimeGroup->IsActiveSelf());
    // The second press comes with no frame in between and must neither charge nor grant again, so
    // the dialog has to remember the first at once.
    refill->OnConfirm();
    refill->OnConfirm();
    RunSeconds(1);
    // The expected charge is read from the config row, so a new price in the tables does not break
    // the test.
    const int price = Config::Table<Config::GameConfig>::FindBy_Id(1)->RefillEnergyPrice;
    EXPECT_THAT(charged, ElementsAre(price));
    EXPECT_THAT(granted, ElementsAre(3));
    // The player data grants by item row, which must be the energy's.
    ASSERT_EQ(grantedItems.size(), 1u);
    // The granted id is looked up as an item row and the row's type compared, which would catch an
    // id that names another kind of item.
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(grantedItems[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Type, Common::ItemType::energy);
}

// The thanks for a pack shows a chip per booster reward that has a count, energy in whole hours, and calls back once
// it has closed.
TEST_F(OlderHomeDialogs, APurchaseSuccessShowsTheBoughtBoostersAndCallsBackAfterItsClose) {
    auto row = MakeRef<Config::IapStoreConfig::Row>();
    row->Title = "TID_SHOP_GEMS_SMALL";
    // Covers the three outcomes for a reward: the 50 of item 2 go to the gem text and make no
    // chip, the 3 of item 11 make a chip, and a count of 0 makes none.
    for (const auto& [item, count] : std::vector<std::pair<int, int>>{{2, 50}, {11, 3}, {11, 0}}) {
        auto reward = MakeRef<Common::Item>();
        reward->ItemId = item;
        reward->Num = count;
        row->Reward.push_back(reward);
    }
    const Handle<ZMainPurchaseSuccessDialog> dialog = Push<ZMainPurchaseSuccessDialog>();
    ASSERT_TRUE(dialog);
    int calledBack = 0;
    // Starts as true so that the last check passes only if the callback ran and found another top
    // dialog or none.
    bool openWhenCalled = true;
    dialog->Init(row, {Unowned, [&] {
                           ++calledBack;
                           openWhenCalled = manager->GetTop() == dialog;
                       }});
    // Seconds become whole hours, rounded down: 7200 / 3600 is 2, while 7199 falls one second
    // short and gives 1.
    dialog->AddItem(ZMainPurchaseSuccessDialog::UnlimitedEnergy, 7200);
    dialog->AddItem(ZMainPurchaseSuccessDialog::UnlimitedEnergy, 7199);
    EXPECT_EQ(dialog->txtGem->text, "50");
    std::vector<std::string> chips;
    // The chips are siblings under boosterItem's parent, and inactive ones are skipped. They must
    // stand in the order they were added, those from Init before those from AddItem.
    for (const Handle<SceneObject>& chip : dialog->boosterItem->Parent()->Children())
        if (chip->IsActiveSelf())
            chips.push_back(chip->Find("Text")->GetComponent<UiText>()->text);
    EXPECT_THAT(chips, ElementsAre("x3", LocalizationUtil::Translate("TID_CODE_HOUR", 2),
                                   LocalizationUtil::Translate("TID_CODE_HOUR", 1)));
    RunSeconds(1);
    // Closing twice must still call back once, and only after the dialog has left the top.
    dialog->OnClose();
    dialog->OnClose();
    RunSeconds(1);
    EXPECT_EQ(calledBack, 1);
    EXPECT_FALSE(openWhenCalled);
}

// While it is open, every coin grant retries what asked for the coins; its buy button needs a gem price to act.
TEST_F(OlderHomeDialogs, TheNoCoinDialogRetriesItsRequestOnEachCoinGrantUntilItCloses) {
    const Handle<ZMainNoCoinDialog> dialog = Push<ZMainNoCoinDialog>();
    ASSERT_TRUE(dialog);
    int retried = 0;
    dialog->Init(10, 500, {Unowned, [&retried] { ++retried; }});
    // Sends a grant of 5 of the given kind. The dialog hears it as an event, so nothing has to be
    // added to the player.
    const auto grant = [this](Common::ItemType item) {
        events->Send(GameEvents::UserAddItem::Create(item, 5, "test", false));
    };
    // Two coin grants with a gem grant between them must give two retries, so the gem is ignored
    // and the first retry does not end the listening.
    grant(Common::ItemType::coin);
    grant(Common::ItemType::gem);
    grant(Common::ItemType::coin);
    EXPECT_EQ(retried, 2);
    dialog->BtnBuy_OnClick();
    EXPECT_EQ(manager->GetTop(), dialog) << "no gem price, no shop";
    dialog->OnClose();
    RunSeconds(1);
    // The dialog is gone by now, so this coin must leave the count at 2; a listener that outlived
    // it would make it 3.
    grant(Common::ItemType::coin);
    EXPECT_EQ(retried, 2);
}

// A verified purchase closes the pack offers, which say so before they go; the remove-ads window gives way to the
// shop, which sells in its place.
TEST_F(OlderHomeDialogs, ThePackOffersCloseOnAPurchaseAndTheRemoveAdsWindowGivesWayToTheShop) {
    int closed = 0;
    // The listener runs during the announcement, so finding a top dialog there proves the event is
    // sent before the dialog is removed.
    events->Listen<GameEvents::BeginnerPackDialogClosed>({Unowned, [&] {
                                                              ++closed;
                                                              EXPECT_TRUE(manager->GetTop()) << "before its close";
                                                          }});
    // The handle is not kept: the manager holds the dialog, and the rest of the test looks at it
    // through GetTop.
    ASSERT_TRUE(Push<ZMainBeginnerPackDetailDialog>());
    RunSeconds(1);
    events->Send(GameEvents::IAP_PurchaseVerified::Create());
    RunSeconds(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->GetTop());

    const Handle<ZMainRemoveAdDialog> removeAds = Push<ZMainRemoveAdDialog>();
    ASSERT_TRUE(removeAds);
    removeAds->Init();
    RunSeconds(1);
    removeAds->OnShop();
    RunSeconds(1);
    const Handle<ZMainShopDialog> shop = manager->GetTop().As<ZMainShopDialog>();
    ASSERT_TRUE(shop);
    // A handle turns false once its object is destroyed, so this shows the window is gone and not
    // merely covered by the shop.
    EXPECT_FALSE(removeAds);
    // The shop is opened here by the window and not by the test, so the Popup slot must come from
    // the window and then reach the rows as well.
    EXPECT_EQ(shop->slot(), SlotType::Popup);
    ASSERT_FALSE(shop->allItems().empty());
    EXPECT_EQ(shop->allItems()[0].comp.As<ZShopOfferItem>()->slot(), SlotType::Popup);
}

// A welcome offer says how much more it gives than its price buys and shows that fuller price crossed out; an offer
// without an extra share shows neither.
TEST_F(OlderHomeDialogs, AWelcomeOfferShowsItsExtraShareAndItsCrossedOutFullPrice) {
    const Handle<ZMainBeginnerPackDetailDialog> dialog = Push<ZMainBeginnerPackDetailDialog>();
    ASSERT_TRUE(dialog);
    RunSeconds(1);
    ASSERT_FALSE(dialog->items.empty());
    // One row of the open dialog is borrowed and filled again with made-up entries, so the labels
    // are the shipped ones while the figures are known.
    const Handle<ZBeginnerPackItem> row = dialog->items[0];
    ASSERT_TRUE(row && row->extraBadge && row->extraLabel && row->priceBeforeLabel);
    // The full price is the price plus its extra share, shown rounded: 1.99 with 100 percent extra
    // is 1.99 x 2 = 3.98, shown as $4.00, and 2.99 with 150 percent is 2.99 x 2.5 = 7.475, shown
    // as $7.50. Zero and negative shares show neither text.
    const struct {
        int32_t extraPercent;
        float price;
        const char* extra;
        const char* before;
    } cases[] = {
        {100, 1.99f, "100% extra", "$4.00"},
        {150, 2.99f, "150% extra", "$7.50"},
        {0, 1.99f, "", ""},
        {-20, 1.99f, "", ""},
    };
    for (const auto& c : cases) {
        auto entry = MakeRef<Config::IapStoreConfig::Row>();
        entry->Id = 20;
        entry->Type = "beginner";
        entry->ExtraPercent = c.extraPercent;
        entry->PurchaseDollar = c.price;
        // The same row is filled for each case, so the third one must hide again what the first
        // two switched on.
        row->Init(entry, SlotType::None);
        // An empty string starts with its terminating zero, so a case without an extra text
        // expects both parts hidden.
        const bool shown = *c.extra != 0;
        EXPECT_EQ(row->extraBadge->IsActiveSelf(), shown) << c.extraPercent;
        EXPECT_EQ(row->priceBeforeLabel->GetObject()->IsActiveSelf(), shown) << c.extraPercent;
        if (shown) {
            EXPECT_EQ(row->extraLabel->text, c.extra);
            EXPECT_EQ(row->priceBeforeLabel->text, c.before);
        }
    }
}

TEST_F(OlderHomeDialogs, ANewFeatureClosesOnlyOnceItHasAppearedAndThenAnnouncesItself) {
    std::vector<std::string> shown;
    events->Listen<GameEvents::NewFeatureShown>(
        {Unowned, [&](GameEvents::NewFeatureShown* feature) { shown.push_back(feature->entry->Id); }});
    const Handle<ZMainNewFeatureDialog> dialog = Push<ZMainNewFeatureDialog>();
    ASSERT_TRUE(dialog);
    // The entry comes from the shipped table, so its id and title key must exist there.
    const auto entry = Config::Table<Config::NewFeatureConfig>::FindBy_Id("monthly_sign_in");
    ASSERT_TRUE(entry);
    dialog->Init(entry);
    // Closing right after Init, with no time run, must be ignored and must not announce the
    // feature.
    dialog->OnClose();
    EXPECT_TRUE(shown.empty()) << "still appearing";
    RunSeconds(1);
    EXPECT_EQ(dialog->titleLabel->text, LocalizationUtil::Translate("TID_FEATURE_SIGN_IN"));
    // Now that it has appeared, the first close counts and the second must not announce the
    // feature again.
    dialog->OnClose();
    dialog->OnClose();
    RunSeconds(1);
    EXPECT_THAT(shown, ElementsAre("monthly_sign_in"));
    EXPECT_FALSE(manager->GetTop());
}

} // namespace
