/*
 * Tests who gets a press of the back key: an entry registered by a live owner, an open dialog, or
 * the default entry, which asks whether to quit. The fixture records the popup types requested
 * through the signal, so a press that something else took leaves the list unchanged. The default
 * entry asks only once loading is complete, outside the tutorial, and with no dialog open, closing
 * or already served by the same press.
 */
#include "ui/framework/BackManager.h"
#include "app/loading/KTLoadingService.h"
#include "core/ZEventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/inject/Binder.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class BackKey : public testing::Test {
protected:
    BackKey() {
        // Both are bound as singletons, so the signal the test listens to is the same one through
        // which the manager makes its requests.
        binder.Bind<ShowPopupSignal>().ToSingleton();
        binder.Bind<BackManager>().ToSingleton();
        back = binder.Get<BackManager>();
        binder.Get<ShowPopupSignal>()->AddListener(
            {Unowned, [this](Ref<ShowPopupData> request) { requested.push_back(EnumName(request->popupType)); }});
    }

    Binder binder;
    Ref<BackManager> back;
    std::vector<std::string> requested;
};

TEST_F(BackKey, DefaultEntryAsksToQuitOnlyOnceLoadedAndOutsideTheTutorial) {
    // Of the four presses in this test, the first comes before loading is complete and the second
    // during the tutorial. Neither asks; the last two do, once each.
    back->HandleBackEvent();
    back->ReadyToPopExit();
    Service<TutorialGate>().isIntroRunning = [] { return true; };
    back->HandleBackEvent();
    Service<TutorialGate>().isIntroRunning = nullptr;
    back->HandleBackEvent();
    back->HandleBackEvent();
    EXPECT_THAT(requested, ElementsAre("Exit", "Exit"));
}

// The default entry waits for the loading service's completion.
TEST_F(BackKey, TheLoadingServicesCompletionLetsTheDefaultEntryAsk) {
    back->HandleBackEvent();
    // Stands in for the end of loading: the manager listens to this signal, so ReadyToPopExit need
    // not be called here.
    BackManager::LoadingService().ProgressComplete.Dispatch();
    back->HandleBackEvent();
    EXPECT_THAT(requested, ElementsAre("Exit"));
}

TEST_F(BackKey, ADialogOverTheHomeScreenTakesTheKeyWithoutAQuitQuestion) {
    // The home screen is not on the engine-UI stack: one dialog there stands over it.
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const Handle<ZUIManager> dialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    back->ReadyToPopExit();
    // This dialog comes from the installed content and takes time to close, which the second press
    // below depends on.
    const Handle<ZGameDialogBase> over = dialogs->PushDialog("Main_No_Coin_Dialog");
    ASSERT_TRUE(over);
    back->HandleBackEvent();
    EXPECT_TRUE(requested.empty()) << "a dialog is open over the home screen";
    dialogs->PopDialog(over);
    back->HandleBackEvent();
    EXPECT_TRUE(requested.empty()) << "and still closing";
    // Gives the closing time to finish; after that nothing stands over the home screen and the key
    // reaches the default entry.
    RunSeconds(1);
    back->HandleBackEvent();
    EXPECT_THAT(requested, ElementsAre("Exit"));
}

TEST_F(BackKey, ADialogThatClosesAtOnceOnTheKeyStillTakesIt) {
    // The dialog stack may hear the key first in a frame; a dialog without a closing clip is gone before this entry
    // hears the same press.
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const Handle<ZUIManager> dialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    back->ReadyToPopExit();
    ASSERT_TRUE(dialogs->PushDialog("Main_No_Coin_Dialog"));
    RunSeconds(1);
    dialogs->OnBackKey();
    // Empties the stack within the same frame and, with the layer below switched off too, leaves
    // no open or closing dialog to see. The press can then be held back only because the stack
    // remembers having taken it.
    while (dialogs->GetDialogDepth() > 0)
        dialogs->PopDialog(dialogs->GetTop());
    dialogs->transMaskLayer->SetActive(false);
    back->HandleBackEvent();
    EXPECT_TRUE(requested.empty()) << "a dialog took this press";
    // That memory lasts for the frame of the press, so a press in the next frame counts as a new
    // one and asks to quit.
    RunFrames(1);
    back->HandleBackEvent();
    EXPECT_THAT(requested, ElementsAre("Exit"));
}

TEST_F(BackKey, TopmostLiveEntryRunsOnceEntriesGoAndDestroyedOwnersAreDropped) {
    back->ReadyToPopExit();
    std::vector<std::string> ran;
    const Handle<SceneObject> lower = SceneObject::Create("lower");
    const Handle<SceneObject> upper = SceneObject::Create("upper");
    const Handle<Component> lowerKey = lower->AddComponent<Component>();
    const Handle<Component> upperKey = upper->AddComponent<Component>();
    // The last argument makes an entry run once and then go: lower is such an entry, upper stays.
    // The second entry for upperKey never runs, so an owner that already has an entry keeps its
    // first one.
    back->RegisterBack(lowerKey, {Unowned, [&] { ran.push_back("lower"); }}, true);
    back->RegisterBack(upperKey, {Unowned, [&] { ran.push_back("upper"); }}, false);
    back->RegisterBack(upperKey, {Unowned, [&] { ran.push_back("again"); }}, true);

    // An entry whose owner is inactive is passed over but kept: this press runs lower, and upper
    // answers the next one after it is active again.
    upper->SetActive(false);
    back->HandleBackEvent();
    upper->SetActive(true);
    back->HandleBackEvent();
    // With upper destroyed and lower used up, the third press falls through to the default entry,
    // the one entry left in the list.
    upper->DestroyImmediately();
    back->HandleBackEvent();
    EXPECT_THAT(ran, ElementsAre("lower", "upper"));
    EXPECT_THAT(requested, ElementsAre("Exit"));
    EXPECT_EQ(back->Entries().size(), 1u);
}

} // namespace
