#include "server/signin/FacebookConfiguration.h"

namespace PlimsaTools::FacebookAdvanced::Configuration {

void FacebookConfiguration::ApplyConfiguration(const std::shared_ptr<IConfigurable>& /*configurable*/) {}

} // namespace PlimsaTools::FacebookAdvanced::Configuration
