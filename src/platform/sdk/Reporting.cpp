/*
 * Supplies the default analytics and attribution, both of which send nothing.
 */
#include "platform/sdk/Reporting.h"

std::unique_ptr<Analytics> Analytics::MakeDefault() {
    return std::make_unique<SilentAnalytics>();
}

std::unique_ptr<Attribution> Attribution::MakeDefault() {
    return std::make_unique<SilentAttribution>();
}
