/*
 * Plays the store, advert, sign-in, social, Java and device services by taking answers from queues
 * a test fills and recording what was asked. A call answered at once removes its answer before it
 * runs the callback, which may therefore start another call and get the next answer. An empty
 * queue has its own outcome, such as a prompt left open, a cancellation, an error or a default
 * value.
 */
#include "support/ScriptedSdk.h"

#include "platform/base/Service.h"
#include "platform/base/Time.h"

#include <stdexcept>
#include <utility>

void ScriptedSheets::Present(Ref<StoreSheet> sheet) {
    // Noted whatever the outcome, so `presented` also lists sheets that are cancelled or stay
    // open.
    presented.push_back(sheet->Product().id);
    if (choices.empty()) {
        open = std::move(sheet);
        return;
    }
    const bool buy = choices.front();
    // Removed before the sheet acts, so a purchase that opens another sheet at once takes the next
    // choice.
    choices.pop_front();
    buy ? sheet->Buy() : sheet->Cancel();
}

void ScriptedReceiptChecks::CheckReceipt(PurchaseResult purchase, Callback<void(ReceiptCheck)> done) {
    // The order is copied here because both paths below move the purchase away.
    checked.push_back(purchase.orderId);
    if (verdicts.empty())
        return TestStore::CheckReceipt(std::move(purchase), std::move(done));
    Answer<ReceiptCheck>(std::move(done), {}).GiveLater(verdicts.front());
    verdicts.pop_front();
}

void ScriptedAdvertViewer::Present(Ref<AdvertPlaceholder> advert) {
    // With `choices` of true and false, the first advert is watched, the second closed and a third
    // left in `showing`.
    if (choices.empty()) {
        showing = std::move(advert);
        return;
    }
    const bool watch = choices.front();
    choices.pop_front();
    watch ? advert->Watch() : advert->Close();
}

// The life is counted from the moment of this call. The default is 60 * 24 * 3600 = 5184000
// seconds, or 60 days; a negative life gives a token that has already run out.
SignInResult ScriptedSocialNetwork::Token(std::string userId, std::string token, int64_t lifeSeconds,
                                          std::vector<std::string> permissions) {
    return {.succeeded = true,
            .userId = std::move(userId),
            .accessToken = std::move(token),
            .expiresAt = Time::UtcSeconds() + lifeSeconds,
            .grantedPermissions = std::move(permissions)};
}

void ScriptedSocialNetwork::Login(std::vector<std::string> permissions, Callback<void(SignInResult)> done) {
    loginRequests.push_back(std::move(permissions));
    SignInResult answer{.cancelled = true};
    if (!logins.empty()) {
        answer = logins.front();
        logins.pop_front();
    }
    // A failed or cancelled login leaves an earlier token in force. A good one is stored before
    // `done` runs, so the callback already finds the network logged in.
    if (answer.succeeded && !answer.cancelled)
        current = answer;
    done(answer);
}

void ScriptedSocialNetwork::Logout() {
    logouts++;
    current = {};
}

void ScriptedSocialNetwork::GraphRequest(std::string path, Callback<void(GraphResult)> done) {
    // Shares the queues and the record of GraphCall, so it appears in `graphCalls` as a GET with
    // no form.
    GraphCall(std::move(path), "GET", {}, std::move(done));
}

void ScriptedSocialNetwork::Initialize(Action done, Callback<void(bool)> visibilityChanged) {
    // Kept before `done` can run, whether or not the readying is held back.
    visibility = std::move(visibilityChanged);
    if (initializesLater)
        pendingInitialization = std::move(done);
    else
        done();
}

// Failing attempts are counted too, and they leave `current` as it was. `refreshed` is not used
// up, so one value answers every later refresh.
void ScriptedSocialNetwork::RefreshAccess(Callback<void(SignInResult)> done) {
    refreshes++;
    if (!refreshed)
        return done({.error = "refresh failed"});
    current = *refreshed;
    done(*refreshed);
}

void ScriptedSocialNetwork::GraphCall(std::string path, std::string method,
                                      std::vector<std::pair<std::string, std::string>> form,
                                      Callback<void(GraphResult)> done) {
    // Copied rather than moved, since `path` still has to pick the queue.
    graphCalls.push_back({path, method, form});
    // The path alone picks the answer; method and form are just recorded. An unknown path gets a
    // new empty queue here and so fails below.
    std::deque<GraphResult>& answers = graph[path];
    if (answers.empty())
        return done({.error = "no answer scripted"});
    GraphResult answer = answers.front();
    answers.pop_front();
    done(answer);
}

namespace {

// Takes the front answer off the queue before the caller passes it on; an empty queue gives
// `none`.
template <class T>
T NextOf(std::deque<T>& answers, T none) {
    if (answers.empty())
        return none;
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

void ThrowIf(bool throws) {
    if (throws)
        throw std::runtime_error("the network's library failed");
}

} // namespace

void ScriptedSocialNetwork::Share(FeedShare share, Callback<void(ShareAnswer)> done) {
    // Comes before the record and the queue, so a throwing call notes nothing, uses up no answer
    // and never reaches `done`.
    ThrowIf(throws);
    shares.push_back(std::move(share));
    done(NextOf(shareAnswers, ShareAnswer{.cancelled = true}));
}

void ScriptedSocialNetwork::SendAppRequest(AppRequest request, Callback<void(AppRequestAnswer)> done) {
    ThrowIf(throws);
    requests.push_back(std::move(request));
    done(NextOf(requestAnswers, AppRequestAnswer{.cancelled = true}));
}

void ScriptedSocialNetwork::Pay(CanvasPayment payment, Callback<void(PayAnswer)> done) {
    ThrowIf(throws);
    payments.push_back(std::move(payment));
    done(NextOf(payAnswers, PayAnswer{.cancelled = true}));
}

// The value and the parameters are dropped.
void ScriptedSocialNetwork::LogAppEvent(std::string name, std::optional<float>, SocialEventParameters) {
    ThrowIf(throws);
    events.push_back(std::move(name));
}

void ScriptedSocialNetwork::LogPurchase(float, std::string currency, SocialEventParameters) {
    ThrowIf(throws);
    // Currency "USD" gives the entry "purchase USD"; the amount is not kept.
    events.push_back("purchase " + currency);
}

// One callback is held at a time. An immediate answer also goes through Update, so `pumps` rises
// by one for it.
void ScriptedAppleSignIn::SignIn(AppleLoginOptions asked, Callback<void(AppleCredential)> done) {
    requests++;
    options = asked;
    pending = std::move(done);
    if (!answersWhenPumped)
        Update();
}

void ScriptedAppleSignIn::Update() {
    pumps++;
    if (!pending)
        return;
    // Emptied before the call, so a callback that signs in again does not have its new request
    // wiped, and a later pump cannot answer this one twice.
    const Callback<void(AppleCredential)> done = std::exchange(pending, nullptr);
    done(NextOf(answers, AppleCredential{.errorCode = 1001, .error = "cancelled"}));
}

// Records the call before it looks for an answer, so unanswered calls are listed as well.
// CallStatic ignores the value but still uses up one answer.
JavaValue ScriptedJavaClass::Next(const std::string& method, const std::vector<JavaValue>& arguments) {
    calls.push_back({method, arguments});
    std::deque<JavaValue>& queue = answers[method];
    if (queue.empty())
        return {};
    JavaValue value = queue.front();
    queue.pop_front();
    return value;
}

void ScriptedJavaClass::CallStatic(const std::string& method, const std::vector<JavaValue>& arguments) {
    Next(method, arguments);
}

std::string ScriptedJavaClass::CallStaticString(const std::string& method, const std::vector<JavaValue>& arguments) {
    const JavaValue value = Next(method, arguments);
    // An answer of another type is used up and read as an empty text.
    return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string();
}

int64_t ScriptedJavaClass::CallStaticLong(const std::string& method, const std::vector<JavaValue>& arguments) {
    const JavaValue value = Next(method, arguments);
    // The answer has to be held as int64_t; a value of another type reads as 0.
    return std::holds_alternative<int64_t>(value) ? std::get<int64_t>(value) : 0;
}

bool ScriptedJavaClass::CallStaticBool(const std::string& method, const std::vector<JavaValue>& arguments) {
    const JavaValue value = Next(method, arguments);
    return std::holds_alternative<bool>(value) && std::get<bool>(value);
}

std::vector<std::string> ScriptedJavaClass::Methods() const {
    std::vector<std::string> methods;
    for (const Call& call : calls)
        methods.push_back(call.method);
    return methods;
}

std::shared_ptr<JavaClass> ScriptedJavaBridge::FindClass(const std::string& name) {
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : found->second;
}

ScriptedPlatformUtils& ScriptedPlatformUtils::Install() {
    auto bridge = std::make_unique<ScriptedPlatformUtils>();
    // Taken before ownership moves to the service slot. The object itself does not move, so the
    // reference holds until the slot's bridge is replaced.
    ScriptedPlatformUtils& made = *bridge;
    Service<PlatformUtilsSlot>().bridge = std::move(bridge);
    return made;
}

ScriptedDesktopOpener& ScriptedDesktopOpener::Install() {
    return ProvideService<DesktopOpener>(std::make_unique<ScriptedDesktopOpener>());
}

void ScriptedPlatformUtils::SendEmail(const std::string& title, const std::string& body, const std::string& address) {
    // The order within an entry is title, body, address; tests read the parts by position.
    emails.push_back({title, body, address});
}

void ScriptedPlatformUtils::NativeShare(const std::string& title, const std::string& content, const std::string& url,
                                        const std::string& image) {
    shares.push_back({title, content, url, image});
}

void ScriptedPlatformUtils::SaveImageToGallery(const std::string& folder, const std::string& imagePath) {
    gallery.push_back({folder, imagePath});
}
