/*
 * Covers the injection binder, contexts with shared bindings, signals that start commands, and
 * mediators attached to views. Small commands, views and mediators write steps to one shared
 * trace, and a test takes the trace to compare the order of what happened. Dispatching a signal
 * runs its commands, and a command that retains itself holds up a sequence until it releases.
 * Taking the trace also empties it, so each expectation covers the time since the one before.
 */
#include "platform/inject/Context.h"
#include "platform/scene/World.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Steps is local to this function, so the rest of the tests reach the list through here and share
// the same one.
std::vector<std::string>& Trace() {
    struct Steps {
        std::vector<std::string> steps;
    };
    return Service<Steps>().steps;
}

std::vector<std::string> TakeTrace() {
    // Hands over the steps and leaves an empty list in a single move.
    return std::exchange(Trace(), {});
}

// Counts how many times it is constructed, which tells a lazy singleton from one made at binding
// time.
struct Counter {
    Counter() { ++Made(); }
    static int& Made() {
        struct Count {
            int made = 0;
        };
        return Service<Count>().made;
    }
};

struct Model : Object {
    ~Model() override = default;
    virtual std::string Name() const { return "model"; }
};
struct ShopModel : Model {
    std::string Name() const override { return "shop"; }
};

// Takes injections of its own, though it is bound under its base class.
struct Catalogue : Model {
    void Inject(Injector& inject) { inject(title, "title"); }
    // Dereferences the title, so it may be called only once injection has filled it.
    std::string Name() const override { return *title; }
    Ref<std::string> title;
};

struct Client : Object {
    void Inject(Injector& inject) {
        inject(counter);
        inject(model);
        inject(label, "title");
        inject(nothing);
    }
    // Stays false if this runs before the members are filled or does not run at all. The member
    // "nothing" is left out because it is meant to be empty.
    void OnInjected() { injectedFirst = counter && model && label; }

    Ref<Counter> counter;
    Handle<Model> model;
    Ref<std::string> label;
    Ref<Client> nothing;
    bool injectedFirst = false;
};

TEST(Binder, GivesSingletonsLazilyNewInstancesPerUseAndValuesThatMayBeEmpty) {
    Binder binder;
    binder.Bind<Counter>().ToSingleton();
    binder.Bind<Model>().ToSingleton<ShopModel>();
    binder.Bind<std::string>("title").ToValue("Shop");
    // An empty value is still a binding: the client gets null for it, whereas a type with no
    // binding throws.
    binder.Bind<Client>().ToValue(Ref<Client>());
    EXPECT_EQ(Counter::Made(), 0);

    Client client;
    binder.InjectInto(client);
    EXPECT_TRUE(client.injectedFirst);
    EXPECT_EQ(client.model->Name(), "shop");
    EXPECT_EQ(*client.label, "Shop");
    EXPECT_FALSE(client.nothing);
    EXPECT_EQ(binder.Get<Counter>(), client.counter);
    EXPECT_EQ(Counter::Made(), 1);

    // Binding again replaces the singleton, so two calls now give two objects.
    binder.Bind<Counter>().ToNew();
    EXPECT_NE(binder.Get<Counter>(), binder.Get<Counter>());
    binder.Bind<Model>().ToNew<Catalogue>();
    // Capital S: this is the bound title, injected into the new Catalogue, and not the "shop" of
    // ShopModel, which the binding replaced.
    EXPECT_EQ(binder.Get<Model>()->Name(), "Shop");
    binder.Unbind<Counter>();
    EXPECT_THROW(binder.Get<Counter>(), InjectionError);
    // The text is bound under the name "title" alone, so asking without a name finds nothing.
    EXPECT_THROW(binder.Get<std::string>(), InjectionError);
}

TEST(Binder, HandsOutASceneObjectItDoesNotOwnOnlyAsAHandle) {
    Binder binder;
    const auto component = SceneObject::Create("holder")->AddComponent<Component>();
    binder.Bind<Component>().ToValue(component);
    EXPECT_EQ(binder.GetHandle<Component>().Get(), component.Get());
    // Get would hand out a Ref, a share in owning the component, but the scene owns it; a handle
    // merely goes empty when the object is destroyed.
    EXPECT_THROW(binder.Get<Component>(), InjectionError);
    component->GetObject()->DestroyImmediately();
    EXPECT_FALSE(binder.GetHandle<Component>());
}

struct Root : ContextView {};

TEST(Context, ChildrenKeepSharedBindingsAfterTheFirstContextHasGone) {
    const auto firstView = SceneObject::Create("preloader")->AddComponent<Root>();
    Context& first = firstView->MakeContext<Context>();
    first.Injection().Bind<Counter>().ToSingleton().Shared();
    first.Injection().Bind<Model>().ToSingleton();
    EXPECT_TRUE(first.IsFirst());

    const auto childView = SceneObject::Create("main")->AddComponent<Root>();
    Context& child = childView->MakeContext<Context>();
    EXPECT_FALSE(child.IsFirst());
    const Ref<Counter> shared = child.Injection().Get<Counter>();
    EXPECT_EQ(shared, first.Injection().Get<Counter>());
    // The model was not marked as shared, so it stays within the first context.
    EXPECT_THROW(child.Injection().Get<Model>(), InjectionError);

    firstView->GetObject()->DestroyImmediately();
    // The same counter as before, so the shared binding and its instance do not go with the
    // context that made them.
    EXPECT_EQ(child.Injection().Get<Counter>(), shared);

    // With the first one gone, the next context starts a table of its own.
    const auto laterView = SceneObject::Create("preloader again")->AddComponent<Root>();
    Context& later = laterView->MakeContext<Context>();
    EXPECT_TRUE(later.IsFirst());
    EXPECT_FALSE(later.Injection().IsBound<Counter>());
}

struct Tick : Signal<> {};
struct Score : Signal<int, std::string> {};

struct Noting : Command {
    explicit Noting(std::string name) : name(std::move(name)) {}
    void Execute() override { Trace().push_back(name); }
    std::string name;
};
struct First : Noting {
    First() : Noting("first") {}
};
struct Second : Noting {
    Second() : Noting("second") {}
};

// Retains itself and releases from inside Execute: the next command runs before Execute returns.
struct ReleasesEarly : Command {
    void Execute() override {
        Retain();
        Trace().push_back("early begins");
        // Runs First and then Waits from in here, and comes back when Waits retains itself. That
        // is why "early ends" is traced after "waiting".
        Release();
        Trace().push_back("early ends");
    }
};

// Waits for a later frame, on a timer that it owns.
struct Waits : Command {
    void Execute() override {
        // Has to come before Execute returns, or the sequence would take the command as finished
        // and go on to the next.
        Retain();
        Trace().push_back("waiting");
        // The command owns the timer, so the callback cannot run on a command that has been
        // destroyed.
        Scheduler::Delay(0.5f, {this, [this] {
                                    Trace().push_back("waited");
                                    Release();
                                }});
    }
};

struct Fails : Command {
    void Execute() override {
        Trace().push_back("fails");
        Fail();
    }
};

struct Reads : Command {
    // Values are read by their place in the dispatch and need the matching type: 7 and "score"
    // give "score 7".
    void Execute() override { Trace().push_back(Value<std::string>(1) + " " + std::to_string(Value<int>(0))); }
};

struct Throws : Command {
    void Execute() override { throw std::runtime_error("command broke"); }
};

TEST(Context, RunsSequencesThatWaitForRetainedCommandsAndStopAtAFailure) {
    Context context;
    context.BindCommands<Tick>().To<ReleasesEarly>().To<First>().To<Waits>().To<Second>().InSequence();
    context.BindCommands<Score>().To<Reads>().To<Fails>().To<First>().InSequence();
    context.Injection().Get<Tick>()->Dispatch();
    EXPECT_THAT(TakeTrace(), ElementsAre("early begins", "first", "waiting", "early ends"));
    RunSeconds(0.5);
    EXPECT_THAT(TakeTrace(), ElementsAre("waited", "second"));

    context.Injection().Get<Score>()->Dispatch(7, "score");
    EXPECT_THAT(TakeTrace(), ElementsAre("score 7", "fails"));

    LogCapture log;
    // Replaces the earlier commands for this signal: had Reads still been bound, it would have
    // traced "again 1".
    context.BindCommands<Score>().To<Throws>().To<First>().InSequence();
    context.Injection().Get<Score>()->Dispatch(1, "again");
    // The exception is caught and logged, and it stops the sequence before First.
    EXPECT_THAT(TakeTrace(), testing::IsEmpty());
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("command broke")));
}

TEST(Context, StartsUnsequencedCommandsTogetherAndEndsRetainedOnesWithIt) {
    // Held by pointer so that the context can be ended halfway through the test.
    auto context = std::make_unique<Context>();
    context->BindCommands<Tick>().To<Waits>().To<First>();
    context->Injection().Get<Tick>()->Dispatch();
    // Without InSequence the retained command does not hold up the one after it.
    EXPECT_THAT(TakeTrace(), ElementsAre("waiting", "first"));
    context.reset();
    // Goes past the 0.5 s delay; the waiting command ended with its context, so "waited" is never
    // traced.
    RunSeconds(1);
    EXPECT_THAT(TakeTrace(), testing::IsEmpty());
}

TEST(Signal, IsReentrantWithUpToFourValuesAndCallsOnceOnlyListenersOnce) {
    Signal<int, float, std::string, bool> signal;
    int depth = 0;
    signal.AddOnce({Unowned, [&](int, float, std::string, bool) { Trace().push_back("once"); }});
    signal.AddListener({Unowned, [&](int value, float, std::string text, bool) {
                            Trace().push_back(text + std::to_string(value));
                            // Dispatches again on the first call only. The inner round finds the
                            // depth at 1 and stops there, and the AddOnce listener is already
                            // gone, so "once" appears a single time.
                            if (depth++ == 0)
                                signal.Dispatch(2, 0, "inner ", true);
                        }});
    signal.Dispatch(1, 0, "outer ", false);
    EXPECT_THAT(TakeTrace(), ElementsAre("once", "outer 1", "inner 2"));
}

struct PanelView : View {
    void OnFrame() override { Trace().push_back("view frame"); }
};
struct OtherView : View {};

struct PanelMediator : MediatorOf<PanelView> {
    void Inject(Injector& inject) override { inject(model); }
    void OnRegister() override {
        // Reads the model and the view, so both must be set before registration.
        Trace().push_back("register " + model->Name() + (MediatedView() ? " with view" : ""));
    }
    void OnRemove() override { Trace().push_back("remove"); }

    Ref<Model> model;
};

TEST(Context, MediatesViewsBeforeTheirFirstFrameAndRemovesMediatorsWithThem) {
    const auto older = SceneObject::Create("older")->AddComponent<PanelView>();
    RunFrames();
    // Throws away the older view's frame, which ran before there was a context.
    TakeTrace();

    Context context;
    context.Injection().Bind<Model>().ToSingleton<ShopModel>();
    context.BindMediator<PanelView, PanelMediator>();
    // Starting registers a mediator at once for the view that was already there.
    context.Start();
    EXPECT_THAT(TakeTrace(), ElementsAre("register shop with view"));
    older->GetObject()->Destroy();

    const auto panel = SceneObject::Create("panel")->AddComponent<PanelView>();
    SceneObject::Create("other")->AddComponent<OtherView>();
    // Adding the view does not make its mediator yet; that happens when frames run, ahead of the
    // view's first OnFrame.
    EXPECT_FALSE(panel->GetMediator());
    RunFrames();
    // The older view still gets a frame after Destroy, so two views trace a frame before its
    // mediator is removed. OtherView has no mediator bound and adds nothing.
    EXPECT_THAT(TakeTrace(), ElementsAre("register shop with view", "view frame", "view frame", "remove"));
    EXPECT_TRUE(panel->GetMediator());

    panel->GetObject()->DestroyImmediately();
    EXPECT_THAT(TakeTrace(), ElementsAre("remove"));
}

} // namespace
