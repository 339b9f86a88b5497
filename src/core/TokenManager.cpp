/*
 * Makes random text tokens and tracks those on loan. TokenManager keeps them in a set, so they may
 * come back in any order. QueueTokenManager wraps one and also queues the tokens as it hands them
 * out, taking back only the front one.
 */
#include "core/TokenManager.h"

#include "platform/base/Random.h"

#include <array>
#include <cstdint>

std::string TokenUtils::GenerateRandomToken() {
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<uint8_t, 16> bytes{};
    // One 64-bit draw fills eight bytes, lowest first, so two draws fill the array.
    for (size_t i = 0; i < bytes.size(); i += 8) {
        const uint64_t bits = Random::Bits();
        for (size_t b = 0; b < 8; ++b)
            bytes.at(i + b) = static_cast<uint8_t>(bits >> (8 * b));
    }
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Three bytes give four characters. Sixteen bytes make five full groups and a last one
        // with left = 1: a final byte of 0xFF gives the group 0xFF0000, whose top two indices, 63
        // and 48, become "/w", followed by "==".
        const uint32_t group = uint32_t(bytes.at(i)) << 16 | (left > 1 ? uint32_t(bytes.at(i + 1)) << 8 : 0) |
                               (left > 2 ? uint32_t(bytes.at(i + 2)) : 0);
        text += alphabet.at(group >> 18 & 63);
        text += alphabet.at(group >> 12 & 63);
        text += left > 1 ? alphabet.at(group >> 6 & 63) : '=';
        text += left > 2 ? alphabet.at(group & 63) : '=';
    }
    return text;
}

int TokenManager::BorrowedTokenCount() const {
    return static_cast<int>(_tokens.size());
}

std::string TokenManager::GetToken() {
    std::string token = TokenUtils::GenerateRandomToken();
    _tokens.insert(token);
    return token;
}

void TokenManager::ReturnToken(const std::string& token) {
    _tokens.erase(token);
}

int QueueTokenManager::BorrowedTokenCount() const {
    return _internalTokenManager.BorrowedTokenCount();
}

std::string QueueTokenManager::GetToken() {
    std::string token = _internalTokenManager.GetToken();
    _borrowedTokenQueue.push_back(token);
    return token;
}

void QueueTokenManager::ReturnToken(const std::string& token) {
    // Tested before either container changes, so a refused token leaves both as they were.
    if (!IsNextTokenToReturn(token))
        throw std::logic_error("This token is not ready to dequeue");
    _borrowedTokenQueue.pop_front();
    _internalTokenManager.ReturnToken(token);
}

bool QueueTokenManager::IsNextTokenToReturn(const std::string& token) const {
    return !_borrowedTokenQueue.empty() && _borrowedTokenQueue.front() == token;
}
