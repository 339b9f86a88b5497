#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/net/Http.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class Texture;

// A downloaded picture's bytes as they came.
struct RawTexture {
    void Dispose();

    std::string Data;
};

// The answer of a web request as the server client hands it on.
template <class T>
struct WebResponse {
    // "IsSuccess=True, ResponseCode=200,Error=, Result=..."
    std::string ToString() const {
        std::string result;
        if constexpr (requires { std::string(Result); })
            result = Result;
        else if constexpr (requires { Result.ToString(); })
            result = Result.ToString();
        return "IsSuccess=" + std::string(IsSuccess ? "True" : "False") +
               ", ResponseCode=" + std::to_string(ResponseCode) + ",Error=" + ErrorMessage + ", Result=" + result;
    }
    bool operator==(const WebResponse&) const = default;

    // The HTTP status, or -1 when the time ran out.
    int64_t ResponseCode = 0;
    std::string ErrorMessage;
    bool IsSuccess = false;
    uint64_t DownloadedBytes = 0;
    T Result{};
};

struct WebHeadRequestResult {
    std::string ToString() const;
    bool operator==(const WebHeadRequestResult&) const = default;

    uint64_t ContentLength = 0;
};

// Building requests and reading their answers safely: a reader logs what went wrong and gives an empty result.
namespace WebRequestExtension {

uint64_t GetContentLength(const Ref<HttpTransfer>& webRequest);
// A POST of raw form data, with the headers in their order.
HttpRequest Post(const std::string& uri, const std::string& data);
HttpRequest Post(const std::string& uri, const std::string& data, const HttpHeaders& headers);
std::string GetText(const Ref<HttpTransfer>& webRequest);
Ref<Texture> GetTextureFromDownloadHandlerTexture(const Ref<HttpTransfer>& webRequest);
Ref<Texture> GetTextureFromRawData(const Ref<HttpTransfer>& webRequest);
std::optional<RawTexture> GetRawTexture(const Ref<HttpTransfer>& webRequest);

} // namespace WebRequestExtension

// Sends a request at once and waits for its answer, at most `timeout` seconds of real time. It does not abort the
// request when the time runs out; the caller reads DidTimeOut and decides.
class SendRequestWithTimeout : public Operation {
public:
    SendRequestWithTimeout(HttpRequest webRequest, float timeout);

    bool IsDone() const override;
    bool keepWaiting() const;
    const Ref<HttpTransfer>& WebRequest() const;

    mutable bool DidTimeOut = false;

private:
    Ref<HttpTransfer> _webRequest;
    double _timeout;
};

// Waits until a response is given; an empty one does not count, and only the first counts.
template <class T>
class YieldWebResponse : public Operation {
public:
    bool IsDone() const override { return _isWebResponseSet; }
    bool keepWaiting() const { return !IsDone(); }

    void SetWebResponse(WebResponse<T> response) {
        if (_isWebResponseSet || response == WebResponse<T>{})
            return;
        _isWebResponseSet = true;
        WebResponse_ = std::move(response);
    }
    const WebResponse<T>& GetWebResponse() const { return WebResponse_; }

private:
    bool _isWebResponseSet = false;
    WebResponse<T> WebResponse_;
};
