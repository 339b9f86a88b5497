/*
 * Walks the runtime through the privacy prompt and checks both the consent flag in the settings
 * and the analytics events sent on the way. A listening provider turns each event into one line of
 * text, so the order of the steps can be compared as a whole. The same runtime then prints to the
 * console, which reaches listeners as an event.
 */
#include "analytics/ZTrackingManager.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Settings.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>

namespace {

// Keeps the event name and its "name" entry and drops the number. Find's result is dereferenced
// unchecked, so an event without that entry must not reach this provider.
struct Listening : VudeROD::ZTrackingProvider {
    void Init() override {}
    void LogEvent(const std::string& name, float, TrackingMap dict) override {
        names.push_back(name + " " + TrackingText(*dict->Find("name")));
    }
    std::vector<std::string> names;
};

TEST(ZGameRuntime, KeepsThePrivacyConsentAndReportsEachStep) {
    PlayerDataWorld world;
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const auto provider = ZTrackingManager::RegisterProvider<Listening>();
    const Handle<ZGameRuntime> runtime = SceneObject::Create("runtime")->AddComponent<ZGameRuntime>();
    std::vector<std::string> lines;
    const auto listening = events->Listen<GameEvents::DebugSetValue>(
        {Unowned, [&](GameEvents::DebugSetValue* line) { lines.push_back(line->key + "=" + line->value); }});

    EXPECT_EQ(Service<Settings>().GetInt(ZGameRuntime::KEY_GDPR_AGREED), 0);
    runtime->ShowSystemGdpr();
    runtime->OnGdprOpenUlr();
    runtime->OnGdprCancel();
    EXPECT_EQ(Service<Settings>().GetInt(ZGameRuntime::KEY_GDPR_AGREED), 0);
    runtime->OnGdprAgreed();
    EXPECT_EQ(Service<Settings>().GetInt(ZGameRuntime::KEY_GDPR_AGREED), 1);
    // Four calls leave three reports: the cancel between open_url and confirm adds none, just as
    // it leaves the flag at 0.
    EXPECT_THAT(provider->names,
                testing::ElementsAre("gdpr_provision show", "gdpr_provision open_url", "gdpr_provision confirm"));

    runtime->ConsolePrint("fps", "60");
    EXPECT_THAT(lines, testing::ElementsAre("fps=60"));
}

} // namespace
