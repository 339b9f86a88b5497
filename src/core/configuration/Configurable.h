#pragma once

#include "platform/base/Json.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

// A configuration record.
class IConfigurable {
public:
    virtual ~IConfigurable() = default;
};

class IConfigurableApplier {
public:
    virtual ~IConfigurableApplier() = default;
    virtual void ApplyConfiguration(const std::shared_ptr<IConfigurable>& configurable) = 0;
};

// The game-server settings of a deployment. The preset logins are for developers' machines: a non-empty
// LoginFacebookId signs in with that id and LoginFacebookAccessToken, a non-empty LoginDeviceId replaces the device's
// identifier. Shipped deployments leave them empty; the access token is never shipped, and comes from the local
// setting named by accessTokenSetting.
class KTServerConfiguration : public IConfigurable {
public:
    static constexpr const char* accessTokenSetting = "KTServerConfiguration.LoginFacebookAccessToken";

    bool Mock = false;
    std::string LoginFacebookId;
    std::string LoginFacebookAccessToken;
    std::string LoginThirdPartyId;
    std::string LoginDeviceId;
};

// The frame-rate monitor's settings: valid with a window of at least ten frames.
class FPSMonitorConfiguration : public IConfigurable {
public:
    bool Enabled = false;
    int FPSAlertThreshold = 0;
    int FPSAverageFrameCount = 0;
};

// The social network's settings; only remote settings write them.
class KTFacebookConfiguration : public IConfigurable {
public:
    bool IsOpenGraphEnabled() const;
    void IsOpenGraphEnabled(bool value);
    const std::string& FacebookOpenGraphInviteId() const;
    void FacebookOpenGraphInviteId(std::string value);
    bool FacebookLocationPermission() const;
    void FacebookLocationPermission(bool value);

private:
    bool openGraphEnabled = false;
    std::string openGraphInviteId;
    bool locationPermission = false;
};

class BuildConfiguration : public IConfigurable {
public:
    std::string ProductName;
    std::string BundleId;
    std::string CompanyName;
    std::string BundleVersion;
    int AndroidVersionCode = 0;
    std::string AppleId;
};

void to_json(Json& json, const KTServerConfiguration& record);
void from_json(const Json& json, KTServerConfiguration& record);
void to_json(Json& json, const FPSMonitorConfiguration& record);
void from_json(const Json& json, FPSMonitorConfiguration& record);
void to_json(Json& json, const BuildConfiguration& record);
void from_json(const Json& json, BuildConfiguration& record);

// The record classes known by name, for the serialized deployment.
namespace ConfigurableTypes {

struct Entry {
    std::string name;
    const std::type_info* type;
    std::function<std::shared_ptr<IConfigurable>(const Json&)> read;
    std::function<Json(const IConfigurable&)> write;
};

const std::vector<Entry>& All();
const Entry* Find(const std::string& name);
const Entry* Find(const std::type_info& type);

} // namespace ConfigurableTypes

// Applies records of one class; others are refused with an error line.
template <class T>
class BaseConfigurableApplier : public IConfigurableApplier {
public:
    void ApplyConfiguration(const std::shared_ptr<IConfigurable>& configurable) override;
    virtual void ApplyConfiguration(T& configurable) = 0;
};
