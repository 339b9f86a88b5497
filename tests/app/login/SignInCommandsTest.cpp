// The start-up sequence's social-network and Apple steps: what they leave for the login and where they hold.

#include "app/login/SignInCommands.h"
#include "app/context/ApplicationContext.h"

#include "app/login/LoginCommand.h"
#include "app/login/LoginContext.h"
#include "app/login/ReconnectCommands.h"
#include "app/preloader/PreloaderUtils.h"
#include "core/configuration/ConfigurationSettings.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/scene/Scenes.h"
#include "server/SessionModel.h"
#include "server/signin/KTFacebookService.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ScriptedSdk.h"
#include "support/ServerStubs.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

// Connectivity with a switchable answer. It counts the no-connection windows and drops the action
// passed along, so no retry runs by itself.
struct Network : StubConnectivityService {
    bool IsInternetReachable() const override { return reachable; }
    void ShowNoConnection(bool, Action) override { noConnection++; }
    bool reachable = true;
    int noConnection = 0;
};

struct PresetConfiguration : IConfigurationManager {
    // Answers for KTServerConfiguration alone and gives null for other types. The server object is
    // shared, so a test can preset a login on it before Run.
    std::shared_ptr<IConfigurable> GetConfiguration(const std::type_info& type) override {
        return type == typeid(KTServerConfiguration) ? server : nullptr;
    }
    std::shared_ptr<KTServerConfiguration> server = std::make_shared<KTServerConfiguration>();
};

// A social-network service that settles as told.
struct Service_ : IKTFacebookService {
    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return loggedIn; }
    bool IsLoggedInUsingCachedData() const override { return cached; }
    bool FacebookLocationEnabled() const override { return false; }
    std::shared_ptr<FacebookFullUserData> UserData() const override { return user; }
    const std::optional<FacebookUserAccessData>& CachedUserData() const override { return stored; }
    std::string CurrentAccessToken() const override { return "live-token"; }
    Promise<WebResponse<RawTexture>> LoadProfilePictureByFacebookId(const std::string&) override { return {}; }
    // The returned promise shares its state with the member, which lets a test settle the login
    // after a step has begun to wait for it.
    Promise<void> Login() override { return login; }
    Promise<void> Logout() override {
        ++logouts;
        return logout;
    }

    // Pending until a test resolves or replaces it. A replacement has to be in place before Run,
    // because a step that already waits holds the earlier promise.
    Promise<void> login;
    bool loggedIn = false;
    // Resolved from the start, so a sign-out ends at once unless a test puts a pending promise
    // here.
    Promise<void> logout = Promise<void>::Resolved();
    int logouts = 0;
    bool cached = false;
    std::shared_ptr<FacebookFullUserData> user;
    std::optional<FacebookUserAccessData> stored;
};

template <class Step>
class SignInStep : public testing::Test {
protected:
    // The folder member is already constructed when this body runs, so each test gets a data
    // folder of its own.
    SignInStep() { DataFolder::OpenAsService(folder.Path()); }

    // Wires a step by hand instead of through an injector and executes it. The step that comes
    // back may still be holding: IsReleased tells whether the sequence would go on.
    std::shared_ptr<Step> Run(KTSessionType session, bool forceFail = false) {
        // This is static state that outlives the step, so it is set on each run and before the
        // step executes.
        KTLoadingContext::SetSessionType(session);
        auto step = std::make_shared<Step>();
        step->loginContext = context;
        step->ShowPopupSignal = MakeRef<ShowLoginPopupSignal>();
        // Records each popup as name and trigger, such as CantConnectFacebook:LoginCanceled,
        // without opening a window.
        step->ShowPopupSignal->AddListener(
            {Unowned, [this](LoginPopup popup) { popups.push_back(popup.popup + ":" + popup.triggerName); }});
        step->ConnectivityService = network;
        step->SessionModel = sessionModel;
        // The branch is discarded for AppleLoginCommand, which therefore need not have these two
        // members.
        if constexpr (std::is_same_v<Step, FacebookLoginCommand>) {
            step->KTFacebookService = social;
            step->ConfigurationManager = configuration;
        }
        // Keeps the step alive until the fixture goes, since some tests drop the returned pointer
        // of a step that is still holding.
        steps.push_back(step);
        step->InternalExecute(forceFail);
        return step;
    }

    TempFolder folder;
    // Shared by the steps of one test. Tests clear it by assigning a fresh LoginContext to the
    // same object, so that an id seen later must come from the latest run.
    Ref<LoginContext> context = MakeRef<LoginContext>();
    Ref<Network> network = MakeRef<Network>();
    Ref<Service_> social = MakeRef<Service_>();
    Ref<PresetConfiguration> configuration = MakeRef<PresetConfiguration>();
    Ref<SessionModel> sessionModel = MakeRef<SessionModel>();
    std::vector<std::string> popups;
    std::vector<std::shared_ptr<Step>> steps;
};

using FacebookStep = SignInStep<FacebookLoginCommand>;
using AppleStep = SignInStep<AppleLoginCommand>;

// Without a preset, these three sessions are released inside InternalExecute and leave no id
// behind. With one, even a Device session takes the preset id and token into the login context.
TEST_F(FacebookStep, OtherSessionsGoOnAtOnceUnlessALoginIsPreset) {
    for (const KTSessionType session :
         {KTSessionType::Device, KTSessionType::Apple, KTSessionType::ManualLoginSelection})
        EXPECT_TRUE(Run(session)->IsReleased());
    EXPECT_TRUE(context->FacebookId.empty());

    configuration->server->LoginFacebookId = "preset-id";
    configuration->server->LoginFacebookAccessToken = "preset-token";
    EXPECT_TRUE(Run(KTSessionType::Device)->IsReleased());
    EXPECT_EQ(context->FacebookId, "preset-id");
    EXPECT_EQ(context->FacebookAccessToken, "preset-token");
    // Nothing has settled this promise, so a step that waited for it could not have been released.
    EXPECT_TRUE(social->login.IsPending()) << "the preset never reaches the social network";
}

// After a live login the id and country come from the user data and the token from
// CurrentAccessToken; after a cached one the id and token come from the stored data. Either way
// the id also goes to the session model's player identifier.
TEST_F(FacebookStep, ALiveOrCachedLoginFillsTheLoginContextAndTheSessionsIdentity) {
    social->user = std::make_shared<FacebookFullUserData>();
    social->user->ScopedId = "fb-1";
    social->user->Location = std::make_shared<FacebookLocation>();
    social->user->Location->LocationData = std::make_shared<FacebookLocationData>();
    social->user->Location->LocationData->CountryCode = "NZ";
    const auto step = Run(KTSessionType::Facebook);
    // The login is still pending, so the step holds. Resolving it releases the step within the
    // call; no frame has to run.
    EXPECT_FALSE(step->IsReleased());
    social->login.Resolve();
    EXPECT_TRUE(step->IsReleased());
    EXPECT_EQ(context->FacebookId, "fb-1");
    EXPECT_EQ(sessionModel->PlayerIdentifier().FacebookId, "fb-1");
    EXPECT_EQ(context->FacebookAccessToken, "live-token");
    EXPECT_EQ(context->CountryCode, "NZ");

    *context = LoginContext();
    // The user data still holds fb-1 and NZ and the service still offers live-token, so taking
    // anything from the live side would show in the checks below.
    social->login = Promise<void>::Resolved();
    social->cached = true;
    social->stored = FacebookUserAccessData{.FacebookId = "fb-2", .AccessToken = "old-token"};
    EXPECT_TRUE(Run(KTSessionType::Facebook)->IsReleased());
    EXPECT_EQ(context->FacebookId, "fb-2");
    EXPECT_EQ(sessionModel->PlayerIdentifier().FacebookId, "fb-2");
    EXPECT_EQ(context->FacebookAccessToken, "old-token");
    // The stored login names no country, so the field must stay empty.
    EXPECT_TRUE(context->CountryCode.empty());
}

TEST_F(FacebookStep, FailuresHoldTheSequenceBehindTheirPopup) {
    // The reason in the exception chooses the window and becomes its trigger: LoginCanceled leads
    // to CantConnectFacebook, CriticalPermissionNotGranted to PermissionNeeded.
    social->login = Promise<void>::Rejected(FacebookSdkCallFailException(FacebookSdkCallFailReason::LoginCanceled));
    EXPECT_FALSE(Run(KTSessionType::Facebook)->IsReleased());
    social->login =
        Promise<void>::Rejected(FacebookSdkCallFailException(FacebookSdkCallFailReason::CriticalPermissionNotGranted));
    Run(KTSessionType::Facebook);
    // The login promise still holds the permission failure, yet a forced failure reports
    // CantConnectFacebook with None: it does not take its reason from the rejection.
    Run(KTSessionType::Facebook, true);
    EXPECT_THAT(popups,
                testing::ElementsAre("CantConnectFacebook:LoginCanceled",
                                     "PermissionNeeded:CriticalPermissionNotGranted", "CantConnectFacebook:None"));

    // Without a game server the failure is told as it is; with one, a lost connection asks to try again.
    network->reachable = false;
    // Offline with no server set, the failure still opens its popup, the fourth. Once the servers
    // are filled in, the same failure goes to ShowNoConnection instead and the popup count stays
    // at four.
    Run(KTSessionType::Facebook, true);
    EXPECT_EQ(network->noConnection, 0);
    EXPECT_EQ(popups.size(), 4u);
    ApplicationContext::Instance().Servers.fill("http://127.0.0.1:1");
    Run(KTSessionType::Facebook, true);
    EXPECT_EQ(network->noConnection, 1);
    EXPECT_EQ(popups.size(), 4u);
}

TEST_F(AppleStep, AStoredIdSignsInWithoutAskingAgain) {
    auto& apple = ProvideService<AppleSignIn>(std::make_unique<ScriptedAppleSignIn>());
    // One scripted answer for two Apple runs: the second has to find its id without a new request.
    apple.answers.push_back({.succeeded = true, .userId = "apple-secret-id"});
    LogCapture log;

    const auto first = Run(KTSessionType::Apple);
    EXPECT_TRUE(first->IsReleased());
    EXPECT_EQ(context->AppleId, "apple-secret-id");
    // The id is kept in the settings under AppleKey. The context is cleared next, so the second
    // run can only get it back from storage.
    EXPECT_EQ(Service<Settings>().GetString(AppleLoginCommand::AppleKey), "apple-secret-id");

    *context = LoginContext();
    EXPECT_TRUE(Run(KTSessionType::Apple)->IsReleased());
    EXPECT_EQ(context->AppleId, "apple-secret-id");
    EXPECT_EQ(apple.requests, 1);
    // The id must stay out of the log. Capturing began before the first run, so both the fresh and
    // the stored sign-in are covered.
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find("apple-secret-id"), std::string::npos) << line;

    *context = LoginContext();
    // The id is still stored, but a Facebook session passes this step without picking it up.
    EXPECT_TRUE(Run(KTSessionType::Facebook)->IsReleased());
    EXPECT_TRUE(context->AppleId.empty());
}

TEST_F(AppleStep, AppleIsAskedForTheNameAndEmailAndPumpedOnlyUntilItAnswers) {
    auto& apple = ProvideService<AppleSignIn>(std::make_unique<ScriptedAppleSignIn>());
    // Holds the scripted answer back until the service is pumped, which happens as frames run; Run
    // alone therefore leaves the step holding.
    apple.answersWhenPumped = true;
    apple.answers.push_back({.succeeded = true, .userId = "apple-id"});

    const auto step = Run(KTSessionType::Apple);
    EXPECT_FALSE(step->IsReleased()) << "the answer comes with a pump";
    EXPECT_EQ(apple.options, AppleLoginOptions::IncludeFullName | AppleLoginOptions::IncludeEmail);
    RunFrames(3);
    EXPECT_TRUE(step->IsReleased());
    EXPECT_EQ(context->AppleId, "apple-id");
    // Taken after the release, so any pump in the next three frames would make the counts differ.
    const int pumps = apple.pumps;
    RunFrames(3);
    EXPECT_EQ(apple.pumps, pumps) << "a released step stops pumping";
}

TEST_F(AppleStep, ACancelAsksForPermissionAndOtherFailuresCannotConnect) {
    auto& apple = ProvideService<AppleSignIn>(std::make_unique<ScriptedAppleSignIn>());
    // Code 1001 is reported as Canceled, and the trigger joins the fixed text, that name and the
    // error: "Sign in with Apple failed Canceled closed".
    apple.answers.push_back({.errorCode = 1001, .error = "closed"});
    EXPECT_FALSE(Run(KTSessionType::Apple)->IsReleased());
    // A forced failure brings its own trigger text and, unlike the cancel, leads to
    // CantConnectFacebook.
    Run(KTSessionType::Apple, true);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0], "PermissionNeeded:Sign in with Apple failed Canceled closed");
    EXPECT_EQ(popups[1], "CantConnectFacebook:force login fail");
}

TEST_F(AppleStep, OnTheDesktopTheAppleSessionOffersTheWayBackAsAGuest) {
    // No scripted Apple service is provided in this test, so the popup has to come without a
    // prepared answer.
    const auto step = Run(KTSessionType::Apple);
    RunFrames(2);
    EXPECT_FALSE(step->IsReleased());
    ASSERT_EQ(popups.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check; the trigger after the colon is left open.
    EXPECT_EQ(popups[0].rfind("CantConnectFacebook:", 0), 0u);
}

TEST_F(AppleStep, WhereNoWindowCanShowTheFailureThePlayerGoesOnAsAGuest) {
    // Built without Run, which would add a popup listener. With nobody listening to
    // ShowPopupSignal, holding would leave the player stuck, so the step asks for the preloader
    // with a Device session.
    auto step = std::make_shared<AppleLoginCommand>();
    KTLoadingContext::SetSessionType(KTSessionType::Apple);
    step->ShowPopupSignal = MakeRef<ShowLoginPopupSignal>();
    step->logoutToPreloaderSignal = MakeRef<LogoutToPreloaderSignal>();
    // Stays empty if the signal is never sent, and an empty optional does not equal Device.
    std::optional<KTSessionType> next;
    step->logoutToPreloaderSignal->AddListener(
        {Unowned, [&next](LogoutToPreloaderData data) { next = data.SessionType; }});
    step->InternalExecute(true);
    EXPECT_EQ(next, KTSessionType::Device);
}

TEST(ReconnectCommands, GoBackToThePreloaderForTheirSession) {
    std::vector<std::optional<KTSessionType>> asked;
    const auto logout = MakeRef<LogoutToPreloaderSignal>();
    logout->AddListener({Unowned, [&asked](LogoutToPreloaderData data) {
                             // Checked in the listener, so it holds for both commands: a reconnect
                             // does not ask for a sign-out.
                             EXPECT_FALSE(data.LogOutFacebook);
                             asked.push_back(data.SessionType);
                         }});
    ReconnectAsFacebookCommand facebook;
    facebook.logoutToPreloaderSignal = logout;
    facebook.Execute();
    ReconnectAsAppleCommand apple;
    apple.logoutToPreloaderSignal = logout;
    apple.Execute();
    EXPECT_THAT(asked, testing::ElementsAre(KTSessionType::Facebook, KTSessionType::Apple));
}

// The permission window's guest way asks for a sign-out; the preloader waits for it to end, however it ends.
TEST(LogoutToPreloader, SignsOutFirstWhenAskedAndReturnsOnceTheSignOutHasEnded) {
    TempFolder folder;
    DataFolder::OpenAsService(folder.Path());
    int loads = 0;
    // The preloader scene is only a counter here, so loads tells how often the command went back.
    Service<Scenes>().Define(LogoutToPreloaderCommand::PRELOADER_SCENE_NAME, [&] { ++loads; });
    const auto social = MakeRef<Service_>();
    social->loggedIn = true;
    // Replaces the resolved default with a pending promise, to look at the moment between the
    // sign-out's start and its end.
    social->logout = Promise<void>();
    LogoutToPreloaderCommand::ProcessReload({KTSessionType::ManualLoginSelection, true}, social);
    EXPECT_EQ(social->logouts, 1);
    EXPECT_EQ(loads, 0) << "the sign-out has not ended";
    // A failed sign-out counts as ended too; otherwise a lost network would keep the player from
    // the preloader.
    social->logout.Reject(std::runtime_error("the network is gone"));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(PreloaderUtils::LoadLastUsedSessionType(), KTSessionType::ManualLoginSelection);

    // Not asked to, nobody signed in, or no social network: back at once, without a sign-out.
    LogoutToPreloaderCommand::ProcessReload({KTSessionType::Device, false}, social);
    // In the call above somebody was still signed in and only the false flag prevented a sign-out.
    // From here the flag is true and the missing login, then the missing service, prevents it.
    social->loggedIn = false;
    LogoutToPreloaderCommand::ProcessReload({KTSessionType::Device, true}, social);
    LogoutToPreloaderCommand::ProcessReload({KTSessionType::Device, true}, nullptr);
    // One load from the first part and three from these calls make four, while the sign-out count
    // stays at one.
    EXPECT_EQ(loads, 4);
    EXPECT_EQ(social->logouts, 1);
    EXPECT_EQ(PreloaderUtils::LoadLastUsedSessionType(), KTSessionType::Device);
}

} // namespace
