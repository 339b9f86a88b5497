#include "match3/rules/timeline/ZSegmentConfig.h"

#include "platform/base/Service.h"
#include "platform/base/Time.h"

namespace {

struct SegmentConfigInUse {
    Ref<ZSegmentConfig> config = MakeRef<ZSegmentConfig>();
};

} // namespace

float ZSegmentConfig::SecPerSeg() {
    return Time::fixedStep;
}

ZSegmentConfig& ZEraseConfig::segConfig() {
    return *Service<SegmentConfigInUse>().config;
}

void ZEraseConfig::SetSegConfig(Ref<ZSegmentConfig> config) {
    Service<SegmentConfigInUse>().config = config ? std::move(config) : MakeRef<ZSegmentConfig>();
}
