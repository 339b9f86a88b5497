#include "server/ZHttpClient.h"

#include "platform/base/Digests.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "platform/scene/Component.h"

namespace {

// The key of earlier builds and of the servers that speak with them.
constexpr std::string_view defaultPayloadKey = "Qm7tRw2LpX+e9NcA";
constexpr const char* plainContentType = "application/json";
constexpr const char* scrambledContentType = "application/octet-stream; charset=UTF-8";
// These calls set no time-out of their own, but one that never ends would hold its caller (the country query's
// repeats, the white-list check) for good: the transport's bound stands.
constexpr float requestTimeoutSeconds = 30;

std::string Scramble(std::string_view text, std::string_view key) {
    std::string result(text);
    if (key.empty())
        return result;
    for (size_t i = 0; i < result.size(); ++i) {
        const auto mix = static_cast<unsigned char>((i * 131 + 17) & 0xff);
        result[i] = static_cast<char>(static_cast<unsigned char>(result[i]) ^
                                      static_cast<unsigned char>(key[i % key.size()]) ^ mix);
    }
    return result;
}

HttpRequest PostRequest(std::string url, std::string body, const char* contentType) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = {{"Content-Type", contentType}};
    request.timeout = requestTimeoutSeconds;
    // The game server's and the collector's paths answer where they are asked; an answer that points elsewhere
    // fails.
    request.followRedirects = false;
    return request;
}

} // namespace

std::string Cipher::PayloadCipher::Encrypt(std::string_view text, std::string_view key) {
    return Digests::Base64Encode(Scramble(text, key));
}

std::string Cipher::PayloadCipher::Decrypt(std::string_view text, std::string_view key) {
    const std::optional<std::string> bytes = Digests::Base64Decode(text);
    return bytes ? Scramble(*bytes, key) : std::string();
}

std::string ZHttpClient::PayloadKey() {
    return Service<Settings>().GetString(payloadKeySetting, defaultPayloadKey);
}

void ZHttpClient::HttpPost(Component* owner, std::string url, std::string jsonData, ResponseCallback callback,
                           bool NeedEncrypt) {
    if (!callback || !owner)
        return;
    Scheduler::Start(owner, NeedEncrypt ? PostEncrypt(std::move(url), std::move(jsonData), std::move(callback))
                                        : Post(std::move(url), std::move(jsonData), std::move(callback)));
}

Routine ZHttpClient::Post(std::string url, std::string jsonData, ResponseCallback callback) {
    const Ref<HttpTransfer> request =
        Service<Http>().Send(PostRequest(std::move(url), std::move(jsonData), plainContentType));
    co_await Ref<Operation>(request);
    MaybeCallback(*request, callback, false);
}

Routine ZHttpClient::PostEncrypt(std::string url, std::string jsonData, ResponseCallback callback) {
    std::string body = jsonData.empty() ? std::string() : Cipher::PayloadCipher::Encrypt(jsonData, PayloadKey());
    const Ref<HttpTransfer> request =
        Service<Http>().Send(PostRequest(std::move(url), std::move(body), scrambledContentType));
    co_await Ref<Operation>(request);
    MaybeCallback(*request, callback, true);
}

void ZHttpClient::MaybeCallback(const HttpTransfer& request, const ResponseCallback& callback, bool NeedEncrypt) {
    if (!callback)
        return;
    callback(request.Status(),
             NeedEncrypt ? Cipher::PayloadCipher::Decrypt(request.Body(), PayloadKey()) : request.Body());
}
