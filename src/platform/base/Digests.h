#pragma once

#include <optional>
#include <string>
#include <string_view>

// Message digests and Base64, over Nettle.
namespace Digests {

// 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view data);
std::string Base64Encode(std::string_view data);
// Nothing for text that is not Base64.
std::optional<std::string> Base64Decode(std::string_view text);

} // namespace Digests
