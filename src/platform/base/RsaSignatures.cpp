/*
 * Makes and checks RSA signatures over SHA-1 hashes with Nettle, and writes and reads public keys
 * as DER. PublicKeyDer builds its output from the inside out with the small Der helpers, in the
 * same layout that ReadPublicKey walks from the outside in, so a key exported by RsaSigningKey can
 * be passed to VerifySha1. Nettle's keys and GMP's integers are C structures, which need an
 * explicit init before use and a clear afterwards.
 */
#include "platform/base/RsaSignatures.h"

#include <nettle/asn1.h>
#include <nettle/bignum.h>
#include <nettle/rsa.h>
#include <nettle/sha1.h>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

const uint8_t* Bytes(std::string_view text) {
    return reinterpret_cast<const uint8_t*>(text.data());
}

// SubjectPublicKeyInfo: SEQUENCE { AlgorithmIdentifier, BIT STRING { RSAPublicKey } }.
bool ReadPublicKey(std::string_view der, rsa_public_key& key) {
    asn1_der_iterator i;
    if (asn1_der_iterator_first(&i, der.size(), Bytes(der)) != ASN1_ITERATOR_CONSTRUCTED || i.type != ASN1_SEQUENCE)
        return false;
    // Steps into the outer sequence, which must be the last element, so bytes after it make the
    // key unreadable.
    if (asn1_der_decode_constructed_last(&i) != ASN1_ITERATOR_CONSTRUCTED || i.type != ASN1_SEQUENCE)
        return false;
    if (asn1_der_iterator_next(&i) != ASN1_ITERATOR_PRIMITIVE || i.type != ASN1_BITSTRING)
        return false;
    // The bit string must also come last; its content is itself DER, which the iterator goes on to
    // read.
    if (asn1_der_decode_bitstring_last(&i) != ASN1_ITERATOR_CONSTRUCTED)
        return false;
    return rsa_public_key_from_der_iterator(&key, 0, &i) == 1;
}

// Lengths below 0x80 take one byte. Longer ones start with 0x80 plus the number of length bytes,
// then the length with its high byte first: 300 is 0x012c and gives 82 01 2c.
std::string DerLength(size_t length) {
    if (length < 0x80)
        return std::string(1, static_cast<char>(length));
    std::string bytes;
    for (size_t rest = length; rest > 0; rest >>= 8)
        bytes.insert(bytes.begin(), static_cast<char>(rest & 0xff));
    return static_cast<char>(0x80 | bytes.size()) + bytes;
}

std::string Der(uint8_t tag, const std::string& content) {
    return static_cast<char>(tag) + DerLength(content.size()) + content;
}

std::string DerInteger(const mpz_t value) {
    std::string bytes(nettle_mpz_sizeinbase_256_u(value), '\0');
    nettle_mpz_get_str_256(bytes.size(), reinterpret_cast<uint8_t*>(bytes.data()), value);
    // DER integers are signed, so a set top bit would read as negative: 0x80 is written as 00 80,
    // while 65537 stays 01 00 01.
    if (bytes.empty() || (static_cast<uint8_t>(bytes[0]) & 0x80))
        bytes.insert(bytes.begin(), '\0');
    return Der(0x02, bytes);
}

// Has the shape of Nettle's random callback; the unnamed first parameter is its context, which the
// constructor passes as null.
void RandomBytes(void*, size_t length, uint8_t* destination) {
    std::random_device device;
    for (size_t i = 0; i < length; ++i)
        destination[i] = static_cast<uint8_t>(device());
}

} // namespace

namespace RsaSignatures {

bool VerifySha1(std::string_view publicKeyDer, std::string_view data, std::string_view signature) {
    if (signature.empty())
        return false;
    rsa_public_key key;
    rsa_public_key_init(&key);
    bool verified = false;
    if (ReadPublicKey(publicKeyDer, key)) {
        sha1_ctx hash;
        sha1_init(&hash);
        sha1_update(&hash, data.size(), Bytes(data));
        mpz_t value;
        nettle_mpz_init_set_str_256_u(value, signature.size(), Bytes(signature));
        verified = rsa_sha1_verify(&key, &hash, value) == 1;
        mpz_clear(value);
    }
    // Reached whether or not the key could be read, so a partly filled key is released too.
    rsa_public_key_clear(&key);
    return verified;
}

} // namespace RsaSignatures

struct RsaSigningKey::Keys {
    rsa_public_key pub;
    rsa_private_key priv;
};

RsaSigningKey::RsaSigningKey(unsigned bits) : keys(std::make_unique<Keys>()) {
    rsa_public_key_init(&keys->pub);
    rsa_private_key_init(&keys->priv);
    // The exponent must be set before generation: the final argument of 0 tells Nettle to use the
    // one already in the public key.
    mpz_set_ui(keys->pub.e, 65537);
    if (!rsa_generate_keypair(&keys->pub, &keys->priv, nullptr, RandomBytes, nullptr, nullptr, bits, 0))
        throw std::runtime_error("RSA key generation failed");
}

RsaSigningKey::~RsaSigningKey() {
    rsa_public_key_clear(&keys->pub);
    rsa_private_key_clear(&keys->priv);
}

std::string RsaSigningKey::PublicKeyDer() const {
    // rsaEncryption, 1.2.840.113549.1.1.1, with NULL parameters.
    const std::string algorithm = Der(0x30, std::string("\x06\x09\x2a\x86\x48\x86\xf7\x0d\x01\x01\x01\x05\x00", 13));
    const std::string rsaKey = Der(0x30, DerInteger(keys->pub.n) + DerInteger(keys->pub.e));
    // The zero byte is the bit string's count of unused bits, not part of the key.
    return Der(0x30, algorithm + Der(0x03, std::string(1, '\0') + rsaKey));
}

std::string RsaSigningKey::SignSha1(std::string_view data) const {
    sha1_ctx hash;
    sha1_init(&hash);
    sha1_update(&hash, data.size(), Bytes(data));
    mpz_t value;
    mpz_init(value);
    rsa_sha1_sign(&keys->priv, &hash, value);
    // The signature is as long as the modulus, 256 bytes for a 2048-bit key; a smaller value is
    // padded with leading zeros.
    std::string signature(keys->pub.size, '\0');
    nettle_mpz_get_str_256(signature.size(), reinterpret_cast<uint8_t*>(signature.data()), value);
    mpz_clear(value);
    return signature;
}
