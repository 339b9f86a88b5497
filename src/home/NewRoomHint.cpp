/*
 * Moves the hint for a newly unlocked room through its states: unlocked, room list entered, room
 * entered and hint gone. These steps go through Changed, which announces the hint and then stores
 * it as a small JSON object; load reads it back without an announcement.
 */
#include "home/NewRoomHint.h"

#include "core/ZEventManager.h"
#include "events/Home.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

void NewRoomHint::unlockANewRoom(int32_t roomId) {
    // A second unlock replaces a hinted room that was not entered yet.
    m_roomId = roomId;
    m_state = State::justUnlocked;
    Changed();
}

void NewRoomHint::enterRoomList() {
    if (m_roomId == INVALID_ROOM_ID)
        return;
    m_state = State::enteredRoomList;
    Changed();
}

void NewRoomHint::enterRoom(int32_t roomId) {
    // Without the first test, a roomId of -1 would match an empty hint and announce a change.
    if (m_roomId == INVALID_ROOM_ID || roomId != m_roomId)
        return;
    m_roomId = INVALID_ROOM_ID;
    m_state = State::none;
    Changed();
}

bool NewRoomHint::shouldShowHintInMainDialog() const {
    return m_roomId != INVALID_ROOM_ID && m_state == State::justUnlocked;
}

bool NewRoomHint::shouldShowHintInRoomListDialog() const {
    return m_roomId != INVALID_ROOM_ID && m_state == State::enteredRoomList;
}

int32_t NewRoomHint::getNewRoomIdInRoomListDialog() const {
    return m_state == State::none ? INVALID_ROOM_ID : m_roomId;
}

void NewRoomHint::Changed() {
    // shared_from_this needs a shared pointer that already owns this hint. Without an event
    // manager the change is still saved.
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(GameEvents::ZGH_NewRoomHintChanged::Create(shared_from_this()));
    save();
}

void NewRoomHint::save() const {
    const Json stored{{KEY_ROOM_ID, m_roomId}, {KEY_STATE, EnumName(m_state)}};
    Service<Settings>().SetString(KEY_LOCAL_STORAGE, stored.dump());
}

// A stored value that is not an object leaves the hint as it is; a missing or unknown state reads as none.
void NewRoomHint::load() {
    Settings& settings = Service<Settings>();
    if (!settings.HasKey(KEY_LOCAL_STORAGE))
        return;
    // The false turns parse exceptions off; malformed text then gives a discarded value, which is
    // not an object.
    const Json stored = Json::parse(settings.GetString(KEY_LOCAL_STORAGE), nullptr, false);
    if (!stored.is_object())
        return;
    if (const auto roomId = stored.find(KEY_ROOM_ID); roomId != stored.end() && roomId->is_number_integer())
        m_roomId = roomId->get<int32_t>();
    m_state = State::none;
    if (const auto state = stored.find(KEY_STATE); state != stored.end() && state->is_string())
        m_state = ParseEnum<State>(state->get<std::string>()).value_or(State::none);
}

int32_t NewRoomHint::roomId() const {
    return m_roomId;
}

auto NewRoomHint::state() const -> State {
    return m_state;
}
