/*
 * Tests how the connectivity service decides whether the game is online and what it does when it
 * is not. The fixture listens to the popup and reconnect signals in place of the real screens,
 * keeps each popup's closing context, and lets a test close a popup by resolving its promise. A
 * derived fixture runs the start-up check as the first command of a sequence and watches whether
 * the next one is reached. Server addresses and the forced status live in process-wide singletons,
 * so every test sets them up and puts them back.
 */
#include "server/ConnectivityService.h"
#include "app/context/ApplicationContext.h"
#include "app/login/ReconnectCommands.h"
#include "ui/popup/PopupView.h"

#include "platform/inject/Context.h"
#include "server/ResponseHandlingService.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

using Status = Tobrin::NetworkStatusManager::ReachableStatus;

// Also an Object, because listeners are registered together with the object they belong to.
class Connectivity : public testing::Test, public Object {
protected:
    Connectivity() {
        // The signals are singletons in the binder, so the listeners added below hang on the same
        // instances that the service gets from it.
        binder.Bind<ShowPopupSignal>().ToSingleton();
        binder.Bind<ReconnectSignal>().ToSingleton();
        binder.Bind<IConnectivityService>().ToSingleton<ConnectivityService>();
        binder.Get<ShowPopupSignal>()->AddListener({this, [this](const Ref<ShowPopupData>& request) {
                                                        shown.push_back(request->popupType);
                                                        // The cast throws if the request carries any other
                                                        // kind of context, which fails the test at the
                                                        // dispatch.
                                                        closing.push_back(
                                                            std::any_cast<Ref<ClosePopupContext>>(request->Context));
                                                    }});
        binder.Get<ReconnectSignal>()->AddListener({this, [this] { ++reconnects; }});
        // With no server set the service reports offline whatever the status says, so the online
        // cases need an address.
        ApplicationContext::Instance().Servers.fill("http://game.test");
    }
    // The singletons outlive the fixture; without this a forced status would leak into the next
    // test.
    ~Connectivity() override {
        ApplicationContext::Instance().Servers.fill("");
        Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::Real;
    }

    IConnectivityService& Service() { return *binder.Get<IConnectivityService>(); }
    // Plays the part of the player closing a popup. Indexes match those in shown, and at() throws
    // if that popup was never requested.
    void Close(size_t index) { closing.at(index)->ClosedPromise.Resolve(); }

    Binder binder;
    std::vector<PopupType> shown;
    std::vector<Ref<ClosePopupContext>> closing;
    int reconnects = 0;
};

TEST_F(Connectivity, FollowsTheForcedStatusOfTheDebugOptions) {
    EXPECT_TRUE(Service().IsInternetReachable());
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceFalse;
    EXPECT_FALSE(Service().IsInternetReachable());
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceTrue;
    EXPECT_TRUE(Service().IsInternetReachable());
}

TEST_F(Connectivity, SignsInAgainOnceWhenTheNoConnectionPopupClosesWithRelogin) {
    Service().ShowNoConnection(true, {});
    Service().ShowNoConnection(false, {});
    // Two requests give two popups; the second is not merged into the first.
    ASSERT_EQ(shown, (std::vector{PopupType::NoConnection, PopupType::NoConnection}));
    Close(0);
    Close(1);
    // Only the first popup asked for a new sign-in, so closing both counts one.
    EXPECT_EQ(reconnects, 1);
}

TEST_F(Connectivity, RunsTheCallbackWhenThePopupClosesWithoutRelogin) {
    int calls = 0;
    Service().ShowNoConnection(false, {this, [&calls] { ++calls; }});
    // The callback must wait for the closing, not run when the popup is requested.
    EXPECT_EQ(calls, 0);
    Close(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reconnects, 0);
}

TEST_F(Connectivity, WithoutAGameServerPlaysOfflineAndAsksNobodyToConnect) {
    ApplicationContext::Instance().Servers.fill("");
    // Even the forced online status does not help without a server.
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceTrue;
    EXPECT_FALSE(Service().IsInternetReachable());
    int calls = 0;
    Service().ShowNoConnection(false, {this, [&calls] { ++calls; }});
    Service().ShowNoConnection(true, {});
    EXPECT_TRUE(shown.empty());
    // With no popup to wait for, the callback and the reconnect happen at once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reconnects, 1);
}

TEST_F(Connectivity, AnnouncesAnswersThatCameBack) {
    int announced = 0;
    Service().RequestSucceededSignal().AddListener({this, [&announced] { ++announced; }});
    Service().SuccessfulConnectionResponse();
    EXPECT_EQ(announced, 1);
}

// The start-up step waits on the popup only while offline.
class StartupCheck : public Connectivity {
protected:
    // A signal type of its own, so the sequence is bound to nothing else.
    class Signalled : public Signal<> {};

    StartupCheck() {
        // Hands over the fixture's own instances, so popups raised by the command are recorded in
        // shown.
        context.Injection().Bind<ShowPopupSignal>().ToValue(binder.Get<ShowPopupSignal>());
        context.Injection().Bind<ReconnectSignal>().ToValue(binder.Get<ReconnectSignal>());
        context.Injection().Bind<IConnectivityService>().ToValue(binder.Get<IConnectivityService>());
        context.BindCommands<Signalled>().To<CheckConnectivityCommand>().To<Marker>().InSequence();
    }

    // Counts how often the sequence got past the check. The counter is static because the test
    // never holds the command object.
    struct Marker : Command {
        void Execute() override { ++reached; }
        static inline int reached = 0;
    };

    Context context;
};

TEST_F(StartupCheck, HoldsTheSequenceOnThePopupWhileOffline) {
    // The static count survives between tests and has to start from 0 here.
    Marker::reached = 0;
    context.Injection().Get<Signalled>()->Dispatch();
    EXPECT_EQ(Marker::reached, 1);
    EXPECT_TRUE(shown.empty());

    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceFalse;
    context.Injection().Get<Signalled>()->Dispatch();
    // Still 1: the second run is held at the check until the popup closes.
    EXPECT_EQ(Marker::reached, 1);
    // Stops the test here if no popup came, since the next step needs one to close.
    ASSERT_EQ(shown.size(), 1u);
    Close(0);
    EXPECT_EQ(Marker::reached, 2);
}

} // namespace
