/*
 * Drives purchases from the buy event to their outcome and checks what the player gets, what is
 * counted and what is announced. The fixture puts the purchase logic into a small store world,
 * listens on its event bus and keeps what it hears in counters and lists, which the tests read
 * after running a few frames. Two separate checks are involved: the store's verdict on a receipt
 * decides whether goods are granted, while the game server's answer to a report normally decides
 * whether the purchase is counted. A payment choice has to be queued, and a server connected,
 * before the buy event goes out.
 */
#include "app/context/ApplicationContext.h"
#include "events/Analytics.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Store.h"
#include "server/ServerWorld.h"
#include "store/AwardView.h"
#include "store/ZIAP.h"
#include "store/ZPurchaseLogic.h"
#include "store/ZStoreSections.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ServerStubs.h"
#include "support/StoreWorld.h"
#include "tables/Table.h"
#include "ui/windows/ZMainWaitingDialog.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;

// A game server client that keeps the purchase reports and lets the test answer them.
struct ReportTaker : StubServerMediator {
    // The promise is both kept and returned, so that settling the kept copy later settles the one
    // the caller waits on. Nothing is answered here, which lets a test look at the state between
    // the report and its answer.
    Promise<Ref<proto::PurchaseCallBackRes>> CheckPurchaseResult(const proto::PurchaseCallBackReq& report) override {
        reports.push_back(report);
        answers.emplace_back();
        return answers.back();
    }
    // Settles the newest report only, so at least one must have arrived: back() on an empty list
    // is undefined. Call it once per report, before the next purchase adds another.
    void Answer(proto::ResultCode code, proto::PurchaseState state, int type) {
        auto answer = MakeRef<proto::PurchaseCallBackRes>();
        answer->_resultCode = code;
        answer->state = state;
        answer->type = type;
        answers.back().Resolve(answer);
        // Gives the code waiting on the promise a frame to run, so that the caller can check the
        // result straight away.
        RunFrames(1);
    }

    // Grows in step with answers: the report and the promise at the same index belong together.
    std::vector<proto::PurchaseCallBackReq> reports;
    std::vector<Promise<Ref<proto::PurchaseCallBackRes>>> answers;
};

class PurchaseRoad : public testing::Test {
protected:
    // The components and listeners are set up before the store is started at the end, so nothing
    // that start-up announces is missed.
    PurchaseRoad() {
        purchases = SceneObject::Create("purchases")->AddComponent<ZPurchaseLogic>();
        SceneObject::Create("vip")->AddComponent<VIPLogic>();
        auto& bus = *store.events;
        bus.Listen<GameEvents::IAP_PurchaseSuccessFinal>(
            {Unowned, [this](GameEvents::IAP_PurchaseSuccessFinal* done) { finals.push_back(done->id); }});
        bus.Listen<GameEvents::IAP_PurchaseFailed>(
            {Unowned, [this](GameEvents::IAP_PurchaseFailed* failed) { failures.push_back(failed->reason); }});
        bus.Listen<Home::Windows::Award::OnAwardWindowClosed>({Unowned, [this] { ++awardsClosed; }});
        bus.Listen<GameEvents::IAPServerCheckPass>({Unowned, [this] { ++checksPassed; }});
        bus.Send(GameEvents::IAP_Init::Create("00000"));
        RunFrames(2);
    }

    // Queues the player's answer to the payment sheet (true pays, false cancels) before the event
    // that opens it. A purchase that opens no sheet leaves its answer in the queue for the next
    // one.
    void Buy(int id, bool confirm, int extendId = 0) {
        store.sheets->choices.push_back(confirm);
        store.events->Send(GameEvents::IAP_BuyProduct::Create(id, SlotType::Shop, extendId));
        RunFrames(3);
    }
    // Does nothing but run two frames when no award window exists, so loops can call it after
    // cancelled or refused purchases too.
    void CloseAward() {
        if (const Handle<PopupView> award = store.Popups().Cached(PopupType::Award))
            award->Close();
        RunFrames(2);
    }

    // Gives the game a server that takes purchase reports.
    void ConnectServer() {
        // A connected server takes both halves: the address entries must be filled and the
        // mediator set. Call this before the purchase whose report is wanted.
        ApplicationContext::Instance().Servers.fill("http://127.0.0.1:1");
        purchases->ServerMediator = server;
    }
    int Bought(int id) const { return userData.iapData->GetProductBuyCount(id); }
    // A store whose server answers the receipt checks as the test says.
    ScriptedReceiptChecks& ScriptChecks() {
        // The new store replaces the current one and knows no presenter yet; handing it the same
        // sheets keeps the queued choices and the list of presented sheets in use.
        auto& scripted = ProvideService<Store>(std::make_unique<ScriptedReceiptChecks>());
        scripted.SetPresenter(store.sheets);
        return scripted;
    }
    // Each call adds another listener, so a second call in one test would record every step twice.
    void ListenToSteps() {
        store.events->Listen<GameEvents::ZGB_SendIapStepBi>(
            {Unowned, [this](GameEvents::ZGB_SendIapStepBi* step) { steps.push_back(step->step); }});
    }
    // The callback writes to a local list by reference, so this works only with a store that
    // answers before UnfinishedPurchases returns.
    std::vector<std::string> Unfinished() {
        std::vector<std::string> orders;
        Service<Store>().UnfinishedPurchases({Unowned, [&orders](std::vector<PurchaseResult> found) {
                                                  for (const PurchaseResult& order : found)
                                                      orders.push_back(order.orderId);
                                              }});
        return orders;
    }

    // Declared first because userData below is a reference into it and members are initialised in
    // order of declaration; it is also destroyed last.
    StoreWorld store;
    ZUserData& userData = store.userData;
    Handle<ZPurchaseLogic> purchases;
    // Made for every test but attached only by ConnectServer; until then its list of reports stays
    // empty.
    Ref<ReportTaker> server = MakeRef<ReportTaker>();
    // Counts the game server's acceptances, not the store's receipt verdicts: a granted purchase
    // leaves it at 0 until the server says yes.
    int checksPassed = 0;
    std::vector<int> finals;
    std::vector<PurchaseFailureReason> failures;
    int awardsClosed = 0;
    std::vector<std::string> steps;
};

// The store's server checks every paid receipt before its goods are granted: a genuine one is granted, a forged one
// is consumed with nothing granted, and an undecided one stays unfinished until it is bought again, when that order is
// taken up instead of a second payment.
TEST_F(PurchaseRoad, EachReceiptIsCheckedBeforeItsGoodsAreGranted) {
    // What one verdict should lead to: the steps reported, the gems added by this purchase alone,
    // and whether the order is still open at the store afterwards.
    struct Case {
        ReceiptVerdict verdict;
        std::vector<std::string> steps;
        int granted;
        bool unfinished;
    };
    // The steps shared by all verdicts; then() adds the ones that differ. For Valid this gives
    // seven steps, from "start" to "executed", and for Invalid five, ending in "consume_invalid".
    const std::vector<std::string> asked = {"start", "purchase_back", "verify_request", "verify_result"};
    const auto then = [&asked](std::vector<std::string> more) {
        std::vector<std::string> all = asked;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    // Unknown has to stay last. Its order remains unfinished, so another purchase of pack 7 in the
    // loop would take that order up instead of paying, and the checks after the loop find the
    // refused and the undecided order at positions 1 and 2.
    const std::vector<Case> cases = {
        {ReceiptVerdict::Valid, then({"consume_valid", "claimed", "executed"}), 100, false},
        {ReceiptVerdict::Invalid, then({"consume_invalid"}), 0, false},
        {ReceiptVerdict::Unknown, then({"verify_unknown"}), 0, true},
    };
    std::vector<std::string> failed;
    std::vector<std::string> pending;
    store.events->Listen<GameEvents::IAP_PurchaseVerifyFail>(
        {Unowned, [&](GameEvents::IAP_PurchaseVerifyFail* fail) { failed.push_back(fail->transactionId); }});
    store.events->Listen<GameEvents::IAP_PurchaseVerifyPending>(
        {Unowned, [&](GameEvents::IAP_PurchaseVerifyPending* wait) { pending.push_back(wait->transactionId); }});
    ListenToSteps();
    ScriptedReceiptChecks& checks = ScriptChecks();
    for (const Case& given : cases) {
        steps.clear();
        checks.verdicts = {{given.verdict, "scripted"}};
        const int64_t gems = userData.GetGems();
        Buy(7, true);
        CloseAward();
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(checks.checked.empty()) << "the receipt went unchecked";
        const std::string order = checks.checked.back();
        EXPECT_EQ(steps, given.steps) << static_cast<int>(given.verdict);
        EXPECT_EQ(userData.GetGems(), gems + given.granted) << static_cast<int>(given.verdict);
        // Compares the whole list, not just membership: in the Unknown case it must hold this
        // order alone, which also proves that the valid and the invalid order before it were both
        // closed.
        EXPECT_EQ(Unfinished() == std::vector<std::string>{order}, given.unfinished) << static_cast<int>(given.verdict);
        EXPECT_EQ(ZIAP::Instance().IsCheckFailed(order), given.unfinished);
    }
    ASSERT_EQ(checks.checked.size(), 3u);
    EXPECT_THAT(failed, ElementsAre(checks.checked[1]));
    EXPECT_THAT(pending, ElementsAre(checks.checked[2]));

    const std::string undecided = checks.checked[2];
    // The undecided order is now bought again. No new verdict is scripted, and the steps expected
    // below show that the check must then pass; "purchase_resume" stands where a fresh payment has
    // "purchase_back".
    const size_t sheets = store.sheets->presented.size();
    steps.clear();
    const int64_t gems = userData.GetGems();
    Buy(7, true);
    CloseAward();
    EXPECT_EQ(store.sheets->presented.size(), sheets) << "the paid order is taken up without a second payment";
    EXPECT_THAT(steps, ElementsAre("start", "purchase_resume", "verify_request", "verify_result", "consume_valid",
                                   "claimed", "executed"));
    EXPECT_EQ(checks.checked.back(), undecided);
    EXPECT_EQ(userData.GetGems(), gems + 100);
    EXPECT_FALSE(ZIAP::Instance().IsCheckFailed(undecided));
    EXPECT_TRUE(Unfinished().empty());
    // The resumed order opened no payment sheet, so the choice that Buy queued was never used and
    // is dropped here.
    store.sheets->choices.clear();
}

// A run that ended after the payment and before the grant leaves the order unfinished at the store; the next run
// takes it up once the store is ready, and grants it once.
TEST_F(PurchaseRoad, AnOrderPaidInAnEarlierRunIsTakenUpWhenTheStoreIsReady) {
    store.sheets->choices = {true};
    // Buys straight from the store with a callback that ignores the result, so the order is paid
    // but nobody grants or finishes it, just as if the game had stopped at that moment.
    Service<Store>().Purchase("gems.small", {Unowned, [](PurchaseResult) {}});
    const std::vector<std::string> left = Unfinished();
    ASSERT_EQ(left.size(), 1u);

    const int64_t gems = userData.GetGems();
    // Each pass stands for a start of the game, with a new store and a new ZIAP that remember
    // nothing in their own fields. The first must pick the order up, the second must find nothing
    // to do.
    for (int run = 0; run < 2; ++run) {
        ProvideService<Store>(std::make_unique<TestStore>()).SetPresenter(store.sheets);
        ProvideService<ZIAP>(std::make_unique<ZIAP>());
        steps.clear();
        // The listener outlives the pass, so it is added only once; a second one would double the
        // steps.
        if (run == 0)
            ListenToSteps();
        store.events->Send(GameEvents::IAP_Init::Create("00000"));
        RunFrames(3);
        CloseAward();
        if (run == 0)
            EXPECT_THAT(steps, ElementsAre("purchase_resume", "verify_request", "verify_result", "consume_valid",
                                           "claimed", "executed"));
        else
            EXPECT_TRUE(steps.empty()) << "a finished order is not taken up again";
    }
    // One grant over both runs: 100 more gems, not 200.
    EXPECT_EQ(userData.GetGems(), gems + 100);
    EXPECT_THAT(userData.ConsumedTransactions(), ElementsAre(left[0]));
    EXPECT_TRUE(Unfinished().empty());
    EXPECT_THAT(finals, ElementsAre(7));
}

// The gems are already there while the award window is still open, and closing it must add
// nothing, so the balance is compared before and after the close.
TEST_F(PurchaseRoad, ABoughtPackIsGrantedByItsAwardWindowAndAnnouncedOnce) {
    const int64_t gems = userData.GetGems();
    Buy(7, true);
    EXPECT_EQ(userData.GetGems(), gems + 100);
    EXPECT_THAT(finals, ElementsAre(7));
    ASSERT_EQ(userData.ConsumedTransactions().size(), 1u);
    // The cast is unchecked and relies on the fixture's store being a TestStore. The order must be
    // finished at the store as well as noted in the player's own list, or it would be taken up
    // again at the next start.
    EXPECT_EQ(static_cast<TestStore&>(Service<Store>()).FinishedOrders(), userData.ConsumedTransactions());
    CloseAward();
    EXPECT_EQ(awardsClosed, 1);
    EXPECT_EQ(userData.GetGems(), gems + 100);
}

// The desktop store lists the products with no local price, so the windows show the table's dollars; a store that
// lists a product at its own price in the player's currency is shown as it lists it.
TEST_F(PurchaseRoad, APriceReadsAsTheStoreListsItElseInTheTablesDollars) {
    // The desktop store, but listing the small gems at a price of its own.
    struct ListingStore : TestStore {
        // Lets the base store answer first, then changes the price of one product on its way to
        // the caller. The others pass through untouched, which is why pack 8 still shows the
        // table's "$4.99" below.
        void QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) override {
            TestStore::QueryProducts(ids, {Unowned, [done = std::move(done)](std::vector<StoreProduct> products) {
                                               for (StoreProduct& product : products)
                                                   if (product.id == "gems.small")
                                                       product.price = "1,99 €";
                                               done(std::move(products));
                                           }});
        }
    };
    ASSERT_TRUE(ZIAP::Instance().IsInitialized());
    EXPECT_EQ(ZIAP::Instance().GetLocalizedPriceById(7), "$0.99");
    EXPECT_EQ(ZIAP::Instance().GetLocalizedPriceById(8), "$4.99");

    ProvideService<Store>(std::make_unique<ListingStore>()).SetPresenter(store.sheets);
    ProvideService<ZIAP>(std::make_unique<ZIAP>());
    // The new store and ZIAP start out uninitialised, so the init event is sent again to have the
    // products listed anew.
    store.events->Send(GameEvents::IAP_Init::Create("00000"));
    RunFrames(2);
    ASSERT_TRUE(ZIAP::Instance().IsInitialized());
    EXPECT_EQ(ZIAP::Instance().GetLocalizedPriceById(7), "1,99 €");
    EXPECT_EQ(ZIAP::Instance().GetLocalizedPriceById(8), "$4.99");
    EXPECT_EQ(ZIAP::Instance().GetLocalizedPriceById(99), "") << "no row, no price";
}

// The player waits behind the spinner from the purchase until the store answers, bought or not.
TEST_F(PurchaseRoad, TheSpinnerShowsFromThePurchaseUntilTheStoreAnswers) {
    const Handle<ZMainWaitingDialog> waiting = SceneObject::Create("Waiting")->AddComponent<ZMainWaitingDialog>();
    for (const bool buy : {true, false}) {
        // Sent directly instead of through Buy, which would queue a choice. With none queued the
        // sheet stays open, and the test can look at the spinner before answering.
        store.events->Send(GameEvents::IAP_BuyProduct::Create(7, SlotType::Shop, 0));
        RunFrames(1);
        ASSERT_TRUE(store.sheets->open);
        EXPECT_EQ(waiting->WaitingDepth(), 1) << buy;
        if (buy)
            store.sheets->open->Buy();
        else
            store.sheets->open->Cancel();
        // Forgets the answered sheet, so that the assertion in the next pass can only succeed with
        // a newly opened one.
        store.sheets->open = nullptr;
        RunFrames(3);
        EXPECT_EQ(waiting->WaitingDepth(), 0) << buy;
        CloseAward();
    }
    EXPECT_THAT(finals, ElementsAre(7));
}

TEST_F(PurchaseRoad, AStoreThatReportsATransactionAgainGrantsNothingMore) {
    Buy(7, true);
    CloseAward();
    const int64_t gems = userData.GetGems();
    // Carries the order id already noted as consumed. That id is what marks it as a repeat, since
    // the product alone may be bought any number of times.
    PurchaseResult again{.outcome = PurchaseOutcome::Purchased,
                         .productId = "gems.small",
                         .orderId = userData.ConsumedTransactions().at(0)};
    ZIAP::Instance().ProcessPurchase(again);
    RunFrames(3);
    EXPECT_EQ(userData.GetGems(), gems);
    EXPECT_THAT(finals, ElementsAre(7));
    EXPECT_EQ(userData.ConsumedTransactions().size(), 1u);
}

TEST_F(PurchaseRoad, ACancelledPurchaseGrantsNothingAndIsReportedAsCancelled) {
    const int64_t gems = userData.GetGems();
    Buy(7, false);
    EXPECT_EQ(userData.GetGems(), gems);
    EXPECT_TRUE(finals.empty());
    EXPECT_THAT(failures, ElementsAre(PurchaseFailureReason::UserCancelled));
    EXPECT_TRUE(userData.ConsumedTransactions().empty());
    EXPECT_FALSE(store.Popups().Cached(PopupType::Award));
}

// With no server to ask, the purchase counts as soon as it goes through. A repeated order and a
// cancelled purchase follow, and neither may move the count from 1.
TEST_F(PurchaseRoad, WithoutAGameServerABoughtPackIsCountedAtOnceAndOnlyOnce) {
    ASSERT_FALSE(userData.iapData->IsPaidUser());
    Buy(7, true);
    EXPECT_EQ(Bought(7), 1);
    EXPECT_TRUE(userData.iapData->IsPaidUser());
    EXPECT_TRUE(server->reports.empty());
    CloseAward();
    ZIAP::Instance().ProcessPurchase({.outcome = PurchaseOutcome::Purchased,
                                      .productId = "gems.small",
                                      .orderId = userData.ConsumedTransactions()[0]});
    RunFrames(3);
    Buy(7, false);
    EXPECT_EQ(Bought(7), 1);
}

// Goods and count part ways here: the goods come at once, while the count stays 0 until the server
// accepts and then becomes 1.
TEST_F(PurchaseRoad, WithAGameServerTheReceiptIsReportedAndCountedOnceAccepted) {
    ConnectServer();
    Buy(7, true);
    EXPECT_THAT(finals, ElementsAre(7)) << "the goods do not wait for the server";
    ASSERT_EQ(server->reports.size(), 1u);
    const proto::PurchaseCallBackReq& report = server->reports[0];
    EXPECT_EQ(report.type, proto::PurchaseType::Google);
    EXPECT_EQ(report.itemId, 7);
    EXPECT_THAT(report.data, testing::HasSubstr(userData.ConsumedTransactions().at(0)));
    EXPECT_EQ(Bought(7), 0);
    server->Answer(proto::ResultCode::OK, proto::PurchaseState::SUCCESS, 1);
    EXPECT_EQ(Bought(7), 1);
    EXPECT_EQ(checksPassed, 1);

    CloseAward();
    ZIAP::Instance().ProcessPurchase({.outcome = PurchaseOutcome::Purchased,
                                      .productId = "gems.small",
                                      .orderId = userData.ConsumedTransactions()[0]});
    RunFrames(3);
    Buy(7, false);
    EXPECT_EQ(server->reports.size(), 1u) << "a repeated or cancelled transaction is not reported";
    EXPECT_EQ(Bought(7), 1);
}

// Acceptance needs code OK, state SUCCESS and type 1 together. Each row below changes just one of
// the three, so a condition that got lost would show up as a counted purchase.
TEST_F(PurchaseRoad, AReceiptThatTheServerDoesNotAcceptIsNotCounted) {
    struct Case {
        proto::ResultCode code;
        proto::PurchaseState state;
        int type;
        // Type 0 is the quiet refusal: the purchase is not counted, yet no error is logged. The
        // other refusals log exactly one.
        bool logged;
    };
    const std::vector<Case> cases = {
        {proto::ResultCode::OK, proto::PurchaseState::SUCCESS, 0, false},
        {proto::ResultCode::OK, proto::PurchaseState::CANCEL, 1, true},
        {proto::ResultCode::OK, proto::PurchaseState::WAITING, 1, true},
        {proto::ResultCode::SessionExpired, proto::PurchaseState::SUCCESS, 1, true},
    };
    ConnectServer();
    LogCapture log;
    for (const Case& given : cases) {
        log.errors.clear();
        Buy(7, true);
        server->Answer(given.code, given.state, given.type);
        CloseAward();
        EXPECT_EQ(log.errors.size(), given.logged ? 1u : 0u) << static_cast<int>(given.state);
    }
    log.errors.clear();
    Buy(7, true);
    // Here the promise is rejected instead of resolved, as when the call itself fails. This is the
    // fifth report, after the four cases.
    server->answers.back().Reject(GameServerCommunicationException<proto::PurchaseCallBackRes>("", 0));
    RunFrames(1);
    EXPECT_EQ(log.errors.size(), 1u) << "a report without an answer is logged";
    EXPECT_EQ(Bought(7), 0);
    EXPECT_EQ(checksPassed, 0);
    EXPECT_EQ(server->reports.size(), cases.size() + 1);
}

// The analytics events as the service receives them.
struct TrackedEvents : SilentAnalytics {
    void LogEvent(const std::string& name, const Json& parameters) override { events.emplace_back(name, parameters); }
    std::vector<std::pair<std::string, Json>> events;
};

// The revenue leaves as the row writes its price, a JSON number, not as the double that the float column widens to.
TEST_F(PurchaseRoad, APurchaseThatTheServerConfirmsTellsAnalyticsTheProductAndItsRevenue) {
    ServerWorld standIn;
    purchases->ServerMediator = standIn.binder.Get<IGameServerMediatorService>();
    const Ref<Config::IapStoreConfig::Row> row = Config::Table<Config::IapStoreConfig>::FindBy_Id(7);
    // A name given only here proves that "commodity_name" is read from the table row.
    row->Name = "gem_pouch_small";
    auto& analytics = ProvideService<Analytics>(std::make_unique<TrackedEvents>());
    // Each price is paired with the text it must have in JSON. Widened to double, 0.99f would
    // print as 0.9900000095367432, so comparing the dumped text catches a plain conversion that
    // comparing floats would let through.
    const std::vector<std::pair<float, std::string>> prices = {{0.99f, "0.99"}, {4.99f, "4.99"}, {19.99f, "19.99"}};
    for (const auto& [price, text] : prices) {
        row->PurchaseDollar = price;
        analytics.events.clear();
        // The counter runs on over the loop, so the target is taken before the purchase: 1, 2 and
        // then 3.
        const int passed = checksPassed + 1;
        Buy(7, true);
        ASSERT_TRUE(standIn.Await([this, passed] { return checksPassed == passed; })) << text;
        CloseAward();
        std::vector<Json> successes;
        for (const auto& [name, properties] : analytics.events)
            if (name == "purchase_success")
                successes.push_back(properties);
        ASSERT_EQ(successes.size(), 1u) << text;
        EXPECT_EQ(successes[0]["commodity_name"], "gem_pouch_small");
        EXPECT_TRUE(successes[0]["amount_usd"].is_number_float()) << text;
        EXPECT_EQ(successes[0]["amount_usd"].dump(), text);
        EXPECT_EQ(successes[0]["amount_usd"].get<float>(), price);
    }
    EXPECT_EQ(standIn.server.RequestsOf(proto::MessageType::PURCHASE_CALL_BACK).size(), prices.size());
}

// On such a device the count rises without waiting for the server, but the receipt is still
// reported. The acceptance then raises the check event and must leave the count at 1 instead of
// making it 2.
TEST_F(PurchaseRoad, ATestersDeviceCountsAtOnceAndNotAgainWhenTheServerAccepts) {
    ConnectServer();
    ApplicationContext::Instance().IsWhite = true;
    Buy(7, true);
    EXPECT_EQ(Bought(7), 1);
    ASSERT_EQ(server->reports.size(), 1u);
    server->Answer(proto::ResultCode::OK, proto::PurchaseState::SUCCESS, 1);
    EXPECT_EQ(Bought(7), 1);
    EXPECT_EQ(checksPassed, 1);
}

TEST_F(PurchaseRoad, APurchaseReportsItsStepsAndOneThatDoesNotGoThroughShowsWhyOnTheDebugPanel) {
    // Hides the fixture's list of the same name, which ListenToSteps would fill; this test uses
    // its own listener instead.
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, std::string>> shown;
    store.events->Listen<GameEvents::ZGB_SendIapStepBi>(
        {Unowned, [&](GameEvents::ZGB_SendIapStepBi* step) { steps.push_back(step->step); }});
    store.events->Listen<GameEvents::DebugSetValue>(
        {Unowned, [&](GameEvents::DebugSetValue* value) { shown.emplace_back(value->key, value->value); }});
    // Collects two kinds of purchase report in the order they are sent, the one with dollars and
    // order id first. The joined text checks all fields at once.
    std::vector<std::string> reported;
    store.events->Listen<GameEvents::ZGB_LogPurchase>(
        {Unowned, [&](GameEvents::ZGB_LogPurchase* purchase) {
             reported.push_back(fmt::format("{} {} {} {} {}", purchase->dollar, purchase->productId,
                                            purchase->transactionId, purchase->slot, purchase->isSandbox));
         }});
    store.events->Listen<GameEvents::ZGB_SendIapBi>(
        {Unowned, [&](GameEvents::ZGB_SendIapBi* purchase) {
             reported.push_back(fmt::format("{} {} {} {}", purchase->productId, purchase->slot, purchase->gemBefore,
                                            purchase->isSandbox));
         }});
    // A known balance makes the reported gemBefore checkable: it must be 40, the amount before the
    // grant, and not 140.
    userData.SetGems(40);
    Buy(7, true);
    CloseAward();
    EXPECT_THAT(steps, ElementsAre("start", "purchase_back", "verify_request", "verify_result", "consume_valid",
                                   "claimed", "executed"));
    ASSERT_EQ(userData.ConsumedTransactions().size(), 1u);
    const std::string order = userData.ConsumedTransactions()[0];
    EXPECT_THAT(reported, ElementsAre("0.99 gems.small " + order + " Shop true", "gems.small Shop 40 true"));
    // The same order is handed in again: it must stop at "duplicated", before any receipt check,
    // and show nothing on the debug panel.
    steps.clear();
    ZIAP::Instance().ProcessPurchase({.outcome = PurchaseOutcome::Purchased,
                                      .productId = "gems.small",
                                      .orderId = userData.ConsumedTransactions()[0]});
    RunFrames(3);
    EXPECT_THAT(steps, ElementsAre("purchase_back", "duplicated"));
    EXPECT_TRUE(shown.empty());

    // Three ways not to go through: a cancelled payment, an id with no row, and a receipt still
    // undecided. No frames run after the last two events, so their texts must be set while the
    // event is being sent.
    Buy(7, false);
    store.events->Send(GameEvents::IAP_BuyProduct::Create(99, SlotType::Shop, 0));
    store.events->Send(GameEvents::IAP_PurchaseVerifyPending::Create("t-1", "gems.small", "no answer"));
    using Shown = std::pair<std::string, std::string>;
    EXPECT_THAT(shown, ElementsAre(Shown{"iap failed", "UserCancelled"}, Shown{"iap failed", "entry not found"},
                                   Shown{"iap failed", "pending:no answer"}));
}

// With the card, the pack's 100 gems become 120. The card's number goes along as the last argument
// of Buy, and the single card added must be gone afterwards.
TEST_F(PurchaseRoad, ADealCardRaisesThePacksGoodsAndIsUsedUp) {
    ZDealCardData& cards = *ZStoreSections::Current().dealCard;
    cards.AddItem(30, 1, 0);
    const int64_t gems = userData.GetGems();
    Buy(7, true, 30);
    EXPECT_EQ(userData.GetGems(), gems + 120);
    EXPECT_FALSE(cards.CheckNumberCanUseItem(30));
}

// Pack 8 must still be announced as final although no award window opens, so the announcement
// cannot depend on that window being shown or closed.
TEST_F(PurchaseRoad, AVipPackGivesVipTimeAndDailyGoldCardsWithoutAnAwardWindow) {
    Buy(8, true);
    ZStoreSections& sections = ZStoreSections::Current();
    EXPECT_TRUE(sections.vip->IsVIPNow());
    EXPECT_EQ(sections.dealCard->GetCardNumber(ZDealCardData::extraGoldCard), 3);
    EXPECT_EQ(sections.vip->_data->vipDayExtraGoldCardNumber, 3);
    EXPECT_THAT(finals, ElementsAre(8));
    EXPECT_FALSE(store.Popups().Cached(PopupType::Award));
}

// The award is pushed aside by a more urgent window and comes back when that one closes. Being
// shown a second time must not pay again, so the coins rise by 40, not 80.
TEST_F(PurchaseRoad, AnAwardShownAgainAfterAnInterruptionGrantsOnce) {
    const int64_t coins = userData.GetCoins();
    auto coinsItem = MakeRef<Common::Item>();
    coinsItem->ItemId = 1;
    coinsItem->Num = 40;
    store.Request(PopupType::Award, AwardContext({coinsItem}, SlotType::BonusGift));
    RunFrames(2);
    // Critical priority and the Head action put this window in front of the award that is already
    // open.
    store.context->Injection().Get<ShowPopupSignal>()->Dispatch(
        MakeRef<ShowPopupData>(PopupType::Common, std::any(), PopupPriorityType::Critical, PopupAction::Head));
    RunFrames(2);
    if (const Handle<PopupView> common = store.Popups().Cached(PopupType::Common))
        common->Close();
    RunFrames(2);
    EXPECT_EQ(store.Popups().GetCurrentPopup(), store.Popups().Cached(PopupType::Award));
    EXPECT_EQ(userData.GetCoins(), coins + 40);
    CloseAward();
    // Reuses the very same item object, which shows that granting once is tied to the request and
    // not to the item: 40 and 40 make 80.
    store.Request(PopupType::Award, AwardContext({coinsItem}, SlotType::BonusGift));
    RunFrames(2);
    EXPECT_EQ(userData.GetCoins(), coins + 80) << "a new request grants again";
}

// Stands outside the fixture because it needs only the event manager, the pack logic and the
// settings.
TEST(BeginnerPack, ClearingItsPreferenceLetsThePackWindowPopUpAgainToday) {
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    SceneObject::Create("pack")->AddComponent<ZBeginnerPackLogic>();
    // Any date other than 0 will do; without it the check below could not tell a reset from a
    // value that was 0 all along.
    Service<Settings>().SetInt(ZBeginnerPackLogic::KEY_POP_DATE, 20261230);
    events->Send<GameEvents::BeginnerPackClearPref>();
    // The fallback of -1 separates a stored 0 from a missing key, so the preference must be set to
    // 0, not deleted.
    EXPECT_EQ(Service<Settings>().GetInt(ZBeginnerPackLogic::KEY_POP_DATE, -1), 0);
}

} // namespace
