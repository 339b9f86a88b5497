/*
 * Builds form POST requests and reads the answers of finished transfers, turning failures into
 * empty results. The readers share one check that throws for a transfer without an answer; each
 * catches the exception, logs it and returns zero, an empty string, null or no value. A waiting
 * operation sends its request on construction and reports done once the answer or the deadline
 * comes.
 */
#include "core/web/WebRequestExtension.h"

#include "core/web/TextureCache.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

void RawTexture::Dispose() {
    Data.clear();
}

std::string WebHeadRequestResult::ToString() const {
    return "ContentLength=" + std::to_string(ContentLength);
}

namespace WebRequestExtension {

namespace {

// Throws for a null or unfinished transfer, so the readers call it inside their try blocks. The
// HTTP status is not looked at here.
const HttpTransfer& Answered(const Ref<HttpTransfer>& webRequest) {
    if (!webRequest || !webRequest->IsDone())
        throw std::runtime_error("the request has no answer");
    return *webRequest;
}

bool SameHeaderName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // The casts are needed because std::tolower is undefined for a negative char.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void LogReadFailure(const std::exception& error) {
    Log::Error(std::string("Get object from web request error: ") + error.what());
}

} // namespace

uint64_t GetContentLength(const Ref<HttpTransfer>& webRequest) {
    try {
        const std::string header = Answered(webRequest).Header("Content-Length");
        uint64_t length = 0;
        const auto [end, error] = std::from_chars(header.data(), header.data() + header.size(), length);
        // The whole header must be a number: "1024" gives 1024, while an empty text, "12x" or a
        // value beyond 64 bits gives 0.
        return error == std::errc() && end == header.data() + header.size() ? length : 0;
    } catch (const std::exception& error) {
        LogReadFailure(error);
        return 0;
    }
}

HttpRequest Post(const std::string& uri, const std::string& data) {
    return Post(uri, data, {});
}

HttpRequest Post(const std::string& uri, const std::string& data, const HttpHeaders& headers) {
    HttpRequest request;
    request.method = "POST";
    request.url = uri;
    request.body = data;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    // Setting a header replaces one of the same name, whatever its case: a request with two content types is read
    // by each server as it pleases.
    for (const auto& header : headers) {
        // The list grows as it is searched, so of two given headers with one name the later one
        // stays.
        std::erase_if(request.headers, [&header](const auto& set) { return SameHeaderName(set.first, header.first); });
        request.headers.push_back(header);
    }
    return request;
}

std::string GetText(const Ref<HttpTransfer>& webRequest) {
    try {
        return Answered(webRequest).Body();
    } catch (const std::exception& error) {
        LogReadFailure(error);
        return {};
    }
}

Ref<Texture> GetTextureFromDownloadHandlerTexture(const Ref<HttpTransfer>& webRequest) {
    return GetTextureFromRawData(webRequest);
}

Ref<Texture> GetTextureFromRawData(const Ref<HttpTransfer>& webRequest) {
    try {
        Ref<Texture> texture;
        // A body that does not load as a picture gives null without a log line from here.
        if (!TextureManagement::LoadImage(Answered(webRequest).Body(), texture))
            return nullptr;
        return texture;
    } catch (const std::exception& error) {
        LogReadFailure(error);
        return nullptr;
    }
}

std::optional<RawTexture> GetRawTexture(const Ref<HttpTransfer>& webRequest) {
    try {
        return RawTexture{Answered(webRequest).Body()};
    } catch (const std::exception& error) {
        LogReadFailure(error);
        return std::nullopt;
    }
}

} // namespace WebRequestExtension

// _timeout holds a moment, not a span: a timeout of 5 at real time 100 stores 105. It is taken
// before the send.
SendRequestWithTimeout::SendRequestWithTimeout(HttpRequest webRequest, float timeout)
    : _timeout(Time::Real() + timeout) {
    _webRequest = Service<Http>().Send(std::move(webRequest));
}

bool SendRequestWithTimeout::IsDone() const {
    // The answer is tested before the clock, so an answer first seen after the deadline does not
    // mark a timeout.
    if (_webRequest->IsDone())
        return true;
    DidTimeOut = Time::Real() > _timeout;
    return DidTimeOut;
}

bool SendRequestWithTimeout::keepWaiting() const {
    return !IsDone();
}

auto SendRequestWithTimeout::WebRequest() const -> const Ref<HttpTransfer>& {
    return _webRequest;
}
