#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"
#include "platform/sdk/SignIn.h"

#include <cstdint>
#include <optional>
#include <string>

// A copy of the social network's last token, kept in the settings store so that a later start signs in without a
// dialog and can fall back to it when the live sign-in fails. The store's file is readable by its owner only, and
// neither the token nor its user id is ever written to the log.
struct FacebookUserAccessData {
    bool IsEmpty() const;
    // Not empty, and expiring after now.
    bool IsValid() const;

    std::string FacebookId;
    std::string AccessToken;
    // The stored form of Expires: 100-ns ticks since 0001-01-01 with the UTC kind in the top bits; 0 without expiry.
    int64_t _expires = 0;
    // Unix seconds, UTC.
    std::optional<int64_t> Expires;
};

void to_json(Json& json, const FacebookUserAccessData& data);
void from_json(const Json& json, FacebookUserAccessData& data);

// The stored token and the questions asked of it. A service.
class AccessTokenManager : public Object {
public:
    static constexpr int ExpiresLoginHours = 1;
    static constexpr int ExpiredDeltaSeconds = 300;
    static constexpr int DataAccessExpiresHours = 1440;
    static constexpr const char* KeyFacebookAccessTokenDataClient = "CachedAccessToken";
    // Taken off the network's expiry: a 60-day token is trusted here for 55 minutes after it was issued.
    static constexpr int64_t ExpiredPeriod =
        int64_t(DataAccessExpiresHours - ExpiresLoginHours) * 3600 + ExpiredDeltaSeconds;

    // Reads the stored token once.
    void Initialize();
    // Answers a usable token, or an empty text when a live login is needed.
    void RequestAccessToken(Callback<void(std::string)> onResult);
    // Stores the network's token when it differs from the one kept; an unchanged one keeps its expiry.
    void UpdateAccessData(const SignInResult* accessToken);
    void UpdateAccessData();
    void ClearRequestAccessToken();
    void ClearAccessData();
    void CheckAssertions(const SignInResult* accessToken);

    std::string CurrentAccessToken() const;
    bool HasValidAccessData() const;
    const std::optional<FacebookUserAccessData>& AccessData() const;

    // Ticks of the stored form, both ways; nothing for ticks that are no date.
    static int64_t ToTicks(int64_t unixSeconds);
    static std::optional<int64_t> FromTicks(int64_t ticks);

    bool _isAlwaysRefreshAccessData = false;

private:
    void OnRefreshAccessToken(SignInResult result);
    void Answer(const std::string& token);

    std::optional<FacebookUserAccessData> accessData;
    Callback<void(std::string)> _callbackWithAccessToken;
};
