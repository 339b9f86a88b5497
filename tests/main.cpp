#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/sdk/NativeHelper.h"
#include "support/Frames.h"
#include "support/ScriptedSdk.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

// Gives every test a new world, a virtual clock, a fixed seed, a desktop opener that starts no program and a desktop
// without a locale, whatever the machine that runs the tests is set to.
class FreshServices : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        ProvideService<Clock>(std::make_unique<VirtualClock>(testStartTime));
        Random::Seed(1);
        ScriptedDesktopOpener::Install();
        ProvideService<NativeHelper>(std::make_unique<DesktopHelper>([](const std::string&) { return std::string(); }));
    }

    void OnTestEnd(const testing::TestInfo&) override { ResetServices(); }
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // A test that reaches the default data folder writes here, not into the home folder.
    const TempFolder dataHome;
    ::setenv("XDG_DATA_HOME", dataHome.Path().c_str(), 1);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
    return RUN_ALL_TESTS();
}
