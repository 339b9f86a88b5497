// Feeds arbitrary text to the readers of what the content host serves: a group's manifest, with its signature on the
// last line. A manifest is refused with a reason or read whole: its bundles are plain file names with sound sizes, it
// writes and reads back the same, and no signature made without the key passes.

#include "platform/content/ContentFiles.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A key that the inputs were not signed with: no input can carry a signature that it accepts.
const std::string publicKey = ContentFiles::PublicKeyOf(std::string(64, '7'));

void CheckPath(std::string_view path) {
    std::string error;
    const std::string normal = ContentFiles::Normalize(path, &error);
    if (normal.empty() == error.empty())
        std::abort();
    if (normal.starts_with('/') || normal == ".." || normal.starts_with("../") ||
        normal.find("/../") != std::string::npos || normal.ends_with("/.."))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lastLine = input.rfind('\n');
    const std::string_view text = lastLine == std::string_view::npos ? input : input.substr(0, lastLine);
    const std::string_view signature = lastLine == std::string_view::npos ? "" : input.substr(lastLine + 1);

    if (ContentFiles::VerifySignature(text, signature, publicKey))
        std::abort();
    if (const std::optional<std::string> bytes = ContentFiles::FromHex(signature);
        bytes && ContentFiles::ToHex(*bytes).size() != signature.size())
        std::abort();
    CheckPath(signature);

    std::string error;
    const std::optional<ContentManifest> manifest = ContentManifest::Parse(text, &error);
    if (!manifest) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (manifest->TotalSize() < 0)
        std::abort();
    for (const ContentManifest::Bundle& bundle : manifest->bundles)
        if (bundle.file.find('/') != std::string::npos || bundle.file.starts_with('.') || bundle.size < 0)
            std::abort();
    const std::string written = manifest->ToJson();
    const std::optional<ContentManifest> again = ContentManifest::Parse(written);
    if (!again || again->ToJson() != written)
        std::abort();
    return 0;
}
