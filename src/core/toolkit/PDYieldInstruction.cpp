/*
 * Runs routines step by step as instructions that can be paused, stopped and nested, and keeps
 * them in a yielder. Adopt records an instruction in started, listens to its state and starts it;
 * the Running state puts it in coroutines, which ProcessCoroutines advances. An instruction that
 * ends leaves both lists through the same listener, while a paused one leaves only coroutines and
 * rejoins at the back on Resume. The waits are routines that yield true until their condition is
 * met.
 */
#include "core/toolkit/PDYieldInstruction.h"

#include "platform/animation/Animation.h"
#include "platform/base/Time.h"
#include "platform/net/Http.h"

#include <algorithm>
#include <stdexcept>

void PDYieldInstruction<>::Start() {
    if (_state != YieldStateType::NotRunning)
        return;
    // Set before the state changes, because SetState looks into Coroutine for a nested
    // instruction.
    Coroutine = GetCoroutineFunction();
    SetState(YieldStateType::Running);
}

void PDYieldInstruction<>::Stop() {
    if (_state == YieldStateType::Running || _state == YieldStateType::Paused)
        SetState(YieldStateType::Stopped);
}

void PDYieldInstruction<>::Pause() {
    if (_state == YieldStateType::Running)
        SetState(YieldStateType::Paused);
}

void PDYieldInstruction<>::Resume() {
    if (_state == YieldStateType::Paused)
        SetState(YieldStateType::Running);
}

void PDYieldInstruction<>::Reset() {
    throw std::logic_error("not implemented");
}

std::shared_ptr<PDYieldInstruction<>> PDYieldInstruction<>::Nested() const {
    if (!Coroutine)
        return nullptr;
    const auto* nested = Coroutine.YieldedValue<std::shared_ptr<PDYieldInstruction<>>>();
    return nested ? *nested : nullptr;
}

bool PDYieldInstruction<>::MoveNext() {
    try {
        // A nested instruction that the routine yielded takes the whole step until it ends; then
        // the routine itself advances within that same step. What a nested one throws is caught in
        // its own MoveNext, so this one goes on.
        if (const auto nested = Nested(); nested && nested->MoveNext())
            return true;
        if (Coroutine && Coroutine.MoveNext())
            return true;
        // The state comes first, so a Completed listener already sees Finished and the yielder has
        // dropped the instruction.
        SetState(YieldStateType::Finished);
        CallCompleted();
        return false;
    } catch (...) {
        _exception = std::current_exception();
        SetState(YieldStateType::CaughtException);
        CallCaughtException();
        return false;
    }
}

void PDYieldInstruction<>::SetState(YieldStateType state) {
    // Repeating a state tells nobody, so a second Running cannot put an instruction into the
    // yielder's list twice.
    if (state == _state)
        return;
    _state = state;
    if (const auto nested = Nested())
        nested->SetState(state);
    StateChanged.Dispatch(*this, state);
}

void PDYieldInstruction<>::CallCompleted() {
    Completed.Dispatch();
}

void PDYieldInstruction<>::CallCaughtException() {
    CaughtException.Dispatch();
}

WaitForTime::WaitForTime(float seconds) {
    if (seconds < 0)
        throw std::invalid_argument("WaitForSeconds must receive a positive number.");
    // Counted from construction, not from Start: 5 seconds made at time 10 end at 15, even if
    // started at 12.
    _finishedTime = Time::Now() + seconds;
    Coroutine = Waiting(this);
}

Routine WaitForTime::GetCoroutineFunction() {
    return Waiting(this);
}

Routine WaitForTime::Waiting(WaitForTime* self) {
    while (Time::Now() < self->_finishedTime)
        co_yield true;
}

WaitForFrameCount::WaitForFrameCount(int count) : _count(count) {
    Coroutine = Waiting(this);
}

Routine WaitForFrameCount::GetCoroutineFunction() {
    return Waiting(this);
}

Routine WaitForFrameCount::Waiting(WaitForFrameCount* self) {
    // A count of 1 yields once, with 0 left, and ends on the next step at -1; a count of 0 ends on
    // the first step.
    while (--self->_count >= 0)
        co_yield true;
}

WaitForFrame::WaitForFrame() : WaitForFrameCount(1) {}

// A timeout of 0 stays 0 and means no limit; any other becomes an end time, so 10 given at time 50
// is stored as 60.
WaitForWWW::WaitForWWW(Ref<HttpTransfer> www, float timeout)
    : _www(std::move(www)), _timeout(timeout != 0 ? Time::Now() + timeout : 0) {
    Coroutine = Waiting(this);
}

Routine WaitForWWW::GetCoroutineFunction() {
    return Waiting(this);
}

Routine WaitForWWW::Waiting(WaitForWWW* self) {
    while (true) {
        // Checked before the time limit, so a finished transfer does not count as timed out even
        // when the limit has passed.
        if (!self->_www || self->_www->IsDone())
            co_return;
        if (self->_timeout != 0 && self->_timeout < Time::Now()) {
            self->_didTimeout = true;
            co_return;
        }
        co_yield true;
    }
}

WaitForAnimationStopPlaying::WaitForAnimationStopPlaying(Animation* animation) : _animation(animation) {
    Coroutine = Waiting(this);
}

Routine WaitForAnimationStopPlaying::GetCoroutineFunction() {
    return Waiting(this);
}

Routine WaitForAnimationStopPlaying::Waiting(WaitForAnimationStopPlaying* self) {
    while (self->_animation && self->_animation->IsPlaying())
        co_yield true;
}

std::shared_ptr<PlimsaCoroutine<>> PDCoroutineYielder::StartCoroutine(Routine routine) {
    auto coroutine = std::make_shared<PlimsaCoroutine<>>(std::move(routine));
    Adopt(coroutine);
    return coroutine;
}

void PDCoroutineYielder::Adopt(const std::shared_ptr<PDYieldInstruction<>>& instruction) {
    // Listed before Start, because the listener looks here for the owning pointer when Running is
    // reported.
    started.push_back(instruction);
    instruction->StateChanged.AddListener({this, &PDCoroutineYielder::CoroutineOnStateChanged});
    instruction->Start();
}

void PDCoroutineYielder::ProcessCoroutines() {
    size_t index = 0;
    while (index < coroutines.size()) {
        // Held, since a finished instruction takes itself off the list.
        const std::shared_ptr<PDYieldInstruction<>> instruction = coroutines[index];
        // The index stays put when an instruction ends: it has left the list, and the next one has
        // moved into its place.
        if (instruction->MoveNext())
            ++index;
    }
}

void PDCoroutineYielder::CoroutineOnStateChanged(PDYieldInstruction<>& instruction, YieldStateType newState) {
    const auto same = [&](const auto& held) { return held.get() == &instruction; };
    switch (newState) {
    case YieldStateType::Finished:
    case YieldStateType::Stopped:
    case YieldStateType::CaughtException: {
        std::erase_if(coroutines, same);
        instruction.StateChanged.RemoveListener({this, &PDCoroutineYielder::CoroutineOnStateChanged});
        // Erased last, since this may drop the final reference while the listener must still be
        // removed from a live object.
        std::erase_if(started, same);
        break;
    }
    case YieldStateType::Paused: std::erase_if(coroutines, same); break;
    case YieldStateType::Running:
        if (const auto kept = std::find_if(started.begin(), started.end(), same); kept != started.end())
            coroutines.push_back(*kept);
        break;
    case YieldStateType::NotRunning: throw std::out_of_range("newState");
    }
}

bool WaitForWWW::DidTimeout() const {
    return _didTimeout;
}

int PDCoroutineYielder::Count() const {
    return static_cast<int>(coroutines.size());
}
