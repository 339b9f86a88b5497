#pragma once

#include "core/configuration/Configurable.h"

#include <memory>
#include <string>

namespace PlimsaTools::FacebookAdvanced::Configuration {

// The toolkit's own record of the social network's app. Nothing makes one: the app id in use is the one in the
// network's own settings, so applying a configuration changes nothing.
class FacebookConfiguration : public IConfigurableApplier {
public:
    void ApplyConfiguration(const std::shared_ptr<IConfigurable>& configurable) override;

    std::string AppId;
};

} // namespace PlimsaTools::FacebookAdvanced::Configuration
