/*
 * Runs the home dialog on a real dialog stack with the installed content, steered by events and
 * direct calls and checked after letting frames pass. Each fixture test opens the dialog through
 * Open, acts on it, advances time and then reads which elements are in place, which panels are
 * active and what the listeners recorded. The fixture answers the dialog's question whether this
 * is the player's own home, so a test picks the home by setting a flag before opening. The welcome
 * pack tests add purchases and time limits on top of that, and the placement rules at the end are
 * plain static functions that need no scene.
 */
#include "home/windows/main/ZMainDialog.h"

#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "events/Store.h"
#include "home/ZMenuButtonManager.h"
#include "home/ZOwnedHousesData.h"
#include "home/room/ZBeautyValueComp.h"
#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/prompts/ZCommonPromptLayer.h"
#include "ui/views/ZViewEventHandler.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The shipped older home screen on the engine-UI stack, in the player's own home or a friend's.
class LegacyHud : public testing::Test {
protected:
    // Order matters here: the event manager must exist before anything listens on it, and the
    // content must be open before tables and texts are loaded from it. The dialog itself is not
    // opened yet, so a test can still change the player, the config or ownHome first.
    LegacyHud() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
        // The flag is read when the query arrives, not when the listener is added, so changing
        // ownHome affects the next dialog that asks.
        events->Listen<GameEvents::IsInOwnHome>({Unowned, [this](GameEvents::IsInOwnHome* query) {
                                                     query->callback(ownHome, world.userData->ownedHouses);
                                                 }});
        events->Listen<GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted>(
            {Unowned, [this](GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted* done) {
                 completions.push_back(done->isVisible);
             }});
        events->Listen<GameEvents::PhotoCloseButtonShowUp>({Unowned, [this] { ++photoButtonShown; }});
    }

    // The second of frames lets the entrance finish. Whatever group moves it reported are then
    // dropped, so completions holds just the moves a test starts itself. The cast result is handed
    // back unchecked, and callers assert it before use.
    Handle<ZMainDialog> Open() {
        const Handle<ZMainDialog> dialog = manager->PushDialog(ZMainDialog::DialogName).As<ZMainDialog>();
        RunSeconds(1);
        completions.clear();
        return dialog;
    }

    // Lists the elements standing in their place, in the order of AllUiElements, and skips empty
    // handles. It asks moved() and not whether the object is active, so a deactivated button can
    // still be listed.
    static std::vector<std::string> ElementsIn(const ZMainDialog& dialog) {
        std::vector<std::string> in;
        for (const Handle<SceneObject>& element : dialog.AllUiElements())
            if (element && !element->GetComponent<ZMainDialogUiElement>()->moved())
                in.push_back(element->name);
        return in;
    }

    // Writes the beauty threshold into the loaded config row itself. The dialog compares against
    // it when a beauty event comes in, so a new value also works on a dialog that is already open.
    void SetRevealBeauty(int beauty) {
        Config::Table<Config::GameConfig>::Rows().front()->HideUiUnlockFurGroup = beauty;
    }

    // Declared first so that the player data exists before the constructor body runs and outlives
    // the handles below.
    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
    bool ownHome = true;
    // One entry for each finished group move, in order: true for a move in, false for a move out.
    std::vector<bool> completions;
    int photoButtonShown = 0;
};

TEST_F(LegacyHud, TheOwnHomeBringsInAllButThePhotoControlsAndAFriendsHomeOnlyTheWayBack) {
    const Handle<ZMainDialog> own = Open();
    ASSERT_TRUE(own);
    // The thirteen include the elements that are out at the moment; ten of them are in when the
    // own home opens.
    ASSERT_EQ(own->AllUiElements().size(), 13u);
    EXPECT_THAT(ElementsIn(*own), ElementsAre("menu", "settings", "coins", "gems", "beauty", "energy", "beginnerPack",
                                              "rooms", "play", "chest"));
    // The first screen has to be gone before the flag changes, so that the second one starts on an
    // empty stack and asks anew.
    manager->PopDialog(Handle<ZGameDialogBase>(own));
    RunSeconds(1);

    ownHome = false;
    const Handle<ZMainDialog> friends = Open();
    ASSERT_TRUE(friends);
    EXPECT_THAT(ElementsIn(*friends), ElementsAre("beauty", "rooms", "goHome"));
    EXPECT_TRUE(friends->uiBackgroundPanelElements->IsActiveSelf());
}

TEST_F(LegacyHud, AGroupMoveReportsItsEndOnceAndAnEmptyOneNever) {
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    // An empty group sends no completion at all, so code that waits for that event must not start
    // a move without elements.
    dialog->PlayUiAnimVisually({}, false);
    RunSeconds(1);
    EXPECT_TRUE(completions.empty());

    dialog->PlayUiAnimVisually({dialog->uiCoin, dialog->uiGem}, false);
    // The move is still running after 0.4 seconds and over by 0.6. Two elements travel, yet a
    // single false is recorded, because the report belongs to the group and not to each element.
    RunSeconds(0.4);
    EXPECT_TRUE(completions.empty());
    RunSeconds(0.2);
    EXPECT_THAT(completions, ElementsAre(false));
    // Out by the edge it belongs to: the counters leave by the top.
    const Handle<ZMainDialogUiElement> coins = dialog->uiCoin->GetComponent<ZMainDialogUiElement>();
    // Measured against the element's own rest position, so the check holds wherever the layout
    // puts the counter.
    EXPECT_GT(coins->Placement().y, coins->positionHelper()->restLocalPosition().y + 499);

    // A view mode hides everything but the photo button and the way back, and brings it back after.
    events->Send<GameEvents::HomeEnterViewMode>();
    RunSeconds(1);
    EXPECT_TRUE(dialog->uiBackgroundPanelAll->IsActiveSelf());
    EXPECT_TRUE(ElementsIn(*dialog).empty());
    events->Send<GameEvents::HomeExitViewMode>();
    RunSeconds(1);
    EXPECT_FALSE(dialog->uiBackgroundPanelAll->IsActiveSelf());
    // Eleven are in after view mode, one more than the ten of a freshly opened own home.
    EXPECT_EQ(ElementsIn(*dialog).size(), 11u);
}

TEST_F(LegacyHud, TheCameraButtonRevealsItselfOnceAndAfterThatOnlySlidesIn) {
    // With a threshold of zero the player's starting beauty is enough.
    SetRevealBeauty(0);
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    // Meeting the threshold does not reveal the button by itself; it takes a beauty event. The
    // check also relies on the settings holding no such key from before.
    EXPECT_FALSE(Service<Settings>().HasKey(ZMainDialog::kLsFirstTimeToShowPhoto));
    events->Send<UserDataProps::Beauty>();
    EXPECT_TRUE(Service<Settings>().HasKey(ZMainDialog::kLsFirstTimeToShowPhoto));
    // The reveal holds taps back until its clip and the slide are over.
    EXPECT_TRUE(dialog->uiBackgroundPanelAll->IsActiveSelf());
    RunSeconds(2);
    EXPECT_FALSE(dialog->uiBackgroundPanelAll->IsActiveSelf());
    EXPECT_EQ(photoButtonShown, 1);

    events->Send<UserDataProps::Beauty>();
    // With the key stored the slow reveal is skipped: taps are not held back, and the button
    // reports itself within 0.6 seconds. The report comes for every showing, so the count rises to
    // 2.
    EXPECT_FALSE(dialog->uiBackgroundPanelAll->IsActiveSelf());
    RunSeconds(0.6);
    EXPECT_EQ(photoButtonShown, 2);

    // Below the threshold nothing shows.
    SetRevealBeauty(1000);
    events->Send<UserDataProps::Beauty>();
    RunSeconds(1);
    EXPECT_EQ(photoButtonShown, 2);
}

TEST_F(LegacyHud, OpeningTheMenuClearsItsMarksAndClosingChangesNothing) {
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    ZMenuButtonManager& menu = ZMenuButtonManager::Instance();
    // Set after opening, so that it is the menu call that has to clear them.
    menu.menuNotify = true;
    menu.menuNewFeature = true;
    dialog->OnMenu();
    EXPECT_TRUE(dialog->menuOpened());
    EXPECT_FALSE(menu.menuNotify);
    EXPECT_FALSE(menu.menuNewFeature);
    // OnMenu toggles. The mark is raised again while the menu is open, so a closing call that
    // cleared it would be noticed.
    menu.menuNotify = true;
    dialog->OnMenu();
    EXPECT_FALSE(dialog->menuOpened());
    EXPECT_TRUE(menu.menuNotify);
}

// A script that asks for the play button's hint gets its animation played from the start, also while it plays.
TEST_F(LegacyHud, TheHintRequestPlaysThePlayButtonsAnimation) {
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog && dialog->playHintAnim);
    const Handle<Animation> hint = dialog->playHintAnim->GetComponent<Animation>();
    ASSERT_TRUE(hint && !hint->clips.empty());
    EXPECT_FALSE(hint->IsPlaying());
    events->Send<GameEvents::MainAnimHintPlay>();
    EXPECT_TRUE(hint->IsPlaying(hint->clips.front().name));
    // Moves the clip away from its start. No frame runs after the second request, so a time of
    // exactly 0 can come only from a restart.
    RunSeconds(0.2f);
    events->Send<GameEvents::MainAnimHintPlay>();
    EXPECT_EQ(hint->Time(), 0);
}

TEST_F(LegacyHud, TheBeautyCounterTakesBeautyFlightsAndATapOnItOpensTheBeautyDetails) {
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    const Handle<ZCommonPromptLayer> prompts = SceneObject::Create("prompts")->AddComponent<ZCommonPromptLayer>();
    const Handle<ZUserResourceTarget> target =
        prompts->GetTargetByFlyType(static_cast<int32_t>(Common::ItemType::beauty));
    ASSERT_TRUE(target) << "beauty points fly to the counter";
    EXPECT_TRUE(target.As<ZBeautyValueComp>());
    // The cast gives an empty handle for another type, which shows that coins do not fly to the
    // beauty counter.
    EXPECT_FALSE(prompts->GetTargetByFlyType(static_cast<int32_t>(Common::ItemType::coin)).As<ZBeautyValueComp>());

    PointerData tap;
    dialog->uiBeauty->GetComponent<ZSelectableUnit>()->OnPointerClick(tap);
    RunFrames(1);
    ASSERT_TRUE(manager->GetTop());
    EXPECT_EQ(manager->GetTop()->dialogName(), "Main_Beauty_Detail_Dialog");
}

// The welcome pack's button, with the beginner packs looked up afresh from the shipped store rows.
class WelcomePackButton : public LegacyHud {
protected:
    // The base constructor has reloaded the tables by now, so the reset makes the next lookup read
    // the new rows. The reset in the destructor keeps these entries from reaching later tests.
    WelcomePackButton() { ZGameTableTools::Reset(); }
    ~WelcomePackButton() override { ZGameTableTools::Reset(); }

    // The reference leads to the shared table row, so writing LimitdTime through it changes what
    // the dialog sees.
    static const Ref<Config::IapStoreConfig::Row>& Pack() { return ZGameTableTools::GetBeginnerPackEntries().at(0); }
};

TEST_F(WelcomePackButton, GoesWhenThePackIsBoughtAndStaysAwayOnTheNextHomeScreen) {
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    // Without a time limit the button can disappear only because of the purchase.
    ASSERT_EQ(Pack()->LimitdTime, 0);
    EXPECT_TRUE(dialog->uiBeginnerPack->IsActiveSelf());
    // The pack window closes once the purchase is through.
    world.userData->iapData->BuyProduct(Pack()->Id);
    events->Send<GameEvents::BeginnerPackDialogClosed>();
    // No frame has run since the event, so the button is removed while the event is handled.
    EXPECT_FALSE(dialog->uiBeginnerPack->IsActiveSelf());
    // Coming in with the others does not bring it back.
    dialog->PlayUiAnimVisually(dialog->AllUiElements(), true);
    RunSeconds(2);
    EXPECT_FALSE(dialog->uiBeginnerPack->IsActiveSelf());

    manager->PopDialog(Handle<ZGameDialogBase>(dialog));
    RunSeconds(1);
    const Handle<ZMainDialog> later = Open();
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->uiBeginnerPack->IsActiveSelf());
}

TEST_F(WelcomePackButton, GoesWithinASecondOfALimitedPacksEndAndAlsoForAPurchaseCountedLater) {
    constexpr int limit = 60;
    Pack()->LimitdTime = limit;
    // Starts the pack's clock now. Both this and the limit must be in place before the dialog
    // opens.
    world.userData->iapData->InitProduct(Pack()->Id, ZTimeUtils::GetLocalStableTime());
    const Handle<ZMainDialog> dialog = Open();
    ASSERT_TRUE(dialog);
    // Opening took one second, so this ends about 58 seconds into the 60. The next 4.5 seconds
    // lead to about 62.5, past the end.
    RunSeconds(limit - 3);
    EXPECT_TRUE(dialog->uiBeginnerPack->IsActiveSelf());
    RunSeconds(4.5);
    EXPECT_FALSE(dialog->uiBeginnerPack->IsActiveSelf());
    manager->PopDialog(Handle<ZGameDialogBase>(dialog));
    RunSeconds(1);

    // A pack without a limit, bought while the screen is up and counted once the game server has checked it.
    Pack()->LimitdTime = 0;
    const Handle<ZMainDialog> again = Open();
    ASSERT_TRUE(again);
    // The old start time lies more than 60 seconds back, but a limit of 0 means it no longer
    // counts.
    EXPECT_TRUE(again->uiBeginnerPack->IsActiveSelf());
    world.userData->iapData->BuyProduct(Pack()->Id);
    // No window-closed event is sent this time, so the dialog has to notice the purchase by itself
    // as time passes.
    RunSeconds(1.5);
    EXPECT_FALSE(again->uiBeginnerPack->IsActiveSelf());
}

TEST(LegacyHudPlacement, TheChestAndTheTipFollowTheirRules) {
    // A chest without its row aims ten past the last level; others show the level they open at.
    EXPECT_EQ(ZMainDialog::ShownChestTarget(-2, 200), 210);
    EXPECT_EQ(ZMainDialog::ShownChestTarget(12, 200), 12);
    // The tip stands a fifth of the canvas beside the point, towards the middle.
    const Vec2 canvas{1000, 500};
    // The point is a fraction of the canvas: 0.5 of 1000 is 500, plus 200 gives 700, and 0.5 of
    // 500 gives 250. The exact middle goes right. From 0.9 the tip goes left, 900 minus 200, and
    // from 0.8 it lands at 600. The height is not shifted.
    EXPECT_EQ(ZMainDialog::DescTipPosition({0.5f, 0.5f}, canvas), Vec2(700, 250));
    EXPECT_EQ(ZMainDialog::DescTipPosition({0.9f, 0.2f}, canvas), Vec2(700, 100));
    EXPECT_EQ(ZMainDialog::DescTipPosition({0.8f, 0.0f}, canvas), Vec2(600, 0));
}

} // namespace
