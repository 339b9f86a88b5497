#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

class ZUserData;
namespace Data {
struct FirebasePush;
}

// The push section of the player document: the messaging token and what the server's pushes are chosen by.
class ZFirebaseData {
public:
    explicit ZFirebaseData(Ref<ZUserData> userData);

    std::string PushKey() const;
    void PushKey(std::string value);
    int64_t LastPayTime() const;
    void LastPayTime(int64_t value);
    bool NewRoom() const;
    void NewRoom(bool value);
    int64_t TimeOffset() const;
    void TimeOffset(int64_t value);

private:
    // Saves the document and marks the section for upload, also for an unchanged value.
    void SaveData();
    Data::FirebasePush& Record() const;

    Ref<ZUserData> _userData;
    Ref<Data::FirebasePush> _data;
};

struct PushMessage;

// Keeps the messaging token and the push facts current and tells the game server at start and then at the configured
// interval that the player is active.
class FirebaseLogic : public ZLogicBase {
public:
    void registerEvents() override;
    void InitPushMessaging();
    void SendHeart();
    void OnTokenReceived(std::string token);
    // A message that arrived while the game runs is only noted.
    void OnMessageReceived(PushMessage message);

private:
    std::string _token;
    Ref<ZUserData> _userData;
};
