/*
 * Sends HTTP requests as coroutines and reports each result to a callback. There are two paths:
 * MakeHTTPRequest builds a ZNetworkHttpRequest, which lists its url while in flight, and Post, Get
 * and Upload build a plain HttpRequest for StartRequest, which does not touch that list. Both hand
 * the request to the Http service, wait for the transfer and then call back.
 */
#include "toolkit/http/ZHttpManager.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* jsonType = "application/json; charset=UTF-8";
// A request without a time-out still ends: a day is longer than anyone waits.
constexpr float untimed = 24 * 60 * 60;

std::vector<std::string>& InFlightList() {
    // Created on first use, so it does not depend on the order in which static objects are set up.
    static std::vector<std::string> list;
    return list;
}

} // namespace

ZNetworkHttpRequest::ZNetworkHttpRequest(std::string url, std::string param, bool needToken,
                                         HttpResultCallback onRequestResult, int32_t timeout)
    : OnRequestResult(std::move(onRequestResult)),
      url(std::move(url)),
      param(std::move(param)),
      timeout(timeout),
      needToken(needToken) {}

void ZNetworkHttpRequest::SetHeader(const std::string& name, const std::string& value) {
    // Names are compared exactly, so "Accept" and "accept" count as two different headers.
    if (std::any_of(headers.begin(), headers.end(), [&name](const auto& header) { return header.first == name; }))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + name);
    headers.emplace_back(name, value);
}

bool ZNetworkHttpRequest::NeedToken() const {
    return needToken;
}

void ZNetworkHttpRequest::SetNeedToken(bool value) {
    needToken = value;
}

const std::string& ZNetworkHttpRequest::Param() const {
    return param;
}

const std::vector<std::string>& ZNetworkHttpRequest::InFlight() {
    // This is the live list and not a snapshot; copy it to keep it across later requests.
    return InFlightList();
}

void ZNetworkHttpRequest::LogInFlight() {
    const std::vector<std::string>& list = InFlightList();
    std::string text = fmt::format("sending url:{}\n", list.size());
    for (size_t i = 0; i < list.size(); ++i)
        text += fmt::format("sending url {}. {}\n", i + 1, list[i]);
    Log::Info(text);
}

Routine ZNetworkHttpRequest::DoRequest() {
    Log::Info("WWW req: " + url + " param:" + param);
    HttpRequest request{.method = "POST", .url = url};
    // An empty param sends a POST with neither body nor Content-Type.
    if (!param.empty()) {
        request.body = param;
        request.headers.emplace_back("Content-Type", jsonType);
    }
    // Zero and negative time-outs both select the one-day limit.
    request.timeout = timeout > 0 ? static_cast<float>(timeout) : untimed;
    for (const auto& header : headers)
        request.headers.push_back(header);
    InFlightList().push_back(url);
    LogInFlight();
    // The reference is kept across the wait because the status, error and body are read from the
    // transfer afterwards.
    const Ref<HttpTransfer> transfer = Service<Http>().Send(std::move(request));
    co_await Ref<Operation>(transfer);
    std::vector<std::string>& list = InFlightList();
    // Removes a single entry, so two requests to the same url are listed twice and each takes out
    // one. The lookup uses the public url member, which must stay unchanged while the request is
    // in flight.
    if (const auto found = std::find(list.begin(), list.end(), url); found != list.end())
        list.erase(found);
    LogInFlight();
    if (!transfer->Succeeded()) {
        Log::Error(fmt::format("WWW {} err: {} {}", url, transfer->Error(), transfer->Status()));
        // On failure the callback gets the error text here, whereas RequestRoutine passes the
        // response body in both cases.
        if (OnRequestResult)
            OnRequestResult(false, transfer->Error());
        co_return;
    }
    if (OnRequestResult) {
        Log::Info("WWW rsp: " + transfer->Body());
        OnRequestResult(true, transfer->Body());
    }
}

// The shared pointer is taken by value and so lives in the coroutine's frame, which keeps the
// request alive until DoRequest has finished. A reference parameter would not.
Routine ZNetworkHttpRequest::Perform(std::shared_ptr<ZNetworkHttpRequest> self) {
    co_await self->DoRequest();
}

void ZHttpManager::MakeHTTPRequest(const std::string& url, const std::string& param, HttpResultCallback onRequestResult,
                                   int32_t timeout) {
    Run(std::make_shared<ZNetworkHttpRequest>(url, param, false, std::move(onRequestResult), timeout));
}

void ZHttpManager::MakeHTTPRequest(const std::string& url, const std::string& param,
                                   Callback<void(ZNetworkHttpRequest&)> OnSendRequest,
                                   HttpResultCallback onRequestResult, int32_t timeout) {
    // The true only marks the request as needing a token; DoRequest does not read it.
    // OnSendRequest can query the flag and add the header itself.
    auto request = std::make_shared<ZNetworkHttpRequest>(url, param, true, std::move(onRequestResult), timeout);
    // Runs before the request starts, so its headers are included. An exception leaving it, such
    // as SetHeader's for a repeated name, means nothing is sent.
    if (OnSendRequest)
        OnSendRequest(*request);
    Run(std::move(request));
}

void ZHttpManager::Run(std::shared_ptr<ZNetworkHttpRequest> request) {
    StartRoutine(ZNetworkHttpRequest::Perform(std::move(request)));
}

HttpHeaders ZHttpManager::Authorization(const std::string& token) {
    // An empty token gives no header at all, so Post and Get also serve calls without a token.
    if (token.empty())
        return {};
    return {{"authorization", "bearer " + token}};
}

void ZHttpManager::Post(const std::string& url, const std::string& data, const std::string& token,
                        HttpResultCallback callback) {
    HttpRequest request{.method = "POST", .url = url, .headers = Authorization(token), .body = data};
    // Added even when data is empty, unlike in DoRequest.
    request.headers.emplace_back("Content-Type", jsonType);
    request.timeout = untimed;
    StartRequest(std::move(request), std::move(callback));
}

void ZHttpManager::Get(const std::string& url, const std::string& token, HttpResultCallback callback) {
    StartRequest({.method = "GET", .url = url, .headers = Authorization(token), .timeout = untimed},
                 std::move(callback));
}

void ZHttpManager::Upload(const std::string& url, const std::string& filename, const std::string& data,
                          HttpResultCallback callback) {
    HttpRequest request{.method = "POST", .url = url, .timeout = untimed};
    // The part is always named "file" and typed as PNG, whatever the file name's ending.
    request.multipart.push_back({.name = "file", .data = data, .fileName = filename, .contentType = "image/png"});
    StartRequest(std::move(request), std::move(callback));
}

void ZHttpManager::StartRequest(HttpRequest request, HttpResultCallback callback) {
    // The static calls have no object of their own, so the singleton instance runs the routine.
    Instance()->StartRoutine(RequestRoutine(std::move(request), std::move(callback)));
}

Routine ZHttpManager::RequestRoutine(HttpRequest request, HttpResultCallback callback) {
    // Copied first, because the request is moved away on the next line and the error log still
    // needs its url.
    const std::string address = request.url;
    const Ref<HttpTransfer> transfer = Service<Http>().Send(std::move(request));
    co_await Ref<Operation>(transfer);
    const bool success = transfer->Succeeded();
    if (!success)
        Log::Error(fmt::format("http err:url={}, code={},text={}", address, transfer->Status(), transfer->Body()));
    if (callback)
        callback(success, transfer->Body());
}
