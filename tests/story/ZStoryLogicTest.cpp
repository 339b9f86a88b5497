/*
 * Drives the story logic through events on a scene bus and checks what it starts, ends, records
 * and sends in return. The fixture serves fixed house, room, furniture and step tables, and a test
 * serves its own story rows before it sends a trigger. Next moves the running story on, and
 * listeners gather the results in plain vectors. Some effects come a frame or a moment later, so
 * several tests run the clock before they look. The last tests put the real window stack and the
 * shipped content over the same tables.
 */
#include "story/ZStoryLogic.h"

#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "story/ZViewDialogStory.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/views/ZViewEventHandler.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;

// The defaults make a story of one step, bound to room 1, with no follow-up and no earlier story
// required, so a test spells out only what it is about.
struct StorySpec {
    std::string id;
    // In these tests 0 answers the entering of a room, 1 the opening of the home at a level, 2 the
    // end of a tutorial and 10 a finished room. Rows with 11 are started by name.
    int trigger = 0;
    std::string para;
    int order = 0;
    std::vector<int> dialog = {1};
    // Paired by index with params: 1 starts the story named there, 2 calls a tutorial, 3 names a
    // window and 4 grants an item. Types {4, 3} with {"7", "Main_Shop_Dialog"} thus grant item 7
    // and ask for the shop.
    std::vector<int> types;
    std::vector<std::string> params;
    std::string pre;
    // The option with which the story in pre must have been passed. Having passed it with 2 does
    // not satisfy a row that asks for 1.
    int preOption = 0;
    int skip = 0;
    int room = 1;
};

// One house with rooms 1 and 2; room 1 needs 30 beauty and has coin groups 101 and 102 and the gem group 103, each
// choice worth 30 beauty.
class Stories : public testing::Test {
protected:
    // The bus is a member with an initializer, so it exists before this body creates the logic and
    // registers the listeners.
    Stories() {
        ServeRows<Config::HouseConfig>(1, [](Config::HouseConfig::Row& row, int) {
            row.Id = 1;
            row.Order = 1;
            row.Room = {1, 2};
        });
        ServeRows<Config::RoomConfig>(2, [](Config::RoomConfig::Row& row, int i) {
            row.Id = i + 1;
            row.BeautyNextRoom = 30;
            row.LevelNextRoom = 1;
            row.InDesignFurGroup = 3;
        });
        ServeRows<Config::FurnitureGroupConfig>(3, [](Config::FurnitureGroupConfig::Row& row, int i) {
            row.Id = 101 + i;
            row.RoomId = 1;
            row.Order = i + 1;
            row.PriceType = i == 2 ? 1 : 0;
            // The choice id is the group id times 100 plus 1, so group 102 shows 10201. The
            // furniture rows below use the same formula and must change with it.
            row.SelectShow = {(101 + i) * 100 + 1};
            row.ShowPriceNum = {0};
            row.ShowPriceType = {0};
        });
        ServeRows<Config::FurnitureConfig>(3, [](Config::FurnitureConfig::Row& row, int i) {
            row.Id = (101 + i) * 100 + 1;
            row.Beauty = 30;
        });
        // Both arrays are read by the same index and must stay equally long. Step 104, of type 5,
        // is the one that the step test expects to be passed over without a window.
        ServeRows<Config::StoryContentConfig>(6, [](Config::StoryContentConfig::Row& row, int i) {
            const int ids[] = {1, 101, 102, 103, 104, 105};
            const int types[] = {10, 10, -1, -1, 5, -1};
            row.Id = ids[i];
            row.Type = types[i];
            row.RolePosition = {0};
            row.RolePrefab = {"story/roles/wren"};
        });
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
        logic = SceneObject::Create("story")->AddComponent<ZStoryLogic>();
        Listen();
    }

    // Rows keep the order of specs, which matters: where two rows match with the same order, the
    // earlier one starts.
    void Serve(std::vector<StorySpec> specs) {
        ServeRows<Config::StoryConfig>(static_cast<int>(specs.size()), [&](Config::StoryConfig::Row& row, int i) {
            const StorySpec& spec = specs[i];
            row.Id = spec.id;
            row.Trigger = spec.trigger;
            row.TriggerPara = spec.para;
            row.Order = spec.order;
            row.Dialog = spec.dialog;
            row.NextEventType = spec.types;
            row.NextEventParam = spec.params;
            row.PreStoryId = spec.pre;
            row.PreStoryOption = spec.preOption;
            row.SkipType = spec.skip;
            row.RoomId = spec.room;
        });
    }

    void Listen() {
        events->Listen<GameEvents::StoryStart>(
            {Unowned, [this](GameEvents::StoryStart* e) { started.push_back(e->storyId); }});
        events->Listen<GameEvents::StoryEnd>(
            {Unowned, [this](GameEvents::StoryEnd* e) { ended.push_back(e->storyId); }});
        events->Listen<GameEvents::SetAllMainDialogUiElementVisible>(
            {Unowned, [this](GameEvents::SetAllMainDialogUiElementVisible*) { ++hudShown; }});
        // Slot and item are joined into one string, so a single comparison checks both. Item 7
        // from the story "gift" reads "story_gift:7".
        events->Listen<GameEvents::UserAddItem>({Unowned, [this](GameEvents::UserAddItem* e) {
                                                     granted.push_back(e->slot + ":" + std::to_string(e->itemId));
                                                 }});
        events->Listen<GameEvents::FteTriggerNextOne>(
            {Unowned, [this](GameEvents::FteTriggerNextOne* e) { tutorials.push_back(e->fteName); }});
        events->Listen<GameEvents::OpenRoomSwitchDialogEvent>(
            {Unowned, [this](GameEvents::OpenRoomSwitchDialogEvent* e) { roomSwitches.push_back(e->roomId); }});
        // Only the number of items is kept. A 0 therefore means that a report went out with an
        // empty list, not that no report came.
        events->Listen<GameEvents::ZGB_SendStoryBi>({Unowned, [this](GameEvents::ZGB_SendStoryBi* e) {
                                                         biItems.push_back(static_cast<int>(e->items.size()));
                                                     }});
    }

    // Only the push event is sent and no window is made, so this works without a window manager.
    void EnterHome() { events->Send(ZUIEvents::DialogPush::Create("Main_Dialog")); }
    // Announces the entry without touching the player's current room. A test that depends on the
    // current room sets it on ownedHouses itself.
    void EnterRoom(int room) { events->Send(StoryLogic::ZGH_EnterRoom::Create(ZTableManagerRoom(room))); }
    static Ref<Config::RoomConfig::Row> ZTableManagerRoom(int id) {
        return Config::Table<Config::RoomConfig>::FindBy_Id(id);
    }
    void Next() { events->Send<GameEvents::StoryNextStep>(); }
    // An empty string stands for no running story, which lets a case expect a refusal with the
    // same comparison as a start.
    std::string Current() const { return logic->CurrentStory() ? logic->CurrentStory()->Id : ""; }
    // Looked up afresh on each call, because the room completion test replaces ownedHouses for
    // every case and a kept reference would show the old room.
    Ref<ZRoomData> Room() { return userData.ownedHouses->currentHouse()->currentRoom(); }

    // Unlocks and decorates each listed group of the current room and picks choice 1 in it. An
    // empty list leaves the room bare, at no beauty.
    void Furnish(std::vector<int> groups) {
        for (const int id : groups) {
            const Ref<ZFurnitureGroupData> group = Room()->getFurnitureGroup(id);
            group->Data()->state = Data::FurnitureGroupData::State::unlocked;
            group->decorate();
            group->decorateWith(1);
        }
    }

    PlayerDataWorld world;
    // A reference into world, which must therefore stay declared before it.
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZStoryLogic> logic;
    std::vector<std::string> started, ended, granted, tutorials;
    std::vector<int> roomSwitches, biItems;
    int hudShown = 0;
};

// Each case serves its rows, sends one trigger and names the story that should then run.
TEST_F(Stories, TriggersPickTheirRow) {
    struct Case {
        const char* name;
        std::vector<StorySpec> rows;
        std::function<void()> act;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"level 3 takes the first match in table order",
         {{"at3", 1, "3"}, {"any", 1, ""}},
         [this] {
             // Both rows match level 3 and both have order 0, so their place in the table decides.
             userData.Level(3);
             EnterHome();
         },
         "at3"},
        {"level 4 takes only the open row",
         {{"at3", 1, "3"}, {"any", 1, ""}},
         [this] {
             // The first row asks for level 3 and drops out. The row with an empty parameter
             // accepts any level.
             userData.Level(4);
             EnterHome();
         },
         "any"},
        {"entering a room takes the highest order",
         {{"low", 0, "1", 1}, {"high", 0, "1", 5}, {"other", 0, "2", 9}},
         [this] { EnterRoom(1); },
         "high"},
        {"a pre-story passed with another option refuses",
         {{"pre", 7, "9"}, {"after", 2, "intro_x", 0, {1}, {}, {}, "pre", 1}},
         [this] {
             // The tutorial's name fits the row, so only the recorded option, 2 where the row
             // wants 1, can hold the story back.
             userData.SetStoryPassed("pre", 2);
             events->Send(GameEvents::FteEnd::Create("intro_x"));
         },
         ""},
        {"a passed story does not start again",
         {{"done", 0, "1"}},
         [this] {
             userData.SetStoryPassed("done", 0);
             EnterRoom(1);
         },
         ""},
    };
    for (const Case& c : cases) {
        // Clears what the last case left behind: a story already passed would not start again, and
        // one still running would block the next.
        userData.SwapStoryAndFTEData();
        logic->ReleaseCurrentStory();
        Serve(c.rows);
        c.act();
        EXPECT_EQ(Current(), c.expected) << c.name;
    }
}

TEST_F(Stories, ARunningStoryBlocksOthersAndResumesAfterARestartInItsRoom) {
    Serve({{"first", 0, "1"}, {"coins", 6, ""}});
    EnterRoom(1);
    ASSERT_EQ(Current(), "first");
    // This would start the row "coins", were "first" not still running.
    events->Send(UserDataProps::Coin::Create(500));
    EXPECT_EQ(Current(), "first");
    EXPECT_EQ(userData.currentRunningStory(), "first");

    // A restart: the logic is new, the record stays.
    logic->GetObject()->DestroyImmediately();
    logic = SceneObject::Create("story")->AddComponent<ZStoryLogic>();
    // Forgets the first start, so that the check below sees only the one after the restart.
    started.clear();
    // The record is resumed only in the story's own room, and the row's room is 1 by default.
    userData.ownedHouses->setCurrentRoom(ZTableManagerRoom(1));
    EnterHome();
    EXPECT_THAT(started, ElementsAre("first"));
    // The story plays again from its first step.
    EXPECT_EQ(logic->CurrentStepIndex(), 0);
}

// A level's start takes the home's windows, the story's with it: the story stands aside, unended and still recorded as
// running, so that the home comes back with its HUD and plays the story again when it next opens in the story's room.
TEST_F(Stories, AStoryThatALevelsStartFindsPlayingStandsAsideForTheNextHomeInItsRoom) {
    Serve({{"tile", 11}, {"classic", 11}});
    const struct Case {
        const char* story;
        std::function<void()> start;
    } cases[] = {
        {"tile", [this] { events->Send(GameEvents::Tile::TileStartGame::Create(2, false)); }},
        {"classic", [this] { events->Send(GameEvents::EraseStartGame::Create(2, {}, nullptr, {})); }},
    };
    // Must match the rows' room, or the opening of the home below would not bring the story back.
    userData.ownedHouses->setCurrentRoom(ZTableManagerRoom(1));
    for (const Case& c : cases) {
        started.clear();
        ended.clear();
        events->Send(GameEvents::ForceTriggerStory::Create(c.story));
        ASSERT_EQ(Current(), c.story);
        ASSERT_TRUE(logic->HasHiddenUIElements());
        c.start();
        EXPECT_FALSE(logic->HasStoryRunning()) << c.story;
        EXPECT_FALSE(logic->HasHiddenUIElements()) << c.story;
        // This tells standing aside from ending: an ended story would have sent its event and been
        // recorded as passed.
        EXPECT_TRUE(ended.empty()) << c.story;
        EXPECT_FALSE(userData.IsStoryPassed(c.story)) << c.story;
        EXPECT_EQ(userData.currentRunningStory(), c.story);

        EnterHome();
        // The same id twice: once for the forced start and once for the replay when the home
        // opens.
        EXPECT_THAT(started, ElementsAre(c.story, c.story));
        EXPECT_EQ(logic->CurrentStepIndex(), 0) << c.story;
        Next();
        EXPECT_TRUE(userData.IsStoryPassed(c.story));
        EXPECT_EQ(userData.currentRunningStory(), "");
    }
}

TEST_F(Stories, StepsPlayInOrderAndAStepWithoutAWindowIsPassedOver) {
    struct Case {
        std::vector<int> dialog;
        int nextSteps;
        std::vector<int> shown;
    };
    // Step 104 has no window, so {101, 104, 103} goes from 101 straight to 103, and {101, 104}
    // ends on the first Next. Step id 0 ends the story at once, and the 103 after it is never
    // reached.
    for (const Case& c : {Case{{101, 102}, 2, {101, 102}}, Case{{101, 0, 103}, 1, {101}},
                          Case{{101, 104, 103}, 1, {101, 103}}, Case{{101, 104}, 1, {101}}}) {
        userData.SwapStoryAndFTEData();
        ended.clear();
        Serve({{"s", 0, "1", 0, c.dialog}});
        std::vector<int> shown;
        EnterRoom(1);
        // The bound allows one round more than the expected number of steps, so a story that fails
        // to end adds an extra id to shown instead of looping on.
        for (int i = 0; i <= c.nextSteps && logic->CurrentStory(); ++i) {
            shown.push_back(logic->CurrentStoryStep()->Id);
            Next();
        }
        EXPECT_EQ(shown, c.shown) << c.dialog.size();
        EXPECT_THAT(ended, ElementsAre("s"));
        EXPECT_FALSE(logic->HasStoryRunning());
        EXPECT_TRUE(userData.IsStoryPassed("s"));
    }
}

TEST_F(Stories, NextEventsGrantItemsStartStoriesAndTutorials) {
    Serve({{"gift", 0, "1", 0, {1}, {4, 3}, {"7", "Main_Shop_Dialog"}},
           {"chain", 0, "2", 0, {1}, {4, 1}, {"8", "follow"}},
           {"follow", 11, "", 0, {1}, {2}, {"intro_first_play_level"}}});
    EnterRoom(1);
    Next();
    EXPECT_THAT(granted, ElementsAre("story_gift:7"));
    // The one item granted is in the story's report.
    EXPECT_THAT(biItems, ElementsAre(1));

    EnterRoom(2);
    Next();
    EXPECT_THAT(granted, ElementsAre("story_gift:7", "story_chain:8"));
    // The follow-up starts within the same Next that ended "chain", with no frame run in between.
    EXPECT_EQ(Current(), "follow");
    // The follow-up emptied the item record before the chain's report went out.
    EXPECT_THAT(biItems, ElementsAre(1, 0));
    Next();
    // The tutorial is called a moment after the story's end, so the clock has to run before it can
    // be seen.
    RunSeconds(0.2);
    EXPECT_THAT(tutorials, ElementsAre("intro_first_play_level"));
}

// The two stories name each other as follow-up. The chain must stop at an id it already holds, or
// collecting it would never finish.
TEST_F(Stories, SkippingFollowsTheChainOnceEvenWhenItComesBack) {
    Serve({{"a", 0, "1", 0, {1}, {1}, {"b"}, {}, 0, 1}, {"b", 11, "", 0, {1}, {1}, {"a"}, {}, 0, 1}});
    EnterRoom(1);
    std::vector<ZStoryLogic::StoryRow> chain;
    logic->GetStoryChain(logic->CurrentStory(), chain);
    ASSERT_EQ(chain.size(), 2u);
    // One skip passes the whole chain: "a", which was running, and "b", which was never shown and
    // is recorded with option 10.
    events->Send<GameEvents::StorySkip>();
    EXPECT_TRUE(userData.IsStoryPassed("a"));
    EXPECT_EQ(userData.GetPassedStoryOptionId("b"), 10);
    // The follow-up is already passed, so nothing runs on.
    EXPECT_FALSE(logic->HasStoryRunning());
}

TEST_F(Stories, ARoomCompletesOnlyWhenAStoryEndsAndTheHudComesBackOtherwise) {
    struct Case {
        const char* name;
        std::vector<int> groups;
        bool decorated;
        int hudShown;
    };
    // A room needs 30 beauty. No group gives 0, and group 101 alone gives 30 but leaves coin group
    // 102 open. With 101 and 102 the room completes although gem group 103 is untouched, and then
    // the HUD is not brought back.
    for (const Case& c : {Case{"beauty short", {}, false, 1}, Case{"beauty enough, a coin group open", {101}, false, 1},
                          Case{"every coin group done", {101, 102}, true, 0}}) {
        // The stored data is replaced before the object over it is built, so each case begins with
        // an unfurnished room.
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
        userData.SwapStoryAndFTEData();
        hudShown = 0;
        Furnish(c.groups);
        // Furnishing alone never completes the room, even with every coin group done. The story's
        // end below does that.
        EXPECT_FALSE(Room()->decorated()) << c.name;
        Serve({{"set", 8, "101"}});
        logic->ForceTriggerStory("set");
        Next();
        RunSeconds(0.6);
        EXPECT_EQ(Room()->decorated(), c.decorated) << c.name;
        EXPECT_EQ(hudShown, c.hudShown) << c.name;
    }
}

TEST_F(Stories, TheEndOfRoomOneOpensTheRoomSwitchAndItsTutorial) {
    Serve({{"room1_done", 10, "1", 0, {1}}});
    events->Send(GameEvents::ZGH_RoomFinished::Create(ZTableManagerRoom(1)));
    // The story does not start inside the send but on the next frame.
    EXPECT_EQ(Current(), "");
    RunFrames(1);
    ASSERT_EQ(Current(), "room1_done");
    Next();
    EXPECT_THAT(roomSwitches, ElementsAre(1));
    // The row lists no next events, so this tutorial comes from the end of room 1's story itself,
    // and at once, without the clock running.
    EXPECT_THAT(tutorials, ElementsAre("intro_room1_over"));
}

// A story held back for a moment is due until it starts, or is dropped because another one runs, and the guide that an
// ended story calls is due until it is called; the pre-game at home waits for them.
TEST_F(Stories, AStoryHeldBackForAMomentAndTheGuideAfterAStoryAreDueUntilTheyCome) {
    Serve({{"room1_done", 10, "1", 0, {1}, {2}, {"intro_x"}}});
    EXPECT_FALSE(logic->HasStoryOrGuideDue());
    events->Send(GameEvents::ZGH_RoomFinished::Create(ZTableManagerRoom(1)));
    EXPECT_TRUE(logic->HasStoryOrGuideDue());
    RunFrames(1);
    ASSERT_EQ(Current(), "room1_done");
    EXPECT_FALSE(logic->HasStoryOrGuideDue());
    // Sent again while the story runs: it counts as due for one frame and is then dropped without
    // a second start.
    events->Send(GameEvents::ZGH_RoomFinished::Create(ZTableManagerRoom(1)));
    EXPECT_TRUE(logic->HasStoryOrGuideDue());
    RunFrames(1);
    EXPECT_FALSE(logic->HasStoryOrGuideDue()) << "refused beside the running story";
    EXPECT_THAT(started, ElementsAre("room1_done"));
    Next();
    EXPECT_TRUE(logic->HasStoryOrGuideDue()) << "its guide comes a moment after its end";
    RunSeconds(0.2);
    EXPECT_FALSE(logic->HasStoryOrGuideDue());
    // The room's own tutorial comes with the story's end, and the one listed in the row follows
    // after the delay.
    EXPECT_THAT(tutorials, ElementsAre("intro_room1_over", "intro_x"));
}

// A story held back until the home was free may start in the moment between an ended story and the guide that it
// calls: the guide waits for that story's end rather than light its control beneath the story's window.
TEST_F(Stories, TheGuideAfterAStoryWaitsForAStoryThatStartsInTheMomentBetween) {
    Serve({{"room1_done", 10, "1", 0, {1}, {2}, {"intro_x"}}, {"room2_done", 10, "2", 0, {1}}});
    events->Send(GameEvents::ZGH_RoomFinished::Create(ZTableManagerRoom(1)));
    RunFrames(1);
    ASSERT_EQ(Current(), "room1_done");
    Next();
    events->Send(GameEvents::ZGH_RoomFinished::Create(ZTableManagerRoom(2)));
    RunFrames(1);
    ASSERT_EQ(Current(), "room2_done");
    // Much longer than the 0.2 seconds that suffice for the guide elsewhere, so its absence shows
    // that it waits for the second story.
    RunSeconds(1);
    EXPECT_THAT(tutorials, ElementsAre("intro_room1_over")) << "the guide came over the second story";
    EXPECT_TRUE(logic->HasStoryOrGuideDue());
    Next();
    RunSeconds(0.2);
    EXPECT_THAT(tutorials, Contains("intro_x"));
    EXPECT_FALSE(logic->HasStoryOrGuideDue());
}

// Asked about a step id, the logic says yes only for the last step, 102, since the window from the
// next events opens when the story ends.
TEST_F(Stories, AStepOfTheStoryEndAnswersWhetherADialogOpens) {
    Serve({{"shop", 0, "1", 0, {101, 102}, {3}, {"Main_Shop_Dialog"}}});
    EnterRoom(1);
    // Starts as the opposite of the first expected answer, so an answer that never comes fails the
    // check. The second question again expects a change.
    bool opens = true;
    events->Send(GameEvents::IsOpenDialogInStoryEnd::Create(101, {Unowned, [&](bool v) { opens = v; }}));
    EXPECT_FALSE(opens);
    events->Send(GameEvents::IsOpenDialogInStoryEnd::Create(102, {Unowned, [&](bool v) { opens = v; }}));
    EXPECT_TRUE(opens);
}

// The shipped windows over the served tables.
class StoryWindows : public Stories {
protected:
    StoryWindows() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // The item granted by the story needs a row here, since its window takes the picture from
        // the icon.
        ServeRows<Config::ItemConfig>(1, [](Config::ItemConfig::Row& row, int) {
            row.Id = 7;
            row.Icon = "ui/theme/gem";
        });
    }

    // Built after the base fixture, so the bus and the story logic already exist, and before the
    // constructor body opens the content.
    Handle<ZUIManager> ui = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
};

TEST_F(StoryWindows, AnItemGivenAtTheEndShowsInItsWindowWhichClosesOnItsButton) {
    Serve({{"gift", 0, "1", 0, {1}, {4, 3}, {"7", "Main_Shop_Dialog"}}});
    EnterRoom(1);
    Next();
    EXPECT_THAT(granted, ElementsAre("story_gift:7"));
    const Handle<ZStoryItemDialog> window = ui->GetTop().As<ZStoryItemDialog>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->dialogName(), "Main_Story_Item_Dialog");
    // The row also asks for the shop, but that window is not open while the item's window shows.
    EXPECT_FALSE(ui->FindDialogByName("Main_Shop_Dialog"));
    ASSERT_TRUE(window->imgItem && window->txtItemCount);
    EXPECT_EQ(window->imgItem->art, "ui/theme/gem");
    // The count stays hidden for the single item granted, and Init with 3 below fills it in and
    // shows it.
    EXPECT_FALSE(window->txtItemCount->GetObject()->IsActiveSelf());
    window->Init(7, 3);
    EXPECT_EQ(window->txtItemCount->text, "3");
    EXPECT_TRUE(window->txtItemCount->GetObject()->IsActiveSelf());

    const Handle<SceneObject> ok = window->GetObject()->Find("panel/ok");
    ASSERT_TRUE(ok);
    const Handle<ZSelectableUnit> button = ok->GetComponent<ZSelectableUnit>();
    ASSERT_TRUE(button);
    button->onClick();
    // Gives the window time to close, as it is looked up by name afterwards.
    RunSeconds(1);
    EXPECT_FALSE(ui->FindDialogByName("Main_Story_Item_Dialog"));
}

TEST_F(StoryWindows, AWindowOpenedAtTheEndIsPreparedForTheStoryThatEnded) {
    // The row's room keeps its default of 1, so the 2 announced below cannot come from that field.
    Serve({{"room1_unlock_room2", 0, "2", 0, {1}, {3}, {"Main_New_Room_Dialog"}}});
    std::vector<int> announced;
    // Registered before Next, because the window opens and announces the room within that call.
    events->Listen<GameEvents::ZGH_UnlockANewRoom>(
        {Unowned, [&](GameEvents::ZGH_UnlockANewRoom* e) { announced.push_back(e->roomId); }});
    EnterRoom(2);
    Next();
    ASSERT_TRUE(ui->FindDialogByName("Main_New_Room_Dialog"));
    // The window reads the room from the row of the story that ended, named by its text id.
    EXPECT_THAT(announced, ElementsAre(2));
}

} // namespace
