#pragma once

#include <optional>
#include <string>
#include <string_view>

// DES in CBC mode with PKCS#7 padding, for file formats that were fixed with it. The key and the initialisation
// vector are 8 bytes each; other sizes throw std::invalid_argument.
namespace DesCipher {

std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
// Nothing when the length is not a whole number of blocks or the padding is wrong.
std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key, std::string_view iv);

} // namespace DesCipher
