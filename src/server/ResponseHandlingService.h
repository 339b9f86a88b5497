#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/inject/Binder.h"
#include "schema/protocol/Envelope.h"
#include "server/ServerResponse.h"

#include <cstdint>
#include <optional>
#include <string>

class IConnectivityService;
class ShowPopupData;
class ShowPopupSignal;
namespace proto {
struct LoginRes;
}

// How strictly an answer is checked: not at all, only that it arrived, or also that the server said OK.
NAMED_ENUM(ResponseValidationType, None = 0, CommunicationOnly = 1, All = 2);
// What the player is shown when an answer is refused: nothing but maintenance, the time-out or something-wrong
// popup, or always the something-wrong popup.
NAMED_ENUM(FailedResponseRecoveryType, None = 0, FullStateOrReconnect = 1, Reconnect = 2);
// Failures found on the device, for client error numbers.
NAMED_ENUM(ClientReportableEventType, LowFPS = 100, PreloginDataFailed = 101, SocialLoginFailed = 102,
           PushNotificationsFailed = 103, FacebookLoginFailed = 104, ServerLoginFailed = 105,
           ThemeBundlesLoadingFailed = 106, CompletedTournamentForPrizeCollectFetchFailed = 107,
           GettingMissionSpinResultFailed = 108, CommunicatorHasReturnedNull = 109);

// Back to the preloader to sign in again (bound to its command by the game context).
class ReconnectSignal;
class ResponseValidationFailedSignal : public Signal<Ref<ShowPopupData>, bool> {};

// The error numbers that popups show and failed logins carry: "1", the message type and the result code in three
// digits for the server; "2", the event and a sub-code for the device.
namespace ErrorCodeUtils {

inline constexpr const char* ERROR_CODE_FORMAT = "{0}{1}{2:D3}";
inline constexpr const char* SERVER_ERROR_PREFIX = "1";
inline constexpr const char* CLIENT_ERROR_PREFIX = "2";
inline constexpr int RESULT_NOT_AVAILABLE = 0;
inline constexpr int RESULT_TIME_OUT = 999;

// 0 without a response.
int GetServerResponseErrorCode(proto::MessageType endpoint, const Response<Message>* response);
int GetClientErrorCode(ClientReportableEventType clientReportableEvent, int subErrorCode);
int GetStatusCode(ResponseStatusType statusType);
// 0 for a text that is not a 32-bit integer.
int ParseErrorIntFromString(const std::string& text);
// The decoded message's result code, or nothing.
std::optional<proto::ResultCode> GetLogicalResponseType(const Response<Message>* response);

} // namespace ErrorCodeUtils

class IResponseHandlingService {
public:
    virtual ~IResponseHandlingService() = default;
    // Whether the caller gets the answer; logs a refused or doubtful one and shows what the recovery kind asks for.
    virtual bool ValidateResponse(const Response<Message>* response, proto::MessageType endpoint,
                                  ResponseValidationType validateServerResponse,
                                  FailedResponseRecoveryType recoveryType) = 0;
};

// Checks every answer of the server mediator, restarts the session when the server says it has expired, and queues
// the maintenance, time-out or something-wrong popup.
class ResponseHandlingService : public IResponseHandlingService {
public:
    static constexpr const char* MISSING_RESPONSE_ERROR = "Missing a response object for event {0}";
    static constexpr const char* STATUS_ERROR_FORMAT = "Status {0} for response {1} : {2}";
    // The request is given by its size: its bytes carry the session token and the player's ids.
    static constexpr const char* SERVER_DISPUTE_FORMAT =
        "Server disputed: endpoint: {0} status: {1} request: {2} bytes retries: {3} time: {4} message: {5}";
    // How many reconnects in a row answers with an expired session may ask for. A server that says so to every save
    // would otherwise send the player back to the loading screen for ever; past the bound the game plays on offline.
    static constexpr int MAX_RECONNECTS_IN_A_ROW = 3;

    void Inject(Injector& inject);

    bool ValidateResponse(const Response<Message>* response, proto::MessageType endpoint,
                          ResponseValidationType validateServerResponse,
                          FailedResponseRecoveryType recoveryType) override;

    // A hook for scripts: where a refused answer would be reported.
    void SendAnalyticsError(const std::string& message, int errorCode, proto::MessageType endpoint);

    // Whether expired sessions have asked for more reconnects in a row than the bound: the game then plays on with
    // the data on this device and sends no session requests until a login is taken again. It holds for the process,
    // as each reconnect builds a new game context.
    static bool IsPlayingOffline();

    Ref<IConnectivityService> ConnectivityService;
    Ref<ShowPopupSignal> ShowPopupSignal_;
    Ref<ReconnectSignal> ReconnectSignal_;

private:
    // An answer that the server took: one to a login ends the offline play, one to any other request the run of
    // expired sessions.
    void OnAnswerTaken(proto::MessageType endpoint);
    // Signs in again, or past the bound plays on offline and tells the player so, once.
    void OnSessionExpired();
};
