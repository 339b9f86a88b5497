#include "server/ResponseHandlingService.h"
#include "app/login/LoginCommand.h"
#include "app/login/ReconnectCommands.h"

#include "core/logs/ZLogger.h"
#include "platform/base/TextFormat.h"
#include "server/IConnectivityService.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

#include <charconv>
#include <fmt/format.h>

// Error numbers

namespace {

int ErrorNumber(const char* prefix, int kind, int code) {
    return ErrorCodeUtils::ParseErrorIntFromString(fmt::format("{}{}{:03}", prefix, kind, code));
}

} // namespace

int ErrorCodeUtils::GetServerResponseErrorCode(proto::MessageType endpoint, const Response<Message>* response) {
    if (!response)
        return RESULT_NOT_AVAILABLE;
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
    return error == std::errc() && stop == end ? value : 0;
}

std::optional<proto::ResultCode> ErrorCodeUtils::GetLogicalResponseType(const Response<Message>* response) {
    if (!response || !response->ResponseData)
        return std::nullopt;
    const auto* answer = dynamic_cast<const proto::BaseServerResponse*>(response->ResponseData.get());
    if (!answer)
        return std::nullopt;
    return answer->_resultCode;
}

// Validation

void ResponseHandlingService::Inject(Injector& inject) {
    inject(ConnectivityService);
    inject(ShowPopupSignal_);
    inject(ReconnectSignal_);
}

bool ResponseHandlingService::ValidateResponse(const Response<Message>* response, proto::MessageType endpoint,
                                               ResponseValidationType validateServerResponse,
                                               FailedResponseRecoveryType recoveryType) {
    bool valid = validateServerResponse == ResponseValidationType::None;
    bool maintenance = false;
    bool timedOut = false;
    std::string message;

    if (!response || !response->ServerResponse) {
        message = FormatInvariant(MISSING_RESPONSE_ERROR, ProtoName(endpoint));
    } else if (response->ServerResponse->ResponseStatus == ResponseStatusType::Ok) {
        const proto::ResultCode code =
            ErrorCodeUtils::GetLogicalResponseType(response).value_or(proto::ResultCode::None);
        if (code == proto::ResultCode::OK) {
            valid = true;
        } else {
            const auto* answer = dynamic_cast<const proto::BaseServerResponse*>(response->ResponseData.get());
            message = FormatInvariant(SERVER_DISPUTE_FORMAT, ProtoName(endpoint), ProtoName(code),
                                      static_cast<int64_t>(response->SerializedRequest.size()), response->RetryCount,
                                      response->ExecutionTime, answer ? answer->_msg : std::string());
            if (code == proto::ResultCode::SessionExpired && ReconnectSignal_)
                ReconnectSignal_->Dispatch();
            valid = validateServerResponse != ResponseValidationType::All;
            maintenance = code == proto::ResultCode::MaintenanceMode;
        }
    } else {
        message = FormatInvariant(STATUS_ERROR_FORMAT, EnumName(response->ServerResponse->ResponseStatus),
                                  ProtoName(endpoint), response->ServerResponse->ErrorMessage);
        timedOut = response->ServerResponse->ResponseStatus == ResponseStatusType::Timeout;
    }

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
    if (maintenance)
        popup = PopupType::MaintenanceMode;
    else if (recoveryType == FailedResponseRecoveryType::Reconnect)
        popup = PopupType::SomethingWrong;
    else if (recoveryType == FailedResponseRecoveryType::FullStateOrReconnect)
        popup = timedOut ? PopupType::ConnectionTimeOut : PopupType::SomethingWrong;
    if (popup && ShowPopupSignal_)
        ShowPopupSignal_->Dispatch(MakeRef<ShowPopupData>(*popup, std::any(errorCode), PopupPriorityType::Critical,
                                                          PopupAction::Tail, false, GameState::All));
    return false;
}

void ResponseHandlingService::SendAnalyticsError(const std::string&, int, proto::MessageType) {}
