/*
 * Keeps the player's identity and last login answer, and stores three small values between runs: a
 * session counter, the last login's server time and the access token's expiry. Injection runs
 * Initialize, which reads the device id and the previous login time; a later login arrives through
 * the differently spelled Initalize. The user and session code getters read from that login
 * answer, and until there is one they log an error and return an empty string.
 * LongLiveTokenUtility works apart from this, through the settings service.
 */
#include "server/SessionModel.h"

#include "core/configuration/Configurable.h"
#include "core/logs/ZLogger.h"
#include "core/time/DateTime.h"
#include "core/toolkit/PlimsaSaveManager.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "schema/protocol/Messages.h"

#include <charconv>

namespace {

std::optional<int64_t> ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Accepted only if the whole text is one number in range: "12x" stops before the end and gives
    // nothing, as does a value too large for 64 bits.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A date-time as one number: its kind in the top two bits, its ticks below.
constexpr int kindShift = 62;
constexpr int64_t ticksMask = (int64_t(1) << kindShift) - 1;

int64_t PackDateTime(const DateTime& time) {
    // A kind of 1 with 5 ticks gives 2^62 + 5. A kind of 2 reaches the sign bit, so the stored
    // number may be negative.
    return (static_cast<int64_t>(time.Kind()) << kindShift) | (time.Ticks() & ticksMask);
}

DateTime UnpackDateTime(int64_t packed) {
    // The right shift copies the sign bit, so the mask with 3 is needed: a kind of 2 comes out of
    // the shift as -2, and -2 & 3 is 2.
    return DateTime(packed & ticksMask, static_cast<DateTimeKind>((packed >> kindShift) & 3));
}

} // namespace

// The session

void SessionModel::Inject(Injector& inject) {
    inject(ConfigurationManager);
}

void SessionModel::OnInjected() {
    Initialize();
}

void SessionModel::Initialize() {
    // Starts from a blank record, so third-party and Facebook ids set earlier are lost.
    playerIdentifier = PlayerIdentifierData{};
    playerIdentifier.UniqueDeviceId = GetUniqueDeviceId();
    _lastLoginTimeInTicks = GetLastLoginTime();
}

std::string SessionModel::GetUniqueDeviceId() const {
    if (ConfigurationManager)
        if (const auto server = ConfigurationManager->GetConfiguration<KTServerConfiguration>();
            server && !server->LoginDeviceId.empty())
            return server->LoginDeviceId;
    return PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
}

PlayerIdentifierData& SessionModel::PlayerIdentifier() {
    return playerIdentifier;
}

std::string SessionModel::UserId() const {
    if (!IsInitialized()) {
        ZLogger::Error("Retrieving player key out of session");
        return {};
    }
    return lastLoginResponse->userId;
}

std::string SessionModel::PublicUserId() const {
    if (!IsInitialized()) {
        ZLogger::Error("Retrieving player key out of session");
        return {};
    }
    return lastLoginResponse->publicUserId;
}

int SessionModel::TravelNumber() const {
    return travelNumber;
}

void SessionModel::TravelNumber(int value) {
    travelNumber = value;
}

std::string SessionModel::SessionCode() const {
    if (!IsInitialized()) {
        ZLogger::Error("Retrieving session number out of session");
        return {};
    }
    return lastLoginResponse->sessionCode;
}

int SessionModel::ClientSessionNumber() {
    if (_clientSessionNumber <= 0) {
        // Saved at once, so the next run counts on: a stored 4 makes this session 5, and later
        // reads return 5 without loading.
        _clientSessionNumber = PlimsaSaveManager::Load(CLIENT_SESSION_NUMBER_KEY, 0) + 1;
        PlimsaSaveManager::SaveInt(CLIENT_SESSION_NUMBER_KEY, _clientSessionNumber);
    }
    return _clientSessionNumber;
}

bool SessionModel::IsInitialized() const {
    return lastLoginResponse != nullptr;
}

const Ref<proto::LoginRes>& SessionModel::LastLoginResponse() const {
    return lastLoginResponse;
}

void SessionModel::Initalize(Ref<proto::LoginRes> loginResponse) {
    lastLoginResponse = std::move(loginResponse);
    // Only the stored copy changes; until Initialize runs again, FetchLastLoginTime goes on
    // returning the time read before this login.
    SaveLastLoginTime();
}

std::optional<int64_t> SessionModel::FetchLastLoginTime() const {
    return _lastLoginTimeInTicks;
}

void SessionModel::SaveLastLoginTime() {
    if (lastLoginResponse)
        PlimsaSaveManager::SaveString(LAST_LOGIN_TIME_KEY, std::to_string(lastLoginResponse->_serverTimestamp));
}

std::optional<int64_t> SessionModel::GetLastLoginTime() {
    // A stored text that is not a number counts as no login time.
    return ParseInt64(PlimsaSaveManager::Load(LAST_LOGIN_TIME_KEY, ""));
}

// The access token's expiry

void LongLiveTokenUtility::OnInjected() {
    const std::optional<int64_t> stored = ParseInt64(Service<Settings>().GetString(FACEBOOK_TOKEN_EXPIRATION_KEY, ""));
    IsExpired = !stored || DateTime::Now() > UnpackDateTime(*stored);
}

void LongLiveTokenUtility::WillExpiresIn(int inMinutes) {
    // The one-day margin is 1440 minutes: a token with 5000 minutes left is stored as expiring in
    // 3560, and one with less than a day left as already past.
    const DateTime expiry = DateTime::Now().AddMinutes(inMinutes - TOKEN_EXPIRATION_TRESHOLD_DAYS * 24 * 60);
    Settings& settings = Service<Settings>();
    settings.SetString(FACEBOOK_TOKEN_EXPIRATION_KEY, std::to_string(PackDateTime(expiry)));
    settings.Flush();
}

void LongLiveTokenUtility::Clear() {
    Settings& settings = Service<Settings>();
    if (!settings.HasKey(FACEBOOK_TOKEN_EXPIRATION_KEY))
        return;
    settings.DeleteKey(FACEBOOK_TOKEN_EXPIRATION_KEY);
    settings.Flush();
}
