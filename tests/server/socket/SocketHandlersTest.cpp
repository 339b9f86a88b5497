#include "server/socket/SocketHandlers.h"

#include "core/ZEventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/WidgetPanel.h"
#include "support/Frames.h"
#include "ui/windows/ZMainWaitingDialog.h"
#include "uibindings/Common.h"

#include <gmock/gmock.h>

namespace {

TEST(SocketHandlers, TheWaitingOverlayChangesOnlyWhenTheWishDoes) {
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Common::CommonBinder::BindAll();
    Service<Packages>().AddPackage("Common");
    const Handle<SceneObject> root = SceneObject::Create("Waiting");
    const Handle<SceneObject> panelObject = SceneObject::Create("WaitingDialog");
    const Handle<WidgetPanel> panel = panelObject->AddComponent<WidgetPanel>();
    panel->packageName = "Common";
    panel->componentName = "WaitingDialog";
    panelObject->SetParent(root.Get());
    const Handle<ZMainWaitingDialog> waiting = root->AddComponent<ZMainWaitingDialog>();
    RunFrames(1);

    DefaultHandler matching(nullptr);
    GameHandler game;
    matching.ShowWaiting(true);
    matching.ShowWaiting(true);
    EXPECT_EQ(waiting->WaitingDepth(), 1);
    game.ShowWaiting(true);
    matching.ShowWaiting(false);
    matching.ShowWaiting(false);
    EXPECT_EQ(waiting->WaitingDepth(), 1);
    game.ShowWaiting(false);
    EXPECT_FALSE(waiting->IsShown());
}

} // namespace
