#pragma once

#include "platform/base/Routine.h"
#include "platform/base/Signal.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class InitTaskMgr;

// One weighted step of a creation queue. Its function starts the work and marks the task done, at once or later.
class InitTask {
public:
    enum class State { Start = 0, Doing = 1, Done = 2 };

    InitTask(InitTaskMgr& mgr, std::function<void(InitTask&)> initFunc, int32_t weight);

    void Doing();
    void Done();
    // Reports this task's share of the queue's progress.
    void SetProgress(float progress);

    State state = State::Start;
    int32_t weight = 0;

private:
    friend class InitTaskMgr;

    InitTaskMgr& _mgr;
    std::function<void(InitTask&)> initFunc;
};

// A queue of weighted start-up steps, run one pass per frame: a task is started in one pass and retired in a later
// one, so the work is spread over frames and the progress moves.
class InitTaskMgr {
public:
    void AddTask(std::function<void(InitTask&)> initFunc, int32_t weight);
    // The routine that runs the queue; its owner starts it.
    Routine Execute();
    // Runs every task's function at once, in order, then the finish handlers; reports no progress.
    void ExecuteImmediately();
    float GetProgress(float fractionalPart, int32_t weight) const;

    Signal<> onFinishEvent;
    Signal<float> onProgresEvent;

    int32_t doneCount = 0;
    int32_t totalCount = 0;

private:
    std::deque<std::shared_ptr<InitTask>> initTasks;
};
