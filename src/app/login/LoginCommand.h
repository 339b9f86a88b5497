#pragma once

#include "app/login/StartupCommands.h"
#include "platform/base/Promise.h"
#include "platform/base/Signal.h"
#include "schema/protocol/Messages.h"

#include <exception>
#include <memory>
#include <string>

class IGameServerMediatorService;
struct RequestLoginData;

namespace Data {
struct UserData;
}

// A login popup to queue: the must-update, the cannot-connect and the something-wrong window, with the error number
// for the last.
struct LoginPopup {
    std::string popup;
    int errorCode = 0;
    // What caused it, for the record.
    std::string triggerName;
};
// Queues a window of the login with critical priority, at the tail, for every game state.
class ShowLoginPopupSignal : public Signal<LoginPopup> {};
// A login that the server answered.
class ResponseLoginSuccessSignal : public Signal<Ref<proto::LoginRes>> {};

// Signs the player in at the game server, chooses the save document to play with and hands it to the player data.
// When the server cannot be reached or refuses, the game starts offline with the last player's save or a new one,
// unless offline play is off or the game must be updated: then the start-up stops here behind a popup.
class LoginCommand : public BaseStartupCommand {
public:
    static constexpr float FakeProgressTime = 2.0f;

    void Inject(Injector& inject) override;
    void InternalExecute(bool forceFail) override;

    Promise<Ref<proto::LoginRes>> StartLogin(RequestLoginData loginData, bool forceFail);
    Routine FakeLoginProgress();
    void LoginCallback(Ref<proto::LoginRes> loginResponse);
    void OnLoginFailed(std::exception_ptr exception);
    // The player's local save, or nothing; a file that cannot be read is logged and set aside.
    static Ref<Data::UserData> ReadLocalUserData(const std::string& userId);
    // Asks the server for the player's country, again every 5 s until it answers with one. One request loop runs
    // at a time, for the player loaded when it started.
    static void ReqServerCountryCode();
    static void DelayReqServerCountryCode();
    std::string TryToSetInviterId();
    // Hook points.
    void ReportStartToAnalytics();
    void ReportEndToAnalytics(bool didSucceed, std::exception_ptr exception);

    Ref<IGameServerMediatorService> GameServerMediatorService;
    Ref<ResponseLoginSuccessSignal> responseLoginSuccessSignal;
    Ref<ShowLoginPopupSignal> ShowPopupSignal;

private:
    void StopFakeProgress();
    void StartOffline();
    void QueuePopup(const std::string& popup, int errorCode);
    // A new document with the starting coins and gems of the first GameConfig row.
    static Ref<Data::UserData> NewDocument();

    RoutineHandle _fakeProgressRoutine;
};
