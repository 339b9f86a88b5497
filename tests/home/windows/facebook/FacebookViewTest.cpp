/*
 * Opens the social page window through the popup queue's own show signal and checks its texts, its
 * one-time reward and its ways out. A request travels from the signal to the queue, which shows
 * the view with its bound mediator; taps then come back through the view's signals or buttons. The
 * fixture listens on the same show signal for award requests and reads opened pages from the
 * scripted device. Paying and closing take time, so the tests advance frames before they check
 * results.
 */
#include "home/windows/facebook/FacebookView.h"

#include "core/ZEventManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/inject/Context.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Packages.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "store/AwardView.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/PopupQueueContext.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Facebook.h"

#include <gmock/gmock.h>

namespace {

// Used both for the config row and for the expected opened page, so the two cannot drift apart.
constexpr const char* pageUrl = "https://dovecroft.example/village";

class FacebookContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    // Just the social page gets a mediator here, so an award request stays a request that the
    // fixture can record.
    void MapWindows() override { BindMediator<FacebookView, FacebookMediator>(); }
};

// The shipped social page window in a small popup queue, over a player and a game config with a page link. The
// award window itself is left out: the requests for it are counted.
class SocialPage : public testing::Test {
protected:
    SocialPage() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        // Must come before the window is built, because the tests read its node as the generated
        // UI_FacebookMian class.
        Facebook::FacebookBinder::BindAll();
        Service<Packages>().AddPackage("Facebook");
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        // Built after the tables are loaded, so the link and the 200 coins set here are what
        // counts, whatever the loaded config holds.
        auto config = MakeRef<Config::GameConfig>();
        auto row = MakeRef<Config::GameConfig::Row>();
        row->Id = 1;
        row->fbLink = MakeRef<Common::FacebookLink>();
        row->fbLink->openLevel = 8;
        row->fbLink->url = pageUrl;
        auto coins = MakeRef<Common::Item>();
        coins->ItemId = 1;
        coins->Num = 200;
        row->fbLink->awards = {coins};
        config->rows.push_back(row);
        Config::Table<Config::GameConfig>(config).Init(false);
        // Installed before the context starts, so the window's code finds it from the beginning.
        device = &ScriptedPlatformUtils::Install();
        context = &StartPopupQueue<FacebookContext>();
        // Open dispatches on this signal too, so the type check keeps the window's own request out
        // of the awards.
        context->Injection().Get<ShowPopupSignal>()->AddListener({Unowned, [this](Ref<ShowPopupData> request) {
                                                                      if (request->popupType == PopupType::Award)
                                                                          awards.push_back(request);
                                                                  }});
        RunFrames(1);
    }

    // Returns an empty handle when no popup is showing after half a second, so tests assert the
    // result before using it.
    Handle<FacebookView> Open() {
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(PopupType::FaceBook));
        RunSeconds(0.5);
        const Handle<PopupView> current = Popups().GetCurrentPopup();
        return current ? current.As<FacebookView>() : Handle<FacebookView>();
    }
    bool Liked() const { return world.userData->GetData()->userBase->facebookLike; }
    // The empty check comes first, because there may be no current popup to ask. The result is
    // false both for an empty queue and for another popup in front.
    bool Showing() {
        return Popups().GetCurrentPopup() && Popups().GetCurrentPopup()->PopupData->popupType == PopupType::FaceBook;
    }
    PopupManagerModel& Popups() { return *context->Injection().Get<PopupManagerModel>(); }

    PlayerDataWorld world;
    ScriptedPlatformUtils* device = nullptr;
    Context* context = nullptr;
    // Holding the requests keeps their contexts readable after the queue is done with them.
    std::vector<Ref<ShowPopupData>> awards;
};

TEST_F(SocialPage, TheWindowShowsItsTextsTranslated) {
    const Handle<FacebookView> view = Open();
    ASSERT_TRUE(view && view->node);
    const Facebook::UI_FacebookMian& node = *view->node;
    EXPECT_EQ(node.m_title->Text(), LocalizationUtil::Translate("TID_FB_TITLE"));
    EXPECT_EQ(node.m_Facebook->Title(), LocalizationUtil::Translate("TID_FB_LIKEBUTTON"));
    // Comparing with Translate would also succeed if a key came back unchanged. This loop rules
    // that out: no text may be empty or still start with the key prefix.
    for (const std::string& shown :
         {node.m_title->Text(), node.m_text->Text(), node.m_txt->Text(), node.m_FirstHand->Text(),
          node.m_MoreRewards->Text(), node.m_LATER->Title(), node.m_Facebook->Title()})
        EXPECT_THAT(shown, testing::Not(testing::AnyOf(testing::IsEmpty(), testing::StartsWith("TID_"))));
}

TEST_F(SocialPage, ALikeOpensThePageAndPaysOnceHoweverOftenItIsTapped) {
    const Handle<FacebookView> view = Open();
    ASSERT_TRUE(view);
    view->LinkBtnClicked.Dispatch();
    // The second and third taps fall half a second after the first, while the like is still being
    // handled. Nothing is paid yet at that point; the award arrives within the following 1.5
    // seconds.
    RunSeconds(0.5);
    view->LinkBtnClicked.Dispatch();
    view->LinkBtnClicked.Dispatch();
    EXPECT_TRUE(awards.empty());
    RunSeconds(1.5);
    // Three taps, one opened page: the repeated taps are dropped as a whole, not just their
    // reward.
    EXPECT_THAT(device->opened, testing::ElementsAre(pageUrl));
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0]->popupAction, PopupAction::Head);
    // The pointer form of any_cast gives null for another type, so a wrong context fails the
    // assert below instead of throwing.
    const auto* award = std::any_cast<AwardContext>(&awards[0]->Context);
    ASSERT_TRUE(award);
    EXPECT_EQ(award->second, SlotType::FacebookLink);
    ASSERT_EQ(award->first.size(), 1u);
    EXPECT_EQ(award->first[0]->Num, 200);
    EXPECT_TRUE(Liked());
    EXPECT_FALSE(Showing());
}

TEST_F(SocialPage, APageLikedAlreadyPaysNothingMore) {
    // Set before opening, so the window meets a player who has already been paid. The tap then
    // does not open the page either.
    world.userData->GetData()->userBase->facebookLike = true;
    const Handle<FacebookView> view = Open();
    ASSERT_TRUE(view);
    view->LinkBtnClicked.Dispatch();
    RunSeconds(1.5);
    EXPECT_TRUE(awards.empty());
    EXPECT_TRUE(device->opened.empty());
}

TEST_F(SocialPage, LaterAndCloseLeaveWithoutRewardOrLike) {
    // Both ways out run in the same queue, so the second round also shows that the window can be
    // opened again after it was left.
    for (const bool later : {true, false}) {
        const Handle<FacebookView> view = Open();
        ASSERT_TRUE(view && view->node);
        (later ? view->node->m_LATER : view->node->m_close)->Click({});
        RunSeconds(1.5);
        EXPECT_FALSE(Showing());
    }
    // Checked after the loop, so these cover both rounds together.
    EXPECT_TRUE(awards.empty());
    EXPECT_TRUE(device->opened.empty());
    EXPECT_FALSE(Liked());
}

} // namespace
