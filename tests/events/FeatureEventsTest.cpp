/*
 * Runs the events of each feature through the event manager and checks that every argument looked
 * at lands in the right field. Deliver does this for events that carry data, DeliverBare for lists
 * of events without any, and Ask for queries whose listener answers through a callback. The
 * helpers add their listener, send, and remove it again, so the calls in a test do not disturb one
 * another. The tests at the end leave the helpers aside and prepare the pool by hand, to show
 * which values survive reuse, which are reset and which factories bypass the pool.
 */
#include "core/ZEventManager.h"
#include "events/Daily.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/SideFeatures.h"
#include "events/Social.h"
#include "events/Store.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "live/ZChallengeNode.h"
#include "platform/base/TypeName.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Store.h"
#include "schema/records/Common.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Home.h"
#include "schema/tables/Match3.h"

#include <gmock/gmock.h>

#include <optional>

// Every event of the feature lists goes from its pool through a filled factory to a listener and back to the pool;
// every query is answered during the dispatch.

namespace {

using namespace GameEvents;
using testing::ElementsAre;

// Sends the event to one listener of its class, lets `check` look at what arrived and expects the object to be the
// pool's spare one afterwards.
template <class T, class Check>
void Deliver(ZEventManager& bus, EventPtr<T> event, Check check) {
    // The checks below are shared by all event classes, so a failure would not tell which one
    // broke without the class name in the trace.
    SCOPED_TRACE(TypeName(typeid(T)));
    // Taken before the event is moved into Send, which leaves the smart pointer empty. It is used
    // only to compare identity, apart from the listener's look at the same object during the
    // dispatch.
    const T* sent = event.get();
    int heard = 0;
    // The assertion returns from the lambda alone. If another object or null arrives, the check is
    // skipped instead of reading through a wrong pointer, and the rest of Deliver still runs.
    const auto listener = bus.Listen<T>({Unowned, [&](T* arrived) {
                                             ++heard;
                                             ASSERT_EQ(arrived, sent);
                                             check(*arrived);
                                         }});
    bus.Send(std::move(event));
    // The listener refers to locals of this call, so it must be gone before Deliver returns; a
    // later event of the same class would otherwise reach dead variables.
    bus.RemoveListener(listener);
    // Read straight after Send, so this also requires that dispatch is finished when Send returns,
    // and that the event came once, not twice.
    EXPECT_EQ(heard, 1);
    // Create is named on the base because the class's own factories may want arguments or make a
    // new object, as AfterBonusGIft does. The base one takes the pool's spare object, which must
    // be the one just sent.
    EXPECT_EQ(ZGameEventBase<T>::Create().get(), sent);
}

// The same for classes without fields.
template <class... Events>
void DeliverBare(ZEventManager& bus) {
    (Deliver(bus, Events::Create(), [](const Events&) {}), ...);
}

// Sends a query that its owner answers with `answer` inside the dispatch; the sender holds the answer once Send
// returns.
template <class T, class Answer, class Make>
void Ask(ZEventManager& bus, Callback<void(Answer)> T::* reply, Make make, Answer answer) {
    SCOPED_TRACE(TypeName(typeid(T)));
    // The member pointer says which field holds the callback, since the classes name it
    // differently: callback, callBack, onExecuted, DoneCallback and so on.
    const auto owner = bus.Listen<T>({Unowned, [&](T* query) { (query->*reply)(answer); }});
    // Empty until the callback runs. A plain bool starting at false could not tell an answer of
    // false from no answer at all, and some queries below are answered with false.
    std::optional<Answer> heard;
    // The caller's function builds the query around this callback, so queries with further
    // arguments fit the same helper whatever place the callback has among them.
    bus.Send(make(Callback<void(Answer)>{Unowned, [&](Answer given) { heard = std::move(given); }}));
    bus.RemoveListener(owner);
    // An empty optional is unequal to any value, so a query that nobody answered fails here.
    EXPECT_EQ(heard, answer);
}

// The same for a query whose only field is its callback.
template <class T, class Answer>
void Ask(ZEventManager& bus, Callback<void(Answer)> T::* reply, Answer answer) {
    // Picked when three arguments are given. The event class is deduced from the member pointer,
    // and its Create must accept the callback alone.
    Ask(bus, reply, [](Callback<void(Answer)> callback) { return T::Create(std::move(callback)); }, std::move(answer));
}

// Each test gets a new manager, so listeners left on the bus by one test are not heard in the
// next. The pools are reached through the event classes and not through the manager, which is why
// the tests on leftover values first send an event of their own.
class FeatureEvents : public testing::Test {
protected:
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    // A real scene object to pass as payload, so that a test can check that the very same handle
    // arrives.
    Handle<SceneObject> tile = SceneObject::Create("tile");
    const std::vector<std::string> names{"intro_a", "intro_b"};
};

TEST_F(FeatureEvents, TileAndLevelFlow) {
    // Each class in the list goes through Deliver in the order written. A class fits here when its
    // Create can be called without arguments; the empty check leaves only the delivery and the
    // return to the pool to be tested.
    DeliverBare<Tile::OnCreateLevelFinished, Tile::OnEventReplayCurrLevel, Tile::CollectCountChange,
                Tile::OnEventAutoMatch, Tile::OnEventGameFail, Tile::OnEventTileSuceess, Tile::OnGoalCountChange,
                Tile::OnMysteryGiftChange, Tile::OnCloseWinStreakPreItemView, Tile::OnCloseWinView,
                FreeBoosterCountChange, GameToEditor, HomeToMatch, ShowEnergyDialog, LevelChestAnimationFinished,
                Home::Windows::Award::OnAwardWindowClosed>(*bus);
    Deliver(*bus, ChangeSetExpansion::Create(true), [](auto& e) { EXPECT_TRUE(e.expansion); });
    // This factory has no argument for the editor flag, and the event arrives with it false;
    // TileStartGame below takes the flag as its second argument.
    Deliver(*bus, Tile::EditorTileStartGame::Create(12, nullptr, 3), [](auto& e) {
        EXPECT_EQ(e.levelId, 12);
        EXPECT_EQ(e.difficulty, 3);
        EXPECT_FALSE(e.isEditor);
    });
    // The two flags differ on purpose: with equal values, arguments stored in each other's field
    // would go unnoticed.
    Deliver(*bus, Tile::TileEndGame::Create(true, false), [](auto& e) {
        EXPECT_TRUE(e.Success);
        EXPECT_FALSE(e.exitManually);
    });
    Deliver(*bus, Tile::TilePlayLevel::Create(4), [](auto& e) { EXPECT_EQ(e.levelId, 4); });
    Deliver(*bus, Tile::TilePrepare::Create(5), [](auto& e) { EXPECT_EQ(e.levelId, 5); });
    Deliver(*bus, Tile::TileStartGame::Create(6, true), [](auto& e) {
        EXPECT_EQ(e.levelId, 6);
        EXPECT_TRUE(e.isEditor);
    });
    Deliver(*bus, Tile::OnEventBackStep::Create(3), [](auto& e) { EXPECT_EQ(e.Integer, 3); });
    Deliver(*bus, Tile::OnGamePause::Create(true), [](auto& e) { EXPECT_TRUE(e.Pause); });
    // The braces build one integer vector, not a list of three numbers.
    Deliver(*bus, Tile::OnItemBackFinished::Create({1, 2, 3}),
            [](auto& e) { EXPECT_EQ(e.Integers, glm::ivec3(1, 2, 3)); });
    Deliver(*bus, Tile::OnM3ItemDropStarted::Create({4, 5, 0}), [](auto& e) { EXPECT_EQ(e.pos, glm::ivec3(4, 5, 0)); });
    Deliver(*bus, Tile::PlayCollectEffect::Create(tile), [&](auto& e) { EXPECT_EQ(e.go, tile); });
    Deliver(*bus, Tile::AfterBonusGIft::Create(3), [](auto& e) { EXPECT_EQ(e.mutiple, 3); });
    Deliver(*bus, Tile::OnCloseMysteryGiftView::Create(true), [](auto& e) { EXPECT_TRUE(e.retryPlay); });
    Deliver(*bus, Tile::ShowGameRewardView::Create(true, 2), [](auto& e) {
        EXPECT_TRUE(e.hasMysteryGift);
        EXPECT_EQ(e.coinMutiple, 2);
    });
    Deliver(*bus, Tile::OnEventShowAddPropEff::Create(2), [](auto& e) { EXPECT_EQ(e.count, 2); });
    // The change is signed, so using up one booster can be sent as -1.
    Deliver(*bus, BoosterChange::Create("auto_match", -1), [](auto& e) {
        EXPECT_EQ(e.boosterId, "auto_match");
        EXPECT_EQ(e.changeCount, -1);
    });
    Deliver(*bus, OnEventShowAddPropFreeEff::Create(4), [](auto& e) { EXPECT_EQ(e.count, 4); });
    Deliver(*bus, FinishM3Level::Create(9), [](auto& e) { EXPECT_EQ(e.level, 9); });
    int covered = 0;
    // Fade comes first here and waiting second. The last callback is made from null, and the
    // listener calls it all the same: an empty callback must do nothing, which is also why the
    // count stays at 1.
    Deliver(*bus, GameToHome::Create(true, false, {Unowned, [&] { ++covered; }}, nullptr, ToHomeType::GameToHome),
            [&](auto& e) {
                EXPECT_TRUE(e.showFade);
                EXPECT_FALSE(e.showWaiting);
                EXPECT_EQ(e.toHomeType, ToHomeType::GameToHome);
                e.onCovered();
                e.onFinished();
            });
    EXPECT_EQ(covered, 1);
    // A null reference tests as false, so this checks that the missing entry stays missing.
    Deliver(*bus, ShowLockLevelTip::Create(nullptr, nullptr), [](auto& e) { EXPECT_FALSE(e.lockEntry); });
    Deliver(*bus, ToHomeFinished::Create(ToHomeType::LoginToHome),
            [](auto& e) { EXPECT_EQ(e.homeType, ToHomeType::LoginToHome); });
    Vec2 flown{};
    // The data flows backwards here: the listener calls the callback with a position, and the
    // sender's variable is checked after the dispatch.
    Deliver(*bus, AwardsFlyParams::Create({Unowned, [&](Vec2 at, float) { flown = at; }}),
            [](auto& e) { e.posCallback(Vec2(1, 2), 0.5f); });
    EXPECT_EQ(flown, Vec2(1, 2));
    // The inner pairs become a map from reward to amount, 1 to 10 and 2 to 20, so looking up key 2
    // gives 20.
    Deliver(*bus, ClaimLevelChest::Create(7, {{1, 10}, {2, 20}}), [](auto& e) {
        EXPECT_EQ(e.chestId, 7);
        EXPECT_EQ(e.pickedRewards.at(2), 20);
    });
    // Five billion does not fit in 32 bits; a field of that size would keep 5000000000 -
    // 4294967296 = 705032704, so the check fails if the coins are ever narrowed.
    Deliver(*bus, Gem2Coin::Create(5000000000, 12), [](auto& e) {
        EXPECT_EQ(e.CurrentCoin, 5000000000);
        EXPECT_EQ(e.CurrentGem, 12);
    });
}

TEST_F(FeatureEvents, StoreAndOffers) {
    DeliverBare<IAP_InitSuccess, IAP_RestoreTransaction_Success, RefreshRewardIconURL, ShopRefresh,
                BeginnerPackClearPref, BeginnerPackDialogClosed, BeginnerPackShowDialog,
                HalloweenExtraSalePackShowDialog, RefreshHalloweenButton, SalePackDialogClosed,
                SalePackageCostMoneySuccess, SalePackageStateChanged>(*bus);
    // The same product object goes into several events, and the check is that the event refers to
    // it.
    const auto product = MakeRef<StoreProduct>(StoreProduct{.id = "gems_100"});
    Deliver(*bus, IAPServerCheckPass::Create(product, "gems_100", "t-1"), [&](auto& e) {
        EXPECT_EQ(e.product, product);
        EXPECT_EQ(e.tranId, "t-1");
    });
    // The slot is cast from a number, as the test needs a recognisable value and not a particular
    // slot. The three values 3, 2 and 5 differ so that a mix-up shows.
    Deliver(*bus, IAP_BuyProduct::Create(3, SlotType(2), 5), [](auto& e) {
        EXPECT_EQ(e.id, 3);
        EXPECT_EQ(e.slot, SlotType(2));
        EXPECT_EQ(e.extendId, 5);
    });
    Deliver(*bus, IAP_Init::Create("00000"), [](auto& e) { EXPECT_EQ(e.uid, "00000"); });
    Deliver(*bus, IAP_PurchaseFailed::Create("gems_100", PurchaseFailureReason::UserCancelled), [](auto& e) {
        EXPECT_EQ(e.productId, "gems_100");
        // Checked as a number, so that inserting or reordering reasons in the enum does not
        // silently change the value.
        EXPECT_EQ(static_cast<int>(e.reason), 4);
    });
    Deliver(*bus, IAP_PurchaseSuccess::Create(1), [](auto& e) { EXPECT_EQ(e.id, 1); });
    Deliver(*bus, IAP_PurchaseSuccessFinal::Create(2), [](auto& e) { EXPECT_EQ(e.id, 2); });
    // The four-argument form of Ask is needed, because this event carries the product and two ids
    // besides the callback that reports the outcome.
    Ask(
        *bus, &IAP_PurchaseVerified::onExecuted,
        [&](Callback<void(bool)> done) { return IAP_PurchaseVerified::Create(product, "gems_100", "t-2", done); },
        true);
    Deliver(*bus, IAP_PurchaseVerifyFail::Create("t-3", "gems_100", "invalid"), [](auto& e) {
        EXPECT_EQ(e.transactionId, "t-3");
        EXPECT_EQ(e.error, "invalid");
    });
    Deliver(*bus, IAP_PurchaseVerifyPending::Create("t-4", "gems_100", "timeout"),
            [](auto& e) { EXPECT_EQ(e.productId, "gems_100"); });
    Deliver(*bus, IAP_Purchase_Success::Create("gems_500"), [](auto& e) { EXPECT_EQ(e.productID, "gems_500"); });
    Deliver(*bus, IAP_SetUserId::Create("u-1"), [](auto& e) { EXPECT_EQ(e.uid, "u-1"); });
    // An empty row is enough: only its identity is compared, never its contents.
    const auto offer = MakeRef<Config::M3TimesPriceConfig::Row>();
    Deliver(*bus, PurchaseContinue::Create(offer, ZMapMode::TIME), [&](auto& e) {
        EXPECT_EQ(e.entry, offer);
        EXPECT_EQ(e.mode, ZMapMode::TIME);
    });
    Deliver(*bus, VIPBuyEvent::Create(40), [](auto& e) { EXPECT_EQ(e.id, 40); });
    // Of the two neighbouring numbers, 1 and 2, the second is the index.
    Deliver(*bus, ShopBuyDone::Create(1, 2, true), [](auto& e) { EXPECT_EQ(e.index, 2); });
    Deliver(*bus, ShopBuyGold::Create(1, 99, tile), [&](auto& e) {
        EXPECT_EQ(e.price, 99);
        EXPECT_EQ(e.transform, tile);
    });
    Deliver(*bus, OpenDialogIfPackageIsOnSale::Create(8), [](auto& e) { EXPECT_EQ(e.packId, 8); });
    Deliver(*bus, SalePackBuy::Create(9), [](auto& e) { EXPECT_EQ(e.Id, 9); });
    Deliver(*bus, SalePackShowDialog::Create(true), [](auto& e) { EXPECT_TRUE(e.lackOfCurrency); });
}

TEST_F(FeatureEvents, TutorialAndStories) {
    DeliverBare<EndChangeNameFte, FteForceFinishAll, IntroBlockTouchChange, IntroResume, IntroReverseStep,
                StartChangeNameFte, StoryCloseCurrentDialog, StoryForceFinishAll, StoryJumpToLastStep, StoryNextStep,
                StorySkip>(*bus);
    Deliver(*bus, IntroTrigger::Create(IntroTrigger::Trigger::Direct, "intro_level_3_1", tile), [&](auto& e) {
        EXPECT_EQ(e.trigger, IntroTrigger::Trigger::Direct);
        EXPECT_EQ(e.info, "intro_level_3_1");
        EXPECT_EQ(e.info2, tile);
    });
    Deliver(*bus, FteEnd::Create("intro_level_2"), [](auto& e) { EXPECT_EQ(e.fteId, "intro_level_2"); });
    Deliver(*bus, FteStart::Create("intro_level_2"), [](auto& e) { EXPECT_EQ(e.fteId, "intro_level_2"); });
    Deliver(*bus, FteTriggerNextOne::Create("intro_room1_over"),
            [](auto& e) { EXPECT_EQ(e.fteName, "intro_room1_over"); });
    Deliver(*bus, IntroClickTarget::Create(names, true), [&](auto& e) {
        EXPECT_EQ(e.intros, names);
        EXPECT_TRUE(e.isMask);
    });
    // The group's number is fixed at 2010 by this check, so new groups must not shift it.
    Deliver(*bus, IntroEnable::Create(IntroTrigger::Group::IntroLevel2Fail, true),
            [](auto& e) { EXPECT_EQ(static_cast<int>(e.group), 2010); });
    Deliver(*bus, IntroPause::Create(true), [](auto& e) { EXPECT_TRUE(e.clear); });
    // All four numbers differ, so a rectangle with its sides or corners exchanged would not
    // compare equal.
    const Rect area{1, 2, 30, 40};
    Deliver(*bus, IntroUpdateHighlight::Create(names, area), [&](auto& e) {
        EXPECT_EQ(e.area, area);
        EXPECT_EQ(e.intros, names);
    });
    Deliver(*bus, IntroUpdateTouchable::Create(names, area), [&](auto& e) { EXPECT_EQ(e.area, area); });
    Ask(
        *bus, &IsCoordValidInFTE::validCallback,
        [](Callback<void(bool)> answer) { return IsCoordValidInFTE::Create(17, answer); }, true);
    // An empty list of coordinates is still a valid question: the query is sent, and its listener
    // decides the answer.
    Ask(
        *bus, &IsCoordsValidInFTE::validCallback,
        [](Callback<void(bool)> answer) { return IsCoordsValidInFTE::Create({}, answer); }, true);
    Deliver(*bus, ForceTriggerStory::Create("new_blueprint_1"), [](auto& e) { EXPECT_EQ(e.id, "new_blueprint_1"); });
    Ask(*bus, &HasStoryRunning::callback, true);
    Ask(
        *bus, &IsOpenDialogInStoryEnd::callback,
        [](Callback<void(bool)> answer) { return IsOpenDialogInStoryEnd::Create(1203, answer); }, true);
    // The answer is wrapped in a string because a bare literal would be deduced as a character
    // pointer and no longer match the callback's type.
    Ask(*bus, &IsThereStoryRunning::callback, std::string("new_room_1"));
    Ask(*bus, &IsUIElementsHiddenByStory::callback, true);
    Deliver(*bus, StoryEnd::Create("new_room_1"), [](auto& e) { EXPECT_EQ(e.storyId, "new_room_1"); });
    Deliver(*bus, StoryNextStory::Create(2), [](auto& e) { EXPECT_EQ(e.optId, 2); });
    Deliver(*bus, StoryStart::Create("new_room_2"), [](auto& e) { EXPECT_EQ(e.storyId, "new_room_2"); });
    const auto feature = MakeRef<Config::NewFeatureConfig::Row>();
    Deliver(*bus, NewFeatureShown::Create(feature), [&](auto& e) { EXPECT_EQ(e.entry, feature); });
    const auto room = MakeRef<Config::RoomConfig::Row>();
    Deliver(*bus, StoryLogic::ZGH_EnterRoom::Create(room), [&](auto& e) { EXPECT_EQ(e.roomEntry, room); });
}

TEST_F(FeatureEvents, DailyFeaturesAndMail) {
    DeliverBare<DailyChestSetOpen, DailyQuestDialogClose, DailyTaskActivityRefreshed, DailyTaskListRefreshAll,
                ChestStatusUpdated, ClaimMonthlySignInBonus, MonthlySignIn, SevenShowDialog, MailFetchFromServer,
                MailShowDialog>(*bus);
    Deliver(*bus, ClaimDailyTaskActivity::Create(3), [](auto& e) { EXPECT_EQ(e.taskId, 3); });
    Deliver(*bus, ClaimDailyTaskChest::Create(4), [](auto& e) { EXPECT_EQ(e.chestId, 4); });
    Ask(*bus, &DailyChestIsOpen::callBack, true);
    const auto task = MakeRef<Config::DailyQuestConfig::Row>();
    Deliver(*bus, DailyTaskFilter::Create(task), [&](auto& e) { EXPECT_EQ(e.cfg, task); });
    // Going on without a task is allowed: the null reference is delivered like any other value.
    Deliver(*bus, DailyTaskGo::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.cfg); });
    Deliver(*bus, DailyTaskListRefresh::Create(5), [](auto& e) { EXPECT_EQ(e.taskId, 5); });
    Deliver(*bus, DailyTaskProgressAccomplished::Create(6), [](auto& e) { EXPECT_EQ(e.taskId, 6); });
    // The task id comes before the added progress; exchanging them would still compile, as both
    // are numbers.
    Deliver(*bus, DailyTaskProgressAdded::Create(7, 250), [](auto& e) {
        EXPECT_EQ(e.taskId, 7);
        EXPECT_EQ(e.deltaProgress, 250);
    });
    Deliver(*bus, DailyTaskProgressUpdated::Create(8, 2), [](auto& e) { EXPECT_EQ(e.taskProgress, 2); });
    Deliver(*bus, ChestRewardPicked::Create(1, 2), [](auto& e) {
        EXPECT_EQ(e.rewardIdx, 1);
        EXPECT_EQ(e.cardIndex, 2);
    });
    Deliver(*bus, DoPickAll::Create("gem"), [](auto& e) { EXPECT_EQ(e.type, "gem"); });
    Deliver(*bus, PickAllChestByGem::Create(3, Vec3(1, 2, 3)), [](auto& e) { EXPECT_EQ(e.fromPos, Vec3(1, 2, 3)); });
    Deliver(*bus, MonthlySignInBonusClaimed::Create(101), [](auto& e) { EXPECT_EQ(e.itemId, 101); });
    Deliver(*bus, MonthlySignInDataClaimed::Create(12, 3), [](auto& e) { EXPECT_EQ(e.claimedDay, 12); });
    Deliver(*bus, SevenRewardHasNew::Create(true), [](auto& e) { EXPECT_TRUE(e.has); });
    // This callback returns something: the listener passes an index and gets a scene object back
    // while the event is being handled. The test's version ignores the index and always gives the
    // same object.
    Deliver(*bus, SevenRewardReceive::Create({Unowned, [&](int) { return tile; }}),
            [&](auto& e) { EXPECT_EQ(e.getTransCallback(2), tile); });
    Deliver(*bus, MailConsume::Create(names), [&](auto& e) { EXPECT_EQ(e.ids, names); });
    Deliver(*bus, MailConsumeOne::Create("m-1"), [](auto& e) { EXPECT_EQ(e.id, "m-1"); });
    // A count of zero is sent like any other, so a listener can learn that there is no mail left
    // to count.
    Deliver(*bus, MailCount::Create(0), [](auto& e) { EXPECT_EQ(e.count, 0); });
    Deliver(*bus, MailRead::Create(names), [&](auto& e) { EXPECT_EQ(e.ids, names); });
    // The mail itself is null and only the recipient is checked.
    Deliver(*bus, MailSend::Create(nullptr, "friend"), [](auto& e) { EXPECT_EQ(e.to, "friend"); });
    Deliver(*bus, MailSendEnergy::Create(names), [&](auto& e) { EXPECT_EQ(e.to, names); });
    Deliver(*bus, MailSendMultiple::Create(nullptr, names), [&](auto& e) { EXPECT_EQ(e.to, names); });
    // Pins the number of the last-checked kind, so reordering the enum fails here first.
    EXPECT_EQ(static_cast<int>(ZDailyTaskType::Purchase), 13);
}

TEST_F(FeatureEvents, SettingsContentAndDebug) {
    DeliverBare<ZSettingEvents::ChangeLanguage, ResourceInitPriority, ResourcePrintUpdatePriority,
                ResourceUseDefaultOtaConfig, DebugLoadData, DebugNormalTimeUpdated, DebugSaveData>(*bus);
    Deliver(*bus, ZSettingEvents::CurrentLanguage::Create("de"), [](auto& e) { EXPECT_EQ(e.lang, "de"); });
    Deliver(*bus, ZSettingEvents::HighQualityEnabled::Create(true), [](auto& e) { EXPECT_TRUE(e.enabled); });
    Deliver(*bus, ZSettingEvents::MusicEnabled::Create(true), [](auto& e) { EXPECT_TRUE(e.enabled); });
    Deliver(*bus, ZSettingEvents::NotificationEnabled::Create(true), [](auto& e) { EXPECT_TRUE(e.enabled); });
    Deliver(*bus, ZSettingEvents::ShakeEnabled::Create(true), [](auto& e) { EXPECT_TRUE(e.enabled); });
    Deliver(*bus, ZSettingEvents::SoundEnabled::Create(true), [](auto& e) { EXPECT_TRUE(e.enabled); });
    std::string loaded;
    // The listener hands the bundle's name and a null bundle to the callback, so this shows that a
    // callback with two arguments survives the trip; the name is then compared after the dispatch.
    Deliver(*bus, LoadBundle::Create("Room3", {Unowned, [&](std::string name, auto) { loaded = name; }}), [](auto& e) {
        EXPECT_EQ(e.bundleName, "Room3");
        e.callback(e.bundleName, nullptr);
    });
    EXPECT_EQ(loaded, "Room3");
    Deliver(*bus, ResourceBundleDownloadDone::Create("Room3"), [](auto& e) { EXPECT_EQ(e.bundleName, "Room3"); });
    // Four billion is above 2147483647, the largest signed 32-bit value, but still fits unsigned.
    // A signed field would turn the version negative.
    Deliver(*bus, ResourceCheckResourceVersion::Create(4000000000u),
            [](auto& e) { EXPECT_EQ(e.version, 4000000000u); });
    Ask(
        *bus, &ResourceCheckRoomBundlePreloadDone::CallBack,
        [](Callback<void(bool)> answer) { return ResourceCheckRoomBundlePreloadDone::Create(3, answer); }, true);
    // The double braces make a JSON object with the single key "version", not a list, so the
    // lookup by name finds 2.
    Deliver(*bus, ResourceOtaConfigGot::Create(Json{{"version", 2}}),
            [](auto& e) { EXPECT_EQ(e.gameConfig.at("version"), 2); });
    // Both callbacks are null and are not called here; the check is that an empty list of assets
    // is accepted.
    Deliver(*bus, ResourcePreloadBundle::Create({}, nullptr, nullptr),
            [](auto& e) { EXPECT_TRUE(e.assetNames.empty()); });
    // Answered with false to show that a failed preload is reported too; Ask can tell this from
    // silence.
    Ask(
        *bus, &ResourcePreloadRoomBundle::DoneCallback,
        [](Callback<void(bool)> done) { return ResourcePreloadRoomBundle::Create(4, done); }, false);
    Deliver(*bus, ResourceSetFurnitureGroupBundlesToTop::Create(31), [](auto& e) { EXPECT_EQ(e.furGroupId, 31); });
    Deliver(*bus, ResourceSetRoomBundlesToTop::Create(2), [](auto& e) { EXPECT_EQ(e.roomId, 2); });
    Deliver(*bus, ResourceUnloadRoomBundles::Create(2), [](auto& e) { EXPECT_EQ(e.roomId, 2); });
    Deliver(*bus, DebugAdminResponce::Create("time", "ok"), [](auto& e) {
        EXPECT_EQ(e.cmd, "time");
        EXPECT_EQ(e.resp, "ok");
    });
    Deliver(*bus, DebugSetValue::Create("m3protect", "1"), [](auto& e) {
        EXPECT_EQ(e.key, "m3protect");
        EXPECT_EQ(e.value, "1");
    });
}

TEST_F(FeatureEvents, SocialAccount) {
    DeliverBare<FacebookVerifiedFailed, GetLoginStatus, SocialBindFbReward, SocialLogout, ShowFriendsDialog>(*bus);
    // The braces hold one null friend, so the list has one entry and is not empty.
    Deliver(*bus, SocialProps::Friends::Create({nullptr}), [](auto& e) { EXPECT_EQ(e.list.size(), 1u); });
    Deliver(*bus, SocialProps::IsLoggedIn::Create(true), [](auto& e) { EXPECT_TRUE(e.isLoggedIn); });
    Deliver(*bus, SocialProps::UserInfo::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.info); });
    Ask(*bus, &LoginEnsureToken::callback, true);
    Deliver(*bus, SocialConfirmLogIn::Create(true, "setting"), [](auto& e) { EXPECT_EQ(e.slot, "setting"); });
    Deliver(*bus, SocialLoggedIn::Create("facebook", "token", "main", "fb-1"), [](auto& e) {
        EXPECT_EQ(e.platform, "facebook");
        EXPECT_EQ(e.fbId, "fb-1");
    });
    // The enum value is compared as a number, 2, so the order of the login places cannot change
    // unnoticed.
    Deliver(*bus, SocialManualLogin::Create(SocialManualLogin::FromWhere::guide),
            [](auto& e) { EXPECT_EQ(static_cast<int>(e.fromWhere), 2); });
    Ask(*bus, &SocialRetriveLogin::callback, true);
    Deliver(*bus, UpdateFacebookInfo::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.info); });
    Ask(
        *bus, &UserHasLoginPermission::callback,
        [](Callback<void(bool)> answer) { return UserHasLoginPermission::Create("user_friends", answer); }, true);
    Ask(
        *bus, &CanSendHeartToFriend::callback,
        [](Callback<void(bool)> answer) { return CanSendHeartToFriend::Create("fb-2", answer); }, true);
    Deliver(*bus, EnterFriendRoom::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.friendInfo); });
    Deliver(*bus, SendHeartToFriend::Create({}), [](auto& e) { EXPECT_TRUE(e.friends.empty()); });
    // Here the answer is a list, not a flag. The names serve twice, as the recipients in the event
    // and as the list that the listener reports back.
    Ask(
        *bus, &SocialSendMessage::callback,
        [&](Callback<void(std::vector<std::string>)> reached) {
            return SocialSendMessage::Create("Hello", "Come and see", names, reached);
        },
        names);
    Deliver(*bus, ZGS_UpdateSerializedFriends::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.friendInfo); });
}

TEST_F(FeatureEvents, AdvertsSharingRatingAndPhotos) {
    DeliverBare<ZGA_AddTestAdmobBannerAd, ZGA_DumpAdInfo, ZGA_HideBanner, ZGA_TryInformRvAvailability,
                ShareM3WinConstant, ShareShowM3WinConstantButton, ShareToFbMessenger, DontRateIt, DumpRateInfo, RateIt,
                PhotoCloseButtonShowUp, ZGH_EnterPhotoMode, ZGH_ExitPhotoMode, ZGTP_ClearFtueShowFlag,
                ZGTP_CloseRoomPhotoDialog, ZGTP_ExitPhotoMode, ZGTP_ShowFtueWhenFirstEnterPhotoMode,
                ZGTP_ShowMainRoomPhotoDialog>(*bus);
    Deliver(*bus, ZGA_ClaimRvGemRewards::Create(true), [](auto& e) { EXPECT_TRUE(e.watchAgain); });
    Deliver(*bus, ZGA_NetworkReachabilityChanged::Create(true), [](auto& e) { EXPECT_TRUE(e.networkReachable); });
    // The finish callback is made from null and called by the listener, which must pass without
    // effect.
    Deliver(*bus, ZGA_ShowInterstitial::Create("level_failed", nullptr), [](auto& e) {
        EXPECT_EQ(e.adSlot, "level_failed");
        e.onFinish();
    });
    bool banner = false;
    Deliver(*bus, ZGA_TryShowBanner::Create("Main_Dialog", {Unowned, [&] { banner = true; }}), [](auto& e) {
        EXPECT_EQ(e.templateName, "Main_Dialog");
        e.onShowSuccess();
    });
    EXPECT_TRUE(banner);
    Deliver(*bus, CaptureImageChange::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.image); });
    std::string saved;
    // The requested name and the saved path differ on purpose: the listener reports
    // "photos/room.png" for "room.png", so the final check can only be met by what the callback
    // was given.
    Deliver(*bus,
            ShareCaptureImage::Create("room.png", {Unowned, [&](std::string path) { saved = path; }}, true, 800, 600),
            [](auto& e) {
                EXPECT_EQ(e.width, 800);
                EXPECT_EQ(e.height, 600);
                EXPECT_TRUE(e.needAdjustRoomUis);
                e.onSaveDone("photos/room.png");
            });
    EXPECT_EQ(saved, "photos/room.png");
    // Four strings of the same type follow one another, each text with its id behind it. The check
    // on the last of them shows that the pairs are not exchanged.
    Deliver(*bus, ShareChallengeProgress::Create("up", nullptr, "T", "TID_T", "M", "TID_M", 4), [](auto& e) {
        EXPECT_EQ(e.messageTid, "TID_M");
        EXPECT_EQ(e.messageParam, 4);
    });
    Deliver(*bus, ShareCompleted::Create("settings", true, ""), [](auto& e) { EXPECT_TRUE(e.success); });
    Deliver(*bus, ShareNormal::Create("settings"), [](auto& e) { EXPECT_EQ(e.id, "settings"); });
    Deliver(*bus, SharePhoto::Create("photo"), [](auto& e) { EXPECT_EQ(e.id, "photo"); });
    Deliver(*bus, ShareTryM3Win::Create(nullptr, 3), [](auto& e) { EXPECT_EQ(e.failedTimes, 3); });
    Deliver(*bus, PopUpRateBDialog::Create(nullptr), [](auto& e) { e.onClose(); });
    std::string outcome;
    // Both callbacks have the same type and could be swapped without a compile error. Each writes
    // its own word, so calling the failure one must leave "declined" behind.
    Deliver(*bus, TryRateIt::Create({Unowned, [&] { outcome = "rated"; }}, {Unowned, [&] { outcome = "declined"; }}),
            [](auto& e) { e.onFail(); });
    EXPECT_EQ(outcome, "declined");
    Ask(*bus, &ZGH_IsInPhotoMode::isInPhotoMode, true);
}

TEST_F(FeatureEvents, Match3) {
    DeliverBare<AddMoveOrTime, EraseEndGame, DoubleTapFinish, EraseLevelOperated, EraseWaitForInput, GameMatchAnimDone,
                GameMatchWaitForInput, SwapFinish, EraseHideFestivalCurrency, EraseBoosterItemExpanded,
                GameTargetDisplayDialogClosed>(*bus);
    Deliver(*bus, EraseExitGame::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.runtime); });
    Deliver(*bus, EraseGameEnergyStatus::Create(true), [](auto& e) { EXPECT_TRUE(e.isUnlimited); });
    Deliver(*bus, EraseGameFailed::Create(14, true), [](auto& e) {
        EXPECT_EQ(e.levelId, 14);
        EXPECT_TRUE(e.exitManually);
    });
    Deliver(*bus, EraseGameFinish::Create(nullptr, true), [](auto& e) { EXPECT_TRUE(e.success); });
    Deliver(*bus, EraseGamePageChanged::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.runtime); });
    // The repeated booster must stay: two bombs are two entries, which a set would merge into one.
    Deliver(*bus, EraseIncreaseMove::Create(5, {"bomb", "bomb"}, true), [](auto& e) {
        EXPECT_EQ(e.move, 5);
        EXPECT_THAT(e.booster, ElementsAre("bomb", "bomb"));
        EXPECT_TRUE(e.boosterBeside);
    });
    // Two null maps stand for two pages; only their number is checked, as no map is needed to
    // carry them.
    Deliver(*bus, EraseStartGame::Create(3, {nullptr, nullptr}, nullptr, names), [&](auto& e) {
        EXPECT_EQ(e.mapDatas.size(), 2u);
        EXPECT_EQ(e.usedItems, names);
    });
    // The answer is false, so the sender learns of a refusal through the same callback as of a
    // consent.
    Ask(
        *bus, &EraseTryEndGame::callback,
        [](Callback<void(bool)> answer) { return EraseTryEndGame::Create(nullptr, answer); }, false);
    Deliver(*bus, ErasePlayLevel::Create(8, {nullptr}, names), [&](auto& e) {
        EXPECT_EQ(e.levelId, 8);
        EXPECT_EQ(e.eraseMapDatas.size(), 1u);
        EXPECT_EQ(e.usedItems, names);
    });
    Deliver(*bus, ErasePrepare::Create(8), [](auto& e) { EXPECT_EQ(e.levelId, 8); });
    Deliver(*bus, GameLevelPageStarted::Create("8_1"), [](auto& e) { EXPECT_EQ(e.levelPageId, "8_1"); });
    Ask(*bus, &IsInGame::callback, true);
    Deliver(*bus, EraseChallengeFailed::Create(true, false, "moves"), [](auto& e) { EXPECT_EQ(e.reason, "moves"); });
    Deliver(*bus, EraseChallengeFinish::Create(nullptr, false), [](auto& e) { EXPECT_FALSE(e.success); });
    Deliver(*bus, EraseChallengeRestart::Create(2, 3), [](auto& e) { EXPECT_EQ(e.levelIndex, 3); });
    // Stage 2 and index 1 are neighbours of the same type; the listener looks at the index, which
    // must be the second.
    Deliver(*bus, ErasePlayChallenge::Create(2, 1, {nullptr}, names), [&](auto& e) {
        EXPECT_EQ(e.index, 1);
        EXPECT_EQ(e.usedItems, names);
    });
    Deliver(*bus, EraseStartChallenge::Create(2, 1, {}, nullptr, names), [](auto& e) { EXPECT_EQ(e.stageId, 2); });
    Deliver(*bus, EnergyItemExplore::Create(true, nullptr), [](auto& e) { EXPECT_TRUE(e.isBonusMode); });
    // The direction is also compared as a number, 17, which keeps the enum's values from moving.
    Deliver(*bus, EraseAction::Create(ZEraseActionType::DRAG, nullptr, ZDirection::LEFT_TOP), [](auto& e) {
        EXPECT_EQ(e.eventType, ZEraseActionType::DRAG);
        EXPECT_EQ(static_cast<int>(e.direction), 17);
    });
    // The mask has one bit for each gesture, and TAP alone gives 2; unions are covered in a test
    // of their own further down.
    Deliver(*bus, EraseSetActionAllowed::Create({ZEraseActionType::TAP}), [](auto& e) { EXPECT_EQ(e.mask, 2u); });
    Deliver(*bus, EraseCoinExplore::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.element); });
    Deliver(*bus, EraseFestivalCurrency::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.element); });
    // The targets here and in the next event are compared by number, 12 and 21, so adding a target
    // in the middle of the enum fails the test.
    Deliver(*bus, EraseIncreaseTargetDisplay::Create(ZLvTarget::COIN),
            [](auto& e) { EXPECT_EQ(static_cast<int>(e.target), 12); });
    Deliver(*bus, EraseIncreaseTargetNeedDisplay::Create(ZLvTarget::JEWELRY_BOX),
            [](auto& e) { EXPECT_EQ(static_cast<int>(e.target), 21); });
    Deliver(*bus, EraseMagicExplore::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.element); });
    Deliver(*bus, EraseSyncFestivalCurrency::Create(nullptr), [](auto& e) { EXPECT_FALSE(e.element); });
    Deliver(*bus, GoldMultiply::Create(3), [](auto& e) { EXPECT_EQ(e.multiply, 3); });
    Deliver(*bus, AddSteps::Create("video", 2), [](auto& e) { EXPECT_EQ(e.start_mode_id, 2); });
    Deliver(*bus, UseBoosterItemDone::Create(true, "pre_bomb"), [](auto& e) { EXPECT_EQ(e.boosterId, "pre_bomb"); });
}

TEST_F(FeatureEvents, HomeScreen) {
    DeliverBare<MainAnimHintPlay, MainDialogBecameTop, ZGH_MainDialogDestroyed, HideAllRoomUis, HomeEnterViewMode,
                HomeExitViewMode, UpdateAllRoomUis>(*bus);
    Deliver(*bus, AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(true),
            [](auto& e) { EXPECT_TRUE(e.decorationSelectPanelVisible); });
    Deliver(*bus, HideMainDialogUIFor::Create(true), [](auto& e) { EXPECT_TRUE(e.ignoreGem); });
    std::vector<Handle<SceneObject>> moved;
    // The event carries no objects itself. Its listener reports through the callback which ones it
    // moved, and the sender keeps them to pass to the opposite event below, which takes such a
    // list directly.
    Deliver(*bus,
            SetAllMainDialogUiElementInvisible::Create(
                {Unowned, [&](std::vector<Handle<SceneObject>> objects) { moved = objects; }}),
            [&](auto& e) { e.getMovedSceneObjects({tile}); });
    EXPECT_THAT(moved, ElementsAre(tile));
    Deliver(*bus, SetAllMainDialogUiElementVisible::Create({tile}),
            [&](auto& e) { EXPECT_THAT(e.movedSceneObjects, ElementsAre(tile)); });
    // The icon's type is cast from a number, and the two flags are given opposite values so that
    // neither can stand in for the other.
    Deliver(*bus, SetMainDialogIconVisibility::Create(MainIconType(3), true, false), [](auto& e) {
        EXPECT_EQ(e.Type, MainIconType(3));
        EXPECT_TRUE(e.visible);
        EXPECT_FALSE(e.ignoreDecorate);
    });
    Deliver(*bus, ShowMainDialogUIFor::Create(true), [](auto& e) { EXPECT_TRUE(e.ignoreGem); });
    Deliver(*bus, ZGH_AllMainDialogUiElementAnimationCompleted::Create(true),
            [](auto& e) { EXPECT_TRUE(e.isVisible); });
    Deliver(*bus, ZGH_ProtectMainDialogFromInterrupting::Create(true), [](auto& e) { EXPECT_TRUE(e.protecting); });
    Deliver(*bus, DecorationCameraBlurEvent::Create(true), [](auto& e) { EXPECT_TRUE(e.blur); });
}

TEST_F(FeatureEvents, ChallengeFestivalAndSideFeatures) {
    DeliverBare<ChallengUnloadBundle, ChallengeDebug, ChallengePlayM3, ChallengeReset, UpdateChallengeRank,
                MakeoverDataChange, MakeoverIconStateChange, ChangeStageRrewardUI, PreviousStageFinished,
                StageCollectFlyFinished, WinStreakOpen, HideBalloonEvent>(*bus);
    // The callback comes first in this factory and the position second, so the query is built by
    // hand instead of by the short form of Ask.
    Ask(
        *bus, &ChallengeBuyStep::callback,
        [](Callback<void(bool)> bought) { return ChallengeBuyStep::Create(bought, Vec3(1, 0, 0)); }, true);
    Deliver(*bus, ChallengeChestOpened::Create(4), [](auto& e) { EXPECT_EQ(e.chestId, 4); });
    Deliver(*bus, ChallengeCostStep::Create(2), [](auto& e) { EXPECT_EQ(e.step, 2); });
    Deliver(*bus, ChallengeM3Success::Create(6), [](auto& e) { EXPECT_EQ(e.stageId, 6); });
    Deliver(*bus, ChallengePositionChanged::Create(ZChallengeChangePositionReason::GIFT_OPEN),
            [](auto& e) { EXPECT_EQ(e.reason, ZChallengeChangePositionReason::GIFT_OPEN); });
    Deliver(*bus, ChallengePrepare::Create(6, 2), [](auto& e) { EXPECT_EQ(e.index, 2); });
    Deliver(*bus, ChallengeShowM3Button::Create(6), [](auto& e) { EXPECT_EQ(e.stage, 6); });
    Deliver(*bus, ChallengeSyncStepWithAnim::Create(Vec3(0, 1, 0)), [](auto& e) { EXPECT_EQ(e.startPos.y, 1); });
    Ask(
        *bus, &EnterChallenge::onEnter,
        [](Callback<void(bool)> entered) {
            return EnterChallenge::Create(ZChallengeChangePositionReason::RESET, true, entered);
        },
        true);
    // Nothing is checked on the object itself; Deliver still checks that it arrives once and
    // returns to the pool.
    Deliver(*bus, GetChallengeRecomendUI::Create(), [](auto&) {});
    Deliver(*bus, ShowChallengeShare::Create(true), [](auto& e) { EXPECT_TRUE(e.showFx); });
    Ask(*bus, &IsFestivalPrenoticing::callback, true);
    Ask(*bus, &LoadFesivalResAndDo::callback, true);
    Deliver(*bus, WinStreakLog::Create(true, 3), [](auto& e) {
        EXPECT_TRUE(e.result);
        EXPECT_EQ(e.start_mode_id, 3);
    });
    Deliver(*bus, ShowBalloonEvent::Create(2), [](auto& e) { EXPECT_EQ(e.ty, 2); });
}

// Behaviours beyond plain fields.

TEST_F(FeatureEvents, NamedTutorialTriggersKeepWhatTheyDoNotName) {
    // This event leaves its step name and group in the pooled object. RoomLoaded then takes that
    // object and sets the trigger only, so both values are still there.
    bus->Send(IntroTrigger::StepFinished("intro_first_sofa_buy_3", IntroTrigger::Group::IntroFirstSofaBuy));
    const EventPtr<IntroTrigger> loaded = IntroTrigger::RoomLoaded();
    EXPECT_EQ(loaded->trigger, IntroTrigger::Trigger::RoomLoaded);
    EXPECT_EQ(loaded->info, "intro_first_sofa_buy_3");
    EXPECT_EQ(loaded->group, IntroTrigger::Group::IntroFirstSofaBuy);
    // The earlier object is still held by its variable, so this event is another one. Once sent it
    // becomes the spare, with the scene object in info2.
    bus->Send(IntroTrigger::Create(IntroTrigger::Trigger::Direct, "intro_level_1_1", tile));

    // The item type is written into the info as its number in text, "11" for a booster, in place
    // of "intro_level_1_1". The scene object is not touched and stays from the event before.
    const EventPtr<IntroTrigger> prop = IntroTrigger::PropAnimDone(Common::ItemType::booster);
    EXPECT_EQ(prop->trigger, IntroTrigger::Trigger::PropAnimDone);
    EXPECT_EQ(prop->info, "11");
    EXPECT_EQ(prop->info2, tile);
    EXPECT_EQ(IntroTrigger::GamePageEntered("3_2")->info, "3_2");
}

TEST_F(FeatureEvents, ActionMaskIsTheUnionOfTheAllowedGestures) {
    // Each gesture is a bit and the mask joins them: DRAG and TAP give 1 | 2 = 3, and ALL gives
    // 15. In the third case DOUBLE_TAP is listed twice and still counts once, giving 12, which
    // adding the values would exceed. An empty list allows nothing.
    const struct {
        std::vector<ZEraseActionType> actions;
        uint32_t mask;
    } cases[] = {
        {{ZEraseActionType::DRAG, ZEraseActionType::TAP}, 3},
        {{ZEraseActionType::ALL}, 15},
        {{ZEraseActionType::DOUBLE_TAP, ZEraseActionType::SLIDE, ZEraseActionType::DOUBLE_TAP}, 12},
        {{}, 0},
    };
    for (const auto& entry : cases) {
        // Fills the pool's object with every bit before each case; without that, the case with the
        // empty list could pass on an object that had been 0 all along.
        EventPtr<EraseSetActionAllowed> allowed = EraseSetActionAllowed::Create({ZEraseActionType::ALL});
        bus->Send(std::move(allowed));
        // The pooled object held 15; the factory starts the mask afresh.
        EXPECT_EQ(EraseSetActionAllowed::Create(entry.actions)->mask, entry.mask);
    }
}

TEST_F(FeatureEvents, EditorStartPlaysOnePageAndTheNextStartIsNormalAgain) {
    // Sent before anyone listens, just to leave an object with level 4, two pages and a booster in
    // the pool for the editor start to overwrite.
    bus->Send(EraseStartGame::Create(4, {nullptr, nullptr}, nullptr, {"pre_bomb"}));
    std::vector<bool> editor;
    bus->Listen<EraseStartGame>({Unowned, [&](EraseStartGame* start) {
                                     editor.push_back(start->isEditor);
                                     EXPECT_EQ(start->extraData, nullptr);
                                 }});
    // The editor's factory has to replace all of that: level 0 is kept as given, the single map
    // makes a list of one page even when it is null, and the boosters are cleared.
    EventPtr<EraseStartGame> edited = EraseStartGame::CreateEditor(0, nullptr, {});
    EXPECT_EQ(edited->levelId, 0);
    EXPECT_EQ(edited->mapDatas.size(), 1u);
    EXPECT_TRUE(edited->usedItems.empty());
    bus->Send(std::move(edited));
    // Reuses the object that was just marked as an editor start. The ordinary factory must take
    // the mark off again, which gives true and then false in the record.
    bus->Send(EraseStartGame::Create(5, {nullptr}, nullptr, {}));
    EXPECT_THAT(editor, ElementsAre(true, false));
}

TEST_F(FeatureEvents, SomeFactoriesMakeANewObjectAndLeaveThePoolAlone) {
    // These three sends leave known values in the pools, 3, true and 40, to be found again after
    // the factories have been called with different ones.
    bus->Send(Tile::AfterBonusGIft::Create(3));
    bus->Send(Tile::TileEndGame::Create(true, false));
    bus->Send(VIPBuyEvent::Create(40));
    {
        // The factory's object holds 2, while the pool still hands out the one with 3: the call
        // neither took nor changed the spare.
        const EventPtr<Tile::AfterBonusGIft> made = Tile::AfterBonusGIft::Create(2);
        const EventPtr<Tile::AfterBonusGIft> spare = ZGameEventBase<Tile::AfterBonusGIft>::Create();
        EXPECT_NE(made, spare);
        EXPECT_EQ(spare->mutiple, 3);
        // Both objects are still held by their variables, so the pool has nothing to give and
        // makes a new one, which shows the default multiplier of 1.
        EXPECT_EQ(ZGameEventBase<Tile::AfterBonusGIft>::Create()->mutiple, 1);
    }
    const EventPtr<Tile::TileEndGame> ended = Tile::TileEndGame::Create(false, true);
    // The new event was made with false, yet the pooled one still says true from the send above.
    EXPECT_TRUE(ZGameEventBase<Tile::TileEndGame>::Create()->Success);
    const EventPtr<VIPBuyEvent> bought = VIPBuyEvent::Create(41);
    EXPECT_EQ(ZGameEventBase<VIPBuyEvent>::Create()->id, 40);

    // Defaults hold for objects when they are first made.
    EXPECT_EQ(Tile::ShowGameRewardView::Create()->coinMutiple, 1);
    // A bare Create sets no reason, so what is read here is the initial value of the field.
    EXPECT_EQ(EnterChallenge::Create()->reason, ZChallengeChangePositionReason::INIT);
}

TEST_F(FeatureEvents, BonusGiftSentWithoutAnObjectMeansTheSingleMultiplier) {
    int multiplier = 0;
    // A listener of this class must expect null, because the event can be sent without an object;
    // it then takes the multiplier as 1.
    bus->Listen<Tile::AfterBonusGIft>(
        {Unowned, [&](Tile::AfterBonusGIft* event) { multiplier = event ? event->mutiple : 1; }});
    bus->Send(Tile::AfterBonusGIft::Create(2));
    EXPECT_EQ(multiplier, 2);
    // Follows a send with 2 on purpose: if the pooled object were delivered instead of null, the
    // multiplier would stay at 2.
    bus->Send<Tile::AfterBonusGIft>();
    EXPECT_EQ(multiplier, 1);
}

TEST_F(FeatureEvents, ChallengeNodeIsCopiedIntoTheEvent) {
    const auto node =
        MakeRef<ZChallengeNode>(ZChallengeNode{.position = 4, .type = ZChallengeNode::NodeType::GIFT_BOX, .id = 9});
    const EventPtr<ChallengeOpenNode> open = ChallengeOpenNode::Create(node);
    // Changes the caller's node after the event was made. The event must keep position 4, which it
    // can only do with a copy of its own.
    node->position = 5;
    EXPECT_EQ(open->node->position, 4);
    EXPECT_EQ(open->node->type, ZChallengeNode::NodeType::GIFT_BOX);
    // Without a node there is nothing to copy, and the event must carry null instead of failing.
    EXPECT_EQ(ChallengeOpenNode::Create(nullptr)->node, nullptr);
}

} // namespace
