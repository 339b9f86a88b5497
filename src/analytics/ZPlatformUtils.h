#pragma once

#include <memory>
#include <string>

// What the device says about itself and its player. A service, so that tests and other devices can say otherwise;
// the desktop takes the country from the locale and keeps a generated id in the settings.
class DeviceIdentity {
public:
    static std::unique_ptr<DeviceIdentity> MakeDefault();

    // Upper-case region code such as "DE"; empty when the device does not know it.
    std::string countryCode;
    // This installation's unique id, used as the client's id.
    std::string uuid;
};

// The device bridge's answers as the game asks for them.
class ZPlatformUtils {
public:
    static std::string GetCountryCode();
    static std::string GetUUID();
    // len lower-case letters, each drawn uniformly.
    static std::string GenUUID(int len);
};
