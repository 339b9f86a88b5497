/*
 * Carries analytics events from the game to the senders through one or more pipelines. The manager
 * hands an event to each pipeline's batcher, the batcher's signals feed the serializer, and the
 * serializer's signals feed the sender; the parts are linked only by the listeners that the
 * pipeline's constructor adds. Aggregated events are summed up per type in the manager and later
 * go straight to the serializers, past the batchers. The manager and its pipelines share one JSON
 * object of session parameters, so queued events must be submitted before that object changes.
 */
#include "toolkit/analytics/AnalyticsManager.h"

#include "core/toolkit/ArgumentValidator.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Time.h"

#include <stdexcept>

namespace PlimsaTools::Analytics {

namespace {

// Text for the trace log only. A string comes back without the quotes that dump() would put round
// it, and null becomes an empty text instead of the word null.
std::string ValueText(const Json& value) {
    if (value.is_null())
        return "";
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

} // namespace

AbstractAnalyticsEvent::AbstractAnalyticsEvent() : EventTime(DateTime::Now()) {}

// An override should start from this object and add its own members, or the name and time are lost
// from the payload. The time text stops at whole seconds and carries no zone offset.
Json AbstractAnalyticsEvent::Members() const {
    Json members = Json::object();
    members["EventName"] = EventName();
    members["EventTime"] = EventTime.ToString("yyyy-MM-ddTHH:mm:ss");
    return members;
}

BatcherConfig::BatcherConfig(int32_t maxBatchSize, float maxBatchTimeout)
    : MaxBatchSize(maxBatchSize), MaxBatchTimeout(maxBatchTimeout) {}

// Walks `order` and not the map, since the map is sorted by type index, which says nothing about
// when a type was first updated. Each type in `order` must have an entry in `events`, otherwise
// at() throws; the two are therefore filled and cleared together. The next update of a type starts
// a new instance.
std::vector<AnalyticsEvent> AnalyticsAggregationEventManager::PopAllAggregationEvent() {
    std::vector<AnalyticsEvent> all;
    for (const std::type_index& type : order)
        all.push_back(events.at(type));
    events.clear();
    order.clear();
    return all;
}

AnalyticsPipeline::AnalyticsPipeline(std::shared_ptr<IEventBatcher> batcher,
                                     std::shared_ptr<IAnalyticsSerializer> serializer,
                                     std::shared_ptr<IAnalyticsSender> sender, std::shared_ptr<Json> sessionContext)
    : batcher(std::move(batcher)),
      serializer(std::move(serializer)),
      sender(std::move(sender)),
      sessionContext(std::move(sessionContext)) {
    // The checks need `this->`, because the parameters have the same names as the members and have
    // already been moved from, so a plain `batcher` would be null here.
    if (!this->batcher)
        throw std::invalid_argument("Value cannot be null. (Parameter 'batcher')");
    if (!this->serializer)
        throw std::invalid_argument("Value cannot be null. (Parameter 'serializer')");
    if (!this->sender)
        throw std::invalid_argument("Value cannot be null. (Parameter 'sender')");
    // The session parameters are read when a batch is dispatched, not when the listener is added,
    // so a batch carries the values in force at its submission. The pointer must not be null, as
    // it is dereferenced for each event or batch.
    this->batcher->OnSubmitBatch.AddListener({this, [this](const std::vector<AnalyticsEvent>& batch) {
                                                  this->serializer->LogEventBatch(batch, *this->sessionContext);
                                              }});
    this->batcher->OnSubmitSingleEvent.AddListener(
        {this, [this](const AnalyticsEvent& event) { this->serializer->LogEvent(event, *this->sessionContext); }});
    this->serializer->OnSendSerializedEvent.AddListener(
        {this, [this](const SerializedEventToSend& serialized) { this->sender->SubmitSingleEvent(serialized); }});
    this->serializer->OnSendSerializedEventBatch.AddListener(
        {this, [this](const SerializedEventToSend& serialized) { this->sender->SubmitBatchedEvent(serialized); }});
}

void AnalyticsPipeline::LogEvent(AnalyticsEvent eventToLog) {
    batcher->EnqueueIntoBatch(std::move(eventToLog));
}

void AnalyticsPipeline::SubmitAllPendingEvents() {
    batcher->SubmitBatch();
}

// Events waiting in the batcher stay there, so an immediate event can reach the serializer before
// events that were logged earlier.
void AnalyticsPipeline::LogImmediate(AnalyticsEvent eventToLog) {
    serializer->LogEvent(std::move(eventToLog), *sessionContext);
}

// At quit the aggregated events go past the batchers, so it doesn't matter whether a batcher's own
// quit listener has already run.
AnalyticsManager::AnalyticsManager() {
    PDMonoHelper::HelperGameObject().ApplicationQuit.AddListener({this, [this] { LogImmediateAllAggregatedEvents(); }});
}

std::shared_ptr<AnalyticsManager> AnalyticsManager::Create() {
    return std::make_shared<AnalyticsManager>();
}

// The pipelines receive the same shared event, not copies, so a change made to it while it waits
// in a batch shows in each of them.
void AnalyticsManager::LogEvent(AnalyticsEvent eventToLog) {
    for (const auto& pipeline : pipelines)
        pipeline->LogEvent(eventToLog);
}

void AnalyticsManager::SubmitAllPendingEvents() {
    for (const auto& pipeline : pipelines)
        pipeline->SubmitAllPendingEvents();
}

// The aggregation is emptied once, before the loops, so that each pipeline gets the same set of
// events and none is sent again by a later call or at quit.
void AnalyticsManager::LogImmediateAllAggregatedEvents() {
    for (const AnalyticsEvent& event : aggregation.PopAllAggregationEvent())
        for (const auto& pipeline : pipelines)
            pipeline->LogImmediate(event);
}

void AnalyticsManager::SetSessionParameter(const SessionEventContext& sessionContextParameter) {
    // Queued events are serialized with the parameters they were logged under. Without this step
    // they would go out with the new values.
    for (const auto& pipeline : pipelines)
        pipeline->SubmitAllPendingEvents();
    // Through the JSON text, so that values are what a round trip gives.
    const Json members = Json::parse(sessionContextParameter.Members().dump());
    // Merges into the shared object: {a:1, b:2} updated with {b:3} becomes {a:1, b:3}. The object
    // is changed in place because the pipelines hold the same pointer; a new object would leave
    // them on the old values.
    for (const auto& [name, value] : members.items()) {
        (*sessionContext)[name] = value;
        Logger::CustomFormat("Session Parameter Set: " + name + ":" + ValueText(value), LogLevel::Trace);
    }
}

void AnalyticsManager::AddAnalyticsPipe(std::shared_ptr<IEventBatcher> batcher,
                                        std::shared_ptr<IAnalyticsSerializer> serializer,
                                        std::shared_ptr<IAnalyticsSender> sender) {
    const std::string names = " serializer:";
    const auto nameOf = [](const Object* part) { return part ? TypeName(typeid(*part)) : std::string(); };
    // The names are read before the pointers are moved into the pipeline, since afterwards they
    // would be null. A null part gives an empty name here, and then the pipeline's constructor
    // throws, so nothing is added or logged.
    const std::string batcherName = nameOf(batcher.get());
    const std::string serializerName = nameOf(serializer.get());
    const std::string senderName = nameOf(sender.get());
    pipelines.push_back(std::make_shared<AnalyticsPipeline>(std::move(batcher), std::move(serializer),
                                                            std::move(sender), sessionContext));
    Logger::CustomFormat("Pipe added to Analytics Manager batcher:" + batcherName + names + serializerName +
                             " sender:" + senderName,
                         LogLevel::Trace);
}

// A reference to the live object, so later calls of SetSessionParameter show through it.
const Json& AnalyticsManager::SessionParameters() const {
    return *sessionContext;
}

// A flush on pause keeps events from being lost if the application is ended in the background. The
// flag is ignored, so resuming flushes too.
AnalyticsEventBatcher::AnalyticsEventBatcher() {
    PDMonoHelperConcrete& helper = PDMonoHelper::HelperGameObject();
    helper.ApplicationPause.AddListener({this, [this](bool paused) {
                                             (void)paused;
                                             SubmitBatch();
                                         }});
    helper.ApplicationQuit.AddListener({this, [this] { SubmitBatch(); }});
}

AnalyticsEventBatcher::~AnalyticsEventBatcher() {
    if (countdown)
        countdown->Stop();
}

// New limits are first tested at the next enqueue; events already waiting aren't checked again,
// and a running countdown keeps its old length.
void AnalyticsEventBatcher::SetupBatcher(BatcherConfig config) {
    batchQuantity = config.MaxBatchSize;
    timeout = config.MaxBatchTimeout;
}

int AnalyticsEventBatcher::PendingCount() const {
    return pending ? static_cast<int>(pending->size()) : 0;
}

void AnalyticsEventBatcher::EnqueueIntoBatch(AnalyticsEvent objectToEnqueue) {
    if (!objectToEnqueue)
        return;
    if (!pending)
        pending.emplace();
    pending->push_back(std::move(objectToEnqueue));
    // With size 0 and time-out 0 each event goes out at once. With size 3 and time-out 0 the third
    // event submits the batch, and with size 0 and time-out 10 only the time counts.
    const bool unbatched = batchQuantity == 0 && timeout == 0;
    const bool batchFull = batchQuantity >= 1 && static_cast<int32_t>(pending->size()) >= batchQuantity;
    if (unbatched || batchFull) {
        SubmitBatch();
    } else if (timeout > 0) {
        // Each event restarts the wait. With a time-out of 10 s, events at 0 s and 6 s go out
        // together at about 16 s, not at 10 s.
        if (countdown)
            countdown->Stop();
        countdown = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine(CountDown(timeout));
    }
}

Routine AnalyticsEventBatcher::CountDown(float seconds) {
    // Taken before the first wait, so that the routine can tell after its last frame whether the
    // batcher still exists before it touches any member.
    const Lifetime alive = GetLifetime();
    const float until = Time::Now() + seconds;
    while (Time::Now() < until)
        co_await NextFrame{};
    if (alive.IsAlive())
        SubmitBatch();
}

void AnalyticsEventBatcher::SubmitBatch() {
    // A countdown left running after a size, pause or manual submit would cut the next batch
    // short.
    if (countdown && countdown->State() == YieldStateType::Running)
        countdown->Stop();
    // Pause, resume and quit often find nothing waiting; listeners then get no empty batch.
    if (!pending || pending->empty())
        return;
    const std::vector<AnalyticsEvent> batch = *pending;
    OnSubmitBatch.Dispatch(batch);
    pending->clear();
}

void DummyAnalyticsNonBatchingBatcher::EnqueueIntoBatch(AnalyticsEvent objectToEnqueue) {
    OnSubmitBatch.Dispatch(std::vector<AnalyticsEvent>{std::move(objectToEnqueue)});
}

void DummyAnalyticsNonBatchingBatcher::SetupBatcher(BatcherConfig config) {
    (void)config;
}

// Nothing is ever held back, so there is nothing to submit.
void DummyAnalyticsNonBatchingBatcher::SubmitBatch() {}

void DummyAnalyticsSerializer::LogEvent(AnalyticsEvent eventToLog, const Json& sessionContext) {
    (void)eventToLog;
    (void)sessionContext;
    OnSendSerializedEvent.Dispatch(SerializedEventToSend{});
}

// A batch of five events gives one empty record, not five.
void DummyAnalyticsSerializer::LogEventBatch(std::vector<AnalyticsEvent> eventsToLog, const Json& sessionContext) {
    (void)eventsToLog;
    (void)sessionContext;
    OnSendSerializedEvent.Dispatch(SerializedEventToSend{});
}

void DummyAnalyticsSender::SubmitSingleEvent(SerializedEventToSend eventToSend) {
    (void)eventToSend;
}

void DummyAnalyticsSender::SubmitBatchedEvent(SerializedEventToSend eventToSend) {
    (void)eventToSend;
}

namespace AnalyticsManagerInitialiser {

// The makers in AnalyticsPartMakers must be set before this call, because a pipeline keeps the
// parts it was built with. A serializer or sender that can't be made is replaced by a dummy, but a
// batcher isn't: it stays null and AddAnalyticsPipe throws. An empty provider list gives a manager
// without pipelines.
std::shared_ptr<AnalyticsManager> InstantiateAnalyticsManager(const AnalyticsSettings& analyticsSettings) {
    auto manager = std::make_shared<AnalyticsManager>();
    for (const AnalyticsProviderSettings& provider : analyticsSettings.Providers) {
        std::shared_ptr<IEventBatcher> batcher;
        if (provider.batcherType == BatcherType::AnalyticsBatcher) {
            batcher = std::make_shared<AnalyticsEventBatcher>();
            batcher->SetupBatcher(provider.batcherConfig);
        } else if (provider.batcherType == BatcherType::NonBatchingDummy) {
            batcher = std::make_shared<DummyAnalyticsNonBatchingBatcher>();
        }
        std::shared_ptr<IAnalyticsSerializer> serializer;
        if (provider.serializerType == SerializerType::MixPanelAnalyticsSerializer) {
            // The token is required even when no maker is set, so a provider without it throws
            // before the dummy fallback is reached.
            const auto token = provider.Keys.find("Token");
            if (token == provider.Keys.end())
                throw std::out_of_range("The given key 'Token' was not present in the dictionary.");
            if (AnalyticsPartMakers::MixPanelSerializer)
                serializer = AnalyticsPartMakers::MixPanelSerializer(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier(),
                                                                     token->second);
        }
        if (!serializer)
            serializer = std::make_shared<DummyAnalyticsSerializer>();
        std::shared_ptr<IAnalyticsSender> sender;
        if (provider.senderType == SenderType::MixPanelAnalyticsSender && AnalyticsPartMakers::MixPanelSender)
            sender = AnalyticsPartMakers::MixPanelSender();
        if (!sender)
            sender = std::make_shared<DummyAnalyticsSender>();
        manager->AddAnalyticsPipe(std::move(batcher), std::move(serializer), std::move(sender));
    }
    return manager;
}

} // namespace AnalyticsManagerInitialiser

} // namespace PlimsaTools::Analytics
