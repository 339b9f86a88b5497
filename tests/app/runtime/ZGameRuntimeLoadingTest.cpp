#include "app/runtime/ZGameRuntime.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "server/ConnectivityService.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroManager.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "ui/dialogs/ZUIManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// The runtime of the main game, woken as the login sequence wakes it, with a recorder of the start of the game.
class RuntimeLoading : public testing::Test {
protected:
    RuntimeLoading() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Record<GameEvents::LoadingFinish>("LoadingFinish");
        Record<GameEvents::StartLogin>("StartLogin");
        Record<GameEvents::GameStart>("GameStart");
        Record<GameEvents::LoginFinished>("LoginFinished");
        listening.push_back(events->Listen<GameEvents::IAP_Init>(
            {Unowned, [this](GameEvents::IAP_Init* init) { order.push_back("IAP_Init " + init->uid); }}));
        world.userData->LoadedEvent.AddListener({Unowned, [this] { order.push_back("loaded"); }});
    }

    template <class Event>
    void Record(std::string name) {
        listening.push_back(events->Listen<Event>({Unowned, [this, name] { order.push_back(name); }}));
    }

    PlayerDataWorld world;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZUIManager> dialogs = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    Handle<ZGameRuntime> runtime = SceneObject::Create("runtime")->AddComponent<ZGameRuntime>();
    std::vector<ZEventManager::ListenerHandle> listening;
    std::vector<std::string> order;
};

TEST_F(RuntimeLoading, MakesTheLogicsOnePerTwoFramesThenStartsTheGameInOrderWithTheStoreAndThePlayersData) {
    EXPECT_FALSE(runtime->GetObject()->IsActiveSelf());
    RunFrames(5);
    EXPECT_TRUE(runtime->Logics().empty());

    runtime->GetObject()->SetActive(true);
    // A task is started in one pass and retired in the next; the first makes the list, and the intro logic is the
    // twelfth of the logics, so it is made in the twenty-fifth pass.
    RunFrames(24);
    EXPECT_FALSE(runtime->GetLogic<ZIntroLogic>());
    RunFrames(1);
    EXPECT_TRUE(runtime->GetLogic<ZIntroLogic>());
    // No logic listens before the game starts, in the pass that finds the queue empty.
    const int passes = 2 * (1 + int(ZGameRuntime::MainLogics().size())) + 1;
    RunFrames(passes - 25 - 1);
    EXPECT_TRUE(order.empty());
    RunFrames(1);
    EXPECT_EQ(runtime->Logics().size(), ZGameRuntime::MainLogics().size());
    EXPECT_THAT(order,
                ElementsAre("LoadingFinish", "StartLogin", "GameStart", "IAP_Init 00000", "loaded", "LoginFinished"));
    for (const Handle<ZLogicBase>& logic : runtime->Logics())
        EXPECT_TRUE(logic->GetObject()->IsActiveSelf());
}

// What the root answers scripts and features before and after it is woken: offline without a network or a recorded
// login, the game constants, the sign-in screen, and tutorial steps of finished groups.
TEST_F(RuntimeLoading, AnswersForTheNetworkTheConstantsTheSignInScreenAndTheTutorial) {
    struct NoNetwork : NetworkReachability {
        bool IsReachable() const override { return false; }
    };
    EXPECT_TRUE(runtime->isOffline());
    runtime->SetHasLoggedIn(true);
    EXPECT_FALSE(runtime->isOffline());
    ProvideService<NetworkReachability>(std::make_unique<NoNetwork>());
    EXPECT_TRUE(runtime->isOffline());
    EXPECT_TRUE(runtime->hasLoggedIn());

    ASSERT_TRUE(runtime->GameConfig());
    EXPECT_EQ(runtime->GameConfig()->Id, 1);
    EXPECT_FALSE(runtime->loginDialog());

    // Without a tutorial logic every step counts as finished; with one, a step of an unfinished group needs its own
    // end, and one of a finished group does not.
    EXPECT_TRUE(runtime->IsIntroStepFinished(1003, "unseen"));
    runtime->AddLogicInactive<ZIntroLogic>();
    const int group = 1;
    EXPECT_FALSE(runtime->IsIntroStepFinished(group, "unseen"));
    world.userData->SetFTEPassed(group);
    ASSERT_TRUE(Service<ZIntroManager>().IsGroupFinished(group));
    EXPECT_TRUE(runtime->IsIntroStepFinished(group, "unseen"));
}

// The root is a view of the game: its opening and closing are reported as a window's are.
TEST(RuntimeRoot, ReportsItsOpeningAndClosingAsAWindowDoes) {
    RecordedTileAnalytics& analytics = RecordTileAnalytics();
    const Handle<ZGameRuntime> runtime = SceneObject::Create("runtime")->AddComponent<ZGameRuntime>();
    ASSERT_THAT(analytics.Names(), ElementsAre("open_view"));
    EXPECT_EQ(analytics.Named("open_view").at(0)["view"], "ZGameRuntime");
    runtime->GetObject()->Destroy();
    RunFrames(1);
    EXPECT_THAT(analytics.Names(), ElementsAre("open_view", "close_view"));
}

} // namespace
