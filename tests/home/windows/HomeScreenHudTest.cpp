#include "home/windows/main/ZViewDialogMain.h"

#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/CameraFocus.h"
#include "home/room/ZFurnitureGroupView.h"
#include "home/room/ZRoomView.h"
#include "home/windows/blueprint/BluePrint.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/decoration/DecorationSelect.h"
#include "home/windows/energy/EnergyView.h"
#include "home/windows/main/ZMainDialog.h"
#include "home/windows/main/ZMainDialogUiElementF.h"
#include "home/windows/roomswitch/RoomSwitchView.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/inject/Context.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Adverts.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Daily.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "store/ZAdsManager.h"
#include "story/ZIntroMask.h"
#include "story/ZStoryLogic.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/PopupQueueContext.h"
#include "support/ScriptedSdk.h"
#include "support/ServerStubs.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "tables/ZTableManager.h"
#include "tile/ZTileLogic.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Common.h"
#include "uibindings/Decoration.h"
#include "uibindings/Main.h"
#include "uibindings/RoomSwitch.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace {

using testing::ElementsAre;

constexpr int refillPrice = 60;

class HomeContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    void MapWindows() override {
        BindMediator<EnergyView, EnergyMediator>();
        BindMediator<RoomSwitchView, RoomSwitchMediator>();
        BindMediator<RoomDownloadingView, RoomDownloadingMediator>();
    }
};

// The shipped home screen and energy window over a small game context and a player of known coins, gems, energy
// and level.
class HomeScreen : public testing::Test {
protected:
    HomeScreen() {
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Main::MainBinder::BindAll();
        Decoration::DecorationBinder::BindAll();
        Common::CommonBinder::BindAll();
        RoomSwitch::RoomSwitchBinder::BindAll();
        for (const char* package : {"Common", "Decoration", "Main", "RoomSwitch"})
            Service<Packages>().AddPackage(package);
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        ZGameSettings::Instance()->currentLanguage("EN");
        world.emplace();
        // Signing in chooses the advert settings for the player; a choice made in an earlier test does not carry over.
        ZStrategyConfig::CalculateConfigByCountryAndPayTime();
        auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
        config->RefillEnergyPrice = refillPrice;
        context = &StartPopupQueue<HomeContext>();
        dialogs = SceneObject::Create("FUIManager")->AddComponent<ZFUIManager>();
        Player().SetCoins(1234);
        Player().SetGems(56);
        Player().SetLevel(7);
        Energy(3);
        RunFrames(1);
    }

    ZUserData& Player() { return *world->userData; }
    void Energy(int value) { Player().GetData()->energy->curValue = value; }

    // Announces the balances on the bus, as the player data logic does: coins and energy follow their changes.
    void AnnounceBalances() {
        ZGameEventComponent& balances = SceneObject::Create("balances")->AddComponent<ZComponentBase>()->GetEventComp();
        balances.DefineProperty<UserDataProps::Coin>(
            {Unowned, [this] { return UserDataProps::Coin::Create(Player().GetCoins()); }});
        balances.DefineProperty<UserDataProps::Gem>(
            {Unowned, [this] { return UserDataProps::Gem::Create(Player().GetGems()); }});
        balances.DefineProperty<UserDataProps::Energy>({Unowned, [] { return UserDataProps::Energy::Create(); }});
        Player().CoinChangedEvent.AddListener(
            {Unowned, [&balances](int64_t) { balances.NotifyProperty<UserDataProps::Coin>(); }});
        Player().EnergyChangedEvent.AddListener(
            {Unowned, [&balances] { balances.NotifyProperty<UserDataProps::Energy>(); }});
    }

    Handle<ZViewDialogMain> PushHome() {
        const Handle<ZViewDialogMain> home = dialogs->PushDialog("Main_Dialog").As<ZViewDialogMain>();
        RunSeconds(1);
        return home;
    }

    template <class T>
    void Count() {
        bus->Listen<T>({Unowned, [this]() { sent.push_back(typeid(T).name()); }});
    }
    template <class T>
    int SentCount() const {
        return static_cast<int>(std::count(sent.begin(), sent.end(), std::string(typeid(T).name())));
    }

    Handle<RoomSwitchView> OpenRooms(int32_t roomId) {
        context->Injection().Get<ShowPopupSignal>()->Dispatch(
            MakeRef<ShowPopupData>(PopupType::Room_Switch, std::any(roomId), PopupPriorityType::Critical,
                                   PopupAction::Tail, false, GameState::All));
        RunSeconds(0.5);
        return context->Injection().Get<PopupManagerModel>()->GetCurrentPopup().As<RoomSwitchView>();
    }

    Handle<EnergyView> OpenEnergy() {
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            PopupType::Energy, std::any(), PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
        RunSeconds(0.5);
        return context->Injection().Get<PopupManagerModel>()->GetCurrentPopup().As<EnergyView>();
    }

    Handle<ZEventManager> bus;
    std::optional<PlayerDataWorld> world;
    Context* context = nullptr;
    Handle<ZFUIManager> dialogs;
    std::vector<std::string> sent;
};

TEST_F(HomeScreen, TheRoomSnapshotTakesANewPictureWhenTheScreenChangesSize) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Screen& screen = Service<Screen>();
    const IntVec2 old = screen.Size();
    const IntVec2 before{640, 360};
    screen.Resize(before);
    home->CaptureImage();
    const Ref<Texture> first = home->Photo();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), before.x / 4);
    home->CaptureImage();
    EXPECT_EQ(home->Photo(), first) << "the same size keeps the picture";
    screen.Resize({before.x * 2, before.y * 2});
    home->CaptureImage();
    EXPECT_NE(home->Photo(), first);
    EXPECT_EQ(home->Photo()->Width(), before.x / 2);
    EXPECT_EQ(home->Photo()->Height(), before.y / 2);
    screen.Resize(old);
}

// A player taps a spot's build icon or its empty-spot marker wherever the home shows it: on the screen and under no
// button, in every room at 4:3, 16:9 and 21:9, the build icon's bob included (the empty-spot marker stays put), and
// no build icon or marker under another one. The whole room shows on every screen: on wide ones the side buttons
// stand on the scenery beside the frame and the top bar over its top, on narrow ones the bars stand on the scenery
// above and below it.
TEST_F(HomeScreen, EveryBuildIconAndSpotMarkerStaysOnTheScreenAndClearOfTheButtons) {
    // Every button that the shipped tables can show, the VIP shop of a player who bought VIP among them; the VIP,
    // makeover, roulette, win streak, holiday and stage entries stay shut.
    const char* buttons[] = {"Life", "Coins",        "Diamond",   "Decorate",  "Set", "facebook",
                             "Home", "Knapsack",     "Blueprint", "DailyGift", "M3",  "NoAd",
                             "AD",   "DailyTrading", "Download",  "VIPShop"};
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const auto describe = [](const Rect& r) { return fmt::format("{},{} {}x{}", r.x, r.y, r.width, r.height); };
    Screen& screen = Service<Screen>();
    const IntVec2 old = screen.Size();
    for (const IntVec2 size : {IntVec2{1024, 768}, IntVec2{1280, 720}, IntVec2{1680, 720}}) {
        screen.Resize(size);
        // The stage takes the screen's size when its panel draws, which a test does not.
        CurrentStage().SetScreenSize(Vec2(size));
        const Handle<ZViewDialogMain> home = PushHome();
        ASSERT_TRUE(home && home->canvas);
        std::vector<std::pair<std::string, Rect>> taken;
        for (const char* name : buttons) {
            Widget* button = home->node()->GetChild(name);
            ASSERT_TRUE(button) << name;
            const Vec2 a = CurrentStage().StageToScreen(button->LocalToStage(Vec2(0)));
            const Vec2 b = CurrentStage().StageToScreen(button->LocalToStage(button->Size()));
            taken.emplace_back(name,
                               Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
        // The screen rectangle of a marker's picture, raised by `bob` at the top.
        const auto shownRect = [&home](const Handle<SceneObject>& marker, float bob) {
            const Vec2 half = marker->GetComponent<SpriteRenderer>()->size.value_or(Vec2(0)) / 2.f;
            const Vec2 low = home->canvas->WorldToScreen(marker->LocalToWorld(Vec3(-half, 0)));
            const Vec2 high = home->canvas->WorldToScreen(marker->LocalToWorld(Vec3(half + Vec2(0, bob), 0)));
            return Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                        std::abs(high.y - low.y)};
        };
        for (const Ref<Config::RoomConfig::Row>& row : Config::Table<Config::RoomConfig>::Rows()) {
            if (!row || row->BgRes.empty())
                continue;
            const Ref<ZRoomData> room = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), row->Id);
            const Handle<ZRoomView> view = home->SetRoom(room);
            ASSERT_TRUE(view) << row->Id;
            std::vector<std::pair<std::string, Rect>> icons, spotMarkers;
            for (const Ref<ZFurnitureGroupData>& group : room->furnitureGroups()) {
                const auto spot = view->GetFurnitureGroupView(group->id());
                const std::string where =
                    fmt::format("{}x{}, room {}, spot {}", size.x, size.y, row->Id, spot->GetObject()->name);
                const std::pair<const char*, Rect> markers[] = {
                    {"build icon", shownRect(spot->IconButton(), ZFurnitureGroupView::iconBobHeight)},
                    {"empty-spot marker", shownRect(spot->OutlineButton(), 0)}};
                for (const auto& [kind, shown] : markers) {
                    EXPECT_TRUE(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= size.x &&
                                shown.y + shown.height <= size.y)
                        << where << "'s " << kind << " is off the screen";
                    for (const auto& [name, rect] : taken)
                        EXPECT_FALSE(overlap(shown, rect)) << where << "'s " << kind << " is under " << name << " ("
                                                           << describe(shown) << " under " << describe(rect) << ")";
                }
                for (const auto& [other, rect] : icons)
                    EXPECT_FALSE(overlap(markers[0].second, rect))
                        << where << "'s build icon lies over " << other << "'s (" << describe(markers[0].second)
                        << " over " << describe(rect) << ")";
                // A bare room shows every spot's marker at once.
                for (const auto& [other, rect] : spotMarkers)
                    EXPECT_FALSE(overlap(markers[1].second, rect))
                        << where << "'s empty-spot marker lies over " << other << "'s (" << describe(markers[1].second)
                        << " over " << describe(rect) << ")";
                icons.emplace_back(spot->GetObject()->name, markers[0].second);
                spotMarkers.emplace_back(spot->GetObject()->name, markers[1].second);
            }
            // A spot shows its build icon and its marker together until it is bought.
            for (const auto& [name, icon] : icons)
                for (const auto& [other, marker] : spotMarkers)
                    EXPECT_FALSE(overlap(icon, marker))
                        << fmt::format("{}x{}, room {}, spot {}", size.x, size.y, row->Id, name)
                        << "'s build icon lies over " << other << "'s empty-spot marker";
        }
        dialogs->PopDialog("Main_Dialog");
        RunSeconds(1);
    }
    screen.Resize(old);
    CurrentStage().SetScreenSize(Vec2(old));
}

// The home camera shows a room's whole frame on every screen from 4:3 to 21:9, and the room's scenery covers what it
// shows beyond the frame. Choosing furniture brings the camera closer to its spot: the spot's picture stays whole in
// the view, and the scenery still covers the screen, for spots near the frame's edges too.
TEST_F(HomeScreen, TheCameraShowsTheWholeRoomAndFramesEverySpotItFocusesOn) {
    Screen& screen = Service<Screen>();
    const IntVec2 old = screen.Size();
    constexpr float tolerance = 0.5f;
    const auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - tolerance && inner.y >= outer.y - tolerance &&
               inner.x + inner.width <= outer.x + outer.width + tolerance &&
               inner.y + inner.height <= outer.y + outer.height + tolerance;
    };
    const auto describe = [](const Rect& r) { return fmt::format("{},{} {}x{}", r.x, r.y, r.width, r.height); };
    // The world rectangle of a picture.
    const auto pictured = [](const Handle<SceneObject>& object) {
        const Vec2 half = object->GetComponent<SpriteRenderer>()->size.value_or(Vec2(0)) / 2.f;
        const Vec3 low = object->LocalToWorld(Vec3(-half, 0));
        const Vec3 high = object->LocalToWorld(Vec3(half, 0));
        return Rect{std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
                    std::abs(high.y - low.y)};
    };
    for (const IntVec2 size : {IntVec2{1024, 768}, IntVec2{1280, 720}, IntVec2{1680, 720}, IntVec2{2560, 1080}}) {
        screen.Resize(size);
        CurrentStage().SetScreenSize(Vec2(size));
        const Handle<ZViewDialogMain> home = PushHome();
        ASSERT_TRUE(home && home->canvas);
        RunSeconds(CameraFocus::enableDelay);
        const auto shown = [&home, size] {
            const Vec3 a = home->canvas->ScreenToWorld(Vec2(0));
            const Vec3 b = home->canvas->ScreenToWorld(Vec2(size));
            return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        };
        const Rect frame{-home->roomWidth / 2, -home->roomHeight / 2, home->roomWidth, home->roomHeight};
        for (const Ref<Config::RoomConfig::Row>& row : Config::Table<Config::RoomConfig>::Rows()) {
            if (!row || row->BgRes.empty())
                continue;
            const Ref<ZRoomData> data = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), row->Id);
            const Handle<ZRoomView> view = home->SetRoom(data);
            ASSERT_TRUE(view) << row->Id;
            const Handle<SceneObject> background = view->GetObject()->Find("Background");
            ASSERT_TRUE(background) << row->Id;
            const Rect scenery = pictured(background);
            const std::string room = fmt::format("{}x{}, room {}", size.x, size.y, row->Id);
            EXPECT_TRUE(inside(frame, shown())) << room << ": the camera shows " << describe(shown());
            EXPECT_TRUE(inside(shown(), scenery))
                << room << ": the camera shows " << describe(shown()) << " of the scenery " << describe(scenery);
            for (const Ref<ZFurnitureGroupData>& group : data->furnitureGroups()) {
                const auto spot = view->GetFurnitureGroupView(group->id());
                ASSERT_TRUE(spot);
                spot->SetFurniture(group->getDecoratedFurnitureEntry(1));
                ASSERT_TRUE(spot->FurnitureImage()) << room << ", spot " << spot->GetObject()->name;
                home->DoScaleAndPosition(spot);
                RunSeconds(0.6);
                const std::string where =
                    fmt::format("{}, spot {}: the camera shows {}", room, spot->GetObject()->name, describe(shown()));
                EXPECT_TRUE(inside(shown(), scenery)) << where << " of the scenery " << describe(scenery);
                if (spot->cameraFocus)
                    EXPECT_TRUE(inside(pictured(spot->FurnitureImage()), shown()))
                        << where << " of the spot's picture " << describe(pictured(spot->FurnitureImage()));
                home->DoScaleAndPosition(nullptr);
                RunSeconds(0.6);
            }
        }
        dialogs->PopDialog("Main_Dialog");
        RunSeconds(1);
    }
    screen.Resize(old);
    CurrentStage().SetScreenSize(Vec2(old));
}

// A row of the screen scaler table for the screen's size gives the home's room camera its reference resolution in
// place of the room's frame; the stage, and with it the home's controls and every window and level after it, keeps
// the design size. The shipped table leaves the 1920x1080 home as designed, the 1280x720 one scaled.
TEST_F(HomeScreen, AScreenScalerRowReachesTheRoomCameraAloneAndTheShippedOneKeepsTheDesign) {
    Screen& screen = Service<Screen>();
    const IntVec2 old = screen.Size();
    const IntVec2 fullHd{1920, 1080};
    screen.Resize(fullHd);
    CurrentStage().SetScreenSize(Vec2(fullHd));
    const auto cameraSize = [this] {
        const Handle<ZViewDialogMain> home = PushHome();
        EXPECT_TRUE(home && home->canvas);
        RunSeconds(CameraFocus::enableDelay);
        const float size = home && home->canvas ? home->canvas->orthographicSize : 0;
        dialogs->PopDialog("Main_Dialog");
        RunSeconds(1);
        return size;
    };
    EXPECT_FLOAT_EQ(cameraSize(), 360) << "the shipped table shows the room's frame at 1920x1080";
    EXPECT_EQ(CurrentStage().DesignSize(), Vec2(1280, 720));

    std::vector<Ref<Config::ScreenScalerConfig::Row>>& rows = Config::Table<Config::ScreenScalerConfig>::RowsInPlace();
    const std::vector<Ref<Config::ScreenScalerConfig::Row>> shipped = rows;
    const auto row = [](int32_t width, int32_t height, std::vector<int32_t> scaler) {
        const auto made = MakeRef<Config::ScreenScalerConfig::Row>();
        made->width = width;
        made->height = height;
        made->scaler = std::move(scaler);
        return made;
    };
    // The first row of the screen's size counts; rows of other sizes do not.
    rows = {row(1280, 720, {640, 360}), row(1920, 1080, {1920, 1080}), row(1920, 1080, {960, 540})};
    EXPECT_FLOAT_EQ(cameraSize(), 540) << "the camera shows the reference's height";
    EXPECT_EQ(CurrentStage().DesignSize(), Vec2(1280, 720)) << "the stage keeps its design";
    EXPECT_FLOAT_EQ(CurrentStage().ContentScale(), 1.5f);
    rows = {row(1280, 720, {640, 360})};
    EXPECT_FLOAT_EQ(cameraSize(), 360) << "with no row of its size the room's frame stays";
    rows = shipped;
    screen.Resize(old);
    CurrentStage().SetScreenSize(Vec2(old));
}

TEST_F(HomeScreen, TheCountersShowThePlayersCoinsGemsEnergyAndLevel) {
    // The counters follow the balances on the bus, as the player data logic announces them.
    AnnounceBalances();
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home && home->node());
    Main::UI_MainDialog& hud = *home->node();
    EXPECT_EQ(hud.m_Coins->m_mums->Text(), "1234");
    EXPECT_EQ(hud.m_Diamond->m_mums->Text(), "56");
    EXPECT_EQ(hud.m_Life->m_mums->Text(), "3");
    EXPECT_EQ(hud.m_M3->m_mums->Text(), "Level 7");
    EXPECT_EQ(hud.m_Life->m_ctrl_add->SelectedIndex(), 0);

    // Changes reach the counters: coins at once, energy with its notice.
    Player().SetCoins(1300);
    Energy(PlayerDataWorld::maxEnergy);
    Player().NotifyEnergyDataChanged();
    RunFrames(2);
    EXPECT_EQ(hud.m_Coins->m_mums->Text(), "1300");
    EXPECT_EQ(hud.m_Life->m_mums->Text(), std::to_string(PlayerDataWorld::maxEnergy));
    EXPECT_EQ(hud.m_Life->m_ctrl_add->SelectedIndex(), 1);
    EXPECT_EQ(hud.m_Life->m_ctrl_mums->SelectedIndex(), 0);
}

TEST_F(HomeScreen, TheOlderHomeScreenStandsInForTheHudWhileItIsUpAndShowsTheSameBalances) {
    AnnounceBalances();
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home && home->node());
    const Handle<ZUIManager> engineDialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    const Handle<ZMainDialog> older = engineDialogs->PushDialog(ZMainDialog::DialogName).As<ZMainDialog>();
    RunSeconds(1);
    ASSERT_TRUE(older);
    EXPECT_FALSE(home->node()->IsVisible()) << "both top rows on screen at once";
    const auto count = [](const Handle<SceneObject>& element) {
        const Handle<SceneObject> label = element ? element->Find("count") : nullptr;
        return label ? label->GetComponent<UiText>()->text : std::string("missing");
    };
    EXPECT_EQ(count(older->uiCoin), "1234");
    EXPECT_EQ(count(older->uiGem), "56");
    EXPECT_EQ(count(older->uiHeart), "3");
    Player().SetCoins(1300);
    RunFrames(2);
    EXPECT_EQ(count(older->uiCoin), "1300");

    // A story that ends meanwhile leaves the older screen in charge; closing it brings the HUD back.
    bus->Send<GameEvents::SetAllMainDialogUiElementVisible>();
    EXPECT_FALSE(home->node()->IsVisible());
    engineDialogs->PopDialog(Handle<ZGameDialogBase>(older));
    RunSeconds(1);
    EXPECT_TRUE(home->node()->IsVisible());
}

TEST_F(HomeScreen, ThePlayButtonStartsTheLevelWithEnoughEnergyAndAsksForEnergyWithout) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Config::Table<Config::GameConfig>::FindBy_Id(1)->EnterLife = 1;
    SceneObject::Create("ZTileGameLogic")->AddComponent<ZTileGameLogic>();
    std::vector<int> requested;
    bus->Listen<GameEvents::Tile::TilePrepare>(
        {Unowned, [&requested](GameEvents::Tile::TilePrepare* event) { requested.push_back(event->levelId); }});
    Count<GameEvents::Tile::TilePlayLevel>();
    Count<GameEvents::ShowEnergyDialog>();

    home->node()->m_M3->Click(Vec2(0));
    EXPECT_THAT(requested, ElementsAre(7));
    EXPECT_EQ(SentCount<GameEvents::Tile::TilePlayLevel>(), 1);

    Energy(0);
    home->OnMatch3();
    EXPECT_EQ(SentCount<GameEvents::Tile::TilePlayLevel>(), 1);
    EXPECT_EQ(SentCount<GameEvents::ShowEnergyDialog>(), 1);
}

TEST_F(HomeScreen, ElementsSlideOffTheirEdgesAndBackWhilePopupsAndDecorationTakeTheScreen) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Main::UI_MainDialog& hud = *home->node();
    const Vec2 life = hud.m_Life->Position();
    const Vec2 noAd = hud.m_NoAd->Position();
    std::vector<bool> completed;
    bus->Listen<GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted>(
        {Unowned, [&completed](GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted* event) {
             completed.push_back(event->isVisible);
         }});

    const Ref<OnShowPopupSignal> shown = context->Injection().Get<OnShowPopupSignal>();
    const Ref<OnHidePopupSignal> hidden = context->Injection().Get<OnHidePopupSignal>();
    shown->Dispatch({true, PopupType::Energy, 1});
    shown->Dispatch({false, PopupType::Shop, 2});
    RunSeconds(0.6);
    EXPECT_EQ(hud.m_Life->Position(), life - Vec2(0, PositionHelperBase::POSITION_DELTA));
    EXPECT_EQ(hud.m_NoAd->Position(), noAd + Vec2(PositionHelperBase::POSITION_DELTA, 0));
    EXPECT_THAT(completed, ElementsAre(false));

    // Only the last popup's close brings them back.
    hidden->Dispatch({PopupType::Energy, 1});
    RunSeconds(0.6);
    EXPECT_NE(hud.m_Life->Position(), life);
    hidden->Dispatch({PopupType::Shop, 0});
    RunSeconds(0.6);
    EXPECT_EQ(hud.m_Life->Position(), life);
    EXPECT_THAT(completed, ElementsAre(false, true));

    // Decoration mode keeps them out, whatever closes meanwhile; the editor button stays put.
    const Vec2 editor = hud.m_Editor->Position();
    home->OnClickDecorate();
    hidden->Dispatch({PopupType::Shop, 0});
    RunSeconds(0.6);
    EXPECT_NE(hud.m_Life->Position(), life);
    EXPECT_EQ(hud.m_Editor->Position(), editor);
    EXPECT_TRUE(hud.m_Editor->IsVisible());
    home->OnClickEditor();
    RunSeconds(0.6);
    EXPECT_EQ(hud.m_Life->Position(), life);

    // Out and in again before the slide ends comes to rest where it started.
    shown->Dispatch({true, PopupType::Energy, 1});
    RunSeconds(0.2);
    hidden->Dispatch({PopupType::Energy, 0});
    RunSeconds(0.6);
    EXPECT_EQ(hud.m_Life->Position(), life);
}

TEST_F(HomeScreen, TheVipEntryCarriesItsGlowWhichGoesAndComesWithTheHud) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    const Handle<SceneObject> glow = home->node()->m_VIP->m_effectsurface->m_effcet->Hosted();
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->GetComponent<ParticleSystem>());
    EXPECT_EQ(glow->localScale, Vec3(1, 1, 1));

    const Ref<OnShowPopupSignal> shown = context->Injection().Get<OnShowPopupSignal>();
    const Ref<OnHidePopupSignal> hidden = context->Injection().Get<OnHidePopupSignal>();
    shown->Dispatch({true, PopupType::Energy, 1});
    RunSeconds(0.6);
    EXPECT_EQ(glow->localScale, Vec3(0, 0, 1));
    hidden->Dispatch({PopupType::Energy, 0});
    RunSeconds(0.6);
    EXPECT_EQ(glow->localScale, Vec3(1, 1, 1));
}

TEST_F(HomeScreen, AButtonTakesNoTapWhileItSlidesAwayBehindAWindowAndTakesOneAsSoonAsItComesBack) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Widget& play = *home->node()->m_M3;
    const Vec2 rest = play.Position();
    // Whether a tap on the middle of the play button, wherever it is now, reaches it.
    const auto reached = [&play] {
        Widget* hit = CurrentStage().HitTest(play.LocalToStage(play.Size() / 2.f));
        for (Widget* widget = hit; widget; widget = widget->Parent().Get())
            if (widget == &play)
                return true;
        return false;
    };
    ASSERT_TRUE(reached());

    const Ref<OnShowPopupSignal> shown = context->Injection().Get<OnShowPopupSignal>();
    const Ref<OnHidePopupSignal> hidden = context->Injection().Get<OnHidePopupSignal>();
    shown->Dispatch({true, PopupType::Decoration_Select, 1});
    RunSeconds(0.1);
    ASSERT_NE(play.Position(), rest);
    EXPECT_FALSE(reached());

    hidden->Dispatch({PopupType::Decoration_Select, 0});
    RunSeconds(0.1);
    EXPECT_TRUE(reached());
    RunSeconds(0.6);
    EXPECT_EQ(play.Position(), rest);
    EXPECT_TRUE(reached());
}

TEST_F(HomeScreen, LeavingDecorationModeBesideAPopupBringsTheButtonsBackOnlyOnceThePopupCloses) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Main::UI_MainDialog& hud = *home->node();
    const Vec2 play = hud.m_M3->Position();

    // A spot tapped in decoration mode opens a window beside the editor button, which leaves the mode.
    home->OnClickDecorate();
    const Handle<EnergyView> window = OpenEnergy();
    ASSERT_TRUE(window);
    RunSeconds(0.6);
    home->OnClickEditor();
    RunSeconds(0.6);
    EXPECT_NE(hud.m_M3->Position(), play);
    EXPECT_FALSE(hud.m_M3->IsTouchable());

    window->Close();
    RunSeconds(1);
    EXPECT_EQ(hud.m_M3->Position(), play);
    EXPECT_TRUE(hud.m_M3->IsTouchable());

    // With no window up, leaving the mode brings them back at once.
    home->OnClickDecorate();
    RunSeconds(0.6);
    home->OnClickEditor();
    RunSeconds(0.6);
    EXPECT_EQ(hud.m_M3->Position(), play);
}

// A spot tapped while a choice of styles is up opens nothing, so the choice keeps its spot; once it has gone, spots
// open again.
TEST_F(HomeScreen, ASpotTappedWhileAChoiceOfStylesIsUpOpensNothing) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    const Ref<Config::RoomConfig::Row> row = Config::Table<Config::RoomConfig>::FindBy_Id(1);
    ASSERT_TRUE(row);
    const Ref<ZRoomData> room = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), row->Id);
    const Handle<ZRoomView> view = home->SetRoom(room);
    ASSERT_TRUE(view);
    ASSERT_GE(room->furnitureGroups().size(), 2u);
    const Handle<ZFurnitureGroupView> first = view->GetFurnitureGroupView(room->furnitureGroups()[0]->id());
    const Handle<ZFurnitureGroupView> other = view->GetFurnitureGroupView(room->furnitureGroups()[1]->id());
    std::vector<ZFurnitureGroupView*> chosen;
    bus->Listen<GameEvents::HomeSelectFurnitureGroup>(
        {Unowned, [&chosen](GameEvents::HomeSelectFurnitureGroup* e) { chosen.push_back(e->view.Get()); }});
    auto data = MakeRef<DecorationSelectData>();
    data->FurGroupView = first;
    data->FirstSet = true;
    context->Injection().Get<ShowPopupSignal>()->Dispatch(
        MakeRef<ShowPopupData>(PopupType::Decoration_Select, std::any(data), PopupPriorityType::Critical,
                               PopupAction::Tail, true, GameState::All));
    RunSeconds(0.5);
    const Handle<PopupView> choice = context->Injection().Get<PopupManagerModel>()->GetCurrentPopup();
    ASSERT_TRUE(choice.As<DecorationSelectView>());
    view->SelectFurniture(other);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(choice.As<DecorationSelectView>()->Data(), data) << "the choice keeps its spot";
    choice->Close();
    RunSeconds(1);
    view->SelectFurniture(other);
    EXPECT_THAT(chosen, testing::ElementsAre(other.Get()));
}

TEST_F(HomeScreen, TheIconMasksNameTheirChildrenAndEdges) {
    EXPECT_THAT(MainIconTypesHelper::IconTypes(static_cast<int32_t>(MainIconType::Top)),
                ElementsAre(MainIconType::Life, MainIconType::Coins, MainIconType::Diamond, MainIconType::Set,
                            MainIconType::Decorate, MainIconType::VIP, MainIconType::facebook, MainIconType::Makeover));
    EXPECT_TRUE(MainIconTypesHelper::IconTypes(0).empty());
    const std::vector<MainIconType> main = MainIconTypesHelper::IconTypes(static_cast<int32_t>(MainIconType::MainUI));
    EXPECT_EQ(main.size(), 24u);
    EXPECT_EQ(std::count(main.begin(), main.end(), MainIconType::FurnitureIcon), 0);
    // The edges share no child and leave out only the editor and the furniture icon.
    int32_t edges = 0;
    for (MainIconType edge : {MainIconType::Top, MainIconType::Bottom, MainIconType::Left, MainIconType::Right}) {
        EXPECT_EQ(edges & static_cast<int32_t>(edge), 0) << EnumName(edge);
        edges |= static_cast<int32_t>(edge);
    }
    EXPECT_EQ(edges | static_cast<int32_t>(MainIconType::Editor) | static_cast<int32_t>(MainIconType::FurnitureIcon),
              static_cast<int32_t>(MainIconType::ALL));
}

TEST_F(HomeScreen, TheBuyPanelGoesWhereTheGroupLeavesRoom) {
    const Rect anchor{0, 0, 300, 150};
    const Rect room{-960, -540, 1920, 1080};
    const struct {
        const char* where;
        Rect group;
        std::vector<Rect> hud;
        Vec2 expected;
    } cases[] = {
        {"near the bottom: above", {-100, -520, 200, 200}, {}, {0, -320 + 75 + 40}},
        {"near the left: to the right", {-950, 0, 100, 100}, {}, {-850 + 150 + 40, 50}},
        {"near the right: to the left", {850, 0, 100, 100}, {}, {850 - 150 - 40, 50}},
        {"elsewhere: below", {-100, 0, 200, 100}, {}, {0, -75 - 40}},
        {"elsewhere, a button far off: below", {-100, 0, 200, 100}, {{600, 300, 100, 100}}, {0, -75 - 40}},
        {"above would cover a button: to the right",
         {-700, -500, 100, 100},
         {{-800, -300, 100, 100}},
         {-600 + 150 + 40, -450}},
        {"below would cover a button: above", {-100, 0, 200, 100}, {{-50, -200, 100, 60}}, {0, 100 + 75 + 40}},
        {"every place covers one: the rule's", {-700, -500, 100, 100}, {room}, {-650, -400 + 75 + 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZViewDialogMain::BuyAnchorPosition(anchor, c.group, room, 40, c.hud), c.expected) << c.where;
}

// The buy bubble of every spot of every room, on screens from 4:3 to 21:9, opens beside its spot and leaves every
// button of the HUD in sight with its label.
TEST_F(HomeScreen, TheBuyBubbleLeavesEveryButtonAndItsLabelInSight) {
    const auto describe = [](const Rect& r) { return fmt::format("{},{} {}x{}", r.x, r.y, r.width, r.height); };
    Screen& screen = Service<Screen>();
    const IntVec2 old = screen.Size();
    for (const IntVec2 size : {IntVec2{960, 720}, IntVec2{1280, 720}, IntVec2{1680, 720}}) {
        screen.Resize(size);
        CurrentStage().SetScreenSize(Vec2(size));
        const Handle<ZViewDialogMain> home = PushHome();
        ASSERT_TRUE(home && home->decorationBuyView);
        std::vector<std::pair<std::string, Rect>> buttons;
        for (const Widget* element : home->GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)))
            if (element->IsShown())
                buttons.emplace_back(element->Name(), element->StageBounds());
        ASSERT_GE(buttons.size(), 10u);
        for (const Ref<Config::RoomConfig::Row>& row : Config::Table<Config::RoomConfig>::Rows()) {
            if (!row || row->BgRes.empty())
                continue;
            const Ref<ZRoomData> room = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), row->Id);
            const Handle<ZRoomView> view = home->SetRoom(room);
            ASSERT_TRUE(view) << row->Id;
            for (const Ref<ZFurnitureGroupData>& group : room->furnitureGroups()) {
                group->unlock(false);
                const Handle<ZFurnitureGroupView> spot = view->GetFurnitureGroupView(group->id());
                spot->UpdateUI();
                home->ShowDecorationBuyView(spot);
                RunSeconds(0.4);
                ASSERT_TRUE(home->decorationBuyView->node);
                // The bubble's drawing, rim and tail, is the first part of its button.
                const Rect bubble = home->decorationBuyView->node->m_buy->ChildAt(0).StageBounds();
                for (const auto& [name, rect] : buttons)
                    EXPECT_TRUE(bubble.Intersection(rect).IsEmpty())
                        << fmt::format("{}x{}, room {}, spot {}", size.x, size.y, row->Id, spot->GetObject()->name)
                        << "'s bubble lies over " << name << " (" << describe(bubble) << " over " << describe(rect)
                        << ")";
                // Its tail stands out of the bubble on the side of the spot, and nearer the spot than the bubble.
                const Rect tail = home->decorationBuyView->node->m_buy->m_tail->StageBounds();
                const Vec2 spotCentre = CurrentStage().ScreenToStage(home->canvas->WorldToScreen(
                    home->roomParentNode->LocalToWorld(Vec3(spot->GetBoundRect(*home->roomParentNode).Center(), 0))));
                const Vec2 out = tail.Center() - bubble.Center();
                const Vec2 toSpot = spotCentre - bubble.Center();
                EXPECT_GT(glm::dot(out, toSpot), 0.0f)
                    << fmt::format("{}x{}, room {}, spot {}", size.x, size.y, row->Id, spot->GetObject()->name)
                    << "'s tail points away from it (" << describe(tail) << " on " << describe(bubble) << ")";
                EXPECT_LT(glm::distance(tail.Center(), spotCentre), glm::distance(bubble.Center(), spotCentre))
                    << fmt::format("{}x{}, room {}, spot {}", size.x, size.y, row->Id, spot->GetObject()->name);
                home->decorationBuyView->GetObject()->SetActive(false);
            }
        }
        dialogs->PopDialog("Main_Dialog");
        RunSeconds(1);
    }
    screen.Resize(old);
    CurrentStage().SetScreenSize(Vec2(old));
}

TEST_F(HomeScreen, ThePlayButtonsSkinFollowsTheNextLevelsDifficulty) {
    auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    config->LevelDiffcultyConf.clear();
    for (auto [level, easy, normal] : {std::tuple{10, 2, 4}, std::tuple{20, 5, 7}}) {
        auto entry = MakeRef<Common::LevelDiffculty>();
        entry->level = level;
        entry->easyLevel = easy;
        entry->normalLevel = normal;
        config->LevelDiffcultyConf.push_back(entry);
    }
    const struct {
        int playerLevel;
        int difficulty;
        int page;
    } cases[] = {{15, 5, 0}, {15, 6, 1}, {15, 8, 2}, {5, 3, 1}, {25, 3, 1}, {25, 5, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(ZViewDialogMain::HardSkinPage(c.playerLevel, c.difficulty), c.page)
            << c.playerLevel << " " << c.difficulty;
}

TEST_F(HomeScreen, RemainingTimesAndDailyGiftDays) {
    const struct {
        int seconds;
        const char* text;
    } times[] = {{172800, "2day"}, {18000, "5h"}, {720, "12m"}, {90, "1m"}, {7, "7s"}};
    for (const auto& t : times)
        EXPECT_EQ(ZViewDialogMain::GetRemainTime(t.seconds), t.text);

    // Noon of 15 January, 15 February and 16 January 2026: the same day number of another month is another day.
    constexpr int64_t january15 = 1768478400;
    constexpr int64_t february15 = january15 + int64_t{31} * 86400;
    EXPECT_TRUE(ZViewDialogMain::IsSameLocalDay(january15, january15 + 3600));
    EXPECT_FALSE(ZViewDialogMain::IsSameLocalDay(january15, february15));
    EXPECT_FALSE(ZViewDialogMain::IsSameLocalDay(january15, january15 + 86400));
}

TEST_F(HomeScreen, AnOpenDailyGiftStartsANewDayInAnotherMonthOnTheSameDayNumber) {
    const Ref<Data::DailyGiftData> gift = Player().GetData()->dailyGiftData;
    gift->hasOpen = true;
    gift->currentStage = 3;
    gift->allStageFinished = true;
    // A month ago to the day.
    gift->lastRefreshTime = static_cast<int32_t>(testStartTime - int64_t{31} * 86400);
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(gift->currentStage, 0);
    EXPECT_FALSE(gift->allStageFinished);
    EXPECT_GE(gift->lastRefreshTime, testStartTime);
    EXPECT_TRUE(home->node()->m_DailyGift->IsVisible());
}

// Every configured skin has an entry in the player's record; the backpack is marked only while one of them is new or
// newly complete, not for the skins still being collected.
TEST_F(HomeScreen, TheBackpackIsMarkedOnlyWhileASkinIsNewOrNewlyComplete) {
    const Ref<Data::SkinData> skins = Player().GetData()->skinData;
    for (const int id : {1, 2}) {
        auto skin = MakeRef<Data::SkinData::Skin>();
        skin->skinId = id;
        skins->skin[id] = skin;
    }
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Controller& badge = *home->node()->m_Knapsack->m_ctrl_New;
    EXPECT_EQ(badge.SelectedIndex(), 0);
    const struct {
        bool isNewUnlock, firstUse;
        int page;
    } cases[] = {{true, false, 1}, {false, true, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        skins->skin[2]->isNewUnlock = c.isNewUnlock;
        skins->skin[2]->firstUse = c.firstUse;
        home->SetBackPackState();
        EXPECT_EQ(badge.SelectedIndex(), c.page) << c.isNewUnlock << " " << c.firstUse;
    }
}

// The entries follow what their features hold: the VIP shop shows while a gold card waits and the VIP entry counts
// down the VIP card's last hours, the stage collection shows its round's time and reward, and the daily gift looks
// finished only once no level's reward waits.
TEST_F(HomeScreen, TheFeatureEntriesFollowTheirFeaturesData) {
    const Ref<Data::UserData> data = Player().GetData();
    const auto card = [&data](int id, int num, int secondsLeft) {
        auto dealCard = MakeRef<Data::DealCardData::DealCard>();
        dealCard->id = id;
        dealCard->num = num;
        dealCard->getTime = static_cast<int32_t>(testStartTime);
        dealCard->validTime = secondsLeft;
        data->dealCard->cards.push_back(dealCard);
    };
    auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    config->VIPTipTime = 3600;
    config->DailyGiftIds = {1, 2, 3};
    Config::Table<Config::StageRewardConfig>::FindBy_Id(1)->UnlockLevel = 1;
    Config::Table<Config::StageRewardItemConfig>::FindBy_Id(1)->award->ItemId = 2;
    const Ref<Data::DailyGiftData> gift = data->dailyGiftData;
    gift->hasOpen = true;
    gift->lastRefreshTime = static_cast<int32_t>(testStartTime);
    gift->allStageFinished = true;
    gift->currentStage = 1;
    gift->receivedIds.clear();

    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Main::UI_MainDialog& hud = *home->node();
    EXPECT_FALSE(hud.m_VIPShop->IsVisible());
    EXPECT_EQ(hud.m_VIP->m_show->SelectedIndex(), 0);
    EXPECT_TRUE(hud.m_StageReward->IsVisible());
    EXPECT_EQ(hud.m_StageReward->m_ctrl_icon->SelectedPage(), "2");
    EXPECT_FALSE(hud.m_StageReward->m_time->Text().empty());
    EXPECT_EQ(hud.m_DailyGift->m_Finished->SelectedIndex(), 0) << "the first stage's reward waits";

    card(20, 1, 0);
    card(22, 1, 90);
    gift->receivedIds.push_back(config->DailyGiftIds.front());
    RunSeconds(1);
    EXPECT_TRUE(hud.m_VIPShop->IsVisible());
    EXPECT_EQ(hud.m_VIP->m_show->SelectedIndex(), 1);
    EXPECT_EQ(hud.m_VIP->m_txt->Text(), "1m");
    EXPECT_EQ(hud.m_DailyGift->m_Finished->SelectedIndex(), 1);

    // The round over, its entry goes.
    Config::Table<Config::StageRewardConfig>::FindBy_Id(1)->UnlockLevel = 1000;
    RunSeconds(1);
    EXPECT_FALSE(hud.m_StageReward->IsVisible());
}

// The roulette entry's icon shows whether the super roulette runs; a child "icon" of another kind ahead of it is left
// alone, and the entries checked after it still follow their data.
TEST_F(HomeScreen, TheRouletteEntryLightsItsIconAndLeavesAnIconOfAnotherKindAlone) {
    const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    config->RouletteSuperStartLevel = 1;
    config->ChristmasSaleTime = {0, 0};
    config->ChristmasSaleLevel = 1;
    auto super = MakeRef<Data::RouletteSuperData>();
    super->startTime = testStartTime;
    super->validTime = 3600;
    Player().GetData()->rouletteSuperData = super;
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    Main::UI_MainDialog& hud = *home->node();
    auto* icon = dynamic_cast<Main::UI_RoulettteIcon*>(hud.m_RouletteIcon->GetChild("icon"));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(hud.m_RouletteIcon->IsVisible());
    EXPECT_EQ(icon->m_show->SelectedIndex(), 1);

    auto picture = std::make_unique<Picture>();
    picture->SetName("icon");
    hud.m_RouletteIcon->AddChildAt(std::move(picture), 0);
    super->validTime = 0;
    EXPECT_FALSE(hud.m_Chrishtmas->IsVisible());
    config->ChristmasSaleTime = {static_cast<int32_t>(testStartTime), 86400};
    LogCapture log;
    RunSeconds(1.5);
    EXPECT_THAT(log.errors, testing::IsEmpty());
    EXPECT_EQ(icon->m_show->SelectedIndex(), 1);
    EXPECT_TRUE(hud.m_Chrishtmas->IsVisible());
}

TEST_F(HomeScreen, TheEnergyWindowShowsRefillingFullAndUnlimitedEnergy) {
    const struct {
        int energy;
        bool unlimited;
        int page;
        const char* number;
    } cases[] = {{3, false, 0, "3"}, {PlayerDataWorld::maxEnergy, false, 1, "5"}, {2, true, 2, nullptr}};
    for (const auto& c : cases) {
        Energy(c.energy);
        Player().GetData()->energy->unlimitedTimeStamp = c.unlimited ? testStartTime + 9000 : 0;
        const Handle<EnergyView> view = OpenEnergy();
        ASSERT_TRUE(view && view->Panel()) << c.energy;
        EXPECT_EQ(view->Panel()->m_ctrl_energy->SelectedIndex(), c.page) << c.energy;
        if (c.number)
            EXPECT_EQ(view->Panel()->m_energyNumber->Text(), c.number);
        if (c.unlimited) {
            EXPECT_EQ(view->Panel()->m_titleText->Text(), LocalizationUtil::Translate("TID_UI_ENERGY_UNLIMITED"));
            // Two and a half hours less the seconds the window took to open: hours, minutes and seconds.
            EXPECT_THAT(view->Panel()->m_leftTimeNum->Text(), testing::StartsWith("02:29:"));
        }
        view->Close();
        RunSeconds(0.5);
    }
}

// A story forced while the energy window is up (the plans' first visit hands over to its story a moment after the
// plans close) waits for the window, whose play button would otherwise start a level beneath the story and take the
// story's window with it. Closed, the window leaves the home to the story; its play button instead begins a level, and
// the story is kept for the home screen's next opening.
TEST_F(HomeScreen, AStoryForcedBesideTheEnergyWindowWaitsForItAndForTheHomeOnceItsPlayButtonStartsALevel) {
    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home);
    const Handle<ZStoryLogic> stories = SceneObject::Create("ZStoryLogic")->AddComponent<ZStoryLogic>();
    bus->Listen<GameEvents::Tile::TilePrepare>(
        {Unowned, [](GameEvents::Tile::TilePrepare*) { ApplicationContext::Instance().SetState(GameState::Match3); }});
    for (const bool play : {true, false}) {
        const Handle<EnergyView> window = OpenEnergy();
        ASSERT_TRUE(window && window->Panel());
        bus->Send(GameEvents::ForceTriggerStory::Create(BluePrintView::firstVisitStory));
        RunSeconds(0.5);
        EXPECT_FALSE(stories->HasStoryRunning()) << play;
        EXPECT_TRUE(stories->HasStoryOrGuideDue()) << play;
        Main::UI_EnergyPanel& panel = *window->Panel();
        (play ? panel.m_buttonGoChallenge : panel.m_closeButton)->Click(Vec2(0));
        RunSeconds(1);
        EXPECT_FALSE(stories->HasStoryOrGuideDue()) << play;
        EXPECT_EQ(stories->HasStoryRunning(), !play);
        EXPECT_EQ(Player().currentRunningStory(), BluePrintView::firstVisitStory) << play;
        ApplicationContext::Instance().SetState(GameState::Room);
    }
}

TEST_F(HomeScreen, RefillingSpendsGemsOnlyWhenEnergyIsShort) {
    std::vector<int> asked;
    bus->Listen<GameEvents::UserCheckAndCostItem>({Unowned, [&asked](GameEvents::UserCheckAndCostItem* event) {
                                                       asked.push_back(event->count);
                                                       event->callback(true);
                                                   }});
    Energy(PlayerDataWorld::maxEnergy);
    Handle<EnergyView> view = OpenEnergy();
    ASSERT_TRUE(view);
    view->refillButtonClicked.Dispatch();
    EXPECT_TRUE(asked.empty());

    Energy(1);
    view->refillButtonClicked.Dispatch();
    EXPECT_THAT(asked, ElementsAre(refillPrice));
    EXPECT_EQ(Player().ZEnergyData->curValue(), PlayerDataWorld::maxEnergy);
}

TEST_F(HomeScreen, TheEnergyWindowOffersOneAdvertPointWhenAnAdvertCanPlay) {
    // No advert manager: nothing can play, so the advert point is not offered.
    Energy(4);
    Handle<EnergyView> view = OpenEnergy();
    ASSERT_TRUE(view && view->Panel());
    EXPECT_FALSE(view->Panel()->m_energyBox->IsVisible());
    view->Close();
    RunSeconds(0.5);

    SceneObject::Create("ads")->AddComponent<ZAdsManager>();
    const auto viewer = std::make_shared<ScriptedAdvertViewer>();
    ProvideService<Adverts>(std::make_unique<PlaceholderAdverts>()).SetPresenter(viewer);
    const struct {
        int energy;
        bool watched;
        int after;
        bool stillOffered;
    } cases[] = {{4, false, 4, true},
                 {4, true, PlayerDataWorld::maxEnergy, false},
                 {PlayerDataWorld::maxEnergy, true, PlayerDataWorld::maxEnergy, false}};
    for (const auto& c : cases) {
        Energy(c.energy);
        view = OpenEnergy();
        ASSERT_TRUE(view && view->Panel()) << c.energy;
        Widget& advert = *view->Panel()->m_energyBox;
        // The page of full energy leaves the point out; a tap that still reaches it adds nothing.
        EXPECT_EQ(advert.IsVisible(), c.energy < PlayerDataWorld::maxEnergy) << c.energy;
        viewer->choices = {c.watched};
        advert.Click(Vec2(0));
        RunFrames(3);
        EXPECT_EQ(Player().ZEnergyData->curValue(), c.after) << c.energy << c.watched;
        EXPECT_EQ(advert.IsVisible(), c.stillOffered) << c.energy << c.watched;
        view->Close();
        RunSeconds(0.5);
    }
}

TEST_F(HomeScreen, TheRoomSwitchOpensOnTheCurrentRoomOrTheOneAfterAndShowsEachRoomsState) {
    Count<GameEvents::GameToHome>();
    const Handle<RoomSwitchView> view = OpenRooms(-1);
    ASSERT_TRUE(view && view->Panel());
    const auto mediator = view->GetMediator().As<RoomSwitchMediator>();
    RoomSwitch::UI_RoomItem& details = *view->Panel()->m_roomDetails;
    const std::vector<RoomRow> rooms = view->RoomEntries();
    ASSERT_GE(rooms.size(), 3u);
    // The current room, ready to enter, says so.
    EXPECT_EQ(mediator->LastIndex(), 0);
    EXPECT_EQ(details.m_ctrl_state->SelectedIndex(), 2);
    EXPECT_EQ(details.m_buttonEnter->m_ctrl_is_current->SelectedIndex(), 1);
    EXPECT_EQ(details.m_buttonEnter->Title(), LocalizationUtil::Translate("TID_ROOMSWITCH_BTN3"));
    EXPECT_EQ(view->Panel()->m_state->SelectedIndex(), 0);

    // The next room is locked; the last entry always looks locked and shows no progress. The details slide in from
    // the side of the room chosen and come to rest where the window placed them.
    const Vec2 designed = details.Position();
    const Vec2 picture = details.m_roleLoader->Position();
    mediator->roomListItemClicked(1);
    EXPECT_EQ(details.m_ctrl_state->SelectedIndex(), 0);
    EXPECT_EQ(view->Panel()->m_state->SelectedIndex(), 2);
    RunSeconds(0.5);
    EXPECT_EQ(details.Position(), designed);
    EXPECT_EQ(details.m_roleLoader->Position(), picture);
    mediator->roomListItemClicked(0);
    RunSeconds(0.5);
    EXPECT_EQ(details.Position(), designed);
    EXPECT_EQ(details.m_roleLoader->Position(), picture);
    // The rooms to come, chosen after a locked room, show as locked in their picture's own colours.
    mediator->roomListItemClicked(1);
    EXPECT_EQ(details.m_roleLoader->tint, Color::FromBytes(0xCC, 0xCC, 0xCC));
    mediator->roomListItemClicked(static_cast<int32_t>(rooms.size()) - 1);
    EXPECT_EQ(details.m_ctrl_state->SelectedIndex(), 0);
    EXPECT_EQ(details.m_roleLoader->tint, Color::White());
    EXPECT_EQ(details.m_roleLoader->Url(), rooms.back()->Icon);
    EXPECT_FALSE(rooms.back()->Icon.empty());
    EXPECT_EQ(mediator->LastIndex(), static_cast<int32_t>(rooms.size()) - 1);

    // Entering the room the player is in only closes the window.
    mediator->roomEnterClicked(rooms[0]);
    RunSeconds(0.5);
    EXPECT_EQ(SentCount<GameEvents::GameToHome>(), 0);

    // Opened for a room, the window selects the one after it.
    const Handle<RoomSwitchView> after = OpenRooms(rooms[0]->Id);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->GetMediator().As<RoomSwitchMediator>()->LastIndex(), 1);
    EXPECT_EQ(after->ScrolledIndex(), 0);
}

// The guide finds what its steps point at: the frames over the coin counter and the play button on the home screen,
// and the room switch's entrance, whose press it hears.
TEST_F(HomeScreen, TheGuideLightsTheCoinsThePlayButtonAndTheRoomEntrance) {
    const auto lit = [](const std::string& step) -> const Widget* {
        for (const Handle<ZIntroHighlight>& marker : FindComponents<ZIntroHighlight>())
            if (std::ranges::count(marker->bindIntroSteps, step))
                return marker->widget.Get();
        return nullptr;
    };
    const auto covers = [](const Rect& frame, const Rect& inner) {
        return inner.x >= frame.x && inner.y >= frame.y && inner.x + inner.width <= frame.x + frame.width &&
               inner.y + inner.height <= frame.y + frame.height;
    };
    std::vector<std::vector<std::string>> pressed;
    bus->Listen<GameEvents::IntroClickTarget>(
        {Unowned, [&](GameEvents::IntroClickTarget* e) { pressed.push_back(e->intros); }});

    const Handle<ZViewDialogMain> home = PushHome();
    ASSERT_TRUE(home && home->node());
    Main::UI_MainDialog& root = *home->node();
    ASSERT_TRUE(root.m_GuidanceCoins && root.m_GuidanceM3);
    EXPECT_EQ(lit("intro_first_play_level_1"), root.m_GuidanceCoins.Get());
    EXPECT_TRUE(covers(root.m_GuidanceCoins->StageBounds(), root.m_Coins->StageBounds()));
    for (const std::string& step : home->introButton)
        EXPECT_EQ(lit(step), root.m_GuidanceM3.Get()) << step;
    EXPECT_TRUE(covers(root.m_GuidanceM3->StageBounds(), root.m_M3->StageBounds()));
    root.m_GuidanceM3->Click(Vec2(0));
    EXPECT_THAT(pressed, ElementsAre(home->introButton));

    const Handle<RoomSwitchView> rooms = OpenRooms(-1);
    ASSERT_TRUE(rooms && rooms->Panel());
    Widget& enter = *rooms->Panel()->m_roomDetails->m_buttonEnter;
    EXPECT_EQ(lit("intro_room1_over_2"), &enter);
    pressed.clear();
    enter.Click(Vec2(0));
    EXPECT_THAT(pressed, testing::Contains(rooms->introList));
}

// Finishing the last real room opens the rooms to come in the player's record; the list still shows them locked.
TEST_F(HomeScreen, TheRoomsToComeStayLockedInTheListOnceTheLastRoomHasOpenedThem) {
    const Ref<ZOwnedHousesData> houses = Player().ownedHouses;
    const std::vector<RoomRow> rows = houses->sortedRoomEntries();
    while (houses->newestRoom() && houses->newestRoom()->id() != rows.back()->Id) {
        houses->setCurrentRoom(houses->newestRoom()->entry());
        ASSERT_TRUE(houses->currentHouse()->addRoom(true));
    }
    ASSERT_TRUE(houses->isRoomUnlocked(rows.back()));
    houses->setCurrentRoom(rows[rows.size() - 2]);
    const Handle<RoomSwitchView> view = OpenRooms(-1);
    ASSERT_TRUE(view && view->Panel());
    List& list = *view->Panel()->m_roomList;
    ASSERT_EQ(list.NumItems(), static_cast<int>(rows.size()));
    for (int i = 0; i < list.NumItems(); ++i) {
        ASSERT_TRUE(list.ShownItem(i));
        const auto item = list.ShownItem(i)->As<RoomSwitch::UI_RoomListItem>();
        EXPECT_EQ(item->m_ctrl_is_lock->SelectedIndex(), i + 1 == list.NumItems() ? 1 : 0) << i;
    }
}

// Nothing in play opens the plain downloading window; it still shows its texts and closes from its button.
TEST_F(HomeScreen, TheDownloadingWindowShowsItsTextsAndClosesFromItsButton) {
    auto& popups = *context->Injection().Get<PopupManagerModel>();
    context->Injection().Get<ShowPopupSignal>()->Dispatch(
        MakeRef<ShowPopupData>(PopupType::Room_Downloading, std::any(), PopupPriorityType::Critical, PopupAction::Tail,
                               false, GameState::All));
    RunSeconds(0.5);
    const Handle<RoomDownloadingView> view = popups.GetCurrentPopup().As<RoomDownloadingView>();
    ASSERT_TRUE(view && view->roomDownloading);
    EXPECT_EQ(view->roomDownloading->m_title->Text(), LocalizationUtil::Translate("TID_DOWNLOADINGPANEL_TITLE"));
    EXPECT_EQ(view->roomDownloading->m_content->Text(), LocalizationUtil::Translate("TID_DOWNLOADINGPANEL_TEXT"));
    EXPECT_NE(view->roomDownloading->m_title->Text(), "TID_DOWNLOADINGPANEL_TITLE");
    view->closeButtonClick.Dispatch();
    RunSeconds(0.5);
    EXPECT_FALSE(popups.GetCurrentPopup().As<RoomDownloadingView>());
}

// The collector's reports as the log shows them, in order: each line carries the body after " param:".
std::vector<Json> Reports(const LogCapture& log) {
    std::vector<Json> reports;
    for (const std::string& line : log.lines)
        if (const size_t at = line.find(" param:"); line.starts_with("SorvellBI") && at != std::string::npos)
            reports.push_back(Json::parse(line.substr(at + 7)));
    return reports;
}

TEST_F(HomeScreen, ARoomDownloadIsReportedToTheCollectorWhenItStartsAndWhenItEndsAfterTheWindowHasGone) {
    context->Injection().Bind<IConnectivityService>().ToValue(
        Ref<IConnectivityService>(std::make_shared<StubConnectivityService>()));
    const Handle<RoomSwitchView> view = OpenRooms(-1);
    ASSERT_TRUE(view && view->Panel());
    const std::vector<RoomRow> rooms = view->RoomEntries();
    const std::string room = std::to_string(rooms[1]->Id);
    LogCapture log;
    view->GetMediator().As<RoomSwitchMediator>()->roomDownloadClicked(rooms[1]->Id);
    view->Close();
    RunSeconds(1);
    EXPECT_FALSE(view);
    const std::vector<Json> reports = Reports(log);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["event"], "room_download");
    EXPECT_EQ(reports[0]["data"]["roomId"], room);
    EXPECT_EQ(reports[1]["event"], "room_download_success");
    EXPECT_EQ(reports[1]["data"]["roomId"], room);
    EXPECT_EQ(reports[1]["data"]["lifeTime"], 0);

    LogCapture failures;
    RoomSwitchMediator::ReportDownloadResult(rooms[1]->Id, MakeRef<ContentDownload>(), nullptr);
    ASSERT_EQ(Reports(failures).size(), 1u);
    EXPECT_EQ(Reports(failures)[0]["event"], "room_download_failed");
}

TEST_F(HomeScreen, AFailedRoomDownloadTouchesOnlyTheRoomItBelongsToAndNothingOnceTheWindowIsGone) {
    std::vector<std::string> tips;
    bus->Listen<GameEvents::PromptShowTip>(
        {Unowned, [&tips](GameEvents::PromptShowTip* event) { tips.push_back(event->text); }});
    const Handle<RoomSwitchView> view = OpenRooms(-1);
    ASSERT_TRUE(view && view->Panel());
    const auto mediator = view->GetMediator().As<RoomSwitchMediator>();
    RoomSwitch::UI_RoomItem& details = *view->Panel()->m_roomDetails;
    const std::vector<RoomRow> rooms = view->RoomEntries();
    // A download that never succeeded, of a room other than the selected one.
    const auto failed = MakeRef<ContentDownload>();
    mediator->OnDownloadCompleted(rooms[1]->Id, failed, MakeRef<DownloadItem>(failed));
    EXPECT_EQ(details.m_ctrl_state->SelectedIndex(), 2);
    EXPECT_THAT(tips, ElementsAre(LocalizationUtil::Translate("TID_DOWNLOADINGPANEL_TEXT3")));

    // The selected room's failure asks for the download again.
    mediator->OnDownloadCompleted(rooms[0]->Id, failed, MakeRef<DownloadItem>(failed));
    EXPECT_EQ(details.m_ctrl_state->SelectedIndex(), 1);
    EXPECT_EQ(details.m_buttonDownloading->m_ctrl_download_state->SelectedIndex(), 0);
    EXPECT_FALSE(mediator->ShowingDownloadItem());

    // Once the window has gone, a late result is still reported and writes to no window.
    view->Close();
    RunSeconds(0.5);
    EXPECT_FALSE(view);
    RoomSwitchMediator::ReportDownloadResult(rooms[1]->Id, failed, nullptr);
}

} // namespace
