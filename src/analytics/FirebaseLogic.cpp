/*
 * Ties push messaging, purchase and room events and a recurring server request to the push record
 * in the player's save. The setup in registerEvents needs loaded user data and otherwise stops
 * after the base class's part. ZFirebaseData is a short-lived accessor, constructed wherever the
 * record is touched; its setters change the record and report the change at once.
 */
#include "analytics/FirebaseLogic.h"

#include "analytics/SorvellBI.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Home.h"
#include "events/Store.h"
#include "events/Story.h"
#include "home/ZRoomData.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/net/Http.h"
#include "platform/sdk/Messaging.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "server/ZHttpClient.h"
#include "tables/Table.h"

#include <nlohmann/json.hpp>

ZFirebaseData::ZFirebaseData(Ref<ZUserData> userData) : _userData(std::move(userData)) {
    if (_userData && _userData->GetData()) {
        // A reference to the save's own field, so a section created here becomes part of the user
        // data. Later instances then find the same record instead of starting an empty one.
        Ref<Data::FirebasePush>& section = _userData->GetData()->firebasePushData;
        if (!section)
            section = MakeRef<Data::FirebasePush>();
        _data = section;
    }
}

// Valid only if the user data was loaded at construction, since _data is otherwise null. Callers
// check that before they use an accessor.
Data::FirebasePush& ZFirebaseData::Record() const {
    return *_data;
}

void ZFirebaseData::SaveData() {
    _userData->NotifyDataChange(_data);
}

std::string ZFirebaseData::PushKey() const {
    return Record().key;
}

void ZFirebaseData::PushKey(std::string value) {
    Record().key = std::move(value);
    SaveData();
}

int64_t ZFirebaseData::LastPayTime() const {
    return Record().lastPayTime;
}

void ZFirebaseData::LastPayTime(int64_t value) {
    Record().lastPayTime = value;
    SaveData();
}

// Set when a room is unlocked and cleared when the player enters that room.
bool ZFirebaseData::NewRoom() const {
    return Record().newRoom;
}

void ZFirebaseData::NewRoom(bool value) {
    Record().newRoom = value;
    SaveData();
}

int64_t ZFirebaseData::TimeOffset() const {
    return Record().timeOffset;
}

void ZFirebaseData::TimeOffset(int64_t value) {
    Record().timeOffset = value;
    SaveData();
}

void FirebaseLogic::registerEvents() {
    ZLogicBase::registerEvents();
    // The listeners below read this member when their events arrive, so it is set before they are
    // registered.
    _userData = ZGameRuntime::UserData();
    if (!_userData || !_userData->GetData())
        return;
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::IAP_Purchase_Success>(
        {this, [this] {
             ZFirebaseData(_userData).LastPayTime(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
         }});
    events->Listen<GameEvents::NewRoomUnlocked>({this, [this](GameEvents::NewRoomUnlocked* event) {
                                                     if (!event->roomData)
                                                         return;
                                                     _userData->NewRoomId(event->roomData->id());
                                                     ZFirebaseData(_userData).NewRoom(true);
                                                 }});
    // Only the most recently unlocked room clears the flag: if 101 and then 102 were unlocked,
    // entering 101 leaves it set.
    events->Listen<StoryLogic::ZGH_EnterRoom>({this, [this](StoryLogic::ZGH_EnterRoom* event) {
                                                   if (event->roomEntry &&
                                                       event->roomEntry->Id == _userData->NewRoomId())
                                                       ZFirebaseData(_userData).NewRoom(false);
                                               }});
    InitPushMessaging();
    // The server's seconds less the device's wall clock read as if it were UTC.
    const Clock& clock = Service<Clock>();
    const int64_t utcSeconds = clock.UtcMilliseconds() / 1000;
    // Adding the zone offset makes the stored difference include the time zone: a device at UTC+2
    // whose clock agrees with the server stores -7200.
    const int64_t localWallSeconds = utcSeconds + clock.ZoneOffset(utcSeconds);
    ZFirebaseData(_userData).TimeOffset(ServerTimeTranslator::Instance().ServerUnixTimestampSecond() -
                                        localWallSeconds);
    // The first request goes out at once, whatever the configured interval.
    SendHeart();
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    // A missing row counts as 0, and below 1 nothing is repeated, so the request above remains the
    // only one.
    const int interval = config ? config->HeartBeatInterval : 0;
    if (interval >= 1)
        Repeat(static_cast<float>(interval), &FirebaseLogic::SendHeart);
}

void FirebaseLogic::InitPushMessaging() {
    Push& push = Service<Push>();
    if (!push.IsAvailable()) {
        Log::Info("no push messaging on this device");
        return;
    }
    // Added before Start, so that a message arriving right after the start already has its
    // listener.
    push.received.AddListener({this, &FirebaseLogic::OnMessageReceived});
    // An empty token is ignored, which leaves the previously saved one in place.
    push.Start({this, [this](std::string token) {
                    if (!token.empty())
                        OnTokenReceived(std::move(token));
                }});
}

void FirebaseLogic::OnTokenReceived(std::string token) {
    // The token itself stays out of the log.
    Log::Info("Received Registration Token: ");
    _token = std::move(token);
    // Set before REFRESH_PUSH_TOKEN is called below, so that the new token is already in place by
    // then. Both happen even when there is no user data to save the token in.
    SorvellBI::PushToken() = _token;
    if (_userData && _userData->GetData()) {
        _userData->FBToken(_token);
        ZFirebaseData(_userData).PushKey(_token);
    }
    SorvellBI::REFRESH_PUSH_TOKEN();
}

void FirebaseLogic::OnMessageReceived(PushMessage message) {
    Log::Info("Received a new message from: " + message.title);
}

void FirebaseLogic::SendHeart() {
    const std::string base = ApplicationContext::Instance().ServerUrl();
    // Skips this request only; a repeat that is already scheduled tries again at its next turn.
    if (base.empty() || !_userData)
        return;
    const Json body = {{"uid", _userData->GetUserId()}};
    // The answer is not used.
    ZHttpClient::HttpPost(this, ApplicationContext::Instance().HeartUrl(), body.dump(),
                          {this, [](int64_t, const std::string&) {}}, true);
}
