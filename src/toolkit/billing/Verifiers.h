#pragma once

#include "toolkit/billing/BillingInterfaces.h"

#include <memory>
#include <string>
#include <vector>

namespace PlimsaTools::Billing {

class ILocalVerificationHandler {
public:
    virtual ~ILocalVerificationHandler() = default;
    virtual VerificationResult Verify(const TransactionProduct& transactionProduct) = 0;
};

// Checks the Android store's signature of the purchase data against the store's public key (Base64 of its DER form).
class GoogleLocalVerifierHandler : public ILocalVerificationHandler {
public:
    static constexpr const char* OriginalJsonIsNull = "OriginalJson is null or empty";
    static constexpr const char* SignatureIsNull = "Signature is null or empty";
    static constexpr const char* InternalVerificationFailed = "internal verification failed";

    explicit GoogleLocalVerifierHandler(std::string publicKey);

    VerificationResult Verify(const TransactionProduct& transactionProduct) override;

private:
    static std::string ExtractOriginalJson(const TransactionProduct& transactionProduct);
    bool GetVerificationResult(const std::string& signedData, const std::string& signature) const;

    std::string _publicKey;
};

// Accepts everything.
class FakeLocalVerifierHandler : public ILocalVerificationHandler {
public:
    VerificationResult Verify(const TransactionProduct& transactionProduct) override;
};

// Verifies on the device, with the handler of the platform it was built for; answers within the call.
class LocalVerifier : public IVerifier {
public:
    explicit LocalVerifier(std::string googlePublicKey);
    static std::shared_ptr<LocalVerifier> Create(std::string googlePublicKey);

    void Verify(TransactionProduct transactionProduct,
                Callback<void(VerificationResult)> verificationCallback) override;
    void VerifyMultiple(std::vector<TransactionProduct> transactionProduct,
                        Callback<void(std::vector<VerificationResult>)> verificationCallback) override;

private:
    std::unique_ptr<ILocalVerificationHandler> _localVerificationHandler;
};

// Accepts everything, without a handler.
class EditorVerifier : public IVerifier {
public:
    static std::shared_ptr<EditorVerifier> Create();

    void Verify(TransactionProduct transactionProduct,
                Callback<void(VerificationResult)> verificationCallback) override;
    void VerifyMultiple(std::vector<TransactionProduct> transactionProducts,
                        Callback<void(std::vector<VerificationResult>)> verificationCallback) override;
};

} // namespace PlimsaTools::Billing
