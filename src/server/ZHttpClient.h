#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

class Component;
class HttpTransfer;

namespace Cipher {

// The keyed text scrambler that the game server's JSON paths share with the game. It hides the text from a casual
// look at the traffic; it is no protection.
class PayloadCipher {
public:
    static std::string Encrypt(std::string_view text, std::string_view key);
    // The empty text for a text that was not scrambled.
    static std::string Decrypt(std::string_view text, std::string_view key);
};

} // namespace Cipher

// Small JSON posts to the game server and the BI collector, plain or scrambled, each a routine on its owner.
class ZHttpClient {
public:
    // The setting of the payload key, which the game server's JSON paths use too.
    static constexpr const char* payloadKeySetting = "httpclient.payload_key";
    static std::string PayloadKey();

    using ResponseCallback = Callback<void(int64_t responseCode, const std::string& text)>;

    // Posts the JSON text and calls back once it has finished, with the status (0 without an answer) and the
    // reply, unscrambled when the post was scrambled. Nothing is sent without a callback; nothing is called once
    // the owner is gone.
    static void HttpPost(Component* owner, std::string url, std::string jsonData, ResponseCallback callback,
                         bool NeedEncrypt);
    static Routine Post(std::string url, std::string jsonData, ResponseCallback callback);
    static Routine PostEncrypt(std::string url, std::string jsonData, ResponseCallback callback);
    // Hands the finished request to the callback, when there is one.
    static void MaybeCallback(const HttpTransfer& request, const ResponseCallback& callback, bool NeedEncrypt);
};
