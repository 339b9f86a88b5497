#include "platform/base/Service.h"
#include "platform/sdk/Messaging.h"
#include "platform/sdk/NativeHelper.h"
#include "platform/sdk/Reporting.h"
#include "platform/sdk/SignIn.h"
#include "support/Frames.h"
#include "support/ScriptedSdk.h"

#include <gmock/gmock.h>

#include <map>

namespace {

// Derives from Object so that it can own the callbacks that lead to it. It keeps every answer,
// which lets a test see a second one that should not have come.
template <class T>
struct Inbox : Object {
    void Take(T value) { answers.push_back(std::move(value)); }
    std::vector<T> answers;
};

TEST(TestStore, SellsOnATestSheetAndAnswersEachPurchaseOnce) {
    // The cast is unchecked: it holds only while the Store service is a TestStore, whose
    // SetPresenter the test needs.
    auto& store = static_cast<TestStore&>(Service<Store>());
    Inbox<PurchaseResult> inbox;
    store.Purchase("gems_100", {&inbox, &Inbox<PurchaseResult>::Take});
    RunFrames();
    ASSERT_EQ(inbox.answers.size(), 1u);
    EXPECT_EQ(inbox.answers[0].outcome, PurchaseOutcome::Failed) << "no sheet can be shown yet";

    auto sheets = std::make_shared<ScriptedSheets>();
    store.SetPresenter(sheets);
    // Two choices for three purchases: the first is bought, the second cancelled, and the third
    // finds none left and stays open.
    sheets->choices = {true, false};
    store.Purchase("gems_100", {&inbox, &Inbox<PurchaseResult>::Take});
    store.Purchase("gems_500", {&inbox, &Inbox<PurchaseResult>::Take});
    // No frame has run since the two purchases, so a sheet's choice is answered within the call.
    ASSERT_EQ(inbox.answers.size(), 3u);
    EXPECT_EQ(inbox.answers[1].outcome, PurchaseOutcome::Purchased);
    EXPECT_TRUE(inbox.answers[1].test);
    EXPECT_THAT(inbox.answers[1].receipt, testing::HasSubstr("\"test\":true"));
    EXPECT_EQ(inbox.answers[2].outcome, PurchaseOutcome::Cancelled);

    // An open sheet holds the store; the next purchase is refused, and dropping the sheet cancels it.
    store.Purchase("gems_100", {&inbox, &Inbox<PurchaseResult>::Take});
    ASSERT_TRUE(sheets->open);
    EXPECT_TRUE(sheets->open->IsTestPurchase());
    store.Purchase("gems_500", {&inbox, &Inbox<PurchaseResult>::Take});
    RunFrames();
    ASSERT_EQ(inbox.answers.size(), 4u);
    // The refusal is answer 3 although its purchase was asked for later; the open sheet answers
    // only when it is dropped, as answer 4.
    EXPECT_EQ(inbox.answers[3].error, "another purchase is open");
    // Letting go of the sheet is itself an answer, so a purchase cannot hang when its window goes
    // away without a choice.
    sheets->open = nullptr;
    ASSERT_EQ(inbox.answers.size(), 5u);
    EXPECT_EQ(inbox.answers[4].outcome, PurchaseOutcome::Cancelled);
}

TEST(StoreSheet, TheFirstChoiceIsTheOnlyAnswer) {
    Inbox<PurchaseResult> inbox;
    StoreSheet sheet({.id = "vip"}, {{&inbox, &Inbox<PurchaseResult>::Take}, {}}, 1);
    sheet.Buy();
    sheet.Cancel();
    sheet.Buy();
    // Buy gives the one answer; the Cancel and the second Buy after it must add nothing.
    ASSERT_EQ(inbox.answers.size(), 1u);
    EXPECT_EQ(inbox.answers[0].orderId, "test-1");
}

TEST(TestStore, AStoreOfALaterRunNamesItsOrdersAfresh) {
    // The clock is set before each store is built. Both purchases come after the second setting,
    // so the time of purchase cannot tell the two orders apart.
    TestClock().SetUtc(testStartTime);
    TestStore first;
    TestClock().SetUtc(testStartTime + 60);
    TestStore later;
    std::vector<std::string> orders;
    for (TestStore* store : {&first, &later}) {
        auto sheets = std::make_shared<ScriptedSheets>();
        sheets->choices = {true};
        store->SetPresenter(sheets);
        store->Purchase("gems", {Unowned, [&orders](PurchaseResult result) { orders.push_back(result.orderId); }});
    }
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_NE(orders[0], orders[1]) << "the player data keeps executed orders across runs";
}

// A paid order stays unfinished, also for the store of a later run, until it is finished; the store's own receipts
// are genuine and no other.
TEST(TestStore, KeepsPaidOrdersUntilFinishedAndKnowsItsOwnReceipts) {
    // The choices pay for gems, cancel vip and pay for coins. All three results land in the list
    // named paid, so its entry 1 is the cancelled one, and only entries 0 and 2 may be unfinished.
    auto sheets = std::make_shared<ScriptedSheets>();
    sheets->choices = {true, false, true};
    std::vector<PurchaseResult> paid;
    {
        // The inner block ends this store's life before the later one is built, so its orders must
        // be kept outside the object.
        TestStore earlier;
        earlier.SetPresenter(sheets);
        for (const char* product : {"gems", "vip", "coins"})
            earlier.Purchase(product, {Unowned, [&paid](PurchaseResult result) { paid.push_back(result); }});
    }
    ASSERT_EQ(paid.size(), 3u);
    TestStore later;
    // Relies on the answer coming within the call: the callback writes to a local list by
    // reference, and that list is returned straight afterwards.
    const auto unfinished = [&later] {
        std::vector<std::string> orders;
        later.UnfinishedPurchases({Unowned, [&orders](std::vector<PurchaseResult> found) {
                                       for (const PurchaseResult& order : found)
                                           orders.push_back(order.productId + " " + order.orderId);
                                   }});
        return orders;
    };
    EXPECT_THAT(unfinished(), testing::ElementsAre("gems " + paid[0].orderId, "coins " + paid[2].orderId));
    later.FinishPurchase(paid[0].orderId);
    EXPECT_THAT(unfinished(), testing::ElementsAre("coins " + paid[2].orderId));

    PurchaseResult forged = paid[2];
    // The order number stays that of the coins while the receipt is made out for gems, so the
    // receipt no longer fits the purchase it comes with.
    forged.receipt = TestStore::ReceiptOf(paid[2].orderId, "gems");
    std::vector<ReceiptVerdict> verdicts;
    for (const PurchaseResult& purchase : {paid[2], forged})
        later.CheckReceipt(purchase, {Unowned, [&verdicts](ReceiptCheck check) { verdicts.push_back(check.verdict); }});
    EXPECT_TRUE(verdicts.empty()) << "the server answers in a later frame";
    RunFrames();
    EXPECT_THAT(verdicts, testing::ElementsAre(ReceiptVerdict::Valid, ReceiptVerdict::Invalid));
}

TEST(PlaceholderAdverts, AreWatchedClosedOrDroppedAndAnsweredOnce) {
    auto& adverts = static_cast<PlaceholderAdverts&>(Service<Adverts>());
    Inbox<AdvertOutcome> inbox;
    // Without a presenter nothing can be shown: no advert is ready, and Show answers Failed
    // instead of staying silent.
    EXPECT_FALSE(adverts.IsReady(AdvertKind::Rewarded));
    adverts.Show(AdvertKind::Rewarded, "energy", {&inbox, &Inbox<AdvertOutcome>::Take});
    RunFrames();

    auto viewer = std::make_shared<ScriptedAdvertViewer>();
    // The rewarded advert is watched to its end and the interstitial closed early; the third finds
    // no choice left and stays on show.
    viewer->choices = {true, false};
    adverts.SetPresenter(viewer);
    adverts.Show(AdvertKind::Rewarded, "energy", {&inbox, &Inbox<AdvertOutcome>::Take});
    adverts.Show(AdvertKind::Interstitial, "level_end", {&inbox, &Inbox<AdvertOutcome>::Take});
    adverts.Show(AdvertKind::Rewarded, "coins", {&inbox, &Inbox<AdvertOutcome>::Take});
    EXPECT_FALSE(adverts.IsReady(AdvertKind::Rewarded)) << "one advert at a time";
    // Dropping the advert on show counts as closing it, which gives the last of the four answers.
    viewer->showing = nullptr;
    EXPECT_THAT(inbox.answers, testing::ElementsAre(AdvertOutcome::Failed, AdvertOutcome::Watched,
                                                    AdvertOutcome::Closed, AdvertOutcome::Closed));
}

TEST(DesktopServices, SignInsSayTheyAreUnavailableInTheNextFrame) {
    Inbox<SignInResult> social, games;
    Inbox<AppleCredential> apple;
    Inbox<std::string> token;
    Service<SocialNetwork>().Login({"public_profile"}, {&social, &Inbox<SignInResult>::Take});
    Service<GameServices>().SignIn({&games, &Inbox<SignInResult>::Take});
    Inbox<ShareAnswer> shared;
    Inbox<AppRequestAnswer> requested;
    Inbox<PayAnswer> paid;
    Service<AppleSignIn>().SignIn(AppleLoginOptions::IncludeFullName | AppleLoginOptions::IncludeEmail,
                                  {&apple, &Inbox<AppleCredential>::Take});
    Service<Push>().Start({&token, &Inbox<std::string>::Take});
    Service<SocialNetwork>().Share({.link = "https://dovecroft.example"}, {&shared, &Inbox<ShareAnswer>::Take});
    Service<SocialNetwork>().SendAppRequest({.message = "Help"}, {&requested, &Inbox<AppRequestAnswer>::Take});
    Service<SocialNetwork>().Pay({.productId = "gems"}, {&paid, &Inbox<PayAnswer>::Take});
    // No answer may come inside the call itself, so a caller can finish its own work before its
    // callback runs.
    EXPECT_TRUE(social.answers.empty() && games.answers.empty() && apple.answers.empty() && token.answers.empty());
    EXPECT_TRUE(shared.answers.empty() && requested.answers.empty() && paid.answers.empty());
    // One frame more than the answers need, so that an answer given twice would show in the counts
    // below.
    RunFrames(2);
    ASSERT_EQ(shared.answers.size(), 1u);
    EXPECT_FALSE(shared.answers[0].error.empty());
    ASSERT_EQ(requested.answers.size(), 1u);
    EXPECT_FALSE(requested.answers[0].error.empty());
    ASSERT_EQ(paid.answers.size(), 1u);
    EXPECT_FALSE(paid.answers[0].error.empty());
    EXPECT_EQ(Service<SocialNetwork>().AppId(), "");
    ASSERT_EQ(social.answers.size(), 1u);
    EXPECT_FALSE(social.answers[0].succeeded);
    EXPECT_THAT(social.answers[0].error, testing::HasSubstr("not available"));
    ASSERT_EQ(games.answers.size(), 1u);
    ASSERT_EQ(apple.answers.size(), 1u);
    EXPECT_EQ(apple.answers[0].errorCode, AppleSignIn::unavailableCode);
    EXPECT_THAT(token.answers, testing::ElementsAre(""));
    EXPECT_FALSE(Service<SocialNetwork>().IsAvailable() || Service<AppleSignIn>().IsAvailable());
    EXPECT_FALSE(Service<Analytics>().IsSending() || Service<Attribution>().IsSending());
}

TEST(DesktopServices, NotificationsAreListedAndMailFieldsCannotAddOthers) {
    Notifications& notifications = Service<Notifications>();
    notifications.Schedule({1, "Energy", "Full", 100});
    // Scheduling under a number already in use replaces the earlier notification, so after the
    // cancelling of 2 only "Full again" is left.
    notifications.Schedule({1, "Energy", "Full again", 200});
    notifications.Schedule({2, "Gift", "Ready", 300});
    notifications.Cancel(2);
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_EQ(notifications.Scheduled()[0].body, "Full again");

    // The signs & and = divide the fields of a mail link, so inside the subject and body they
    // become %26 and %3D, and the line break becomes %0A. Left as it is, an & in the subject would
    // begin another field.
    EXPECT_EQ(DesktopHelper::MailAddress("help@dovecroft.example", "Hi & bye", "a=b\n--x"),
              "mailto:help@dovecroft.example?subject=Hi%20%26%20bye&body=a%3Db%0A--x");
}

// The desktop's language and rules follow its locale as the system chooses it: LC_ALL over the category's own
// variable over LANG, where an empty variable counts as unset and the C or POSIX locale means the invariant rules.
TEST(DesktopServices, TheDevicesLanguageAndRulesFollowItsLocale) {
    using Variables = std::map<std::string, std::string>;
    // Language, dates and decimals are each looked up on their own, so one device can mix them. In
    // the case with an empty LC_ALL, LC_TIME gives the Japanese date, LC_NUMERIC the German comma,
    // and LANG, being C, the language en.
    const struct {
        Variables variables;
        std::string language, shortDate, decimal;
    } cases[] = {
        {{{"LANG", "ja_JP.UTF-8"}}, "ja", "yyyy/MM/dd", "."},
        {{{"LANG", "de_DE.UTF-8"}}, "de", "dd.MM.yyyy", ","},
        {{{"LANG", "C.UTF-8"}}, "en", "MM/dd/yyyy", "."},
        {{{"LANG", "POSIX"}}, "en", "MM/dd/yyyy", "."},
        {{}, "en", "MM/dd/yyyy", "."},
        {{{"LC_ALL", "de_DE@euro"}, {"LANG", "ja_JP.UTF-8"}}, "de", "dd.MM.yyyy", ","},
        {{{"LC_ALL", "C"}, {"LC_TIME", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, "en", "MM/dd/yyyy", "."},
        {{{"LC_ALL", ""}, {"LC_TIME", "ja_JP.UTF-8"}, {"LC_NUMERIC", "de_DE.UTF-8"}, {"LANG", "C"}},
         "en",
         "yyyy/MM/dd",
         ","},
        {{{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "ko", "dd.MM.yyyy", ","},
    };
    for (const auto& c : cases) {
        // The helper reads its variables through this function instead of the real environment, so
        // the machine that runs the test has no influence. A variable not in the map comes back as
        // an empty string, the same as one set to nothing.
        const DeviceFacts device = DesktopHelper([&](const std::string& name) {
                                       const auto found = c.variables.find(name);
                                       return found == c.variables.end() ? std::string() : found->second;
                                   }).Device();
        // The cases have no names, so a failure prints the variables that led to it.
        const std::string shown = testing::PrintToString(c.variables);
        EXPECT_EQ(device.language, c.language) << shown;
        EXPECT_EQ(device.culture.shortDatePattern, c.shortDate) << shown;
        EXPECT_EQ(device.culture.decimalSeparator, c.decimal) << shown;
    }
}

} // namespace
