#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

// Gives every test a new world, a virtual clock and a fixed seed.
class FreshServices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        ProvideService<Clock>(std::make_unique<VirtualClock>(testStartTime));
        Random::Seed(1);
    }

    void OnTestEnd(const testing::TestInfo&) override { ResetServices(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
    return RUN_ALL_TESTS();
}
