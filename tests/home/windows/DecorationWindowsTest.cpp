// The decoration windows over a room of one spot: choosing, confirming, cancelling and a choice the player cannot pay
// for; choices and groups paid with an advert; the buy bubble; the room progress; and the blueprint window, which must
// close with or without a drawing.

#include "home/windows/blueprint/BluePrint.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/decoration/DecorationSelect.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZGameHomeLogic.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Adverts.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "store/AwardView.h"
#include "store/SlotType.h"
#include "store/ZAdsManager.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/PopupQueueContext.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"
#include "ui/framework/UiTemplates.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShowPopupData.h"
#include "uibindings/BluePrint.h"
#include "uibindings/Decoration.h"
#include "uibindings/RoomSwitch.h"

#include <gmock/gmock.h>

namespace {

using namespace GameEvents;

// The price of choice 2. One test gives the player a single coin less, so the price and that test
// stay in step.
constexpr int choicePrice = 30;

// Replaces the shipped tables with one house, one room, one group and three styles, so prices and
// rewards are fixed by the test. The rows are made anew for each test, which lets a test change
// them without touching another.
class DecorationWindows : public testing::Test {
protected:
    DecorationWindows() {
        // A constructor cannot use the ASSERT macros, since they return from the function, so a
        // failure to open is recorded and the set-up goes on.
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // The binders run before any window is made, so that the parts a window is made of come up
        // as their own classes, with members such as m_list.
        Decoration::DecorationBinder::BindAll();
        BluePrint::BluePrintBinder::BindAll();
        Service<Packages>().AddPackage("Decoration");
        Service<Packages>().AddPackage("BluePrint");
        auto houses = MakeRef<Config::HouseConfig>();
        houses->rows.push_back(MakeRef<Config::HouseConfig::Row>());
        houses->rows[0]->Id = 1;
        houses->rows[0]->Room = {1};
        Config::Table<Config::HouseConfig>(houses).Init(false);
        auto rooms = MakeRef<Config::RoomConfig>();
        rooms->rows.push_back(MakeRef<Config::RoomConfig::Row>());
        rooms->rows[0]->Id = 1;
        rooms->rows[0]->InDesignFurGroup = 1;
        rooms->rows[0]->BeautyNextRoom = 100;
        // Two gift steps, at half and at full progress. A test that gives rewards lists them in
        // the same order.
        rooms->rows[0]->ProgressRewadsRatio = {0.5f, 1.0f};
        Config::Table<Config::RoomConfig>(rooms).Init(false);
        auto groups = MakeRef<Config::FurnitureGroupConfig>();
        auto row = MakeRef<Config::FurnitureGroupConfig::Row>();
        row->Id = 101;
        row->RoomId = 1;
        row->PriceNum = 50;
        row->PositionParam = "sofa";
        row->Title = "TID_SOFA";
        // These three lists run side by side. Choice n reads entry n - 1: choice 2 is furniture
        // 10102 for 30 coins, and choice 3 is 10103 with price type 2, the one that stays locked.
        row->SelectShow = {10101, 10102, 10103};
        row->ShowPriceNum = {0, choicePrice, 0};
        row->ShowPriceType = {0, 0, 2};
        groups->rows.push_back(row);
        Config::Table<Config::FurnitureGroupConfig>(groups).Init(false);
        auto furniture = MakeRef<Config::FurnitureConfig>();
        for (const int id : {10101, 10102, 10103}) {
            furniture->rows.push_back(MakeRef<Config::FurnitureConfig::Row>());
            furniture->rows.back()->Id = id;
            furniture->rows.back()->Beauty = 10;
        }
        Config::Table<Config::FurnitureConfig>(furniture).Init(false);
        // The tables must be in service by now, since the houses, rooms and groups asked for below
        // are looked up in them.
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
        const Handle<SceneObject> sofa = SceneObject::Create("sofa");
        // The child is in place before the view is added to its parent, so the view finds it from
        // the start.
        sparkles = SceneObject::Create("eff", sofa.Get());
        spot = sofa->AddComponent<ZFurnitureGroupView>();
        spot->SetData(Group());
        bus->Listen<FinishDecorationSelect>(
            {Unowned, [this](FinishDecorationSelect* e) { finishes.push_back({e->confirmed, e->selectShowId}); }});
        // The lean and the return come as the same event: one with a view leans toward it and is
        // noted as true, one without a view returns the camera and is noted as false.
        bus->Listen<MoveRoomDialogEvent>(
            {Unowned, [this](MoveRoomDialogEvent* e) { focused.push_back(static_cast<bool>(e->furnitureGroupView)); }});
    }

    Ref<ZFurnitureGroupData> Group() {
        return userData.ownedHouses->currentHouse()->currentRoom()->getFurnitureGroup(101);
    }

    // Makes the window from the popup's own template and fills in its context by hand, with no
    // popup queue involved. The context must be set before Init, and the two frames let the window
    // settle. `firstSet` tells whether the spot has no style yet, in which case the window cannot
    // be dismissed.
    Handle<DecorationSelectView> OpenChoice(bool firstSet) {
        const Handle<SceneObject> made =
            UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(PopupType::Decoration_Select));
        EXPECT_TRUE(made);
        const Handle<DecorationSelectView> view = made->GetComponent<DecorationSelectView>();
        auto data = MakeRef<DecorationSelectData>();
        data->FurGroupView = spot;
        data->FirstSet = firstSet;
        view->Context = data;
        view->Init();
        RunFrames(2);
        return view;
    }

    // The progress window from no progress to none, shown as the home shows it; its close counts in `closed`.
    Handle<DecorationProgressView> OpenProgress(int& closed) {
        const Handle<SceneObject> made =
            UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(PopupType::Decoration_Progress));
        EXPECT_TRUE(made);
        const Handle<DecorationProgressView> view = made ? made->GetComponent<DecorationProgressView>() : nullptr;
        // The close action keeps a reference to `closed`, so the caller's counter must live as
        // long as the window. An empty handle comes back when the template fails, and the tests
        // check for it.
        if (view)
            view->Initialize({Unowned, [&closed] { ++closed; }}, {0, 0}, true);
        return view;
    }

    // Choices count from 1 and the list from 0, so choice 2 is item 1. Sending the click by hand
    // does not move the selection, so it is set first, as a real tap would have it.
    void Tap(const Handle<DecorationSelectView>& view, int choice) {
        view->node->m_list->SetSelectedIndex(choice - 1);
        view->node->m_list->onClickItem.Dispatch(choice - 1, *view->node->m_list->ItemAt(choice - 1));
    }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZFurnitureGroupView> spot;
    // Shown while a placement builds.
    Handle<SceneObject> sparkles;
    // Whether each finish was a confirm or a cancel, and its choice, in order of arrival. The
    // order matters where a confirm is followed by a cancel.
    std::vector<std::pair<bool, int>> finishes;
    std::vector<bool> focused;
};

TEST_F(DecorationWindows, AFirstChoiceConfirmsOnlyAfterATapAndCannotBeDismissed) {
    Group()->decorate();
    // Enough for choice 2 at 30 coins, so money plays no part in this test.
    userData.SetCoins(100);
    const Handle<DecorationSelectView> view = OpenChoice(true);
    EXPECT_THAT(focused, testing::ElementsAre(true));
    // The controller's page picks the buttons: 0 while a first choice has nothing previewed, 1
    // once a style has been tried, and 2 when the window opens over a style already chosen.
    EXPECT_EQ(view->node->m_button_ctr->SelectedIndex(), 0);
    view->OnClickConfirm(false);
    EXPECT_TRUE(finishes.empty()) << "nothing previewed yet";
    view->node->m_CoverBG->Click({});
    // Long enough for a close to play out, so a window still here was not merely on its way out.
    RunSeconds(1);
    ASSERT_TRUE(view) << "tapping beside a first choice keeps the window";

    Tap(view, 2);
    EXPECT_EQ(view->CurrentSelectShowId(), 2);
    EXPECT_EQ(view->node->m_button_ctr->SelectedIndex(), 1);
    EXPECT_EQ(spot->CurrentState(), ZFurnitureGroupView::States::Select);
    view->OnClickConfirm(false);
    // The window still exists during its closing, so it has to ignore this tap itself; otherwise
    // the style would be paid for twice.
    view->OnClickConfirm(false);
    EXPECT_THAT(finishes, testing::ElementsAre(std::pair{true, 2})) << "a second tap while it closes pays nothing";
    EXPECT_TRUE(sparkles->IsActiveSelf()) << "the placement builds";
    RunSeconds(1);
    EXPECT_FALSE(view) << "the window closed";
    EXPECT_THAT(finishes, testing::ElementsAre(std::pair{true, 2})) << "a confirmed close sends no cancel";
    // The camera returns once, after a confirm just as after a cancel.
    EXPECT_THAT(focused, testing::ElementsAre(true, false));
}

TEST_F(DecorationWindows, CancellingSendsTheCancelAndReturnsTheCamera) {
    Group()->decorate();
    Group()->decorateWith(1);
    // The spot already has choice 1, so this is a change of style and may be abandoned.
    const Handle<DecorationSelectView> view = OpenChoice(false);
    EXPECT_EQ(view->node->m_button_ctr->SelectedIndex(), 2);
    Tap(view, 2);
    view->node->m_cancelButton->Click({});
    RunSeconds(1);
    EXPECT_FALSE(view);
    // The cancel names the style that was being tried, 2, and not the one the spot keeps.
    EXPECT_THAT(finishes, testing::ElementsAre(std::pair{false, 2}));
    EXPECT_EQ(spot->CurrentState(), ZFurnitureGroupView::States::Normal);
    EXPECT_THAT(focused, testing::ElementsAre(true, false));
}

// A spot tapped while a choice of styles is up asks for no other choice: the popup queue would hand the window on
// screen the new request's context, and the styles it shows would be tried and confirmed on the other spot.
TEST_F(DecorationWindows, ASpotTappedWhileAChoiceIsUpOpensNoOtherChoice) {
    Group()->decorate();
    Group()->decorateWith(1);
    const Handle<ZGameHomeLogic> home = SceneObject::Create("home")->AddComponent<ZGameHomeLogic>();
    // The signal is given by hand, as no popup context runs here, and the listener below merely
    // notes what is asked for without opening it.
    home->ShowPopupSignal = MakeRef<ShowPopupSignal>();
    std::vector<PopupType> requested;
    home->ShowPopupSignal->AddListener(
        {Unowned, [&requested](Ref<ShowPopupData> data) { requested.push_back(data->popupType); }});
    const Handle<DecorationSelectView> view = OpenChoice(false);
    bus->Send(HomeSelectFurnitureGroup::Create(spot));
    EXPECT_TRUE(requested.empty());

    view->node->m_cancelButton->Click({});
    RunSeconds(1);
    ASSERT_FALSE(view);
    // The same event as before, now answered. It shows that the earlier silence was due to the
    // open window and not to a home that was not listening.
    bus->Send(HomeSelectFurnitureGroup::Create(spot));
    EXPECT_THAT(requested, testing::ElementsAre(PopupType::Decoration_Select)) << "once it has gone, a tap opens one";
}

TEST_F(DecorationWindows, AChoiceThePlayerCannotPayForLeavesTheWayACancelDoes) {
    Group()->decorate();
    Group()->decorateWith(1);
    // With 29 coins against a price of 30, the choice falls short by the smallest amount.
    userData.SetCoins(choicePrice - 1);
    const Handle<DecorationSelectView> view = OpenChoice(false);
    Tap(view, 2);
    view->OnClickConfirm(false);
    EXPECT_FALSE(sparkles->IsActiveSelf()) << "no build for an unpaid choice";
    RunSeconds(1);
    EXPECT_FALSE(view);
    // The confirm still goes out first, and the cancel follows it when the payment fails. A
    // listener must therefore not take a confirm as proof that the style was paid for.
    EXPECT_THAT(finishes, testing::ElementsAre(std::pair{true, 2}, std::pair{false, 2}));
    EXPECT_EQ(spot->CurrentState(), ZFurnitureGroupView::States::Normal);
}

TEST_F(DecorationWindows, ALockedSpecialChoiceShowsATipAndStays) {
    Group()->decorate();
    Group()->decorateWith(1);
    std::vector<std::string> tips;
    bus->Listen<PromptShowTip>({Unowned, [&tips](PromptShowTip* e) { tips.push_back(e->text); }});
    const Handle<DecorationSelectView> view = OpenChoice(false);
    // Price type 2 with a price of 0: it is not for sale, so the amount of coins does not matter.
    Tap(view, 3);
    view->OnClickConfirm(false);
    RunSeconds(1);
    // The window is still open after a full second, so the player can pick another style.
    EXPECT_TRUE(view);
    EXPECT_EQ(tips.size(), 1u);
    EXPECT_TRUE(finishes.empty());
}

// Adverts that the player watches or leaves as `viewer` says; until `Ready`, none is available.
class DecorationAdverts : public DecorationWindows {
protected:
    DecorationAdverts() {
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        adverts = &ProvideService<Adverts>(std::make_unique<PlaceholderAdverts>());
    }

    // Giving the service its presenter is what makes an advert available. Tests confirm once
    // before this call to see the case with none.
    void Ready() { adverts->SetPresenter(viewer); }

    PlaceholderAdverts* adverts = nullptr;
    // Its `choices` say how the next adverts end: true for watched to the end, false for left
    // early.
    std::shared_ptr<ScriptedAdvertViewer> viewer = std::make_shared<ScriptedAdvertViewer>();
};

TEST_F(DecorationAdverts, AnAdvertChoiceIsConfirmedOnlyOnceItsAdvertWasWatched) {
    // Set on the table row before the window opens. Furniture 10102 is what choice 2 shows, so
    // this style now asks for an advert.
    Config::Table<Config::FurnitureConfig>::FindBy_Id(10102)->LockAds = true;
    Group()->decorate();
    Group()->decorateWith(1);
    userData.SetCoins(100);
    const Handle<DecorationSelectView> view = OpenChoice(false);
    Tap(view, 2);
    EXPECT_TRUE(view->node->m_ButtonAD->IsVisible());

    view->OnClickConfirm(false);
    RunFrames(2);
    EXPECT_TRUE(view) << "no advert to show: the window stays";
    // An advert does play this time, but it is left early, which must count the same as no advert
    // at all.
    viewer->choices = {false};
    Ready();
    view->OnClickConfirm(false);
    RunFrames(2);
    EXPECT_TRUE(view) << "a left advert confirms nothing";
    EXPECT_TRUE(finishes.empty());
    // The advert must not be marked as done either, or the style would be free the next time.
    EXPECT_TRUE(Group()->adFinishedShowIds().empty());

    viewer->choices = {true};
    view->OnClickConfirm(false);
    RunFrames(2);
    EXPECT_THAT(finishes, testing::ElementsAre(std::pair{true, 2}));
    // The group remembers the choice by its number within the group, 2, and not by the furniture
    // id.
    EXPECT_THAT(Group()->adFinishedShowIds(), testing::ElementsAre(2)) << "free of its advert from now on";
    EXPECT_TRUE(userData.alreadyShowDecorationRewardsAd);
    // The same row still has its advert lock; it is the remembered choice that lifts it for this
    // group.
    EXPECT_FALSE(Group()->ShowAds(2).first);
}

TEST_F(DecorationAdverts, AnAdvertPricedGroupIsBoughtByAWatchedAdvertAndNeverWithCoins) {
    // Price type 1 on the group itself turns the whole purchase into an advert, whatever its
    // PriceNum of 50 says.
    Group()->entry()->PriceType = 1;
    Group()->unlock(false);
    // More than the 50 the group would cost, so a purchase with coins could go through and would
    // show in `tries`.
    userData.SetCoins(100);
    std::vector<bool> tries;
    std::vector<bool> advertBuys;
    bus->Listen<TryBuyFurnitureGroup>({Unowned, [&tries](TryBuyFurnitureGroup* e) { tries.push_back(e->confirmed); }});
    // Counts as true only when the purchase is confirmed and is for this very spot, so one check
    // covers both.
    bus->Listen<AdsBuyFurnitureGroup>({Unowned, [&advertBuys, this](AdsBuyFurnitureGroup* e) {
                                           advertBuys.push_back(e->confirmed && e->furnitureGroupView == spot);
                                       }});
    const Handle<SceneObject> object = SceneObject::Create("Buy");
    // The bubble is put together by hand. The panel needs its package and component names before
    // the view is added, because the view's node is expected right after that.
    const Handle<WidgetPanel> panel = object->AddComponent<WidgetPanel>();
    panel->packageName = "Decoration";
    panel->componentName = "Buy";
    const Handle<DecorationBuyView> buy = object->AddComponent<DecorationBuyView>();
    ASSERT_TRUE(buy->node);
    buy->Initialize(spot, {640, 360});
    ASSERT_TRUE(buy->IsAdsBuy());

    // A tap on the button, which the bubble around it must not take for a tap beside it.
    buy->node->m_buy->Click({});
    // With no advert to show, the tap leaves everything as it was: the bubble does not close, and
    // no cancel goes out through `tries`.
    RunFrames(2);
    EXPECT_FALSE(buy->IsClosing()) << "no advert to show: the bubble stays";
    EXPECT_TRUE(tries.empty()) << "and the group stays chosen";
    viewer->choices = {false};
    Ready();
    buy->OnBuy();
    RunSeconds(1);
    EXPECT_FALSE(object->IsActiveSelf()) << "the bubble goes while the advert plays";
    // The bubble has already gone, but the purchase hangs on how the advert ends.
    EXPECT_TRUE(advertBuys.empty()) << "a left advert buys nothing";

    // The bubble was switched off and not destroyed, so the same object can be shown again and
    // given its spot anew.
    buy->PlayShowAnimation();
    buy->Initialize(spot, {640, 360});
    viewer->choices = {true};
    buy->OnBuy();
    RunSeconds(1);
    EXPECT_THAT(advertBuys, testing::ElementsAre(true));
    // In the whole run nothing went out by the coin path, neither a purchase nor a cancel.
    EXPECT_TRUE(tries.empty());
}

// The bubble answers with one event for both outcomes: true buys and false cancels.
TEST_F(DecorationWindows, TheBuyBubbleBuysOnceAndCancelsBesideItsButton) {
    Group()->unlock(false);
    std::vector<bool> tries;
    bus->Listen<TryBuyFurnitureGroup>({Unowned, [&tries](TryBuyFurnitureGroup* e) { tries.push_back(e->confirmed); }});
    const Handle<SceneObject> object = SceneObject::Create("Buy");
    const Handle<WidgetPanel> panel = object->AddComponent<WidgetPanel>();
    panel->packageName = "Decoration";
    panel->componentName = "Buy";
    const Handle<DecorationBuyView> buy = object->AddComponent<DecorationBuyView>();
    ASSERT_TRUE(buy->node);
    buy->Initialize(spot, {640, 360});
    // The text comes from the PriceNum of the group's row.
    EXPECT_EQ(buy->node->m_buy->m_price->Text(), "50");
    EXPECT_FALSE(buy->IsAdsBuy());
    buy->OnBuy();
    // The first tap has started the close, so the bubble must refuse this one or the group would
    // be bought twice.
    buy->OnBuy();
    EXPECT_THAT(tries, testing::ElementsAre(true)) << "a second tap while it closes does nothing";
    RunSeconds(1);
    // The object is switched off and stays alive, unlike the choice window, so it can be shown
    // again below.
    EXPECT_FALSE(object->IsActiveSelf());
    buy->PlayShowAnimation();
    // A click on the bubble's root stands for a tap anywhere but on the button. It also shows that
    // the closing state was cleared when the bubble was shown again.
    buy->node->Click({});
    EXPECT_THAT(tries, testing::ElementsAre(true, false)) << "a tap beside the button";
}

// A price in coins shows the coin beside it, clear of the number, the two together on the button; an advert's label
// shows alone, across the button.
TEST_F(DecorationWindows, TheBuyBubbleShowsTheCoinBesideItsPriceAndNoneBesideAnAdvert) {
    Group()->unlock(false);
    const Handle<SceneObject> object = SceneObject::Create("Buy");
    const Handle<WidgetPanel> panel = object->AddComponent<WidgetPanel>();
    panel->packageName = "Decoration";
    panel->componentName = "Buy";
    const Handle<DecorationBuyView> buy = object->AddComponent<DecorationBuyView>();
    ASSERT_TRUE(buy->node && buy->node->m_buy);
    auto& button = *buy->node->m_buy;
    ASSERT_TRUE(button.m_coin && button.m_price);
    // Where the price's characters stand on the button, centred in their box.
    const auto priceRect = [&button] {
        const TextLayout layout = button.m_price->Layout();
        const Vec2 at = button.m_price->Position();
        const Vec2 box = button.m_price->Size();
        return Rect{at.x + (box.x - layout.size.x) / 2, at.y + (box.y - layout.size.y) / 2, layout.size.x,
                    layout.size.y};
    };
    // Two, three and four digits: the longer the number, the nearer its left edge comes to the
    // coin and its right edge to the end of the button.
    for (const int32_t price : {45, 220, 1500}) {
        Group()->entry()->PriceNum = price;
        // The price is read again at each Initialize, so a changed row shows without a new bubble.
        buy->Initialize(spot, {640, 360});
        ASSERT_EQ(button.m_price->Text(), std::to_string(price));
        EXPECT_TRUE(button.m_coin->IsVisible()) << price;
        const Rect coin{button.m_coin->Position().x, button.m_coin->Position().y, button.m_coin->Size().x,
                        button.m_coin->Size().y};
        const Rect number = priceRect();
        // Three edges in a row: the coin starts on the button, ends before the number, and the
        // number ends on the button.
        EXPECT_LE(coin.x + coin.width, number.x) << price << ": the coin lies over the number";
        EXPECT_GE(coin.x, 0) << price;
        EXPECT_LE(number.x + number.width, button.Size().x) << price;
    }
    // The same bubble goes over to an advert, so the coin and the room kept for it must be undone
    // and not merely left out at the start.
    Group()->entry()->PriceType = 1;
    buy->Initialize(spot, {640, 360});
    EXPECT_FALSE(button.m_coin->IsVisible()) << "an advert costs no coins";
    const Rect label = priceRect();
    EXPECT_NEAR(label.x + label.width / 2, button.Size().x / 2, 1) << "the advert's label stands in the middle";
}

TEST_F(DecorationWindows, TheProgressWindowClosesAfterItsBarWhenNoGiftIsReached) {
    int closed = 0;
    const Handle<DecorationProgressView> view = OpenProgress(closed);
    ASSERT_TRUE(view);
    // The window runs its bar first and then closes by itself, so the wait is counted from
    // barSeconds, with a second to spare.
    RunSeconds(DecorationProgressView::barSeconds + 1);
    EXPECT_FALSE(view);
    // The home goes on by this action, so it must come once, and also when there was nothing to
    // give.
    EXPECT_EQ(closed, 1);
}

// The award of a crossed step reaches the award window as the award window reads it, and the progress window waits
// for it to close.
TEST_F(DecorationWindows, TheProgressWindowHandsACrossedStepsGiftToTheAwardWindow) {
    // A popup context with its window mapping left empty: the request for an award goes through
    // the signal as usual, but no award window opens, so the test decides when it closes.
    class AwardContextOnly : public PopupQueueContext {
    public:
        using PopupQueueContext::PopupQueueContext;

    protected:
        void MapWindows() override {}
    };
    Context& context = StartPopupQueue<AwardContextOnly>();
    std::vector<Ref<ShowPopupData>> awards;
    context.Injection().Get<ShowPopupSignal>()->AddListener({Unowned, [&awards](Ref<ShowPopupData> request) {
                                                                 if (request->popupType == PopupType::Award)
                                                                     awards.push_back(request);
                                                             }});
    auto gift = MakeRef<Common::Item>();
    gift->ItemId = 2;
    gift->Num = 15;
    // The entries match the steps at 0.5 and 1.0. The first is a blank item, and the award
    // expected below holds only the 15 of the second.
    Config::Table<Config::RoomConfig>::FindBy_Id(1)->ProgressRewads = {MakeRef<Common::Item>(), gift};
    // Buying the room's only group gives it the progress that the gifts are measured by, so it
    // comes before the window opens.
    Group()->unlock(false);
    Group()->decorate();
    int closed = 0;
    const Handle<DecorationProgressView> view = OpenProgress(closed);
    ASSERT_TRUE(view);
    RunSeconds(DecorationProgressView::barSeconds + 1);
    ASSERT_EQ(awards.size(), 1u);
    // The award goes to the head of the queue.
    EXPECT_EQ(awards[0]->popupAction, PopupAction::Head);
    // Given a pointer, any_cast returns null for another type instead of throwing, so a wrong
    // context fails the check below and does not end the test in an exception.
    const auto* award = std::any_cast<AwardContext>(&awards[0]->Context);
    ASSERT_TRUE(award) << "a context of the award window's own kind";
    EXPECT_EQ(award->second, SlotType::DecorationProgressReward);
    ASSERT_EQ(award->first.size(), 1u);
    EXPECT_EQ(award->first[0]->Num, 15);
    EXPECT_TRUE(view) << "open until the award window closes";
    // Plays the closing of the award window. This event, and not a timer, lets the progress window
    // go.
    bus->Send<Home::Windows::Award::OnAwardWindowClosed>();
    RunFrames(2);
    EXPECT_FALSE(view);
    EXPECT_EQ(closed, 1);
}

// A marker by a gift's name that is not of the decoration's class, here the room switch's, is passed over: the window
// lights its own gifts and still closes.
TEST_F(DecorationWindows, TheProgressWindowPassesOverAGiftMarkerOfAnotherClass) {
    // Its classes must be bound before one is created, or the marker would not be of the foreign
    // class that the test is about.
    RoomSwitch::RoomSwitchBinder::BindAll();
    Service<Packages>().AddPackage("RoomSwitch");
    int closed = 0;
    const Handle<DecorationProgressView> view = OpenProgress(closed);
    ASSERT_TRUE(view);
    ProgressBar& bar = *view->_panel->m_decorationProgress;
    std::unique_ptr<RoomSwitch::UI_CompGift> stranger = RoomSwitch::UI_CompGift::CreateInstance();
    ASSERT_TRUE(stranger);
    stranger->SetName("Gift0");
    // Put in front of the window's own children, so a search for the name Gift0 meets the stranger
    // first.
    bar.AddChildAt(std::move(stranger), 0);
    RunSeconds(DecorationProgressView::barSeconds + 1);
    EXPECT_FALSE(view);
    EXPECT_EQ(closed, 1);
}

TEST(BluePrintDrawings, TheRoomDrawingPutsAZeroBeforeTheIdAndFitsTheScreen) {
    // The zero is a fixed part of the name and no padding to two digits: 3 gives 03, and 12 gives
    // 012.
    EXPECT_EQ(BluePrintView::RoomDrawingPath(3), "rooms/bluePrint/blue_Paper_top03_SkeletonData");
    EXPECT_EQ(BluePrintView::RoomDrawingPath(12), "rooms/bluePrint/blue_Paper_top012_SkeletonData");
    EXPECT_FLOAT_EQ(BluePrintView::FitScale({400, 100}, {200, 100}), 0.84f);
}

class BluePrintWindow : public DecorationWindows {
protected:
    // The added listener closes the view when its close signal comes. Naming PopupView in the call
    // runs that class's Close directly, past any override.
    Handle<BluePrintView> Open() {
        const Handle<SceneObject> made =
            UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(PopupType::BluePrint));
        EXPECT_TRUE(made);
        const Handle<BluePrintView> view = made->GetComponent<BluePrintView>();
        view->closeBtnClicked.AddListener({Unowned, [view] { view->PopupView::Close(); }});
        return view;
    }

    bool FirstVisitDone() const { return userData.GetData()->userInfo->FirstEnterBluePrint; }
};

TEST_F(BluePrintWindow, ClosesWithoutARoomDrawingAndFinishesTheFirstVisitAfterItHasGone) {
    std::vector<std::string> stories;
    bus->Listen<ForceTriggerStory>({Unowned, [&stories](ForceTriggerStory* e) { stories.push_back(e->id); }});
    // Set by hand so that the test starts as a first visit, whatever the world's player data
    // holds.
    userData.GetData()->userInfo->FirstEnterBluePrint = false;
    const Handle<BluePrintView> view = Open();
    // Room 99 is not in the tables and has no drawing, so closing has no animation to wait for.
    view->Initialize(99);
    RunFrames(2);
    EXPECT_TRUE(view->bluePrintPanel->m_guide->IsShown()) << "the guide of a first visit";
    EXPECT_FALSE(BluePrintView::FirstVisitStoryDue());
    view->OnClose();
    EXPECT_FALSE(view) << "no drawing to wait for";
    // The window has gone but the story has not started. In this gap FirstVisitStoryDue must say
    // true, so that nothing else claims the home.
    EXPECT_TRUE(stories.empty());
    EXPECT_TRUE(BluePrintView::FirstVisitStoryDue()) << "the home is the story's, the window gone or not";
    RunSeconds(1);
    // The visit counts as done only by now, after the window has gone, along with the start of the
    // story.
    EXPECT_TRUE(FirstVisitDone());
    EXPECT_THAT(stories, testing::ElementsAre(BluePrintView::firstVisitStory));
    EXPECT_FALSE(BluePrintView::FirstVisitStoryDue());

    // The same window on the same data. Only the stored first visit differs, so it alone switches
    // off the guide and the story.
    const Handle<BluePrintView> again = Open();
    again->Initialize(99);
    RunFrames(2);
    EXPECT_EQ(again->bluePrintPanel->m_ctrl_guide->SelectedIndex(), 0);
    EXPECT_FALSE(again->bluePrintPanel->m_guide->IsShown()) << "no guide on a later visit";
    again->OnClose();
    EXPECT_FALSE(BluePrintView::FirstVisitStoryDue()) << "no story follows a later visit";
    // Twice the wait that was enough for the first story, so a second one would have shown by now.
    RunSeconds(2);
    EXPECT_EQ(stories.size(), 1u);
}

TEST_F(BluePrintWindow, WaitsForTheRoomDrawingToDisappear) {
    const Handle<BluePrintView> view = Open();
    // Room 1 has a drawing, and the second that follows lets it unfold before the close is asked
    // for.
    view->Initialize(1);
    RunSeconds(1);
    int closes = 0;
    // Counts next to the listener that Open added. The signal comes within OnClose itself, while
    // the window goes later.
    view->closeBtnClicked.AddListener({Unowned, [&closes] { ++closes; }});
    view->OnClose();
    view->OnClose();
    EXPECT_EQ(closes, 1) << "two quick taps close once";
    RunFrames(1);
    EXPECT_TRUE(view) << "the drawing is still folding away";
    // Closing ends by itself once the drawing has folded away; no further call is needed.
    RunSeconds(1);
    EXPECT_FALSE(view);
}

} // namespace

namespace {

// The choice window stands at the edge of the screen away from the spot, so the spot stays in sight.
TEST(DecorationSelectPlacement, TheWindowTakesTheFarSideOfTheScreen) {
    struct Case {
        float spotX, expected;
    };
    // The border is a third of the width: 1280 / 3 is about 426.7. A spot at 426 still lies in the
    // left third and sends the window to the right, at 1280 - 360 - 24 = 896; from 427 on, the
    // window stands at the left margin of 24.
    for (const Case& c :
         {Case{200, 1280 - 360 - 24}, Case{426, 1280 - 360 - 24}, Case{427, 24}, Case{640, 24}, Case{1100, 24}})
        EXPECT_EQ(DecorationSelectView::SideOfScreen(c.spotX, 1280, 360), c.expected) << c.spotX;
    // A screen too narrow for a side keeps the window in the middle.
    EXPECT_EQ(DecorationSelectView::SideOfScreen(100, 380, 360), 10);
}

} // namespace
