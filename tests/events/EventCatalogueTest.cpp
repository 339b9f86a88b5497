/*
 * Pins down how event factories fill and reuse their objects and how the event manager hands those
 * objects to listeners. Sending an event gives its object back to the pool of its class, and the
 * next factory call finds it there with its old values, so several tests send one event just to
 * prepare the next. Tests of factories that look something up serve the table rows first. Much is
 * checked on events that are never sent, since conversion, lookup and even logging happen while
 * the event is made.
 */
#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/SideFeatures.h"
#include "events/Tile.h"
#include "schema/records/Common.h"
#include "schema/tables/Client.h"
#include "schema/tables/Store.h"
#include "support/LogCapture.h"
#include "support/TileTables.h"
#include "ui/effects/NumberAnim.h"

#include <gmock/gmock.h>

namespace {

using namespace GameEvents;

class Catalogue : public testing::Test {
protected:
    Handle<ZEventManager> manager = SceneObject::Create("events")->AddComponent<ZEventManager>();
};

TEST_F(Catalogue, FieldsThatAFactoryDoesNotSetKeepTheirLastValues) {
    // The sent object becomes the spare one, so the bare Create below returns it with both ids
    // still filled in.
    manager->Send(StartLogin::CreateWithCustomIds("client", "social"));
    const EventPtr<StartLogin> login = StartLogin::Create();
    EXPECT_EQ(login->clientId, "client");
    EXPECT_EQ(login->facebookId, "social");

    EventPtr<UserCheckAndCostItem> booster = UserCheckAndCostItem::Create();
    EXPECT_TRUE(booster->isShowEnoughtPop);
    booster->typeParam = "hammer";
    manager->Send(std::move(booster));
    // This factory is given no type parameter, so "hammer" stays from the event sent before, while
    // the pop flag, true until now, is overwritten with false.
    const EventPtr<UserCheckAndCostItem> cost =
        UserCheckAndCostItem::Create(Common::ItemType::gem, 30, nullptr, "shop", false);
    EXPECT_EQ(cost->typeParam, "hammer");
    EXPECT_FALSE(cost->isShowEnoughtPop);
}

TEST_F(Catalogue, IrregularFactoriesConvertAndRenameTheirArguments) {
    // The count is passed as 4294967301, which is 2^32 + 5; the event's field keeps the low 32
    // bits, hence 5.
    const EventPtr<FlyUserResourceAnim> flight =
        FlyUserResourceAnim::Create(1, Vec3(1, 2, 3), (1ll << 32) + 5, nullptr, true);
    EXPECT_EQ(flight->count, 5);
    EXPECT_EQ(flight->curveType, FlyCurveType::Bezier);
    EXPECT_EQ(flight->fromPos, Vec3(1, 2, 3));

    EXPECT_EQ(ClearRoomCache::Create(12)->filterId, 12);
    const auto progress = Decoration::ZGH_TryToShowDecorationProgress::Create(nullptr, Vec3(4, 5, 6), true);
    // The position loses its z on the way: (4, 5, 6) arrives as (4, 5).
    EXPECT_EQ(progress->buyIconPosition, Vec2(4, 5));
    // The two flags here are waiting first, then fade; GameToHome::Create takes them the other way
    // round.
    const auto room = GoToRoomForId::Create(3, true, false, nullptr, nullptr, nullptr);
    EXPECT_TRUE(room->showWaiting);
    EXPECT_FALSE(room->showFade);
    const auto letter = Home::Windows::Backpack::FurnitureFirstSetSendLetter::Create(nullptr, true, nullptr);
    EXPECT_TRUE(letter->funitrueHasStory);
}

// The factories by item take the kind from the item's row, so that no field keeps what the pooled object last carried.
TEST_F(Catalogue, ItemFactoriesTakeTheKindFromTheirRows) {
    // Row 0 is item 2, a gem without a parameter, and row 1 is item 11001, a "hammer" booster. The
    // empty parameter matters, as it must replace a leftover one.
    ServeRows<Config::ItemConfig>(2, [](Config::ItemConfig::Row& row, int i) {
        row.Id = i == 0 ? 2 : 11001;
        row.Type = i == 0 ? Common::ItemType::gem : Common::ItemType::booster;
        row.TypeParam = i == 0 ? "" : "hammer";
    });

    EventPtr<UserAddItem> booster = UserAddItem::Create(11001, 2, "story_7", false);
    EXPECT_EQ(booster->itemType, Common::ItemType::booster);
    EXPECT_EQ(booster->typeParam, "hammer");
    manager->Send(std::move(booster));
    // Asked by type instead of by id, the factory finds the gem row and fills in its id, 2.
    EventPtr<UserAddItem> gems = UserAddItem::Create(Common::ItemType::gem, 5, "level", true);
    EXPECT_EQ(gems->itemId, 2);
    EXPECT_EQ(gems->itemType, Common::ItemType::gem);
    EXPECT_EQ(gems->typeParam, "") << "not the booster's, which the pooled object carried";
    EXPECT_TRUE(gems->delayed);
    manager->Send(std::move(gems));
    // An id without a row still gives an event here, marked invalid; the cost event below throws
    // for the same id.
    const EventPtr<UserAddItem> unknown = UserAddItem::Create(999, 1, "level", false);
    EXPECT_EQ(unknown->itemType, Common::ItemType::invalid);

    const EventPtr<UserAddItemWithAnim> flight = UserAddItemWithAnim::Create(11001, 0, "chest", Vec3(1, 2, 3));
    EXPECT_EQ(flight->itemType, Common::ItemType::booster);
    EXPECT_EQ(flight->typeParam, "hammer");
    EXPECT_EQ(flight->startPos, Vec3(1, 2, 3));

    const EventPtr<UserCheckAndCostItem> cost = UserCheckAndCostItem::Create(11001, 1, nullptr, "booster", false);
    EXPECT_EQ(cost->itemType, Common::ItemType::booster);
    EXPECT_EQ(cost->typeParam, "hammer");
    EXPECT_THROW(UserCheckAndCostItem::Create(999, 1, nullptr, "booster", false), std::invalid_argument);

    // The template argument names the animation class that the factory creates for the event.
    const EventPtr<UserResSyncAnim> first =
        UserResSyncAnim::Create<LabelUpdateAnimCommon>(Common::ItemType::coin, true);
    const EventPtr<UserResSyncAnim> second =
        UserResSyncAnim::Create<LabelUpdateAnimCommon>(Common::ItemType::gem, false);
    EXPECT_TRUE(std::dynamic_pointer_cast<LabelUpdateAnimCommon>(first->animInfo));
    EXPECT_NE(first->animInfo, second->animInfo) << "each event its own animation";
    EXPECT_EQ(second->type, Common::ItemType::gem);
    EXPECT_FALSE(second->notify);
}

TEST_F(Catalogue, ASoundByButtonIsNamedByTheAudioTable) {
    ServeRows<Config::AudioConfig>(1, [](Config::AudioConfig::Row& row, int) {
        row.Id = static_cast<int>(ButtonSound::Button);
        row.Resource = "ui_click";
    });
    EXPECT_EQ(PlaySound::Create(ButtonSound::Button, 1, nullptr, false)->audioName, "ui_click");
    EXPECT_EQ(PlaySound::Create(ButtonSound::Switch, 1, nullptr, false)->audioName, "") << "no row";
}

TEST_F(Catalogue, PurchaseStepIsLoggedEvenWhenNeverSent) {
    const LogCapture log;
    // The result is dropped at once, so the line can only come from the factory itself. It ends in
    // a comma and a space because the last argument is empty.
    ZGB_SendIapStepBi::Create("start", "gems_100", "");
    EXPECT_THAT(log.lines, testing::ElementsAre("IAP >> step start, gems_100, "));
}

TEST_F(Catalogue, QueryAnswersOnlyWhenSomeoneListens) {
    bool online = false;
    // With nobody listening the callback is never run, so the asker's own starting value stands as
    // the answer.
    manager->Send(CheckUserOffline::Create({Unowned, [&](bool answer) { online = answer; }}));
    EXPECT_FALSE(online);
    manager->Listen<CheckUserOffline>({Unowned, [](CheckUserOffline* query) { query->callback(true); }});
    manager->Send(CheckUserOffline::Create({Unowned, [&](bool answer) { online = answer; }}));
    EXPECT_TRUE(online);
}

TEST_F(Catalogue, ClassesSentWithoutAnObjectReachTheirListeners) {
    int heard = 0;
    // Null counts 1 and an object counts 10, so the total tells how each event came: three sent
    // without an object and one with it make 1 + 1 + 10 + 1 = 13.
    const auto count = [&](ZGameEvent* event) { heard += event ? 10 : 1; };
    manager->Listen<TileResurgenceEvent>({Unowned, count});
    manager->Listen<UseBoosterSuccessEvent>({Unowned, count});
    manager->Listen<RouletteOpenEvent>({Unowned, count});
    manager->Listen<HideLoadingDialogEvent>({Unowned, count});
    manager->Send<TileResurgenceEvent>();
    manager->Send<UseBoosterSuccessEvent>();
    manager->Send(RouletteOpenEvent::Create());
    manager->Send<HideLoadingDialogEvent>();
    EXPECT_EQ(heard, 13);

    bool shown = false;
    const EventPtr<ShowLoadingDialogEvent> loading = ShowLoadingDialogEvent::Create({Unowned, [&] { shown = true; }});
    loading->callback();
    EXPECT_TRUE(shown);
}

TEST_F(Catalogue, PlayerPropertiesGoToEachNewListener) {
    int64_t coins = 120;
    // The observer supplies the current value on demand: Listen below runs it at once, so the new
    // listener sees 120 without any Send.
    manager->ObserveListen<UserDataProps::Coin>({Unowned, [&] { return UserDataProps::Coin::Create(coins); }});
    int64_t shown = 0;
    manager->Listen<UserDataProps::Coin>({Unowned, [&](UserDataProps::Coin* coin) { shown = coin->count; }});
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(EnumName(ScreenFadeType::M3_BG), "M3_BG");
    EXPECT_EQ(TryPopDialog::Create(Common::PopCondition::logged_in, Common::PopEvent::new_feature, 2, nullptr)->index,
              2);
    // The number is checked because a button sound finds its audio row by it; renumbering would
    // pick another row.
    EXPECT_EQ(static_cast<int>(ButtonSound::Switch), 2015);
}

} // namespace
