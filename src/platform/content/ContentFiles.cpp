/*
 * Holds the checks that content passes before it is used: path clean-up, SHA-256 digests, Ed25519
 * signatures and the reading of manifests. Binary values travel as hexadecimal text, so the digest
 * and signature functions all go through ToHex or FromHex. Parse turns manifest text into a
 * ContentManifest or gives a reason for refusing it, but does not look at signatures; its callers
 * combine it with VerifySignature. Nothing here keeps state between calls.
 */
#include "platform/content/ContentFiles.h"

#include "platform/base/Json.h"
#include "platform/base/JsonNumbers.h"

#include <cctype>
#include <cstdint>
#include <fmt/format.h>
#include <limits>
#include <nettle/eddsa.h>
#include <nettle/sha2.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace ContentFiles {

// Gives one spelling for all ways to write a path, so that results can be compared as text:
// "Rooms\.//Lobby.PNG" becomes "rooms/lobby.png". A good path never gives an empty result, so an
// empty string means failure.
std::string Normalize(std::string_view path, std::string* error) {
    std::string result;
    auto fail = [&](std::string_view why) {
        if (error)
            *error = fmt::format("'{}' {}", path, why);
        return std::string();
    };
    if (path.empty())
        return fail("names nothing");
    // Absolute paths are refused, and so is a colon anywhere, which covers drive letters such as
    // "C:".
    if (path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
        return fail("leaves the content root");
    size_t start = 0;
    // The loop also runs with start equal to the size, as after the slash in "a/"; that last step
    // is empty and is skipped.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view step = path.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".")
            continue;
        // Refused even where it would stay inside, as in "a/../b"; steps are not resolved against
        // each other.
        if (step == "..")
            return fail("leaves the content root");
        if (!result.empty())
            result += '/';
        // Only ASCII letters are lowered. Bytes from 0x80 up belong to longer UTF-8 characters and
        // must stay as they are.
        for (const unsigned char c : step)
            result += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    }
    // A path such as "./" has steps but names no file, so it fails here rather than at the first
    // check.
    return result.empty() ? fail("names nothing") : result;
}

// Looks at the last step alone, so the dot in "v1.2/readme" does not count. Neither does a dot at
// the start, as in ".config", or at the end, as in "name.".
bool HasExtension(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = last.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < last.size();
}

// The 32 raw bytes become 64 lower-case digits. ContentDownloads compares them with the manifest
// as text, so digests in a manifest have to be lower-case too.
std::string Sha256Hex(std::string_view data) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    std::string digest(SHA256_DIGEST_SIZE, '\0');
    sha256_digest(&context, digest.size(), reinterpret_cast<uint8_t*>(digest.data()));
    return ToHex(digest);
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    for (const unsigned char c : bytes)
        hex += fmt::format("{:02x}", c);
    return hex;
}

// Takes digits in either case and nothing else, not even white space. Each pair makes one byte:
// "4a" is 4 * 16 + 10 = 74.
std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2)
        return std::nullopt;
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (const char c : hex.substr(i, 2)) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

bool VerifySignature(std::string_view data, std::string_view signatureHex, std::string_view publicKeyHex) {
    const auto signature = FromHex(signatureHex);
    const auto key = FromHex(publicKeyHex);
    // The nettle call takes bare pointers and reads a fixed 64 bytes of signature and 32 of key,
    // so the lengths must be right before it.
    if (!signature || !key || signature->size() != ED25519_SIGNATURE_SIZE || key->size() != ED25519_KEY_SIZE)
        return false;
    return ed25519_sha512_verify(reinterpret_cast<const uint8_t*>(key->data()), data.size(),
                                 reinterpret_cast<const uint8_t*>(data.data()),
                                 reinterpret_cast<const uint8_t*>(signature->data())) == 1;
}

// Turns down a secret that is not 64 hexadecimal digits with an empty result.
std::string PublicKeyOf(std::string_view secretKeyHex) {
    const auto secret = FromHex(secretKeyHex);
    if (!secret || secret->size() != ED25519_KEY_SIZE)
        return {};
    std::string key(ED25519_KEY_SIZE, '\0');
    ed25519_sha512_public_key(reinterpret_cast<uint8_t*>(key.data()), reinterpret_cast<const uint8_t*>(secret->data()));
    return ToHex(key);
}

// The signing call needs the public key beside the secret one, so it is derived here instead of
// being asked from the caller.
std::string Sign(std::string_view data, std::string_view secretKeyHex) {
    const auto secret = FromHex(secretKeyHex);
    const auto key = FromHex(PublicKeyOf(secretKeyHex));
    if (!secret || !key)
        return {};
    std::string signature(ED25519_SIGNATURE_SIZE, '\0');
    ed25519_sha512_sign(reinterpret_cast<const uint8_t*>(key->data()), reinterpret_cast<const uint8_t*>(secret->data()),
                        data.size(), reinterpret_cast<const uint8_t*>(data.data()),
                        reinterpret_cast<uint8_t*>(signature.data()));
    return ToHex(signature);
}

} // namespace ContentFiles

// Returns a manifest only when every field holds; otherwise the reason goes to error, if one is
// given. On success error is left untouched.
std::optional<ContentManifest> ContentManifest::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ContentManifest> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so fails the next check, as a bare list or number does.
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object())
        return fail("the manifest is not JSON");
    // Reading a missing key or a value of the wrong type throws, and the handler below turns that
    // into an ordinary refusal.
    try {
        ContentManifest manifest;
        manifest.group = json.at("group").get<std::string>();
        const std::optional<int> version = NumberOf<int>(json.at("version"));
        if (!version)
            return fail("the manifest's version is not a whole number");
        manifest.version = *version;
        // The sizes add up to what a download of the whole group takes, which must be a number too.
        int64_t total = 0;
        for (const Json& bundle : json.at("bundles")) {
            // A size that is not a whole number becomes -1, which the range check below refuses
            // together with negative sizes.
            const std::optional<int64_t> size = NumberOf<int64_t>(bundle.at("size"));
            Bundle entry{bundle.at("file").get<std::string>(), size.value_or(-1),
                         bundle.at("sha256").get<std::string>()};
            // A bundle name becomes a file name on the device.
            if (entry.file.empty() || entry.file.find_first_of("/\\") != std::string::npos || entry.file[0] == '.')
                return fail(fmt::format("the bundle name '{}' is not a plain file name", entry.file));
            if (entry.size < 0 || entry.size > std::numeric_limits<int64_t>::max() - total ||
                entry.sha256.size() != 64 || !ContentFiles::FromHex(entry.sha256))
                return fail(fmt::format("the bundle '{}' has no valid size or digest", entry.file));
            // Cannot overflow, as the check above compared the size with the room left: with 10
            // left, a size of 10 passes and 11 is refused.
            total += entry.size;
            manifest.bundles.push_back(std::move(entry));
        }
        if (manifest.group.empty())
            return fail("the manifest names no group");
        return manifest;
    } catch (const Json::exception& failure) {
        return fail(fmt::format("the manifest is incomplete: {}", failure.what()));
    }
}

// The text need not equal the one a manifest was parsed from, byte for byte. A signature therefore
// belongs to the text that was signed, which is why an offer keeps the text it received.
std::string ContentManifest::ToJson() const {
    Json json = {{"group", group}, {"version", version}, {"bundles", Json::array()}};
    for (const Bundle& bundle : bundles)
        json["bundles"].push_back({{"file", bundle.file}, {"size", bundle.size}, {"sha256", bundle.sha256}});
    return json.dump(1);
}

// For a manifest that came from Parse the sum fits, as Parse has bounded it; one filled in by hand
// has no such check.
int64_t ContentManifest::TotalSize() const {
    int64_t total = 0;
    for (const Bundle& bundle : bundles)
        total += bundle.size;
    return total;
}
