/*
 * Checks how the event manager dispatches events, by recording the calls its listeners receive.
 * The Bus fixture places a manager in a scene and appends a letter to a string per call, so that
 * the order of a dispatch can be compared as text. A table of cases covers listeners that change
 * the list while a dispatch runs. The remaining tests cover exceptions, the lifetime of owners,
 * the reuse of event objects, and properties whose owner answers a newly registered listener with
 * the current value.
 */
#include "core/ZEventManager.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <map>

namespace {

struct Ping : ZGameEventBase<Ping> {
    static EventPtr<Ping> Create(int value) {
        // The qualified call is needed because this Create hides the one in the base.
        EventPtr<Ping> ping = ZGameEventBase::Create();
        // The object may come back from the pool with its old contents, so value is set on each
        // Create, while note is left as it was.
        ping->value = value;
        return ping;
    }

    int value = 0;
    std::string note;
};

// Inherits from Ping without adding anything, which shows whether dispatch goes by the exact class
// or also by its bases.
struct LoudPing : Ping {};

struct Coins : ZGameEventBase<Coins> {
    static EventPtr<Coins> Create(long count) {
        EventPtr<Coins> coins = ZGameEventBase::Create();
        coins->count = count;
        return coins;
    }

    long count = 0;
};

// A scene with an event manager, and listeners named by letters that note each call.
class Bus : public testing::Test {
public:
    using Action = std::function<void(Bus&)>;

    // Registers a listener that notes its letter and runs `once` on its first call.
    void Add(char letter, Action once = nullptr) {
        // The flag is set before the action runs. An action that sends another Ping reaches this
        // listener again, and without the flag it would start itself over and over. Adding a
        // letter twice replaces its handle in the map, not the earlier registration.
        handles[letter] = manager->Listen<Ping>({Unowned, [this, letter, once, done = false](Ping*) mutable {
                                                     calls += letter;
                                                     if (once && !std::exchange(done, true))
                                                         once(*this);
                                                 }});
    }

    void SendPing() { manager->Send(Ping::Create(1)); }

    Handle<ZEventManager> manager = SceneObject::Create("events")->AddComponent<ZEventManager>();
    std::map<char, ZEventManager::ListenerHandle> handles;
    std::string calls;
};

// One scenario for the order of calls. Listeners are added in the given order, each with an
// optional action for its first call.
struct OrderCase {
    const char* name;
    std::vector<std::pair<char, std::function<void(Bus&)>>> listeners;
    // Brackets mark what a nested dispatch called.
    const char* firstSend;
    // What a second send calls, which shows the changes that outlast the first one.
    const char* secondSend;
};

class DispatchOrder : public Bus, public testing::WithParamInterface<OrderCase> {};

TEST_P(DispatchOrder, FollowsTheRulesForChangesDuringADispatch) {
    for (const auto& [letter, once] : GetParam().listeners)
        Add(letter, once);
    SendPing();
    EXPECT_EQ(calls, GetParam().firstSend);
    // Cleared so that the second string holds the calls of the second send alone.
    calls.clear();
    SendPing();
    EXPECT_EQ(calls, GetParam().secondSend);
}

const auto nested = [](Bus& bus) {
    bus.calls += '[';
    bus.SendPing();
    bus.calls += ']';
};

// Listeners run newest first, so A, B, C are called as CBA. A listener added by B misses the
// running dispatch and leads the next one, giving CBA and then DCBA. Clearing the event from B
// comes after C has been called, so the first send gives CB and the second nothing. The throwing
// listener notes its letter before it throws, and throws on its first call alone.
INSTANTIATE_TEST_SUITE_P(
    Bus, DispatchOrder,
    testing::Values(OrderCase{"NewestFirst", {{'A', nullptr}, {'B', nullptr}, {'C', nullptr}}, "CBA", "CBA"},
                    OrderCase{"AddedListenerWaitsForTheNextDispatch",
                              {{'A', nullptr}, {'B', [](Bus& bus) { bus.Add('D'); }}, {'C', nullptr}},
                              "CBA",
                              "DCBA"},
                    OrderCase{"AddedListenerHearsANestedDispatch",
                              {{'A', nullptr},
                               {'B',
                                [](Bus& bus) {
                                    // D is registered before the nested send, which therefore
                                    // starts with it and calls D, B, A. The outer dispatch began
                                    // without D and goes on with A, hence B[DBA]A.
                                    bus.Add('D');
                                    nested(bus);
                                }}},
                              "B[DBA]A",
                              "DBA"},
                    OrderCase{"RemovedOlderListenerIsSkipped",
                              {{'A', nullptr},
                               {'B', nullptr},
                               {'C', [](Bus& bus) { bus.manager->RemoveListener(bus.handles['A']); }}},
                              "CB",
                              "CB"},
                    OrderCase{"RemovalHoldsForNestedAndOuterDispatches",
                              {{'A', nullptr},
                               {'B', nullptr},
                               {'C',
                                [](Bus& bus) {
                                    // A is gone for both dispatches: the nested one calls C and B,
                                    // then the outer one resumes with B and ends, hence C[CB]B.
                                    bus.manager->RemoveListener(bus.handles['A']);
                                    nested(bus);
                                }}},
                              "C[CB]B",
                              "CB"},
                    OrderCase{"ListenerMayRemoveItself",
                              {{'A', nullptr}, {'B', [](Bus& bus) { bus.manager->RemoveListener(bus.handles['B']); }}},
                              "BA",
                              "A"},
                    OrderCase{"ClearingDuringADispatchStopsIt",
                              {{'A', nullptr},
                               {'B', [](Bus& bus) { bus.manager->RemoveAllListenersForEvent(Ping::Create(0).get()); }},
                               {'C', nullptr}},
                              "CB",
                              ""},
                    OrderCase{"ThrowingListenerDoesNotStopTheOthers",
                              {{'A', nullptr}, {'B', [](Bus&) { throw std::runtime_error("broken"); }}, {'C', nullptr}},
                              "CBA",
                              "CBA"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Bus, LogsWhatAListenerThrowsAndTheSenderNeverSeesIt) {
    const LogCapture log;
    Add('A');
    Add('B', [](Bus&) { throw std::runtime_error("broken"); });
    EXPECT_NO_THROW(SendPing());
    EXPECT_EQ(calls, "BA");
    // Two entries are logged per failure: a heading with the event class, then one that contains
    // the text of the exception.
    EXPECT_THAT(log.errors, testing::ElementsAre("Exception in listener: Ping", testing::HasSubstr("broken")));
}

TEST_F(Bus, DispatchesByExactClassOnly) {
    Add('A');
    // No listener is registered for LoudPing itself, so the one for its base class stays silent.
    manager->Send(std::make_unique<LoudPing>());
    EXPECT_EQ(calls, "");
}

TEST_F(Bus, SendWithoutAnObjectCallsListenersWithNothing) {
    std::vector<Ping*> received;
    manager->Listen<Ping>({Unowned, [&](Ping* ping) { received.push_back(ping); }});
    manager->Send<Ping>();
    manager->Send(EventPtr<Ping>());
    // Two sends leave one null entry. Naming the class without an object still dispatches, while
    // an empty event pointer does not.
    EXPECT_THAT(received, testing::ElementsAre(nullptr));
}

TEST_F(Bus, ListenersEndWithTheirOwnersAndEmptyCallbacksRegisterNothing) {
    auto owner = std::make_unique<Object>();
    // The listener is tied to owner, so destroying that object ends the registration without a
    // call to remove it.
    manager->Listen<Ping>({owner.get(), [this] { calls += 'A'; }});
    EXPECT_EQ(manager->Listen<Ping>(nullptr), nullptr);
    EXPECT_EQ(manager->ObserveListen<Ping>(nullptr), nullptr);
    owner.reset();
    SendPing();
    EXPECT_EQ(calls, "");
}

TEST_F(Bus, ListenerWhoseOwnerDiesDuringADispatchIsNotCalled) {
    struct Hearer : Object {
        void Hear(Ping* ping) { heard += ping->value; }
        int heard = 0;
    };
    auto older = std::make_unique<Hearer>();
    Hearer newer;
    manager->Listen<Ping>({older.get(), &Hearer::Hear});
    // Registered between the two hearers, it runs after newer and before older, so older is
    // destroyed while its own call is still due. On the second send the reset finds an empty
    // pointer and does nothing.
    manager->Listen<Ping>({Unowned, [&](Ping*) { older.reset(); }});
    manager->Listen<Ping>({&newer, &Hearer::Hear});
    SendPing();
    SendPing();
    // Both sends carry the value 1, so the sum is 2.
    EXPECT_EQ(newer.heard, 2);
    EXPECT_EQ(older, nullptr);
}

TEST_F(Bus, PoolHandsBackTheSentObjectWithItsOldFields) {
    EventPtr<Ping> first = Ping::Create(7);
    first->note = "left over";
    // Kept for comparing addresses after ownership has moved into Send; the object is not read
    // through it.
    Ping* const sent = first.get();
    manager->Send(std::move(first));

    const EventPtr<Ping> again = Ping::Create(8);
    EXPECT_EQ(again.get(), sent);
    EXPECT_EQ(again->note, "left over");
    EXPECT_EQ(again->value, 8);
    // While one is out, a second Create makes another object.
    EXPECT_NE(Ping::Create(9).get(), sent);
}

TEST_F(Bus, EventMadeDuringTheDispatchOfItsClassIsADifferentObject) {
    Ping* inner = nullptr;
    Ping* outer = nullptr;
    manager->Listen<Ping>({Unowned, [&](Ping* ping) {
                               // The nested send calls this listener again. As inner is set by
                               // then, that call returns here and the recursion ends after one
                               // level.
                               if (inner)
                                   return;
                               outer = ping;
                               EventPtr<Ping> another = Ping::Create(2);
                               // The address must be taken before the move, which leaves another
                               // empty.
                               inner = another.get();
                               manager->Send(std::move(another));
                           }});
    SendPing();
    EXPECT_NE(inner, outer);
    // The object freed first fills the pool; the other one is dropped.
    EXPECT_EQ(Ping::Create(3).get(), inner);
}

TEST_F(Bus, PropertyOwnerAnswersEachNewcomerAlone) {
    long balance = 10;
    std::vector<std::string> heard;
    const auto listen = [&](std::string name) {
        // The name is copied into the listener, which outlives this call, while heard is shared by
        // reference.
        manager->Listen<Coins>({Unowned, [&heard, name](Coins* coins) {
                                    heard.push_back(name + (coins ? std::to_string(coins->count) : "-"));
                                }});
    };
    listen("early");
    // Registering the owner also serves listeners that came before it, so early hears 10 at once.
    manager->ObserveListen<Coins>({Unowned, [&] { return Coins::Create(balance); }});
    EXPECT_THAT(heard, testing::ElementsAre("early10"));

    // The owner is asked for the newcomer's sake, and early gets no second copy of the value.
    listen("late");
    EXPECT_THAT(heard, testing::ElementsAre("early10", "late10"));

    balance = 25;
    // Changing balance tells nobody. Sending the listen event without a particular listener makes
    // the owner answer everyone, newest first, so late hears 25 before early.
    manager->Send(ZGameListenEvent<Coins>::Create({}));
    EXPECT_THAT(heard, testing::ElementsAre("early10", "late10", "late25", "early25"));
}

TEST_F(Bus, SeveralOwnersAnswerNewestFirstAndAFailingOwnerAnswersNothing) {
    const LogCapture log;
    std::vector<long> heard;
    manager->ObserveListen<Coins>({Unowned, [] { return Coins::Create(1); }});
    manager->ObserveListen<Coins>({Unowned, []() -> EventPtr<Coins> { throw std::runtime_error("no data"); }});
    manager->ObserveListen<Coins>({Unowned, [] { return Coins::Create(3); }});
    // A null event is recorded as -1. The owners answer newest first with 3, then the failing one
    // yields null, then 1.
    manager->Listen<Coins>({Unowned, [&](Coins* coins) { heard.push_back(coins ? coins->count : -1); }});
    EXPECT_THAT(heard, testing::ElementsAre(3, -1, 1));
    EXPECT_THAT(log.errors, testing::Contains("Exception in listener: ZGameListenEvent"));
}

TEST_F(Bus, AnnouncingAPropertyWithoutAnOwnerDoesNothing) {
    int calls = 0;
    manager->Listen<Coins>({Unowned, [&] { ++calls; }});
    // With no owner to supply a value, neither form of the listen event reaches the Coins
    // listener, not even with a null pointer.
    manager->Send(ZGameListenEvent<Coins>::Create({}));
    manager->Send<ZGameListenEvent<Coins>>();
    EXPECT_EQ(calls, 0);
}

TEST(EventManager, IsNeverMadeOnDemand) {
    EXPECT_FALSE(ZEventManager::Instance());
    const Handle<ZEventManager> placed = SceneObject::Create("events")->AddComponent<ZEventManager>();
    EXPECT_EQ(ZEventManager::Instance(), placed);
}

} // namespace
