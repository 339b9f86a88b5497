/*
 * Tests the attribution manager with each provider its configuration can choose: the device one,
 * the mock and the disabled one. The fixture installs a scripted attribution service, which
 * records calls and answers only when a test tells it to. This separates asking for conversion
 * data from receiving it, so callbacks can be registered before the request, between request and
 * answer, and after the answer. Received data is compared in its text form.
 */
#include "toolkit/attribution/Appsflyer.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/Reporting.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The attribution service as a test drives it: it records the calls and answers when told to.
class ScriptedAttribution : public Attribution {
public:
    bool IsSending() const override { return true; }
    void Start() override { calls.push_back("start"); }
    // The name and the JSON text are joined without a separator, so an event reads as
    // level_up{"level":"3"}.
    void LogEvent(const std::string& name, const Json& values) override { calls.push_back(name + values.dump()); }
    std::string InstallId() const override { return "install-1"; }
    void Configure(const std::string& developerKey, const std::string& appId) override {
        calls.push_back("configure " + developerKey + " " + appId);
    }
    void SetDebug(bool on) override { calls.push_back(on ? "debug on" : "debug off"); }

    void Answer(const std::string& method, const std::string& argument) {
        // Until a listener has been set there is nobody to tell, and the answer is dropped.
        if (onAnswer)
            onAnswer(method, argument);
    }
    std::vector<std::string> calls;
};

class Attributions : public testing::Test {
protected:
    Attributions() {
        auto scripted = std::make_unique<ScriptedAttribution>();
        // The plain pointer is taken before ownership moves to the service registry. It stays
        // usable only as long as this service is the one installed.
        service = scripted.get();
        ProvideService<Attribution>(std::move(scripted));
    }

    Callback<void(const AppsflyerConversionData&)> Record() {
        // The callback keeps a pointer to the fixture without owning it, so it must not be called
        // after the test has ended.
        return {Unowned, [this](const AppsflyerConversionData& data) { answers.push_back(data.ToString()); }};
    }

    ScriptedAttribution* service = nullptr;
    std::vector<std::string> answers;
};

TEST_F(Attributions, TheDeviceProviderStartsTheServiceAndHandsItsAnswerToEveryoneWaiting) {
    AppsflyerConfiguration configuration{.AppsflyerDeveloperKey = "dev-key", .Debug = true};
    AppsflyerManager manager(configuration.GetAppsFlyerProvider("org.example.app"));
    EXPECT_FALSE(manager.IsInitialized());
    // Before Initialize, requests and rich events throw, while a plain event is accepted quietly.
    EXPECT_THROW(manager.SendConversionDataRequest(), std::logic_error);
    EXPECT_THROW(manager.TrackRichEvent("x", nullptr), std::logic_error);
    EXPECT_NO_THROW(manager.TrackEvent("x", "1"));

    manager.Initialize();
    ASSERT_TRUE(manager.CallbacksComponent());
    EXPECT_EQ(manager.CallbacksComponent()->GetObject()->name, "AppsFlyerTrackerCallbacks");
    // One callback is registered before the request and one after it. Neither may run until the
    // service answers, and then both get the same data.
    manager.ProcessConversionData(Record());
    manager.SendConversionDataRequest();
    manager.ProcessConversionData(Record());
    // The order matters: the key and app id are set before the start, and debug is switched on
    // last.
    EXPECT_THAT(service->calls, ElementsAre("configure dev-key org.example.app", "start", "debug on"));
    EXPECT_TRUE(answers.empty());

    service->Answer("didReceiveConversionData", R"({"af_status":"Organic"})");
    EXPECT_THAT(answers, ElementsAre(R"([AppsflyerConversionData: RawConversionData={"af_status":"Organic"}])",
                                     R"([AppsflyerConversionData: RawConversionData={"af_status":"Organic"}])"));
    // The answer is kept, so a callback that comes later is served at once, without a new request.
    manager.ProcessConversionData(Record());
    EXPECT_EQ(answers.size(), 3u);

    // An error is delivered like data.
    manager.SendConversionDataRequest();
    manager.ProcessConversionData(Record());
    service->Answer("didReceiveConversionDataWithError", "timeout");
    // The failure arrives through the same callback, with the text in Error and no raw data.
    EXPECT_EQ(answers.back(), "[AppsflyerConversionData: Error=timeout]");

    const AttributionEventData data{{"level", "3"}};
    manager.TrackRichEvent("level_up", &data);
    EXPECT_EQ(service->calls.back(), R"(level_up{"level":"3"})");
    EXPECT_EQ(manager.AppsflyerId(), "install-1");
}

TEST_F(Attributions, TheMockAnswersAtOnceAndAnInitializeReplacesTheCallbacksObject) {
    AppsflyerManager manager(AppsflyerConfiguration{.Mock = true}.GetAppsFlyerProvider("app"));
    manager.Initialize();
    const Handle<AppsFlyerTrackerCallbacks> first = manager.CallbacksComponent();
    manager.Initialize();
    // A frame has to pass before the replaced object is really gone and its handle turns false.
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(FindComponents<AppsFlyerTrackerCallbacks>().size(), 1u);

    manager.SendConversionDataRequest();
    manager.ProcessConversionData(Record());
    // No frame runs between the request and this check: the mock answers within the call itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_THAT(answers[0], testing::HasSubstr("af_status"));
    const std::optional<std::string> id = manager.AppsflyerId();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->rfind("FakeAppsFlyerId:", 0), 0u);
    // The prefix is followed by 36 characters, the length of a GUID written with hyphens. Asking
    // again must return the same id, not a newly made one.
    EXPECT_EQ(id->size(), std::string("FakeAppsFlyerId:").size() + 36);
    EXPECT_EQ(manager.AppsflyerId(), id);
}

TEST_F(Attributions, TheDisabledProviderWinsAndNeverAnswers) {
    // Both flags are set, so this pins the precedence: were the mock chosen, there would be an
    // answer and an id.
    AppsflyerManager manager(AppsflyerConfiguration{.Disabled = true, .Mock = true}.GetAppsFlyerProvider("app"));
    manager.Initialize();
    manager.SendConversionDataRequest();
    manager.ProcessConversionData(Record());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(manager.AppsflyerId(), std::nullopt);
    EXPECT_EQ(manager.AppsflyerId(), std::nullopt);
    // A manager without a provider has to fail with a clear exception, not a null access.
    EXPECT_THROW(AppsflyerManager(nullptr).Initialize(), std::logic_error);
}

} // namespace
