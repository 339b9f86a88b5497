/*
 * Builds the preloader's and the game's contexts as two scene objects and checks what the game's
 * bindings hand out. A test that needs deployment settings loads them before it starts the
 * contexts, because the session takes its preset device id from them. The game context here leaves
 * out its start-up sequence, so the tests see the bindings alone.
 */
#include "app/inject/GameContexts.h"

#include "app/login/LoginCommand.h"
#include "core/DelayedDispatcher.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/content/DataFolder.h"
#include "server/SessionModel.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

// The game context with all its bindings, but without the start-up sequence that its start dispatches.
class MappedGameContext : public KTGameContext {
public:
    using KTGameContext::KTGameContext;
    void Start() override { Context::Start(); }
};

// The two scenes' contexts as the game makes them: the preloader's first, then the game's as its child.
class GameContexts : public testing::Test {
protected:
    // The folder member is built before this body runs, so its path exists when the data folder is
    // opened on it, ahead of any context.
    GameContexts() { DataFolder::OpenAsService(folder.Path()); }

    Context& StartBoth() {
        SceneObject::Create("preloader")->AddComponent<ContextView>()->MakeContext<KTPreloaderContext>().Start();
        MappedGameContext& game =
            SceneObject::Create("KTGameRoot")->AddComponent<ContextView>()->MakeContext<MappedGameContext>();
        game.Start();
        return game;
    }

    // Wraps the given server settings in a main root with a master configuration, so a test names
    // only the fields it cares about.
    static void LoadDeployment(const Json& server) {
        ConfigurationRoot::Load(
            {{"isMainRoot", true},
             {"master", {{"configurationName", "Master"}, {"ktServerConfigurationObject", {{"data", server}}}}}});
    }

    TempFolder folder;
};

TEST_F(GameContexts, HandTheDeploymentsPresetLoginsToTheSessionAndTheSignIn) {
    LoadDeployment({{"LoginDeviceId", "preset-device"}, {"LoginFacebookId", "preset-friend"}});
    Context& game = StartBoth();
    // The preset replaces the device's own id in the session; the sign-in reads its preset from
    // the same configuration, as checked below.
    EXPECT_EQ(game.Injection().Get<ISessionModel>()->PlayerIdentifier().UniqueDeviceId, "preset-device");
    const Ref<IConfigurationManager> configuration = game.Injection().Get<IConfigurationManager>();
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->GetConfiguration<KTServerConfiguration>()->LoginFacebookId, "preset-friend");
}

TEST_F(GameContexts, GiveEachHolderOfTheStoreAddressesItsOwnAndShareTheRest) {
    Context& game = StartBoth();
    Binder& binder = game.Injection();
    // Two requests give two objects, so a holder that changes its addresses does not change
    // another's. The dispatcher and the session must be one object for all who ask.
    EXPECT_NE(binder.Get<IStoreUrlUtility>(), binder.Get<IStoreUrlUtility>());
    EXPECT_EQ(binder.Get<IDelayedDispatcher>(), binder.Get<IDelayedDispatcher>());
    EXPECT_EQ(binder.Get<ISessionModel>(), binder.Get<ISessionModel>());
}

TEST_F(GameContexts, GoOnWithoutPresetsWhenTheDeploymentIsMissing) {
    // Captures from before the start, since the missing configuration is reported while the
    // contexts come up.
    LogCapture log;
    Context& game = StartBoth();
    // Without a preset the session falls back to the device's own id.
    EXPECT_EQ(game.Injection().Get<ISessionModel>()->PlayerIdentifier().UniqueDeviceId,
              PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("Configuration doesn't exist")));
}

// A social or Apple sign-in that fails says why, also where no game server is configured.
TEST_F(GameContexts, QueueTheSignInWindowsWithoutAGameServer) {
    Context& game = StartBoth();
    std::vector<PopupType> queued;
    game.Injection().Get<ShowPopupSignal>()->AddListener(
        {Unowned, [&](Ref<ShowPopupData> request) { queued.push_back(request->popupType); }});
    // The window goes in by its name as text and must come out as the matching PopupType, which
    // shows that the login signal is wired to the popup queue.
    game.Injection().Get<ShowLoginPopupSignal>()->Dispatch(
        LoginPopup{.popup = "CantConnectFacebook", .triggerName = "None"});
    EXPECT_THAT(queued, testing::ElementsAre(PopupType::CantConnectFacebook));
}

} // namespace
