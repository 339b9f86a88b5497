/*
 * Runs small commands and mediators through a real context and checks what they do from the trace
 * they leave. The commands cover values handed along a sequence, routines that span frames and
 * routines run on a host; the mediators cover listeners and routines that end with their view. The
 * trace is shared by all the tests here, so each one takes its entries out before it ends.
 */
#include "app/inject/CommandExtensions.h"
#include "app/inject/HostedCommand.h"
#include "app/inject/MediatorExtensions.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> trace;

// Returns the entries gathered since the last call and leaves the list empty, so each expectation
// sees only what its own step added.
std::vector<std::string> TakeTrace() {
    return std::exchange(trace, {});
}

struct Go : Signal<> {};
struct Other : Signal<> {};
struct Scored : Signal<int> {};

// The two values differ in type, which matters because the next command finds each one by its
// type.
struct SendsTwo : ParameterSendingCommand {
    void RetainedExecute() override { ReleaseWithParameters(MakeRef<int>(7), MakeRef<std::string>("seven")); }
};
struct SendsNothing : ParameterSendingCommand {
    void RetainedExecute() override { ReleaseWithParameters(); }
};
// Both values have the same type, so the second would need the binding that the first already
// took.
struct SendsTwoStrings : ParameterSendingCommand {
    void RetainedExecute() override { ReleaseWithParameters(MakeRef<std::string>("a"), MakeRef<std::string>("b")); }
};
// An empty reference still has a type, so this sends an int without a value, unlike sending
// nothing.
struct SendsNull : ParameterSendingCommand {
    void RetainedExecute() override { ReleaseWithParameters(Ref<int>()); }
};
struct Receives : ParameterSendingCommand {
    // Asks for a value only when one is bound, so the same command can follow a sender that passes
    // nothing. A member that was not injected stays null and is traced as "-".
    void Inject(Injector& inject) override {
        if (inject.GetBinder().IsBound<int>())
            inject(number);
        if (inject.GetBinder().IsBound<std::string>())
            inject(text);
    }
    // Runs after injection and before RetainedExecute. By then the values are in the members and
    // the bindings should already be gone, which "unbound" confirms.
    void PreRetain() override { trace.push_back(GetBinder().IsBound<int>() ? "still bound" : "unbound"); }
    void RetainedExecute() override {
        trace.push_back((number ? std::to_string(*number) : "-") + " " + (text ? *text : "-"));
        Release();
    }
    Ref<int> number;
    Ref<std::string> text;
};

TEST(ParameterSendingCommand, HandsValuesToTheNextCommandAndLeavesNoBindingBehind) {
    Context context;
    context.BindCommands<Go>().To<SendsTwo>().To<Receives>().InSequence();
    context.BindCommands<Other>().To<SendsNothing>().To<Receives>().InSequence();
    context.Injection().Get<Go>()->Dispatch();
    // Receives got 7 and "seven" although the int was no longer bound when PreRetain ran.
    EXPECT_THAT(TakeTrace(), ElementsAre("unbound", "7 seven"));
    EXPECT_FALSE(context.Injection().IsBound<int>());
    EXPECT_FALSE(context.Injection().IsBound<std::string>());
    EXPECT_FALSE(context.Injection().IsBound<ParameterSendingCommand::ParameterContext>());

    // With nothing sent, the sequence still goes on and both members stay null, hence "- -".
    context.Injection().Get<Other>()->Dispatch();
    EXPECT_THAT(TakeTrace(), ElementsAre("unbound", "- -"));
    EXPECT_FALSE(context.Injection().IsBound<ParameterSendingCommand::ParameterContext>());
}

TEST(ParameterSendingCommand, RefusesAnEmptyValueOrTwoOfOneClassAndHoldsTheSequence) {
    // leavesFirstBound tells the two refusals apart: with two strings the first is bound before
    // the second is refused and stays so, while the null int leaves no string binding.
    const struct {
        void (*bind)(Context&);
        const char* error;
        bool leavesFirstBound;
    } cases[] = {
        {[](Context& context) { context.BindCommands<Go>().To<SendsTwoStrings>().To<Receives>().InSequence(); },
         "Cannot pass multiple parameters of the same type", true},
        {[](Context& context) { context.BindCommands<Go>().To<SendsNull>().To<Receives>().InSequence(); },
         "Cannot inject a null value to the next command", false},
    };
    for (const auto& c : cases) {
        // A new context for each case keeps a binding left by the first from showing up in the
        // second.
        Context context;
        c.bind(context);
        LogCapture log;
        context.Injection().Get<Go>()->Dispatch();
        EXPECT_THAT(TakeTrace(), testing::IsEmpty()) << "the next command never starts";
        EXPECT_THAT(log.errors, ElementsAre(HasSubstr(c.error)));
        EXPECT_EQ(context.Injection().IsBound<std::string>(), c.leavesFirstBound);
        EXPECT_FALSE(context.Injection().IsBound<ParameterSendingCommand::ParameterContext>());
    }
}

struct Steps : DelayedCommand {
    void PreExecution() override { trace.push_back("pre"); }
    Routine DelayedExecution() override { return Walk(); }
    void PostExecution() override { trace.push_back("post"); }
    // Waits after each step, so the routine ends only in the frame after the second step, not
    // together with it.
    Routine Walk() {
        for (int step = 0; step < 2; ++step) {
            trace.push_back("step");
            co_await NextFrame();
        }
    }
};
struct Notes : Command {
    void Execute() override { trace.push_back("next"); }
};

TEST(DelayedCommand, RunsItsRoutineBetweenTheHooksAndHoldsTheSequenceUntilItEnds) {
    Context context;
    context.BindCommands<Go>().To<Steps>().To<Notes>().InSequence();
    context.Injection().Get<Go>()->Dispatch();
    // The dispatch itself runs the routine up to its first wait, so one step is traced before any
    // frame has passed.
    EXPECT_THAT(TakeTrace(), ElementsAre("pre", "step"));
    // One frame takes the second step and another leaves the loop, after which the post hook and
    // then the next command run.
    RunFrames(3);
    EXPECT_THAT(TakeTrace(), ElementsAre("step", "post", "next"));
}

TEST(SignalUtils, RunsTheActionOnTheFirstDispatchOfAnyOfTheSignalsOnly) {
    Signal<> first;
    Signal<> second;
    int calls = 0;
    // One action is hung on both signals; whichever is dispatched first uses it up for both.
    SignalUtils::OnFirstOnce({&first, &second}, {Unowned, [&] { ++calls; }});
    second.Dispatch();
    first.Dispatch();
    second.Dispatch();
    EXPECT_EQ(calls, 1);
    // The listener must also be gone from the signal that did not fire first, or its later
    // dispatch would count a second call.
    EXPECT_FALSE(first.HasListeners());
    EXPECT_FALSE(second.HasListeners());
}

struct PanelView : View {};

struct PanelMediator : BaseMediator<PanelView> {
    void OnRegister() override {
        // Three ways to listen: by signal type without a value, by type with the signal's value,
        // and on a given signal with an action that ignores the value.
        AddListener<Go>(Action{this, [] { trace.push_back("go"); }});
        AddListener<Scored>(Callback<void(int)>{this, [](int score) { trace.push_back(std::to_string(score)); }});
        AddListener(GetSignal<Scored>(), Action{this, [] { trace.push_back("scored"); }});
    }
};

TEST(BaseMediator, RemovesItsListenersWithItsViewAndLeavesTheOthers) {
    Context context;
    context.Injection().Bind<Go>().ToSingleton();
    context.Injection().Bind<Scored>().ToSingleton();
    context.BindMediator<PanelView, PanelMediator>();
    context.Start();
    const Ref<Go> go = context.Injection().Get<Go>();
    const Ref<Scored> scored = context.Injection().Get<Scored>();
    // Added directly to the signal and not through the mediator, so it must outlive the panel. It
    // is also the first listener, which is why "other" comes before "go".
    go->AddListener({Unowned, [] { trace.push_back("other"); }});

    const auto panel = SceneObject::Create("panel")->AddComponent<PanelView>();
    RunFrames();
    go->Dispatch();
    scored->Dispatch(3);
    EXPECT_THAT(TakeTrace(), ElementsAre("other", "go", "3", "scored"));

    panel->GetObject()->DestroyImmediately();
    go->Dispatch();
    // Sends 4 after the panel is gone; a listener left behind would trace "4" or "scored".
    scored->Dispatch(4);
    EXPECT_THAT(TakeTrace(), ElementsAre("other"));
    // Only the mediator listened to this signal, so none may be left.
    EXPECT_FALSE(scored->HasListeners());
}

struct SlowView : View {};
struct SlowMediator : DelayedMediator {
    Routine OnDelayedRegister() override { return Count(); }
    // Never ends by itself, so the ticks can stop only because the object is destroyed.
    Routine Count() {
        for (;;) {
            trace.push_back("tick");
            co_await NextFrame();
        }
    }
};

TEST(DelayedMediator, RegistersOverTheFollowingFramesUntilItsObjectGoes) {
    Context context;
    context.BindMediator<SlowView, SlowMediator>();
    context.Start();
    const auto view = SceneObject::Create("slow")->AddComponent<SlowView>();
    RunFrames(2);
    // A lower bound, because the test does not fix how many ticks fall into these frames.
    EXPECT_GE(TakeTrace().size(), 2u);
    view->GetObject()->DestroyImmediately();
    RunFrames(2);
    EXPECT_THAT(TakeTrace(), testing::IsEmpty());
}

struct Hosts : HostedCommand {
    void Execute() override {}
};

TEST(HostedCommand, StopsARoutineOnItsHostAndNeedsAHostToStartOrStopOne) {
    const auto command = std::make_shared<Hosts>();
    // Before Retain there is no host, so the call throws even for an empty handle.
    EXPECT_THROW(command->StopRoutine(RoutineHandle()), MissingObjectError);
    command->Retain();
    // The lambda captures nothing, which matters because the closure is gone after this statement
    // while the routine it made lives on.
    const RoutineHandle running = command->StartRoutine([]() -> Routine {
        for (;;) {
            trace.push_back("host tick");
            co_await NextFrame();
        }
    }());
    command->StopRoutine(running);
    RunFrames(2);
    // The single tick comes from StartRoutine, which runs up to the first wait; the two frames
    // after the stop add none.
    EXPECT_THAT(TakeTrace(), ElementsAre("host tick"));
    EXPECT_FALSE(running.IsRunning());
    command->Release();
}

} // namespace
