/*
 * Records every enter and exit step as "+name" or "-name" and compares the trace with the order
 * the state machine should keep. It covers entering the current state again, a change asked for in
 * the middle of another, an unknown state and a step that throws.
 */
#include "platform/base/StateMachine.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

enum class Mode { Idle, Open, Busy };

struct Machine : Object {
    Machine() {
        // The steps capture this, so a Machine has to stay at its address; each one holds its own
        // copy of the name.
        for (const auto& [mode, name] : {std::pair{Mode::Idle, "idle"}, {Mode::Open, "open"}, {Mode::Busy, "busy"}})
            states.AddState(mode, {.enter = {this, [this, name = std::string(name)] { trace.push_back("+" + name); }},
                                   .exit = {this, [this, name = std::string(name)] { trace.push_back("-" + name); }}});
    }

    StateMachine<Mode> states;
    std::vector<std::string> trace;
};

TEST(StateMachine, EntersAgainAndQueuesChangesMadeDuringAChange) {
    Machine machine;
    machine.states.ChangeState(Mode::Idle);
    machine.states.ChangeState(Mode::Idle);
    EXPECT_THAT(machine.trace, ElementsAre("+idle", "-idle", "+idle"));

    machine.trace.clear();
    // Adding Open again replaces its earlier steps. The new entry has no exit step, which is why
    // the trace below has no "-open" before "+busy".
    machine.states.AddState(Mode::Open, {.enter = {&machine, [&] {
                                                       machine.trace.push_back("+open");
                                                       machine.states.ChangeState(Mode::Busy);
                                                       machine.trace.push_back("open done");
                                                   }}});
    machine.states.ChangeState(Mode::Open);
    // "open done" comes before "+busy": the change to Busy waits until the enter step of Open has
    // returned.
    EXPECT_THAT(machine.trace, ElementsAre("-idle", "+open", "open done", "+busy"));
    EXPECT_EQ(machine.states.Current(), Mode::Busy);
    EXPECT_EQ(machine.states.Previous(), Mode::Open);
}

TEST(StateMachine, RefusesAnUnknownStateAndRecoversFromAThrowingStep) {
    StateMachine<std::string> states;
    EXPECT_THROW(states.ChangeState("nowhere"), std::out_of_range);
    states.AddState("broken", {.enter = {Unowned, [] { throw std::runtime_error("enter failed"); }}});
    states.AddState("fine");
    EXPECT_THROW(states.ChangeState("broken"), std::runtime_error);
    // A change after the failed one still goes through, so the exception did not leave the machine
    // stuck in the middle of a change.
    states.ChangeState("fine");
    EXPECT_EQ(states.Current(), "fine");
}

} // namespace
