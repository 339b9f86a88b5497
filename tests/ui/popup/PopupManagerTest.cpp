/*
 * Drives the popup queue the way the game does, by dispatching signals through a context, and then
 * runs frames so that windows can come up and go. What happened is read from three records: the
 * show signals, the hide signals, and the showings that reached the window's mediator. The fixture
 * registers the templates and starts the context before it listens, and it listens before the
 * first request, so the records of a test are complete. Tests compare whole records, so the order
 * and the counts matter as much as the windows named.
 */
#include "ui/popup/PopupManager.h"
#include "core/ZEventManager.h"
#include "events/HomeScreen.h"
#include "platform/inject/Context.h"
#include "platform/scene/Description.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PopupQueueContext.h"
#include "ui/framework/BackManager.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Counts the showings that reach a window's mediator.
class TestPopupMediator : public BasePopupMediator {
public:
    // The type comes from the data of the view, so one mediator class can serve windows of
    // different types.
    PopupType GetPopupType() const override { return MediatedBasePopupView()->PopupData->popupType; }
    Handle<PopupView> MediatedBasePopupView() const override { return GetView().As<PopupView>(); }

    static std::vector<std::string>& Shown() {
        struct Log {
            std::vector<std::string> shown;
        };
        // The log is held as a service of a type local to this function. No test clears it, yet
        // they compare the whole list, so they count on it being empty when a test begins.
        return Service<Log>().shown;
    }

protected:
    void OnPopupShown(Handle<PopupView> source) override {
        // Recorded before the possible close, so a window that closes itself still counts as
        // shown. The pointer form of any_cast below gives null for a context of another type, such
        // as a ClosePopupContext, and the window then stays up.
        Shown().push_back(EnumName(source->PopupData->popupType));
        // A window told in its context to close at once closes from inside its own show.
        if (const bool* closeAtOnce = std::any_cast<bool>(&source->Context); closeAtOnce && *closeAtOnce)
            source->Close();
    }
};

class GameContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    // The binding is by view class, and the test templates all carry an FPopupView, so each of
    // their windows gets this mediator.
    void MapWindows() override { BindMediator<FPopupView, TestPopupMediator>(); }
};

class PopupQueue : public testing::Test {
protected:
    PopupQueue() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        // These four may be left by the back key, while Tile_Failed below may not. Shop is given
        // no template on purpose: the missing template test asks for it.
        for (const PopupType type : {PopupType::Common, PopupType::Exit, PopupType::Confirm, PopupType::Tile_Win})
            AddTemplate(type, true);
        AddTemplate(PopupType::Tile_Failed, false);
        context = &StartPopupQueue<GameContext>();
        RunFrames(1);
        Binder& binder = context->Injection();
        // An entry reads as type, queue count and place: "Exit 2 next" is Exit shown with two
        // windows in the queue, itself included, as a follower of another window.
        binder.Get<OnShowPopupSignal>()->AddListener({Unowned, [this](OnShowPopupData data) {
                                                          shows.push_back(EnumName(data.popupType) + " " +
                                                                          std::to_string(data.QueueCount) +
                                                                          (data.First ? " first" : " next"));
                                                      }});
        // Here the count is what remains after the window has left: "Common 2" means two others
        // were still queued.
        binder.Get<OnHidePopupSignal>()->AddListener({Unowned, [this](OnHidePopupData data) {
                                                          hides.push_back(EnumName(data.popupType) + " " +
                                                                          std::to_string(data.QueueCount));
                                                      }});
    }

    static void AddTemplate(PopupType type, bool backForExit) {
        Json node = {{"name", "popup_" + EnumName(type)},
                     {"components", {{"FPopupView", {{"backForExit", backForExit}, {"windowOpenSound", ""}}}}}};
        // Registered under the path the manager itself works out for the type, so a request finds
        // this node instead of a shipped window.
        Service<TemplateLibrary>().Add(PopupManagerMediator::TemplatePath(type), node);
    }

    // By default a request joins the tail and is allowed in any game state. The false passed
    // before the state leaves the window its shade; tests that need a window without it build
    // their own ShowPopupData.
    void Request(PopupType type, std::any popupContext = {}, PopupAction action = PopupAction::Tail,
                 GameState state = GameState::All) {
        context->Injection().Get<ShowPopupSignal>()->Dispatch(
            MakeRef<ShowPopupData>(type, std::move(popupContext), PopupPriorityType::Critical, action, false, state));
    }

    PopupManagerModel& Model() { return *context->Injection().Get<PopupManagerModel>(); }
    BackManager& Back() { return *context->Injection().Get<BackManager>(); }
    // Looks the window up in the model's cache. Once a window has closed and a frame has run the
    // handle is empty, so fetch it anew and do not dereference it after that.
    Handle<PopupView> Window(PopupType type) { return Model().Cached(type); }
    Handle<PopupView> Current() { return Model().GetCurrentPopup(); }

    Context* context = nullptr;
    std::vector<std::string> shows;
    std::vector<std::string> hides;
};

TEST_F(PopupQueue, ShowsTailRequestsOneAtATimeInRequestOrder) {
    EXPECT_FALSE(PopupManagerModel::IsPopupUp());
    Request(PopupType::Common);
    Request(PopupType::Exit);
    Request(PopupType::Confirm);
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Common));
    // A waiting window is already built and cached, only inactive, which is why it can be looked
    // at before its turn.
    EXPECT_FALSE(Window(PopupType::Exit)->GetObject()->IsActiveSelf());
    // The window on screen keeps its place in the queue until it closes, so Common is one of the
    // three.
    EXPECT_TRUE(Model().popupQueue.size() == 3);
    EXPECT_TRUE(PopupManagerView::Instance()->MaskShown());

    Window(PopupType::Common)->Close();
    RunFrames(1);
    Window(PopupType::Exit)->Close();
    RunFrames(1);
    EXPECT_TRUE(PopupManagerModel::IsPopupUp()) << "the last one is still up";
    Window(PopupType::Confirm)->Close();
    RunFrames(1);
    EXPECT_FALSE(PopupManagerModel::IsPopupUp());

    // Common's count was taken when it was alone in the queue, hence 1 and not 3. Exit comes up
    // with Confirm behind it, hence 2, and Confirm is the last, hence 1.
    EXPECT_THAT(shows, ElementsAre("Common 1 first", "Exit 2 next", "Confirm 1 next"));
    EXPECT_THAT(hides, ElementsAre("Common 2", "Exit 1", "Confirm 0"));
    EXPECT_THAT(TestPopupMediator::Shown(), ElementsAre("Common", "Exit", "Confirm"));
    EXPECT_EQ(Model().QueueCount(), 0);
    EXPECT_FALSE(PopupManagerView::Instance()->MaskShown());
}

TEST_F(PopupQueue, HeadRequestInterruptsTheWindowOnScreenWhichComesBackFromTheStart) {
    Request(PopupType::Common);
    RunFrames(1);
    Request(PopupType::Exit, {}, PopupAction::Head);
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Exit));
    EXPECT_FALSE(Window(PopupType::Common)->GetObject()->IsActiveSelf());
    EXPECT_TRUE(Window(PopupType::Common)->IsQueued);

    Window(PopupType::Exit)->Close();
    RunFrames(1);
    EXPECT_TRUE(Window(PopupType::Common)->GetObject()->IsActiveSelf());
    // A head request counts as first even with Common in the queue behind it. Common then returns
    // as a follower and reaches its mediator a second time, since it is shown anew and not merely
    // uncovered.
    EXPECT_THAT(shows, ElementsAre("Common 1 first", "Exit 2 first", "Common 1 next"));
    EXPECT_THAT(TestPopupMediator::Shown(), ElementsAre("Common", "Exit", "Common"));
}

TEST_F(PopupQueue, RequestForALiveWindowQueuesItOnceAndSettlesEveryCloseContext) {
    const auto first = MakeRef<ClosePopupContext>();
    const auto second = MakeRef<ClosePopupContext>();
    const auto waiting = MakeRef<ClosePopupContext>();
    const auto again = MakeRef<ClosePopupContext>();
    Request(PopupType::Common, first);
    Request(PopupType::Exit, waiting);
    RunFrames(1);
    Request(PopupType::Common, second);
    Request(PopupType::Exit, again);
    // Four requests for two types leave two entries: a type that is already up or waiting is not
    // queued again.
    EXPECT_EQ(Model().QueueCount(), 2);
    // The newest context takes the place of the older one on the window. The older promise must
    // still settle on close, or whoever awaits the first request would wait for ever.
    EXPECT_EQ(std::any_cast<Ref<ClosePopupContext>>(Window(PopupType::Common)->Context), second);

    Window(PopupType::Common)->Close();
    RunFrames(1);
    EXPECT_FALSE(first->ClosedPromise.IsPending());
    EXPECT_FALSE(second->ClosedPromise.IsPending());
    EXPECT_TRUE(waiting->ClosedPromise.IsPending());
    Window(PopupType::Exit)->Close();
    RunFrames(1);
    EXPECT_FALSE(waiting->ClosedPromise.IsPending());
    EXPECT_FALSE(again->ClosedPromise.IsPending());
    EXPECT_THAT(hides, ElementsAre("Common 1", "Exit 0"));
    EXPECT_EQ(Model().QueueCount(), 0);
}

// A purchase holds the mask while its coins fly, and a window may close in that time: the mask must stay up until the
// flight lets it go, and letting it go must leave a window's own mask alone.
TEST_F(PopupQueue, MaskHeldDirectlyOutlivesTheLastWindowAndLeavesAWindowsMask) {
    const auto hold = [this](bool show) { context->Injection().Get<ChangeMaskVisibleSignal>()->Dispatch(show, false); };
    const auto shown = [] { return PopupManagerView::Instance()->MaskShown(); };
    Request(PopupType::Common);
    RunFrames(1);
    hold(true);
    Window(PopupType::Common)->Close();
    RunFrames(1);
    EXPECT_TRUE(shown()) << "the last window's close took down the held mask";
    hold(false);
    EXPECT_FALSE(shown());

    Request(PopupType::Exit);
    RunFrames(1);
    // The hold is taken and dropped while the window needs the mask too, so the two claims have to
    // be kept apart.
    hold(true);
    hold(false);
    EXPECT_TRUE(shown()) << "letting the held mask go took down the window's";
    Window(PopupType::Exit)->Close();
    RunFrames(1);
    EXPECT_FALSE(shown());
}

// The room behind the windows is blurred exactly while a window that wants the shade is up, also under a mask that
// a purchase's flight holds clear.
TEST_F(PopupQueue, TheRoomIsBlurredOnlyForAWindowThatWantsTheShade) {
    std::vector<bool> blurs;
    FindComponent<ZEventManager>()->Listen<GameEvents::DecorationCameraBlurEvent>(
        {Unowned, [&](GameEvents::DecorationCameraBlurEvent* event) { blurs.push_back(event->blur); }});
    const auto hold = [this](bool show) { context->Injection().Get<ChangeMaskVisibleSignal>()->Dispatch(show, false); };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "under a held mask" : "alone");
        if (held)
            hold(true);
        for (const bool shade : {true, false}) {
            // Cleared for each window, so that only its own events are compared.
            blurs.clear();
            context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
                PopupType::Common, std::any(), PopupPriorityType::Critical, PopupAction::Tail, !shade, GameState::All));
            RunFrames(1);
            Window(PopupType::Common)->Close();
            RunFrames(1);
            // Two events are expected for each window, one on show and one on close: true then
            // false with the shade, false then false without it.
            EXPECT_THAT(blurs, ElementsAre(shade, false)) << (shade ? "a shaded window" : "a window without the shade");
        }
        if (held)
            hold(false);
    }
}

// A level's own windows show without the shade, and the board beside them must take no tap: there the mask stands,
// clear. In the home such a window leaves the mask down, beside the story's window.
TEST_F(PopupQueue, WindowWithoutTheShadeHoldsTheTapsBesideItOnlyInALevel) {
    for (const auto& [state, held] : {std::pair{GameState::Room, false}, std::pair{GameState::Match3, true}}) {
        // The state is read through a replaceable function, so each round can put the game in
        // another one before the request is made.
        Service<PopupGameState>().current = [state] { return state; };
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            PopupType::Common, std::any(), PopupPriorityType::Critical, PopupAction::Tail, true, GameState::All));
        RunFrames(1);
        EXPECT_EQ(PopupManagerView::Instance()->MaskShown(), held) << EnumName(state);
        Window(PopupType::Common)->Close();
        RunFrames(1);
        EXPECT_FALSE(PopupManagerView::Instance()->MaskShown()) << EnumName(state);
    }
}

TEST_F(PopupQueue, GameStateOnlyGatesWindowsBroughtUpFromTheQueue) {
    Service<PopupGameState>().current = [] { return GameState::Match3; };
    // Wanted only in the Room while the game is in Match3, yet it goes up, because nothing is on
    // screen and it does not have to be picked from the queue.
    Request(PopupType::Common, {}, PopupAction::Tail, GameState::Room);
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Common));
    Window(PopupType::Common)->Close();

    Request(PopupType::Exit);
    Request(PopupType::Confirm, {}, PopupAction::Tail, GameState::Room);
    Request(PopupType::Tile_Win, {}, PopupAction::Tail, GameState::Match3);
    RunFrames(1);
    Window(PopupType::Exit)->Close();
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Tile_Win));
    EXPECT_FALSE(Window(PopupType::Confirm)->GetObject()->IsActiveSelf());
    // When Exit closes, Confirm is passed over for its state and Tile_Win is taken. Confirm is not
    // in Tile_Win's count of 1.
    EXPECT_THAT(shows, ElementsAre("Common 1 first", "Exit 1 first", "Tile_Win 1 next"));
}

TEST_F(PopupQueue, BackKeyClosesOrHoldsTheWindowOnScreenAndSparesWaitingOnes) {
    Back().ReadyToPopExit();
    Request(PopupType::Common);
    Request(PopupType::Tile_Failed);
    Request(PopupType::Confirm);
    RunFrames(1);

    Back().HandleBackEvent();
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Tile_Failed));
    // The window that may not be left by the back key holds it.
    Back().HandleBackEvent();
    // Pressed twice, so that a first press which used up the window's entry without closing it
    // would show.
    Back().HandleBackEvent();
    EXPECT_EQ(Current(), Window(PopupType::Tile_Failed));

    Window(PopupType::Tile_Failed)->Close();
    RunFrames(1);
    // The window that waited behind kept its entry, so the back key closes it rather than asking to quit.
    Back().HandleBackEvent();
    RunFrames(1);
    EXPECT_FALSE(Window(PopupType::Confirm));
    EXPECT_THAT(TestPopupMediator::Shown(), ElementsAre("Common", "Tile_Failed", "Confirm"));

    Back().HandleBackEvent();
    RunFrames(1);
    EXPECT_EQ(Current(), Window(PopupType::Exit));
    // Three windows have come and gone, and with Exit up only two entries stand, so the closed
    // ones left none behind.
    EXPECT_EQ(Back().Entries().size(), 2u);
}

TEST_F(PopupQueue, WindowThatClosesFromItsOwnShowLetsTheQueueGoOn) {
    // The bool in the context is what makes TestPopupMediator close the window from OnPopupShown.
    Request(PopupType::Common, true);
    Request(PopupType::Exit);
    RunFrames(2);
    EXPECT_FALSE(Window(PopupType::Common));
    EXPECT_EQ(Current(), Window(PopupType::Exit));
    // The count of 1 is Exit, which was already waiting when Common closed itself.
    EXPECT_THAT(hides, ElementsAre("Common 1"));
}

TEST_F(PopupQueue, MissingTemplateIsLoggedAndTheQueueGoesOn) {
    LogCapture log;
    Request(PopupType::Shop);
    Request(PopupType::Common);
    RunFrames(1);
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("Failed to load popup template from Resources: "
                                                  "Assets/Arts/popup/popup_Shop")));
    EXPECT_EQ(Current(), Window(PopupType::Common));
    // A count of 1 shows that the failed Shop request left no entry in the queue.
    EXPECT_THAT(shows, ElementsAre("Common 1 first"));
}

TEST_F(PopupQueue, DisabledTypesAreDroppedUntilEnabled) {
    PopupManagerMediator& manager = *PopupManagerView::Instance()->GetMediator().As<PopupManagerMediator>();
    manager.DisableAll();
    Request(PopupType::Common);
    EXPECT_EQ(Model().QueueCount(), 0);
    manager.EnableAll();
    Request(PopupType::Common);
    // One and not two: the request made while the types were disabled was dropped, not kept for
    // later.
    EXPECT_EQ(Model().QueueCount(), 1);
}

} // namespace
