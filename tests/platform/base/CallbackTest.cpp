/*
 * Checks how handles, callbacks and signals behave when objects die, listeners change or a
 * callback is replaced while it runs. The later tests cover the untyped entry of a callback, enum
 * names and the record of a call's place.
 */
#include "platform/base/Callback.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"

#include <gmock/gmock.h>

namespace {

struct Counter : Object {
    void Add(int amount) { total += amount; }
    void Bump() { ++total; }

    int total = 0;
};

TEST(Handle, ReadsAsNullAndThrowsOnceItsObjectIsGone) {
    auto counter = std::make_unique<Counter>();
    const Handle<Counter> handle = counter.get();
    const Handle<Object> base = handle;
    EXPECT_TRUE(base.As<Counter>() == handle);
    counter.reset();
    EXPECT_FALSE(handle);
    EXPECT_THROW(handle->Bump(), MissingObjectError);
    // An empty Ref throws the same error as a Handle whose object is gone.
    EXPECT_THROW(Ref<Counter>()->Bump(), MissingObjectError);
}

TEST(Callback, DoesNothingAfterItsOwnerDied) {
    auto owner = std::make_unique<Counter>();
    const Callback<int(int)> twice(owner.get(), [](int value) { return 2 * value; });
    EXPECT_EQ(twice(4), 8);
    owner.reset();
    EXPECT_FALSE(twice);
    // With its owner gone the function is not run, and the caller gets a zero result.
    EXPECT_EQ(twice(4), 0);
}

TEST(Signal, KnowsAMethodAgainAndSkipsListenersRemovedDuringADispatch) {
    Counter counter;
    Signal<int> signal;
    signal.AddListener({&counter, &Counter::Add});
    signal.AddListener({&counter, &Counter::Add});
    signal.AddOnce({&counter, &Counter::Bump});
    // Add was registered twice but counts once, so the total is 10 + 1 = 11 and not 21. Bump
    // leaves the signal after this dispatch.
    signal.Dispatch(10);
    EXPECT_EQ(counter.total, 11);

    // This listener comes before Bump in the order and removes it in the middle of the dispatch.
    // Add brings 11 to 21; a Bump that still ran would make it 22.
    signal.AddListener({Unowned, [&] { signal.RemoveListener({&counter, &Counter::Bump}); }});
    signal.AddListener({&counter, &Counter::Bump});
    signal.Dispatch(10);
    EXPECT_EQ(counter.total, 21);
}

TEST(Callback, SharesItsFunctionAndSurvivesBeingOverwrittenDuringItsOwnCall) {
    Counter owner;
    Action held;
    std::vector<int> seen;
    // The function replaces the very callback that runs it, and then still reads what it captured.
    auto state = std::make_shared<int>(7);
    held = Action(&owner, [&held, &seen, state] {
        held = nullptr;
        seen.push_back(*state);
    });
    // The copy shares the function, so it can still be called after held has been cleared.
    const Action copy = held;
    // From here on just the function's own capture keeps the 7 alive, so reading it after held is
    // cleared shows that the running function was not destroyed.
    state.reset();
    held();
    EXPECT_FALSE(held);
    EXPECT_EQ(seen, std::vector<int>{7});
    copy();
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));

    const Callback<void(int)> add(&owner, &Counter::Add);
    EXPECT_TRUE(add == Callback<void(int)>(&owner, &Counter::Add));
    // Callbacks compare by owner and method; a lambda on the same owner is a different callback.
    EXPECT_FALSE(add == Callback<void(int)>(&owner, [](int) {}));
    Callback<void(int)> moved = add;
    Callback<void(int)> target;
    target = std::move(moved);
    target(5);
    EXPECT_EQ(owner.total, 5);
    // A callback moved from is left empty, which is what this looks at.
    EXPECT_FALSE(moved); // NOLINT(bugprone-use-after-move)
}

struct Note {
    int value = 0;
};
struct LoudNote : Note {};

// Each method scales the value by its own factor, so a recorded number tells which one ran: 3 from
// Hear, 30 from Echo here, 3000 from the override and 300 from Count. Hear records -1 for null.
struct Hearer : Object {
    void Hear(Note* note) { heard.push_back(note ? note->value : -1); }
    virtual void Echo(Note* note) { heard.push_back(10 * note->value); }
    int Count(Note* note) {
        heard.push_back(100 * note->value);
        return 1;
    }

    std::vector<int> heard;
};
struct Padding {
    virtual ~Padding() = default;
    long padding = 0;
};
// Its Hearer part lies behind another base, so Hearer's methods are reached through an adjusted address.
struct Recorder : Padding, Hearer {
    void Echo(Note* note) override { heard.push_back(1000 * note->value); }
};
struct NoteTaker : Object {
    void Take(const Note* note) { taken = note->value; }
    int taken = 0;
};

// The entry that the bus calls with an untyped pointer reaches each kind of function as the callback itself would.
TEST(Callback, PointerEntryCallsPlainVirtualAndOtherMethodsAndFunctions) {
    Recorder recorder;
    Note note{3};
    const auto call = [&](const Callback<void(Note*)>& callback, Note* argument) {
        const auto entry = callback.GetPointerEntry();
        entry.call(entry.target, argument);
    };
    call({&recorder, &Hearer::Hear}, &note);
    // The cast turns Hear into a method pointer of Recorder, which carries the step to the Hearer
    // part inside it.
    call({&recorder, static_cast<void (Recorder::*)(Note*)>(&Hearer::Hear)}, nullptr);
    call({&recorder, &Hearer::Echo}, &note);
    // Count returns an int, which the void callback drops.
    call({&recorder, &Hearer::Count}, &note);
    call({&recorder, [&recorder](Note* n) { recorder.heard.push_back(n->value + 1); }}, &note);
    EXPECT_THAT(recorder.heard, testing::ElementsAre(3, -1, 3000, 300, 4));

    NoteTaker taker;
    LoudNote loud;
    loud.value = 8;
    // Take expects a const Note*, so the entry has to convert the LoudNote pointer before the
    // call.
    const Callback<void(LoudNote*)> take(&taker, &NoteTaker::Take);
    const auto entry = take.GetPointerEntry();
    entry.call(entry.target, &loud);
    EXPECT_EQ(taker.taken, 8);
    // An empty callback gives an entry with a null function, so a user of entries must check call
    // first.
    EXPECT_EQ(Callback<void(Note*)>().GetPointerEntry().call, nullptr);
}

// Values count on from the last one given: Sun is 0 and Snow is 17. No name has the value 3, so it
// is printed as a number.
NAMED_ENUM(Weather, Fog = -1, Sun, Rain = 0x10, Snow);

TEST(NamedEnum, ConvertsBothWays) {
    EXPECT_EQ(EnumName(Weather::Sun), "Sun");
    EXPECT_EQ(EnumName(static_cast<Weather>(3)), "3");
    EXPECT_EQ(ParseEnum<Weather>("Snow"), Weather::Snow);
    EXPECT_EQ(ParseEnum<Weather>("snow"), std::nullopt);
}

TEST(CallSite, NamesTheCaller) {
    // The default argument is evaluated where the lambda is called, so it names TestBody, the
    // method that TEST generates, and not the lambda.
    const CallSite where = [](CallSite caller = {}) { return caller; }();
    EXPECT_EQ(where.Member(), "TestBody");
    EXPECT_EQ(where.File(), "tests/platform/base/CallbackTest.cpp");
}

} // namespace
