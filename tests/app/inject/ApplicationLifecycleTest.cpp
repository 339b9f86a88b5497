/*
 * Drives the application's focus and pause switches and checks that the view first calls its own
 * listeners and then reports the change to analytics. The listeners and the recording Analytics
 * service append to one shared list, so the order of its entries is the order of the calls.
 */
#include "app/inject/ApplicationLifecycle.h"

#include "platform/base/Application.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/Reporting.h"

#include <gmock/gmock.h>

namespace {

std::vector<std::string> seen;

struct Recorded : Analytics {
    bool IsSending() const override { return true; }
    void LogEvent(const std::string& name, const Json&) override { seen.push_back(name); }
    void SetUserProperties(const Json&, int64_t) override {}
    void SetUserId(const std::string&) override {}
};

// Each change of focus or pause goes to the view's listeners first and is then reported under its own name.
TEST(ApplicationLifecycleView, HandsOnEachFocusAndPauseChangeAndThenReportsIt) {
    seen.clear();
    // Put in place before the first change, so that each report ends up in the list.
    ProvideService<Analytics>(std::make_unique<Recorded>());
    const Handle<ApplicationLifecycleView> view =
        SceneObject::Create("lifecycle")->AddComponent<ApplicationLifecycleView>();
    view->ApplicationFocus.AddListener({Unowned, [](bool focus) { seen.push_back(focus ? "focus" : "blur"); }});
    view->ApplicationPause.AddListener({Unowned, [](bool paused) { seen.push_back(paused ? "pause" : "resume"); }});
    Application& application = Service<Application>();
    application.SetFocused(false);
    application.SetFocused(true);
    application.SetPaused(true);
    application.SetPaused(false);
    // Each change leaves two entries: SetFocused(false) gives "blur" from the listener, then
    // "app_focus_false" from the report.
    EXPECT_THAT(seen, testing::ElementsAre("blur", "app_focus_false", "focus", "app_focus_true", "pause",
                                           "app_pause_true", "resume", "app_pause_false"));
}

} // namespace
