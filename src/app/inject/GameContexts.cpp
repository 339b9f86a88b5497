/*
 * Wires up the game's contexts: which command answers which signal, which mediator serves which
 * view, and which object is injected for which type. The preloader context maps the sequence that
 * loads configuration and assets and then the main scene; the game context maps login, popups and
 * server. Bindings are only declared while mapping. The game context's Start then connects the
 * hooks that tutorial, store and state report call back through, and dispatches StartSignal last
 * to set the login sequence going.
 */
#include "app/inject/GameContexts.h"

#include "analytics/RateView.h"
#include "app/StateReport.h"
#include "app/content/DownloadTipView.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/ApplicationLifecycle.h"
#include "app/login/LoginCommand.h"
#include "app/login/LoginContext.h"
#include "app/login/ReconnectCommands.h"
#include "app/login/ShowLoginPopupCommand.h"
#include "app/login/SignInCommands.h"
#include "app/login/StartupCommands.h"
#include "app/preloader/LoadingTips.h"
#include "app/preloader/PreloaderCommands.h"
#include "app/preloader/PreloaderUIView.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/DelayedDispatcher.h"
#include "core/ZSingleton.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "home/windows/blueprint/BluePrint.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/decoration/DecorationSelect.h"
#include "home/windows/energy/EnergyView.h"
#include "home/windows/facebook/FacebookView.h"
#include "home/windows/main/ZMainDialog.h"
#include "home/windows/roomswitch/RoomSwitchView.h"
#include "home/windows/setting/MainSettingPanel.h"
#include "home/windows/setting/ProfilePanel.h"
#include "live/BackpackView.h"
#include "live/LetterPopView.h"
#include "live/LiveWindows.h"
#include "live/RouletteSelectView.h"
#include "live/WinStreakPreItemView.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/sdk/Reporting.h"
#include "platform/widgets/Widget.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "server/ConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "server/ServerBindings.h"
#include "server/SessionModel.h"
#include "server/signin/KTFacebookService.h"
#include "server/social/CacheFriendsPicturesCommand.h"
#include "store/ADBreakView.h"
#include "store/AdvertOfferViews.h"
#include "store/AvoidAdvertisingView.h"
#include "store/AwardView.h"
#include "store/DailyTradingView.h"
#include "store/DiscountDiamondView.h"
#include "store/ShopView.h"
#include "store/StoreWindows.h"
#include "store/ZDesktopStoreSheets.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroMask.h"
#include "tile/M3GameManager.h"
#include "tile/M3Item.h"
#include "tile/M3ItemView.h"
#include "tile/windows/TileBuyPropsView.h"
#include "tile/windows/TileFailedView.h"
#include "tile/windows/TileGiftViews.h"
#include "tile/windows/TileWinView.h"
#include "toolkit/push/PushNotifications.h"
#include "toolkit/social/SocialGameServices.h"
#include "toolkit/timers/Timers.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/BackManager.h"
#include "ui/framework/DisplayManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/packages/MainUICanvas.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupView.h"
#include "ui/windows/CommonView.h"
#include "ui/windows/LanguagePanel.h"
#include "ui/windows/SystemPopups.h"
#include "uibindings/BluePrint.h"
#include "uibindings/Common.h"
#include "uibindings/Decoration.h"
#include "uibindings/Rategame.h"
#include "uibindings/Setting.h"

namespace {

// Held as a process-wide service, so the choice survives the end of the context that made it.
struct NextSession {
    std::optional<KTSessionType> kind;
};

// Gives the application context the game context's popup queue, mask, session and server, through which code that
// talks over the event bus reaches them.
void InjectApplicationContext(Binder& injection) {
    // The objects come from the game context's bindings, so these must be mapped first. Each start
    // of a game context overwrites the fields, which moves code that goes through the application
    // context over to the newest session and server.
    ApplicationContext& context = ApplicationContext::Instance();
    context.ShowPopupSignal = injection.Get<ShowPopupSignal>();
    context.SessionModel = injection.Get<ISessionModel>();
    context.LoginSettingsModel = injection.Get<LoginSettingsModel>();
    context.GameServerMediator = injection.Get<IGameServerMediatorService>();
    context.ChangeMaskVisible = injection.Get<ChangeMaskVisibleSignal>();
    context.ChangeMaskColorSignal = injection.Get<ChangeMaskColorSignal>();
}

} // namespace

// Shared bindings are made by the first context only, and later contexts reach them through it.
// The logout command is bound in each context instead, so a logout works from the preloader as
// well as from the game.
void KTCommonContext::MapBindings() {
    if (IsFirst())
        MapSharedBindings();
    BindCommands<LogoutToPreloaderSignal>().To<LogoutToPreloaderCommand>();
}

void KTCommonContext::MapSharedBindings() {
    Injection().Bind<LoadLoadingTipsSignal>().ToSingleton().Shared();
    // One dispatcher for all: a delay ends with the dispatcher that holds it, and the return to the preloader waits
    // out its delay after the command that asked for it has gone.
    Injection().Bind<IDelayedDispatcher>().ToSingleton<DelayedDispatcher>().Shared();
    BindConfigurationManager();
    SetCrashReporterUserId();
}

// Without a settings object no configuration manager is bound at all. The binding is shared
// because the game context asks for it too, when it sets up the social services.
void KTCommonContext::BindConfigurationManager() {
    const std::shared_ptr<ConfigurationSettingsObject> settings = ConfigurationSettings::Instance();
    if (!settings)
        return;
    Injection()
        .Bind<IConfigurationManager>()
        .ToValue(Ref<IConfigurationManager>(MakeRef<ConfigurationManager>(settings)))
        .Shared();
}

// Reporting must not stop the start of the game, so a refusal is logged and mapping goes on.
void KTCommonContext::SetCrashReporterUserId() {
    try {
        Service<Analytics>().SetUserId(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
    } catch (const std::exception& error) {
        Log::Error(std::string("The crash reporter refused the user id: ") + error.what());
    }
}

void KTPreloaderContext::MapBindings() {
    KTCommonContext::MapBindings();
    BindMediator<PreloaderUIView, PreloaderUIMediator>();
    // The binding is built in steps because its first command is optional. With the connectivity
    // check the sequence has five commands, without it four. The order matters: the server's
    // configuration is loaded before the assets are updated, and the main scene comes last, when
    // both are ready.
    CommandBinding preStart = BindCommands<PreStartSignal>();
    // Read once, while mapping. A later change of the flag does not alter the sequence.
    if (ApplicationContext::Instance().CheckConnectivity)
        preStart.To<Kestrova::Preloader::Commands::CheckConnectivityCommand>();
    preStart.To<LoadServerGlobalConfigCommand>()
        .To<AssetUpdateCommand>()
        .To<ConfigSetupCommand>()
        .To<LoadMainSceneCommand>()
        .InSequence();
}

// The order within the sequence at the end is the order of login. The server clock is bound
// through a shared pointer that has no owner, only an address, so releasing the last reference
// never deletes the singleton behind it.
void KTGameContext::MapBindings() {
    KTCommonContext::MapBindings();
    BindMediator<ApplicationLifecycleView, ApplicationLifecycleMediator>();
    // The lifecycle mediator dispatches these three signals, and each runs one command.
    BindCommands<ApplicationPauseSignal>().To<ApplicationPauseCommand>();
    BindCommands<ApplicationQuitSignal>().To<ApplicationQuitCommand>();
    BindCommands<ApplicationFocusSignal>().To<ApplicationFocusCommand>();
    // No command is bound to this signal or the next. They are singletons so that sender and
    // listener meet on one instance: the mediator dispatches the back signal, and Start connects
    // the back manager to the same object.
    Injection().Bind<ApplicationBackSignal>().ToSingleton();
    Injection().Bind<ContextBeingDestroyedSignal>().ToSingleton();
    // The one clock of the game, which the rest of the game reads too.
    Injection().Bind<IServerTimeTranslator>().ToValue(Ref<IServerTimeTranslator>(
        std::shared_ptr<IServerTimeTranslator>(std::shared_ptr<void>(), &ServerTimeTranslator::Instance())));
    Injection().Bind<LoginContext>().ToSingleton();
    Injection().Bind<LoginSettingsModel>().ToSingleton();
    // With or without a game server: a failed social or Apple sign-in says why. A guest who starts without a
    // server meets none of these windows, as the login then starts offline.
    BindCommands<ShowLoginPopupSignal>().To<ShowLoginPopupCommand>();
    Injection().Bind<ResponseLoginSuccessSignal>().ToSingleton();
    Injection().Bind<StartupSequenceCompleteSignal>().ToSingleton();
    SetupFacebook();
    // The toolkit's frame timers, on its persistent helper; nothing asks for them yet.
    const Handle<TimerRunner> timers = PDMonoHelper::HelperGameObject().GetObject()->AddComponent<TimerRunner>();
    // Injected code sees the interface only. The component itself sits on the persistent helper
    // object, not on an object of this scene.
    Injection().Bind<ITimerRunner>().ToValue(Handle<ITimerRunner>(timers.Get()));
    BindCommands<ReconnectSignal>().To<ReconnectCommand>();
    BindCommands<ConnectToFacebookSignal>().To<ReconnectAsFacebookCommand>();
    BindCommands<ConnectToAppleSignal>().To<ReconnectAsAppleCommand>();
    BindCommands<CacheFriendsPicturesSignal>().To<CacheFriendsPicturesCommand>();
    BindCommands<FullStateUpdateSignal>().To<FullStateUpdateCommand>();
    MapPopupBindings();
    ServerBindings::Bind(Injection());
    SetupSocialGameServices();
    // Seven commands, or eight when connectivity is to be checked. The check goes in right after
    // StartCommand, before any login step. Both social logins come before the general
    // LoginCommand, and the completion command closes the sequence. InSequence makes each command
    // wait for the one before it, so a retained command holds up the rest.
    CommandBinding startup = BindCommands<StartSignal>();
    startup.To<StartCommand>();
    if (ApplicationContext::Instance().CheckConnectivity)
        startup.To<CheckConnectivityCommand>();
    startup.To<PreLoginCommand>()
        .To<FacebookLoginCommand>()
        .To<AppleLoginCommand>()
        .To<LoginCommand>()
        .To<PostLoginCommand>()
        .To<StartupSequenceCompleteCommand>()
        .InSequence();
}

void KTGameContext::SetupSocialGameServices() {
    // Making the manager sets up the device's game services; nothing asks it for anything yet.
    const Ref<IConfigurationManager> configuration = Injection().Get<IConfigurationManager>();
    // The manager is given a plain pointer to the configuration manager and does not own it
    // through that. The shared binding is what keeps the object alive, so it has to outlast the
    // manager.
    Injection().Bind<PlimsaTools::SocialGameServices::ISocialGameServicesManager>().ToValue(
        Ref<PlimsaTools::SocialGameServices::ISocialGameServicesManager>(
            std::make_shared<PlimsaTools::SocialGameServices::SocialGameServicesManager>(configuration.get())));
}

void KTGameContext::SetupPushNotifications() {
    using namespace PlimsaTools::PushNotifications;
    Injection().Bind<IPushNotificationsService>().ToValue(
        Ref<IPushNotificationsService>(PushNotificationsServiceFactory::CreatePushNotificationsService()));
}

// Both are bound by interface and as singletons, so all code in this context works with the same
// Facebook state.
void KTGameContext::SetupFacebook() {
    Injection().Bind<IFacebookManager>().ToSingleton<PlimsaFacebookManager>();
    Injection().Bind<IKTFacebookService>().ToSingleton<KTFacebookService>();
}

// Maps the popup signals and models first, then one mediator for each window. A new window needs
// its own line here, or its view will get no mediator. If its layout comes from a package, that
// package's BindAll belongs here too.
void KTGameContext::MapPopupBindings() {
    Injection().Bind<ShowPopupSignal>().ToSingleton();
    Injection().Bind<OnShowPopupSignal>().ToSingleton();
    Injection().Bind<OnHidePopupSignal>().ToSingleton();
    Injection().Bind<ChangeMaskVisibleSignal>().ToSingleton();
    Injection().Bind<ChangeMaskColorSignal>().ToSingleton();
    Injection().Bind<LoadingPopupSignal>().ToSingleton();
    // One model for the context: Start hands this same object to the tutorial mask, the store
    // sheets and the state report, which all ask it for the current popup.
    Injection().Bind<PopupManagerModel>().ToSingleton();
    Injection().Bind<BackManager>().ToSingleton();
    Injection().Bind<DisplayManager>().ToSingleton();
    // The canvas is looked up once, now, so it has to be in the scene before the context maps its
    // bindings.
    Injection().Bind<IMainUICanvas>().ToValue(Handle<IMainUICanvas>(FindComponent<MainUICanvas>().Get()));
    BindMediator<PopupManagerView, PopupManagerMediator>();
    BindMediator<CommonView, CommonMediator>();
    // The popups below are typed views of these packages' windows.
    Common::CommonBinder::BindAll();
    Setting::SettingBinder::BindAll();
    BindMediator<AwardView, AwardMediator>();
    BindMediator<ADBreakView, ADBreakMediator>();
    BindMediator<ADEnegyView, ADEnegyMediator>();
    BindMediator<ADBuyFurnitureView, ADBuyFurnitureMediator>();
    BindMediator<FreeBoosterView, FreeBoosterMediator>();
    BindMediator<AdFurnitrueFirstShowView, AdFurnitrueFirstShowMediator>();
    BindMediator<ShopView, ShopMediator>();
    BindMediator<DiscountDiamondView, DiscountDiamondMediator>();
    BindMediator<AvoidAdvertisingView, AvoidAdvertisingMediator>();
    BindMediator<DailyTradingView, DailyTradingMediator>();
    BindMediator<BackpackView, BackpackMediator>();
    BindMediator<LetterPopView, LetterPopMediator>();
    BindMediator<WinStreakPreItemView, WinStreakPreMediator>();
    BindMediator<RouletteSelectView, RouletteSelectMediator>();
    // The windows of the features that the tables keep shut, and the download tip.
    BindMediator<ShopExtendView, ShopExtendMediator>();
    BindMediator<AdShopView, AdShopMediator>();
    BindMediator<VIPView, VIPMediator>();
    BindMediator<VIPRewardView, VIPRewardMediator>();
    BindMediator<ChristmasSaleView, ChristmasSaleMediator>();
    BindMediator<DownloadTipView, DownloadTipMediator>();
    BindMediator<RouletteView, RouletteMediator>();
    BindMediator<RouletteSuperView, RouletteSupeMeditor>();
    BindMediator<DailyGiftView, DailyGiftMediator>();
    BindMediator<DailyPopRewardsView, DailyPopRewardsMediator>();
    BindMediator<StageAwardView, StageAwardMediator>();
    BindMediator<StageRewardIntroView, StageRewardIntroMediator>();
    BindMediator<StageRewardPanelView, StageRewardPanelMediator>();
    BindMediator<WinStreakIntroView, WinStreakIntroMediator>();
    BindMediator<WinStreakPanelView, WinStreakPanelMediator>();
    BindMediator<MakeoverAwardView, MakeoverAwardMediator>();
    BindMediator<MakeoverCardView, MakeoverCardMediator>();
    BindMediator<MakeoverIntroView, MakeoverIntroMediator>();
    BindMediator<MakeoverLeaveView, MakeoverLeaveMediator>();
    BindMediator<MakeoverMainView, MakeoverMainMediator>();
    BindMediator<TileWinView, TileWinMediator>();
    BindMediator<TileRewardView, TileRewardMediator>();
    BindMediator<TileGetRewardView, TileGetRewardMediator>();
    BindMediator<TileFailedView, TileFailedMediator>();
    BindMediator<TileReplayView, TileReplayMediator>();
    BindMediator<TileEndGameView, TileEndGameMediator>();
    BindMediator<TileEndGameWithMysteryGiftView, TileEndGameWithMysteryGiftMediator>();
    BindMediator<TileBuyPropsView, TileBuyPropsMediator>();
    BindMediator<TileCardGiftView, TileCardGiftMediator>();
    BindMediator<TileBonusGiftView, TileBonusGiftMediator>();
    BindMediator<TileMysteryGiftView, TileMysteryGiftMediator>();
    BindMediator<TileBalloonAwardView, TileBalloonAwardMediator>();
    BindMediator<LanguagePanelView, LanguagePanelMediator>();
    // The generated classes of this package are registered beside the views that use them, as are
    // those of the decoration and blueprint packages below.
    Rategame::RategameBinder::BindAll();
    BindMediator<RateView, RateMediator>();
    BindMediator<FeedBackView, FeedBackMediator>();
    Decoration::DecorationBinder::BindAll();
    BluePrint::BluePrintBinder::BindAll();
    BindMediator<DecorationSelectView, DecorationSelectMediator>();
    BindMediator<DecorationBuyView, DecorationBuyMediator>();
    BindMediator<DecorationProgressView, DecorationProgressMediator>();
    BindMediator<BluePrintView, BluePrintMediator>();
    BindMediator<FacebookView, FacebookMediator>();
    BindMediator<MainView, MainMediator>();
    Injection().Bind<IStoreUrlUtility>().ToNew<StoreUrlUtility>();
    BindMediator<PopupCantConnectFacebookView, PopupCantConnectFacebookMediator>();
    BindMediator<PopupBreakingChangesView, PopupBreakingChangesMediator>();
    BindMediator<PopupNoConnectionView, PopupNoConnectionMediator>();
    BindMediator<PopupPermissionView, PopupPermissionMediator>();
    BindMediator<PopupExitView, PopupExitMediator>();
    BindMediator<PopupSomethingWrongView, PopupSomethingWrongMediator>();
    BindMediator<PopupConfirmView, PopupConfirmMediator>();
    BindMediator<PopupMaintenanceModeView, PopupMaintenanceModeMediator>();
    BindMediator<PopupConnectionTimeOutView, PopupConnectionTimeOutMediator>();
    // The home screen's windows.
    BindMediator<EnergyView, EnergyMediator>();
    BindMediator<RoomSwitchView, RoomSwitchMediator>();
    BindMediator<RoomDownloadingView, RoomDownloadingMediator>();
    BindMediator<MainSettingPanelView, MainSettingPanelMediator>();
    BindMediator<ProfilePanelView, ProfilePanelMediator>();
    BindMediator<NameSettingPanelView, NameSettingPanelMediator>();
}

// Installs the hooks before the first command runs. The base class starts first, then come the
// hooks, the application context and the server communicator. StartSignal goes last, because its
// commands may run at once and rely on all of these.
void KTGameContext::Start() {
    KTCommonContext::Start();
    // A function rather than a value, so the popup code reads the state as it is at the time it
    // asks.
    Service<PopupGameState>().current = [] { return Service<ApplicationContext>().State(); };
    // The runtime is looked up on each call, since it may not exist yet or may have gone. Without
    // one no intro is running.
    Service<TutorialGate>().isIntroRunning = [] {
        const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
        return runtime && runtime->IsIntroRunning();
    };
    // Decides whether the tutorial lets a tile be touched. With no runtime, or a runtime without
    // intro logic, the handle is null and every tile is allowed. Only an existing intro can refuse
    // one.
    Service<TutorialGate>().isCoordValid = [](int itemId) {
        const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
        const Handle<ZIntroLogic> intro = runtime ? runtime->GetLogic<ZIntroLogic>() : nullptr;
        return !intro || intro->IsCoordValid(itemId);
    };
    // The tutorial cuts its holes around the tiles that a step names, where the board shows them.
    ZIntroMask::HighlightItemPosition() = [](int itemId) -> std::optional<Vec2> {
        const Handle<M3GameManager> board = M3GameManager::Instance();
        const Ref<M3Item> item = board ? board->GetHighlightItem(itemId) : nullptr;
        // A found item implies a board, so the last test can go through the board pointer. A
        // missing board, item, item view or camera gives no position.
        if (!item || !item->m_ItemView || !board->m_GameCamera)
            return std::nullopt;
        // The tile's place in the world is turned into screen coordinates by the board's own
        // camera, which is the one that shows it.
        return board->m_GameCamera->WorldToScreen(item->m_ItemView->GetObject()->Position());
    };
    // A popup that opens over a tutorial step has the shade step aside, unless the step points into that popup.
    ZIntroMask::PopupOver() = [popups = Injection().Get<PopupManagerModel>()](const Widget* highlighted) {
        // The model is captured by reference count, so the hook can use it for as long as the hook
        // is installed.
        const Handle<PopupView> current = popups->GetCurrentPopup();
        // A popup that exists but is hidden does not cover the tutorial.
        if (!current || !current->GetObject()->IsActiveInHierarchy())
            return false;
        // A popup of another class has no such node. The holder is then null, the loop below is
        // skipped, and the popup counts as lying over the step.
        const auto* window = dynamic_cast<const FPopupView*>(current.Get());
        const Widget* holder = window ? window->uiNode.Get() : nullptr;
        // Climbs from the highlighted widget to the root. For a button in a panel in the popup's
        // window, it tests button, panel and window, finds the holder and answers false, so the
        // shade stays. A widget elsewhere, or none, ends the climb without a match and gives true.
        for (const Widget* widget = highlighted; widget && holder; widget = widget->Parent().Get())
            if (widget == holder)
                return false;
        return true;
    };
    // The desktop store's sheet goes with the window that sells.
    ZDesktopStoreSheets::Seller() = [popups = Injection().Get<PopupManagerModel>()] {
        // The current popup is taken as the seller, whichever it is.
        return popups->GetCurrentPopup();
    };
    // From here a back press runs from the view through the mediator and the back signal to the
    // back manager.
    const Ref<BackManager> back = Injection().Get<BackManager>();
    back->Connect(*Injection().Get<ApplicationBackSignal>());
    ReportWindows();
    InjectApplicationContext(Injection());
    ServerBindings::SetupServerCommunicator(Injection());
    Injection().Get<StartSignal>()->Dispatch();
}

// Registers one reader for each entry of the state report. The readers look everything up when
// they are called, so they can be registered before any dialog, popup or player exists.
void KTGameContext::ReportWindows() {
    StateReport& report = Service<StateReport>();
    report.Provide("screen", {this, [] {
                                  // The two dialog managers are asked in turn. A dialog on top in
                                  // the first hides one in the second, and an empty name means
                                  // that neither has any open.
                                  if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                                      if (const Handle<ZGameDialogBase> top = dialogs->GetTop())
                                          return Json(top->dialogName());
                                  if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
                                      if (const Handle<ZViewDialog> top = dialogs->GetTop())
                                          return Json(top->dialogName());
                                  return Json("");
                              }});
    const Ref<PopupManagerModel> popups = Injection().Get<PopupManagerModel>();
    report.Provide("popup", {this, [popups] {
                                 const Handle<PopupView> current = popups->GetCurrentPopup();
                                 // A popup without data has no type to name and is reported like
                                 // no popup, as an empty string.
                                 return Json(current && current->PopupData ? EnumName(current->PopupData->popupType)
                                                                           : std::string());
                             }});
    // The player's balances, once a player is loaded.
    const auto player = [this](auto read) {
        // Turns a reader of the player data into a report entry. It gives 0 until the user data
        // and its loaded content both exist, so the readers passed in may rely on a loaded player.
        // For example, the coins entry reads 0 during login and the real balance afterwards.
        return Callback<Json()>{this, [read] {
                                    const Ref<ZUserData> data = ZGameRuntime::UserData();
                                    return data && data->GetData() ? Json(read(*data)) : Json(0);
                                }};
    };
    report.Provide("level", player([](const ZUserData& data) { return data.GetLevel(); }));
    report.Provide("coins", player([](const ZUserData& data) { return data.GetCoins(); }));
    report.Provide("gems", player([](const ZUserData& data) { return data.GetGems(); }));
    // Energy is a part of its own that may be missing from a loaded player, so it needs a second
    // test and also falls back to 0.
    report.Provide("energy",
                   player([](const ZUserData& data) { return data.ZEnergyData ? data.ZEnergyData->curValue() : 0; }));
}

void KTPreloaderBootstrap::OnCreated() {
    MakeContext<KTPreloaderContext>().Start();
}

void KTGameRoot::OnCreated() {
    // The root is set before the context is made, so it is in place for whatever the start of the
    // context creates.
    Service<SingletonViewRoot>().root = GetObject();
    MakeContext<KTGameContext>().Start();
}

// Passing no value clears an earlier choice.
void KTLogoutContext::SetNextSessionType(std::optional<KTSessionType> nextSessionType) {
    Service<NextSession>().kind = nextSessionType;
}

// Reading does not use the choice up: the same kind is returned until it is set again. It is empty
// if none was ever set.
std::optional<KTSessionType> KTLogoutContext::AutoUseSessionType() {
    return Service<NextSession>().kind;
}
