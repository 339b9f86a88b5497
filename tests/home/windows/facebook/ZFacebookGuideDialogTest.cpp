/*
 * Opens the reward dialog and the guide dialog on a real dialog stack and checks what each sends
 * out when its button is pressed. The reward dialog announces its gems as an item event and marks
 * the player as bound, while the guide only shows the amount and asks for a sign-in. The fixture
 * records the item events, so a test can tell how often and with what values something was paid.
 */
#include "home/windows/facebook/ZFacebookGuideDialog.h"

#include "core/ZEventManager.h"
#include "events/PlayerData.h"
#include "events/Social.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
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

// The label checks compare with the text "20", so they have to change together with this number.
constexpr int gems = 20;

// The shipped sign-in dialogs on the engine-UI stack, over a player and a game config that pays 20 gems.
class SocialDialogs : public testing::Test {
protected:
    SocialDialogs() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        // Replaces the game config after the tables are loaded. The item table stays as loaded,
        // and the reward test looks up the paid item there.
        auto config = MakeRef<Config::GameConfig>();
        auto row = MakeRef<Config::GameConfig::Row>();
        row->Id = 1;
        row->FbGemReward = gems;
        config->rows.push_back(row);
        Config::Table<Config::GameConfig>(config).Init(false);
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
        // Copies the fields, so the records do not depend on the event object after the call.
        events->Listen<GameEvents::UserAddItemWithAnim>(
            {Unowned, [this](GameEvents::UserAddItemWithAnim* award) {
                 paid.push_back({award->itemId, award->itemType, award->count, award->slot});
             }});
    }

    // Filled by position in the listener, so the order of these fields must match the braces
    // there.
    struct Paid {
        int itemId;
        Common::ItemType type;
        int count;
        std::string slot;
    };

    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
    std::vector<Paid> paid;
};

TEST_F(SocialDialogs, TheRewardDialogPaysItsGemsOnceHoweverOftenItCloses) {
    const Handle<ZFacebookRewardDialog> dialog =
        manager->PushDialog(ZFacebookRewardDialog::DialogName).As<ZFacebookRewardDialog>();
    ASSERT_TRUE(dialog);
    // Gives the dialog time to fill in its label.
    RunFrames(2);
    ASSERT_TRUE(dialog->rewardLabel);
    EXPECT_EQ(dialog->rewardLabel->text, "20");
    const Handle<SceneObject> ok = dialog->GetObject()->Find("panel/ok");
    ASSERT_TRUE(ok);
    ok->GetComponent<UiButton>()->onClick.Dispatch();
    // Follows the button press with no frame in between, so the dialog is closed twice before it
    // is gone. A payment tied to each close would record two entries.
    dialog->OnClose();
    RunSeconds(1);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].type, Common::ItemType::gem);
    // The player data grants by item row, which must be the gems'.
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(paid[0].itemId);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Type, Common::ItemType::gem);
    EXPECT_EQ(paid[0].count, gems);
    EXPECT_EQ(paid[0].slot, "fb_login");
    // The binding is written to the player data, not just kept in the dialog.
    EXPECT_TRUE(world.userData->HasBoundFb());
    EXPECT_FALSE(manager->GetTop());
}

TEST_F(SocialDialogs, TheGuideShowsTheGemsAndAsksForTheSignIn) {
    // Captured by reference below, so it must live as long as requests can arrive.
    std::vector<GameEvents::SocialManualLogin::FromWhere> asked;
    events->Listen<GameEvents::SocialManualLogin>(
        {Unowned, [&](GameEvents::SocialManualLogin* request) { asked.push_back(request->fromWhere); }});
    const Handle<ZFacebookGuideDialog> dialog =
        manager->PushDialog(ZFacebookGuideDialog::DialogName).As<ZFacebookGuideDialog>();
    ASSERT_TRUE(dialog);
    RunFrames(2);
    ASSERT_TRUE(dialog->txtFbCoinReward);
    EXPECT_EQ(dialog->txtFbCoinReward->text, "20");
    dialog->GetObject()->Find("panel/go")->GetComponent<UiButton>()->onClick.Dispatch();
    RunSeconds(1);
    EXPECT_THAT(asked, testing::ElementsAre(GameEvents::SocialManualLogin::FromWhere::guide));
    // Showing the amount is no payment: the guide leaves that out, closes and hands over to the
    // sign-in.
    EXPECT_TRUE(paid.empty());
    EXPECT_FALSE(manager->GetTop());
}

} // namespace
