#include "legacy_dialogs/energy/ZMainEnergyDetailsDialog.h"
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"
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
    OlderHomeDialogs() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    }

    template <class T>
    Handle<T> Push() {
        return manager->PushDialog(T::DialogName).template As<T>();
    }
    static int Shown(const ZMainShopDialog& shop) {
        int shown = 0;
        for (const ZMainShopDialog::Item& item : shop.allItems())
            shown += item.comp->GetObject()->IsActiveSelf() ? 1 : 0;
        return shown;
    }

    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
};

TEST_F(OlderHomeDialogs, TheShopRevealsTwoPacksAndFourGemPilesThenAllAndSellsWithItsSlot) {
    std::vector<int> bought;
    events->Listen<GameEvents::IAP_BuyProduct>({Unowned, [&](GameEvents::IAP_BuyProduct* buy) {
                                                    bought.push_back(buy->id);
                                                    EXPECT_EQ(buy->slot, SlotType::Popup);
                                                }});
    const Handle<ZMainShopDialog> shop = Push<ZMainShopDialog>();
    ASSERT_TRUE(shop);
    shop->SetSlot(static_cast<int>(SlotType::Popup));
    RunSeconds(1);
    // One beginner pack, three other packs and seven gem rows in the shipped store.
    ASSERT_EQ(shop->allItems().size(), 11u);
    EXPECT_EQ(Shown(*shop), 6);
    EXPECT_EQ(shop->allItems()[0].entry->Type, "beginner");
    shop->OnExpand();
    RunSeconds(1);
    EXPECT_EQ(Shown(*shop), 11);
    EXPECT_FALSE(shop->expandButton->IsActiveSelf());
    for (size_t i = 1; i < shop->allItems().size(); ++i)
        EXPECT_LE(shop->allItems()[i - 1].entry->Order, shop->allItems()[i].entry->Order);

    const Handle<ZShopOfferItem> row = shop->allItems()[0].comp.As<ZShopOfferItem>();
    ASSERT_TRUE(row);
    row->GetObject()->Find("buy")->GetComponent<UiButton>()->onClick.Dispatch();
    EXPECT_THAT(bought, ElementsAre(row->entry()->Id));
    events->Send(GameEvents::IAP_PurchaseVerified::Create());
    RunSeconds(1);
    EXPECT_FALSE(manager->GetTop()) << "a verified purchase closes the shop";
}

TEST_F(OlderHomeDialogs, TheEnergyDialogGoesToALevelWhenFullAndSellsTheMissingEnergyOtherwise) {
    std::vector<int> charged;
    std::vector<int> granted;
    std::vector<int> grantedItems;
    events->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [&](GameEvents::UserCheckAndCostItem* cost) {
                                                          charged.push_back(cost->count);
                                                          cost->callback(true);
                                                      }});
    events->Listen<GameEvents::UserAddItemWithAnim>({Unowned, [&](GameEvents::UserAddItemWithAnim* grant) {
                                                         granted.push_back(grant->count);
                                                         grantedItems.push_back(grant->itemId);
                                                     }});
    const Handle<ZMainEnergyDetailsDialog> full = Push<ZMainEnergyDetailsDialog>();
    ASSERT_TRUE(full);
    full->Init();
    RunSeconds(0.5);
    EXPECT_EQ(full->status(), 0);
    EXPECT_EQ(full->buttonText->text, LocalizationUtil::Translate("TID_CODE_ENERGY_GO"));
    EXPECT_FALSE(full->cdTimeGroup->IsActiveSelf());
    full->OnClose();
    RunSeconds(1);

    world.userData->ZEnergyData->DecreaseEnergy(3);
    const Handle<ZMainEnergyDetailsDialog> refill = Push<ZMainEnergyDetailsDialog>();
    refill->Init();
    RunSeconds(0.5);
    EXPECT_EQ(refill->status(), 1);
    EXPECT_TRUE(refill->buttonBuyGroup->IsActiveSelf()) << "no refill booster: the gem price";
    EXPECT_TRUE(refill->cdTimeGroup->IsActiveSelf());
    refill->OnConfirm();
    refill->OnConfirm();
    RunSeconds(1);
    const int price = Config::Table<Config::GameConfig>::FindBy_Id(1)->RefillEnergyPrice;
    EXPECT_THAT(charged, ElementsAre(price));
    EXPECT_THAT(granted, ElementsAre(3));
    // The player data grants by item row, which must be the energy's.
    ASSERT_EQ(grantedItems.size(), 1u);
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(grantedItems[0]);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Type, Common::ItemType::energy);
}

TEST_F(OlderHomeDialogs, ANewFeatureClosesOnlyOnceItHasAppearedAndThenAnnouncesItself) {
    std::vector<std::string> shown;
    events->Listen<GameEvents::NewFeatureShown>(
        {Unowned, [&](GameEvents::NewFeatureShown* feature) { shown.push_back(feature->entry->Id); }});
    const Handle<ZMainNewFeatureDialog> dialog = Push<ZMainNewFeatureDialog>();
    ASSERT_TRUE(dialog);
    const auto entry = Config::Table<Config::NewFeatureConfig>::FindBy_Id("monthly_sign_in");
    ASSERT_TRUE(entry);
    dialog->Init(entry);
    dialog->OnClose();
    EXPECT_TRUE(shown.empty()) << "still appearing";
    RunSeconds(1);
    EXPECT_EQ(dialog->titleLabel->text, LocalizationUtil::Translate("TID_FEATURE_SIGN_IN"));
    dialog->OnClose();
    dialog->OnClose();
    RunSeconds(1);
    EXPECT_THAT(shown, ElementsAre("monthly_sign_in"));
    EXPECT_FALSE(manager->GetTop());
}

} // namespace
