#pragma once

#include "core/logs/ZLogger.h"
#include "core/time/DateTime.h"
#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/Signal.h"
#include "platform/base/TypeName.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace PlimsaTools::Analytics {

// An analytics event. A concrete event names itself and adds its public data to Members().
class AbstractAnalyticsEvent {
public:
    AbstractAnalyticsEvent();
    virtual ~AbstractAnalyticsEvent() = default;

    virtual std::string EventName() const = 0;
    // Every public data member by its declared name, EventName and EventTime included.
    virtual Json Members() const;

    // The device's local clock when the event was made.
    DateTime EventTime;
};

// Session parameters: a concrete context's public data by declared name, as JSON.
class SessionEventContext {
public:
    virtual ~SessionEventContext() = default;
    virtual Json Members() const = 0;
};

struct SerializedEventToSend {
    // The encoded payload.
    std::optional<std::string> SerializedEvent;
    // The endpoint, or an address format with one placeholder for the payload.
    std::optional<std::string> SendToUrl;
};

NAMED_ENUM(BatcherType, AnalyticsBatcher, NonBatchingDummy);
NAMED_ENUM(SerializerType, MixPanelAnalyticsSerializer, Dummy);
NAMED_ENUM(SenderType, MixPanelAnalyticsSender, Dummy);

struct BatcherConfig {
    BatcherConfig() = default;
    BatcherConfig(int32_t maxBatchSize, float maxBatchTimeout);

    int32_t MaxBatchSize = 0;
    float MaxBatchTimeout = 0;
};

struct AnalyticsProviderSettings {
    // Never read.
    std::string Name;
    BatcherType batcherType = BatcherType::AnalyticsBatcher;
    SerializerType serializerType = SerializerType::MixPanelAnalyticsSerializer;
    SenderType senderType = SenderType::MixPanelAnalyticsSender;
    BatcherConfig batcherConfig;
    // "Token" holds the analytics project's token.
    std::map<std::string, std::string> Keys;
};

struct AnalyticsSettings {
    std::vector<AnalyticsProviderSettings> Providers;
};

using AnalyticsEvent = std::shared_ptr<AbstractAnalyticsEvent>;

class IEventBatcher : public Object {
public:
    Signal<const std::vector<AnalyticsEvent>&> OnSubmitBatch;
    Signal<const AnalyticsEvent&> OnSubmitSingleEvent;

    virtual void EnqueueIntoBatch(AnalyticsEvent objectToEnqueue) = 0;
    virtual void SetupBatcher(BatcherConfig config) = 0;
    virtual void SubmitBatch() = 0;
};

class IAnalyticsSerializer : public Object {
public:
    Signal<const SerializedEventToSend&> OnSendSerializedEvent;
    Signal<const SerializedEventToSend&> OnSendSerializedEventBatch;

    virtual void LogEvent(AnalyticsEvent eventToLog, const Json& sessionContext) = 0;
    virtual void LogEventBatch(std::vector<AnalyticsEvent> eventsToLog, const Json& sessionContext) = 0;
};

class IAnalyticsSender : public Object {
public:
    Signal<const std::string&> ServerResponse;

    virtual void SubmitSingleEvent(SerializedEventToSend eventToSend) = 0;
    virtual void SubmitBatchedEvent(SerializedEventToSend eventToSend) = 0;
};

// One numeric member of an event type, for the aggregated events: ANALYTICS_MEMBER(LevelStats, moves).
template <class T, class V>
struct AnalyticsMember {
    std::string name;
    V T::* field;
};
#define ANALYTICS_MEMBER(Type, member)                                                                                 \
    (::PlimsaTools::Analytics::AnalyticsMember<Type, decltype(Type::member)>{#member, &Type::member})

// The one aggregated instance per event type.
class AnalyticsAggregationEventManager {
public:
    template <class T>
    std::shared_ptr<T> PopAggregationEvent() {
        const auto found = events.find(typeid(T));
        if (found == events.end())
            return nullptr;
        std::shared_ptr<T> popped = std::static_pointer_cast<T>(found->second);
        events.erase(found);
        std::erase(order, std::type_index(typeid(T)));
        return popped;
    }

    // In the order the types were first updated.
    std::vector<AnalyticsEvent> PopAllAggregationEvent();

    template <class T, class V, class Delta>
    void UpdateAggregationEvent(const AnalyticsMember<T, V>& expression, Delta delta) {
        static_assert(std::is_arithmetic_v<V>, "aggregated members are numbers");
        std::shared_ptr<T> event = GetAggregationEvent<T>();
        V& member = (*event).*(expression.field);
        if constexpr (std::is_integral_v<V>)
            member = static_cast<V>(static_cast<std::make_unsigned_t<V>>(member) +
                                    static_cast<std::make_unsigned_t<V>>(static_cast<V>(delta)));
        else
            member = static_cast<V>(member + static_cast<V>(delta));
        Logger::CustomFormat("Update event of " + TypeName(typeid(T)) + "  field:" + expression.name + " = " +
                                 *LogArg(member).Text(),
                             LogLevel::Trace);
    }

private:
    template <class T>
    std::shared_ptr<T> GetAggregationEvent() {
        if (const auto found = events.find(typeid(T)); found != events.end())
            return std::static_pointer_cast<T>(found->second);
        auto created = std::make_shared<T>();
        events[typeid(T)] = created;
        order.push_back(typeid(T));
        Logger::CustomFormat("Create new aggreagted event of " + TypeName(typeid(T)), LogLevel::Trace);
        return created;
    }

    std::map<std::type_index, AnalyticsEvent> events;
    std::vector<std::type_index> order;
};

// A batcher, a serializer and a sender linked for life, with the manager's session parameters.
class AnalyticsPipeline : public Object {
public:
    // Throws std::invalid_argument naming the missing part.
    AnalyticsPipeline(std::shared_ptr<IEventBatcher> batcher, std::shared_ptr<IAnalyticsSerializer> serializer,
                      std::shared_ptr<IAnalyticsSender> sender, std::shared_ptr<Json> sessionContext);

    void LogEvent(AnalyticsEvent eventToLog);
    void SubmitAllPendingEvents();
    // Straight to the serializer, past the batcher.
    void LogImmediate(AnalyticsEvent eventToLog);

private:
    std::shared_ptr<IEventBatcher> batcher;
    std::shared_ptr<IAnalyticsSerializer> serializer;
    std::shared_ptr<IAnalyticsSender> sender;
    std::shared_ptr<Json> sessionContext;
};

class IAnalyticsManager : public Object {
public:
    virtual void LogEvent(AnalyticsEvent eventToLog) = 0;
    virtual void SubmitAllPendingEvents() = 0;
    virtual void LogImmediateAllAggregatedEvents() = 0;
    virtual void SetSessionParameter(const SessionEventContext& sessionContextParameter) = 0;
    virtual void AddAnalyticsPipe(std::shared_ptr<IEventBatcher> batcher,
                                  std::shared_ptr<IAnalyticsSerializer> serializer,
                                  std::shared_ptr<IAnalyticsSender> sender) = 0;
};

// Hands every event to each pipeline in the order they were added, keeps the aggregated events and the session
// parameters. Aggregated events go out when asked and when the application quits.
class AnalyticsManager : public IAnalyticsManager {
public:
    AnalyticsManager();
    static std::shared_ptr<AnalyticsManager> Create();

    void LogEvent(AnalyticsEvent eventToLog) override;
    void SubmitAllPendingEvents() override;

    template <class T, class V>
    void UpdateAggregatedEvent(const AnalyticsMember<T, V>& expression, int32_t delta) {
        aggregation.UpdateAggregationEvent(expression, delta);
    }
    template <class T, class V>
    void UpdateAggregatedEvent(const AnalyticsMember<T, V>& expression, float delta) {
        aggregation.UpdateAggregationEvent(expression, delta);
    }
    template <class T, class V>
    void UpdateAggregatedEvent(const AnalyticsMember<T, V>& expression, int64_t delta) {
        aggregation.UpdateAggregationEvent(expression, delta);
    }
    template <class T>
    void LogImmediateAggregatedEvent() {
        if (std::shared_ptr<T> event = aggregation.PopAggregationEvent<T>())
            for (const auto& pipeline : pipelines)
                pipeline->LogImmediate(event);
    }

    void LogImmediateAllAggregatedEvents() override;
    void SetSessionParameter(const SessionEventContext& sessionContextParameter) override;
    void AddAnalyticsPipe(std::shared_ptr<IEventBatcher> batcher, std::shared_ptr<IAnalyticsSerializer> serializer,
                          std::shared_ptr<IAnalyticsSender> sender) override;

    const Json& SessionParameters() const;

private:
    std::vector<std::shared_ptr<AnalyticsPipeline>> pipelines;
    std::shared_ptr<Json> sessionContext = std::make_shared<Json>(Json::object());
    AnalyticsAggregationEventManager aggregation;
};

// Collects events and submits them as a batch when the batch is full, a time-out after the last event, on pause,
// resume and quit, or when asked.
class AnalyticsEventBatcher : public IEventBatcher {
public:
    AnalyticsEventBatcher();
    ~AnalyticsEventBatcher() override;

    void EnqueueIntoBatch(AnalyticsEvent objectToEnqueue) override;
    void SetupBatcher(BatcherConfig config) override;
    void SubmitBatch() override;
    int PendingCount() const;

private:
    Routine CountDown(float seconds);

    float timeout = 0;
    int32_t batchQuantity = 0;
    std::optional<std::vector<AnalyticsEvent>> pending;
    std::shared_ptr<PlimsaCoroutine<>> countdown;
};

// Submits every event at once as a batch of one.
class DummyAnalyticsNonBatchingBatcher : public IEventBatcher {
public:
    void EnqueueIntoBatch(AnalyticsEvent objectToEnqueue) override;
    void SetupBatcher(BatcherConfig config) override;
    void SubmitBatch() override;
};

// Turns everything into one empty record on the single-event path.
class DummyAnalyticsSerializer : public IAnalyticsSerializer {
public:
    void LogEvent(AnalyticsEvent eventToLog, const Json& sessionContext) override;
    void LogEventBatch(std::vector<AnalyticsEvent> eventsToLog, const Json& sessionContext) override;
};

// Drops everything.
class DummyAnalyticsSender : public IAnalyticsSender {
public:
    void SubmitSingleEvent(SerializedEventToSend eventToSend) override;
    void SubmitBatchedEvent(SerializedEventToSend eventToSend) override;
};

// Makers of the Mixpanel parts, which live in a module of their own that sets them; until it does, those kinds
// give the dummy parts.
struct AnalyticsPartMakers {
    static inline std::function<std::shared_ptr<IAnalyticsSerializer>(std::string distinctId, std::string token)>
        MixPanelSerializer;
    static inline std::function<std::shared_ptr<IAnalyticsSender>()> MixPanelSender;
};

namespace AnalyticsManagerInitialiser {

// One pipeline per provider, in order. Throws for an unknown batcher kind and for a Mixpanel provider without a
// "Token" key.
std::shared_ptr<AnalyticsManager> InstantiateAnalyticsManager(const AnalyticsSettings& analyticsSettings);

} // namespace AnalyticsManagerInitialiser

} // namespace PlimsaTools::Analytics
