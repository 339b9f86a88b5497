// The shipped rooms as the home screen shows them: the views follow the model, taps reach the home only where they
// should, the room-complete sequence brings the furniture back and lets new rooms be announced, and the camera leans
// toward a chosen spot and back.

#include "home/room/ZRoomView.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/CameraFocus.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Home.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"

#include <gmock/gmock.h>

namespace {

using namespace GameEvents;

// Loads the shipped bytes of table T by the name in its schema and makes them the table in
// service. A failed load ends this helper alone: SetUp goes on to the next table, but the recorded
// fatal failure keeps the test body from running.
template <class T>
void PutShippedInService() {
    const std::string name(T::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    ASSERT_TRUE(file->Succeeded()) << name << ": " << file->Error();
    Config::Table<T>(BackendSerializer::DeserializeRoot<T>(file->template Get<BytesAsset>()->bytes)).Init(false);
}

// Works on the installed content rather than made-up rows, so ids such as 101 and 10102 are the
// real ones. The members are built before SetUp runs, which is why SetUp can already use the bus
// and the user data.
class ShippedRoom : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        PutShippedInService<Config::HouseConfig>();
        PutShippedInService<Config::RoomConfig>();
        PutShippedInService<Config::FurnitureGroupConfig>();
        PutShippedInService<Config::FurnitureConfig>();
        // The plain record goes in first, because the wrapper made on the next line is given
        // nothing but the user data to find it through.
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
        bus->Listen<HomeSelectFurnitureGroup>(
            {Unowned, [this](HomeSelectFurnitureGroup* e) { selected.push_back(e->view); }});
    }

    // Asks the player data anew at each call, so a test and its view work on the same current
    // room. The tests count on that room having group 101.
    Ref<ZRoomData> Room() { return userData.ownedHouses->currentHouse()->currentRoom(); }

    // The one frame lets the view's first update pass before a test looks at it. It takes far less
    // than the half second in which taps are ignored, so a test that taps must wait longer.
    Handle<ZRoomView> Load() {
        Handle<ZRoomView> view = ZRoomView::LoadRoomView(Room());
        RunFrames(1);
        return view;
    }

    // The tests compare art by name through the table, so new art for a furniture id needs no
    // change here.
    static std::string ArtOf(int furnitureId) {
        return ZTableManager::Instance().GetFurnitureByID(furnitureId)->_ArtRes();
    }

    // The world must be declared before the reference below it: members are initialised in the
    // order of their declaration, and the reference is bound to an object the world holds.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    // The views of the selection events in order of arrival; an empty list proves that a tap was
    // swallowed.
    std::vector<Handle<ZFurnitureGroupView>> selected;
};

// Goes through the rooms of the sorted list rather than the player's own, so a group without a
// place in its room's scene shows up even in a room that a new player has not reached.
TEST_F(ShippedRoom, EveryRoomBuildsAViewForEachOfItsGroups) {
    for (const Ref<Config::RoomConfig::Row>& row : userData.ownedHouses->sortedRoomEntries()) {
        // A row without a background has no room to show, so it is passed over.
        if (row->BgRes.empty())
            continue;
        SCOPED_TRACE(row->Id);
        auto record = MakeRef<Data::RoomData>();
        // The room gets an empty record and no house: building the views must not depend on
        // either.
        const Ref<ZRoomData> room = ZRoomData::Create(nullptr, record, row->Id);
        const Handle<ZRoomView> view = ZRoomView::LoadRoomView(room);
        ASSERT_TRUE(view);
        EXPECT_GE(room->furnitureGroups().size(), 8u);
        for (const Ref<ZFurnitureGroupData>& group : room->furnitureGroups())
            EXPECT_TRUE(view->GetFurnitureGroupView(group->id())) << group->id();
        // Each room goes before the next one loads, so no two of them stand in the scene together.
        view->GetObject()->Destroy();
    }
}

// The number given to decorateWith picks the furniture within the group: 2 in group 101 is
// furniture 10102, and 3 is 10103.
TEST_F(ShippedRoom, EachSpotShowsItsCurrentChoiceAndItsMarkersFollowItsState) {
    const Ref<ZFurnitureGroupData> sofa = Room()->getFurnitureGroup(101);
    // Buying the group comes before choosing its style, an order the other tests keep too.
    sofa->decorate();
    sofa->decorateWith(2);
    const Handle<ZRoomView> view = Load();
    const Handle<ZFurnitureGroupView> sofaView = view->GetFurnitureGroupView(101);
    EXPECT_EQ(sofaView->CurrentFurnitureName(), ArtOf(10102));
    ASSERT_TRUE(sofaView->FurnitureImage());
    EXPECT_FALSE(sofaView->IconButton()->IsActiveSelf()) << "a chosen spot needs no build icon";

    // Two states are checked here: a locked group shows neither marker, and an unlocked one
    // without a choice reports itself empty. Groups in another state pass through without a check.
    for (const Ref<ZFurnitureGroupData>& group : Room()->furnitureGroups()) {
        SCOPED_TRACE(group->id());
        const Handle<ZFurnitureGroupView> spot = view->GetFurnitureGroupView(group->id());
        if (group->locked())
            EXPECT_FALSE(spot->IconButton()->IsActiveSelf() || spot->OutlineButton()->IsActiveSelf());
        if (group->unlocked() && !group->decoratedFurnitureEntry())
            EXPECT_TRUE(spot->isEmtpty());
    }

    // A new choice on the model shows once the view is told.
    sofa->decorateWith(3);
    view->UpdateFurnitureGroup(101);
    EXPECT_EQ(sofaView->CurrentFurnitureName(), ArtOf(10103));
}

// The markers are hidden and shown again whenever a story or a window covers the room: the build icon bobs from
// where the room places it however often that happens, and the outline of an empty spot never moves.
TEST_F(ShippedRoom, MarkersHiddenAndShownManyTimesStayAtTheirPlaces) {
    // Loaded without the frame that Load runs, so the heights noted below are the room's own and
    // not a moment of the bobbing.
    const Handle<ZRoomView> view = ZRoomView::LoadRoomView(Room());
    // Each marker is paired with its height at rest, against which the later checks measure.
    std::vector<std::pair<Handle<SceneObject>, float>> icons, outlines;
    for (const Handle<ZFurnitureGroupView>& spot : view->Groups()) {
        if (spot->IconButton())
            icons.emplace_back(spot->IconButton(), spot->IconButton()->localPosition.y);
        if (spot->OutlineButton())
            outlines.emplace_back(spot->OutlineButton(), spot->OutlineButton()->localPosition.y);
    }
    RunFrames(1);
    const auto shown = [](const auto& markers) {
        return std::ranges::count_if(markers, [](const auto& marker) { return marker.first->IsActiveSelf(); });
    };
    // With no marker showing, the loop below would pass without testing anything.
    ASSERT_GT(shown(icons), 0);
    ASSERT_GT(shown(outlines), 0);
    // Twelve rounds let a small error add up: an icon that took its height at the moment of hiding
    // as its new rest would climb round by round and leave the allowed range.
    for (int cycle = 0; cycle < 12; ++cycle) {
        SCOPED_TRACE(cycle);
        RunSeconds(0.45);
        for (const auto& [outline, rest] : outlines)
            EXPECT_EQ(outline->localPosition.y, rest);
        // The bob goes upward from rest only, by at most iconBobHeight.
        for (const auto& [icon, rest] : icons) {
            EXPECT_GE(icon->localPosition.y, rest);
            EXPECT_LE(icon->localPosition.y, rest + ZFurnitureGroupView::iconBobHeight);
        }
        view->HideAllUIs();
        // Checked before another frame runs, so hiding itself must put the icon back, wherever in
        // its bob it was caught.
        for (const auto& [icon, rest] : icons)
            EXPECT_EQ(icon->localPosition.y, rest);
        RunFrames(1);
        view->UpdateAllFurnititureIcons();
    }
}

// Icons fly to and from a spot by its place on the screen, wherever the room camera stands.
TEST_F(ShippedRoom, ASpotsIconIsFoundOnTheScreenThroughTheRoomCamera) {
    Service<Screen>().Open({"test", {1280, 720}, false, true});
    const Handle<SceneObject> eye = SceneObject::Create("HomeCamera");
    eye->localPosition = {0, 0, -10};
    Camera& camera = *eye->AddComponent<Camera>();
    // Half the view's height is 3.6 units for 360 pixels, so one unit is 100 pixels. The icon at
    // (1, -2) then lies 100 to the right of the centre (640, 360) and 200 below it, at (740, 160).
    // Moving the camera one unit to the right brings it back to 640.
    camera.orthographicSize = 3.6f;
    const Handle<ZRoomView> view = Load();
    const Handle<ZFurnitureGroupView> sofa = view->GetFurnitureGroupView(101);
    sofa->IconButton()->SetPosition({1, -2, 0});
    EXPECT_EQ(sofa->GetIconScreenPos(), Vec3(740, 160, 0));
    eye->localPosition = {1, 0, -10};
    EXPECT_EQ(sofa->GetIconScreenPos(), Vec3(640, 160, 0));
}

TEST_F(ShippedRoom, TapsReachTheHomeOnlyAfterTheFirstHalfSecondAndOnlyOnBoughtArt) {
    const Handle<ZRoomView> view = Load();
    // Ends as the last unlocked spot of the room. Spots without data are passed over, as they have
    // no state to ask for.
    Handle<ZFurnitureGroupView> open;
    for (const Handle<ZFurnitureGroupView>& spot : view->Groups())
        if (spot->GetData() && spot->GetData()->unlocked())
            open = spot;
    ASSERT_TRUE(open);
    // One frame has run since loading, so this tap falls in the time when the room does not listen
    // yet.
    open->OnClickButton();
    EXPECT_TRUE(selected.empty()) << "a tap in the first half second";
    RunSeconds(0.6);
    // The wait is over now, so what stops this tap is the state of the group and not the clock.
    open->OnClickImage();
    EXPECT_TRUE(selected.empty()) << "the art of a group that is not bought";
    open->OnClickButton();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], open);
    EXPECT_TRUE(open->IsSelected());
}

// Bought art takes a tap on its body; its clear corners let the tap through to whatever lies behind.
TEST_F(ShippedRoom, BoughtArtTakesTapsOnItsPixelsAndNotOnItsClearCorners) {
    Service<Screen>().Open({"test", {1280, 720}, false, true});
    const Ref<ZFurnitureGroupData> sofa = Room()->getFurnitureGroup(101);
    sofa->decorate();
    sofa->decorateWith(1);
    const Handle<ZRoomView> view = Load();
    RunSeconds(0.6);
    const Handle<SceneObject> art = view->GetFurnitureGroupView(101)->FurnitureImage();
    ASSERT_TRUE(art);
    const Handle<SceneObject> eye = SceneObject::Create("HomeCamera");
    // The camera looks straight at the art, so the points tested below fall on the screen.
    eye->localPosition = {art->Position().x, art->Position().y, -10};
    const Handle<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 400;
    const Handle<SpriteRenderer> sprite = art->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite && sprite->sprite);
    // The sofa fills its picture's middle and leaves its top corners clear, inside its tap box too.
    const Image& pixels = sprite->sprite->texture->Pixels();
    // Takes u from the left and v from the bottom, each as a share of the picture. The image
    // counts its rows from the top, hence 1 - v: a v of 0.93 reads the row 7 percent down. A u of
    // 1 or a v of 0 would read just past the edge.
    const auto alphaAt = [&](float u, float v) {
        return pixels
            .Pixel(static_cast<int>(u * static_cast<float>(pixels.Width())),
                   static_cast<int>((1 - v) * static_cast<float>(pixels.Height())))
            .a;
    };
    // These two hold the picture to what the test needs. If the sofa is redrawn and fills its
    // corner, the test stops here rather than at a puzzling hit test.
    ASSERT_LT(alphaAt(0.05f, 0.93f), 0.1f);
    ASSERT_GT(alphaAt(0.5f, 0.5f), 0.9f);
    const auto corners = sprite->WorldCorners();
    // Walks from the first corner along the bottom edge by u and up the side by v, so the same
    // pair names one point in the picture and on the screen.
    const auto screenAt = [&](float u, float v) {
        const Vec3 world = corners[0] + (corners[1] - corners[0]) * u + (corners[3] - corners[0]) * v;
        return camera->WorldToScreen(world);
    };
    const Handle<BoxCollider2D> box = art->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(box);

    // The corner point lies inside the tap box, so the box alone would accept it; only a look at
    // the pixels can turn it away.
    ASSERT_TRUE(box->WorldBox().Contains(Vec2(camera->ScreenToWorld(screenAt(0.05f, 0.93f)))));
    const Handle<BoxCollider2D> atCorner = WorldPointer::HitTest(screenAt(0.05f, 0.93f));
    // Compared with this box rather than with nothing, since some other box behind the sofa may
    // rightly take the tap.
    EXPECT_NE(atCorner.Get(), box.Get()) << "a tap on the clear corner";
    const Handle<BoxCollider2D> atBody = WorldPointer::HitTest(screenAt(0.5f, 0.5f));
    ASSERT_EQ(atBody.Get(), box.Get()) << "a tap on the sofa itself";
    // The hit test only finds the box, so the tap itself is given by hand to the tap area on the
    // same object.
    art->GetComponent<ZRoomTapArea>()->Tap();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0]->GetData()->id(), 101);
}

TEST_F(ShippedRoom, TheRoomCompleteSequenceBringsTheFurnitureBackAndResumesNewRoomNotices) {
    std::vector<bool> pauses;
    bus->Listen<UserPauseNewRoomNotify>({Unowned, [&](UserPauseNewRoomNotify* e) { pauses.push_back(e->isPause); }});
    // Plays the part of the screen fade: it reports the fade-in as finished at once and hands over
    // an action that ends the fade-out. The finish action is copied out first, so the inner action
    // does not reach back into the event.
    bus->Listen<ScreenFade>({Unowned, [](ScreenFade* fade) {
                                 Action finish = fade->onFadeOutFinish;
                                 fade->onFadeInFinish({Unowned, [finish] { finish(); }});
                             }});
    int finished = 0;
    bus->Listen<ZGH_RoomFinished>({Unowned, [&finished](ZGH_RoomFinished*) { ++finished; }});
    const Ref<ZFurnitureGroupData> sofa = Room()->getFurnitureGroup(101);
    sofa->decorate();
    sofa->decorateWith(1);
    const Handle<ZRoomView> view = Load();
    // Past the half second in which taps are ignored, so the swallowed tap below can only be due
    // to the sequence.
    RunSeconds(0.6);

    bus->Send(RoomDecoratedMark::Create(Room()));
    // The flag is up as soon as the event is sent, before a frame has run.
    EXPECT_TRUE(view->IsPlayingRoomFinish());
    view->GetFurnitureGroupView(101)->OnClickButton();
    EXPECT_TRUE(selected.empty()) << "the room takes no taps while it plays";
    // An upper bound for the whole sequence, not its exact length.
    RunSeconds(12);
    EXPECT_FALSE(view->IsPlayingRoomFinish());
    EXPECT_EQ(finished, 1);
    // One pause at the start and one release at the end. Without the release, new rooms would stay
    // unannounced.
    EXPECT_THAT(pauses, testing::ElementsAre(true, false));
    // The sofa must come back with the style it had: choice 1 of group 101 is furniture 10101.
    EXPECT_EQ(view->GetFurnitureGroupView(101)->CurrentFurnitureName(), ArtOf(10101));
}

TEST_F(ShippedRoom, ADecoratedMarkOfAnotherRoomPlaysNothing) {
    const Handle<ZRoomView> view = Load();
    const Ref<ZRoomData> other = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), 2);
    bus->Send(RoomDecoratedMark::Create(other));
    // No wait is needed here: the sequence for the view's own room raises this flag within Send.
    EXPECT_FALSE(view->IsPlayingRoomFinish());
}

TEST(RoomFinish, GroupsComeBackAtTheRoundedShareOfTheTween) {
    struct Case {
        float t;
        int groups;
        int shown;
    };
    // Halves go to the even neighbour: 0.5 of 5 is 2.5 and gives 2, 0.3 of 5 is 1.5 and gives 2,
    // 0.7 of 5 is 3.5 and gives 4. Plain rounding up would give 3 for the first of these.
    for (const Case& c : {Case{0, 8, 0}, Case{0.5f, 5, 2}, Case{0.7f, 5, 4}, Case{0.3f, 5, 2}, Case{1, 8, 8}}) {
        SCOPED_TRACE(testing::Message() << c.t << " of " << c.groups);
        EXPECT_EQ(ZRoomView::GroupsShownAt(c.t, c.groups), c.shown);
    }
}

// A camera at rest in the origin with size 800 and a bare group 1000 to its right, with no room or
// player data. The round numbers make the expected lean easy to work out.
class Focus : public testing::Test {
protected:
    Focus() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        camera->AddComponent<Camera>()->orthographicSize = 800;
        focus = camera->AddComponent<CameraFocus>();
        group->localPosition = {1000, 0, 0};
        spot = group->AddComponent<ZFurnitureGroupView>();
    }

    Vec2 At() const { return {camera->localPosition.x, camera->localPosition.y}; }
    float Size() const { return camera->GetComponent<Camera>()->orthographicSize; }

    Handle<SceneObject> camera = SceneObject::Create("HomeCamera");
    Handle<SceneObject> group = SceneObject::Create("sofa");
    Handle<CameraFocus> focus;
    Handle<ZFurnitureGroupView> spot;
};

// The group stands at x 1000, so a fifth of the way is 200. The offset is added whole: y ends at
// 30, where a fifth of it would be 6. The size goes from 800 to 700.
TEST_F(Focus, LeansAFifthOfTheWayAndZoomsThenReturnsToRest) {
    focus->FocusOn(spot);
    RunSeconds(1);
    EXPECT_EQ(At(), Vec2(0, 0)) << "requests in the first seconds are ignored";
    // Together with the second already run, this takes the clock safely past the delay.
    RunSeconds(CameraFocus::enableDelay);
    spot->offset = {0, 30};
    focus->FocusOn(spot);
    RunSeconds(0.6);
    EXPECT_NEAR(At().x, 200, 0.5);
    EXPECT_NEAR(At().y, 30, 0.5);
    EXPECT_NEAR(Size(), 700, 0.5);
    // Asked for while the camera already leans. Measured from there, a fifth of the remaining 800
    // would carry it on to 360; from rest it is 200 again.
    focus->FocusOn(spot);
    RunSeconds(0.6);
    EXPECT_NEAR(At().x, 200, 0.5) << "a second focus starts from rest again";
    focus->FocusOff();
    RunSeconds(0.6);
    EXPECT_NEAR(At().x, 0, 0.5);
    EXPECT_NEAR(Size(), 800, 0.5);
}

TEST_F(Focus, AGroupThatTurnsFocusOffLeavesTheCameraAtRest) {
    // The delay is over before the request, so only the group's own setting can hold the camera
    // still.
    RunSeconds(CameraFocus::enableDelay + 0.1);
    spot->cameraFocus = false;
    focus->FocusOn(spot);
    RunSeconds(0.6);
    // Compared exactly, not nearly: the camera must not have moved at all.
    EXPECT_EQ(At(), Vec2(0, 0));
    EXPECT_EQ(Size(), 800);
}

} // namespace
