#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Content paths, digests and signatures: what bundles, manifests and downloads have in common.
namespace ContentFiles {

// The form under which a path is kept in bundles: lower case, '/' between steps, no empty or "." steps. Empty, with
// `error` set, for a path that would leave the content root (absolute, or with a ".." step) or names nothing.
std::string Normalize(std::string_view path, std::string* error = nullptr);
// Whether the last step of a path has an extension.
bool HasExtension(std::string_view path);

std::string Sha256Hex(std::string_view data);
std::string ToHex(std::string_view bytes);
// Empty when the text is not hexadecimal.
std::optional<std::string> FromHex(std::string_view hex);

// Checks an Ed25519 signature, given as 128 hexadecimal digits, over `data`, against a public key of 64 digits.
bool VerifySignature(std::string_view data, std::string_view signatureHex, std::string_view publicKeyHex);
// For tools and tests: signs `data` with a 32-byte secret key given in hex; the signature in hex.
std::string Sign(std::string_view data, std::string_view secretKeyHex);
std::string PublicKeyOf(std::string_view secretKeyHex);

} // namespace ContentFiles

// What a group holds in one version: its bundle files with their sizes and digests. Written as JSON:
//
//     {"group": "Base", "version": 3, "bundles": [{"file": "base.zip", "size": 1234, "sha256": "9f..."}]}
struct ContentManifest {
    struct Bundle {
        std::string file;
        int64_t size = 0;
        std::string sha256;
    };

    // Empty, with `error` set, when the text is not a manifest. Bundle file names are plain names, never paths.
    static std::optional<ContentManifest> Parse(std::string_view text, std::string* error = nullptr);
    std::string ToJson() const;
    int64_t TotalSize() const;

    std::string group;
    int version = 0;
    std::vector<Bundle> bundles;
};
