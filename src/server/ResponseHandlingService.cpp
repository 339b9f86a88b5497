/*
 * Decides whether an answer reaches its caller, and turns a doubtful or refused one into a log
 * line, an error number and, where asked, a popup. ValidateResponse sorts a response into missing,
 * arrived or failed, and an arrived one by its result code. On the way, OnAnswerTaken and
 * OnSessionExpired update the run of expired sessions, which Service holds outside the object, so
 * that it outlives any one instance. Inject supplies the links to the rest of the game, and a link
 * that is null is skipped.
 */
#include "server/ResponseHandlingService.h"
#include "app/login/LoginCommand.h"
#include "app/login/ReconnectCommands.h"

#include "core/logs/ZLogger.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "server/IConnectivityService.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"
#include "ui/windows/CommonView.h"

#include <charconv>
#include <fmt/format.h>

// Error numbers

namespace {

// The number is built as decimal text and parsed back: prefix "1", kind 12 and code 7 give
// "112007". A code under three digits is padded, a longer one is not cut, and a result too large
// for an int becomes 0.
int ErrorNumber(const char* prefix, int kind, int code) {
    return ErrorCodeUtils::ParseErrorIntFromString(fmt::format("{}{}{:03}", prefix, kind, code));
}

} // namespace

int ErrorCodeUtils::GetServerResponseErrorCode(proto::MessageType endpoint, const Response<Message>* response) {
    if (!response)
        return RESULT_NOT_AVAILABLE;
    // The server's own result code wins over the transport status. For a message type of 12, a
    // time-out without a decoded message gives 112999, and a response with neither part gives
    // 112000.
    int code = RESULT_NOT_AVAILABLE;
    if (const std::optional<proto::ResultCode> result = GetLogicalResponseType(response))
        code = static_cast<int>(*result);
    else if (response->ServerResponse)
        code = GetStatusCode(response->ServerResponse->ResponseStatus);
    return ErrorNumber(SERVER_ERROR_PREFIX, static_cast<int>(endpoint), code);
}

int ErrorCodeUtils::GetClientErrorCode(ClientReportableEventType clientReportableEvent, int subErrorCode) {
    return ErrorNumber(CLIENT_ERROR_PREFIX, static_cast<int>(clientReportableEvent), subErrorCode);
}

int ErrorCodeUtils::GetStatusCode(ResponseStatusType statusType) {
    return statusType == ResponseStatusType::Timeout ? RESULT_TIME_OUT : RESULT_NOT_AVAILABLE;
}

int ErrorCodeUtils::ParseErrorIntFromString(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is not a digit without reporting an error, so
    // the end is compared too: "12a" gives 0, not 12.
    return error == std::errc() && stop == end ? value : 0;
}

std::optional<proto::ResultCode> ErrorCodeUtils::GetLogicalResponseType(const Response<Message>* response) {
    if (!response || !response->ResponseData)
        return std::nullopt;
    // The pointer form of the cast yields null for another kind of message instead of throwing.
    const auto* answer = dynamic_cast<const proto::BaseServerResponse*>(response->ResponseData.get());
    if (!answer)
        return std::nullopt;
    return answer->_resultCode;
}

// Validation

namespace {

// The reconnects that expired sessions asked for since the server last took a request other than a login.
struct ExpiredSessionRun {
    // Raised by OnSessionExpired up to the bound; an accepted answer other than a login sets it
    // back to 0.
    int reconnectsInARow = 0;
    bool playingOffline = false;
    // Stays true once set, so the player sees the message box once per process.
    bool told = false;
};

constexpr const char* offlineTitle = "TID_CONNECT_SERVER_FAIL_TITLE";
constexpr const char* offlineText = "TID_UI_NO_NETWORK_SYSTEM_DESC";
constexpr const char* offlineButton = "TID_UI_OK";

} // namespace

void ResponseHandlingService::Inject(Injector& inject) {
    inject(ConnectivityService);
    inject(ShowPopupSignal_);
    inject(ReconnectSignal_);
}

bool ResponseHandlingService::ValidateResponse(const Response<Message>* response, proto::MessageType endpoint,
                                               ResponseValidationType validateServerResponse,
                                               FailedResponseRecoveryType recoveryType) {
    // With None the answer is valid from the start, so even a missing or timed-out one reaches the
    // caller.
    bool valid = validateServerResponse == ResponseValidationType::None;
    bool maintenance = false;
    bool timedOut = false;
    std::string message;

    if (!response || !response->ServerResponse) {
        message = FormatInvariant(MISSING_RESPONSE_ERROR, ProtoName(endpoint));
    } else if (response->ServerResponse->ResponseStatus == ResponseStatusType::Ok) {
        // A body that is absent or of another type has no result code and counts as None, so it
        // goes down the disputed path.
        const proto::ResultCode code =
            ErrorCodeUtils::GetLogicalResponseType(response).value_or(proto::ResultCode::None);
        if (code == proto::ResultCode::OK) {
            valid = true;
            OnAnswerTaken(endpoint);
        } else {
            const auto* answer = dynamic_cast<const proto::BaseServerResponse*>(response->ResponseData.get());
            message = FormatInvariant(SERVER_DISPUTE_FORMAT, ProtoName(endpoint), ProtoName(code),
                                      static_cast<int64_t>(response->SerializedRequest.size()), response->RetryCount,
                                      response->ExecutionTime, answer ? answer->_msg : std::string());
            // Runs whatever the validation kind, so a caller that checks nothing still sets off
            // the reconnect.
            if (code == proto::ResultCode::SessionExpired)
                OnSessionExpired();
            // Under CommunicationOnly a disputed answer still passes, because it did arrive; only
            // All refuses it.
            valid = validateServerResponse != ResponseValidationType::All;
            maintenance = code == proto::ResultCode::MaintenanceMode;
        }
    } else {
        message = FormatInvariant(STATUS_ERROR_FORMAT, EnumName(response->ServerResponse->ResponseStatus),
                                  ProtoName(endpoint), response->ServerResponse->ErrorMessage);
        timedOut = response->ServerResponse->ResponseStatus == ResponseStatusType::Timeout;
    }

    // Being valid does not prevent the log line: a disputed answer that the caller will receive is
    // reported as well.
    if (!message.empty()) {
        ZLogger::Error("{0}", {message});
        SendAnalyticsError(message, ErrorCodeUtils::GetServerResponseErrorCode(endpoint, response), endpoint);
    }
    if (!timedOut && ConnectivityService) {
        ConnectivityService->ConnectionRetryCount(0);
        ConnectivityService->SuccessfulConnectionResponse();
    }
    if (valid)
        return true;

    const int errorCode = ErrorCodeUtils::GetServerResponseErrorCode(endpoint, response);
    std::optional<PopupType> popup;
    // Maintenance comes before the recovery kind, so its popup appears even when the caller asked
    // for no recovery.
    if (maintenance)
        popup = PopupType::MaintenanceMode;
    else if (recoveryType == FailedResponseRecoveryType::Reconnect)
        popup = PopupType::SomethingWrong;
    else if (recoveryType == FailedResponseRecoveryType::FullStateOrReconnect)
        popup = timedOut ? PopupType::ConnectionTimeOut : PopupType::SomethingWrong;
    // The number travels as an int inside std::any, so whoever reads it must cast to exactly int.
    if (popup && ShowPopupSignal_)
        ShowPopupSignal_->Dispatch(MakeRef<ShowPopupData>(*popup, std::any(errorCode), PopupPriorityType::Critical,
                                                          PopupAction::Tail, false, GameState::All));
    return false;
}

void ResponseHandlingService::SendAnalyticsError(const std::string&, int, proto::MessageType) {}

bool ResponseHandlingService::IsPlayingOffline() {
    return Service<ExpiredSessionRun>().playingOffline;
}

void ResponseHandlingService::OnAnswerTaken(proto::MessageType endpoint) {
    ExpiredSessionRun& run = Service<ExpiredSessionRun>();
    // A login ends offline play but leaves the count alone. If it cleared the count, a server that
    // accepts every login and then calls the session expired would restart the run each time, and
    // the bound would never be reached.
    if (endpoint == proto::MessageType::LOGIN_MSG)
        run.playingOffline = false;
    else
        run.reconnectsInARow = 0;
}

void ResponseHandlingService::OnSessionExpired() {
    ExpiredSessionRun& run = Service<ExpiredSessionRun>();
    // With a bound of 3, the first three expired answers raise the count to 1, 2 and 3 and each
    // asks for a reconnect. The fourth finds 3 and falls through to offline play, hence the bound
    // plus one in the warning.
    if (run.reconnectsInARow < MAX_RECONNECTS_IN_A_ROW) {
        ++run.reconnectsInARow;
        if (ReconnectSignal_)
            ReconnectSignal_->Dispatch();
        return;
    }
    // Set before the check on told: a login may have ended an earlier offline spell, and a new one
    // must take effect even though the player is not told again.
    run.playingOffline = true;
    if (run.told)
        return;
    run.told = true;
    Log::Warning(fmt::format("The server said {} times in a row that the session has expired; the game plays on "
                             "offline with the data on this device",
                             MAX_RECONNECTS_IN_A_ROW + 1));
    MessageBox::Show(LocalizationUtil::Translate(offlineTitle), LocalizationUtil::Translate(offlineText), {},
                     LocalizationUtil::Translate(offlineButton));
}
