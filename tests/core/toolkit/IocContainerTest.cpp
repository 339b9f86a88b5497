/*
 * Checks how the container registers, builds and injects instances, then the shared host object
 * and the small helpers for callbacks and arguments. Registration only records what to build;
 * constructor parameters are looked up when an instance is asked for. Local types stand in for
 * services, and each records what was done to it so that the tests can read the container's choice
 * from outside.
 */
#include "core/toolkit/PDIocContainer.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Service.h"
#include "platform/scene/Scenes.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

struct IService {
    virtual ~IService() = default;
};
struct ServiceA : IService {};
struct ServiceB : IService {};
struct Dependency {};
struct Unregistered {};

// Lists its parameter sets for the container, longest first. The field used tells which
// constructor ran: 0, 2 or 3, the number of its parameters.
struct Built : IInjectionTarget {
    using PDConstructors =
        std::tuple<PDConstructor<std::shared_ptr<Dependency>, std::shared_ptr<Unregistered>, std::shared_ptr<IService>>,
                   PDConstructor<std::shared_ptr<Dependency>, PDOptional<Unregistered>>, PDConstructor<>>;
    Built() = default;
    // An optional parameter lets this constructor be chosen although its type is not registered;
    // the value is then empty.
    Built(std::shared_ptr<Dependency> d, PDOptional<Unregistered> u) : dependency(d), optional(u.value), used(2) {}
    Built(std::shared_ptr<Dependency>, std::shared_ptr<Unregistered>, std::shared_ptr<IService>) : used(3) {}

    std::shared_ptr<Dependency> dependency;
    std::shared_ptr<Unregistered> optional;
    int used = 0;
};

struct CountingInjector : IPropertyInjector {
    void Inject(IInjectionTarget* target) override { ++count; }
    int count = 0;
};

} // namespace

TEST(IocContainerTest, KeepsTheFirstInstanceOfASourceType) {
    PDIocContainer container;
    container.Register<IService, ServiceA>();
    const auto first = container.Get<IService>();
    // The source type already has an instance, so this second registration must change nothing.
    container.Register<IService, ServiceB>();
    EXPECT_EQ(container.Get<IService>(), first);
    EXPECT_TRUE(dynamic_cast<ServiceA*>(first.get()));
}

TEST(IocContainerTest, ChoosesTheLongestConstructorWhoseParametersResolve) {
    PDIocContainer container;
    // Registered before its dependency on purpose: order does not matter as long as both are known
    // when Get runs.
    container.Register<Built, Built>();
    container.Register<Dependency, Dependency>();
    const auto built = container.Get<Built>();
    // Three parameters fail because Unregistered and IService are unknown. The next set needs only
    // Dependency, as its other parameter may be empty, so 2 wins over the default constructor.
    EXPECT_EQ(built->used, 2);
    EXPECT_TRUE(built->dependency);
    EXPECT_FALSE(built->optional);

    PDIocContainer bare;
    bare.Register<Built, Built>();
    // Without Dependency both longer sets fail and the empty one remains.
    EXPECT_EQ(bare.Get<Built>()->used, 0);
}

TEST(IocContainerTest, ReportsMisuse) {
    PDIocContainer container;
    try {
        container.Get<Unregistered>();
        // Reached only if Get did not throw. The exception is caught by hand because its text is
        // checked too.
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("Unable to create since "));
        EXPECT_THAT(error.what(), testing::HasSubstr(" it is not registered"));
    }
    EXPECT_THROW(container.Register<IService>(nullptr), ArgumentNullError);
    EXPECT_THROW(container.RegisterPropertyInjector(nullptr), ArgumentNullError);
}

TEST(IocContainerTest, InjectorsRunOnceOnEveryInstance) {
    PDIocContainer container;
    auto injector = std::make_shared<CountingInjector>();
    container.RegisterPropertyInjector(injector);
    // Adding the same injector again must not make it run twice, so the count below is 1 and not
    // 2.
    container.RegisterPropertyInjector(injector);
    container.Register<Built>(std::make_shared<Built>());
    container.Get<Built>();
    EXPECT_EQ(injector->count, 1);
}

TEST(IocContainerTest, TheHostIsMadeAgainAfterItWasDestroyed) {
    PDMonoHelperConcrete& first = PDMonoHelper::HelperGameObject();
    EXPECT_EQ(first.GetObject()->name, "Plimsa Mono Helper");
    int frames = 0;
    first.OnUpdateFrame.AddListener({Unowned, [&] { ++frames; }});
    RunFrames(2);
    EXPECT_EQ(frames, 2);
    int loaded = 0;
    first.LevelWasLoaded.AddListener({Unowned, [&] { ++loaded; }});
    Scenes& scenes = Service<Scenes>();
    scenes.Define("one", [] {});
    scenes.Load("one");
    scenes.Load("one");
    // Two loads of the same scene with no frame between them raise the event once.
    EXPECT_EQ(loaded, 1);

    // A handle turns empty when its object goes. The plain reference must not be used after the
    // destruction, so the check goes through this handle.
    const Handle<PDMonoHelperConcrete> firstHost = &first;
    first.GetObject()->Destroy();
    RunFrames(1);
    EXPECT_FALSE(firstHost);
    const Handle<PDMonoHelperConcrete> secondHost = &PDMonoHelper::HelperGameObject();
    EXPECT_TRUE(secondHost);
}

TEST(IocContainerTest, SafeInvokeSkipsAMissingCallbackAndPassesOnFailures) {
    std::function<void(int)> none;
    // Calling an empty std::function directly would throw std::bad_function_call; the helper has
    // to skip it. An exception from a callback that does exist passes through to the caller.
    ActionExtentions::SafeInvoke(none, 1);
    const std::function<void()> throwing = [] { throw std::runtime_error("x"); };
    EXPECT_THROW(ActionExtentions::SafeInvoke(throwing), std::runtime_error);
    EXPECT_THROW(ArgumentValidator::AssertNotNull(std::shared_ptr<int>(), "value"), ArgumentNullError);
}
