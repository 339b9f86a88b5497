#include "analytics/ZPlatformUtils.h"

#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

constexpr std::string_view uuidKey = "device.uuid";

// "de_DE.UTF-8" gives "DE"; a locale without a region gives nothing.
std::string RegionOfLocale(std::string_view locale) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos)
        return {};
    std::string region;
    for (const char c : locale.substr(underscore + 1)) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return region;
}

} // namespace

std::unique_ptr<DeviceIdentity> DeviceIdentity::MakeDefault() {
    auto identity = std::make_unique<DeviceIdentity>();
    const char* locale = std::getenv("LANG");
    identity->countryCode = RegionOfLocale(locale ? locale : "");
    Settings& settings = Service<Settings>();
    identity->uuid = settings.GetString(uuidKey);
    if (identity->uuid.empty()) {
        identity->uuid = fmt::format("{:016x}{:016x}", Random::Bits(), Random::Bits());
        settings.SetString(uuidKey, identity->uuid);
    }
    return identity;
}

std::string ZPlatformUtils::GetCountryCode() {
    return Service<DeviceIdentity>().countryCode;
}

std::string ZPlatformUtils::GetUUID() {
    return Service<DeviceIdentity>().uuid;
}

std::string ZPlatformUtils::GenUUID(int len) {
    std::string id;
    for (int i = 0; i < len; ++i)
        id += static_cast<char>(Random::Range('a', 'z' + 1));
    return id;
}
