#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct PushMessage {
    std::string title;
    std::string body;
    std::map<std::string, std::string> data;
};

// Push messaging: starts in the background, hands out the device's registration token and reports messages. A
// service; on the desktop it has no token and receives nothing.
class Push {
public:
    static std::unique_ptr<Push> MakeDefault();
    virtual ~Push() = default;

    virtual bool IsAvailable() const = 0;
    // Answers with the token; empty when there is none.
    virtual void Start(Callback<void(std::string)> token) = 0;

    Signal<PushMessage> received;
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    // Unix time at which it shows.
    int64_t fireAt = 0;
};

// Notifications the device shows at a time, while the game is closed. A service; on the desktop they are kept in a
// list that nothing shows.
class Notifications {
public:
    static std::unique_ptr<Notifications> MakeDefault();
    virtual ~Notifications() = default;

    // One with the same id is replaced.
    virtual void Schedule(LocalNotification notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

class UnavailablePush : public Push {
public:
    bool IsAvailable() const override { return false; }
    void Start(Callback<void(std::string)> token) override;
};

class ListedNotifications : public Notifications {
public:
    void Schedule(LocalNotification notification) override;
    void Cancel(int id) override;
    void CancelAll() override { scheduled.clear(); }
    std::vector<LocalNotification> Scheduled() const override { return scheduled; }

private:
    std::vector<LocalNotification> scheduled;
};
