/*
 * Builds the backpack and letter windows from their templates over hand-made rows and records,
 * then reads the widgets back to see what the player would see. Both tests go through the same
 * order: player data, installed content, the Backpack bindings and package, the served table, and
 * only then the window. The view found on the new object must already have its node, since the
 * checks read widgets through it.
 */
#include "live/BackpackView.h"

#include "live/LetterPopView.h"
#include "live/ZLiveSections.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Daily.h"
#include "schema/tables/Store.h"
#include "store/AwardView.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"
#include "ui/framework/UiTemplates.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Backpack.h"

#include <gtest/gtest.h>

namespace {

// Each skin of the player's record shows its own picture, and one that is not open yet shows as locked.
TEST(Backpack, ASkinShowsItsPictureAndAClosedOneShowsLocked) {
    StoreWorld store;
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Backpack::BackpackBinder::BindAll();
    Service<Packages>().AddPackage("Backpack");
    auto table = MakeRef<Config::SkinConfig>();
    // Every id gets a config row and a player record under the same key. The row gives the needed
    // 10 and the record the owned 4, which together make the "4/10" checked below.
    for (const auto& [id, open, icon] : {std::tuple{1, true, "ui/theme/dove"}, std::tuple{2, false, "ui/theme/gift"}}) {
        auto row = MakeRef<Config::SkinConfig::Row>();
        row->Id = id;
        row->NeedCount = 10;
        row->IsOpen = open;
        row->BackpackIcon = icon;
        table->rows.push_back(row);
        auto skin = MakeRef<Data::SkinData::Skin>();
        skin->skinId = id;
        skin->curCount = 4;
        ZLiveSections::Current().skin->Skins()[id] = skin;
    }
    Config::Table<Config::SkinConfig>(table).Init(false);

    const Handle<SceneObject> made = UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(PopupType::Backpack));
    ASSERT_TRUE(made);
    const Handle<BackpackView> view = made->GetComponent<BackpackView>();
    ASSERT_TRUE(view && view->node);
    // The page is chosen first and gets one frame before its list is read.
    view->ShowPage(BackpackView::skinPage);
    RunFrames(1);
    List& list = *view->node->m_skin->m_list;
    ASSERT_EQ(list.NumItems(), 2);
    // These stand in the order of the rows served above. The second value is the index of the lock
    // controller: 0 for the open skin, 1 for the closed one.
    const struct {
        const char* art;
        int locked;
    } expected[] = {{"ui/theme/dove", 0}, {"ui/theme/gift", 1}};
    for (int i = 0; i < 2; ++i) {
        // The cast gives null for an item of another type, so the assert ends the test before the
        // option's widgets are touched.
        auto* option = dynamic_cast<Backpack::UI_option*>(list.ItemAt(i));
        ASSERT_TRUE(option) << i;
        EXPECT_EQ(option->m_useComp->m_useImg->art, expected[i].art) << i;
        EXPECT_EQ(option->m_ctrl_lock->SelectedIndex(), expected[i].locked) << i;
        EXPECT_EQ(option->m_ctrlnum->Text(), "4/10") << i;
    }
}

// The letter window shows a reward by the item's letter picture where the item has one.
TEST(Backpack, TheLetterShowsARewardByItsLetterPicture) {
    PlayerDataWorld world;
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Backpack::BackpackBinder::BindAll();
    Service<Packages>().AddPackage("Backpack");
    auto items = MakeRef<Config::ItemConfig>();
    const Ref<Config::ItemConfig::Row> coins = MakeRef<Config::ItemConfig::Row>();
    coins->Id = 1;
    coins->Type = Common::ItemType::coin;
    items->rows.push_back(coins);
    Config::Table<Config::ItemConfig>(items).Init(false);
    const Handle<SceneObject> made = UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(PopupType::Letter));
    ASSERT_TRUE(made);
    const Handle<LetterPopView> view = made->GetComponent<LetterPopView>();
    ASSERT_TRUE(view && view->node);
    Data::LetterData::Letter letter;
    auto reward = MakeRef<Common::Item>();
    reward->ItemId = 1;
    reward->Num = 50;
    letter.rewards = {reward};
    view->ShowLetter(letter);
    EXPECT_EQ(view->node->m_icon->Url(), AwardView::ItemIcon(1)) << "without a letter picture, the usual one";
    // The table holds this same row object, so the change is in service without another Init. The
    // second ShowLetter call must read the row again to find the new picture.
    coins->InLetterIcon = "ui/theme/gift";
    view->ShowLetter(letter);
    EXPECT_EQ(view->node->m_icon->Url(), "ui/theme/gift");
}

} // namespace
