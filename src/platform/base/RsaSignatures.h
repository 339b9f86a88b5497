#pragma once

#include <memory>
#include <string>
#include <string_view>

// RSA signatures with SHA-1 in PKCS #1 v1.5 form, over Nettle, as app stores sign their purchase data.
namespace RsaSignatures {

// The public key is a DER-encoded SubjectPublicKeyInfo; a key or signature that does not read fails the check.
bool VerifySha1(std::string_view publicKeyDer, std::string_view data, std::string_view signature);

} // namespace RsaSignatures

// A key pair made on the spot, for tools and tests that need to sign what the check above verifies.
class RsaSigningKey {
public:
    explicit RsaSigningKey(unsigned bits = 1024);
    ~RsaSigningKey();
    RsaSigningKey(const RsaSigningKey&) = delete;
    RsaSigningKey& operator=(const RsaSigningKey&) = delete;

    // DER-encoded SubjectPublicKeyInfo.
    std::string PublicKeyDer() const;
    std::string SignSha1(std::string_view data) const;

private:
    struct Keys;
    std::unique_ptr<Keys> keys;
};
