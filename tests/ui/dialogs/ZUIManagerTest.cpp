/*
 * Drives the engine UI's dialog stack through its public calls and reads the outcome from the
 * order of the content's children. The fixture registers small templates for four dialogs and the
 * intro layer before it creates the manager; its helpers push dialogs and list the active children
 * back to front. The fixture's tests cover where the mask stands, how a toolkit window below
 * changes that, how the back key travels down the stack, and what is already settled when a call
 * returns. The remaining tests build their own scenes, to fit the content to different screens and
 * to look singletons up with and without a game root.
 */
#include "ui/dialogs/ZUIManager.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/Screen.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Stage.h"
#include "support/Frames.h"
#include "ui/components/ZUICamera.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/windows/ZMainWaitingDialog.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class EngineStack : public testing::Test {
protected:
    EngineStack() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        for (const char* name : {"A", "B", "C", "D"}) {
            // The names and nesting matter: Push looks the button up by the path "panel/back"
            // inside each dialog made from these templates.
            const Json back = {{"name", "back"},
                               {"components", {{"UiButton", Json::object()}, {"ZBackButton", Json::object()}}}};
            const Json panel = {{"name", "panel"}, {"children", Json::array({back})}};
            Service<TemplateLibrary>().Add(
                std::string("Dialogs/") + name,
                {{"name", name},
                 {"components", {{"ZGameDialogBase", {{"openSound", -1}, {"closeSound", -1}}}}},
                 {"children", Json::array({panel})}});
        }
        Service<TemplateLibrary>().Add("Prefabs/Intro/IntroMaskLayer", {{"name", "IntroMaskLayer"}});
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    }

    Handle<ZGameDialogBase> Push(const std::string& name) {
        const Handle<ZGameDialogBase> dialog = manager->PushDialog(name);
        // Records a press under the dialog's name, so a test can tell which dialogs the back key
        // reached and in what order. Nothing here checks for null, so the name must belong to a
        // template that has a back button under its panel.
        dialog->GetObject()->Find("panel/back")->GetComponent<UiButton>()->onClick.AddListener({Unowned, [this, name] {
                                                                                                    presses.push_back(
                                                                                                        name);
                                                                                                }});
        return dialog;
    }

    // The stacked dialogs and the mask, back to front, as the content holds them.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        // Inactive children are skipped, so a hidden mask is missing from the list instead of
        // standing at some position. The transMaskLayer is a different object from the one named
        // "maskLayer" and is left out even while it is active.
        for (const Handle<SceneObject>& child : manager->contentTrans->Children())
            if (child->IsActiveSelf() && child.Get() != manager->transMaskLayer.Get())
                names.push_back(child->name);
        return names;
    }

    Handle<ZUIManager> manager;
    std::vector<std::string> presses;
};

TEST_F(EngineStack, MaskStandsUnderTheTopmostDialogThatWantsIt) {
    Push("A");
    EXPECT_THAT(Order(), ElementsAre("A"));
    Push("B");
    EXPECT_THAT(Order(), ElementsAre("A", "maskLayer", "B"));
    const Handle<ZGameDialogBase> top = Push("C");
    EXPECT_THAT(Order(), ElementsAre("A", "B", "maskLayer", "C"));
    // The flag takes effect on a dialog that is already open: the mask drops below B, the next
    // dialog down that wants it, without another push or a frame.
    top->SetIgnoreMask(true);
    EXPECT_THAT(Order(), ElementsAre("A", "maskLayer", "B", "C"));

    // Raising B puts C, which ignores the mask, beneath it. B is then both the topmost dialog and
    // one that wants the mask, so the mask goes directly under it.
    manager->ForceDialogTop("B");
    EXPECT_THAT(Order(), ElementsAre("A", "C", "maskLayer", "B"));
    // Level 1 keeps one dialog, the bottom one. With no toolkit window open, a single dialog has
    // no mask.
    manager->ClearDialogsTillLevel(1);
    RunFrames(1);
    EXPECT_THAT(Order(), ElementsAre("A"));
}

TEST_F(EngineStack, OverAToolkitWindowEvenOneDialogIsMaskedAndTakesTapsFirst) {
    Service<TemplateLibrary>().Add("FUIDialogs/Main_Dialog",
                                   {{"name", "Main_Dialog"}, {"components", {{"ZViewDialog", Json::object()}}}});
    const Handle<ZFUIManager> toolkit = SceneObject::Create("FUIManager")->AddComponent<ZFUIManager>();
    // The fixture's manager stands under no canvas, so the test gives it one in order to watch the
    // sorting order and the pointer priority.
    manager->canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    manager->sortingOrderWithDialogs = 150;
    toolkit->PushDialog("Main_Dialog");

    Push("A");
    EXPECT_THAT(Order(), ElementsAre("maskLayer", "A"));
    EXPECT_EQ(manager->canvas->sortingOrder, 150);
    // Both priorities are compared with the toolkit stage's: above it while dialogs are open, so
    // that they get a tap first, and below it again once the stack is empty.
    EXPECT_GT(manager->canvas->PointerPriority(), Stage::pointerPriority);
    // B ignores the mask, so the mask stays under A, the topmost dialog that wants it, although A
    // is also the bottom one.
    Push("B")->SetIgnoreMask(true);
    EXPECT_THAT(Order(), ElementsAre("maskLayer", "A", "B"));
    manager->ClearDialogs();
    RunFrames(1);
    EXPECT_FALSE(manager->maskLayer->IsActiveSelf());
    EXPECT_EQ(manager->canvas->sortingOrder, 0);
    EXPECT_LT(manager->canvas->PointerPriority(), Stage::pointerPriority);

    toolkit->ClearDialogs();
    RunFrames(1);
    Push("A");
    EXPECT_THAT(Order(), ElementsAre("A")) << "without a toolkit window, the bottom dialog is the screen itself";
}

TEST_F(EngineStack, BackKeyPassesDialogsThatIgnoreTheMaskAndStopsAtTheFirstOther) {
    Push("A");
    Push("B");
    Push("C")->SetIgnoreMask(true);
    // The key presses C, goes on because C ignores the mask, presses B and stops there. A is not
    // pressed.
    manager->OnBackKey();
    EXPECT_THAT(presses, ElementsAre("C", "B"));

    // While the intro runs the key presses nothing, so the count stays at the two presses from
    // before.
    Service<TutorialGate>().isIntroRunning = [] { return true; };
    manager->OnBackKey();
    EXPECT_EQ(presses.size(), 2u);
}

TEST_F(EngineStack, PopsAndLayersInFrontAreAnsweredAtOnce) {
    const Handle<ZGameDialogBase> dialog = Push("A");
    bool popped = false;
    // No frame runs between the pop and the checks: the callback has been called by the time
    // PopDialog returns, and a second pop by name finds nothing and returns false.
    EXPECT_TRUE(manager->PopDialog(dialog, {Unowned, [&] { popped = true; }}));
    EXPECT_TRUE(popped);
    EXPECT_FALSE(manager->transMaskLayer->IsActiveSelf());
    EXPECT_FALSE(manager->PopDialog("A"));

    const Handle<SceneObject> layer = manager->CreateIntroMaskLayer();
    EXPECT_TRUE(layer);
    EXPECT_EQ(manager->CreateIntroMaskLayer(), layer);
    // The intro layer does not count as a dialog: the stack's dump stays empty although the layer
    // exists.
    EXPECT_EQ(manager->DumpUIStack(), "");
}

// The content is fitted to the screen's safe area on every screen shape, also before the canvas has been drawn once:
// the whole screen, or, on a screen with a notch on each side, the part between them.
TEST(EngineStackScreens, ContentCoversTheSafeAreaOfSquarerWiderAndNotchedScreens) {
    struct Case {
        IntVec2 size;
        // The safe area's left edge and width, in screen pixels.
        float left;
        float width;
    };
    // The screen is a shared service, so its size is kept here and put back at the end for the
    // tests that follow.
    const IntVec2 before = Service<Screen>().Size();
    // In the last case each notch takes 100 pixels: 2436 - 100 - 100 = 2236. In the other cases
    // the safe area is the full width.
    for (const Case& c : {Case{{1024, 768}, 0, 1024}, Case{{1280, 720}, 0, 1280}, Case{{1680, 720}, 0, 1680},
                          Case{{2436, 1125}, 100, 2236}}) {
        Service<Screen>().Resize(c.size);
        const Handle<Canvas> canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        const Handle<SceneObject> stack = SceneObject::Create("UIManager");
        stack->SetParent(canvas->GetObject(), Keep::Local);
        // The stack first fills the canvas, so that the content is fitted within the whole screen
        // and not within a smaller parent.
        RectOf(*stack).Stretch();
        const Handle<ZUIManager> manager = stack->AddComponent<ZUIManager>();
        RunFrames(1);
        canvas->Layout();
        // The cases are in screen pixels and the content in canvas units, hence the division: at a
        // scale of 2, a left edge of 100 pixels would be 50 units.
        const float scale = canvas->ScaleFactor();
        const RectTransform& content = RectOf(*manager->contentTrans);
        EXPECT_NEAR(content.anchoredPosition.x, c.left / scale, 0.5f) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(content.Size().x, c.width / scale, 0.5f) << c.size.x << "x" << c.size.y;
        EXPECT_NEAR(content.Size().y, static_cast<float>(c.size.y) / scale, 0.5f) << c.size.x << "x" << c.size.y;
        // Removed at once, together with the stack under it, so the next size starts with a new
        // canvas and manager.
        canvas->GetObject()->DestroyImmediately();
    }
    Service<Screen>().Resize(before);
}

TEST(RootViews, ThoseOfTheMainSceneAreNeverMadeOnDemand) {
    // With the game root there, a stack or runtime root made on demand would stand beside the main scene's own.
    const Handle<SceneObject> root = SceneObject::Create("KTGameRoot");
    Service<SingletonViewRoot>().root = root;
    EXPECT_FALSE(ZUIManager::Instance());
    EXPECT_FALSE(ZFUIManager::Instance());
    EXPECT_FALSE(ZMainWaitingDialog::Instance());
    EXPECT_FALSE(ZGameRuntime::Instance());
    // The empty child list shows that the failed lookups left nothing behind under the root.
    EXPECT_TRUE(root->Children().empty());
}

// The common looks of the windows are a manager like the others: taken from the scene, else made on first use.
TEST(RootViews, TheCommonLooksAreMadeOnFirstUse) {
    const Handle<ZUICommonConfig> made = ZUICommonConfig::Instance();
    ASSERT_TRUE(made);
    EXPECT_THAT(made->GetObject()->name, testing::EndsWith("ZUICommonConfig"));
    // The second lookup returns the object made by the first, not another one.
    EXPECT_EQ(ZUICommonConfig::Instance(), made);
}

} // namespace
