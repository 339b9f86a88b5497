/*
 * Runs ShowLoginPopupCommand through a real Context and looks at the ShowPopupData requests it
 * sends on ShowPopupSignal. A listener collects them in place of a popup system, so a known name
 * should leave exactly one request, and an unknown name none, only a logged error.
 */
#include "app/login/ShowLoginPopupCommand.h"

#include "app/login/LoginCommand.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

namespace {

class LoginPopupContext : public Context {
public:
    using Context::Context;

protected:
    void MapBindings() override {
        // A single instance, because the listener added by the test must sit on the same signal
        // that the command dispatches.
        Injection().Bind<ShowPopupSignal>().ToSingleton();
        BindCommands<ShowLoginPopupSignal>().To<ShowLoginPopupCommand>();
    }
};

TEST(ShowLoginPopupCommand, QueuesTheNamedWindowCriticalAtTheTailInEveryState) {
    struct Case {
        std::string name;
        PopupType type;
        bool showsErrorNumber;
    };
    const Case cases[] = {
        {"CantConnectFacebook", PopupType::CantConnectFacebook, false},
        {"PermissionNeeded", PopupType::PermissionNeeded, false},
        {"BreakingChanges", PopupType::BreakingChanges, false},
        {"SomethingWrong", PopupType::SomethingWrong, true},
    };
    Context& context = SceneObject::Create("game")->AddComponent<ContextView>()->MakeContext<LoginPopupContext>();
    context.Start();
    std::vector<Ref<ShowPopupData>> queued;
    context.Injection().Get<ShowPopupSignal>()->AddListener(
        {Unowned, [&](Ref<ShowPopupData> request) { queued.push_back(request); }});
    const Ref<ShowLoginPopupSignal> login = context.Injection().Get<ShowLoginPopupSignal>();
    // The test adds no listener here itself; the command binding is what listens.
    EXPECT_TRUE(login->HasListeners());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queued.clear();
        // Each case sends the same error code, so whether a number arrives depends on the popup's
        // name alone.
        login->Dispatch(LoginPopup{.popup = c.name, .errorCode = 11505, .triggerName = "LoginCanceled"});
        ASSERT_EQ(queued.size(), 1u);
        const ShowPopupData& request = *queued[0];
        EXPECT_EQ(request.popupType, c.type);
        EXPECT_EQ(request.PopupPriority, PopupPriorityType::Critical);
        EXPECT_EQ(request.popupAction, PopupAction::Tail);
        EXPECT_EQ(request.PopupState, GameState::All);
        EXPECT_FALSE(request.noMaskColor);
        EXPECT_EQ(request.TriggerName, "LoginCanceled");
        // any_cast on a pointer gives null instead of throwing when the value is empty or of
        // another type. Only SomethingWrong yields a number, 11505 as int32_t.
        const auto* number = std::any_cast<int32_t>(&request.Context);
        EXPECT_EQ(number != nullptr, c.showsErrorNumber);
        if (number)
            EXPECT_EQ(*number, 11505);
    }
    LogCapture log;
    queued.clear();
    login->Dispatch(LoginPopup{.popup = "NoSuchWindow"});
    EXPECT_TRUE(queued.empty());
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("unknown popup NoSuchWindow")));
}

} // namespace
