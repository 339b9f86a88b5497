/*
 * Walks the hint for a newly unlocked room through its states and checks what each step leaves in
 * storage. Expectations on the live object show the state in memory, while those on a reloaded
 * copy show what was saved.
 */
#include "home/NewRoomHint.h"

#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "support/PlayerDataWorld.h"

#include <gtest/gtest.h>

namespace {

using State = NewRoomHint::State;

class NewRoomHints : public testing::Test {
protected:
    // Builds a separate object from storage, so a step that forgot to save would show here.
    NewRoomHint Reloaded() {
        NewRoomHint hint;
        hint.load();
        return hint;
    }

    PlayerDataWorld world;
};

TEST_F(NewRoomHints, FollowTheLatestUnlockThroughTheRoomListToTheRoomAndSurviveARestart) {
    NewRoomHint hint;
    hint.unlockANewRoom(5);
    EXPECT_TRUE(hint.shouldShowHintInMainDialog());
    hint.enterRoomList();
    EXPECT_TRUE(hint.shouldShowHintInRoomListDialog());
    EXPECT_EQ(hint.getNewRoomIdInRoomListDialog(), 5);
    hint.unlockANewRoom(6);
    EXPECT_EQ(hint.roomId(), 6);
    EXPECT_EQ(hint.state(), State::justUnlocked);
    EXPECT_EQ(hint.getNewRoomIdInRoomListDialog(), 6);
    // Entering a room other than the hinted one changes nothing, so 6 stays stored.
    hint.enterRoom(5);
    EXPECT_EQ(Reloaded().roomId(), 6);
    hint.enterRoomList();
    EXPECT_EQ(Reloaded().state(), State::enteredRoomList);
    hint.enterRoom(6);
    EXPECT_EQ(Reloaded().roomId(), NewRoomHint::INVALID_ROOM_ID);
    EXPECT_EQ(Reloaded().state(), State::none);
    EXPECT_EQ(hint.getNewRoomIdInRoomListDialog(), NewRoomHint::INVALID_ROOM_ID);
}

TEST_F(NewRoomHints, StoredValuesThatDoNotReadLeaveTheHintEmpty) {
    // Not JSON, not an object, no room id, and an unknown state name.
    for (const char* stored : {"not json", "[1]", R"({"state": "justUnlocked"})", R"({"roomId": 4, "state": "x"})"}) {
        Service<Settings>().SetString(NewRoomHint::KEY_LOCAL_STORAGE, stored);
        const NewRoomHint hint = Reloaded();
        EXPECT_FALSE(hint.shouldShowHintInMainDialog()) << stored;
        EXPECT_FALSE(hint.shouldShowHintInRoomListDialog()) << stored;
    }
    NewRoomHint empty;
    empty.enterRoomList();
    EXPECT_EQ(empty.state(), State::none);
}

} // namespace
