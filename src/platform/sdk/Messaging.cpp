/*
 * Supplies the default push, which answers with an empty token in the next frame, and
 * notifications kept in a list by id.
 */
#include "platform/sdk/Messaging.h"

#include "platform/sdk/Answer.h"

#include <algorithm>

std::unique_ptr<Push> Push::MakeDefault() {
    return std::make_unique<UnavailablePush>();
}

std::unique_ptr<Notifications> Notifications::MakeDefault() {
    return std::make_unique<ListedNotifications>();
}

void UnavailablePush::Start(Callback<void(std::string)> token) {
    Answer<std::string>(std::move(token), {}).GiveLater({});
}

void ListedNotifications::Schedule(LocalNotification notification) {
    // Removing the old entry first keeps ids unique; a rescheduled notification moves to the end.
    Cancel(notification.id);
    scheduled.push_back(std::move(notification));
}

void ListedNotifications::Cancel(int id) {
    std::erase_if(scheduled, [id](const LocalNotification& notification) { return notification.id == id; });
}
