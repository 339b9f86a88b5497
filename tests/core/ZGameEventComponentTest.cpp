/*
 * Checks the component that gives a scene object its own access to the event manager and ties
 * registrations to the object's lifetime. Tests create it through ZGameEventComponent::Create,
 * register listeners, signals or properties on it, and then send through the manager directly to
 * see what is still connected. The fixture places the manager before each test body runs, since
 * the components look it up in the scene. Destruction is tried between sends, during a dispatch,
 * and for the manager itself.
 */
#include "core/ZGameEventComponent.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

struct Level : ZGameEventBase<Level> {
    static EventPtr<Level> Create(int level) {
        EventPtr<Level> event = ZGameEventBase::Create();
        event->level = level;
        return event;
    }

    int level = 0;
};

struct Shout : ZGameEventBase<Shout> {};

class EventComponent : public testing::Test {
protected:
    Handle<ZEventManager> manager = SceneObject::Create("events")->AddComponent<ZEventManager>();
};

TEST_F(EventComponent, IsMadeOncePerObjectAndForwardsToTheScenesManager) {
    const Handle<SceneObject> object = SceneObject::Create("view");
    const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(object);
    // A second Create on the same object returns the component that is already there.
    EXPECT_EQ(ZGameEventComponent::Create(object), events);
    EXPECT_EQ(events->EventManager(), manager);
}

TEST_F(EventComponent, RegistrationsEndWithTheObject) {
    const Handle<SceneObject> object = SceneObject::Create("view");
    const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(object);
    int shouts = 0;
    int signalled = 0;
    Signal<int> signal;
    events->Listen<Shout>({Unowned, [&] { ++shouts; }});
    // A signal is not part of the event manager, yet its listener is tracked by the same component
    // and ends with it.
    events->AddListener(signal, {Unowned, [&](int value) { signalled += value; }});
    manager->Send(Shout::Create());
    signal.Dispatch(2);

    object->Destroy();
    // Destroy needs a frame to complete; the sends below must come after it.
    RunFrames(1);
    manager->Send(Shout::Create());
    signal.Dispatch(2);
    // One call from the first send and a sum of 2 from the first signal show that nothing arrived
    // after the destruction.
    EXPECT_EQ(shouts, 1);
    EXPECT_EQ(signalled, 2);
    EXPECT_FALSE(signal.HasListeners());
}

TEST_F(EventComponent, ObjectDestroyedByItsOwnListenerLetsTheDispatchFinish) {
    std::string calls;
    const Handle<SceneObject> first = SceneObject::Create("first");
    ZGameEventComponent::Create(first)->Listen<Shout>({Unowned, [&] { calls += 'A'; }});
    const Handle<SceneObject> second = SceneObject::Create("second");
    ZGameEventComponent::Create(second)->Listen<Shout>({Unowned, [&] {
                                                            calls += 'B';
                                                            // B is the newer listener and runs first. It
                                                            // destroys the object of A before A's turn, so A is
                                                            // skipped, and then its own object while its
                                                            // callback is still running. The dispatch has to
                                                            // survive both.
                                                            first->DestroyImmediately();
                                                            second->DestroyImmediately();
                                                        }});
    manager->Send(Shout::Create());
    manager->Send(Shout::Create());
    // The second send finds neither listener, so the single B comes from the first.
    EXPECT_EQ(calls, "B");
}

TEST_F(EventComponent, PropertyReachesListenersOnRegistrationAndOnNotification) {
    int level = 3;
    const Handle<SceneObject> owner = SceneObject::Create("player data");
    const Handle<ZGameEventComponent> ownerEvents = ZGameEventComponent::Create(owner);
    std::vector<int> early;
    std::vector<int> late;
    ZGameEventComponent::Create(SceneObject::Create("early"))->Listen<Level>({Unowned, [&](Level* event) {
                                                                                  early.push_back(event->level);
                                                                              }});
    // Defining the property answers the listener that is already waiting, so early receives 3
    // here.
    ownerEvents->DefineProperty<Level>({Unowned, [&] { return Level::Create(level); }});
    ZGameEventComponent::Create(SceneObject::Create("late"))->Listen<Level>({Unowned, [&](Level* event) {
                                                                                 late.push_back(event->level);
                                                                             }});
    level = 4;
    // The new level reaches nobody until this call. It asks the owner again, and both listeners
    // then receive 4.
    ownerEvents->NotifyProperty<Level>();
    EXPECT_THAT(early, testing::ElementsAre(3, 4));
    EXPECT_THAT(late, testing::ElementsAre(3, 4));

    owner->Destroy();
    RunFrames(1);
    std::vector<int> afterwards;
    // These listeners read the event without a null check, so they rely on the owner supplying an
    // object.
    ZGameEventComponent::Create(SceneObject::Create("after"))->Listen<Level>({Unowned, [&](Level* event) {
                                                                                  afterwards.push_back(event->level);
                                                                              }});
    // The definition ended with its owner, so a newcomer gets no value on registration.
    EXPECT_THAT(afterwards, testing::IsEmpty());
}

TEST_F(EventComponent, RemovesOneRegistrationAndKeepsTheEmptyResultOfAnEmptyCallback) {
    const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(SceneObject::Create("view"));
    int shouts = 0;
    const auto listener = events->Listen<Shout>({Unowned, [&] { ++shouts; }});
    // The empty callback registers nothing, but its null result is kept in the list, which
    // therefore counts 2.
    events->Listen<Shout>(nullptr);
    EXPECT_EQ(events->Listeners().size(), 2u);
    events->RemoveListener(listener);
    manager->Send(Shout::Create());
    EXPECT_EQ(shouts, 0);
    // Removing the real listener leaves just the null entry.
    EXPECT_THAT(events->Listeners(), testing::ElementsAre(nullptr));

    // Once the manager has gone, a window that takes its one-off listener back forgets it without a failure.
    const auto late = events->Listen<Shout>({Unowned, [&] { ++shouts; }});
    manager->GetObject()->Destroy();
    RunFrames(1);
    // There is no manager left to deregister from, but the component must still drop its own
    // entry.
    EXPECT_NO_THROW(events->RemoveListener(late));
    EXPECT_THAT(events->Listeners(), testing::ElementsAre(nullptr));
}

TEST_F(EventComponent, IsBoundToTheNewManagerAfterItsOwnWentWithItsScene) {
    const Handle<SceneObject> object = SceneObject::Create("kept");
    // The object has to outlive ClearScene while the manager does not, which leaves its component
    // without a manager.
    object->KeepAcrossScenes();
    ZGameEventComponent::Create(object);
    Service<World>().ClearScene();
    RunFrames(1);
    const Handle<ZEventManager> next = SceneObject::Create("events")->AddComponent<ZEventManager>();
    // Calling Create again on the kept object is what yields a component bound to the new manager.
    EXPECT_EQ(ZGameEventComponent::Create(object)->EventManager(), next);
}

} // namespace
