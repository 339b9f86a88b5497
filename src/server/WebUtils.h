/*
 * Loads a web address as a typed result, with a timeout. Both Load overloads start the
 * LoadInstance coroutine on the toolkit's helper object; it builds the request, waits for the
 * transfer or the timeout, and passes a WebResponse to the callback. WebResultKind, specialised
 * per result type, decides the HTTP method and how the finished transfer is read. Failures become
 * fields of the response, and the promise overload turns them into a rejection.
 */
#pragma once

#include "core/toolkit/PlimsaBehaviour.h"
#include "core/toolkit/WWWUtil.h"
#include "core/web/WebRequestExtension.h"
#include "platform/base/Promise.h"
#include "platform/base/Random.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "platform/base/TypeName.h"
#include "platform/net/Http.h"

#include <fmt/format.h>
#include <map>
#include <stdexcept>
#include <string>

class Texture;

namespace Kestrova::Utils {

// The platform's name as the login request gives it.
class KTPlatformUtils {
public:
    static std::string ToServerPlatformType(TargetPlatformType sourcePlatformType);
};

// A file record of the content layer.
struct ServerFile {
    std::string dataId;
    std::map<std::string, std::string> versionMap;
    std::string data;
};

namespace Web {

// How a result type is asked for and read; a type without an entry is asked with a plain GET and cannot be read.
template <class T>
struct WebResultKind {
    // CreateRequest tests this at compile time; false also means that the address is sent
    // unchanged, without the random number.
    static constexpr bool known = false;
    static HttpRequest Request(const std::string& url) { return HttpRequest{.url = url}; }
    // The throw is caught in CreateResponse, so a load of such a type ends as an unsuccessful
    // response.
    static T Read(const Ref<HttpTransfer>&) { throw std::runtime_error("no reader for this result type"); }
};

template <>
struct WebResultKind<WebHeadRequestResult> {
    static constexpr bool known = true;
    // HEAD asks for the headers only, which is enough for the content length read below.
    static HttpRequest Request(const std::string& url) { return HttpRequest{.method = "HEAD", .url = url}; }
    static WebHeadRequestResult Read(const Ref<HttpTransfer>& request) {
        return WebHeadRequestResult{WebRequestExtension::GetContentLength(request)};
    }
};

template <>
struct WebResultKind<std::string> {
    static constexpr bool known = true;
    static HttpRequest Request(const std::string& url) { return HttpRequest{.url = url}; }
    static std::string Read(const Ref<HttpTransfer>& request) { return WebRequestExtension::GetText(request); }
};

template <>
struct WebResultKind<Ref<Texture>> {
    static constexpr bool known = true;
    static HttpRequest Request(const std::string& url) { return HttpRequest{.url = url}; }
    static Ref<Texture> Read(const Ref<HttpTransfer>& request) {
        return WebRequestExtension::GetTextureFromRawData(request);
    }
};

template <>
struct WebResultKind<RawTexture> {
    static constexpr bool known = true;
    static HttpRequest Request(const std::string& url) { return HttpRequest{.url = url}; }
    static RawTexture Read(const Ref<HttpTransfer>& request) {
        // When no texture comes back, a default one stands in and the load still counts as a
        // success.
        return WebRequestExtension::GetRawTexture(request).value_or(RawTexture{});
    }
};

// Plain GET and HEAD loads that name the kind of result they want and always answer, never throw.
class WebUtils {
public:
    // The one error of every rejected promise load.
    static const std::exception_ptr& ExceptionNullUrl();
    // The error text of a finished request.
    static std::string FetchStringError(const Ref<HttpTransfer>& request);
    // The address with "?" and a random number added, which keeps caches from answering.
    static std::string UncachedUrl(const std::string& url);

    // Rejected for an empty address and for a failed load, always with ExceptionNullUrl.
    template <class T>
    static Promise<WebResponse<T>> Load(const std::string& url, float timeoutSeconds) {
        Promise<WebResponse<T>> promise;
        if (url.empty()) {
            promise.Reject(ExceptionNullUrl());
            return promise;
        }
        Object* host = &PDMonoHelper::HelperGameObject();
        // The promise is captured by value because this call may return before the coroutine ends.
        // Rejection drops the response's code and message, so a caller that needs them has to use
        // the callback overload.
        Scheduler::Start(host, LoadInstance<T>(url, timeoutSeconds, {host, [promise](const WebResponse<T>& response) {
                                                                         if (response.IsSuccess)
                                                                             promise.Resolve(response);
                                                                         else
                                                                             promise.Reject(ExceptionNullUrl());
                                                                     }}));
        return promise;
    }

    template <class T>
    static void Load(const std::string& url, float timeoutSeconds, Callback<void(const WebResponse<T>&)> onResponse) {
        // An empty address is not turned away here; it goes through the load like any other.
        Scheduler::Start(&PDMonoHelper::HelperGameObject(),
                         LoadInstance<T>(url, timeoutSeconds, std::move(onResponse)));
    }

    // Address and callback are taken by value, since a coroutine keeps reference parameters as
    // references and the caller's objects may be gone after the wait.
    template <class T>
    static Routine LoadInstance(std::string url, float timeoutSeconds,
                                Callback<void(const WebResponse<T>&)> onResponse) {
        // The local reference keeps the operation alive past the wait, for CreateResponse to read
        // its outcome.
        auto wait = MakeRef<SendRequestWithTimeout>(CreateRequest<T>(url), timeoutSeconds);
        co_await Ref<Operation>(wait);
        const WebResponse<T> response = CreateResponse<T>(*wait);
        if (onResponse)
            onResponse(response);
    }

    template <class T>
    static HttpRequest CreateRequest(const std::string& url) {
        if constexpr (WebResultKind<T>::known)
            return WebResultKind<T>::Request(UncachedUrl(url));
        else
            return HttpRequest{.url = url};
    }

    template <class T>
    static WebResponse<T> CreateResponse(const SendRequestWithTimeout& uwrTimeOut) {
        WebResponse<T> response;
        const Ref<HttpTransfer>& request = uwrTimeOut.WebRequest();
        if (uwrTimeOut.DidTimeOut) {
            request->Abort();
            // A timeout gets the code -1, which sets it apart from 0, the status of a transfer
            // without an HTTP answer.
            response.ResponseCode = -1;
            response.ErrorMessage = "Request timeout";
        } else {
            response.ResponseCode = request->Status();
            if (request->Status() == 0 || request->Status() >= 400) {
                response.ErrorMessage = FetchStringError(request);
            } else {
                try {
                    response.Result = WebResultKind<T>::Read(request);
                    response.ErrorMessage.clear();
                    // Reached only when Read did not throw, so a response marked as a success has
                    // had its result assigned.
                    response.IsSuccess = true;
                } catch (const std::exception& error) {
                    response.ErrorMessage = "ErrorMessage=" + TypeName(typeid(T)) + error.what();
                    response.Result = T{};
                }
            }
        }
        // Set for failed loads too. A negative count becomes 0; cast directly, -1 would turn into
        // 18446744073709551615.
        response.DownloadedBytes = static_cast<uint64_t>(std::max<int64_t>(0, request->ReceivedBytes()));
        return response;
    }
};

} // namespace Web
} // namespace Kestrova::Utils

using Kestrova::Utils::KTPlatformUtils;
