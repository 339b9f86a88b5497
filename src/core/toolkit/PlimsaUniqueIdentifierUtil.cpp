/*
 * Finds an identifier for the device and remembers it for the rest of the run. GetUniqueIdentifier
 * tries the cache, then the hashed phone id, then the identifier in the settings store, which is
 * made from random bits if missing. An empty string means "none" at each of these stages and sends
 * the search on to the next.
 */
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"

#include "platform/base/Digests.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

#include <string_view>

namespace {

struct IdentifierCache {
    std::string _uniqueIdentifier;
    std::string _adIdentifier;
};

IdentifierCache& Cache() {
    return Service<IdentifierCache>();
}

constexpr std::string_view base62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

namespace PlimsaUniqueIdentifierUtil {

std::string GetUniqueIdentifier() {
    IdentifierCache& cache = Cache();
    if (!cache._uniqueIdentifier.empty())
        return cache._uniqueIdentifier;
    std::string identifier = GetMd5Hash(GetAndroidId());
    if (identifier.empty())
        identifier = GetOrGenerateGUID();
    cache._uniqueIdentifier = identifier;
    return identifier;
}

std::string GetAndroidId() {
    return {};
}

std::string GetMd5Hash(const std::string& input) {
    // Hashing an empty input would give a proper-looking digest, equal on every device without an
    // id, and GetUniqueIdentifier would never reach its fallback.
    if (input.empty())
        return {};
    return Digests::Md5Hex(input);
}

std::string GetOrGenerateGUID() {
    Settings& settings = Service<Settings>();
    std::string stored = settings.GetString(GUID_KEY);
    if (!stored.empty())
        return stored;
    stored = ShortGUID();
    settings.SetString(GUID_KEY, stored);
    // Kept at once: the guest account hangs on this identifier, and a crash before quitting would lose it.
    settings.Flush();
    return stored;
}

std::string ShortGUID() {
    std::array<uint8_t, 16> bytes{};
    for (size_t at = 0; at < bytes.size(); at += 8) {
        const uint64_t bits = Random::Bits();
        // One draw fills eight bytes, lowest bits first, so two draws fill all sixteen.
        for (size_t index = 0; index < 8; ++index)
            bytes.at(at + index) = static_cast<uint8_t>(bits >> (8 * index));
    }
    // Version 4 and the standard variant, in the byte order where the first three fields are little-endian.
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    return ToBase62(bytes);
}

std::string ToBase62(const std::array<uint8_t, 16>& bytes) {
    const size_t totalBits = bytes.size() * 8;
    // Counts from the top bit of the first byte: bit 0 is 0x80 of byte 0, bit 9 is 0x40 of byte 1.
    const auto bit = [&](size_t at) { return (bytes[at / 8] >> (7 - at % 8)) & 1; };
    std::string text;
    size_t at = 0;
    while (at < totalBits) {
        const size_t left = totalBits - at;
        // The tail has at most five bits, so its value is at most 31 and stays inside the table.
        if (left < 6) {
            int value = 0;
            for (size_t index = 0; index < left; ++index)
                value = value << 1 | bit(at + index);
            text += base62[static_cast<size_t>(value)];
            break;
        }
        int value = 0;
        for (size_t index = 0; index < 6; ++index)
            value = value << 1 | bit(at + index);
        // Six bits reach 63 but the table ends at 61, so values from 60 up are written by their
        // first five bits alone.
        if (value < 60) {
            text += base62[static_cast<size_t>(value)];
            at += 6;
        } else {
            // 11110 and 11111 give their sixth bit back to the stream.
            text += base62[value < 62 ? 60 : 61];
            // For example 111101 is 61: it writes 'y' for 11110, and its last 1 opens the next
            // group.
            at += 5;
        }
    }
    return text;
}

void Clear_uniqueIdentifier() {
    // Cache and store must both go: either one left behind would bring the old identifier back.
    // The values written by PlimsaSaveManager share this store and go too.
    Cache()._uniqueIdentifier.clear();
    Service<Settings>().DeleteAll();
}

} // namespace PlimsaUniqueIdentifierUtil

namespace PlimsaAdIdentifierUtil {

std::string GetAdvertisingIdentifier() {
    IdentifierCache& cache = Cache();
    // An empty answer is not remembered as an answer, so the next call asks again.
    if (cache._adIdentifier.empty())
        cache._adIdentifier = GetAndroidAdvertisingId();
    return cache._adIdentifier;
}

std::string GetAndroidAdvertisingId() {
    return {};
}

} // namespace PlimsaAdIdentifierUtil
