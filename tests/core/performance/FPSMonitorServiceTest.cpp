/*
 * Checks the frame rate monitor on two levels. The view alone is fed frames of a chosen length to
 * test its average and its alerts, and a wired context tests how the mediator starts it after a
 * delay. Frame length is set through the global time scale, so the tests that change it put it
 * back to 1 at their end. Otherwise later waits would run at the wrong speed.
 */
#include "core/performance/FPSMonitorService.h"
#include "core/DelayedDispatcher.h"
#include "core/configuration/ConfigurationSettings.h"
#include "platform/base/Time.h"
#include "platform/inject/Context.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

// Frames of the test clock last a sixtieth of a second; the time scale stretches them.
void RunFramesLasting(float seconds, int count) {
    // For a frame of 1/16 s the scale is 3.75, and 3.75 / 60 gives 0.0625 s again.
    Time::SetScale(seconds * 60);
    RunFrames(count);
}

// Builds a context in which the mediator finds its configuration, dispatcher and start-up signal,
// then adds a view for it. The argument is the number of frames in the averaging window.
struct Wiring {
    explicit Wiring(int window) {
        auto settings = std::make_shared<ConfigurationSettingsObject>();
        auto monitor = std::make_shared<FPSMonitorConfigurationObject>();
        *monitor->data = FPSMonitorConfiguration{};
        monitor->data->Enabled = true;
        monitor->data->FPSAverageFrameCount = window;
        monitor->data->FPSAlertThreshold = 30;
        settings->fpsMonitorConfigurationObject = monitor;
        context.Injection().Bind<IConfigurationManager>().ToValue(
            Ref<IConfigurationManager>(std::make_shared<ConfigurationManager>(settings)));
        context.Injection().Bind<IDelayedDispatcher>().ToSingleton<DelayedDispatcher>();
        context.Injection()
            .Bind<Signal<>>(FPSMonitorServiceMediator::startupSignalName)
            .ToValue(Ref<Signal<>>(startup));
        context.BindMediator<FPSMonitorServiceView, FPSMonitorServiceMediator>();
        // The bindings are in place before the start and the view comes after it, so its mediator
        // can be created with what it needs. The single frame lets that happen before a test goes
        // on.
        context.Start();
        view = SceneObject::Create("monitor")->AddComponent<FPSMonitorServiceView>();
        RunFrames(1);
    }

    Context context;
    // Initialised before the constructor's body runs, although it is declared after the context.
    // Tests keep this share to dispatch the start-up themselves.
    std::shared_ptr<Signal<>> startup = std::make_shared<Signal<>>();
    Handle<FPSMonitorServiceView> view;
};

} // namespace

TEST(FPSMonitorServiceTest, AlertsOnceWhenTheWindowIsSlowAndOnceWhenItRecovers) {
    const Handle<FPSMonitorServiceView> view = SceneObject::Create("monitor")->AddComponent<FPSMonitorServiceView>();
    view->Initialize(10, 30);
    std::vector<int> started;
    int ended = 0;
    view->FPSAlertStarted.AddListener({Unowned, [&](int fps) { started.push_back(fps); }});
    view->FPSAlertEnded.AddListener({Unowned, [&] { ++ended; }});

    // Nine frames do not fill the window of ten, so there is no alert even at 16 frames per
    // second. The tenth raises it, and the four after that do not repeat it.
    RunFramesLasting(1 / 16.0f, 9);
    EXPECT_TRUE(started.empty());
    RunFramesLasting(1 / 16.0f, 5);
    EXPECT_THAT(started, testing::ElementsAre(16));
    // Ten frames at 32 per second replace the whole window, which lifts the average above the
    // threshold of 30.
    RunFramesLasting(1 / 32.0f, 10);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(started.size(), 1u);
    Time::SetScale(1);
}

TEST(FPSMonitorServiceTest, TheAverageIsTruncatedInSinglePrecision) {
    const Handle<SceneObject> object = SceneObject::Create("monitor");
    const Handle<FPSMonitorServiceView> view = object->AddComponent<FPSMonitorServiceView>();
    // A threshold of 0 keeps alerts out of this test, as the frame rate is positive.
    view->Initialize(10, 0);
    RunFramesLasting(0.05f, 10);
    // Frames of 0.05 s are nominally 20 per second, but the single-precision result falls just
    // short and is cut to 19. Rounding would give 20.
    EXPECT_EQ(view->GetAverageFPS(), 19);
    RunFramesLasting(1 / 30.5f, 10);
    EXPECT_EQ(view->GetAverageFPS(), 30);
    Time::SetScale(1);
}

TEST(FPSMonitorServiceTest, StartsFiveSecondsAfterStartUpAndNotAtAllOnceRemoved) {
    Wiring started(10);
    started.startup->Dispatch();
    // The two waits add up to 5.1 s, one ending just before the five seconds and the other just
    // after.
    RunSeconds(4.9);
    EXPECT_FALSE(started.view->IsInitialized());
    RunSeconds(0.2);
    EXPECT_TRUE(started.view->IsInitialized());

    Wiring removed(10);
    removed.startup->Dispatch();
    RunSeconds(1);
    const Handle<FPSMonitorServiceMediator> mediator = removed.view->GetMediator().As<FPSMonitorServiceMediator>();
    ASSERT_TRUE(mediator);
    const auto dispatcher = removed.context.Injection().GetHandle<IDelayedDispatcher>().As<DelayedDispatcher>();
    // The one pending call is the delayed start.
    EXPECT_EQ(dispatcher->PendingCount(), 1);
    mediator->DestroyComponent();
    // The frame lets the removal take effect, which takes the pending start with it. The wait that
    // follows runs past the time it was due, while the view itself still exists.
    RunFrames(1);
    EXPECT_EQ(dispatcher->PendingCount(), 0);
    RunSeconds(5);
    EXPECT_FALSE(removed.view->IsInitialized());
}

TEST(FPSMonitorServiceTest, ATooShortWindowIsRefused) {
    FPSMonitorConfiguration configuration;
    configuration.FPSAverageFrameCount = 9;
    EXPECT_FALSE(FPSMonitorServiceMediator::CheckConfigurationIsValid(configuration));
    configuration.FPSAverageFrameCount = 10;
    EXPECT_TRUE(FPSMonitorServiceMediator::CheckConfigurationIsValid(configuration));
}
