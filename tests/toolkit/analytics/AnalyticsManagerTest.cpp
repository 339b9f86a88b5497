/*
 * Sends named events through an analytics pipe of batcher, serializer and sender, and checks when
 * they leave and in what grouping. The fixture joins a real manager and batcher to a recording
 * serializer and a recording sender. The serializer notes each call with its session values and
 * then dispatches a record, which is how the sender gets its turn. Pending events are pushed out
 * by batch size, time-out, pause, session change, quit or a manual submit, and the tests read the
 * resulting order from the recorded strings.
 */
#include "toolkit/analytics/AnalyticsManager.h"

#include "core/toolkit/PlimsaBehaviour.h"
#include "support/Frames.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>

namespace {

using namespace PlimsaTools::Analytics;
using testing::ElementsAre;
using testing::HasSubstr;

// Only moves is added to the members that get serialized. The float and 64-bit fields are there
// for the aggregation test, which adds to each of the three number types.
struct LevelStats : AbstractAnalyticsEvent {
    std::string EventName() const override { return "level_stats"; }
    Json Members() const override {
        Json members = AbstractAnalyticsEvent::Members();
        members["moves"] = moves;
        return members;
    }
    int32_t moves = 0;
    float seconds = 0;
    int64_t coins = 0;
};

struct Named : AbstractAnalyticsEvent {
    explicit Named(std::string name = "") : name(std::move(name)) {}
    std::string EventName() const override { return name; }
    std::string name;
};

struct Session : SessionEventContext {
    Json Members() const override { return values; }
    Json values;
};

// Writes down what reaches it: "single:<names>" or "batch:<names>", with the session as it was then.
class RecordingSerializer : public IAnalyticsSerializer {
public:
    void LogEvent(AnalyticsEvent eventToLog, const Json& sessionContext) override {
        calls.push_back("single:" + eventToLog->EventName());
        sessions.push_back(sessionContext);
        // Without this dispatch the sender would receive nothing, since the serializer hands over
        // its result by signal and not by return value.
        OnSendSerializedEvent.Dispatch(SerializedEventToSend{eventToLog->EventName(), std::nullopt});
    }
    // Names are joined in the order received, so a and b give "batch:a,b". An empty batch would
    // still leave a bare "batch:" entry, which lets the exact list comparisons catch a needless
    // submit.
    void LogEventBatch(std::vector<AnalyticsEvent> eventsToLog, const Json& sessionContext) override {
        std::string names;
        for (const AnalyticsEvent& event : eventsToLog)
            names += (names.empty() ? "" : ",") + event->EventName();
        calls.push_back("batch:" + names);
        sessions.push_back(sessionContext);
        OnSendSerializedEventBatch.Dispatch(SerializedEventToSend{names, std::nullopt});
    }
    std::vector<std::string> calls;
    std::vector<Json> sessions;
};

class RecordingSender : public IAnalyticsSender {
public:
    void SubmitSingleEvent(SerializedEventToSend eventToSend) override { singles.push_back(eventToSend); }
    void SubmitBatchedEvent(SerializedEventToSend eventToSend) override { batches.push_back(eventToSend); }
    std::vector<SerializedEventToSend> singles, batches;
};

class Analytics : public testing::Test {
protected:
    std::shared_ptr<AnalyticsEventBatcher> AddPipe(BatcherConfig config) {
        auto batcher = std::make_shared<AnalyticsEventBatcher>();
        // The batcher gets its size and time-out before it joins the manager, so the first event
        // logged already falls under them.
        batcher->SetupBatcher(config);
        manager->AddAnalyticsPipe(batcher, serializer, sender);
        return batcher;
    }
    void Log(const std::string& name) { manager->LogEvent(std::make_shared<Named>(name)); }

    std::shared_ptr<AnalyticsManager> manager = AnalyticsManager::Create();
    std::shared_ptr<RecordingSerializer> serializer = std::make_shared<RecordingSerializer>();
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
};

TEST_F(Analytics, WithoutSizeOrTimeOutEveryEventGoesAloneThroughTheWholePipe) {
    // Neither size nor time-out: every event alone.
    const auto alone = AddPipe(BatcherConfig());
    Log("a");
    // Even a lone event takes the batch path here; "single:" entries come from aggregated events
    // logged at once and from the non-batching batcher.
    EXPECT_THAT(serializer->calls, ElementsAre("batch:a"));
    ASSERT_EQ(sender->batches.size(), 1u);
    EXPECT_EQ(sender->batches[0].SerializedEvent, "a");
}

TEST_F(Analytics, ABatchOfThreeWaitsForItsThirdEventOrAPauseOrAManualSubmit) {
    const auto batcher = AddPipe(BatcherConfig(3, 0));
    Log("a");
    Log("b");
    // A time-out of 0 means none: a minute passes and the two events still wait for a third.
    RunSeconds(60);
    EXPECT_TRUE(serializer->calls.empty());
    Log("c");
    Log("d");
    // Both values of the pause signal submit: true sends d, and false sends e.
    PDMonoHelper::HelperGameObject().ApplicationPause.Dispatch(true);
    Log("e");
    PDMonoHelper::HelperGameObject().ApplicationPause.Dispatch(false);
    Log("f");
    manager->SubmitAllPendingEvents();
    // Nothing is pending any more, so this second submit must not add an entry to the list below.
    manager->SubmitAllPendingEvents();
    EXPECT_THAT(serializer->calls, ElementsAre("batch:a,b,c", "batch:d", "batch:e", "batch:f"));
}

TEST_F(Analytics, ATimeOutRestartsWithEachEventAndAFullBatchStopsIt) {
    const auto batcher = AddPipe(BatcherConfig(3, 2));
    Log("a");
    RunSeconds(1);
    Log("b");
    // Event b came at 1 s and restarted the 2 s wait. At 2.5 s only 1.5 s have passed since b, so
    // nothing is out; had the wait still counted from a, it would have ended at 2 s. The next 0.6
    // s bring it to 2.1 s.
    RunSeconds(1.5);
    EXPECT_TRUE(serializer->calls.empty());
    RunSeconds(0.6);
    EXPECT_THAT(serializer->calls, ElementsAre("batch:a,b"));

    Log("c");
    Log("d");
    Log("e");
    // The third event, e, fills the batch and sends it without any time passing. f then starts a
    // batch of its own, with its own wait.
    Log("f");
    EXPECT_THAT(serializer->calls, ElementsAre("batch:a,b", "batch:c,d,e"));
    RunSeconds(2.1);
    EXPECT_THAT(serializer->calls, ElementsAre("batch:a,b", "batch:c,d,e", "batch:f"));
}

TEST_F(Analytics, ASessionChangeSubmitsWhatIsPendingAndLaterBatchesCarryTheNewValues) {
    const ToolkitLog log;
    AddPipe(BatcherConfig(5, 0));
    Session first;
    first.values = {{"level", 3}, {"name", "Ann"}};
    manager->SetSessionParameter(first);
    Log("a");
    Session second;
    second.values = {{"level", 4}, {"ratio", 0.5}};
    // Pending events leave before the new values are merged in; otherwise a would be reported with
    // level 4.
    manager->SetSessionParameter(second);
    // The session change has already sent a, so this call finds nothing and the count of recorded
    // sessions stays at two.
    manager->SubmitAllPendingEvents();
    Log("b");
    manager->SubmitAllPendingEvents();
    ASSERT_EQ(serializer->sessions.size(), 2u);
    EXPECT_EQ(serializer->sessions[0], (Json{{"level", 3}, {"name", "Ann"}}));
    // New values are merged into the old ones: level is replaced, ratio is added, and name stays
    // because the second session does not mention it.
    EXPECT_EQ(serializer->sessions[1], (Json{{"level", 4}, {"name", "Ann"}, {"ratio", 0.5}}));
    EXPECT_THAT(log.All(), HasSubstr("Session Parameter Set: name:Ann"));
}

TEST_F(Analytics, AggregatedMembersAddUpGoOutOnceAndStartAgainAndQuitSendsThemBeforeTheBatches) {
    const ToolkitLog log;
    AddPipe(BatcherConfig(5, 0));
    manager->UpdateAggregatedEvent(ANALYTICS_MEMBER(LevelStats, moves), 2);
    manager->UpdateAggregatedEvent(ANALYTICS_MEMBER(LevelStats, moves), 3);
    manager->UpdateAggregatedEvent(ANALYTICS_MEMBER(LevelStats, seconds), 1.5f);
    // This amount does not fit into 32 bits, so the aggregation has to take the full width of the
    // field.
    manager->UpdateAggregatedEvent(ANALYTICS_MEMBER(LevelStats, coins), int64_t{1} << 40);
    EXPECT_THAT(log.All(), HasSubstr("  field:moves = 2\n"));
    // 2 + 3 = 5: the update adds to the member and does not overwrite it. The line break in the
    // expected text keeps 5 from matching a longer number such as 50.
    EXPECT_THAT(log.All(), HasSubstr("  field:moves = 5\n"));
    EXPECT_THAT(log.All(), HasSubstr("Create new aggreagted event of "));

    manager->LogImmediateAggregatedEvent<LevelStats>();
    // The first call sent the aggregate and dropped it, so the second has nothing to send and the
    // list below holds one entry.
    manager->LogImmediateAggregatedEvent<LevelStats>();
    EXPECT_THAT(serializer->calls, ElementsAre("single:level_stats"));
    EXPECT_EQ(sender->singles.size(), 1u);

    manager->UpdateAggregatedEvent(ANALYTICS_MEMBER(LevelStats, moves), 1);
    // The sum starts again from zero: a leftover total would give 6 here.
    EXPECT_THAT(log.All(), HasSubstr("  field:moves = 1\n"));
    Log("pending");
    PDMonoHelper::HelperGameObject().ApplicationQuit.Dispatch();
    // On quit the aggregated event goes out ahead of the pending batch.
    EXPECT_THAT(serializer->calls, ElementsAre("single:level_stats", "single:level_stats", "batch:pending"));
}

TEST(AnalyticsInitialiser, ProvidersBecomePipelinesAndBadSettingsFailTheBuild) {
    AnalyticsProviderSettings dummy;
    dummy.batcherType = BatcherType::NonBatchingDummy;
    dummy.serializerType = SerializerType::Dummy;
    dummy.senderType = SenderType::Dummy;
    const auto manager = AnalyticsManagerInitialiser::InstantiateAnalyticsManager({{dummy}});
    manager->LogEvent(std::make_shared<Named>("x"));

    AnalyticsProviderSettings unknown = dummy;
    // A value with no matching enumerator stands second in the list, so a good provider before it
    // does not rescue the build.
    unknown.batcherType = static_cast<BatcherType>(7);
    try {
        AnalyticsManagerInitialiser::InstantiateAnalyticsManager({{dummy, unknown}});
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("batcher"));
    }
    AnalyticsProviderSettings noToken;
    // Settings left at their defaults fail with a different exception type than an unknown batcher
    // does.
    EXPECT_THROW(AnalyticsManagerInitialiser::InstantiateAnalyticsManager({{noToken}}), std::out_of_range);

    // The dummy serializer hands the sender an empty record on the single-event path.
    auto recording = std::make_shared<RecordingSender>();
    const auto direct = AnalyticsManager::Create();
    direct->AddAnalyticsPipe(std::make_shared<DummyAnalyticsNonBatchingBatcher>(),
                             std::make_shared<DummyAnalyticsSerializer>(), recording);
    direct->LogEvent(std::make_shared<Named>("y"));
    // The non-batching batcher uses the single-event path, so the record arrives among the singles
    // and the batches stay empty.
    ASSERT_EQ(recording->singles.size(), 1u);
    EXPECT_FALSE(recording->singles[0].SerializedEvent);
    EXPECT_TRUE(recording->batches.empty());
}

} // namespace
