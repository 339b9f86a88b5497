/*
 * Turns purchases into verification results and hands them to a callback before the call returns.
 * LocalVerifier chooses a handler once, at construction: a signature check on Android and an
 * accept-all handler elsewhere. Its single and batch calls go through that same handler, so a
 * product gets the same verdict either way. EditorVerifier builds successful results itself. Each
 * result carries its product, so the receiver needs no lookup to match them.
 */
#include "toolkit/billing/Verifiers.h"

#include "core/toolkit/WWWUtil.h"
#include "platform/base/Digests.h"
#include "platform/base/RsaSignatures.h"

namespace PlimsaTools::Billing {

GoogleLocalVerifierHandler::GoogleLocalVerifierHandler(std::string publicKey) : _publicKey(std::move(publicKey)) {}

std::string GoogleLocalVerifierHandler::ExtractOriginalJson(const TransactionProduct& transactionProduct) {
    // The text is passed on unchanged because the signature covers its exact bytes; reparsing or
    // reformatting the JSON would make a genuine receipt fail.
    return transactionProduct.ReceiptData.value_or("");
}

// Missing input gives VerificationError, a check that ran and said no gives VerificationFailed. A
// receipt without a signature is thus an error, and one with a wrong signature a failure.
VerificationResult GoogleLocalVerifierHandler::Verify(const TransactionProduct& transactionProduct) {
    const std::string signedData = ExtractOriginalJson(transactionProduct);
    // Tested before the signature, so a purchase lacking both reports OriginalJsonIsNull.
    if (signedData.empty())
        return VerificationResult(transactionProduct, PurchaseProgressStateType::VerificationError, OriginalJsonIsNull);
    const std::string signature = transactionProduct.ReceiptSignature.value_or("");
    if (signature.empty())
        return VerificationResult(transactionProduct, PurchaseProgressStateType::VerificationError, SignatureIsNull);
    if (GetVerificationResult(signedData, signature))
        return VerificationResult(transactionProduct, PurchaseProgressStateType::VerificationSuccess, "");
    return VerificationResult(transactionProduct, PurchaseProgressStateType::VerificationFailed,
                              InternalVerificationFailed);
}

bool GoogleLocalVerifierHandler::GetVerificationResult(const std::string& signedData,
                                                       const std::string& signature) const {
    // A key or signature that is not Base64 cannot verify anything.
    const std::optional<std::string> key = Digests::Base64Decode(_publicKey);
    // Only the key and the signature are Base64; the signed data goes into the check as plain
    // text.
    const std::optional<std::string> signatureBytes = Digests::Base64Decode(signature);
    // The order matters: both optionals are tested before they are dereferenced. Undecodable
    // Base64 gives false here, so Verify reports it as VerificationFailed and not as
    // VerificationError.
    return key && signatureBytes && RsaSignatures::VerifySha1(*key, signedData, *signatureBytes);
}

// Reads no field, so a purchase without receipt or signature succeeds too.
VerificationResult FakeLocalVerifierHandler::Verify(const TransactionProduct& transactionProduct) {
    return VerificationResult(transactionProduct, PurchaseProgressStateType::VerificationSuccess, "");
}

LocalVerifier::LocalVerifier(std::string googlePublicKey) {
    // Both branches set the handler, which is why the verify methods use it without a null test.
    // Off Android the key is not kept.
    if (TargetPlatformHelper::CurrentDeploymentPlatform() == TargetPlatformType::Android)
        _localVerificationHandler = std::make_unique<GoogleLocalVerifierHandler>(std::move(googlePublicKey));
    else
        _localVerificationHandler = std::make_unique<FakeLocalVerifierHandler>();
}

std::shared_ptr<LocalVerifier> LocalVerifier::Create(std::string googlePublicKey) {
    return std::make_shared<LocalVerifier>(std::move(googlePublicKey));
}

void LocalVerifier::Verify(TransactionProduct transactionProduct,
                           Callback<void(VerificationResult)> verificationCallback) {
    // Runs even when there is no callback. With one, the callback fires inside this call, so
    // whatever it relies on must be in place beforehand.
    VerificationResult result = _localVerificationHandler->Verify(transactionProduct);
    if (verificationCallback)
        verificationCallback(std::move(result));
}

void LocalVerifier::VerifyMultiple(std::vector<TransactionProduct> transactionProduct,
                                   Callback<void(std::vector<VerificationResult>)> verificationCallback) {
    std::vector<VerificationResult> results;
    // Gives one result per product in input order, and a rejected product does not stop the
    // others. An empty list still reaches the callback, as an empty result list.
    for (const TransactionProduct& product : transactionProduct)
        results.push_back(_localVerificationHandler->Verify(product));
    if (verificationCallback)
        verificationCallback(std::move(results));
}

std::shared_ptr<EditorVerifier> EditorVerifier::Create() {
    return std::make_shared<EditorVerifier>();
}

void EditorVerifier::Verify(TransactionProduct transactionProduct,
                            Callback<void(VerificationResult)> verificationCallback) {
    if (verificationCallback)
        verificationCallback(
            VerificationResult(std::move(transactionProduct), PurchaseProgressStateType::VerificationSuccess, ""));
}

void EditorVerifier::VerifyMultiple(std::vector<TransactionProduct> transactionProducts,
                                    Callback<void(std::vector<VerificationResult>)> verificationCallback) {
    std::vector<VerificationResult> results;
    // The reference is non-const so that each product can be moved out. The vector is this
    // method's own parameter, so nothing else sees the emptied entries.
    for (TransactionProduct& product : transactionProducts)
        results.emplace_back(std::move(product), PurchaseProgressStateType::VerificationSuccess, "");
    if (verificationCallback)
        verificationCallback(std::move(results));
}

} // namespace PlimsaTools::Billing
