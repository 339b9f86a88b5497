/*
 * Encrypts and decrypts byte strings with Nettle's DES, chaining the blocks. Both directions start
 * with Prepare, which checks the sizes and builds a new key schedule and chaining block, so
 * nothing carries over between calls. Wrong key or vector sizes throw, while unusable cipher text
 * gives an empty result.
 */
#include "platform/base/DesCipher.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace DesCipher {
namespace {

struct Keyed {
    des_ctx context{};
    // Nettle overwrites this block as it chains, so it has to be a copy of the caller's vector.
    std::array<uint8_t, DES_BLOCK_SIZE> vector{};
};

Keyed Prepare(std::string_view key, std::string_view iv) {
    if (key.size() != DES_KEY_SIZE || iv.size() != DES_BLOCK_SIZE)
        throw std::invalid_argument("DES needs an 8-byte key and an 8-byte initialisation vector");
    Keyed keyed;
    // A weak key is still a key: the files were written with whatever key was configured.
    des_set_key(&keyed.context, reinterpret_cast<const uint8_t*>(key.data()));
    std::memcpy(keyed.vector.data(), iv.data(), DES_BLOCK_SIZE);
    return keyed;
}

} // namespace

std::string Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    Keyed keyed = Prepare(key, iv);
    // The result is 1 to 8, never 0: 5 bytes of text gain three bytes of value 3, and 8 bytes gain
    // a whole block of 8s. Decrypt relies on this to find the length in the last byte.
    const size_t padding = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string padded(plain);
    padded.append(padding, static_cast<char>(padding));
    std::string cipher(padded.size(), '\0');
    cbc_encrypt(&keyed.context, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, keyed.vector.data(),
                padded.size(), reinterpret_cast<uint8_t*>(cipher.data()),
                reinterpret_cast<const uint8_t*>(padded.data()));
    return cipher;
}

std::optional<std::string> Decrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    Keyed keyed = Prepare(key, iv);
    // Even empty text encrypts to one block, so empty input is refused; this also keeps
    // plain.back() valid below.
    if (cipher.empty() || cipher.size() % DES_BLOCK_SIZE != 0)
        return std::nullopt;
    std::string plain(cipher.size(), '\0');
    cbc_decrypt(&keyed.context, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, keyed.vector.data(),
                cipher.size(), reinterpret_cast<uint8_t*>(plain.data()),
                reinterpret_cast<const uint8_t*>(cipher.data()));
    const auto padding = static_cast<unsigned char>(plain.back());
    // The range is tested first so that the subtraction below cannot wrap around, as plain holds
    // at least 8 bytes.
    if (padding == 0 || padding > DES_BLOCK_SIZE)
        return std::nullopt;
    // An ending of 5, 3, 3 is refused, because a padding of 3 needs three bytes of value 3.
    for (size_t i = plain.size() - padding; i < plain.size(); ++i)
        if (static_cast<unsigned char>(plain[i]) != padding)
            return std::nullopt;
    plain.resize(plain.size() - padding);
    return plain;
}

} // namespace DesCipher
