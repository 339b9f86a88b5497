/*
 * Checks which share offers the game makes, the picture and text they carry, and how a room photo
 * is taken. Game events or direct calls enter the share logic, which looks up rows in config
 * tables built here, loads pictures through a replaced loader, and hands the result to a scripted
 * device that records it. The win tests add streaks, failed tries, gems and spare moves on top of
 * the same setup. The order of the config rows and the time of the last win share are state that
 * carries over between calls.
 */
#include "analytics/ZShareLogic.h"

#include "analytics/ZTakePhotoLogic.h"
#include "core/ZEventManager.h"
#include "events/Home.h"
#include "events/Sharing.h"
#include "home/room/ZFurnitureGroupView.h"
#include "home/room/ZRoomView.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "support/Drawing.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

namespace {

// One flat colour per picture lets a single pixel tell which layer ended up on top at that spot.
Ref<Texture> Filled(int width, int height, Color color) {
    return MakeRef<Texture>(Image(width, height, color));
}

// Puts the given rows in place as the whole table for their type, so a later call with the same
// type drops the earlier rows instead of adding to them.
template <class T>
void Rows(std::vector<Ref<typename T::Row>> rows) {
    auto table = MakeRef<T>();
    table->rows = std::move(rows);
    Config::Table<T>(table).Init(false);
}

// Builds a row that is unlocked from level 1 and places its layers at fixed spots: the logo at
// half size around (1060, 80) and the foreground at full size around (600, 380). The pixel checks
// in the tests depend on these numbers.
Ref<Config::ShareConfig::Row> ShareRow(std::string id, int param, std::string image, std::string frRes) {
    auto row = MakeRef<Config::ShareConfig::Row>();
    row->Id = std::move(id);
    row->Param = param;
    row->UnlockLevel = 1;
    row->Title = "TID_SHARE_TITLE";
    row->Desc = "TID_SHARE_DESC_" + row->Id;
    row->Image = std::move(image);
    row->LogoSizeRatio = 0.5f;
    row->LogoX = 1060;
    row->LogoY = 80;
    row->FrRes = std::move(frRes);
    row->FrResSizeRatio = 1;
    row->FrResX = 600;
    row->FrResY = 380;
    return row;
}

class Sharing : public testing::Test {
protected:
    void SetUp() override {
        // The second argument ties an offer to its subject: 5 is the id of the furniture group and
        // 9 that of the single piece, both added below. One background is named with an extension
        // and one without, and both have to lead to the same picture.
        Rows<Config::ShareConfig>({ShareRow("get_group_furniture_1", 5, "garden", "sofa_group"),
                                   ShareRow("get_furniture_1", 9, "garden.png", "sofa"),
                                   ShareRow("room_photo_share", 0, "garden", "photo")});
        auto furniture = MakeRef<Config::FurnitureConfig::Row>();
        furniture->Id = 9;
        furniture->Title = "TID_SOFA";
        Rows<Config::FurnitureConfig>({furniture});
        auto group = MakeRef<Config::FurnitureGroupConfig::Row>();
        group->Id = 5;
        group->Title = "TID_SOFA_GROUP";
        Rows<Config::FurnitureGroupConfig>({group});
        // Records the path before looking at it, so failed lookups are logged too. Names it does
        // not know, such as "photo" or "win", give null, which the composer has to cope with.
        logic->loadPicture = [this](const std::string& path) -> Ref<Texture> {
            asked.push_back(path);
            if (path == "Share/bg/garden")
                return Filled(1200, 630, Color(0.56f, 0.78f, 0.55f, 1));
            if (path == "Share/fg/logo_en")
                return Filled(200, 120, Color(0.95f, 0.9f, 0.75f, 1));
            if (path == "Share/fg/sofa")
                return Filled(360, 200, Color(0.7f, 0.35f, 0.25f, 1));
            if (path == "Share/fg/sofa_group")
                return Filled(500, 240, Color(0.2f, 0.45f, 0.55f, 1));
            return nullptr;
        };
    }

    // Declared first, so the player data is there before the device, the event manager and the
    // share logic are set up.
    PlayerDataWorld world;
    ScriptedPlatformUtils& device = ScriptedPlatformUtils::Install();
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZShareLogic> logic = SceneObject::Create("share")->AddComponent<ZShareLogic>();
    std::vector<std::string> asked;
};

TEST_F(Sharing, PictureIsComposedFromBackgroundLogoAndForeground) {
    const Image picture = logic->GenFinalResult(nullptr, "get_furniture_1");
    ASSERT_EQ(picture.Width(), 1200);
    ASSERT_EQ(picture.Height(), 630);
    // The foreground is 360 by 200 around (600, 380), so it covers x 420 to 780 and y 280 to 480.
    // This pixel lies outside that and outside the logo, and must show the background.
    EXPECT_TRUE(Near(picture.Pixel(20, 600), Color(0.56f, 0.78f, 0.55f, 1)));
    EXPECT_TRUE(Near(picture.Pixel(600, 380), Color(0.7f, 0.35f, 0.25f, 1)));
    // The logo at half size around (1060, 80).
    EXPECT_TRUE(Near(picture.Pixel(1060, 80), Color(0.95f, 0.9f, 0.75f, 1)));
    // Half of the logo's 120 pixels is 60, so it covers y 50 to 110 and the background is back at
    // 130. At full size it would reach 140 and hide this pixel.
    EXPECT_TRUE(Near(picture.Pixel(1060, 130), Color(0.56f, 0.78f, 0.55f, 1)));
    // The extension of the background is cut off; furniture pictures have no language suffix.
    EXPECT_THAT(asked, testing::ElementsAre("Share/bg/garden", "Share/fg/sofa", "Share/fg/logo_en"));
    // Setting this variable writes the picture to a folder for a look by eye. The checks do not
    // depend on it.
    if (const char* folder = std::getenv("DOVECROFT_SHARE_PICTURES"))
        picture.Save(std::filesystem::path(folder) / "share_furniture.png");

    // Without a background the red clear colour shows.
    Rows<Config::ShareConfig>({ShareRow("settings", 0, "missing", "none")});
    EXPECT_TRUE(Near(logic->GenFinalResult(nullptr, "settings").Pixel(5, 5), Color(1, 0, 0, 1)));
}

TEST_F(Sharing, EachOfferKeepsItsOwnTextAndPicture) {
    // The message field is overwritten before the first action runs, so the action must hold a
    // copy of its text and picture. If it read the field when run, the group would go out with the
    // furniture text.
    logic->_message = "group text";
    auto first = logic->MakeShareAction("get_group_furniture_1", "Title", logic->_message,
                                        logic->GenFinalResult(nullptr, "get_group_furniture_1"));
    logic->_message = "furniture text";
    auto second = logic->MakeShareAction("get_furniture_1", "Title", logic->_message,
                                         logic->GenFinalResult(nullptr, "get_furniture_1"));
    first();
    ASSERT_EQ(device.shares.size(), 1u);
    // A recorded share holds title, text, link and picture path, in that order.
    EXPECT_EQ(device.shares[0][1], "group text");
    const Image saved = Image::Load(device.shares[0][3]);
    EXPECT_EQ(saved.Width(), 1200);
    // The group's foreground is blue-green, the single item's brown.
    EXPECT_GT(saved.Pixel(600, 380).b, saved.Pixel(600, 380).r);
    second();
    EXPECT_EQ(device.shares[1][1], "furniture text");
}

// The link is a patch point: empty by itself, and what a script makes it once one fills it.
TEST_F(Sharing, TheShareCarriesTheLinkThatAScriptGives) {
    // A room photo share needs this picture. Without it the event does nothing, as the next test
    // shows.
    logic->_shareTex = Filled(1200, 630, Color(0.3f, 0.3f, 0.6f, 1));
    events->Send(GameEvents::SharePhoto::Create(""));
    script::Environment env;
    // The hook goes in between two otherwise equal events, so the link is the one thing that can
    // differ. It receives the logic and the offer id and returns the text to use as link.
    env.DoString("game.hook('ZShareLogic', 'GetUrl', function(self, id) return 'https://example.test/' .. id end)",
                 "=test");
    events->Send(GameEvents::SharePhoto::Create(""));
    ASSERT_EQ(device.shares.size(), 2u);
    EXPECT_EQ(device.shares[0][2], "");
    EXPECT_EQ(device.shares[1][2], "https://example.test/room_photo_share");
}

TEST_F(Sharing, RoomPhotoSharesAtOnceAndOtherOffersNeedTheirDialog) {
    events->Send(GameEvents::SharePhoto::Create(""));
    EXPECT_TRUE(device.shares.empty());
    logic->_shareTex = Filled(1200, 630, Color(0.3f, 0.3f, 0.6f, 1));
    events->Send(GameEvents::SharePhoto::Create(""));
    ASSERT_EQ(device.shares.size(), 1u);
    EXPECT_EQ(device.shares[0][0], "TID_SHARE_TITLE");
    EXPECT_EQ(device.shares[0][1], "TID_SHARE_DESC_room_photo_share");
    EXPECT_TRUE(device.shares[0][3].ends_with("share.jpg"));
    // Without the share dialog the furniture offer goes no further.
    events->Send(GameEvents::ObtainFurniture::Create(9, false));
    // Gives an offer that might be delayed time to appear before the count is checked again.
    RunSeconds(2);
    EXPECT_EQ(device.shares.size(), 1u);
}

TEST_F(Sharing, RoomPhotoIsSavedAndAShareSizedCopyKept) {
    const SmallScreen screen;
    AddSquare("sofa", Vec3(-1, 0, 0), Color(0.7f, 0.35f, 0.25f, 1), 3);
    AddSquare("rug", Vec3(2, -1, 0), Color(0.2f, 0.45f, 0.55f, 1), 2);
    std::vector<std::string> saved;
    // Asks for four times the screen size, so the photo has to be rendered at the requested size
    // and not copied from the screen. The callback receives the path of the written file.
    events->Send(GameEvents::ShareCaptureImage::Create("p_260114120000_0.jpg",
                                                       {Unowned, [&](std::string path) { saved.push_back(path); }},
                                                       false, SmallScreen::width * 4, SmallScreen::height * 4));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(saved[0].ends_with("p_260114120000_0.jpg"));
    const Image photo = Image::Load(saved[0]);
    EXPECT_EQ(photo.Width(), SmallScreen::width * 4);
    if (const char* folder = std::getenv("DOVECROFT_SHARE_PICTURES"))
        photo.Save(std::filesystem::path(folder) / "room_photo.png");
    ASSERT_TRUE(logic->_shareTex);
    // The copy kept for sharing has the size of the share pictures, whatever size the photo was
    // asked for in.
    EXPECT_EQ(logic->_shareTex->Width(), 1200);
    EXPECT_EQ(logic->_shareTex->Height(), 630);
}

TEST_F(Sharing, TheRoomIsCapturedAloneWithoutItsBuildIconsOrWhatOtherCamerasShow) {
    const SmallScreen screen;
    // The room hangs under its root on a layer of its own, shown by a camera of its own.
    constexpr int roomLayer = 8;
    const Handle<SceneObject> root = SceneObject::Create("Room");
    root->layer = roomLayer;
    SpriteRenderer& sofa = AddSquare("sofa", Vec3(-1, 0, 0), Color(0.7f, 0.35f, 0.25f, 1), 3);
    sofa.GetObject()->SetParent(root.Get());
    sofa.GetObject()->layer = roomLayer;
    // The sofa's spot shows its build icon over it, as the home does.
    const Handle<SceneObject> spot = SceneObject::Create("sofa_spot", root.Get());
    spot->layer = roomLayer;
    SpriteRenderer& icon = AddSquare("icon_button", Vec3(-1, 0, -1), Color(1, 0.8f, 0.1f, 1), 1);
    icon.GetObject()->SetParent(spot.Get());
    icon.GetObject()->layer = roomLayer;
    spot->AddComponent<ZFurnitureGroupView>();
    root->AddComponent<ZRoomView>();
    // Done after the views are added, so that the icon is certainly showing when the photo is
    // taken, whatever they did to it when they started.
    icon.GetObject()->SetActive(true);
    const Handle<Camera> roomCamera = SceneObject::Create("HomeCamera")->AddComponent<Camera>();
    roomCamera->GetObject()->localPosition = {0, 0, -10};
    // The same view size as the screen's camera, so that the room's squares fall on the pixels
    // checked below.
    roomCamera->orthographicSize = screen.camera->orthographicSize;
    roomCamera->cullingMask = 1u << roomLayer;
    roomCamera->clearColor = Color(0.94f, 0.89f, 0.78f, 1);
    // The two cameras split the layers between them: this one shows everything except the room. A
    // photo taken through it would lack the sofa.
    screen.camera->cullingMask = ~(1u << roomLayer);
    // Something on the interface's layer, over the room.
    AddSquare("button", Vec3(-1, 0, -1), Color(0, 0.6f, 0.5f, 1), 1);
    // Answers the logic's question for the room by passing the root to the query's callback.
    events->Listen<GameEvents::QueryRoomRootNode>(
        {Unowned, [root](GameEvents::QueryRoomRootNode* query) { query->callback(root); }});
    std::vector<std::string> saved;
    events->Send(GameEvents::ShareCaptureImage::Create("p_260114120000_0.jpg",
                                                       {Unowned, [&](std::string path) { saved.push_back(path); }},
                                                       false, SmallScreen::width, SmallScreen::height));
    ASSERT_EQ(saved.size(), 1u);
    // The photo is a JPEG, whose colours are not exact, so the checks allow a difference of 24
    // steps out of 255.
    const Image photo = Image::Load(saved[0]);
    // The sofa fills the middle left, without the icon over it; the interface's button is not in the photo; the rest is
    // the room's ground.
    EXPECT_TRUE(Near(photo.Pixel(30, 30), Color(0.7f, 0.35f, 0.25f, 1), 24 / 255.f));
    EXPECT_TRUE(Near(photo.Pixel(75, 5), Color(0.94f, 0.89f, 0.78f, 1), 24 / 255.f));
    // The room is back where it was, with its layer and its icon, and the rig is idle.
    EXPECT_EQ(sofa.GetObject()->layer, roomLayer);
    EXPECT_EQ(icon.GetObject()->layer, roomLayer);
    // The icon has to be hidden for the photo and shown again afterwards; a capture that forgot
    // the second step would leave the player without it.
    EXPECT_TRUE(icon.GetObject()->IsActiveSelf());
    EXPECT_EQ(root->localScale, Vec3(1));
    EXPECT_FALSE(logic->_captureRoot->IsActiveSelf());
    EXPECT_EQ(logic->_camera->targetTexture, nullptr);
}

// Adds four win offers to the sharing setup, with their marks in the second argument: 5 wins in a
// row, 3 failed tries, 30 gems, and a count of spare moves that starts at -1 and is raised by the
// test that needs it.
class WinShares : public Sharing {
protected:
    void SetUp() override {
        Sharing::SetUp();
        // Listed out of Order, which the checks sort by.
        auto gems = ShareRow("m3_win_cost_gems", 30, "garden", "win");
        gems->Order = 4;
        auto steps = ShareRow("m3_win_few_steps", -1, "garden", "win");
        steps->Order = 3;
        auto streak = ShareRow("m3_win_constant", 5, "garden", "win");
        streak->Order = 1;
        auto tries = ShareRow("m3_win_challenge_times", 3, "garden", "win");
        tries->Order = 2;
        // The furniture row has no Order set here, and it comes out ahead of the win rows once the
        // table is sorted.
        Rows<Config::ShareConfig>({gems, steps, streak, tries, ShareRow("get_furniture_1", 9, "garden", "sofa")});
        Config::Table<Config::GameConfig>::FindBy_Id(1)->ShareWinConstantCd = 3600;
        // The texts consist of the offer's own id and a placeholder, so a finished message such as
        // "m3_win_constant 5" shows both which check won and which number it filled in.
        auto texts = MakeRef<Config::StringConfig>();
        for (const char* id : {"m3_win_cost_gems", "m3_win_few_steps", "m3_win_constant", "m3_win_challenge_times"}) {
            auto text = MakeRef<Config::StringConfig::Row>();
            text->Id = std::string("TID_SHARE_DESC_") + id;
            text->En = std::string(id) + " {0}";
            texts->rows.push_back(text);
        }
        Config::Table<Config::StringConfig>(texts).Init(false);
        // Comes after the string table is in place, so that the manager starts out with these
        // texts.
        ZLocalizationManager::Instance()->Init();
        events->Listen<GameEvents::ShareShowM3WinConstantButton>({Unowned, [this] { ++streakButtons; }});
    }

    // A level won with the gems spent in it and the moves it had left at the win; a page against the clock when
    // there are none to count. Moves bought afterwards do not count.
    static constexpr int againstTheClock = -1;
    Ref<ZEraseRuntimeData> Won(int gems, int movesLeft = 8) {
        auto page = MakeRef<ZEraseMapData>();
        // The mode decides what the limit means: seconds on a timed page, moves otherwise. A timed
        // page gets 30 here, and its remaining limit must not be taken for spare moves.
        page->mode = movesLeft == againstTheClock ? ZMapMode::TIME : ZMapMode::MOVE;
        page->limit = movesLeft == againstTheClock ? 30 : movesLeft;
        auto runtime =
            MakeRef<ZEraseRuntimeData>(1, std::vector{page}, std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
        runtime->CostGemInGame(gems);
        runtime->RecordWin();
        // Comes after RecordWin() on purpose: a win with one move left has ten more by now, and
        // the few-moves text must still say 1.
        runtime->AddMove(10);
        return runtime;
    }

    // Starts from zero each time, so the streak is exactly the number asked for, whatever an
    // earlier case left behind.
    void Streak(int wins) {
        const Ref<ZM3UserData> record = ZM3UserData::Current();
        record->ClearComboWin();
        for (int i = 0; i < wins; ++i)
            record->IncreaseWinCount();
    }

    int streakButtons = 0;
};

TEST_F(WinShares, TheFirstCheckInOrderThatHoldsIsOffered) {
    struct Case {
        const char* name;
        // A null offer means that the win must trigger nothing; the number is then not looked at.
        int streak, failed, gems, movesLeft;
        const char* offered;
        const char* number;
    };
    // The few-moves share holds at one move to spare or none.
    const std::vector<Case> cases = {
        {"an ordinary win", 1, 0, 0, 8, nullptr, ""},
        {"the streak at its mark", 5, 0, 0, 8, "m3_win_constant", "5"},
        {"many tries", 1, 3, 0, 8, "m3_win_challenge_times", "3"},
        {"gems spent", 1, 0, 30, 8, "m3_win_cost_gems", "30"},
        {"tries come before gems", 1, 4, 40, 8, "m3_win_challenge_times", "4"},
        {"won on the last move", 1, 0, 40, 0, "m3_win_few_steps", "0"},
        {"one move to spare", 1, 0, 0, 1, "m3_win_few_steps", "1"},
        {"two moves to spare", 1, 0, 0, 2, nullptr, ""},
        {"a page against the clock has no moves to spare", 1, 0, 0, againstTheClock, nullptr, ""},
        {"just short of every mark", 4, 2, 29, 2, nullptr, ""},
    };
    // Raises the mark from the -1 of the setup, so that 0 or 1 spare moves qualify and 2 do not.
    ZTableManager::Instance().GetShareByID("m3_win_few_steps")->Param = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the time of the last win share, so that the streak's cool-down from one case
        // cannot block the next.
        ZShareData(world.userData).lastWinShareTime(0);
        Streak(c.streak);
        // Without this, a message left over from an earlier case could pass for the one expected
        // now.
        logic->_message.clear();
        logic->_failCount = c.failed;
        EXPECT_EQ(logic->TryTriggerM3Share(Won(c.gems, c.movesLeft)), c.offered != nullptr);
        if (c.offered)
            EXPECT_EQ(logic->_message, fmt::format("{} {}", c.offered, c.number));
    }
    // The table keeps the order it was sorted into, which the furniture scans then walk.
    std::vector<std::string> order;
    for (const auto& row : Config::Table<Config::ShareConfig>::Rows())
        order.push_back(row->Id);
    EXPECT_THAT(order, testing::ElementsAre("get_furniture_1", "m3_win_constant", "m3_win_challenge_times",
                                            "m3_win_few_steps", "m3_win_cost_gems"));
}

TEST_F(WinShares, TheStreakWaitsOutItsCoolDownAndALongerOneOffersTheButton) {
    Streak(5);
    ASSERT_TRUE(logic->TryTriggerM3Share(Won(0)));
    // The moment is kept in the player data as local wall-clock seconds, and the cool-down of 3600
    // is measured from it.
    const int32_t shared = ZShareData(world.userData).lastWinShareTime();
    EXPECT_EQ(shared, ZShareLogic::LocalWallSeconds());
    RunSeconds(3599);
    EXPECT_FALSE(logic->TryTriggerM3Share(Won(0)));
    RunSeconds(1);
    // Equality passes.
    EXPECT_TRUE(logic->TryTriggerM3Share(Won(0)));
    EXPECT_EQ(streakButtons, 0);
    // Six wins are past the mark of 5, so no offer is made directly. The logic sends the event for
    // the button instead, and the call returns false.
    Streak(6);
    EXPECT_FALSE(logic->TryTriggerM3Share(Won(0)));
    EXPECT_EQ(streakButtons, 1);
    // The button shares the streak as it stands, with no check.
    logic->_message.clear();
    events->Send<GameEvents::ShareM3WinConstant>();
    EXPECT_EQ(logic->_message, "m3_win_constant 6");
    // A locked row offers nothing.
    world.userData->GetData()->userBase->level = 0;
    Streak(5);
    // Twice the cool-down passes, so time no longer stands in the way. What refuses the offer is
    // the level: 0 is below the unlock level of 1 that the rows carry.
    RunSeconds(7200);
    EXPECT_FALSE(logic->TryTriggerM3Share(Won(0)));
}

TEST_F(Sharing, PhotoModeHintShowsOnceUntilCleared) {
    const Handle<ZTakePhotoLogic> photo = SceneObject::Create("photo")->AddComponent<ZTakePhotoLogic>();
    events->Send<GameEvents::ZGTP_ShowFtueWhenFirstEnterPhotoMode>();
    // The flag is kept in the settings, so it outlasts the component. Clearing it removes the key
    // altogether instead of storing a zero.
    EXPECT_EQ(Service<Settings>().GetInt("zltp.ftue.shown"), 1);
    events->Send<GameEvents::ZGTP_ClearFtueShowFlag>();
    EXPECT_FALSE(Service<Settings>().HasKey("zltp.ftue.shown"));
    // Without the dialog, photo mode is simply not entered; closing always ends it.
    events->Send<GameEvents::ZGTP_ShowMainRoomPhotoDialog>();
    EXPECT_FALSE(photo->m_photoDialog);
    int exits = 0;
    events->Listen<GameEvents::ZGTP_ExitPhotoMode>({Unowned, [&] { ++exits; }});
    // The exit event is sent even though no dialog was ever opened, so listeners have to accept an
    // exit without a matching entry.
    events->Send<GameEvents::ZGTP_CloseRoomPhotoDialog>();
    EXPECT_EQ(exits, 1);
}

} // namespace
