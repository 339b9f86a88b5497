/*
 * Drives the rating prompt and the push logic with game events on a test clock and checks what
 * they store and show. The rating tests restart the logic under different build numbers and send
 * homecomings, while a replaced popup callback records the requests. The push tests deliver tokens
 * by hand, send room and purchase events, and count heartbeats at a local HTTP server. Prompt
 * history lives in the settings and so outlasts the component; tokens, room and payment marks are
 * read back through the user data.
 */
#include "analytics/ZRatingLogic.h"

#include "analytics/FirebaseLogic.h"
#include "analytics/SorvellBI.h"
#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "core/performance/BuildSettings.h"
#include "events/Home.h"
#include "events/Sharing.h"
#include "events/Store.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZRoomData.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Messaging.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "server/ZHttpClient.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/TestServer.h"
#include "tables/Table.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

constexpr int firstRateLevel = 4;
// Counted in seconds of the test clock, which RunSeconds() moves forward.
constexpr int rateUsCd = 3600;

class Rating : public testing::Test {
protected:
    void SetUp() override {
        const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
        config->FirstRateLevel = firstRateLevel;
        config->RateUsCd = rateUsCd;
        config->HeartBeatInterval = 0;
    }

    // Starts the logic as a run of the given build does.
    Handle<ZRatingLogic> Start(int build) {
        // The build number has to be set before the component is added, because the owned versions
        // are expected to include it as soon as Start() returns.
        BuildSettings::Current()->buildNumber = build;
        // The old component goes at once, so that two of them cannot answer the same homecoming
        // and record two prompts.
        if (logic)
            logic->GetObject()->DestroyImmediately();
        logic = SceneObject::Create("rating")->AddComponent<ZRatingLogic>();
        logic->showPopup = [this](Ref<ShowPopupData> request) { shown.push_back(request->popupType); };
        return logic;
    }

    void ReturnHome(ToHomeType type = ToHomeType::GameToHome) {
        events->Send(GameEvents::ToHomeFinished::Create(type));
    }

    // Members are constructed in this order, so the player data exists before the event manager
    // and the logic that work with it.
    PlayerDataWorld world;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZRatingLogic> logic;
    std::vector<PopupType> shown;
};

TEST_F(Rating, NewPlayerIsAskedOnceAtTheFirstRateLevel) {
    Start(100);
    EXPECT_EQ(logic->ownedBuildNumbers(), std::set<int>{100});
    EXPECT_FALSE(logic->newVersionUpdated());
    world.userData->SetLevel(firstRateLevel);
    // Coming home from the login shows nothing and does not use up the prompt: the next return
    // from a game still gets it, and the one after that does not.
    ReturnHome(ToHomeType::LoginToHome);
    EXPECT_TRUE(shown.empty());
    ReturnHome();
    ReturnHome();
    EXPECT_EQ(shown, std::vector<PopupType>{PopupType::RateUs});
    EXPECT_EQ(Service<Settings>().GetInt("zrl.rating.version"), 100);
    EXPECT_FALSE(logic->isNewUser());
}

TEST_F(Rating, ANewBuildAsksOnceAndADeclineComesBackAfterTheCoolDown) {
    Start(100);
    world.userData->SetLevel(firstRateLevel);
    ReturnHome();
    shown.clear();
    Start(101);
    EXPECT_TRUE(logic->newVersionUpdated());
    // Level 9 is past the first rate level of 4, so the prompt that follows is due to the new
    // build and not to reaching that level.
    world.userData->SetLevel(9);
    ReturnHome();
    ReturnHome();
    EXPECT_EQ(shown.size(), 1u);
    events->Send(GameEvents::DontRateIt::Create());
    // One second short of the 3600 the decline still holds. The single second further down reaches
    // exactly 3600, which is enough for the second prompt.
    RunSeconds(rateUsCd - 1);
    ReturnHome();
    EXPECT_EQ(shown.size(), 1u);
    RunSeconds(1);
    ReturnHome();
    EXPECT_EQ(shown.size(), 2u);
    // Agreeing in this build stops the cool-down prompt.
    events->Send(GameEvents::RateIt::Create());
    ReturnHome();
    EXPECT_EQ(shown.size(), 2u);
    // The decline survives a restart of the same build, and a new build forgets it.
    Start(101);
    EXPECT_TRUE(Service<Settings>().HasKey("zrl.dont.rate.it.timestamp"));
    Start(102);
    EXPECT_FALSE(Service<Settings>().HasKey("zrl.dont.rate.it.timestamp"));
    EXPECT_EQ(Service<Settings>().GetString("zrl.owned.versions"), "[100,101,102]");
}

TEST_F(Rating, StoredDeclineMomentRoundTrips) {
    const DateTime moment(2026, 1, 14, 9, 30, 0, DateTimeKind::Local);
    const int64_t stored = ZRatingLogic::EncodeLocalTime(moment);
    // A local moment is stored as a negative number, so a sign check must not be used to tell a
    // missing or broken value from a good one.
    EXPECT_LT(stored, 0);
    EXPECT_EQ(ZRatingLogic::DecodeLocalTime(stored).Ticks(), moment.Ticks());
    // Text that does not parse must not throw when the logic starts, and it counts as a cool-down
    // that has not passed.
    Service<Settings>().SetString("zrl.dont.rate.it.timestamp", "not a number");
    Start(100);
    EXPECT_FALSE(logic->ratingTimeCdPassed());
}

class PushToken : public testing::Test {
protected:
    // Keeps the callback it is given, so a test can deliver tokens whenever it wants and more than
    // once, as a token refresh would.
    struct TokenPush : Push {
        bool IsAvailable() const override { return true; }
        void Start(Callback<void(std::string)> answer) override { token = std::move(answer); }
        Callback<void(std::string)> token;
    };

    PlayerDataWorld world;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
};

TEST_F(PushToken, TokenGoesToBothSectionsAndTheRoomFlagFollowsTheNewRoom) {
    Config::Table<Config::GameConfig>::FindBy_Id(1)->HeartBeatInterval = 0;
    // The service has to be in place before the component is added, since adding it is what fills
    // the token callback called below.
    auto& push = ProvideService<Push>(std::make_unique<TokenPush>());
    const Handle<FirebaseLogic> logic = SceneObject::Create("push")->AddComponent<FirebaseLogic>();
    push.token("token-1");
    push.token("token-2");
    EXPECT_EQ(world.userData->FBToken(), "token-2");
    EXPECT_EQ(world.userData->GetData()->firebasePushData->key, "token-2");
    EXPECT_EQ(SorvellBI::PushToken(), "token-2");
    // The BI record of a token goes once per installation.
    EXPECT_EQ(Service<Settings>().GetInt("sorvell.bi.fresh.fcm_token_init"), 1);

    ZFirebaseData data(world.userData);
    events->Send(
        GameEvents::NewRoomUnlocked::Create(ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), 7), nullptr));
    EXPECT_EQ(world.userData->NewRoomId(), 7);
    EXPECT_TRUE(data.NewRoom());
    // Entering room 3 leaves the flag set. It clears on entering room 7, the one that was
    // unlocked, and even then the stored room id stays 7.
    auto other = MakeRef<Config::RoomConfig::Row>();
    other->Id = 3;
    events->Send(StoryLogic::ZGH_EnterRoom::Create(other));
    EXPECT_TRUE(data.NewRoom());
    auto room = MakeRef<Config::RoomConfig::Row>();
    room->Id = 7;
    events->Send(StoryLogic::ZGH_EnterRoom::Create(room));
    EXPECT_FALSE(data.NewRoom());
    EXPECT_EQ(world.userData->NewRoomId(), 7);
    events->Send(GameEvents::IAP_Purchase_Success::Create("gems"));
    EXPECT_EQ(data.LastPayTime(), testStartTime);
}

TEST_F(PushToken, HeartbeatsGoScrambledAtStartAndThenEveryInterval) {
    TestServer server;
    // The handler runs on a server thread while the test thread counts, so both sides take this
    // lock before touching the list.
    std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> beats;
    server.server.Post("/account/heartbeat", [&](const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        beats.emplace_back(request.get_header_value("Content-Type"), request.body);
        response.set_content("", "application/octet-stream");
    });
    server.Start();
    // The first beat goes out when the logic starts, so the server must be running and its address
    // filled in before the component is created.
    ApplicationContext::Instance().Servers.fill(server.Url());
    Config::Table<Config::GameConfig>::FindBy_Id(1)->HeartBeatInterval = 30;
    const auto count = [&] {
        const std::lock_guard lock(mutex);
        return beats.size();
    };
    // Alternates game frames with short real sleeps, because the request crosses real threads.
    // After 400 rounds, about two seconds of sleeping, it gives up without a word, so the caller
    // has to check the count itself.
    const auto awaitBeats = [&](size_t wanted) {
        for (int i = 0; i < 400 && count() < wanted; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    SceneObject::Create("push")->AddComponent<FirebaseLogic>();
    awaitBeats(1);
    ASSERT_EQ(count(), 1U);
    RunSeconds(20);
    EXPECT_EQ(count(), 1U) << "a beat before its interval";
    // Together with the 20 seconds before, this makes 31, just past the interval of 30.
    RunSeconds(11);
    awaitBeats(2);
    ASSERT_EQ(count(), 2U);
    // Taken after the last count(), which locks the same mutex. A std::mutex may not be locked
    // twice by one thread.
    const std::lock_guard lock(mutex);
    for (const auto& [type, body] : beats) {
        EXPECT_EQ(type, "application/octet-stream; charset=UTF-8");
        EXPECT_EQ(body.find("uid"), std::string::npos) << "the beat went in the clear";
        EXPECT_EQ(Json::parse(Cipher::PayloadCipher::Decrypt(body, ZHttpClient::PayloadKey())),
                  Json({{"uid", world.userData->GetUserId()}}));
    }
}

} // namespace
