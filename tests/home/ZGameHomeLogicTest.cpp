/*
 * Drives purchases and the return to the home screen by sending events over the bus, then checks
 * the player's data and the events and popups that come back. A payment has two halves: the price
 * is taken when the request is sent, and the rest waits for the callback of the flying coins. The
 * fixture holds those callbacks, so a test can look at the state in between before it lets the
 * coins land.
 */
#include "home/ZGameHomeLogic.h"

#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "schema/records/Profile.h"
#include "schema/tables/Home.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

using namespace GameEvents;
using Config::Table;

// Both prices fit the 100 coins a test starts with: a group leaves 50, a paid choice leaves 70.
constexpr int groupPrice = 50;
constexpr int choicePrice = 30;

// One room with one group in design: its first choice is free, the second costs 30 coins and the third 5 gems.
class Purchases : public testing::Test {
protected:
    // The tables go in first, because the houses model reads them while it is built. The listeners
    // and the view follow, since the view needs a group from the finished model.
    Purchases() {
        auto houses = MakeRef<Config::HouseConfig>();
        houses->rows.push_back(MakeRef<Config::HouseConfig::Row>());
        houses->rows[0]->Id = 1;
        houses->rows[0]->Room = {1};
        Table<Config::HouseConfig>(houses).Init(false);
        auto rooms = MakeRef<Config::RoomConfig>();
        rooms->rows.push_back(MakeRef<Config::RoomConfig::Row>());
        rooms->rows[0]->Id = 1;
        rooms->rows[0]->InDesignFurGroup = 1;
        // More than the 40 beauty of the best choice, so no purchase here can complete the room.
        rooms->rows[0]->BeautyNextRoom = 100;
        Table<Config::RoomConfig>(rooms).Init(false);
        auto groups = MakeRef<Config::FurnitureGroupConfig>();
        auto row = MakeRef<Config::FurnitureGroupConfig::Row>();
        row->Id = 101;
        row->RoomId = 1;
        row->PriceNum = groupPrice;
        row->PositionParam = "sofa";
        // Choices are numbered from 1 and the three lists run parallel: choice 2 is furniture
        // 10102 for 30 coins, worth 25 beauty.
        row->SelectShow = {10101, 10102, 10103};
        row->ShowPriceNum = {0, choicePrice, 5};
        row->ShowPriceType = {0, 0, 1};
        groups->rows.push_back(row);
        Table<Config::FurnitureGroupConfig>(groups).Init(false);
        auto furniture = MakeRef<Config::FurnitureConfig>();
        for (const auto& [id, beauty] : {std::pair{10101, 10}, {10102, 25}, {10103, 40}}) {
            furniture->rows.push_back(MakeRef<Config::FurnitureConfig::Row>());
            furniture->rows.back()->Id = id;
            furniture->rows.back()->Beauty = beauty;
        }
        Table<Config::FurnitureConfig>(furniture).Init(false);
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);

        home->ShowPopupSignal = popups;
        popups->AddListener({Unowned, [this](Ref<ShowPopupData> data) { opened.push_back(data->popupType); }});
        // The coins or gems paid; the beauty a new choice adds flies too, to the beauty counter.
        bus->Listen<FlyUserResourceAnim>({Unowned, [this](FlyUserResourceAnim* fly) {
                                              if (fly->itemId == static_cast<int>(Common::ItemType::beauty))
                                                  return;
                                              flights.push_back(fly->count);
                                              // The callback is kept instead of run, which leaves
                                              // the payment in flight until Land().
                                              landings.push_back(fly->onFinish);
                                          }});
        // Counts protect and release requests against each other, so 0 means that every protection
        // was lifted again.
        bus->Listen<ZGH_ProtectMainDialogFromInterrupting>(
            {Unowned,
             [this](ZGH_ProtectMainDialogFromInterrupting* protect) { protection += protect->protecting ? 1 : -1; }});
        bus->Listen<AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility>(
            {Unowned, [this](AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility* adjust) {
                 panelShown = adjust->decorationSelectPanelVisible;
             }});
        view = SceneObject::Create("sofa")->AddComponent<ZFurnitureGroupView>();
        view->SetData(Group());
        userData.SetCoins(100);
        // No gems, so choice 3 with its price of 5 gems stays out of reach.
        userData.SetGems(0);
    }

    Ref<ZFurnitureGroupData> Group() {
        return userData.ownedHouses->currentHouse()->currentRoom()->getFurnitureGroup(101);
    }

    // The coins reach the group.
    void Land() {
        // The list is emptied before the callbacks run. A flight started by a landing is then
        // queued for the next call and does not change the list being walked.
        for (const Action& landing : std::exchange(landings, {}))
            landing();
        RunSeconds(2);
    }

    // The first argument tells a confirmed choice from a cancelled one.
    void Confirm(int choice) { bus->Send(FinishDecorationSelect::Create(true, view, choice, nullptr, nullptr, 0)); }

    // Members are created in this order, so the event manager exists before the components that
    // come after it.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZUserDataLogic> spending = SceneObject::Create("spending")->AddComponent<ZUserDataLogic>();
    Handle<ZGameHomeLogic> home = SceneObject::Create("home")->AddComponent<ZGameHomeLogic>();
    Ref<ShowPopupSignal> popups = MakeRef<ShowPopupSignal>();
    Handle<ZFurnitureGroupView> view;
    std::vector<PopupType> opened;
    std::vector<int> flights;
    std::vector<Action> landings;
    int protection = 0;
    bool panelShown = false;
};

TEST_F(Purchases, BuyingAGroupTakesItsPriceOnceAndOpensTheChoiceOfItsFirstFurniture) {
    bus->Send(TryBuyFurnitureGroup::Create(true, view));
    // The price is gone before the coins land, while the main dialog is still protected.
    EXPECT_EQ(userData.GetCoins(), 100 - groupPrice);
    EXPECT_TRUE(Group()->decorated());
    EXPECT_TRUE(Group()->hasOwnedSelectShowId(1));
    EXPECT_THAT(flights, testing::ElementsAre(groupPrice));
    EXPECT_EQ(protection, 1);
    Land();
    EXPECT_EQ(protection, 0);
    EXPECT_THAT(opened, testing::ElementsAre(PopupType::Decoration_Select));
    EXPECT_TRUE(panelShown);
    // Landing must not charge a second time.
    EXPECT_EQ(userData.GetCoins(), 100 - groupPrice);
}

TEST_F(Purchases, AGroupThePlayerCannotAffordStaysInDesign) {
    // One coin short: 49 against a price of 50.
    userData.SetCoins(groupPrice - 1);
    bus->Send(TryBuyFurnitureGroup::Create(true, view));
    bus->Send(TryBuyFurnitureGroup::Create(false, view));
    EXPECT_TRUE(Group()->unlocked());
    EXPECT_EQ(userData.GetCoins(), groupPrice - 1);
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(protection, 0);
}

TEST_F(Purchases, ChoicesArePaidOnceAndCancellingKeepsTheStoredChoice) {
    // Decorates the group directly on the model, past the purchase, so all 100 coins are left for
    // the choices.
    Group()->decorate();
    Confirm(1);
    RunSeconds(2);
    EXPECT_EQ(Group()->selectShowId(), 1);
    EXPECT_TRUE(flights.empty());

    Confirm(2);
    EXPECT_EQ(userData.GetCoins(), 100 - choicePrice);
    EXPECT_EQ(Group()->selectShowId(), 1) << "applied once the coins have landed";
    Land();
    EXPECT_EQ(Group()->selectShowId(), 2);
    EXPECT_EQ(Group()->beautyValue(), 25);

    // Going back to the free choice and then to the paid one costs nothing more: 70 coins remain
    // and the only flight is the first 30.
    Confirm(1);
    RunSeconds(2);
    Confirm(2);
    RunSeconds(2);
    EXPECT_EQ(userData.GetCoins(), 100 - choicePrice);
    EXPECT_THAT(flights, testing::ElementsAre(choicePrice));

    // The cancel names choice 1, yet the stored choice 2 must stay.
    bus->Send(FinishDecorationSelect::Create(false, view, 1, nullptr, nullptr, 0));
    EXPECT_EQ(Group()->selectShowId(), 2);
    EXPECT_EQ(protection, 0);
    EXPECT_FALSE(panelShown);
}

// Without the gems for a choice the panel ends as if cancelled: nothing is paid or applied, and the room's markers
// come back.
TEST_F(Purchases, AnUnaffordableChoiceRunsTheCancelPath) {
    Group()->decorate();
    Confirm(1);
    RunSeconds(2);
    // Set by hand, so that the false expected below can only come from an event.
    panelShown = true;
    int beautyResets = 0;
    bus->Listen<BeautyChangedDueToFurnitureGroupSelection>({Unowned, [&] { ++beautyResets; }});
    Confirm(3);
    EXPECT_EQ(Group()->selectShowId(), 1);
    EXPECT_FALSE(Group()->hasOwnedSelectShowId(3));
    EXPECT_TRUE(flights.empty());
    EXPECT_EQ(protection, 0);
    EXPECT_FALSE(panelShown);
    EXPECT_EQ(beautyResets, 1);
    EXPECT_FALSE(view->IsSelected());
}

TEST_F(Purchases, ReturningFromALevelAnnouncesTheHomeAndAsksForEnergyOnlyWhenItRanOut) {
    // Only a return from a level with 0 energy asks for more. One unit left, or arriving from
    // login, opens nothing.
    const struct {
        ToHomeType type;
        int energy;
        std::vector<PopupType> popups;
    } cases[] = {
        {ToHomeType::GameToHome, 0, {PopupType::Energy}},
        {ToHomeType::GameToHome, 1, {}},
        {ToHomeType::LoginToHome, 0, {}},
    };
    for (const auto& c : cases) {
        // Popups add up in the fixture, so each case starts with an empty list.
        opened.clear();
        userData.GetData()->energy->curValue = c.energy;
        userData.GetData()->energy->cdStart = ZTimeUtils::GetLocalStableTime();
        std::vector<ToHomeType> finished;
        const auto listener = bus->Listen<ToHomeFinished>(
            {Unowned, [&finished](ToHomeFinished* event) { finished.push_back(event->homeType); }});
        bus->Send(GameToHome::Create(false, false, nullptr, nullptr, c.type));
        // The announcement comes after a delay: not yet at 0.4 seconds, but by 0.6.
        RunSeconds(0.4);
        EXPECT_TRUE(finished.empty());
        RunSeconds(0.2);
        EXPECT_THAT(finished, testing::ElementsAre(c.type));
        EXPECT_EQ(opened, c.popups) << c.energy;
        // The listener holds a reference to this pass's local list, so it has to go before the
        // pass ends.
        bus->RemoveListener(listener);
    }
}

} // namespace
