/*
 * Drives a BillingManager through purchases, refusals, time-outs and owned products, and compares
 * the progress states, messages and finished orders it leaves behind. In the fixture, the manager
 * talks to a GoogleIAPBillingEngine over a scripted store. The store signs receipts with the
 * fixture's key, and the manager's verifier holds the public half of that key. Listeners append
 * the manager's events to vectors, so the tests check order as well as content. A purchase needs
 * Initialize and then UpdateProductList first; the remaining tests use engines, receipt readers
 * and the signature check directly.
 */
#include "toolkit/billing/BillingEngines.h"
#include "toolkit/billing/BillingManager.h"
#include "toolkit/billing/Verifiers.h"

#include "platform/base/Digests.h"
#include "platform/base/Json.h"
#include "platform/base/RsaSignatures.h"
#include "platform/sdk/Store.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>

namespace {

using namespace PlimsaTools::Billing;
using State = PurchaseProgressStateType;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// The device's store, answering each purchase with the next scripted outcome and Android-style signed receipts.
class ScriptedStore : public Store {
public:
    explicit ScriptedStore(const RsaSigningKey& key) : key(key) {}

    // Answers inside the call and leaves out ids it does not know, so a listing can be shorter
    // than the request. The comparison with the known ids is exact, case included.
    void QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) override {
        std::vector<StoreProduct> found;
        for (const std::string& id : ids)
            if (std::find(known.begin(), known.end(), id) != known.end())
                found.push_back({id, "Title " + id, "$0.99", 990000, "USD"});
        done(found);
    }
    // Takes the front outcome off the script, and an empty script means Purchased. Cancelled and
    // failed purchases also use up an order number and get a receipt, so order numbers tell how
    // many purchases reached the store.
    void Purchase(std::string productId, Callback<void(PurchaseResult)> done) override {
        PurchaseResult result;
        result.productId = productId;
        result.outcome = outcomes.empty() ? PurchaseOutcome::Purchased : outcomes.front();
        if (!outcomes.empty())
            outcomes.erase(outcomes.begin());
        result.orderId = "order-" + std::to_string(++orders);
        // The text is dumped once and the same string is both signed and sent. Dumping it a second
        // time in another form would break the signature, which covers the exact characters.
        const std::string data = Json{
            {"orderId", result.orderId},
            {"productId", productId},
            {"purchaseTime", 1},
            {"developerPayload",
             "payload-" + productId}}.dump();
        std::string signature = Digests::Base64Encode(key.SignSha1(data));
        // Signs a slightly different text, which gives a well-formed signature that does not match
        // the data. This leads to VerificationFailed, whereas the cleared signature below leads to
        // VerificationError. If both flags are set, the cleared signature wins.
        if (tamper)
            signature = Digests::Base64Encode(key.SignSha1(data + "x"));
        if (unsigned_)
            signature.clear();
        // The receipt is JSON nested as text: the outer object holds Payload as a string, and that
        // string holds the signed data as another string. A reader has to parse level by level.
        result.receipt = Json{{"Payload", Json{{"json", data}, {"signature", signature}}.dump()}}.dump();
        done(result);
    }
    // The tests read consumption from this list: an order that is missing here was never confirmed
    // at the store.
    void FinishPurchase(const std::string& orderId) override { finished.push_back(orderId); }
    void CheckReceipt(PurchaseResult, Callback<void(ReceiptCheck)> done) override { done({}); }
    void UnfinishedPurchases(Callback<void(std::vector<PurchaseResult>)> done) override { done({}); }

    // Held by reference, so the key must outlive the store. The fixture's key is static and does.
    const RsaSigningKey& key;
    std::vector<std::string> known{"gems_10", "gems_50"};
    // Used from the front, one for each purchase.
    std::vector<PurchaseOutcome> outcomes;
    bool tamper = false;
    bool unsigned_ = false;
    int orders = 0;
    std::vector<std::string> finished;
};

// An engine that never answers its initialization.
class SilentEngine : public EditorBillingEngine {
public:
    // Drops the callback, which leaves the manager's own time limit as the one source of an
    // answer.
    void Initialize(Callback<void(InitializationCompleteEventArgs)>) override {}
};

// GoogleTest builds a new fixture for each test, so order numbers, listeners and recorded events
// start afresh while the static key is shared.
class Billing : public testing::Test {
protected:
    Billing() {
        // Both vectors grow together, so messages[i] is the error text that came with states[i].
        // The listeners are added before any Initialize, which lets the tests see refusals from an
        // uninitialized manager too.
        manager->ProductProgressUpdatedEvent.AddListener({Unowned, [this](const PurchaseProgressEventArgs& args) {
                                                              states.push_back(args.ProgressState);
                                                              messages.push_back(args.ErrorMessage);
                                                          }});
        manager->ProductListUpdatedEvent.AddListener(
            {Unowned, [this](const ProductListUpdatedEventArgs& args) { listings.push_back(args); }});
    }

    // Gives the verifier the public half of the key the store signs with. Two frames are run
    // before returning, and callers count on the initialization answer having arrived by then.
    void InitializeWithStore() {
        manager->Initialize(LocalVerifier::Create(Digests::Base64Encode(key.PublicKeyDer())),
                            {Unowned, [this](InitializationCompleteEventArgs args) { inits.push_back(args); }}, engine);
        RunFrames(2);
    }

    // Static because generating an RSA key is slow; one key serves the whole suite.
    static inline const RsaSigningKey key{1024};
    // The engine keeps a pointer to the store, so the store is declared before it and destroyed
    // after it.
    ScriptedStore store{key};
    std::shared_ptr<GoogleIAPBillingEngine> engine = std::make_shared<GoogleIAPBillingEngine>(&store);
    std::shared_ptr<BillingManager> manager = BillingManager::Create();
    std::vector<State> states;
    std::vector<std::string> messages;
    std::vector<ProductListUpdatedEventArgs> listings;
    std::vector<InitializationCompleteEventArgs> inits;
};

TEST_F(Billing, APurchaseRunsFromTheListingThroughVerificationToConsumptionWithoutLoggingItsReceipt) {
    const ToolkitLog log;
    InitializeWithStore();
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_TRUE(inits[0].IsInitializedSuccessfully);

    manager->UpdateProductList({"gems_10", "gems_50"}, std::nullopt);
    // No frame is run between the call and this check: the store answers at once, and the listing
    // event must follow within the same call.
    ASSERT_EQ(listings.size(), 1u);
    ASSERT_TRUE(manager->AvailableProducts());
    ASSERT_EQ(manager->AvailableProducts()->size(), 2u);
    EXPECT_EQ((*manager->AvailableProducts())[0].FormattedPrice, "$0.99");
    EXPECT_EQ((*manager->AvailableProducts())[0].Price, "0.99");

    // The listing's id matches whatever its case.
    manager->PurchaseProduct(PurchaseRequest("GEMS_10", "extra"));
    manager->PurchaseProduct(PurchaseRequest("gems_50", "extra"));
    // The first two states belong to GEMS_10. The manager accepts that spelling and starts the
    // purchase, but it ends in ProductUnavailable. The other four belong to gems_50.
    EXPECT_THAT(states,
                ElementsAre(State::PurchaseStart, State::PurchaseError, State::PurchaseStart, State::PurchaseSuccessful,
                            State::VerificationSuccess, State::PurchaseConsumeSuccess));
    EXPECT_EQ(messages[1], "ProductUnavailable");
    // The second purchase has the first order number, which shows that GEMS_10 never reached the
    // store.
    EXPECT_THAT(store.finished, ElementsAre("order-1"));

    const std::string logged = log.All();
    EXPECT_THAT(logged, HasSubstr("Purchasing product gems_50"));
    EXPECT_THAT(logged, HasSubstr("Receipt = <hidden, "));
    // Both purchaseTime and signature occur in the receipt the store builds, so finding either in
    // the log would mean that receipt text had leaked past the hidden form.
    EXPECT_THAT(logged, Not(HasSubstr("purchaseTime")));
    EXPECT_THAT(logged, Not(HasSubstr("\"signature\"")));
}

TEST_F(Billing, BadReceiptsAndStoreFailuresAreReportedOnceAndTheNextPurchaseStillGoesThrough) {
    InitializeWithStore();
    manager->UpdateProductList({"gems_10"}, std::nullopt);

    // Five purchases follow, each with its own order number: 1 has a wrong signature, 2 has none,
    // 3 is cancelled, 4 fails and 5 is good.
    store.tamper = true;
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    store.tamper = false;
    store.unsigned_ = true;
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    store.unsigned_ = false;
    // Two outcomes for three purchases: the last one finds the script empty and succeeds.
    store.outcomes = {PurchaseOutcome::Cancelled, PurchaseOutcome::Failed};
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));

    EXPECT_THAT(states,
                ElementsAre(
                    // A rejected receipt is still consumed at the store.
                    State::PurchaseStart, State::PurchaseSuccessful, State::VerificationFailed,
                    State::PurchaseConsumeSuccess,
                    // One that cannot be verified stays unconfirmed.
                    State::PurchaseStart, State::PurchaseSuccessful, State::VerificationError, State::PurchaseStart,
                    State::PurchaseCanceled, State::PurchaseStart, State::PurchaseError, State::PurchaseStart,
                    State::PurchaseSuccessful, State::VerificationSuccess, State::PurchaseConsumeSuccess));
    // The indexes follow the state list above: 2 is VerificationFailed, 6 VerificationError, 8
    // PurchaseCanceled and 10 PurchaseError.
    EXPECT_EQ(messages[2], "internal verification failed");
    EXPECT_EQ(messages[6], "Signature is null or empty");
    EXPECT_EQ(messages[8], "UserCancelled");
    EXPECT_EQ(messages[10], "Unknown");
    // Order 1 was rejected and still consumed, order 2 stays open because it could not be checked,
    // and orders 3 and 4 were never bought.
    EXPECT_THAT(store.finished, ElementsAre("order-1", "order-5"));
}

TEST_F(Billing, CallsBeforeInitializeOrBeforeAListingAreRefusedWithTheirMessages) {
    // Nothing is initialized: no engine or verifier is reached.
    manager->UpdateProductList({"gems_10"}, std::nullopt);
    // Before initialization this call returns without an exception and adds no message; once a
    // store engine is in place, the same call throws.
    manager->RestorePurchasedProducts();
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    // A refused listing is reported through the listing event and a refused purchase through the
    // progress event, so messages holds the purchase's text alone.
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_FALSE(listings[0].IsUpdatedSuccessfully);
    EXPECT_EQ(listings[0].ErrorMessage, "Billing was not initialized successfully");
    EXPECT_FALSE(manager->AvailableProducts());
    EXPECT_THAT(messages, ElementsAre("Billing was not initialized successfully"));

    // A missing verifier is a caller's error and throws instead of going to a callback. The
    // manager must stay usable, since it is initialized properly just below.
    EXPECT_THROW(manager->Initialize(nullptr, {}, engine), std::invalid_argument);
    EXPECT_TRUE(store.finished.empty());

    InitializeWithStore();
    // Initialized but not yet listed, which has a message of its own. After the listing, an id
    // outside it gets the third one.
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    manager->UpdateProductList({"gems_10"}, std::nullopt);
    manager->PurchaseProduct(PurchaseRequest("coins", std::nullopt));
    // One message for each refused purchase: a refusal raises no PurchaseStart, which would have
    // added another entry.
    EXPECT_THAT(messages, ElementsAre("Billing was not initialized successfully",
                                      "There is no available products to purchase or UpdateProductList was not called",
                                      "The requested product is not available"));
    // Restoring is not something the store engines can do.
    EXPECT_THROW(manager->RestorePurchasedProducts(), std::logic_error);

    manager->Uninitialize();
    manager->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt));
    // Still three, although a whole purchase has just run: after Uninitialize the manager's
    // listeners hear nothing more.
    EXPECT_EQ(messages.size(), 3u);
    // The manager still handles the engine: the purchase was verified and consumed.
    EXPECT_THAT(store.finished, ElementsAre("order-1"));
}

TEST_F(Billing, AnEngineThatNeverAnswersTimesOutOnceAndALateAnswerReachesNoCallback) {
    const auto silent = std::make_shared<SilentEngine>();
    manager->Initialize(EditorVerifier::Create(),
                        {Unowned, [this](InitializationCompleteEventArgs args) { inits.push_back(args); }}, silent);
    // The limit is five seconds. 4.9 stays just below it, and the further 0.2 brings the total to
    // 5.1, just past it.
    RunSeconds(4.9);
    EXPECT_TRUE(inits.empty());
    RunSeconds(0.2);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_FALSE(inits[0].IsInitializedSuccessfully);
    EXPECT_EQ(inits[0].InitializationErrorMessage, "Initialization timeout after 5 Seconds");
    // Running well beyond the limit shows that the time-out is not reported again.
    RunSeconds(10);
    EXPECT_EQ(inits.size(), 1u);
    EXPECT_FALSE(manager->IsBillingInitialized());
}

TEST_F(Billing, OwnedProductsAreVerifiedWithTheListingUnlessNonConsumableAndAreNotReportedAgain) {
    const LogCapture capture;
    InitializeWithStore();
    // The second argument names the non-consumable products. This call gives the first listing, so
    // the one caused by the controller below is at index 1.
    manager->UpdateProductList({}, std::vector<std::string>{"no_ads"});
    StoreItem owned{"gems_10", "gems_10", "$0.99", "Gems", "", "USD", "0.99", true, "t-1", ""};
    StoreItem noAds{"no_ads", "no_ads", "$2.99", "No ads", "", "USD", "2.99", true, "t-2", ""};
    StoreItem noAdsOtherCase{"No_Ads", "No_Ads", "$2.99", "No ads", "", "USD", "2.99", true, "t-3", ""};
    // Hands the engine a controller whose items are already owned, as if the store had started
    // with earlier purchases.
    engine->OnInitialized(
        std::make_shared<StoreController>(std::vector{owned, noAds, noAdsOtherCase}, &store, engine.get()));
    // Receipts that cannot be read leave the products unverifiable, so they stay unconsumed.
    EXPECT_THAT(states, ElementsAre(State::VerificationError, State::VerificationError));
    ASSERT_EQ(listings.size(), 2u);
    ASSERT_TRUE(listings[1].UserOwnedProducts);
    // The owned list includes the product that verification skipped.
    EXPECT_EQ(listings[1].UserOwnedProducts->size(), 3u);

    // The product was handled with the listing, so meeting it again leaves it pending and raises
    // no new state.
    EXPECT_EQ(engine->ProcessPurchase(owned), PurchaseProcessingResult::Pending);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(Billing, TheStoreEngineFailsOnceForAPurchaseBeforeItsStoreStartedOrAConsumptionItCannotFind) {
    const LogCapture capture;
    std::vector<PurchaseProgressEventArgs> steps;
    // Listens on the engine itself, so the steps are the engine's own, without the verification
    // and consumption that the manager adds.
    engine->PurchaseProgressEvent.AddListener(
        {Unowned, [&steps](const PurchaseProgressEventArgs& args) { steps.push_back(args); }});
    engine->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt), EmptyPrePurchaseData::EmptyData);
    // No purchase with this transaction has been made, so there is nothing to finish; the engine
    // reports that once and leaves the store alone.
    engine->ConsumeProduct(TransactionProduct("gems_10", "t-1", std::nullopt, std::nullopt, std::nullopt));
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].ProgressState, State::PurchaseError);
    EXPECT_EQ(steps[0].ErrorMessage, "PurchasingUnavailable");
    EXPECT_EQ(steps[1].ProgressState, State::PurchaseConsumeError);
    EXPECT_TRUE(store.finished.empty());

    // Asking for products is what starts the engine's store. The purchase that was refused above
    // now succeeds.
    engine->UpdateProductsList({"gems_10"});
    engine->PurchaseProduct(PurchaseRequest("gems_10", std::nullopt), EmptyPrePurchaseData::EmptyData);
    EXPECT_EQ(steps.back().ProgressState, State::PurchaseSuccessful);
}

TEST(BillingEngines, EditorAndDisabledEnginesAnswerAsTheirStoresWould) {
    const LogCapture capture;
    const auto manager = BillingManager::Create();
    std::vector<State> states;
    manager->ProductProgressUpdatedEvent.AddListener(
        {Unowned, [&states](const PurchaseProgressEventArgs& args) { states.push_back(args.ProgressState); }});
    // No frame is run in this test, so the editor engine has to be ready by the time Initialize
    // returns. The empty callback shows that the answer may go unheard.
    manager->Initialize(EditorVerifier::Create(), {}, EditorBillingEngine::Create());
    manager->UpdateProductList({"a", "b"}, std::nullopt);
    ASSERT_EQ(manager->AvailableProducts()->size(), 2u);
    EXPECT_EQ((*manager->AvailableProducts())[1].FormattedPrice, "5.00 USD");
    EXPECT_EQ((*manager->AvailableProducts())[1].Description, "Fake description for b");
    manager->PurchaseProduct(PurchaseRequest("a", std::nullopt));
    EXPECT_THAT(states, ElementsAre(State::PurchaseStart, State::PurchaseSuccessful, State::VerificationSuccess,
                                    State::PurchaseConsumeSuccess));

    // Both managers write to the same vector, so it is emptied before the second one is used.
    states.clear();
    const auto disabled = BillingManager::Create();
    disabled->ProductProgressUpdatedEvent.AddListener(
        {Unowned, [&states](const PurchaseProgressEventArgs& args) { states.push_back(args.ProgressState); }});
    disabled->Initialize(EditorVerifier::Create(), {}, std::make_shared<DisabledBillingEngine>());
    EXPECT_THAT(capture.lines, testing::Contains(HasSubstr("BillingEngine service is disabled")));
    disabled->UpdateProductList({"a"}, std::nullopt);
    disabled->PurchaseProduct(PurchaseRequest("a", std::nullopt));
    // There is no PurchaseStart here: the purchase is refused before it begins.
    EXPECT_THAT(states, ElementsAre(State::PurchaseError));
}

TEST(BillingReceipts, EachStoreReadsItsReceiptAndAnUnreadableOneStillGivesAProduct) {
    StoreItem item{"p", "p", "", "", "", "", "", true, "t-9", ""};
    item.receipt = Json{{"Payload", Json{{"json", R"({"orderId":"x"})"}, {"signature", "sig"}}.dump()}}.dump();
    // Reading a receipt needs no store, so the engine is built without one.
    GoogleIAPBillingEngine google;
    TransactionProduct read = google.StoreProductToTransactionProduct(item);
    EXPECT_EQ(read.ReceiptData, R"({"orderId":"x"})");
    EXPECT_EQ(read.ReceiptSignature, "sig");
    EXPECT_EQ(read.ExtraInfo, std::nullopt);
    EXPECT_EQ(read.TransactionId, "t-9");

    IosIAPBillingEngine ios;
    const LogCapture capture;
    // This receipt has neither of the fields the iOS engine reads. It logs an error and still
    // returns a product with empty strings, where the Google engine left ExtraInfo unset. The
    // transaction id stands in as the signature.
    read = ios.StoreProductToTransactionProduct(item);
    EXPECT_EQ(read.ReceiptData, "");
    EXPECT_EQ(read.ExtraInfo, "");
    EXPECT_EQ(read.ReceiptSignature, "t-9");
    EXPECT_THAT(capture.errors, testing::Contains(HasSubstr("failed extracting receipt data")));
    item.receipt = Json{{"Payload", Json{{"developerPayload", "d"}, {"receiptData", "r"}}.dump()}}.dump();
    read = ios.StoreProductToTransactionProduct(item);
    EXPECT_EQ(read.ReceiptData, "r");
    EXPECT_EQ(read.ExtraInfo, "d");
}

TEST(BillingVerifiers, TheSignatureCheckNamesWhatIsMissing) {
    const RsaSigningKey key(1024);
    GoogleLocalVerifierHandler handler(Digests::Base64Encode(key.PublicKeyDer()));
    const std::string data = R"({"orderId":"1"})";
    const std::string good = Digests::Base64Encode(key.SignSha1(data));
    struct Case {
        // Optional, so that a row can tell a missing value from an empty one; both count as
        // missing.
        std::optional<std::string> data, signature;
        State state;
        std::string error;
    };
    // Data is checked before the signature, so the first row, which lacks both, names
    // OriginalJson. Missing input is an error, while input that does not match is a failure. Text
    // that is not Base64 counts as a mismatch and must not throw, and a single added space is
    // enough to spoil a good signature.
    for (const Case& c :
         std::vector<Case>{{"", std::nullopt, State::VerificationError, "OriginalJson is null or empty"},
                           {data, "", State::VerificationError, "Signature is null or empty"},
                           {data, "not base64!", State::VerificationFailed, "internal verification failed"},
                           {data + " ", good, State::VerificationFailed, "internal verification failed"},
                           {data, good, State::VerificationSuccess, ""}}) {
        // The signature comes before the data here, the reverse of the order in Case. Both are
        // optional strings, so the compiler would accept them swapped.
        const VerificationResult result = handler.Verify(TransactionProduct("p", "t", c.signature, c.data, ""));
        EXPECT_EQ(result.VerificationState, c.state) << c.error;
        EXPECT_EQ(result.Error, c.error);
    }
    // Data and signature are a matching pair, so the key alone can make this fail. Either way of
    // failing is accepted, but not an exception.
    EXPECT_FALSE(GoogleLocalVerifierHandler("bm90IGEga2V5")
                     .Verify(TransactionProduct("p", "t", good, data, ""))
                     .VerificationState == State::VerificationSuccess);
}

} // namespace
