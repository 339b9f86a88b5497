#pragma once

#include "app/preloader/PreloaderUtils.h"
#include "core/configuration/ConfigurationSettings.h"
#include "platform/base/Ref.h"
#include "platform/inject/Binder.h"
#include "server/IGameServerMediatorService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace proto {
struct LoginRes;
}

// Who this installation is toward the game server.
struct PlayerIdentifierData {
    std::string UniqueDeviceId;
    std::string ThirdPartyId;
    std::string FacebookId;
};

// The identity of the player and what the last login returned.
class ISessionModel {
public:
    virtual ~ISessionModel() = default;

    virtual PlayerIdentifierData& PlayerIdentifier() = 0;
    virtual std::string UserId() const = 0;
    virtual std::string PublicUserId() const = 0;
    virtual int TravelNumber() const = 0;
    virtual void TravelNumber(int value) = 0;
    virtual std::string SessionCode() const = 0;
    // Counts one more session on its first read in a process.
    virtual int ClientSessionNumber() = 0;
    virtual bool IsInitialized() const = 0;
    virtual const Ref<proto::LoginRes>& LastLoginResponse() const = 0;
    // Takes a successful login's answer (the name is spelled as the scripts know it).
    virtual void Initalize(Ref<proto::LoginRes> loginResponse) = 0;
    // The last login's server time as it was stored when the session began.
    virtual std::optional<int64_t> FetchLastLoginTime() const = 0;
};

class SessionModel : public ISessionModel {
public:
    static constexpr const char* LOGGER_PREFIX = "SessionModel";
    static constexpr const char* CLIENT_SESSION_NUMBER_KEY = "ClientSessionNumber";
    static constexpr const char* LAST_LOGIN_TIME_KEY = "LastLoginTime";

    void Inject(Injector& inject);
    // Runs Initialize once the deployment's configuration is injected.
    void OnInjected();
    // Takes the device's identity and the stored time of the last login.
    void Initialize();

    PlayerIdentifierData& PlayerIdentifier() override;
    std::string UserId() const override;
    std::string PublicUserId() const override;
    int TravelNumber() const override;
    void TravelNumber(int value) override;
    std::string SessionCode() const override;
    int ClientSessionNumber() override;
    bool IsInitialized() const override;
    const Ref<proto::LoginRes>& LastLoginResponse() const override;
    void Initalize(Ref<proto::LoginRes> loginResponse) override;
    std::optional<int64_t> FetchLastLoginTime() const override;

    // The preset device id of the deployment, else this device's own.
    std::string GetUniqueDeviceId() const;

    Ref<IConfigurationManager> ConfigurationManager;

private:
    void SaveLastLoginTime();
    static std::optional<int64_t> GetLastLoginTime();

    PlayerIdentifierData playerIdentifier;
    Ref<proto::LoginRes> lastLoginResponse;
    int travelNumber = 0;
    int _clientSessionNumber = 0;
    std::optional<int64_t> _lastLoginTimeInTicks;
};

// Remembers when the social network's access token runs out, a day early.
class LongLiveTokenUtility {
public:
    static constexpr const char* FACEBOOK_TOKEN_EXPIRATION_KEY = "facebook_token_expiration";
    static constexpr int TOKEN_EXPIRATION_TRESHOLD_DAYS = 1;

    void OnInjected();
    void WillExpiresIn(int inMinutes);
    static void Clear();

    bool IsExpired = true;
};
