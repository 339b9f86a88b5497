#pragma once

#include <array>
#include <cstdint>
#include <string>

// The device's identifier: the MD5 of the phone's Android id where there is one, else a short identifier made once
// and kept in the settings store.
namespace PlimsaUniqueIdentifierUtil {

inline constexpr const char* GUID_KEY = "PlimsaUniqueIdentifierUtil.GUID";

std::string GetUniqueIdentifier();
// Empty where the phone's id cannot be read, as on the desktop.
std::string GetAndroidId();
// Lowercase hexadecimal; empty for an empty input.
std::string GetMd5Hash(const std::string& input);
// The stored short identifier, made, stored and written to disk at once when there is none.
std::string GetOrGenerateGUID();
// A new random identifier in Base62, 22 to 26 characters.
std::string ShortGUID();
// The Base62 text of the given bytes.
std::string ToBase62(const std::array<uint8_t, 16>& bytes);
// Forgets the identifier and wipes the whole settings store, to reset a test device.
void Clear_uniqueIdentifier();

} // namespace PlimsaUniqueIdentifierUtil

namespace PlimsaAdIdentifierUtil {

std::string GetAdvertisingIdentifier();
// Only phones have one; empty elsewhere.
std::string GetAndroidAdvertisingId();

} // namespace PlimsaAdIdentifierUtil
