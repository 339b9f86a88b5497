/*
 * Feeds events and purchases into the tracking manager and its providers and reads back what comes
 * out. The fakes below record what they are given, so a test can compare names and parameters as
 * they would leave the game. Some tests build a provider by hand around such a fake; others
 * register it by type, so that the manager initialises it and it finds its service itself. The
 * last test starts from game events, which the funnel logic turns into tracked ones.
 */
#include "analytics/ZTrackingManager.h"

#include "analytics/ZFunnelLogic.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Story.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Reporting.h"
#include "support/ScriptedSdk.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Leaves the purchase call to the base class, so a purchase arrives here as an ordinary event. The
// two lists grow together: maps[i] belongs to names[i].
struct Listening : VudeROD::ZTrackingProvider {
    void Init() override {}
    void LogEvent(const std::string& name, float, TrackingMap dict) override {
        names.push_back(name);
        maps.push_back(dict);
    }
    std::vector<std::string> names;
    std::vector<TrackingMap> maps;
};

struct Social : SocialAppEvents {
    bool IsInitialized() const override { return ready; }
    void LogAppEvent(const std::string& name, std::optional<float>, const TrackingParams&) override {
        sent.push_back(name);
    }
    void LogPurchase(float, const std::string&, const TrackingParams&) override { ++purchases; }
    bool ready = false;
    std::vector<std::string> sent;
    int purchases = 0;
};

struct Messaging : VudeROD::AppAnalyticsSdk {
    // Answers before it returns, so a provider's Init has its result by the time it comes back.
    // With the status 0 the provider below starts to send.
    void CheckDependencies(std::function<void(int)> done) override { done(status); }
    void LogEvent(const std::string& name) override { calls.push_back({name, {}}); }
    void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) override {
        calls.push_back({name, params});
    }
    int status = 0;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> calls;
};

TEST(Tracking, FreshEventsGoOutOncePerInstallationEvenWithoutProviders) {
    ZTrackingManager::LogFreshEvent("app_launch", nullptr);
    // The mark is set under the event's name although nobody was listening, so the event is spent.
    EXPECT_EQ(Service<Settings>().GetInt("tracking.fresh.app_launch"), 1);
    auto provider = ZTrackingManager::RegisterProvider<Listening>();
    ZTrackingManager::AddProvider(provider);
    ZTrackingManager::LogFreshEvent("app_launch", nullptr);
    ZTrackingManager::LogFreshEvent("start_loading", nullptr);
    // Two calls to two entries would make four names; the mark stops the second call, which leaves
    // the two of the first.
    ZTrackingManager::LogFreshEvent("start_loading", nullptr);
    // Added twice, it hears each event twice.
    EXPECT_THAT(provider->names, ElementsAre("start_loading", "start_loading"));
}

TEST(Tracking, BasePurchaseSetsItsEntriesOnTheSharedMap) {
    auto first = ZTrackingManager::RegisterProvider<Listening>();
    auto second = ZTrackingManager::RegisterProvider<Listening>();
    auto map = std::make_shared<TrackingParams>(TrackingParams{{"productId", std::string("gems")}});
    ZTrackingManager::LogPurchase(4.99f, "USD", map);
    EXPECT_THAT(second->names, ElementsAre("purchases"));
    // The base class writes into the caller's own map, not into a copy, so a map handed to
    // LogPurchase comes back changed.
    EXPECT_EQ(TrackingText(*map->Find("currency")), "USD");
    // Without a map from the caller the event still carries one. It has index 1, after the
    // purchase above.
    ZTrackingManager::LogPurchase(1.0f, "USD", nullptr);
    EXPECT_NE(first->maps.at(1)->Find("logPurchase"), nullptr);
}

TEST(Tracking, SocialProviderCachesUntilReadyAndKeepsTheCacheWhenNotReady) {
    auto sdk = std::make_shared<Social>();
    ZTrackingProviderFB provider(sdk);
    // An entry without a value is dropped on the way into the cache: of a and b only b stays,
    // which gives the one entry checked below.
    provider.LogEvent("first", 0, std::make_shared<TrackingParams>(TrackingParams{{"a", {}}, {"b", 2}}));
    provider.LogEvent("second", 0, nullptr);
    // An event without a name is not kept: three calls, two cached items.
    provider.LogEvent("", 0, nullptr);
    ASSERT_EQ(provider._cachedList.size(), 2u);
    EXPECT_EQ(provider._cachedList[0].dict.entries.size(), 1u);
    // Not ready: nothing was replayed, so nothing is lost.
    provider.OnFacebookInited();
    EXPECT_EQ(provider._cachedList.size(), 2u);
    sdk->ready = true;
    provider.OnFacebookInited();
    // The replay runs from the newest item to the oldest, so the order of logging is not the order
    // of sending.
    EXPECT_THAT(sdk->sent, ElementsAre("second", "first"));
    EXPECT_TRUE(provider._cachedList.empty());
    // The two purchases differ only in is_sandbox and one of them gets through, so this flag
    // decides whether a purchase is sent.
    provider.LogPurchase(1, "USD", std::make_shared<TrackingParams>(TrackingParams{{"is_sandbox", true}}));
    provider.LogPurchase(1, "USD", std::make_shared<TrackingParams>(TrackingParams{{"is_sandbox", false}}));
    EXPECT_EQ(sdk->purchases, 1);
}

TEST(Tracking, MessagingProviderDecoratesNamesAndStripsUselessParameters) {
    auto sdk = std::make_shared<Messaging>();
    VudeROD::ZTrackingProviderAppAnalytics early(sdk);
    // Unlike the social provider, this one keeps no cache: an event logged before Init is gone and
    // is not among the three calls counted below.
    early.LogEvent("lost", 0, nullptr);
    EXPECT_TRUE(sdk->calls.empty());
    early.Init();
    early.SetUselessParams({"device", ""});
    early.LogEvent("game_start", 0, nullptr);
    early.LogEvent("only_device", 0, std::make_shared<TrackingParams>(TrackingParams{{"device", std::string("x")}}));
    // Values become text: 42 turns into "42" and true into "True". An entry without a value stays
    // as an empty text, where the social provider drops it.
    early.LogEvent("mixed", 0,
                   std::make_shared<TrackingParams>(TrackingParams{{"n", 42}, {"missing", {}}, {"flag", true}}));
    ASSERT_EQ(sdk->calls.size(), 3u);
    EXPECT_EQ(sdk->calls[0].first, "z_game_start");
    EXPECT_TRUE(sdk->calls[1].second.empty());
    EXPECT_EQ(sdk->calls[2].second,
              (std::vector<std::pair<std::string, std::string>>{{"n", "42"}, {"missing", ""}, {"flag", "True"}}));
}

struct SeenAnalytics : SilentAnalytics {
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    std::vector<std::pair<std::string, Json>> events;
};

// Registered by its type, the messaging provider reports through the device's analytics service.
TEST(Tracking, MessagingProviderRegisteredByTypeReachesTheDevicesAnalytics) {
    SeenAnalytics& analytics = ProvideService<Analytics>(std::make_unique<SeenAnalytics>());
    const auto provider = ZTrackingManager::RegisterProvider<VudeROD::ZTrackingProviderAppAnalytics>();
    // Registering has already run Init, so events logged from here on are not lost.
    EXPECT_TRUE(provider->m_initialized);
    ZTrackingManager::LogEvent("game_start", 0, nullptr);
    ZTrackingManager::LogEvent("level", 0, std::make_shared<TrackingParams>(TrackingParams{{"n", 42}, {"win", true}}));
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].first, "z_game_start");
    EXPECT_EQ(analytics.events[1].first, "z_level");
    EXPECT_EQ(analytics.events[1].second.dump(), R"({"n":"42","win":"True"})");
}

// Registered by its type, the social provider keeps its events while the device's network is not ready and sends
// them through the network once it is.
TEST(Tracking, SocialProviderRegisteredByTypeReachesTheDevicesNetwork) {
    auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
    network.available = false;
    const auto provider = ZTrackingManager::RegisterProvider<ZTrackingProviderFB>();
    ZTrackingManager::LogEvent("early", 0, nullptr);
    EXPECT_EQ(provider->_cachedList.size(), 1u);
    network.available = true;
    // The cached event goes out here, before the next one is logged, which gives the order checked
    // below.
    provider->OnFacebookInited();
    ZTrackingManager::LogEvent("later", 0, nullptr);
    ZTrackingManager::LogPurchase(4.99f, "USD", nullptr);
    EXPECT_THAT(network.events, ElementsAre("early", "later", "purchase USD"));
}

// Catches the JSON at the last step before sending and never calls the callback, so no result
// comes back.
struct SeenData : ZTrackingProviderInHouse {
    void SendData(const Json& data, std::function<void(bool, std::string)>) override { sent = data; }
    Json sent;
};

TEST(Tracking, InHouseProviderReadsJsonValuesAndPutsTheTypeLast) {
    SeenData provider;
    provider.LogEvent("level", 0,
                      std::make_shared<TrackingParams>(TrackingParams{{"count", 42}, {"name", std::string("tile")}}));
    // Numbers stay numbers here, whereas the messaging provider turns 42 into text.
    EXPECT_EQ(provider.sent.dump(), R"({"count":42,"name":"tile","type":"level"})");
}

TEST(Funnel, StepsByEvent) {
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<ZFunnelLogic> funnel = SceneObject::Create("funnel")->AddComponent<ZFunnelLogic>();
    auto provider = ZTrackingManager::RegisterProvider<Listening>();
    // The tail of the name is read as a number: 5 gives start_new_guide_5, and 07 gives
    // start_new_guide_7 without its zero. 12 and a missing number give no step.
    events->Send(GameEvents::FteStart::Create("intro_level_5"));
    events->Send(GameEvents::FteStart::Create("intro_level_12"));
    events->Send(GameEvents::FteStart::Create("intro_level_"));
    events->Send(GameEvents::FteStart::Create("intro_level_07"));
    events->Send(GameEvents::FteStart::Create("intro_sixth_change_room"));
    events->Send(GameEvents::FteEnd::Create("intro_sixth_change_room"));
    events->Send(GameEvents::FteStart::Create(""));
    events->Send(GameEvents::StoryStart::Create("3"));
    // Sending the same story again brings no second start_unlock_house.
    events->Send(GameEvents::StoryStart::Create("3"));
    events->Send(GameEvents::EraseStartGame::Create(3, {}, nullptr, {}));
    // 30 is a step of the funnel; 31 is not and leaves no name.
    events->Send(GameEvents::EraseStartGame::Create(30, {}, nullptr, {}));
    events->Send(GameEvents::EraseStartGame::Create(31, {}, nullptr, {}));
    events->Send(ZUIEvents::DialogPush::Create("Main_Name_Change_Dialog"));
    events->Send(ZUIEvents::DialogPush::Create("Other"));
    EXPECT_THAT(provider->names,
                ElementsAre("start_new_guide_5", "start_new_guide_7", "start_unlock_room", "end_unlock_room",
                            "start_unlock_house", "start_3", "start_30", "start_get_name"));
    EXPECT_EQ(TrackingText(*provider->maps.at(5)->Find("storyid")), "3");
}

} // namespace
