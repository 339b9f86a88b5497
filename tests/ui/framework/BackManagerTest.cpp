#include "ui/framework/BackManager.h"
#include "platform/inject/Binder.h"
#include "platform/scene/SceneObject.h"
#include "ui/framework/TutorialGate.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class BackKey : public testing::Test {
protected:
    BackKey() {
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
    back->HandleBackEvent();
    back->ReadyToPopExit();
    Service<TutorialGate>().isIntroRunning = [] { return true; };
    back->HandleBackEvent();
    Service<TutorialGate>().isIntroRunning = nullptr;
    back->HandleBackEvent();
    back->HandleBackEvent();
    EXPECT_THAT(requested, ElementsAre("Exit", "Exit"));
}

TEST_F(BackKey, TopmostLiveEntryRunsOnceEntriesGoAndDestroyedOwnersAreDropped) {
    back->ReadyToPopExit();
    std::vector<std::string> ran;
    const Handle<SceneObject> lower = SceneObject::Create("lower");
    const Handle<SceneObject> upper = SceneObject::Create("upper");
    const Handle<Component> lowerKey = lower->AddComponent<Component>();
    const Handle<Component> upperKey = upper->AddComponent<Component>();
    back->RegisterBack(lowerKey, {Unowned, [&] { ran.push_back("lower"); }}, true);
    back->RegisterBack(upperKey, {Unowned, [&] { ran.push_back("upper"); }}, false);
    back->RegisterBack(upperKey, {Unowned, [&] { ran.push_back("again"); }}, true);

    upper->SetActive(false);
    back->HandleBackEvent();
    upper->SetActive(true);
    back->HandleBackEvent();
    upper->DestroyImmediately();
    back->HandleBackEvent();
    EXPECT_THAT(ran, ElementsAre("lower", "upper"));
    EXPECT_THAT(requested, ElementsAre("Exit"));
    EXPECT_EQ(back->Entries().size(), 1u);
}

} // namespace
