/*
 * Stamps an event with its creation time and gathers its members into one JSON object.
 */
#include "toolkit/mixpanel/AnalyticsEvents.h"

#include <fmt/format.h>

AbstractAnalyticsEvent::AbstractAnalyticsEvent() : EventTime(DateTime::Now()) {}

Json AbstractAnalyticsEvent::MemberMap() const {
    Json members = Json::object();
    members["EventName"] = EventName();
    members["EventTime"] = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", EventTime.Year(), EventTime.Month(),
                                       EventTime.Day(), EventTime.Hour(), EventTime.Minute(), EventTime.Second());
    // Runs last, so a concrete event that adds "EventTime" itself replaces the value set above.
    AddMembers(members);
    return members;
}

void AbstractAnalyticsEvent::AddMembers(Json& members) const {
    (void)members;
}
