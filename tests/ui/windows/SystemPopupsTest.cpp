/*
 * Opens the system popups from the installed content through a small popup queue and checks their
 * texts, layout, buttons and the signals they send. The fixture loads packages, tables and texts
 * for each test; Open then dispatches a popup and lets half a second pass before handing back the
 * window, and Closed waits as long before it looks. Tests press buttons directly or tap at screen
 * points, and read the outcome from signal listeners, the stub services or the queue's current
 * popup. Language, session type and screen size are shared state, so tests set them before opening
 * a window.
 */
#include "ui/windows/SystemPopups.h"
#include "app/login/ReconnectCommands.h"
#include "app/login/SignInCommands.h"
#include "app/preloader/PreloaderUtils.h"
#include "core/DelayedDispatcher.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Settings.h"
#include "platform/inject/Context.h"
#include "platform/input/TapTargets.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "playerdata/ZGameSettings.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PopupQueueContext.h"
#include "support/ScriptedSdk.h"
#include "support/ServerStubs.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/windows/CommonView.h"
#include "ui/windows/LanguagePanel.h"
#include "uibindings/Common.h"
#include "uibindings/Setting.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace {

using testing::ElementsAre;

struct Network : StubConnectivityService {
    bool IsInternetReachable() const override { return reachable; }
    // Unreachable from the start, so a no-connection window stays open until a test changes this
    // or closes it.
    bool reachable = false;
};

struct Server : StubServerMediator {
    bool HasRequestsInQueue() const override { return waiting; }
    bool waiting = false;
};

struct Store : IStoreUrlUtility {
    std::string GetPlatformStoreUrl() const override { return "https://store.example/dovecroft"; }
};

// Supplies what the popups' mediators are injected with. The connectivity and server stubs are
// bound as values, so a test that changes them through Game() changes the very objects the windows
// ask.
class GameContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;
    Ref<Network> network = MakeRef<Network>();
    Ref<Server> server = MakeRef<Server>();

protected:
    // The stubs must exist by now, as ToValue takes what the members hold at this moment. The
    // signals are single instances, so a listener added by a test hears what a mediator
    // dispatches.
    void MapWindows() override {
        Injection().Bind<IConnectivityService>().ToValue(network);
        Injection().Bind<IGameServerMediatorService>().ToValue(server);
        Injection().Bind<IStoreUrlUtility>().ToSingleton<Store>();
        Injection().Bind<IDelayedDispatcher>().ToSingleton<DelayedDispatcher>();
        Injection().Bind<ReconnectSignal>().ToSingleton();
        Injection().Bind<LogoutToPreloaderSignal>().ToSingleton();
        Injection().Bind<ConnectToFacebookSignal>().ToSingleton();
        Injection().Bind<ConnectToAppleSignal>().ToSingleton();
        BindMediator<LanguagePanelView, LanguagePanelMediator>();
        BindMediator<PopupCantConnectFacebookView, PopupCantConnectFacebookMediator>();
        BindMediator<PopupBreakingChangesView, PopupBreakingChangesMediator>();
        BindMediator<PopupNoConnectionView, PopupNoConnectionMediator>();
        BindMediator<PopupPermissionView, PopupPermissionMediator>();
        BindMediator<PopupExitView, PopupExitMediator>();
        BindMediator<PopupSomethingWrongView, PopupSomethingWrongMediator>();
        BindMediator<PopupConfirmView, PopupConfirmMediator>();
        BindMediator<PopupMaintenanceModeView, PopupMaintenanceModeMediator>();
        BindMediator<PopupConnectionTimeOutView, PopupConnectionTimeOutMediator>();
    }
};

// The shipped popup templates, packages and texts, shown by the popup queue of a small game context.
class SystemPopups : public testing::Test {
protected:
    SystemPopups() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        // An EXPECT, because GoogleTest's ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // The widget classes are bound before the packages are added and before a window is made,
        // since the tests cast windows to these types.
        Common::CommonBinder::BindAll();
        Setting::SettingBinder::BindAll();
        Service<Packages>().AddPackage("Common");
        Service<Packages>().AddPackage("Setting");
        // Tables come before the localization manager, which takes its texts from them. The
        // language is set to English so that expected texts are looked up in a known one.
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        ZGameSettings::Instance()->currentLanguage("EN");
        KTLoadingContext::SetSessionType(KTSessionType::Device);
        context = &StartPopupQueue<GameContext>();
        RunFrames(1);
    }

    template <class T>
    Handle<T> Open(PopupType type, std::any popupContext = {}) {
        // The popup joins the tail of the queue, and the check below wants it to be the current
        // one, so a test closes a window before opening the next. The context travels as std::any,
        // which lets a number, a close context or nothing be passed the same way.
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            type, std::move(popupContext), PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
        RunSeconds(0.5);
        const Handle<PopupView> current = Model().GetCurrentPopup();
        // EXPECT rather than ASSERT, since this function returns a value; without a popup the
        // caller gets an empty handle.
        EXPECT_TRUE(current && current->PopupData && current->PopupData->popupType == type) << EnumName(type);
        return current ? current.As<T>() : Handle<T>();
    }

    GameContext& Game() { return static_cast<GameContext&>(*context); }
    PopupManagerModel& Model() { return *context->Injection().Get<PopupManagerModel>(); }
    // More than a question: each call runs half a second of frames, so closing animations and
    // timers go on meanwhile. Another type of popup being current also counts as closed.
    bool Closed(PopupType type) {
        RunSeconds(0.5);
        const Handle<PopupView> current = Model().GetCurrentPopup();
        return !current || current->PopupData->popupType != type;
    }
    // Translates into the language set at the moment of the call, so a text kept from before a
    // switch stays in the old one.
    static std::string Text(const char* key) { return LocalizationUtil::Translate(key); }

    // With DOVECROFT_POPUP_SHOTS set, draws the window offscreen through the game's renderer into that folder.
    static void Shot(FPopupView& view, const std::string& name) {
        const char* folder = std::getenv("DOVECROFT_POPUP_SHOTS");
        if (!folder || !view.uiNode)
            return;
        Container& window = *view.uiNode;
        const Vec2 size = window.Size();
        // A margin of 20 on each side: a window of 600 by 400 gives a picture of 640 by 440, with
        // the window drawn at (20, 20).
        const IntVec2 picture{static_cast<int>(size.x) + 40, static_cast<int>(size.y) + 40};
        Renderer& renderer = Service<Renderer>();
        const Ref<Texture> target = Texture::CreateTarget(picture.x, picture.y);
        // The target in use is remembered and put back once the pixels are read; reading after the
        // switch back would take them from another target.
        const Ref<Texture> previous = renderer.Target();
        renderer.SetTarget(target);
        renderer.Clear(Color::FromBytes(0x45, 0x33, 0x26));
        // The window is moved only for the picture. Its old position is kept and restored, so it
        // stands on the stage where it did before.
        const Vec2 position = window.Position();
        window.SetPosition(Vec2{20, 20});
        {
            // The painter lives in this block only, so it is finished before the window moves back
            // and the pixels are read.
            const Rect whole{0, 0, static_cast<float>(picture.x), static_cast<float>(picture.y)};
            Painter painter(DrawContext{renderer, nullptr, Mat4(1), whole}, Mat4(1));
            painter.SetTransform(window.StageMatrix());
            window.Draw(painter, 1);
        }
        window.SetPosition(position);
        const Image image = renderer.ReadPixels();
        renderer.SetTarget(previous);
        std::filesystem::create_directories(folder);
        image.Save(std::filesystem::path(folder) / (name + ".png"));
    }

    Context* context = nullptr;
};

TEST_F(SystemPopups, EachWindowWritesItsTextsAndLayout) {
    // What one window should show in English. A layout of 0 is the single button and 1 the pair;
    // the text of a button in the hidden layout may be given too, as for the failed Facebook
    // connection.
    struct Case {
        PopupType type;
        int layout;
        std::string title;
        std::string message;
        std::string single;
        std::string first;
        std::string second;
        bool closeShown;
    };
    // Marks a text the test does not compare: the checks run only on strings that are not empty.
    const std::string keep;
    // The texts are translated here, once, while the language is English. That is what makes the
    // titles useful in the Chinese round, where each must differ from its English one.
    const std::vector<Case> cases = {
        {PopupType::CantConnectFacebook, 1, Text("TID_CODE_FB_CONNECT_ERROR_TITLE"),
         Text("TID_CODE_FB_CONNECT_ERROR_DESC"), Text("TID_CODE_FB_CONNECT_ERROR_BTN"),
         Text("TID_CODE_FB_CONNECT_ERROR_BTN1"), Text("TID_CODE_FB_CONNECT_ERROR_BTN2"), false},
        {PopupType::BreakingChanges, 0, Text("TID_MUST_UPDATE_TITLE"), Text("TID_MUST_UPDATE_CONTENT"),
         Text("TID_MUST_UPDATE_BTN"), keep, keep, false},
        {PopupType::NoConnection, 0, Text("TID_CODE_FB_CONNECT_ERROR_TITLE"), Text("TID_CODE_FB_CONNECT_ERROR_DESC"),
         Text("TID_CODE_FB_CONNECT_ERROR_BTN"), keep, keep, false},
        {PopupType::PermissionNeeded, 0, Text("TID_CODE_FB_CONNECT_ERROR_TITLE"),
         Text("TID_CODE_FB_CONNECT_ERROR_DESC"), Text("TID_CODE_FB_CONNECT_ERROR_BTN"), keep, keep, true},
        {PopupType::Exit, 1, Text("TID_COMMONWINDOW_TITLE"), Text("TID_COMMONWINDOW_TEXT"), keep,
         Text("TID_COMMONWINDOW_BTN1"), Text("TID_COMMONWINDOW_BTN2"), true},
        {PopupType::SomethingWrong, 0, Text("TID_CONNECT_SERVER_FAIL_TITLE"), Text("TID_CONNECT_SERVER_FAIL_TEXT"),
         Text("TID_CONNECT_SERVER_FAIL_BTN"), keep, keep, false},
        {PopupType::Confirm, 1, Text("TID_CONFIRM_TITLE"), Text("TID_CONFIRM_TEXT"), keep, Text("Cancel"),
         Text("Confirm"), true},
        {PopupType::MaintenanceMode, 0, Text("TID_MAINTENANCE_TITLE"), Text("TID_MAINTENANCE_TEXT"), Text("GotIt"),
         keep, keep, true},
        {PopupType::ConnectionTimeOut, 0, Text("TID_TIMEOUT_TITLE"), Text("TID_TIMEOUT_TEXT"), Text("TryAgain"), keep,
         keep, true},
    };
    for (const std::string language : {"EN", "CHS"}) {
        ZGameSettings::Instance()->currentLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(EnumName(c.type));
            // Each type gets the same number as its context. Windows that have no use for it, and
            // the no-connection one that can take a close context, must open all the same.
            const Handle<FPopupView> view = Open<FPopupView>(c.type, int32_t(112999));
            ASSERT_TRUE(view);
            auto* window = view->uiNode->As<Common::UI_CommonWindow>().Get();
            ASSERT_TRUE(window);
            if (language == "EN") {
                EXPECT_EQ(window->m_onebutton->SelectedIndex(), c.layout);
                EXPECT_EQ(window->m_title->Text(), c.title);
                if (!c.message.empty())
                    EXPECT_EQ(window->m_message->Text(), c.message);
                if (!c.single.empty())
                    EXPECT_EQ(window->m_buttonOne->Title(), c.single);
                if (!c.first.empty())
                    EXPECT_EQ(window->m_buttonTwo1->Title(), c.first);
                if (!c.second.empty())
                    EXPECT_EQ(window->m_buttonTwo2->Title(), c.second);
                EXPECT_EQ(window->m_Close->IsVisible(), c.closeShown);
                // No key or bare button word is left for the player to read.
                for (const std::string& shown : {window->m_title->Text(), window->m_buttonOne->Title(),
                                                 window->m_buttonTwo1->Title(), window->m_buttonTwo2->Title()})
                    EXPECT_THAT(shown, testing::Not(testing::AnyOf(testing::StartsWith("TID_"), "GotIt", "TryAgain")));
            } else {
                EXPECT_NE(window->m_title->Text(), c.title);
            }
            Shot(*view, EnumName(c.type) + "_" + language);
            view->Close();
            EXPECT_TRUE(Closed(c.type));
        }
    }
    ZGameSettings::Instance()->currentLanguage("EN");
    // The error number shows as its digits; the exit window's second button takes its second colour.
    const Handle<PopupSomethingWrongView> wrong = Open<PopupSomethingWrongView>(PopupType::SomethingWrong, 2109000);
    EXPECT_EQ(wrong->SomethingWrongView->m_errcode->Text(), "2109000");
    EXPECT_EQ(wrong->SomethingWrongView->m_errcode->Alpha(), 1);
    wrong->Close();
    ASSERT_TRUE(Closed(PopupType::SomethingWrong));
    // Opened without a number, the window leaves the field empty instead of keeping the one from
    // the opening before.
    const Handle<PopupSomethingWrongView> bare = Open<PopupSomethingWrongView>(PopupType::SomethingWrong);
    EXPECT_EQ(bare->SomethingWrongView->m_errcode->Text(), "");
    bare->Close();
    ASSERT_TRUE(Closed(PopupType::SomethingWrong));
    const Handle<PopupExitView> exit = Open<PopupExitView>(PopupType::Exit);
    EXPECT_EQ(exit->ExitView->m_buttonTwo2->m_ctrl_btn_color->SelectedIndex(), 1);
    // Quitting and staying do not share a face.
    const auto face = [](Button& button) { return button.ChildAt(0).GetProperty("art").get<std::string>(); };
    // The colour index alone would not show that anything looks different, so the art of the
    // buttons' first child is compared as well.
    EXPECT_NE(face(*exit->ExitView->m_buttonTwo1), face(*exit->ExitView->m_buttonTwo2));
    exit->Close();
    ASSERT_TRUE(Closed(PopupType::Exit));
    // The must-update window has nothing to go back to: neither its corner nor the back key closes it.
    const Handle<PopupBreakingChangesView> update = Open<PopupBreakingChangesView>(PopupType::BreakingChanges);
    EXPECT_FALSE(update->view->m_Close->IsVisible());
    EXPECT_FALSE(update->BackForExit());
    // Its one button takes the player to the store page, through the desktop's opener.
    ScriptedDesktopOpener& desktop = ScriptedDesktopOpener::Install();
    // The opener was put in place before this click and keeps the address it is handed, which must
    // be the one from the store stub.
    update->view->m_buttonOne->Click({});
    EXPECT_THAT(desktop.opened, ElementsAre("https://store.example/dovecroft"));
}

TEST_F(SystemPopups, WindowsStandInTheMiddleOfEveryScreenWithTheirButtonsTappableByName) {
    Stage& stage = CurrentStage();
    // A panel that stays up through all four sizes, to see that it follows the stage as the screen
    // changes.
    const Handle<SceneObject> shade = SceneObject::Create("shade");
    const Handle<WidgetPanel> screen = shade->AddComponent<WidgetPanel>();
    screen->packageName = "Common";
    screen->componentName = "WaitingDialog";
    // Ratios from 1.33 (960 by 720) to 2.37 (2560 by 1080), so both a narrower and a wider screen
    // are tried around the 1.78 of 1280 by 720.
    for (const Vec2 pixels : {Vec2{1280, 720}, Vec2{960, 720}, Vec2{1680, 720}, Vec2{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << pixels.x << "x" << pixels.y);
        stage.SetScreenSize(pixels);
        // Centres are compared in screen pixels, after both have gone through the stage's own
        // conversion. At 1680 by 720 the middle is x 840, give or take one pixel.
        const Vec2 middle = stage.StageToScreen(stage.Root().LocalToStage(stage.Root().Size() / 2.f));
        // A screen covers the stage, however wide.
        ASSERT_TRUE(screen->ui());
        EXPECT_EQ(screen->ui()->Size(), stage.Root().Size());

        const Handle<PopupExitView> exit = Open<PopupExitView>(PopupType::Exit);
        ASSERT_TRUE(exit);
        const Container& window = *exit->uiNode;
        const Vec2 centre = stage.StageToScreen(window.LocalToStage(window.Size() / 2.f));
        EXPECT_NEAR(centre.x, middle.x, 1);
        EXPECT_NEAR(centre.y, middle.y, 1);
        EXPECT_NEAR(middle.x, pixels.x / 2, 1);

        const TapTargets& targets = Service<TapTargets>();
        for (const char* name : {"buttonTwo1", "buttonTwo2", "Close"})
            EXPECT_TRUE(targets.Find(name)) << name;
        // The single-button layout hides its button, so it is not offered.
        EXPECT_FALSE(targets.Find("buttonOne"));
        // The tap goes through the stage at the point reported for the name, down and up, so it
        // also shows that nothing lies over the button there.
        const std::optional<TapTarget> stay = targets.Find("buttonTwo2");
        ASSERT_TRUE(stay);
        stage.HandleScreenPointer(0, PointerPhase::Began, stay->point);
        stage.HandleScreenPointer(0, PointerPhase::Ended, stay->point);
        EXPECT_TRUE(Closed(PopupType::Exit));
    }
    shade->Destroy();
    stage.SetScreenSize({1280, 720});
}

// The bare message stands in the middle of the screen and offers its one button only.
TEST_F(SystemPopups, AMessageStandsInTheMiddleWithItsOneButton) {
    Stage& stage = CurrentStage();
    bool pressed = false;
    // The box is shown directly, not through the popup queue, so there is no view to close; the
    // button ends it.
    const Handle<Widget> box = MessageBox::Show("Title", "Text", {Unowned, [&](bool) { pressed = true; }}, "OK");
    ASSERT_TRUE(box);
    const Vec2 middle = stage.StageToScreen(stage.Root().LocalToStage(stage.Root().Size() / 2.f));
    const Vec2 centre = stage.StageToScreen(box->LocalToStage(box->Size() / 2.f));
    EXPECT_NEAR(centre.x, middle.x, 1);
    EXPECT_NEAR(centre.y, middle.y, 1);
    Common::UI_CommonWindow& window = *box->As<Common::UI_CommonWindow>();
    EXPECT_FALSE(window.m_Close->IsVisible());
    window.m_buttonOne->Click({});
    EXPECT_TRUE(pressed);
    // Closed at once, with no frame in between: either the handle is already empty or the widget
    // has left its parent.
    EXPECT_FALSE(box && box->Parent());
}

TEST_F(SystemPopups, NoConnectionCountsDownAfterAFailedTryAndClosesWhenTheNetworkReturns) {
    const auto closed = MakeRef<ClosePopupContext>();
    bool resolved = false;
    // The promise is hooked up before the window opens and must be resolved by the time it has
    // closed, which is how an opener learns of the end.
    closed->ClosedPromise.Then({Unowned, [&] { resolved = true; }});
    const Handle<PopupNoConnectionView> view = Open<PopupNoConnectionView>(PopupType::NoConnection, closed);
    Button& button = *view->NoConnectionView->m_buttonOne;
    RunSeconds(2);
    EXPECT_EQ(button.Title(), Text("TID_CODE_FB_CONNECT_ERROR_BTN")) << "no countdown before the first try";

    // The first click counts one retry and, with the network still away, starts the countdown at
    // ten seconds.
    button.Click({});
    EXPECT_EQ(Game().network->ConnectionRetryCount(), 1);
    RunFrames(1);
    EXPECT_EQ(button.Title(), "00:10");
    // 4.5 s leave 5.5, and the clock shows whole seconds rounded up, so 00:06. After 8 s more the
    // ten seconds are long over, yet the title stays at 00:01.
    RunSeconds(4.5);
    EXPECT_EQ(button.Title(), "00:06");
    RunSeconds(8);
    EXPECT_EQ(button.Title(), "00:01") << "the countdown rests on its last second";
    EXPECT_TRUE(button.IsEnabled());

    // A second failed try starts a fresh countdown; the network coming back closes the window.
    button.Click({});
    RunFrames(1);
    EXPECT_EQ(Game().network->ConnectionRetryCount(), 2);
    EXPECT_EQ(button.Title(), "00:10");
    // No click follows: the window notices the network by itself within the half second that
    // Closed runs.
    Game().network->reachable = true;
    EXPECT_TRUE(Closed(PopupType::NoConnection));
    EXPECT_TRUE(resolved);
}

TEST_F(SystemPopups, ButtonsCloseReconnectOrSignInAgain) {
    // Runs through the whole test and is never reset, so its value tells of earlier windows too: 1
    // after maintenance, 2 after the failure window, and still 2 at the end.
    int reconnects = 0;
    context->Injection().Get<ReconnectSignal>()->AddListener({Unowned, [&] { ++reconnects; }});
    std::vector<LogoutToPreloaderData> logouts;
    context->Injection().Get<LogoutToPreloaderSignal>()->AddListener(
        {Unowned, [&](LogoutToPreloaderData data) { logouts.push_back(data); }});
    int facebook = 0;
    context->Injection().Get<ConnectToFacebookSignal>()->AddListener({Unowned, [&] { ++facebook; }});

    // Maintenance and failure windows sign in again and stay; the failure window ignores the back key.
    const Handle<PopupMaintenanceModeView> maintenance = Open<PopupMaintenanceModeView>(PopupType::MaintenanceMode);
    maintenance->_panel->m_buttonOne->Click({});
    EXPECT_EQ(reconnects, 1);
    // Reconnecting does not close the window, so the test has to close it before the next can
    // open.
    EXPECT_FALSE(Closed(PopupType::MaintenanceMode));
    maintenance->Close();
    ASSERT_TRUE(Closed(PopupType::MaintenanceMode));
    // Its corner closes it as the back key does, tapped at its pixels as well as by name.
    Open<PopupMaintenanceModeView>(PopupType::MaintenanceMode);
    const std::optional<TapTarget> corner = Service<TapTargets>().Find("Close");
    ASSERT_TRUE(corner);
    CurrentStage().HandleScreenPointer(0, PointerPhase::Began, corner->point);
    CurrentStage().HandleScreenPointer(0, PointerPhase::Ended, corner->point);
    EXPECT_TRUE(Closed(PopupType::MaintenanceMode));
    EXPECT_EQ(reconnects, 1);
    const Handle<PopupSomethingWrongView> wrong = Open<PopupSomethingWrongView>(PopupType::SomethingWrong, 1);
    wrong->SomethingWrongView->m_buttonOne->Click({});
    EXPECT_EQ(reconnects, 2);
    wrong->PressedBack();
    EXPECT_FALSE(Closed(PopupType::SomethingWrong));
    wrong->Close();
    ASSERT_TRUE(Closed(PopupType::SomethingWrong));

    // A device guest has nothing to connect to; a social sign-in asks for it again.
    const Handle<PopupCantConnectFacebookView> social =
        Open<PopupCantConnectFacebookView>(PopupType::CantConnectFacebook);
    social->CantConnectFacebookView->m_buttonTwo2->Click({});
    EXPECT_EQ(facebook, 0);
    // The kind is changed under the open window. The same button now signals, so the session type
    // is read at the click and not when the window opens.
    KTLoadingContext::SetSessionType(KTSessionType::Facebook);
    social->CantConnectFacebookView->m_buttonTwo2->Click({});
    EXPECT_EQ(facebook, 1);
    // Playing on as a guest asks for a device session and leaves LogOutFacebook false, even though
    // the session is a Facebook one at this moment.
    social->CantConnectFacebookView->m_buttonTwo1->Click({});
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].SessionType, KTSessionType::Device);
    EXPECT_FALSE(logouts[0].LogOutFacebook);
    social->Close();
    ASSERT_TRUE(Closed(PopupType::CantConnectFacebook));

    // The permission window's corner button asks for the sign-in kind again, leaving the social network when in it.
    for (const KTSessionType kind : {KTSessionType::Facebook, KTSessionType::Device}) {
        // Two rounds that differ only in LogOutFacebook: true when the session is Facebook, false
        // for a device. Both ask for the choice of sign-in again.
        KTLoadingContext::SetSessionType(kind);
        const Handle<PopupPermissionView> permission = Open<PopupPermissionView>(PopupType::PermissionNeeded);
        EXPECT_EQ(permission->PermissionNeededView->m_buttonOne->Title(), Text("TID_CODE_FB_CONNECT_ERROR_BTN"));
        permission->PermissionNeededView->m_Close->Click({});
        EXPECT_EQ(logouts.back().SessionType, KTSessionType::ManualLoginSelection);
        EXPECT_EQ(logouts.back().LogOutFacebook, kind == KTSessionType::Facebook);
        permission->Close();
        ASSERT_TRUE(Closed(PopupType::PermissionNeeded));
    }
    EXPECT_EQ(logouts.size(), 3u);

    // Exit and confirm close from their buttons; the time-out window closes with a request still waiting.
    for (const auto& [type, press] : std::vector<std::pair<PopupType, std::function<void(Common::UI_CommonWindow&)>>>{
             {PopupType::Exit, [](Common::UI_CommonWindow& w) { w.m_buttonTwo2->Click({}); }},
             {PopupType::Exit, [](Common::UI_CommonWindow& w) { w.m_Close->Click({}); }},
             {PopupType::Confirm, [](Common::UI_CommonWindow& w) { w.m_buttonTwo1->Click({}); }},
             {PopupType::Confirm, [](Common::UI_CommonWindow& w) { w.m_buttonTwo2->Click({}); }},
             {PopupType::ConnectionTimeOut, [](Common::UI_CommonWindow& w) { w.m_buttonOne->Click({}); }},
             // The corners that show close their windows.
             {PopupType::MaintenanceMode, [](Common::UI_CommonWindow& w) { w.m_Close->Click({}); }},
             {PopupType::Confirm, [](Common::UI_CommonWindow& w) { w.m_Close->Click({}); }},
             {PopupType::ConnectionTimeOut, [](Common::UI_CommonWindow& w) { w.m_Close->Click({}); }},
         }) {
        SCOPED_TRACE(EnumName(type));
        // True just for the time-out window, and set anew in each round so it does not carry over
        // to the next.
        Game().server->waiting = type == PopupType::ConnectionTimeOut;
        const Handle<FPopupView> view = Open<FPopupView>(type);
        press(*view->uiNode->As<Common::UI_CommonWindow>());
        EXPECT_TRUE(Closed(type));
    }
    // None of the windows in the table asks for a reconnect, the time-out one included.
    EXPECT_EQ(reconnects, 2);
}

// A sign-in window closed with the back key, without a choice, leads back to the choice of how to sign in, leaving
// the social network when in it; the start-up behind it waits for the window and has no other way on.
TEST_F(SystemPopups, TheBackKeyOnASignInWindowLeadsBackToTheChoice) {
    std::vector<LogoutToPreloaderData> logouts;
    context->Injection().Get<LogoutToPreloaderSignal>()->AddListener(
        {Unowned, [&](LogoutToPreloaderData data) { logouts.push_back(data); }});
    // Four cases, two windows by two kinds of session. Both kinds lead to the choice; only
    // Facebook sets LogOutFacebook.
    for (const PopupType type : {PopupType::CantConnectFacebook, PopupType::PermissionNeeded})
        for (const KTSessionType kind : {KTSessionType::Facebook, KTSessionType::Apple}) {
            SCOPED_TRACE(EnumName(type) + " " + EnumName(kind));
            KTLoadingContext::SetSessionType(kind);
            // Emptied for each case, so a size of one after two presses means the second did
            // nothing.
            logouts.clear();
            const Handle<FPopupView> view = Open<FPopupView>(type);
            view->PressedBack();
            view->PressedBack();
            EXPECT_TRUE(Closed(type));
            ASSERT_EQ(logouts.size(), 1u) << "once, however often the key is pressed";
            EXPECT_EQ(logouts[0].SessionType, KTSessionType::ManualLoginSelection);
            EXPECT_EQ(logouts[0].LogOutFacebook, kind == KTSessionType::Facebook);
        }

    // The no-connection window's opener hears of the close, and signs in again from there.
    const auto closed = MakeRef<ClosePopupContext>();
    bool resolved = false;
    closed->ClosedPromise.Then({Unowned, [&] { resolved = true; }});
    // The network stub is unreachable, so it is the back key and not a returning connection that
    // closes this window.
    Open<PopupNoConnectionView>(PopupType::NoConnection, closed)->PressedBack();
    EXPECT_TRUE(Closed(PopupType::NoConnection));
    EXPECT_TRUE(resolved);
}

// A choice once made on a sign-in window holds: the back key in the moment before the preloader comes does nothing.
// A connect button with nothing to connect to makes no choice, and the back key still leads back to the choice.
TEST_F(SystemPopups, AChoiceOnASignInWindowHoldsAgainstTheBackKey) {
    std::vector<LogoutToPreloaderData> logouts;
    context->Injection().Get<LogoutToPreloaderSignal>()->AddListener(
        {Unowned, [&](LogoutToPreloaderData data) { logouts.push_back(data); }});
    int social = 0;
    context->Injection().Get<ConnectToFacebookSignal>()->AddListener({Unowned, [&] { ++social; }});
    context->Injection().Get<ConnectToAppleSignal>()->AddListener({Unowned, [&] { ++social; }});
    const auto guest = [](Common::UI_CommonWindow& w) { w.m_buttonTwo1->Click({}); };
    const auto connectAgain = [](Common::UI_CommonWindow& w) { w.m_buttonTwo2->Click({}); };
    const auto connect = [](Common::UI_CommonWindow& w) { w.m_buttonOne->Click({}); };
    const auto corner = [](Common::UI_CommonWindow& w) { w.m_Close->Click({}); };
    // Each case is one press followed by one back key, and holds what both together should leave.
    // With a device session, connecting again does nothing, so the back key makes the one
    // ManualLoginSelection and the window closes; with the Apple corner that entry comes from the
    // press, and the back key adds none.
    const struct {
        PopupType type;
        KTSessionType kind;
        std::function<void(Common::UI_CommonWindow&)> press;
        std::vector<KTSessionType> logouts;
        int social;
        // A window that led on stays until the preloader ends it.
        bool stays;
    } choices[] = {
        {PopupType::CantConnectFacebook, KTSessionType::Device, guest, {KTSessionType::Device}, 0, true},
        {PopupType::CantConnectFacebook, KTSessionType::Facebook, connectAgain, {}, 1, true},
        {PopupType::CantConnectFacebook, KTSessionType::Apple, connectAgain, {}, 1, true},
        {PopupType::CantConnectFacebook,
         KTSessionType::Device,
         connectAgain,
         {KTSessionType::ManualLoginSelection},
         0,
         false},
        {PopupType::PermissionNeeded, KTSessionType::Facebook, connect, {}, 1, true},
        {PopupType::PermissionNeeded, KTSessionType::Apple, corner, {KTSessionType::ManualLoginSelection}, 0, true},
        {PopupType::PermissionNeeded, KTSessionType::Device, connect, {KTSessionType::ManualLoginSelection}, 0, false},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(EnumName(c.type) + " " + EnumName(c.kind));
        KTLoadingContext::SetSessionType(c.kind);
        logouts.clear();
        social = 0;
        const Handle<FPopupView> view = Open<FPopupView>(c.type);
        // No frame runs between the press and the back key, so this is the moment in which a
        // choice already stands but the window is still there.
        c.press(*view->uiNode->As<Common::UI_CommonWindow>());
        view->PressedBack();
        std::vector<KTSessionType> kinds;
        // SessionType is optional here; value() throws if a logout came without one, which fails
        // the test.
        for (const LogoutToPreloaderData& logout : logouts)
            kinds.push_back(logout.SessionType.value());
        EXPECT_EQ(kinds, c.logouts);
        EXPECT_EQ(social, c.social);
        EXPECT_EQ(Closed(c.type), !c.stays);
        // The handle is empty once a window has closed and gone; one that stays has to be closed
        // before the next case.
        if (view)
            view->Close();
        ASSERT_TRUE(Closed(c.type));
    }
}

TEST_F(SystemPopups, LanguagePanelShowsTheAvailableLanguagesUnderTheirOwnNames) {
    // Spanish has no texts yet.
    for (const auto& row : Config::Table<Config::StringConfig>::Rows())
        if (row->Id == "TID_LANGUAGE_AVAILABLE")
            row->Es = "0";
    // Started again after the row was changed in memory, so that the list of available languages
    // is read with Spanish switched off.
    ZLocalizationManager::Instance()->Init();
    ZGameSettings::Instance()->currentLanguage("TR");

    const Handle<LanguagePanelView> panel = Open<LanguagePanelView>(PopupType::LanguagePanel);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->node->m_titleText->Text(), Text("TID_LANGUAGEPANEL"));
    std::vector<std::string> codes;
    for (const auto& [name, code] : panel->kvList)
        codes.push_back(code);
    // Spanish is missing, so Korean comes after Turkish with no gap. The code is Tr while the
    // setting says TR, and the third item is still the selected one below.
    EXPECT_THAT(codes, ElementsAre("EN", "PT", "Tr", "KR", "CHS", "JP"));
    List& list = *panel->node->m_languageList;
    ASSERT_EQ(list.NumItems(), 6);
    std::vector<std::string> shown;
    std::vector<bool> selected;
    for (int i = 0; i < list.NumItems(); ++i) {
        auto& item = dynamic_cast<Setting::UI_ButtonLanguageItem&>(*list.ItemAt(i));
        shown.push_back(item.Title());
        selected.push_back(item.IsSelected());
    }
    // Each item names its own language, also after the one that is left out.
    EXPECT_THAT(shown, ElementsAre("English", "Português", "Türkçe", "한국어", "简体中文", "日本語"));
    EXPECT_THAT(selected, ElementsAre(false, false, true, false, false, false));
    Shot(*panel, "LanguagePanel_TR");

    // The current language changes nothing; Korean is applied, kept for the next start and its branch used.
    list.ItemAt(2)->Click({});
    EXPECT_FALSE(panel->change);
    list.ItemAt(3)->Click({});
    EXPECT_TRUE(panel->change);
    // The choice reaches four places: the game settings, the localization manager, the stored
    // setting and the package branch, there in lower case.
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "KR");
    EXPECT_EQ(ZLocalizationManager::Instance()->CurrentLang(), "KR");
    EXPECT_EQ(Service<Settings>().GetString("UserSetLanguage", ""), "KR");
    EXPECT_EQ(Service<Packages>().Branch(), "kr");
    EXPECT_EQ(Service<Fonts>().PageCount(), 0u) << "the glyphs drawn so far are let go";
    Service<Packages>().SetBranch("");
    panel->node->m_buttonClose->Click({});
    EXPECT_TRUE(Closed(PopupType::LanguagePanel));

    // Six again in either language: Spanish stays out whatever the current one is.
    for (const std::string language : {"EN", "CHS"}) {
        ZGameSettings::Instance()->currentLanguage(language);
        const Handle<LanguagePanelView> again = Open<LanguagePanelView>(PopupType::LanguagePanel);
        EXPECT_EQ(again->node->m_languageList->NumItems(), 6);
        Shot(*again, "LanguagePanel_" + language);
        again->Close();
        EXPECT_TRUE(Closed(PopupType::LanguagePanel));
    }
}

TEST_F(SystemPopups, OlderLanguageDialogSwitchesInPlaceAndTipsAboutLanguagesToCome) {
    for (const auto& row : Config::Table<Config::StringConfig>::Rows())
        if (row->Id == "TID_LANGUAGE_AVAILABLE")
            row->Es = "0";
    ZLocalizationManager::Instance()->Init();
    // A stored value to compare with at the end: the dialog must leave it at EN though it switches
    // the language.
    Service<Settings>().SetString("UserSetLanguage", "EN");
    std::vector<std::string> tips;
    const Handle<SceneObject> listener = SceneObject::Create("tips");
    ZGameEventComponent::Create(listener.Get())
        ->Listen<GameEvents::PromptShowTip>(
            {Unowned, [&](GameEvents::PromptShowTip* tip) { tips.push_back(tip->text); }});
    const Handle<SceneObject> screen = SceneObject::Create("screen");
    const Handle<Canvas> canvas = screen->AddComponent<Canvas>();
    canvas->SetScreenSize({1280, 720});
    const Handle<ZUIManager> dialogs = SceneObject::Create("UIManager", screen.Get())->AddComponent<ZUIManager>();
    const Handle<ZGameDialogBase> pushed = dialogs->PushDialog("Main_Language_Dialog");
    const Handle<ZMainLanguageDialog> dialog = pushed.As<ZMainLanguageDialog>();
    ASSERT_TRUE(dialog);
    // Seven buttons, one more than the panel lists, because Spanish keeps its button and is marked
    // as not open.
    ASSERT_EQ(dialog->languageButtons.size(), 7u);
    SceneObject& root = *dialog->GetObject();
    EXPECT_TRUE(root.Find("panel/list/EN/chose")->IsActiveSelf());
    EXPECT_TRUE(root.Find("panel/list/ES/not_open")->IsActiveSelf());
    EXPECT_FALSE(root.Find("panel/list/KR/not_open")->IsActiveSelf());

    // OnLanguage takes no argument and works from what the canvas has selected, so the selection
    // has to be made first.
    const auto press = [&](const char* code) {
        canvas->SetSelected(root.Find(std::string("panel/list/") + code).Get());
        dialog->OnLanguage();
    };
    // A language without texts gives a tip and nothing else: the setting stays EN and the dialog
    // stays on top.
    press("ES");
    EXPECT_THAT(tips, ElementsAre(Text("TID_CODE_LANGUAGE_COMING")));
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "EN");
    EXPECT_EQ(dialogs->GetTop(), pushed);

    press("KR");
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "KR");
    EXPECT_EQ(tips.size(), 2u);
    EXPECT_EQ(tips.back(), Text("TID_UI_CHANGE_LANGUAGE_SUCCEED"));
    EXPECT_TRUE(root.Find("panel/list/KR/chose")->IsActiveSelf());
    EXPECT_EQ(Service<Settings>().GetString("UserSetLanguage", ""), "EN") << "kept for this run only";
    // After a switch the dialog goes away by itself within the second, without a Close from here.
    RunSeconds(1);
    EXPECT_FALSE(dialogs->GetTop());
}

} // namespace
