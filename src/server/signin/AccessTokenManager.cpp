#include "server/signin/AccessTokenManager.h"

#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"
#include "playerdata/PrefsExt.h"

namespace {

constexpr int64_t ticksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t ticksMask = (int64_t(1) << 62) - 1;
constexpr int64_t utcKind = int64_t(1) << 62;
// The last tick of 9999-12-31.
constexpr int64_t maxTicks = 3'155'378'975'999'999'999;

} // namespace

bool FacebookUserAccessData::IsEmpty() const {
    return FacebookId.empty() || AccessToken.empty();
}

bool FacebookUserAccessData::IsValid() const {
    return !IsEmpty() && Expires && *Expires > Time::UtcSeconds();
}

void to_json(Json& json, const FacebookUserAccessData& data) {
    const int64_t expires = data.Expires ? AccessTokenManager::ToTicks(*data.Expires) : 0;
    json = Json{{"FacebookId", data.FacebookId}, {"AccessToken", data.AccessToken}, {"_expires", expires}};
}

void from_json(const Json& json, FacebookUserAccessData& data) {
    data.FacebookId = json.value("FacebookId", "");
    data.AccessToken = json.value("AccessToken", "");
    data._expires = json.value("_expires", int64_t(0));
    if (!data.IsEmpty() && data._expires != 0)
        data.Expires = AccessTokenManager::FromTicks(data._expires);
}

int64_t AccessTokenManager::ToTicks(int64_t unixSeconds) {
    return (unixSeconds * ticksPerSecond + unixEpochTicks) | utcKind;
}

std::optional<int64_t> AccessTokenManager::FromTicks(int64_t ticks) {
    const int64_t plain = ticks & ticksMask;
    if (plain > maxTicks)
        return std::nullopt;
    return (plain - unixEpochTicks) / ticksPerSecond;
}

void AccessTokenManager::Initialize() {
    if (!accessData)
        accessData = PrefsExt::GetObjectViaJsonUtility<FacebookUserAccessData>(KeyFacebookAccessTokenDataClient);
}

void AccessTokenManager::RequestAccessToken(Callback<void(std::string)> onResult) {
    _callbackWithAccessToken = std::move(onResult);
    SocialNetwork& network = Service<SocialNetwork>();
    const SignInResult current = network.CurrentAccess();
    if (network.IsAvailable() && network.IsLoggedIn() && current.succeeded && !current.accessToken.empty() &&
        accessData && accessData->FacebookId == current.userId) {
        if (accessData->IsValid() && !_isAlwaysRefreshAccessData)
            return Answer(accessData->AccessToken);
        return network.RefreshAccess({this, &AccessTokenManager::OnRefreshAccessToken});
    }
    Answer({});
}

void AccessTokenManager::OnRefreshAccessToken(SignInResult result) {
    if (!result.succeeded || result.accessToken.empty())
        return Answer({});
    UpdateAccessData(&result);
    Answer(CurrentAccessToken());
}

void AccessTokenManager::Answer(const std::string& token) {
    // The answer stays set: a later refresh answers the same caller.
    const Callback<void(std::string)> answer = _callbackWithAccessToken;
    answer(token);
}

void AccessTokenManager::UpdateAccessData(const SignInResult* accessToken) {
    if (!accessToken || !accessToken->succeeded)
        return;
    if (accessData && accessData->FacebookId == accessToken->userId &&
        accessData->AccessToken == accessToken->accessToken)
        return;
    FacebookUserAccessData fresh{.FacebookId = accessToken->userId, .AccessToken = accessToken->accessToken};
    if (accessToken->expiresAt != 0)
        fresh.Expires = accessToken->expiresAt - ExpiredPeriod;
    fresh._expires = fresh.Expires ? ToTicks(*fresh.Expires) : 0;
    accessData = fresh;
    PrefsExt::SetObjectViaJsonUtility(KeyFacebookAccessTokenDataClient, &*accessData, true);
}

void AccessTokenManager::UpdateAccessData() {
    const SignInResult current = Service<SocialNetwork>().CurrentAccess();
    if (current.succeeded)
        UpdateAccessData(&current);
}

void AccessTokenManager::ClearRequestAccessToken() {
    _callbackWithAccessToken = nullptr;
}

void AccessTokenManager::ClearAccessData() {
    accessData.reset();
    Service<Settings>().DeleteKey(KeyFacebookAccessTokenDataClient);
    Service<Settings>().Flush();
}

void AccessTokenManager::CheckAssertions(const SignInResult*) {}

std::string AccessTokenManager::CurrentAccessToken() const {
    return accessData ? accessData->AccessToken : std::string();
}

bool AccessTokenManager::HasValidAccessData() const {
    return accessData && accessData->IsValid();
}

const std::optional<FacebookUserAccessData>& AccessTokenManager::AccessData() const {
    return accessData;
}
