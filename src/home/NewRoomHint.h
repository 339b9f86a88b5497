#pragma once

#include "platform/base/NamedEnum.h"

#include <cstdint>
#include <memory>

// The one room that was unlocked last and not yet entered, for the markers of the home screen and the room
// list. Kept in the settings store, apart from the save document.
class NewRoomHint : public std::enable_shared_from_this<NewRoomHint> {
public:
    NESTED_NAMED_ENUM(State, none = 0, justUnlocked = 1, enteredRoomList = 2);

    static constexpr const char* KEY_LOCAL_STORAGE = "zlgh.ls.new.room.id";
    static constexpr const char* KEY_ROOM_ID = "roomId";
    static constexpr const char* KEY_STATE = "state";
    static constexpr int32_t INVALID_ROOM_ID = -1;

    void unlockANewRoom(int32_t roomId);
    // Nothing without a hinted room.
    void enterRoomList();
    // Nothing unless roomId is the hinted room.
    void enterRoom(int32_t roomId);
    bool shouldShowHintInMainDialog() const;
    bool shouldShowHintInRoomListDialog() const;
    int32_t getNewRoomIdInRoomListDialog() const;
    int32_t roomId() const;
    State state() const;
    void save() const;
    // A stored value that does not read leaves the hint empty.
    void load();

private:
    void Changed();

    int32_t m_roomId = INVALID_ROOM_ID;
    State m_state = State::none;
};
