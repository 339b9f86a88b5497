#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Json.h"
#include "platform/base/Signal.h"

#include <memory>
#include <string>
#include <vector>

// An analytics event: its fixed name, the local time it was made, and the public members that serializers send.
class AbstractAnalyticsEvent {
public:
    AbstractAnalyticsEvent();
    virtual ~AbstractAnalyticsEvent() = default;

    virtual std::string EventName() const = 0;
    DateTime EventTime;

    // Name to value over the members, "EventName" and "EventTime" first, then what the event adds.
    Json MemberMap() const;

protected:
    // Concrete events add their members here, by their declared names.
    virtual void AddMembers(Json& members) const;
};

// One encoded payload and where it goes: an address, or an address format with a placeholder for the payload.
struct SerializedEventToSend {
    std::string SerializedEvent;
    std::string SendToUrl;
};

using SessionContext = Json;
using AnalyticsEventList = std::vector<std::shared_ptr<AbstractAnalyticsEvent>>;

class IAnalyticsSerializer {
public:
    virtual ~IAnalyticsSerializer() = default;
    virtual Signal<const SerializedEventToSend&>& OnSendSerializedEvent() = 0;
    virtual Signal<const SerializedEventToSend&>& OnSendSerializedEventBatch() = 0;
    virtual void LogEvent(const std::shared_ptr<AbstractAnalyticsEvent>& eventToLog,
                          const SessionContext& sessionContext) = 0;
    virtual void LogEventBatch(const AnalyticsEventList& eventsToLog, const SessionContext& sessionContext) = 0;
};

class IAnalyticsSender {
public:
    virtual ~IAnalyticsSender() = default;
    virtual Signal<const std::string&>& ServerResponse() = 0;
    virtual void SubmitSingleEvent(const SerializedEventToSend& eventToSend) = 0;
    virtual void SubmitBatchedEvent(const SerializedEventToSend& eventToSend) = 0;
};
