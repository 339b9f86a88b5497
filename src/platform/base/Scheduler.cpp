/*
 * Runs routines and timers from the frame loop. Starting one wraps it with its owner in a
 * RunningRoutine, puts it on the Runner service's list and steps it to its first wait at once.
 * From then on the Runner passes through its list in three frame phases, resumes what is due and
 * afterwards drops what has ended. Timers are routines too, the loops CallLater and Watch, with a
 * flag that keeps StopRoutines off them. Handles hold weak pointers, so it is the list that keeps
 * a waiting routine alive.
 */
#include "platform/base/Scheduler.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"

#include <vector>

// A started routine with the routines it is waiting for, innermost last.
class RunningRoutine : public Operation {
public:
    RunningRoutine(Lifetime owner, Routine routine, bool isTimer) : owner(std::move(owner)), isTimer(isTimer) {
        stack.push_back(std::make_shared<Routine>(std::move(routine)));
    }

    bool IsDone() const override { return stopped || owner.HasEnded(); }
    void Stop() { stopped = true; }
    bool IsRoutineOf(const Lifetime& lifetime) const { return !isTimer && owner == lifetime; }

    // Only the Routines phase skips waits begun in the same frame, so a plain yield lasts until a
    // later frame, while a wait for the end of the frame can finish in the frame it began.
    void ResumeIfDue(FramePhase phase) {
        if (IsDone() || phase != duePhase || (phase == FramePhase::Routines && waitingSince == Time::FrameCount()))
            return;
        // The wait test runs inside the guard too, as an Until condition may throw.
        if (!Log::Guard([this] { IsWaitOver() ? Step() : void(); }))
            Stop();
    }

    void Resume() {
        if (!Log::Guard([this] { Step(); }))
            Stop();
    }

private:
    // Summed frame times fall a hair short of the figure they add up to.
    static constexpr double tolerance = 1e-5;

    // Advances the innermost routine until something must be waited for. A nested routine starts
    // at once, and when it ends its parent goes on in the same call, with no frame between.
    void Step() {
        while (!IsDone()) {
            if (!stack.back()->MoveNext()) {
                stack.pop_back();
                stopped |= stack.empty();
            } else if (const auto* nested = std::get_if<std::shared_ptr<Routine>>(&Wait())) {
                stack.push_back(*nested);
            } else if (IsDone() || BeginWait()) {
                return;
            }
        }
    }

    const Routine::Yield& Wait() const { return stack.back()->Current(); }

    // False when there is nothing to wait for.
    bool BeginWait() {
        waitingSince = Time::FrameCount();
        duePhase = FramePhase::Routines;
        if (std::holds_alternative<EndOfFrame>(Wait()))
            duePhase = FramePhase::EndOfFrame;
        else if (std::holds_alternative<NextFixedStep>(Wait()))
            duePhase = FramePhase::FixedStep;
        else if (const auto* game = std::get_if<Seconds>(&Wait()))
            dueTime = Time::PreciseNow() + game->seconds - tolerance;
        else if (const auto* real = std::get_if<RealSeconds>(&Wait()))
            dueTime = Time::Real() + real->seconds - tolerance;
        else if (std::holds_alternative<Until>(Wait()) || std::holds_alternative<Ref<Operation>>(Wait()))
            return !IsWaitOver();
        // Timed waits get here even at zero length, so Seconds(0) still lets a frame pass; only a
        // met condition or an ended operation goes straight on.
        return true;
    }

    bool IsWaitOver() const {
        if (std::holds_alternative<Seconds>(Wait()))
            return Time::PreciseNow() >= dueTime;
        if (std::holds_alternative<RealSeconds>(Wait()))
            return Time::Real() >= dueTime;
        if (const auto* until = std::get_if<Until>(&Wait()))
            return until->condition();
        // An empty reference counts as ended; a handle whose routine is gone converts to one.
        if (const auto* operation = std::get_if<Ref<Operation>>(&Wait()))
            return !*operation || (*operation)->IsDone();
        return true;
    }

    Lifetime owner;
    bool isTimer;
    std::vector<std::shared_ptr<Routine>> stack;
    bool stopped = false;
    FramePhase duePhase = FramePhase::Routines;
    int64_t waitingSince = 0;
    double dueTime = 0;
};

RoutineHandle::RoutineHandle(std::weak_ptr<RunningRoutine> running) : running(std::move(running)) {}

bool RoutineHandle::IsRunning() const {
    const auto routine = running.lock();
    return routine && !routine->IsDone();
}

RoutineHandle::operator bool() const {
    return IsRunning();
}

void RoutineHandle::Stop() const {
    if (const auto routine = running.lock())
        routine->Stop();
}

RoutineHandle::operator Ref<Operation>() const {
    return running.lock();
}

namespace Scheduler {
namespace {

struct Runner : Object {
    Runner() {
        for (const FramePhase phase : {FramePhase::FixedStep, FramePhase::Routines, FramePhase::EndOfFrame})
            FrameLoop::AddStep(phase, {this, [this, phase] { Run(phase); }});
        // A waiting routine's locals may use other services when they are destroyed.
        BeforeServiceReset([this] { std::exchange(routines, {}); });
    }

    RoutineHandle Add(Lifetime owner, Routine routine, bool isTimer) {
        const auto running = std::make_shared<RunningRoutine>(std::move(owner), std::move(routine), isTimer);
        // Listed before its first step, so that a StopRoutines called from within that step finds
        // it.
        routines.push_back(running);
        running->Resume();
        return RoutineHandle(running);
    }

    void Run(FramePhase phase) {
        // The copy lets a routine start others, which would otherwise change the list under the
        // loop; newcomers wait for a later pass.
        const auto snapshot = routines;
        for (const auto& routine : snapshot)
            routine->ResumeIfDue(phase);
        std::erase_if(routines, [](const auto& routine) { return routine->IsDone(); });
    }

    std::vector<std::shared_ptr<RunningRoutine>> routines;
};

Routine CallLater(float seconds, Action action, TimeBase base, bool repeats) {
    const auto now = base == TimeBase::Game ? Time::PreciseNow : Time::Real;
    double due = now();
    // A repeating timer ends with its owner, which destroys the routine where it waits.
    do { // NOLINT(bugprone-infinite-loop)
        // Counted from the last due time, so that a repeating timer does not drift; missed calls are dropped.
        due = due + seconds > now() ? due + seconds : now() + seconds;
        // With an interval of 1, a call due at 5 that runs at 5.02 is next due at 6 and waits
        // 0.98; one that runs at 6.3 is next due at 7.3.
        const auto left = static_cast<float>(due - now());
        if (base == TimeBase::Game)
            co_await Seconds(left);
        else
            co_await RealSeconds(left);
        // Guarded here, so that a call that throws does not end a repeating timer.
        Log::Guard(action);
    } while (repeats);
}

Routine Watch(Callback<bool()> condition, float timeout, Callback<void(bool)> done) {
    // The condition is tested at least once, even with a time-out of 0, and a test that succeeds
    // after the deadline has passed still reports true.
    const double deadline = Time::PreciseNow() + timeout;
    bool met = false;
    do {
        co_await NextFrame();
        met = condition();
    } while (!met && Time::PreciseNow() < deadline);
    done(met);
}

TimerHandle StartTimer(float seconds, const Action& action, TimeBase base, bool repeats) {
    if (!action)
        return {};
    return Service<Runner>().Add(action.GetLifetime(), CallLater(seconds, action, base, repeats), true);
}

} // namespace

RoutineHandle Start(const Object* owner, Routine routine) {
    if (!owner || !routine)
        return {};
    return Service<Runner>().Add(owner->GetLifetime(), std::move(routine), false);
}

void StopRoutines(const Object* owner) {
    // Stop only marks a routine, so the list keeps its shape under the loop.
    if (Runner* runner = ExistingService<Runner>())
        for (const auto& routine : runner->routines)
            if (routine->IsRoutineOf(owner->GetLifetime()))
                routine->Stop();
}

TimerHandle Delay(float seconds, Action action, TimeBase base) {
    return StartTimer(seconds, action, base, false);
}

TimerHandle Repeat(float interval, Action action, TimeBase base) {
    return StartTimer(interval, action, base, true);
}

TimerHandle WaitUntil(Callback<bool()> condition, float timeout, Callback<void(bool)> done) {
    // Taken before the call below, whose arguments move `done` away.
    const Lifetime owner = done.GetLifetime();
    return Service<Runner>().Add(owner, Watch(std::move(condition), timeout, std::move(done)), true);
}

} // namespace Scheduler
