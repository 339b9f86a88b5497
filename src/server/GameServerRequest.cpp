/*
 * Sends one request to the game server and polls it to an outcome, with a deadline and a bounded
 * number of attempts. StartRequest sets the deadline and opens a bus for the attempt; after that
 * nothing moves unless the owner keeps calling IsDone, which reads the answer, notices the
 * deadline, raises the events and starts the next attempt. Each outcome becomes a new
 * ServerResponse that GetResponse hands out. The bus is set only between StartRequest and
 * ReleaseBus, so its absence means that no attempt is running.
 */
#include "server/GameServerRequest.h"

#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "core/web/WebRequestExtension.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/net/Http.h"

#include <fmt/format.h>

namespace {

// The transfer's own limit, in real time, stays well above the request's deadline on the game's clock, which is what
// ends a silent request; the margin only keeps a forgotten transfer from running for ever.
constexpr float transferTimeoutMargin = 120;

} // namespace

// The HTTP transfer

RequestResponseBusWebRequest::RequestResponseBusWebRequest(const std::string& url, const std::string& serializedRequest,
                                                           const ServerHeaders& headers, float timeoutSecs) {
    HttpRequest request = WebRequestExtension::Post(url, serializedRequest, headers);
    request.timeout = timeoutSecs + transferTimeoutMargin;
    request.maxBytes = maxAnswerBytes;
    request.followRedirects = false;
    transfer = Service<Http>().Send(std::move(request));
}

RequestResponseBusWebRequest::~RequestResponseBusWebRequest() {
    // The call names the class because virtual dispatch inside a destructor does not reach a
    // subclass anyway.
    RequestResponseBusWebRequest::Dispose();
}

std::string RequestResponseBusWebRequest::Text() const {
    return Data();
}

std::string RequestResponseBusWebRequest::Error() const {
    if (!transfer || !transfer->IsDone())
        return {};
    // Status 0 means that no HTTP answer came. The fallback text matters:
    // GameServerRequest::IsDone takes an empty error for a good answer.
    if (transfer->Status() == 0)
        return transfer->Error().empty() ? "no answer" : transfer->Error();
    if (transfer->Status() >= 400)
        return fmt::format("HTTP/1.1 {}", transfer->Status());
    // A redirect, which the game server's requests do not follow.
    if (!transfer->Succeeded())
        return transfer->Error().empty() ? fmt::format("HTTP/1.1 {}", transfer->Status()) : transfer->Error();
    return {};
}

bool RequestResponseBusWebRequest::IsDone() const {
    return transfer && transfer->IsDone();
}

std::string RequestResponseBusWebRequest::Data() const {
    return transfer && transfer->IsDone() ? transfer->Body() : std::string();
}

void RequestResponseBusWebRequest::Dispose() {
    // Only a running transfer is aborted. With the pointer cleared, a second Dispose does nothing,
    // so the destructor may follow an explicit call.
    if (transfer && !transfer->IsDone())
        transfer->Abort();
    transfer = nullptr;
}

// One request

GameServerRequest::GameServerRequest(std::string url, ServerHeaders headers, std::string serializedRequest,
                                     const RequestParameters* parameters)
    : _url(std::move(url)),
      _headers(std::move(headers)),
      _serializedRequest(std::move(serializedRequest)),
      _parameters(parameters ? *parameters : RequestParameters::DefaultParameters()),
      _requestId(PlimsaUniqueIdentifierUtil::ShortGUID()),
      _serverResponse(MakeRef<ServerResponse>()) {
    _serverResponse->RequestId = _requestId;
}

GameServerRequest::~GameServerRequest() {
    ReleaseBus();
}

const std::string& GameServerRequest::RequestId() const {
    return _requestId;
}

bool GameServerRequest::IsParallel() const {
    return _isParallel;
}

void GameServerRequest::IsParallel(bool value) {
    _isParallel = value;
}

bool GameServerRequest::DontNeedResult() const {
    return _dontNeedResult;
}

void GameServerRequest::DontNeedResult(bool value) {
    _dontNeedResult = value;
}

float GameServerRequest::ExecutionTime() const {
    // The subtraction is done in double and narrowed afterwards, so a large clock value costs no
    // precision.
    return static_cast<float>(_timeoutTimeSecs - Time::UnscaledNow());
}

int GameServerRequest::RetryCount() const {
    // Counts retries, not attempts: 0 throughout the first attempt.
    return _currentTry;
}

const std::string& GameServerRequest::SerializedRequest() const {
    return _serializedRequest;
}

const RequestParameters& GameServerRequest::Parameters() const {
    return _parameters;
}

void GameServerRequest::StartRequest() {
    // Each attempt gets the full timeout, since retries pass through here too. With TimeoutSecs 10
    // and MaxRetries 3, a silent server is given up after about 30 seconds.
    _timeoutTimeSecs = Time::UnscaledNow() + _parameters.TimeoutSecs;
    // Every attempt sends the same URL, headers and bytes, so the server may receive a request
    // twice when only its answer was lost.
    _requestResponseBus = CreateRequestBus(_url, _serializedRequest, _headers);
    OnSendRequest.Dispatch(ServerRequestEventArgs{_requestId, _url, _serializedRequest, _headers});
}

bool GameServerRequest::IsDone() {
    // Once finished, the request goes by its last record, so further polls keep returning true
    // without raising the events again.
    if (!_requestResponseBus)
        return _serverResponse->ResponseStatus != ResponseStatusType::Pending;
    // The transfer is looked at before the deadline, so an answer found by the first poll after
    // the deadline is still taken.
    if (_requestResponseBus->IsDone()) {
        if (const std::string error = _requestResponseBus->Error(); !error.empty()) {
            // Recorded before the event, so that a handler calling GetResponse sees this failure.
            // The record carries the number of the failed attempt, as TryRetry raises the counter
            // later.
            Record(ResponseStatusType::Fail, {}, error);
            OnError.Dispatch(*_serverResponse);
            return !TryRetry();
        }
        Record(ResponseStatusType::Ok, _requestResponseBus->Data(), {});
        // The body is already in the record, as disposing of the bus drops the transfer. A handler
        // that polls IsDone again finds the request finished.
        ReleaseBus();
        OnReceivedResponse.Dispatch(*_serverResponse);
        return true;
    }
    if (Time::UnscaledNow() >= _timeoutTimeSecs) {
        Record(ResponseStatusType::Timeout, {},
               FormatInvariant(TIMEOUT_ERROR_MESSAGE_FORMAT, fmt::format("{}", _parameters.TimeoutSecs)));
        OnTimeoutEvent.Dispatch(*_serverResponse);
        if (TryRetry())
            return false;
        // The late answer of an abandoned transfer is never read.
        ReleaseBus();
        return true;
    }
    return false;
}

Ref<ServerResponse> GameServerRequest::GetResponse() const {
    return _serverResponse;
}

std::unique_ptr<IRequestResponseBus> GameServerRequest::CreateRequestBus(const std::string& url,
                                                                         const std::string& serializedRequest,
                                                                         const ServerHeaders& headers) {
    return std::make_unique<RequestResponseBusWebRequest>(url, serializedRequest, headers, _parameters.TimeoutSecs);
}

// Builds a new object instead of changing the old one, so a response taken earlier through
// GetResponse keeps its contents.
void GameServerRequest::Record(ResponseStatusType status, std::string data, std::string errorMessage) {
    auto record = MakeRef<ServerResponse>();
    record->RequestId = _requestId;
    record->ResponseStatus = status;
    record->ResponseData = std::move(data);
    record->ErrorMessage = std::move(errorMessage);
    record->RetryCount = _currentTry;
    _serverResponse = record;
}

bool GameServerRequest::TryRetry() {
    // MaxRetries counts all attempts, the first included: 3 allows tries 0, 1 and 2, while 1 or
    // less allows no retry.
    if (_currentTry >= _parameters.MaxRetries - 1) {
        ReleaseBus();
        return false;
    }
    ++_currentTry;
    // The response passed on still describes the failed attempt: after the first failure it says 0
    // retries while RetryCount() already returns 1.
    OnRetry.Dispatch(*_serverResponse);
    ReleaseBus();
    StartRequest();
    return true;
}

void GameServerRequest::ReleaseBus() {
    // Without a bus this does nothing, which lets IsDone call it after a TryRetry that has already
    // released the bus.
    if (_requestResponseBus)
        _requestResponseBus->Dispose();
    _requestResponseBus = nullptr;
}
