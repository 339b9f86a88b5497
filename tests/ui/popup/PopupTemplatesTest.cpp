/*
 * Builds the shipped windows, dialogs, effects and scenes from the installed content and checks
 * that they come up whole and behave. The fixture opens the content, binds the generated widget
 * classes and adds their packages, in that order, before a test instantiates anything. Some tests
 * then build single templates or a bare ZUIManager, while others bring up the whole Main_UI scene
 * to compare drawing order and tap priority between its layers. Many hold a LogCapture from their
 * first line, so an error logged while building fails them even when the object itself is
 * returned.
 */
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/TapTargets.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"
#include "platform/widgets/WidgetPanel.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Story.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "tables/Table.h"
#include "ui/components/ZUICamera.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/OverlayManager.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/packages/MainUICanvas.h"
#include "ui/popup/PopupManager.h"
#include "ui/prompts/ZCommonPromptLayer.h"
#include "ui/windows/ZCommonMessageDialog.h"
#include "ui/windows/ZMainWaitingDialog.h"
#include "uibindings/AAAPackage.h"
#include "uibindings/ChrishtmasSale.h"
#include "uibindings/Common.h"
#include "uibindings/DailyGift.h"
#include "uibindings/Loading.h"
#include "uibindings/Makeover.h"
#include "uibindings/Match3.h"
#include "uibindings/Roulette.h"
#include "uibindings/Setting.h"
#include "uibindings/Shop.h"
#include "uibindings/StageReward.h"
#include "uibindings/VIP.h"
#include "uibindings/WinStreak.h"

#include <gmock/gmock.h>

#include <set>

namespace {

class PopupTemplates : public testing::Test {
protected:
    PopupTemplates() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // The classes are bound before the packages are added, and so before a widget is made from
        // them. The binders and the list of package names below go together: a window from a
        // further package needs an entry in both.
        Common::CommonBinder::BindAll();
        Setting::SettingBinder::BindAll();
        Match3::Match3Binder::BindAll();
        AAAPackage::AAAPackageBinder::BindAll();
        Loading::LoadingBinder::BindAll();
        Shop::ShopBinder::BindAll();
        VIP::VIPBinder::BindAll();
        ChrishtmasSale::ChrishtmasSaleBinder::BindAll();
        DailyGift::DailyGiftBinder::BindAll();
        Roulette::RouletteBinder::BindAll();
        StageReward::StageRewardBinder::BindAll();
        WinStreak::WinStreakBinder::BindAll();
        Makeover::MakeoverBinder::BindAll();
        for (const char* package : {"Common", "Setting", "Match3", "AAAPackage", "Loading", "Shop", "VIP",
                                    "ChrishtmasSale", "DailyGift", "Roulette", "StageReward", "WinStreak", "Makeover"})
            Service<Packages>().AddPackage(package);
    }
};

// A table as the content build ships it.
template <class TableType>
void LoadShippedTable() {
    // The file name comes from the schema: a table named X is read from X_0.bytes.
    const std::string name(TableType::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    // A fatal assertion leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(file->Succeeded()) << file->Error();
    // The table object is a temporary. The tests read the rows afterwards through the static
    // Rows() of the same table type.
    Config::Table<TableType>(BackendSerializer::DeserializeRoot<TableType>(file->Get<BytesAsset>()->bytes)).Init(false);
}

// The effects of the tile board and its windows, some of them built on a shared template, come up whole.
TEST_F(PopupTemplates, TileEffectsThatExtendASharedTemplateBuild) {
    LogCapture log;
    for (const char* name : {"Sfx_WC_UI_Common_lamp_bulb_eject", "Sfx_WC_Match_Golden_box_ps_01",
                             "Sfx_WC_Match_Golden_box_ps_04", "Sfx_WC_Match_Golden_box_cf", "Fx_ADD"}) {
        SCOPED_TRACE(name);
        // A returned handle does not tell whether the parts inside were built, so the log is
        // checked after the loop as well.
        EXPECT_TRUE(UiTemplates::Instantiate(std::string("prefabs/effects/fx/") + name));
    }
    EXPECT_THAT(log.errors, testing::IsEmpty());
}

// Every window the game asks for by type has a template with a view, a designed root with both transitions, and a
// back key that never strands a level: the windows that lead a level on may not be left by it, nor may the must-update
// window, which has nothing behind it to return to.
TEST_F(PopupTemplates, EveryShippedPopupBuildsWithItsTransitionsAndBackRule) {
    LogCapture log;
    // These are the numeric values of PopupType. A value that is not listed, such as 11, is not
    // checked here.
    const std::vector<int> shipped = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 14, 20, 21, 22, 23,
                                      24, 25, 26, 27, 28, 30, 31, 34, 35, 39, 40, 45, 46, 47, 48,
                                      49, 54, 59, 62, 63, 64, 65, 66, 67, 68, 69, 71, 72, 73};
    // The advert-break notice only counts down: the back key cannot shorten it.
    const std::vector<int> heldByBack = {2, 20, 21, 22, 23, 24, 27, 35, 54};
    for (const int number : shipped) {
        const PopupType type = static_cast<PopupType>(number);
        SCOPED_TRACE(EnumName(type));
        const Handle<SceneObject> made = UiTemplates::Instantiate(PopupManagerMediator::TemplatePath(type));
        ASSERT_TRUE(made);
        const Handle<FPopupView> view = made->GetComponent<FPopupView>();
        ASSERT_TRUE(view);
        // No frame is run before this, so the designed root has to be there as soon as the
        // template is instantiated.
        ASSERT_TRUE(view->uiNode);
        EXPECT_TRUE(view->uiNode->GetTransition("appear"));
        EXPECT_TRUE(view->uiNode->GetTransition("disappear"));
        const bool held = std::find(heldByBack.begin(), heldByBack.end(), number) != heldByBack.end();
        // For example, 20 is in both lists, so its view must refuse the back key, while 1 is only
        // in the first and must allow it. A number only in the second list would never be looked
        // at.
        EXPECT_EQ(view->BackForExit(), !held);
        // Destroyed at once, so that the next window is built without this one still in the scene.
        made->DestroyImmediately();
    }
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PopupTemplates, DialogLayersAndMessagesBuild) {
    LogCapture log;
    // The manager stands on a bare object without the main scene, so the layers and dialogs have
    // to build without its other parts.
    const Handle<ZUIManager> manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    const Handle<SceneObject> prompts = manager->LoadPrefabToFront("Dialogs/Common_Prompt_Layer");
    ASSERT_TRUE(prompts);
    const Handle<ZCommonPromptLayer> layer = prompts->GetComponent<ZCommonPromptLayer>();
    EXPECT_TRUE(layer->coinFlyPrefab && layer->gemFlyPrefab && layer->itemFlyPrefab && layer->beatyFlyPrefab);
    EXPECT_TRUE(manager->LoadPrefabToFront("Dialogs/Image_Prompt_Layer"));
    bool uncovered = false;
    // The first callback is handed the action that lifts the curtain, and the second runs once it
    // has lifted. Lifting it straight away leaves just the fade's own time, which has to fit in
    // the 1.2 seconds below.
    layer->ScreenFade(ScreenFadeType::CURTAIN_FADE, {Unowned, [](Action uncover) { uncover(); }},
                      {Unowned, [&] { uncovered = true; }});
    RunSeconds(1.2);
    EXPECT_TRUE(uncovered);
    for (const char* dialog : {"Common_Message_text_Dialog", "Common_Message_Image_Dialog"})
        EXPECT_TRUE(manager->PushDialog(dialog)) << dialog;
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PopupTemplates, MainSceneInterfaceHoldsBothStacksThePopupsTheOverlaysAndTheSpinner) {
    LogCapture log;
    const Handle<SceneObject> root = UiTemplates::Instantiate("scenes/Main_UI");
    ASSERT_TRUE(root);
    RunFrames(1);
    EXPECT_TRUE(ZUIManager::Instance());
    EXPECT_TRUE(ZFUIManager::Instance());
    EXPECT_TRUE(PopupManagerView::Instance());
    EXPECT_TRUE(OverlayManager::Instance());
    EXPECT_TRUE(ZUICamera::Instance()->UICamera());
    EXPECT_EQ(root->Find("Canvas")->GetComponent<MainUICanvas>()->GetCanvas()->GetObject()->name, "Canvas");
    EXPECT_EQ(ZUIManager::Instance()->maskLayer->name, "maskLayer");
    const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance();
    waiting->ShowWaiting();
    EXPECT_TRUE(waiting->IsShown());

    // A counter and not a flag, so that a callback run twice fails as well.
    int covered = 0;
    ZFUIManager::Instance()->ShowLoadingDialog({Unowned, [&] { ++covered; }});
    RunSeconds(2.1);
    EXPECT_EQ(covered, 1);
    // Built while the main scene is still alive, so the two must not disturb each other.
    EXPECT_TRUE(UiTemplates::Instantiate("scenes/Splash"));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PopupTemplates, InTheMainSceneTipsDrawOverEveryWindowAndEngineDialogsTakeTapsBeforeTheToolkit) {
    LogCapture log;
    const Handle<SceneObject> root = UiTemplates::Instantiate("scenes/Main_UI");
    ASSERT_TRUE(root);
    RunFrames(1);
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    const Handle<SceneObject> prompts = manager->LoadPromptLayer("Dialogs/Common_Prompt_Layer");
    ASSERT_TRUE(prompts);
    Handle<Canvas> drawnBy;
    // Walks up from the prompt layer to the nearest canvas above it, whose sorting order is the
    // one compared below. The loop ends with an empty handle if there is none.
    for (SceneObject* at = prompts.Get(); at && !drawnBy; at = at->Parent().Get())
        drawnBy = at->GetComponent<Canvas>();
    ASSERT_TRUE(drawnBy);
    const int toolkit = root->Find("ToolkitStage")->GetComponent<StagePanel>()->sortingOrder;
    const int popups = root->Find("PopupManager/PopupCanvas")->GetComponent<Canvas>()->sortingOrder;
    EXPECT_GT(drawnBy->sortingOrder, toolkit);
    EXPECT_GT(drawnBy->sortingOrder, popups);
    // Drawing order and tap priority are separate values. With no dialog open the canvas stays
    // below the stage in priority, or it could take taps meant for the home.
    EXPECT_LT(manager->canvas->PointerPriority(), Stage::pointerPriority) << "an empty stack leaves taps to the home";

    ASSERT_TRUE(manager->PushDialog("Common_Message_text_Dialog"));
    // The canvas is read again because pushing a dialog changes its standing: it now has to draw
    // over the toolkit, stay under the tips and take taps ahead of the stage.
    EXPECT_GT(manager->canvas->sortingOrder, toolkit);
    EXPECT_GT(drawnBy->sortingOrder, manager->canvas->sortingOrder);
    EXPECT_GT(manager->canvas->PointerPriority(), Stage::pointerPriority);
    EXPECT_GT(root->Find("PopupManager/PopupCanvas")->GetComponent<Canvas>()->PointerPriority(),
              manager->canvas->PointerPriority())
        << "popups drawn over the dialogs take taps before them";
    EXPECT_TRUE(log.errors.empty());
}

// A toolkit popup and the mask behind it lie over an open engine-UI dialog and under the tips, and take the taps
// that land on them before that dialog does.
TEST_F(PopupTemplates, InTheMainSceneToolkitPopupsAndTheirMaskLieOverEngineDialogs) {
    LogCapture log;
    const Handle<SceneObject> root = UiTemplates::Instantiate("scenes/Main_UI");
    ASSERT_TRUE(root);
    RunFrames(1);
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    ASSERT_TRUE(manager->PushDialog("Common_Message_text_Dialog"));
    RunFrames(1);
    // The dialog's controls that a tap by name would reach now.
    const auto dialogControls = [&manager] {
        // Counts matching pairs of target and control names, so a name used twice counts more than
        // once. The checks below only ask whether the result is zero.
        int reached = 0;
        for (const TapTarget& target : Service<TapTargets>().List())
            for (const Handle<Selectable>& control : manager->GetObject()->GetComponentsInChildren<Selectable>())
                reached += control->GetObject()->name == target.name;
        return reached;
    };
    // Without this the zero expected at the end would prove nothing, since the dialog might never
    // have offered a control.
    EXPECT_GT(dialogControls(), 0);
    const Handle<PopupManagerView> popups = PopupManagerView::Instance();
    // The window is made directly through the view and not by a request, so its priority and the
    // mask have to be applied by hand in the next steps.
    const Handle<PopupView> view = popups->InstantiatePopup(PopupType::Confirm);
    ASSERT_TRUE(view);
    popups->ApplyPopupPriority(*view, PopupPriorityType::Critical);
    popups->SetMaskVisible(true, false);
    RunFrames(1);
    const Widget* window = view.As<FPopupView>()->uiNode.Get();
    const Widget* mask = popups->_maskPanel->ui();
    ASSERT_TRUE(window && mask);
    // Read after the dialog was pushed, as the push can raise the order of this canvas.
    const int dialogs = manager->canvas->sortingOrder;
    const int tips = root->Find("PromptCanvas")->GetComponent<Canvas>()->sortingOrder;
    for (const Widget* popupPart : {window, mask}) {
        // Together the two checks put each part between the layers: above the dialog's order and
        // not above that of the tips.
        EXPECT_TRUE(StagePanel::DrawsOver(*popupPart, SortingLayer::UI, dialogs));
        EXPECT_FALSE(StagePanel::DrawsOver(*popupPart, SortingLayer::UI, tips));
    }
    // The bounds are in stage coordinates while the pointer carries a screen position, so the
    // centre is converted first.
    const Vec2 centre = CurrentStage().StageToScreen(window->StageBounds().Center());
    EXPECT_FALSE(manager->canvas->TakePointer(Pointer{.id = 1, .position = centre}))
        << "the dialog leaves the popup's taps to the stage";
    EXPECT_EQ(dialogControls(), 0) << "the mask covers the dialog";
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(PopupTemplates, MessageDialogReportsTheButtonAndCloses) {
    const Handle<ZUIManager> manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    std::vector<int> pressed;
    const Handle<ZCommonMessageDialog> dialog =
        ZCommonMessageDialog::Show(true, {Unowned, [&](int index) { pressed.push_back(index); }});
    ASSERT_TRUE(dialog);
    // Shown with true, the dialog uses its two-button group and hides both the single button and
    // the close button.
    EXPECT_FALSE(dialog->buttonOne->IsActiveSelf());
    EXPECT_TRUE(dialog->buttonTwo->IsActiveSelf());
    EXPECT_FALSE(dialog->closeButtonGo->IsActiveSelf());

    dialog->DisableBackKey();
    // With the back key disabled the dialog neither reports a button nor closes, which is why the
    // right button can still be pressed next.
    manager->OnBackKey();
    EXPECT_TRUE(pressed.empty());
    dialog->buttonTwo->Find("right")->GetComponent<UiButton>()->onClick.Dispatch();
    // The right button reports 2, and exactly once. The same press also closes the dialog, so the
    // manager is left without a top.
    EXPECT_EQ(pressed, std::vector<int>{2});
    EXPECT_FALSE(manager->GetTop());
}

// The older language window is titled in the player's language, as the language panel is.
TEST_F(PopupTemplates, TheOlderLanguageWindowIsTitledInThePlayersLanguage) {
    LoadShippedTable<Config::StringConfig>();
    ZLocalizationManager::Instance()->Init();
    // The table, the localization and the language are all set up before the dialog is pushed,
    // because its title is read straight after the push with no frame in between.
    ZLocalizationManager::Instance()->CurrentLang("ES");
    const Handle<ZUIManager> manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    const Handle<ZGameDialogBase> dialog = manager->PushDialog("Main_Language_Dialog");
    ASSERT_TRUE(dialog);
    const Handle<SceneObject> title = dialog->GetObject()->Find("panel/titleBar/title");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<UiText>()->text, "Idioma");
}

// Each praise of the classic board names a picture of the image prompt layer, which shows it in words for a few
// seconds, and the sound that plays with it.
TEST_F(PopupTemplates, EveryPraiseShowsItsPictureInWordsAndHasItsSound) {
    LoadShippedTable<Config::M3PraiseConfig>();
    LoadShippedTable<Config::AudioConfig>();
    ZLocalizationManager::Instance()->Init();
    std::set<std::string> sounds;
    // Collects the audio names once, so that each praise can be looked up in the loop.
    for (const auto& row : Config::Table<Config::AudioConfig>::Rows())
        sounds.insert(row->Resource);
    const Handle<ZUIManager> manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    const Handle<SceneObject> layer = manager->LoadPrefabToFront("Dialogs/Image_Prompt_Layer");
    ASSERT_TRUE(layer);
    RunFrames(1);

    // An empty table would let the loop below pass without checking a single praise.
    ASSERT_FALSE(Config::Table<Config::M3PraiseConfig>::Rows().empty());
    for (const auto& praise : Config::Table<Config::M3PraiseConfig>::Rows()) {
        SCOPED_TRACE(praise->AniRes);
        bool shown = false;
        // The callback passed with the event fires when the picture's showing is over, so it is
        // tested only after the long wait.
        ZEventManager::Instance()->Send(
            GameEvents::PromptShowImage::Create(praise->AniRes, {Unowned, [&] { shown = true; }}));
        RunFrames(1);
        const Handle<SceneObject> picture = layer->Find(praise->AniRes);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->IsActiveSelf());
        const Handle<UiText> word = picture->GetComponentInChildren<UiText>();
        ASSERT_TRUE(word);
        EXPECT_FALSE(word->text.empty());
        // A word that still begins with this prefix would be a text id and not words for the
        // player.
        EXPECT_FALSE(word->text.starts_with("TID_"));
        // Long enough for the whole showing. The picture must be hidden again by then, before the
        // next praise is sent to the same layer.
        RunSeconds(4.1);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(picture->IsActiveSelf());
        // The sound is tied to the picture by name alone: the picture's name with "word_" in front
        // has to be a Resource of the audio table.
        EXPECT_TRUE(sounds.contains("word_" + praise->AniRes));
    }
}

} // namespace
