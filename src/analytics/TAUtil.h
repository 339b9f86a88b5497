#pragma once

#include "core/logs/LogEntry.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The game's door to the analytics service: tracked events with the caller's place, the properties attached to every
// event, the player's properties and the signed-in account. Analytics never fails towards a caller.
class TAUtil {
public:
    static constexpr std::string_view appIdSetting = "analytics.app.id";

    // What is attached to every event: fixed facts of the run, refreshed with the player's state at each call.
    class DynamicSuperProperties {
    public:
        DynamicSuperProperties();
        const Json& GetDynamicSuperProperties();

    private:
        Json _dict;
    };

    // The analytics service's app id, a setting; start-up makes it the service's default app, which every call
    // with an empty app id goes to.
    static std::string appId();
    // Installs the dynamic properties.
    static void Init();
    // Sends a copy of the properties (a new object when null) with the caller's member, file and line, which
    // replace keys of those names.
    static void Track(std::string_view eventName, const Json& properties, std::string_view appId = "",
                      CallSite where = {});
    static void LightTrack(std::string_view eventName, const Json& properties, std::string_view appId = "");
    // `slot` is the name of the advert slot; empty when it has none.
    static void TrackAdsBtn(const std::string& slot, CallSite where = {});
    static void TrackAdsBtnClick(const std::string& slot, CallSite where = {});
    static void TrackAdsReward(const std::string& slot, const Json& awards, CallSite where = {});
    // Sets the player's properties (name to value, each keeping its type) in one call, as of the game clock's time.
    static void UserSet(const Json& properties, std::string_view appId = "");
    static void UserSet_Login(CallSite where = {});
    static void Login(const std::string& account, std::string_view appId = "");
    // Forgets the signed-in account: later events go out without it.
    static void Logout();

private:
    static Json AdsProperties(const std::string& slot);
};

// Hands log records to the analytics service as "log_" events named after their level.
class TALogTarget : public ILogTarget {
public:
    TALogTarget(LogLevel level, int32_t maxLength);

    void Log(IFormatter& formatter) override;
    LogLevel MinLogLevel() const override;
    std::shared_ptr<ILogTarget> Clone(LogLevel minLogLevel) override;

    std::string UserId;

private:
    LogLevel _minLogLevel;
    int32_t _maxLength;
};
