/*
 * Signs the player in with the game server, loads the player's document and completes the login
 * step of start-up. InternalExecute gathers device and account data, and the promise from
 * StartLogin leads to LoginCallback or OnLoginFailed. A failure can hold the start-up behind a
 * popup or, with offline games on, continue in StartOffline. Both ways of finishing load a
 * document into the shared ZUserData, report full progress and release the command. The player's
 * country is asked for separately, by a retrying loop on a component that outlives the scene.
 */
#include "app/login/LoginCommand.h"

#include "analytics/SorvellBI.h"
#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "app/context/ApplicationContext.h"
#include "app/loading/KTLoadingService.h"
#include "app/login/LoginContext.h"
#include "app/preloader/PreloaderUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"
#include "platform/inject/Binder.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/LocalDataMgr.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "server/IGameServerMediatorService.h"
#include "server/SessionModel.h"
#include "server/ZHttpClient.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int64_t millisecondsPerSecond = 1000;
constexpr float countryRetryDelay = 5.0f;
constexpr int64_t httpOk = 200;
constexpr const char* countryPath = "/api/country_code";
constexpr const char* inviterKey = "AppInvitePublicPlayeId";
constexpr const char* breakingChanges = "BreakingChanges";
constexpr const char* somethingWrong = "SomethingWrong";
constexpr const char* cantConnectFacebook = "CantConnectFacebook";

// Runs the country requests; kept across scenes, so that a request outlives a return to the preloader.
class CountryCodeRequester : public Component {
public:
    // Reuses the component if one exists, so that all callers share one askingFor and with it the
    // rule of one loop at a time.
    static Handle<CountryCodeRequester> Get() {
        if (const Handle<CountryCodeRequester> existing = FindComponent<CountryCodeRequester>())
            return existing;
        const Handle<SceneObject> object = SceneObject::Create("CountryCodeRequester");
        object->KeepAcrossScenes();
        return object->AddComponent<CountryCodeRequester>();
    }

    // The player whose country the running loop asks for; empty while no loop runs.
    std::string askingFor;
};

// True only when data is loaded and its id matches; an empty id matches nobody. Late country
// answers are checked with it.
bool IsLoadedPlayer(const std::string& userId) {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData->GetData() && !userId.empty() && userData->GetUserId() == userId;
}

bool IsMustUpdate(proto::ResultCode code) {
    return code == proto::ResultCode::ServerOutdated || code == proto::ResultCode::ClientOutdated;
}

} // namespace

void LoginCommand::Inject(Injector& inject) {
    BaseStartupCommand::Inject(inject);
    inject(GameServerMediatorService);
    inject(responseLoginSuccessSignal);
    inject(ShowPopupSignal);
}

void LoginCommand::InternalExecute(bool forceFail) {
    // Stays retained until LoginCallback or StartOffline releases it. The paths that queue a popup
    // return without a release, which is what holds the start-up.
    Retain();
    RequestLoginData loginData;
    // The device as the session knows it: a deployment's preset id, else the id of the device's other requests.
    loginData.UDID = SessionModel ? SessionModel->PlayerIdentifier().UniqueDeviceId : std::string();
    if (loginData.UDID.empty())
        loginData.UDID = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
    // Without a login context these fields keep their defaults and the request carries the device
    // id alone.
    if (loginContext) {
        loginData.FBID = loginContext->FacebookId;
        loginData.FBAccessToken = loginContext->FacebookAccessToken;
        loginData.CountryCode = loginContext->CountryCode;
        loginData.FBBusinessToken = loginContext->FacebookBusinessToken;
        loginData.TPID = loginContext->ThirdPartyId;
        loginData.SelectedAvatarId = loginContext->SelectedAvatarId;
        loginData.Name = loginContext->ChosenPlayerName;
        loginData.AppleId = loginContext->AppleId;
    }
    ReportStartToAnalytics();
    SorvellBI::LOGIN_START();
    // Told of the last known player before the request starts; OnLoginSuccess later gets the id
    // that the server answered.
    Tobrin::DataStore::LocalDataMgr::Instance().OnPreLogin(PreloaderUtils::GetLastUserId());
    // A forced failure and a missing server come back as rejected promises too, so every outcome
    // is handled by the two callbacks below.
    const Promise<Ref<proto::LoginRes>> login = StartLogin(std::move(loginData), forceFail);
    login.Then({this, &LoginCommand::LoginCallback});
    login.FailWith({this, &LoginCommand::OnLoginFailed});
}

Promise<Ref<proto::LoginRes>> LoginCommand::StartLogin(RequestLoginData loginData, bool forceFail) {
    if (forceFail)
        return Promise<Ref<proto::LoginRes>>::Rejected(std::runtime_error(FORCE_FAIL_MESSAGE));
    // Rejects with the exception type of a failed request, so OnLoginFailed treats it as a
    // communication failure.
    if (!GameServerMediatorService)
        return Promise<Ref<proto::LoginRes>>::Rejected(
            GameServerCommunicationException<proto::LoginRes>("no game server is configured", 0));
    const Promise<Ref<proto::LoginRes>> request = GameServerMediatorService->RequestLogin(std::move(loginData));
    // A request that is already settled leaves no waiting time to fill.
    if (request.IsPending())
        _fakeProgressRoutine = StartRoutine(FakeLoginProgress());
    return request;
}

// Moves the login's share of the bar while the answer is pending. The value is half the elapsed
// time, so 0.5 elapsed reports 0.25 and 1.5 reports 0.75; the loading service clamps anything
// above 1.
Routine LoginCommand::FakeLoginProgress() {
    KTLoadingService& loading = Service<KTLoadingService>();
    float elapsed = 0;
    while (elapsed < FakeProgressTime) {
        loading.ReportProgress<LoginCommand>(elapsed * 0.5f);
        elapsed += Time::Delta();
        co_await NextFrame();
    }
    loading.ReportProgress<LoginCommand>(1.0f);
}

void LoginCommand::StopFakeProgress() {
    if (_fakeProgressRoutine)
        _fakeProgressRoutine.Stop();
    // Emptying the handle makes a second call harmless, as on the way from LoginCallback into
    // OnLoginFailed.
    _fakeProgressRoutine = {};
}

void LoginCommand::LoginCallback(Ref<proto::LoginRes> loginResponse) {
    // An id that could name a file outside the data folder is no player of ours.
    if (!loginResponse || !ZUserDataLogic::SaveFileName(loginResponse->userId)) {
        // Handled as a failed login, before any state is touched. Being a plain runtime_error, it
        // queues no popup; with offline games on, play continues in StartOffline.
        OnLoginFailed(std::make_exception_ptr(std::runtime_error(fmt::format(
            "the login answered an unusable player id \"{}\"", loginResponse ? loginResponse->userId : ""))));
        return;
    }
    if (loginContext)
        loginContext->LoginResponse = loginResponse;
    // An answer without tables has nothing to merge.
    if (ApplicationContext::Instance().configSource == ConfigSource::Server && loginResponse->config)
        ZTableManager::Instance().InitConfigByServer(*loginResponse->config);
    // The session holds the answer before anyone hears of the login.
    if (SessionModel)
        SessionModel->Initalize(loginResponse);
    if (responseLoginSuccessSignal)
        responseLoginSuccessSignal->Dispatch(loginResponse);
    const std::string& userId = loginResponse->userId;
    // StartOffline reads this id when a later login fails, and so finds the same player's save.
    PreloaderUtils::SaveLastUserId(userId);
    Tobrin::DataStore::LocalDataMgr::Instance().OnLoginSuccess(userId);

    // A readable local save always wins; without one the server's copy, else a new document.
    Ref<Data::UserData> document = ReadLocalUserData(userId);
    // Remembered because the source can't be told from the document afterwards, and the marking
    // below depends on it.
    const bool serverCopy = !document && loginResponse->userData;
    if (serverCopy)
        document = loginResponse->userData;
    if (!document)
        document = NewDocument();
    // Whatever its source, the document takes the id that the server just answered.
    document->userBase->userId = userId;
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    userData->Load(document);
    userData->NewUser = loginResponse->isNewUser;
    // The answer counts in milliseconds, the player data in seconds: 5000 becomes 5.
    userData->userCreatTime(loginResponse->createTime / millisecondsPerSecond);
    userData->UserABGroup(loginResponse->group);
    userData->UserAdGroupTag(loginResponse->group_tag);
    userData->ServerCountry(loginResponse->country);
    // A local save or a new document can differ from what the server holds, so all of it is
    // marked; the server's own copy needs no marking.
    if (!serverCopy)
        userData->MarkAllUserData();
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        runtime->SetHasLoggedIn(true);

    // Stopped before the final report, since the latest report wins and a further frame of the
    // routine would pull the bar back below 1.
    StopFakeProgress();
    ReportEndToAnalytics(true, nullptr);
    Service<KTLoadingService>().ReportProgress<LoginCommand>(1.0f);
    // From here on only locals are used. The response parameter also keeps the string alive that
    // userId refers to.
    Release();
    if (loginResponse->isNewUser)
        TAUtil::Track("new_user", nullptr);
    TAUtil::Login(userId);
    TAUtil::UserSet_Login();
    if (loginResponse->isNewUser)
        SorvellBI::APP_FIRST_OPEN();
    SorvellBI::Login(userData->GetLevel());
    SorvellBI::LOGIN_SUCCESS();
}

void LoginCommand::OnLoginFailed(std::exception_ptr exception) {
    SorvellBI::LOGIN_FAILED();
    StopFakeProgress();
    ReportEndToAnalytics(false, exception);
    const bool offlineGames = ApplicationContext::Instance().OfflineGames;
    try {
        // Rethrown so that the catch clauses can sort the failure by type: a communication failure
        // may carry an answer with a result code, other exceptions have just a text.
        std::rethrow_exception(exception);
    } catch (const GameServerCommunicationException<proto::LoginRes>& failure) {
        const auto& answer = failure.Response;
        // Counts as answered only with status Ok and data; otherwise the code is None and can't
        // select a specific popup.
        const bool answered = answer && answer->Status() == ResponseStatusType::Ok && answer->HasResponseData();
        const proto::ResultCode code = answered ? answer->ResponseData->_resultCode : proto::ResultCode::None;
        Log::Warning(fmt::format("the login failed: {} ({})", failure.what(), failure.ErrorCode));
        if (answer && answer->HasResponseData() && IsMustUpdate(answer->ResponseData->_resultCode))
            SorvellBI::APP_UPDATE();
        // With offline games on, a required update is the one communication failure that stops the
        // player; every other one falls through to StartOffline.
        if (offlineGames) {
            if (answer && answer->HasResponseData() && IsMustUpdate(answer->ResponseData->_resultCode)) {
                QueuePopup(breakingChanges, 0);
                return;
            }
        } else {
            // The order goes from specific to general. An outdated client gets the update popup, a
            // LoginValidationError the Facebook one, both with code 0; a request without an answer
            // gets the general popup with the failure's own error code.
            if (answered && IsMustUpdate(code))
                QueuePopup(breakingChanges, 0);
            else if (answered && code == proto::ResultCode::LoginValidationError)
                QueuePopup(cantConnectFacebook, 0);
            else if (!answered || code != proto::ResultCode::OK)
                QueuePopup(somethingWrong, failure.ErrorCode);
            return;
        }
    } catch (const std::exception& error) {
        // Forced failures and unusable player ids arrive here. They are logged and show no popup.
        Log::Error(error.what());
    }
    if (!offlineGames)
        return;
    StartOffline();
}

// Starts the game without the server, from the last player's save if it can be read. It mirrors
// the end of LoginCallback, with local values in place of the answer's.
void LoginCommand::StartOffline() {
    std::string userId = PreloaderUtils::GetLastUserId();
    if (!userId.empty() && !ZUserDataLogic::SaveFileName(userId)) {
        Log::Error(fmt::format("the last player id \"{}\" is unusable; starting as a new player", userId));
        userId.clear();
    }
    // Empty on a device without a last player, or after the check above. The new id is saved at
    // once, so the next start finds the same player.
    if (userId.empty()) {
        userId = PlimsaUniqueIdentifierUtil::ShortGUID();
        PreloaderUtils::SaveLastUserId(userId);
    }
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    Ref<Data::UserData> document = ZUserDataLogic::ReadLocalUserData(userId);
    // Decided by the save and not by the id: a known id without a readable save also starts as a
    // new player, under that same id.
    const bool newPlayer = !document;
    if (newPlayer)
        document = NewDocument();
    document->userBase->userId = userId;
    userData->Load(document);
    if (newPlayer) {
        userData->NewUser = true;
        // No answer supplies a creation time here, so the translator's current server time is
        // used, already in seconds.
        userData->userCreatTime(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
    }
    // Has to follow Load, because the request takes the player's id from the loaded data.
    if (document->userInfo && document->userInfo->country.empty())
        ReqServerCountryCode();
    userData->MarkAllUserData();
    // Full progress is reported offline as well; the bar can't complete while the login step is
    // short of 1.
    Service<KTLoadingService>().ReportProgress<LoginCommand>(1.0f);
    Release();
    TAUtil::Track("off_line_start_game", nullptr);
    if (newPlayer)
        TAUtil::Track("new_user", nullptr);
    TAUtil::Login(userId);
    TAUtil::UserSet_Login();
    if (newPlayer)
        SorvellBI::APP_FIRST_OPEN();
    SorvellBI::Login(userData->GetLevel());
}

// Sends the popup's name and error code through the signal. When no signal is injected, the log
// line is the only trace.
void LoginCommand::QueuePopup(const std::string& popup, int errorCode) {
    Log::Info(fmt::format("the login holds the start-up behind the popup {}", popup));
    if (ShowPopupSignal)
        ShowPopupSignal->Dispatch(LoginPopup{popup, errorCode});
}

// The document of a player without any save. Coins and gems come from the first GameConfig row;
// with an empty table they keep their defaults. userBase is never null in the result, which
// callers rely on when they set the id.
Ref<Data::UserData> LoginCommand::NewDocument() {
    const Ref<Data::UserData> document = MakeRef<Data::UserData>();
    if (!document->userBase)
        document->userBase = MakeRef<Data::UserBaseData>();
    const auto& rows = Config::Table<Config::GameConfig>::Rows();
    if (!rows.empty()) {
        document->userBase->coins = rows.front()->InitCoin;
        document->userBase->gems = rows.front()->InitGem;
    }
    return document;
}

Ref<Data::UserData> LoginCommand::ReadLocalUserData(const std::string& userId) {
    return ZUserDataLogic::ReadLocalUserData(userId);
}

void LoginCommand::ReqServerCountryCode() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!userData->GetData())
        return;
    const Handle<CountryCodeRequester> requester = CountryCodeRequester::Get();
    const std::string userId = userData->GetUserId();
    // One loop at a time: a loop for this player is already asking.
    if (requester->askingFor == userId)
        return;
    // Set before the request goes out, so that another call for this player returns early while
    // the answer is pending.
    requester->askingFor = userId;
    const Json payload = {{"uid", userId}, {"country_code", ZPlatformUtils::Instance()->GetCountryCode()}};
    const std::string url = Http::JoinUrl(ApplicationContext::Instance().ServerUrl(), countryPath);
    // The server's JSON paths speak scrambled text both ways.
    ZHttpClient::HttpPost(requester.Get(), url, payload.dump(),
                          {requester.Get(),
                           [requester, userId](int64_t status, const std::string& text) {
                               // The answer belongs to a player who is no longer loaded.
                               if (requester->askingFor != userId || !IsLoadedPlayer(userId)) {
                                   requester->askingFor.clear();
                                   return;
                               }
                               std::string country;
                               if (status == httpOk) {
                                   // Parsing without exceptions yields a discarded value for
                                   // malformed text, which is no object and so leaves the country
                                   // empty.
                                   const Json body = Json::parse(text, nullptr, false);
                                   if (body.is_object() && body.contains("country_code") &&
                                       body["country_code"].is_string())
                                       country = body["country_code"].get<std::string>();
                               }
                               // One test covers every kind of failure: another status, malformed
                               // text, and a missing, non-string or empty country. askingFor stays
                               // set, as the delayed retry reads the player from it.
                               if (country.empty()) {
                                   DelayReqServerCountryCode();
                                   return;
                               }
                               requester->askingFor.clear();
                               Log::Info("countryCode " + country);
                               ZGameRuntime::UserData()->ServerCountry(country);
                           }},
                          true);
}

// Waits, then asks again for the player noted in askingFor, provided that this player is still
// loaded and still the one asked for.
void LoginCommand::DelayReqServerCountryCode() {
    const Handle<CountryCodeRequester> requester = CountryCodeRequester::Get();
    const std::string userId = requester->askingFor;
    requester->Delay(countryRetryDelay, [requester, userId] {
        const bool stillAsking = requester->askingFor == userId && IsLoadedPlayer(userId);
        // Cleared after the check but before the new request, which would otherwise take this loop
        // for a running one and return.
        requester->askingFor.clear();
        if (stillAsking)
            ReqServerCountryCode();
    });
}

// Hands out the stored inviter id once: reading it deletes the key. Until the context says that
// the tutorial was just finished, the result is empty and the key stays for a later call.
std::string LoginCommand::TryToSetInviterId() {
    Settings& settings = Service<Settings>();
    if (!settings.HasKey(inviterKey) || !loginContext || !loginContext->JustFinishedTutorial)
        return {};
    std::string inviter = settings.GetString(inviterKey);
    settings.DeleteKey(inviterKey);
    return inviter;
}

// Called before the request is sent; does nothing here.
void LoginCommand::ReportStartToAnalytics() {}

// Called once the outcome is known, with a null exception on success; does nothing here either.
void LoginCommand::ReportEndToAnalytics(bool didSucceed, std::exception_ptr exception) {}
