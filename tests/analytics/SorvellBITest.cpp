/*
 * Checks the reports that the BI client posts: their order and keys, what happens to them offline
 * or with a failing collector, and what the log shows of them. The Collector fixture runs a local
 * HTTP server that stores each posted body; its tests trigger reports, run frames until the bodies
 * have come and then inspect the JSON. The server's handler and the test share the stored bodies
 * under a mutex. The SorvellBIClient tests do without that fixture and look at the client's state,
 * the log and the number of running requests.
 */
#include "analytics/SorvellBI.h"

#include "analytics/ZSorvellLogic.h"
#include "core/ZEventManager.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "platform/base/Culture.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "server/ConnectivityService.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TestServer.h"
#include "tables/Table.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr const char* apiKey = "0123456789abcdef0123456789abcdef";

// The keys come in the object's own iteration order, so ElementsAre on the result pins the order
// of a report's fields as well as their names.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    return keys;
}

// Each test gets its own player world, server and empty list of bodies, so the counts given to
// Await start from zero.
class Collector : public testing::Test {
protected:
    void SetUp() override {
        server.server.Post("/api/eventReport", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a thread of the server, while the test reads the same lists.
            // Type and body are stored under one lock, so an index means the same request in both
            // lists.
            const std::lock_guard lock(mutex);
            contentTypes.push_back(request.get_header_value("Content-Type"));
            bodies.push_back(request.body);
            response.set_content("{\"code\":0}", "application/json");
        });
        server.Start();
        Settings& settings = Service<Settings>();
        settings.SetString(SorvellBIState::urlSetting, server.Url("/api/eventReport"));
        settings.SetString(SorvellBIState::apiKeySetting, apiKey);
        // Gives the first store row the product id that the tests' purchase events name; an event
        // whose product has no row is not reported.
        Config::Table<Config::IapStoreConfig>::Rows().at(0)->ProductIdentifierAndroid = "gems_499";
    }

    // Takes the lock only for the count. Callers must not hold the mutex already, since a
    // std::mutex can't be locked twice by one thread.
    size_t Received() {
        const std::lock_guard lock(mutex);
        return bodies.size();
    }

    // Runs frames until the collector holds `count` bodies, at most a few real seconds.
    void Await(size_t count) {
        // Gives up after 500 rounds of at least 5 milliseconds, so after 2.5 seconds or more.
        // Frames run between the sleeps so that the game side keeps moving while the server's
        // thread works.
        for (int i = 0; i < 500 && Received() < count; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Equality also catches a surplus report that has already arrived, not just a missing one.
        ASSERT_EQ(Received(), count);
    }

    Json Body(size_t index) {
        const std::lock_guard lock(mutex);
        // at() throws for a body that has not arrived, which fails the test instead of reading
        // past the end.
        return Json::parse(bodies.at(index));
    }

    // Received and Body lock one after the other, not together. That works because bodies are only
    // ever added, so an index below the count stays valid.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (size_t i = 0; i < Received(); ++i)
            names.push_back(Body(i)["event"]);
        return names;
    }

    PlayerDataWorld world;
    TestServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::vector<std::string> contentTypes;
    // The event bus exists before a test body starts, and so before the ZSorvellLogic that a test
    // adds.
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
};

// Follows one purchase and one level through the logic. Each step waits for its report before the
// next begins, because separate requests could overtake each other and the test checks the order
// of arrival.
TEST_F(Collector, PlayedLevelAndPurchaseArriveWithTheirKeysInOrder) {
    const Handle<ZSorvellLogic> logic = SceneObject::Create("bi")->AddComponent<ZSorvellLogic>();
    const Ref<ZUserData> player = world.userData;

    // The place, item, price and count given here are expected again in the recharge report,
    // although the event that triggers it carries only the product and the transaction.
    ZSorvellLogic::PURCHASE_CLICK("Shop", "7", "4.99", "1", "0", "1");
    Await(1);
    player->ModifyGems(100, "iap");
    Await(2);
    events->Send(GameEvents::IAPServerCheckPass::Create(nullptr, "gems_499", "T42"));
    Await(3);
    events->Send(GameEvents::Tile::TilePlayLevel::Create(12));
    Await(4);
    player->ModifyCoins(-50000, "level");
    Await(5);

    EXPECT_THAT(Events(), ElementsAre("purchase_click", "deliver", "recharge", "level_enter", "consume"));
    const Json first = Body(0);
    EXPECT_THAT(Keys(first), ElementsAre("apiKey", "uid", "afid", "event", "version", "data"));
    EXPECT_EQ(first["apiKey"], apiKey);
    EXPECT_EQ(first["uid"], PlayerDataWorld::clientId);
    EXPECT_THAT(Keys(first["data"]), ElementsAre("itemPos", "itemId", "price", "count", "roomId", "level",
                                                 "energy_amount", "balance", "version", "time"));
    EXPECT_THAT(Keys(first["data"]["balance"]), ElementsAre("金币", "钻石", "体力"));

    const Json deliver = Body(1)["data"];
    EXPECT_THAT(Keys(deliver), ElementsAre("type", "reason", "count", "balance", "version", "time"));
    EXPECT_EQ(deliver["type"], "Gems");
    EXPECT_EQ(deliver["count"], "100");
    // A change of one currency reports only that currency's balance, as a number; the click and
    // the recharge carry all three.
    EXPECT_EQ(deliver["balance"], Json({{"钻石", player->GetGems()}}));

    const Json recharge = Body(2)["data"];
    EXPECT_THAT(Keys(recharge),
                ElementsAre("orderId", "transactionId", "itemId", "itemPos", "price", "energy_amount", "purchaseTimes",
                            "count", "balance", "roomId", "level", "version", "time", "isTest"));
    // The product id and the transaction id joined: "gems_499" and "T42".
    EXPECT_EQ(recharge["orderId"], "gems_499T42");
    EXPECT_EQ(recharge["itemId"], "7");
    EXPECT_EQ(recharge["itemPos"], "Shop");
    EXPECT_EQ(recharge["price"], "4.99");
    EXPECT_EQ(recharge["purchaseTimes"], "1");
    // The balance is the one from the click, not the present one: 100 gems were added between the
    // two reports.
    EXPECT_EQ(recharge["balance"], first["data"]["balance"]);
    EXPECT_EQ(recharge["isTest"], false);

    const Json enter = Body(3)["data"];
    EXPECT_THAT(Keys(enter),
                ElementsAre("energyFree", "roomId", "levelMode", "levelId", "powerUp", "lifeTime", "version", "time"));
    EXPECT_EQ(enter["levelId"], "12");
    EXPECT_EQ(enter["levelMode"], "step");
    // The value types are part of what is checked: energyFree is text, lifeTime a number and
    // isTest above a JSON boolean.
    EXPECT_EQ(enter["energyFree"], "False");
    EXPECT_EQ(enter["lifeTime"], 0);

    // The requested change keeps its sign; the balance is read after clamping.
    const Json consume = Body(4)["data"];
    EXPECT_EQ(consume["count"], "-50000");
    EXPECT_EQ(consume["balance"], Json({{"金币", 0}}));
    EXPECT_EQ(contentTypes.at(0), "application/json");
}

TEST_F(Collector, CancelledPurchaseSendsTheStoreIdAndForgetsTheReason) {
    const Handle<ZSorvellLogic> logic = SceneObject::Create("bi")->AddComponent<ZSorvellLogic>();
    ZSorvellLogic::PURCHASE_CLICK("Vip", "7", "4.99", "1", "0", "1");
    events->Send(GameEvents::IAP_PurchaseFailed::Create("gems_499", PurchaseFailureReason::UserCancelled));
    events->Send(GameEvents::IAP_PurchaseFailed::Create("gems_499", PurchaseFailureReason::PaymentDeclined));
    // A product without a store row is not reported.
    events->Send(GameEvents::IAP_PurchaseFailed::Create("unknown", PurchaseFailureReason::PaymentDeclined));
    // Four calls that could report, but only three bodies: the click, the cancel and the decline.
    Await(3);
    // The events were sent without waiting in between, so the bodies may arrive in any order and
    // are looked up by event name.
    std::map<std::string, Json> byEvent;
    for (size_t i = 0; i < 3; ++i)
        byEvent[Body(i)["event"]] = Body(i)["data"];
    // The cancel names the store's product id, not the "7" that the click was given.
    EXPECT_EQ(byEvent.at("purchase_cancel")["itemId"], "gems_499");
    EXPECT_EQ(byEvent.at("purchase_cancel")["count"], "1");
    EXPECT_THAT(Keys(byEvent.at("purchase_failed")), ElementsAre("itemId", "price", "itemPos", "version", "time"));
    EXPECT_EQ(byEvent.at("purchase_failed")["itemPos"], "");
}

TEST_F(Collector, OfflineReportsWaitAndGoOutBeforeTheNextOnlineOne) {
    // Forces the client offline whatever the real network does.
    Tobrin::NetworkStatusManager::Instance().reachableStatus =
        Tobrin::NetworkStatusManager::ReachableStatus::ForceFalse;
    SorvellBI::APP_OPEN();
    SorvellBI::APP_FIRST_OPEN();
    SorvellBI::APP_FIRST_OPEN();
    SorvellBI::INIT_COMPLETE();
    // A few frames give a report that was sent by mistake the chance to show up before the count
    // is checked.
    RunFrames(3);
    EXPECT_EQ(Received(), 0u);
    // Three from four calls: the first APP_FIRST_OPEN sets its mark, so the second one adds
    // nothing.
    EXPECT_EQ(SorvellBI::State().reqList->que.size(), 3u);
    // Marked as soon as it was queued.
    EXPECT_EQ(Service<Settings>().GetInt("sorvell.bi.fresh.app_first_open"), 1);

    Tobrin::NetworkStatusManager::Instance().reachableStatus = Tobrin::NetworkStatusManager::ReachableStatus::ForceTrue;
    // Still marked from the offline call, so this adds no report. LOGIN_START adds one to the
    // three that wait, which makes the four awaited below.
    SorvellBI::APP_FIRST_OPEN();
    SorvellBI::LOGIN_START();
    Await(4);
    // Unordered, as these are separate requests that may overtake each other.
    EXPECT_THAT(Events(), UnorderedElementsAre("app_open", "app_first_open", "initComplete", "login_start"));
    EXPECT_TRUE(SorvellBI::State().reqList->que.empty());
}

// Runs the same short play against two bad collectors and expects the player's data to change as
// usual, the requests to end and nothing to stay in the queue.
TEST(SorvellBIClient, DeadOrSilentCollectorChangesNothingInPlay) {
    // Answers late and with an error: 300 milliseconds of nothing, then status 500.
    httplib::Server silent;
    silent.Post("/api/eventReport", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.status = 500;
    });
    // Bound before the thread starts, so the port is known when the address below is put together.
    const int silentPort = silent.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { silent.listen_after_bind(); });

    PlayerDataWorld world;
    const Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<ZSorvellLogic> logic = SceneObject::Create("bi")->AddComponent<ZSorvellLogic>();
    // The first address is meant to have no listener, so the connection itself fails; the second
    // connects and then gets the late error.
    for (const std::string& url : {std::string("http://127.0.0.1:1/api/eventReport"),
                                   "http://127.0.0.1:" + std::to_string(silentPort) + "/api/eventReport"}) {
        SorvellBI::State().url = url;
        const int64_t coins = world.userData->GetCoins();
        world.userData->ModifyCoins(25, "level");
        bus->Send(GameEvents::Tile::TilePlayLevel::Create(3));
        // Checked before any frame has run, so the coins can't have waited for the collector.
        EXPECT_EQ(world.userData->GetCoins(), coins + 25);
        // Up to 100 rounds of at least 10 milliseconds, a second or more, which leaves room for
        // the 300 milliseconds that the slow server takes.
        for (int i = 0; i < 100 && Service<Http>().RunningCount() > 0; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Service<Http>().RunningCount(), 0) << url;
        // A lost report is not queued again.
        EXPECT_TRUE(SorvellBI::State().reqList->que.empty());
    }
    // Stop comes before join: listen_after_bind returns only once the server is stopped, so the
    // join would otherwise wait for ever.
    silent.stop();
    thread.join();
}

// Unlike the Collector fixture, this test stores no address in the settings, so neither call may
// start a request.
TEST(SorvellBIClient, WithoutACollectorAddressNothingIsPosted) {
    PlayerDataWorld world;
    SorvellBI::APP_OPEN();
    SorvellBI::Login(3);
    EXPECT_EQ(Service<Http>().RunningCount(), 0);
}

TEST(SorvellBIClient, LogLeavesOutTheKeyAndThePushTokenButPostsThem) {
    PlayerDataWorld world;
    Service<Settings>().SetString(SorvellBIState::apiKeySetting, apiKey);
    SorvellBI::PushToken() = "push-secret";
    // Made before the two reports so that their log lines are captured.
    LogCapture log;
    SorvellBI::REFRESH_PUSH_TOKEN();
    SorvellBI::Register("guest", "tile");
    // Without any lines the loop below would check nothing and still pass.
    ASSERT_FALSE(log.lines.empty());
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("push-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find(apiKey), std::string::npos) << line;
    }
    const Json shown = Json::parse(SorvellBI::LoggedBody(SorvellBI::CreatBaseJson("x").dump()));
    EXPECT_EQ(shown["apiKey"], "");
    // The body as posted is unchanged.
    Json envelope = SorvellBI::CreatBaseJson("fcm_token_init");
    envelope["data"] = {{"token", "push-secret"}};
    EXPECT_EQ(Json::parse(SorvellBI::LoggedBody(envelope.dump()))["data"]["token"], "");
    EXPECT_EQ(envelope["data"]["token"], "push-secret");
}

TEST(SorvellBIClient, SwitchAndSandboxDecideWhatIsLoggedAndMarked) {
    PlayerDataWorld world;
    struct Case {
        int upState;
        bool logged;
    };
    // Both states set the first-open mark and start no request; they differ in the log, where 0
    // writes nothing and 2 writes the report.
    for (const Case c : {Case{0, false}, Case{2, true}}) {
        SorvellBI::State().upState = c.upState;
        // Clears the mark that the previous case set. APP_FIRST_OPEN reports only once, so the
        // second case would otherwise log nothing.
        Service<Settings>().DeleteAll();
        LogCapture log;
        SorvellBI::APP_FIRST_OPEN();
        EXPECT_EQ(Service<Settings>().GetInt("sorvell.bi.fresh.app_first_open"), 1) << c.upState;
        EXPECT_EQ(!log.lines.empty(), c.logged) << c.upState;
        EXPECT_EQ(Service<Http>().RunningCount(), 0);
    }
    // In this state the two purchase reports, called with true as their last argument, and the ad
    // view must all leave the log empty.
    SorvellBI::State().upState = 1;
    LogCapture log;
    SorvellBI::PURCHASE_EXPOSURE("Shop", "7", "4.99", "1", "1", true);
    SorvellBI::PURCHASE_FAILED("7", "Shop", "4.99", true);
    SorvellBI::ADVIEW("rewarded", "Shop", "");
    EXPECT_TRUE(log.lines.empty());
}

// Pins the number format of the balance: one digit, the culture's decimal mark, six decimals and
// an exponent with a sign and three digits. 1500 coins are 1.5 times ten to the third, so
// "1.500000E+003", and 25 gems are "2.500000E+001".
TEST(SorvellBIClient, BalanceIsExponentialTextInTheCurrentCultureAndEnergyTimeIsZeroWithoutUnlimitedEnergy) {
    PlayerDataWorld world;
    world.userData->SetCoins(1500);
    world.userData->SetGems(25);
    struct Case {
        const char* language;
        const char* coins;
        const char* gems;
    };
    // Only the decimal mark changes with the culture, a point for EN and a comma for DE and FR.
    for (const Case& c : {Case{"EN", "1.500000E+003", "2.500000E+001"}, Case{"DE", "1,500000E+003", "2,500000E+001"},
                          Case{"FR", "1,500000E+003", "2,500000E+001"}}) {
        Culture::SetCurrent(Culture::ForLanguage(c.language));
        const Json balance = SorvellBI::GetCurBalance();
        EXPECT_EQ(balance["金币"], c.coins) << c.language;
        EXPECT_EQ(balance["钻石"], c.gems) << c.language;
    }
    // The last case left the French culture in place, and the zero below is expected with a point.
    Culture::SetCurrent(Culture::Invariant());
    world.userData->SetCoins(0);
    EXPECT_EQ(SorvellBI::GetCurBalance()["金币"], "0.000000E+000");
    EXPECT_EQ(SorvellBI::GetCurEnergyValue()["time"], "0");
}

} // namespace
