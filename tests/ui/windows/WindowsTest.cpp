/*
 * Drives the waiting spinner, the common popup and the loading dialog against installed content
 * and the real "Common" package. The fixture prepares the shared services first, and each test
 * then builds its own scene objects and checks the state of the widgets. Results that depend on
 * the frame loop are read only after RunFrames, while popup layout and request counts are checked
 * straight after the call.
 */
#include "core/ZEventManager.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "support/Frames.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/windows/CommonView.h"
#include "ui/windows/ZMainLoadingDialog.h"
#include "ui/windows/ZMainWaitingDialog.h"
#include "uibindings/Common.h"

#include <gmock/gmock.h>

namespace {

class Windows : public testing::Test {
protected:
    // ASSERT macros cannot be used in a constructor, so a failed Open is recorded but the test
    // body still runs.
    Windows() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Common::CommonBinder::BindAll();
        Service<Packages>().AddPackage("Common");
    }

    // Package and component names are set after AddComponent, so the panel cannot know them while
    // it is being attached.
    static Handle<SceneObject> Panel(const std::string& component) {
        const Handle<SceneObject> object = SceneObject::Create(component);
        const Handle<WidgetPanel> panel = object->AddComponent<WidgetPanel>();
        panel->packageName = "Common";
        panel->componentName = component;
        return object;
    }
};

TEST_F(Windows, WaitingSpinnerStaysWhileAnyShowRequestIsOpen) {
    // The text checks below need a real translation for the key, so tables and localization are
    // loaded before the dialog exists.
    ZTableManager::Instance().ReloadTables("tables", 0);
    ZLocalizationManager::Instance()->Init();
    const Handle<SceneObject> root = SceneObject::Create("Waiting");
    const Handle<SceneObject> spinner = Panel("WaitingDialog");
    spinner->SetParent(root.Get());
    const Handle<ZMainWaitingDialog> waiting = root->AddComponent<ZMainWaitingDialog>();
    RunFrames(1);
    EXPECT_FALSE(waiting->IsShown());
    waiting->ShowWaiting("TID_CODE_OFF_LINE");
    const auto* node = spinner->GetComponent<WidgetPanel>()->ui()->As<Common::UI_WaitingDialog>().Get();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->m_message->Text(), LocalizationUtil::Translate("TID_CODE_OFF_LINE"));
    // Guards the previous check, which would also pass if Translate merely handed back an unknown
    // key.
    EXPECT_NE(node->m_message->Text(), "TID_CODE_OFF_LINE");
    waiting->ShowWaiting();
    waiting->HideWaiting();
    EXPECT_TRUE(waiting->IsShown());
    waiting->HideWaiting();
    // One hide too many: the depth runs 1, 2, 1, 0 and must stay 0, since at -1 the next show
    // would only bring it back to 0.
    waiting->HideWaiting();
    EXPECT_FALSE(waiting->IsShown());
    EXPECT_EQ(waiting->WaitingDepth(), 0);

    // The panel shows its component again when its object comes back; with no request open, the spinner stays away.
    spinner->SetActive(false);
    spinner->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(waiting->IsShown());
    // The node pointer dates from before the toggle, so this relies on the panel keeping the same
    // widget.
    EXPECT_FALSE(node->IsVisible());
}

TEST_F(Windows, CommonPopupChoosesItsLayoutByTheSecondButton) {
    const Handle<SceneObject> object = Panel("CommonWindow");
    const Handle<CommonView> view = object->AddComponent<CommonView>();
    ASSERT_TRUE(view->node);
    int pressed = 0;
    // The listener captures a local by reference, so clicks must happen while this test body is
    // running.
    view->btntwo2Clicked.AddListener({Unowned, [&] { ++pressed; }});

    // A non-null second button selects page 1, the pair; the 1 given with "Stay" becomes the
    // colour page of m_buttonTwo1.
    view->InitView(CommonData("Notice", "Are you sure?", BtnData("Stay", 1, {}),
                              std::make_shared<BtnData>(BtnData("Leave", 0, {})), false));
    EXPECT_EQ(view->node->m_onebutton->SelectedIndex(), 1);
    EXPECT_EQ(view->node->m_buttonTwo2->Title(), "Leave");
    EXPECT_EQ(view->node->m_buttonTwo1->m_ctrl_btn_color->SelectedIndex(), 1);
    view->node->m_buttonTwo2->Click({});
    EXPECT_EQ(pressed, 1);

    // Reusing the view shows that InitView switches the layout back to page 0 when the second
    // button is null.
    view->InitView(CommonData("Notice", "Saved.", BtnData("OK", 0, {}), nullptr, false));
    EXPECT_EQ(view->node->m_onebutton->SelectedIndex(), 0);
    EXPECT_EQ(view->node->m_buttonOne->Title(), "OK");
    EXPECT_EQ(view->node->m_message->Text(), "Saved.");
}

TEST_F(Windows, LoadingWindowClosesTheFrameAfterItPassesFull) {
    const Json slider = {{"name", "slider"}, {"components", {{"UiSlider", Json::object()}}}};
    // Must be registered before PushDialog, which is given the name without the "Dialogs/" prefix.
    Service<TemplateLibrary>().Add(
        "Dialogs/Main_Loading_Dialog",
        {{"name", "Main_Loading_Dialog"},
         {"components", {{"ZMainLoadingDialog", {{"openSound", -1}, {"closeSound", -1}, {"slider", "slider"}}}}},
         {"children", Json::array({slider})}});
    const Handle<ZUIManager> manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    const Handle<ZMainLoadingDialog> dialog = manager->PushDialog("Main_Loading_Dialog").As<ZMainLoadingDialog>();
    ASSERT_TRUE(dialog);
    dialog->OnProgress(0.99f);
    RunFrames(3);
    EXPECT_EQ(manager->GetTop(), dialog);
    // 0.99 survived three frames, yet 0.995 already counts as full; the dialog is still on top
    // after one frame and gone after the second.
    dialog->OnProgress(0.995f);
    RunFrames(1);
    EXPECT_EQ(manager->GetTop(), dialog);
    RunFrames(1);
    EXPECT_FALSE(manager->GetTop());
}

} // namespace
