#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Routine.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using HttpResultCallback = Callback<void(bool, const std::string&)>;

// A one-shot JSON POST with extra headers and a time-out. Every request in flight is listed, process-wide, and the
// list is logged whenever it changes.
class ZNetworkHttpRequest {
public:
    // timeout: seconds, 0 for none.
    ZNetworkHttpRequest(std::string url, std::string param, bool needToken, HttpResultCallback onRequestResult,
                        int32_t timeout);

    // Throws std::invalid_argument for a name already set.
    void SetHeader(const std::string& name, const std::string& value);
    // Performs the request; the caller runs it on a component of its choice. The request must outlive it.
    Routine DoRequest();

    bool NeedToken() const;
    void SetNeedToken(bool value);
    const std::string& Param() const;

    HttpResultCallback OnRequestResult;
    std::string url;

    static const std::vector<std::string>& InFlight();
    // Runs DoRequest while keeping the request alive.
    static Routine Perform(std::shared_ptr<ZNetworkHttpRequest> self);

private:
    static void LogInFlight();

    std::string param;
    int32_t timeout = 0;
    bool needToken = false;
    HttpHeaders headers;
};

// Runs the toolkit's requests, and offers JSON POST, GET and picture upload calls with an optional bearer token.
class ZHttpManager : public ZSingleton<ZHttpManager> {
public:
    void MakeHTTPRequest(const std::string& url, const std::string& param, HttpResultCallback onRequestResult,
                         int32_t timeout);
    // OnSendRequest sees the request first and may set headers on it.
    void MakeHTTPRequest(const std::string& url, const std::string& param,
                         Callback<void(ZNetworkHttpRequest&)> OnSendRequest, HttpResultCallback onRequestResult,
                         int32_t timeout);

    static void Post(const std::string& url, const std::string& data, const std::string& token,
                     HttpResultCallback callback);
    static void Get(const std::string& url, const std::string& token, HttpResultCallback callback);
    static void Upload(const std::string& url, const std::string& filename, const std::string& data,
                       HttpResultCallback callback);
    static void StartRequest(HttpRequest request, HttpResultCallback callback);

private:
    void Run(std::shared_ptr<ZNetworkHttpRequest> request);
    static Routine RequestRoutine(HttpRequest request, HttpResultCallback callback);
    static HttpHeaders Authorization(const std::string& token);
};
