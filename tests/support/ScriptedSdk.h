#pragma once

#include "analytics/ZPlatformUtils.h"
#include "platform/net/OpenUrl.h"
#include "platform/sdk/Adverts.h"
#include "platform/sdk/JavaBridge.h"
#include "platform/sdk/SignIn.h"
#include "platform/sdk/Store.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Presenters that make the player's choice from a script, for tests of whatever sells or shows adverts:
//
//     auto sheets = std::make_shared<ScriptedSheets>();
//     sheets->choices = {true};   // buy the first
//     ProvideService<Store>(std::make_unique<TestStore>()).SetPresenter(sheets);
class ScriptedSheets : public StoreSheetPresenter {
public:
    void Present(Ref<StoreSheet> sheet) override;

    // True buys, false cancels; with none left the sheet stays open in `open`.
    std::deque<bool> choices;
    std::vector<std::string> presented;
    Ref<StoreSheet> open;
};

// The desktop store whose server answers receipt checks from a script, in turn and in the next frame; with none left
// it checks them itself.
class ScriptedReceiptChecks : public TestStore {
public:
    void CheckReceipt(PurchaseResult purchase, Callback<void(ReceiptCheck)> done) override;

    std::deque<ReceiptCheck> verdicts;
    // The orders whose receipts were checked, in turn.
    std::vector<std::string> checked;
};

class ScriptedAdvertViewer : public AdvertPresenter {
public:
    void Present(Ref<AdvertPlaceholder> advert) override;

    // True watches, false closes; with none left the advert stays in `showing`.
    std::deque<bool> choices;
    Ref<AdvertPlaceholder> showing;
};

// A social network that answers at once from a script:
//
//     auto& network = ProvideService<SocialNetwork>(std::make_unique<ScriptedSocialNetwork>());
//     network.logins.push_back(ScriptedSocialNetwork::Token("u1", "t1"));
//     network.graph["me?fields=name,picture"].push_back({.succeeded = true, .data = {{"id", "u1"}}});
class ScriptedSocialNetwork : public SocialNetwork {
public:
    struct GraphCallMade {
        std::string path;
        std::string method;
        std::vector<std::pair<std::string, std::string>> form;
    };

    // A login answer with a token that runs out `lifeSeconds` from now, granting `permissions`.
    static SignInResult Token(std::string userId, std::string token, int64_t lifeSeconds = int64_t{60} * 24 * 3600,
                              std::vector<std::string> permissions = {"gaming_profile"});

    bool IsAvailable() const override { return available; }
    void Initialize(Action done, Callback<void(bool)> visibilityChanged) override;
    std::string AppId() const override { return available ? "scripted-app" : ""; }
    void Login(std::vector<std::string> permissions, Callback<void(SignInResult)> done) override;
    void Logout() override;
    bool IsLoggedIn() const override { return current.succeeded; }
    std::string AccessToken() const override { return current.accessToken; }
    void GraphRequest(std::string path, Callback<void(GraphResult)> done) override;
    SignInResult CurrentAccess() const override { return current; }
    void SetCurrentAccess(SignInResult access) override { current = std::move(access); }
    void RefreshAccess(Callback<void(SignInResult)> done) override;
    void GraphCall(std::string path, std::string method, std::vector<std::pair<std::string, std::string>> form,
                   Callback<void(GraphResult)> done) override;

    void Share(FeedShare share, Callback<void(ShareAnswer)> done) override;
    void SendAppRequest(AppRequest request, Callback<void(AppRequestAnswer)> done) override;
    void Pay(CanvasPayment payment, Callback<void(PayAnswer)> done) override;
    void LogAppEvent(std::string name, std::optional<float> value, SocialEventParameters parameters) override;
    void LogPurchase(float amount, std::string currency, SocialEventParameters parameters) override;

    bool available = true;
    // Holds the library's readying until `pendingInitialization` is called; `visibility` tells of its windows.
    bool initializesLater = false;
    Action pendingInitialization;
    Callback<void(bool)> visibility;
    // Makes the calls above throw, as a network's library may.
    bool throws = false;
    // Answers in turn; with none left each call is cancelled.
    std::deque<ShareAnswer> shareAnswers;
    std::deque<AppRequestAnswer> requestAnswers;
    std::deque<PayAnswer> payAnswers;
    std::vector<FeedShare> shares;
    std::vector<AppRequest> requests;
    std::vector<CanvasPayment> payments;
    // "name" or "purchase currency", one per event logged.
    std::vector<std::string> events;
    // The token held now.
    SignInResult current;
    // Answers to logins in turn; with none left a login is cancelled.
    std::deque<SignInResult> logins;
    std::vector<std::vector<std::string>> loginRequests;
    // Answers by path in turn; with none left a call fails.
    std::map<std::string, std::deque<GraphResult>> graph;
    std::vector<GraphCallMade> graphCalls;
    // The answer to a refresh; without one the refresh fails.
    std::optional<SignInResult> refreshed;
    int refreshes = 0;
    int logouts = 0;
};

// Sign in with Apple answering from a script, at once or, with `answersWhenPumped`, at the next pump; with no answer
// left it is cancelled.
class ScriptedAppleSignIn : public AppleSignIn {
public:
    bool IsAvailable() const override { return true; }
    void SignIn(AppleLoginOptions asked, Callback<void(AppleCredential)> done) override;
    void Update() override;

    std::deque<AppleCredential> answers;
    bool answersWhenPumped = false;
    int requests = 0;
    int pumps = 0;
    AppleLoginOptions options = AppleLoginOptions::None;

private:
    Callback<void(AppleCredential)> pending;
};

// A Java helper class answering from a script: `answers` by method name in turn (an empty text, 0 or false when none
// is left); every call is kept with its arguments.
class ScriptedJavaClass : public JavaClass {
public:
    struct Call {
        std::string method;
        std::vector<JavaValue> arguments;
    };

    void CallStatic(const std::string& method, const std::vector<JavaValue>& arguments) override;
    std::string CallStaticString(const std::string& method, const std::vector<JavaValue>& arguments) override;
    int64_t CallStaticLong(const std::string& method, const std::vector<JavaValue>& arguments) override;
    bool CallStaticBool(const std::string& method, const std::vector<JavaValue>& arguments) override;

    // The names of the calls made, in order.
    std::vector<std::string> Methods() const;

    std::map<std::string, std::deque<JavaValue>> answers;
    std::vector<Call> calls;

private:
    JavaValue Next(const std::string& method, const std::vector<JavaValue>& arguments);
};

// A phone whose Java runtime holds the scripted classes.
class ScriptedJavaBridge : public JavaBridge {
public:
    std::shared_ptr<JavaClass> FindClass(const std::string& name) override;
    JavaValue CurrentActivity() override { return std::string("activity"); }
    bool IsMobilePlatform() const override { return true; }

    std::map<std::string, std::shared_ptr<ScriptedJavaClass>> classes;
};

// The desktop bridge with set answers, keeping what the game asked the device to do.
class ScriptedPlatformUtils : public ZPlatformUtilsEditor {
public:
    // Makes it the bridge of the process and returns it.
    static ScriptedPlatformUtils& Install();

    std::string GetUUID() override { return uuid; }
    std::string GetCountryCode() override { return countryCode; }
    std::string GetPlatformVersion() override { return platformVersion; }
    void SendEmail(const std::string& title, const std::string& body, const std::string& address) override;
    void RateApp(const std::string& url) override { rated.push_back(url); }
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    void ScheduleNotifications(const std::vector<sNotification>& nl) override { scheduled.push_back(nl); }
    void NativeShare(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& image) override;
    void SaveImageToGallery(const std::string& folder, const std::string& imagePath) override;

    std::string uuid = "client-A";
    std::string countryCode;
    std::string platformVersion;
    std::vector<std::vector<std::string>> emails;
    std::vector<std::string> rated;
    std::vector<std::string> opened;
    std::vector<std::vector<sNotification>> scheduled;
    std::vector<std::vector<std::string>> shares;
    std::vector<std::vector<std::string>> gallery;
};

// The desktop's opener, noting what it is handed rather than starting a program.
class ScriptedDesktopOpener : public DesktopOpener {
public:
    // Makes it the opener of the process and returns it.
    static ScriptedDesktopOpener& Install();

    bool Open(std::string_view target) override {
        opened.emplace_back(target);
        return true;
    }

    std::vector<std::string> opened;
};
