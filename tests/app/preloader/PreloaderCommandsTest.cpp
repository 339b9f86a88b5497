#include "app/preloader/PreloaderCommands.h"

#include "platform/content/ContentLibrary.h"
#include "platform/inject/Context.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "server/ConnectivityService.h"
#include "support/Frames.h"
#include "uibindings/Common.h"

#include <gmock/gmock.h>

namespace {

using Status = Tobrin::NetworkStatusManager::ReachableStatus;

class Signalled : public Signal<> {};

struct Marker : Command {
    void Execute() override { ++reached; }
    static inline int reached = 0;
};

Common::UI_CommonWindow* ShownWindow() {
    Stage& stage = CurrentStage();
    if (!stage.HasPopup())
        return nullptr;
    return stage.PopupLayer().ChildAt(stage.PopupLayer().ChildCount() - 1).As<Common::UI_CommonWindow>().Get();
}

TEST(PreloaderConnectivity, HoldsThePreloaderOnATryAgainWindowHoweverItClosesUntilTheNetworkIsBack) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Common::CommonBinder::BindAll();
    Service<Packages>().AddPackage("Common");
    Marker::reached = 0;
    Context context;
    context.BindCommands<Signalled>()
        .To<Kestrova::Preloader::Commands::CheckConnectivityCommand>()
        .To<Marker>()
        .InSequence();

    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceFalse;
    context.Injection().Get<Signalled>()->Dispatch();
    Common::UI_CommonWindow* window = ShownWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->m_message->Text(), "No connection. Please try again.");
    EXPECT_EQ(window->m_buttonOne->Title(), "TryConnect");
    EXPECT_FALSE(window->m_Close->IsVisible());

    // A tap beside the window closes it; still offline, so the check shows it again.
    CurrentStage().HidePopup(*window);
    RunFrames(2);
    ASSERT_TRUE(ShownWindow());
    EXPECT_EQ(Marker::reached, 0);

    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceTrue;
    CurrentStage().HidePopup(*ShownWindow());
    RunFrames(2);
    EXPECT_FALSE(ShownWindow());
    EXPECT_EQ(Marker::reached, 1) << "the sequence goes on";
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::Real;
}

} // namespace
