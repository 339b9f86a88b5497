/*
 * Runs a frame as a fixed sequence of phases, with their steps held in the Loop service. RunFrame
 * starts the frame's time, then runs posted work, and then the phases. The mutex guards the posted
 * queue but not the step lists, so AddStep belongs on the main thread.
 */
#include "platform/base/FrameLoop.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"

#include <array>
#include <mutex>
#include <thread>
#include <vector>

namespace FrameLoop {
namespace {

constexpr size_t phaseCount = static_cast<size_t>(FramePhase::Destruction) + 1;

const std::thread::id mainThread = std::this_thread::get_id();
std::mutex postedMutex;
std::vector<std::function<void()>> posted;

std::vector<std::function<void()>> TakePosted() {
    const std::scoped_lock lock(postedMutex);
    // Emptying the queue under the lock lets the work run without it. Work that posts more is
    // therefore not blocked, and the new work waits for the next frame.
    return std::exchange(posted, {});
}

struct Loop {
    ~Loop() { TakePosted(); }

    void Run(FramePhase phase) {
        std::vector<Action>& list = steps.at(static_cast<size_t>(phase));
        // By index: a step may add another.
        for (size_t i = 0; i < list.size(); ++i)
            Log::Guard(Action(list[i]));
        // Empty steps are removed after the loop, as erasing within it would shift the indexes.
        std::erase_if(list, [](const Action& step) { return !step; });
    }

    std::array<std::vector<Action>, phaseCount> steps;
    double unsteppedTime = 0;
};

} // namespace

void AddStep(FramePhase phase, Action step) {
    Service<Loop>().steps.at(static_cast<size_t>(phase)).push_back(std::move(step));
}

void RunFrame() {
    using enum FramePhase;
    Loop& loop = Service<Loop>();
    Time::BeginFrame();
    for (const auto& work : TakePosted())
        Log::Guard(work);
    loop.Run(Poll);
    loop.Run(Input);
    // The remainder carries over: with a fixed step of 0.02, a delta of 0.05 runs two steps and
    // leaves 0.01.
    for (loop.unsteppedTime += Time::Delta(); loop.unsteppedTime >= Time::fixedStep;
         loop.unsteppedTime -= Time::fixedStep)
        loop.Run(FixedStep);
    for (const FramePhase phase : {Start, Update, Routines, Tweens, LateUpdate, Draw, EndOfFrame, Destruction})
        loop.Run(phase);
}

void PostToMainThread(std::function<void()> work) {
    const std::scoped_lock lock(postedMutex);
    posted.push_back(std::move(work));
}

bool IsMainThread() {
    return std::this_thread::get_id() == mainThread;
}

} // namespace FrameLoop
