/*
 * Checks the dialog stack: pushing, popping and clearing dialogs, the events sent on the way, and
 * the loading screen that covers and uncovers over time. The fixture registers small templates for
 * the dialogs and writes the dialog events down as short strings in trace, so tests can compare
 * their order as well as their number. The last test works without the fixture and checks which
 * transition effect the loading screen gets.
 */
#include "ui/dialogs/ZFUIManager.h"
#include "core/ZEventManager.h"
#include "core/performance/BuildSettings.h"
#include "events/Framework.h"
#include "platform/content/Settings.h"
#include "platform/scene/Templates.h"
#include "platform/sdk/NativeHelper.h"
#include "schema/tables/Client.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class ToolkitStack : public testing::Test {
protected:
    ToolkitStack() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        // Templates are registered under the FUIDialogs/ path, while the tests push dialogs by the
        // bare name, which the events repeat.
        for (const char* name : {"Main_Dialog", "Game_Dialog", "Main_Story_Type_10"})
            Service<TemplateLibrary>().Add(std::string("FUIDialogs/") + name,
                                           {{"name", name}, {"components", {{"ZViewDialog", Json::object()}}}});
        Service<TemplateLibrary>().Add(
            "FUIDialogs/Loading_Dialog",
            {{"name", "Loading_Dialog"}, {"components", {{"ZViewDialogLoading", Json::object()}}}});
        manager = SceneObject::Create("FUIManager")->AddComponent<ZFUIManager>();
        events->Listen<ZUIEvents::DialogPush>(
            {Unowned, [this](ZUIEvents::DialogPush* e) { Note("push", e->dialogName); }});
        events->Listen<ZUIEvents::DialogPushFinish>(
            {Unowned, [this](ZUIEvents::DialogPushFinish* e) { Note("pushed", e->dialogName); }});
        events->Listen<ZUIEvents::DialogPop>(
            {Unowned, [this](ZUIEvents::DialogPop* e) { Note("pop", e->dialogName); }});
        events->Listen<ZUIEvents::DialogPopFinish>(
            {Unowned, [this](ZUIEvents::DialogPopFinish* e) { Note("popped", e->dialogName); }});
        events->Listen<DebugEvents::DebugUIInfo>(
            {Unowned, [this](DebugEvents::DebugUIInfo* e) { Note("debug", e->name); }});
    }

    void Note(const std::string& what, const std::string& name) { trace.push_back(what + " " + name); }

    Handle<ZEventManager> events;
    Handle<ZFUIManager> manager;
    std::vector<std::string> trace;
};

TEST_F(ToolkitStack, DialogWithoutTransitionsAnnouncesItsPushAndPopBeforeTheCallsReturn) {
    manager->PushDialog("Main_Dialog", {Unowned, [this] { Note("callback", "Main_Dialog"); }});
    // The caller's callback comes after the finish event on a push, but before it on a pop; the
    // debug event ends a push and comes second in a pop.
    EXPECT_THAT(trace,
                ElementsAre("push Main_Dialog", "pushed Main_Dialog", "callback Main_Dialog", "debug Main_Dialog"));
    trace.clear();

    EXPECT_TRUE(manager->PopDialog("Main_Dialog", {Unowned, [this] { Note("callback", "Main_Dialog"); }}));
    EXPECT_THAT(trace,
                ElementsAre("pop Main_Dialog", "debug Main_Dialog", "callback Main_Dialog", "popped Main_Dialog"));
    EXPECT_FALSE(manager->GetTop());
    EXPECT_FALSE(manager->PopDialog("Main_Dialog"));
}

TEST_F(ToolkitStack, RefusesDuplicatesAndMissingTemplatesWithAWarning) {
    LogCapture log;
    EXPECT_TRUE(manager->PushDialogIfNotExist("Main_Story_Type_10"));
    EXPECT_FALSE(manager->PushDialogIfNotExist("Main_Story_Type_10"));
    EXPECT_FALSE(manager->PushDialog("Nowhere_Dialog"));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("The dialog: Main_Story_Type_10 has existed!")));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("Dialog load Nowhere_Dialog failed")));
    EXPECT_EQ(manager->Dialogs().size(), 1u);
}

TEST_F(ToolkitStack, ClearingPopsWithoutEventsAndTellsTheNewTop) {
    manager->PushDialog("Main_Dialog");
    manager->PushDialog("Game_Dialog");
    manager->PushDialog("Main_Story_Type_10");
    trace.clear();
    // The level is the number of dialogs that stay: three are cut down to the lowest one,
    // Main_Dialog.
    manager->ClearDialogsTillLevel(1);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(manager->GetTop()->dialogName(), "Main_Dialog");
    manager->ClearDialogs();
    EXPECT_FALSE(manager->GetTop());
}

// How often the screen is hidden before it is shown again: the way home from a level hides it twice.
class LoadingScreenShownAgain : public ToolkitStack, public testing::WithParamInterface<int> {};

TEST_P(LoadingScreenShownAgain, ShowingTheLoadingScreenSoonAfterHidingItStillCoversAndCallsBack) {
    int covered = 0;
    manager->PushDialog("Main_Dialog");
    manager->ShowLoadingDialog({Unowned, [&] { ++covered; }});
    // Covering is complete within 2.1 s, and the callback has run by then.
    RunSeconds(2.1);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(manager->GetTop(), manager->LoadingDialog());

    for (int hide = 0; hide < GetParam(); ++hide)
        manager->HideLoadingDialog();
    // Half a second falls within the hiding, so the screen is still on top. Showing it now must
    // win over the hide under way; otherwise the screen would vanish later or the second callback
    // would never come.
    RunSeconds(0.5);
    EXPECT_EQ(manager->GetTop(), manager->LoadingDialog());
    manager->ShowLoadingDialog({Unowned, [&] { ++covered; }});
    RunSeconds(2.1);
    EXPECT_EQ(covered, 2);
    EXPECT_TRUE(manager->LoadingDialog()->GetObject()->IsActiveSelf());

    // Hiding still has to work after the interrupted attempt: within 1.1 s the screen leaves the
    // stack and Main_Dialog is on top again.
    manager->HideLoadingDialog();
    RunSeconds(1.1);
    EXPECT_EQ(manager->GetTop()->dialogName(), "Main_Dialog");
}

// Two hides in a row must act like one, with no leftover hide to end the new showing.
INSTANTIATE_TEST_SUITE_P(ToolkitStack, LoadingScreenShownAgain, testing::Values(1, 2));

TEST_F(ToolkitStack, HidingTheLoadingScreenBeforeItCoversDropsTheCallback) {
    int covered = 0;
    manager->ShowLoadingDialog({Unowned, [&] { ++covered; }});
    // Half a second is too short for the screen to cover, so its callback is still pending when
    // the hide comes; the long wait afterwards shows that it is dropped and not merely late.
    RunSeconds(0.5);
    manager->HideLoadingDialog();
    RunSeconds(2);
    EXPECT_EQ(covered, 0);
    EXPECT_FALSE(manager->GetTop());
}

// A device that speaks one language.
struct DeviceOfLanguage : NativeHelper {
    DeviceFacts Device() const override { return {"Phone", "14", language}; }
    void Share(std::string, std::string, Callback<void(bool)>) override {}
    void SendEmail(std::string, std::string, std::string, Callback<void(bool)>) override {}
    std::string language;
};

// The loading screen plays the transition effect that the start-up table names, or the Chinese one for a player
// who chose Chinese or, having chosen nothing, plays on a Chinese device.
TEST(LoadingScreenEffect, FollowsTheStartupTableOrTheChineseLanguageChosenOrOfTheDevice) {
    auto startup = MakeRef<Config::StartupConfig>();
    auto row = MakeRef<Config::StartupConfig::Row>();
    row->Id = 1;
    // PanelDecorate acts as an index from 0 into the skins listed below: 1 means leaves.
    row->PanelDecorate = 1;
    startup->rows = {row};
    Config::Table<Config::StartupConfig>(startup).Init(false);
    for (const char* skin : {"curtain", "leaves", "lanterns"})
        Service<TemplateLibrary>().Add(std::string("Assets/Arts/prefabs/effects/fx/") + skin, {{"name", skin}});
    Service<TemplateLibrary>().Add(
        "FUIDialogs/Loading_Dialog",
        {{"name", "Loading_Dialog"},
         {"components", {{"ZViewDialogLoading", {{"skins", Json::array({"curtain", "leaves", "lanterns"})}}}}}});
    BuildSettings::Current()->IsChinese = true;
    // The service registry owns the device; the reference lets each case change its language.
    auto& device = ProvideService<NativeHelper>(std::make_unique<DeviceOfLanguage>());

    const struct {
        const char* chosen;
        const char* device;
        const char* effect;
    } cases[] = {{"", "en", "leaves"}, {"CHS", "en", "lanterns"}, {"", "zh", "lanterns"}, {"EN", "zh", "leaves"}};
    for (const auto& c : cases) {
        // Having chosen nothing means that the key is absent. Deleting it also removes the CHS
        // that the second case leaves behind, which would otherwise decide the third.
        if (*c.chosen)
            Service<Settings>().SetString("UserSetLanguage", c.chosen);
        else
            Service<Settings>().DeleteKey("UserSetLanguage");
        device.language = c.device;
        // The effect is already there once the screen is instantiated, so each case makes a new
        // screen after setting its languages.
        const Handle<SceneObject> screen = Service<TemplateLibrary>().Instantiate("FUIDialogs/Loading_Dialog");
        EXPECT_TRUE(screen->Find(c.effect)) << c.chosen << "/" << c.device;
        screen->DestroyImmediately();
    }
    // The build settings outlive this test, so the flag is put back for later ones.
    BuildSettings::Current()->IsChinese = false;
}

} // namespace
