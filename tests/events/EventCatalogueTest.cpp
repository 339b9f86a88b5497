#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/SideFeatures.h"
#include "events/Tile.h"
#include "schema/records/Common.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using namespace GameEvents;

class Catalogue : public testing::Test {
protected:
    Handle<ZEventManager> manager = SceneObject::Create("events")->AddComponent<ZEventManager>();
};

TEST_F(Catalogue, FieldsThatAFactoryDoesNotSetKeepTheirLastValues) {
    manager->Send(StartLogin::CreateWithCustomIds("client", "social"));
    const EventPtr<StartLogin> login = StartLogin::Create();
    EXPECT_EQ(login->clientId, "client");
    EXPECT_EQ(login->facebookId, "social");

    EventPtr<UserCheckAndCostItem> booster = UserCheckAndCostItem::Create();
    EXPECT_TRUE(booster->isShowEnoughtPop);
    booster->typeParam = "hammer";
    manager->Send(std::move(booster));
    const EventPtr<UserCheckAndCostItem> cost =
        UserCheckAndCostItem::Create(Common::ItemType::gem, 30, nullptr, "shop", false);
    EXPECT_EQ(cost->typeParam, "hammer");
    EXPECT_FALSE(cost->isShowEnoughtPop);
}

TEST_F(Catalogue, IrregularFactoriesConvertAndRenameTheirArguments) {
    const EventPtr<FlyUserResourceAnim> flight =
        FlyUserResourceAnim::Create(1, Vec3(1, 2, 3), (1ll << 32) + 5, nullptr, true);
    EXPECT_EQ(flight->count, 5);
    EXPECT_EQ(flight->curveType, FlyCurveType::Bezier);
    EXPECT_EQ(flight->fromPos, Vec3(1, 2, 3));

    EXPECT_EQ(ClearRoomCache::Create(12)->filterId, 12);
    const auto progress = Decoration::ZGH_TryToShowDecorationProgress::Create(nullptr, Vec3(4, 5, 6), true);
    EXPECT_EQ(progress->buyIconPosition, Vec2(4, 5));
    const auto room = GoToRoomForId::Create(3, true, false, nullptr, nullptr, nullptr);
    EXPECT_TRUE(room->showWaiting);
    EXPECT_FALSE(room->showFade);
    const auto letter = Home::Windows::Backpack::FurnitureFirstSetSendLetter::Create(nullptr, true, nullptr);
    EXPECT_TRUE(letter->funitrueHasStory);
}

TEST_F(Catalogue, PurchaseStepIsLoggedEvenWhenNeverSent) {
    const LogCapture log;
    ZGB_SendIapStepBi::Create("start", "gems_100", "");
    EXPECT_THAT(log.lines, testing::ElementsAre("IAP >> step start, gems_100, "));
}

TEST_F(Catalogue, QueryAnswersOnlyWhenSomeoneListens) {
    bool online = false;
    manager->Send(CheckUserOffline::Create({Unowned, [&](bool answer) { online = answer; }}));
    EXPECT_FALSE(online);
    manager->Listen<CheckUserOffline>({Unowned, [](CheckUserOffline* query) { query->callback(true); }});
    manager->Send(CheckUserOffline::Create({Unowned, [&](bool answer) { online = answer; }}));
    EXPECT_TRUE(online);
}

TEST_F(Catalogue, ClassesSentWithoutAnObjectReachTheirListeners) {
    int heard = 0;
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
    manager->ObserveListen<UserDataProps::Coin>({Unowned, [&] { return UserDataProps::Coin::Create(coins); }});
    int64_t shown = 0;
    manager->Listen<UserDataProps::Coin>({Unowned, [&](UserDataProps::Coin* coin) { shown = coin->count; }});
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(EnumName(ScreenFadeType::M3_BG), "M3_BG");
    EXPECT_EQ(TryPopDialog::Create(Common::PopCondition::logged_in, Common::PopEvent::new_feature, 2, nullptr)->index,
              2);
    EXPECT_EQ(static_cast<int>(ButtonSound::Switch), 2015);
}

} // namespace
