#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_set>

// Random text tokens that name pending work.
namespace TokenUtils {

// The Base64 text of sixteen random bytes: 24 characters, ending with "==".
std::string GenerateRandomToken();

} // namespace TokenUtils

// Hands out tokens and takes them back.
class ITokenManager {
public:
    virtual ~ITokenManager() = default;
    virtual int BorrowedTokenCount() const = 0;
    virtual std::string GetToken() = 0;
    virtual void ReturnToken(const std::string& token) = 0;
};

class TokenManager : public ITokenManager {
public:
    int BorrowedTokenCount() const override;
    std::string GetToken() override;
    // A token that was not handed out is ignored.
    void ReturnToken(const std::string& token) override;

private:
    std::unordered_set<std::string> _tokens;
};

// Takes tokens back only in the order it handed them out.
class QueueTokenManager : public ITokenManager {
public:
    int BorrowedTokenCount() const override;
    std::string GetToken() override;
    // Throws std::logic_error "This token is not ready to dequeue" for any token but the oldest.
    void ReturnToken(const std::string& token) override;
    bool IsNextTokenToReturn(const std::string& token) const;

private:
    TokenManager _internalTokenManager;
    std::deque<std::string> _borrowedTokenQueue;
};
