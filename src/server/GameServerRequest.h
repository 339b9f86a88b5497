#pragma once

#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "server/ServerResponse.h"

#include <memory>
#include <string>

class HttpTransfer;

// One transfer of a request's bytes and its answer.
class IRequestResponseBus {
public:
    virtual ~IRequestResponseBus() = default;
    // The answer's body as text.
    virtual std::string Text() const = 0;
    // Why the transfer failed; empty while it runs and after a good answer.
    virtual std::string Error() const = 0;
    virtual bool IsDone() const = 0;
    virtual std::string Data() const = 0;
    // Lets the transfer go; a running one is aborted and its answer ignored.
    virtual void Dispose() = 0;
};

// An HTTP POST of the bytes, started at once. An answer of 400 and above counts as a failure, and its body is
// dropped.
class RequestResponseBusWebRequest : public IRequestResponseBus {
public:
    // The largest answer taken; a longer one fails rather than fill the memory.
    static constexpr int64_t maxAnswerBytes = 32 << 20;

    RequestResponseBusWebRequest(const std::string& url, const std::string& serializedRequest,
                                 const ServerHeaders& headers, float timeoutSecs);
    ~RequestResponseBusWebRequest() override;

    std::string Text() const override;
    std::string Error() const override;
    bool IsDone() const override;
    std::string Data() const override;
    void Dispose() override;

private:
    Ref<HttpTransfer> transfer;
};

// The transport events of a request or of a queue.
class IServerRequestCallbacks {
public:
    virtual ~IServerRequestCallbacks() = default;

    Signal<ServerRequestEventArgs> OnSendRequest;
    Signal<ServerResponse> OnReceivedResponse;
    Signal<ServerResponse> OnRetry;
    Signal<ServerResponse> OnError;
};

// A request that the queue can start, poll and read.
class IServerRequest : public Object, public IServerRequestCallbacks {
public:
    virtual const std::string& RequestId() const = 0;
    virtual bool IsParallel() const = 0;
    virtual void IsParallel(bool value) = 0;
    virtual bool DontNeedResult() const = 0;
    virtual void DontNeedResult(bool value) = 0;
    // Seconds left before the deadline; negative after it.
    virtual float ExecutionTime() const = 0;
    virtual int RetryCount() const = 0;
    virtual const std::string& SerializedRequest() const = 0;
    virtual void StartRequest() = 0;
    // Polls the transfer; true once the request has finished, with or without an answer.
    virtual bool IsDone() = 0;
    virtual Ref<ServerResponse> GetResponse() const = 0;
};

// One request to the game server: its transfer, its deadline on the unscaled clock and its attempts.
class GameServerRequest : public IServerRequest {
public:
    static constexpr const char* TIMEOUT_ERROR_MESSAGE_FORMAT = "Request timed out after {0} seconds.";

    GameServerRequest(std::string url, ServerHeaders headers, std::string serializedRequest,
                      const RequestParameters* parameters = nullptr);
    ~GameServerRequest() override;

    const std::string& RequestId() const override;
    bool IsParallel() const override;
    void IsParallel(bool value) override;
    bool DontNeedResult() const override;
    void DontNeedResult(bool value) override;
    float ExecutionTime() const override;
    int RetryCount() const override;
    const std::string& SerializedRequest() const override;
    void StartRequest() override;
    bool IsDone() override;
    Ref<ServerResponse> GetResponse() const override;

    Signal<ServerResponse> OnTimeoutEvent;

protected:
    // The transfer of one attempt: an HTTP POST unless a subclass answers otherwise.
    virtual std::unique_ptr<IRequestResponseBus>
    CreateRequestBus(const std::string& url, const std::string& serializedRequest, const ServerHeaders& headers);

    const RequestParameters& Parameters() const;

private:
    void Record(ResponseStatusType status, std::string data, std::string errorMessage);
    // Starts another attempt when one is left; false when the request is finished.
    bool TryRetry();
    void ReleaseBus();

    std::string _url;
    ServerHeaders _headers;
    std::string _serializedRequest;
    RequestParameters _parameters;
    std::string _requestId;
    Ref<ServerResponse> _serverResponse;
    std::unique_ptr<IRequestResponseBus> _requestResponseBus;
    double _timeoutTimeSecs = 0;
    int _currentTry = 0;
    bool _isParallel = false;
    bool _dontNeedResult = false;
};
